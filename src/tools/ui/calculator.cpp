/*
 * Builds the two small tools of the panel, wires their keys and buttons, and writes their answers.
 * The constructor creates the controls first, since the filters and connections after that take
 * the pointers buildControls sets. In the percent calculator Enter leads from the start price to
 * the new price and on to the button, whose click reads both boxes and fills the answer label. The
 * translator writes its answer over the text in its own box.
 */
#include "calculator.h"

#include "document/funddocument.h"
#include "document/windowstate.h"
#include "model/pricerules.h"
#include "platform/conversions.h"
#include "platform/ui/controls.h"
#include "platform/ui/focuscolours.h"
#include "platform/ui/focusfilter.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/numberfilter.h"
#include "platform/ui/panel.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/windowparts.h"
#include "platform/ui/windowroutines.h"
#include "tools/translatexcord.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using Controls::box;
using Controls::label;
using Controls::make;

namespace {

// Light blue with the focus, beige without.
void colourOnFocus(QLineEdit* box, std::function<void()> left = {}) {
    FocusFilter::install(
        box, [box] { FocusColours::setBase(box, FocusColours::With); },
        [box, left] {
            FocusColours::setBase(box, FocusColours::Without);
            // Without a handler, as for the translator's box, the std::function is empty, and
            // calling it would throw.
            if (left) left();
        });
}

} // namespace

Calculator::Calculator(const WindowParts& p) : WindowPart(p) {
    buildControls();
    // The handlers get the key by reference and swallow it by setting it to None.
    NumberFilter::install(txtprcStart, NumberKeys::Price, [this](int& k) { txtprcStart_KeyPress(k); });
    NumberFilter::install(txtprcNy, NumberKeys::Price, [this](int& k) { txtprcNy_KeyPress(k); });
    KeyPressFilter::install(txtTranslate, [this](int& k) { txtTranslate_KeyPress(k); });
    colourOnFocus(txtprcStart, [this] { priceBoxLeft(txtprcStart); });
    colourOnFocus(txtprcNy, [this] { priceBoxLeft(txtprcNy); });
    colourOnFocus(txtTranslate);
    QObject::connect(cmdPrc, &QPushButton::clicked, c.window, [this] { cmdPrc_Click(); });
    QObject::connect(cmdTranslate, &QPushButton::clicked, c.window, [this] { cmdTranslate_Click(); });
}

void Calculator::buildControls() {
    Panel* pan = c.panPlottData;
    // The percent calculator
    label(pan, "lblPrcHeading", "ProcentRäknare", 120, 120, 2400, 300);
    label(pan, "lblPrcStart", "StartKurs  kr", 120, 480, 1200, 300);
    txtprcStart = box(pan, "txtprcStart", 1320, 450, 1200);
    label(pan, "lblPrcNy", "Nya Kursen  kr", 120, 900, 1200, 300);
    txtprcNy = box(pan, "txtprcNy", 1320, 870, 1200);
    cmdPrc = make<QPushButton>(pan, "cmdPrc", 120, 1320, 1200, 360);
    cmdPrc->setText("&Räkna");
    cmdPrc->setToolTip("Procenräknare  ");
    // Enter on the focused button presses it, also outside a dialog.
    cmdPrc->setAutoDefault(true);
    // As wide as the room beside the grid, so that the heading is never cut off.
    label(pan, "lblPrcSvarHeading", "Svar   i   Procent", 1380, 1260, 1360, 240);
    lblprcSvar = label(pan, "lblprcSvar", "", 1380, 1500, 1200, 300);
    label(pan, "lblPrcYCord", "YCord %", 120, 1800, 1200, 300);

    // The translator between dates and day numbers
    label(pan, "lblTranslate", "XCord / Datum", 120, 2400, 2400, 300);
    txtTranslate = box(pan, "txtTranslate", 120, 2700, 2400);
    cmdTranslate = make<QPushButton>(pan, "cmdTranslate", 120, 3120, 2400, 360);
    cmdTranslate->setText("&Översätt XCord");
    cmdTranslate->setToolTip("Översätt XCord till datum och tvärtom  ");
}

bool Calculator::priceKey(int& keyAscii) {
    // The number filter has let in only the keys of a price; Enter moves on instead of typing.
    if (keyAscii != KeyAscii::Enter) return true;
    // The key is cleared here, so the callers only have to move the focus.
    keyAscii = KeyAscii::None;
    return false;
}

void Calculator::txtprcStart_KeyPress(int& keyAscii) {
    if (priceKey(keyAscii)) return;
    // Emptied before it gets the focus, so that the next price is not typed into the old one.
    txtprcNy->clear();
    // Moving the focus also runs priceBoxLeft on the start price, through the focus filter
    // installed in the constructor.
    txtprcNy->setFocus();
}

void Calculator::txtprcNy_KeyPress(int& keyAscii) {
    if (priceKey(keyAscii)) return;
    // The new price stays in its box; a second Enter, now on the button, starts the calculation.
    cmdPrc->setFocus();
}

// Enter is swallowed without translating: the translation hangs on the button alone.
void Calculator::txtTranslate_KeyPress(int& keyAscii) {
    if (keyAscii == KeyAscii::Enter) keyAscii = KeyAscii::None;
}

// Text that is no number stays as typed. A number is replaced in the box itself, so once the focus
// has moved on, cmdPrc_Click works from the price with two decimals and not from the digits typed.
void Calculator::priceBoxLeft(QLineEdit* box) {
    double value = 0;
    if (Conv::toNumber(box->text(), &value)) box->setText(Conv::formatFixed(value, 2));
}

void Calculator::cmdPrc_Click() {
    if (txtprcStart->text().isEmpty() || txtprcNy->text().isEmpty()) return;
    // A start price of 0 or a text that is no number leaves the answer as it was.
    float start = 0;
    float now = 0;
    if (!Conv::toSingle(txtprcStart->text(), &start) || !Conv::toSingle(txtprcNy->text(), &now)) return;
    if (const auto p = PriceRules::changeSince(start, now))
        lblprcSvar->setText(Conv::wholeText(*p) + QStringLiteral("  %"));
}

void Calculator::cmdTranslate_Click() {
    if (txtTranslate->text().isEmpty()) return;
    // Text that is neither a date nor a number gives nothing, and the box then keeps what was
    // typed.
    if (const auto translated = translateXCord(txtTranslate->text())) txtTranslate->setText(*translated);
}
