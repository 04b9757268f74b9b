#include "holdings.h"

#include "document/funddocument.h"
#include "document/windowstate.h"
#include "gridbookkeeping.h"
#include "holdingsgrid.h"
#include "model/fundfile.h"
#include "newshares.h"
#include "platform/dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/focuscolours.h"
#include "platform/ui/focusfilter.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/numberfilter.h"
#include "platform/ui/panel.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/tooltips.h"
#include "platform/ui/windowparts.h"
#include "platform/ui/windowroutines.h"
#include "tabkey.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

using Controls::box;
using Controls::label;
using Controls::make;

namespace {

// Hides the info box when it is clicked anywhere.
class ClickFilter : public QObject {
public:
    // The watched widget is also the parent, so Qt deletes the filter with it and the callers need
    // not keep the pointer.
    ClickFilter(QWidget* widget, std::function<void()> clicked)
        : QObject(widget), m_clicked(std::move(clicked)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) m_clicked();
        // Returning false lets the widget still handle the event itself.
        return false;
    }

private:
    std::function<void()> m_clicked;
};

} // namespace

// The order matters: buildPanel creates the widgets the helpers are given, and the bookkeeping
// needs the grid by reference. The grid keeps only a plain pointer to the bookkeeping, which this
// object owns.
Holdings::Holdings(const WindowParts& p) : WindowPart(p) {
    buildPanel();
    grid = std::make_unique<HoldingsGrid>(p, DBGrid);
    bookkeeping = std::make_unique<GridBookkeeping>(p, *grid, [this](bool on) { setNewSharesEnabled(on); });
    grid->setBookkeeping(bookkeeping.get());
    newShares = std::make_unique<NewShares>(p, *grid, txtNyAndel, cmdNyOk, cmdNyAndel);
    connectBoxes();
    // What is typed in the register is stored in the file in use before another one replaces it;
    // a row the checks refuse keeps the file in use.
    doc.addLeaveGuard([this] { return grid->saveTypedRow(); });
    // The register follows the file in use while it shows.
    QObject::connect(&doc, &FundDocument::fileOpened, c.window, [this] {
        const bool empty = doc.basData()->isEmpty();
        setNewSharesEnabled(!empty);
        // Another file starts at its first row.
        const bool bound = grid->isBound();
        // Whether the register was showing is read before this call, since release drops the model
        // that isBound tests.
        grid->release();
        // This must follow release, which itself records the cursor's position; the other way
        // round, the old file's holding would be looked up in the new one.
        grid->forgetPosition();
        // A register that is not showing stays unbound here; enterMode binds it later.
        if (!bound) return;
        newShares->close();
        enterMode(empty);
    });
    QObject::connect(Image3, &ImageButton::clicked, c.window, [this] { Image3_Click(); });
    // A text edit receives its mouse events in the viewport, so a filter on the widget itself
    // would miss clicks on the text.
    new ClickFilter(txtGrid->viewport(), [this] { txtGrid_Click(); });
}

// Defined here, where the helper types are complete, because the header only declares them and
// unique_ptr needs the full type to delete them.
Holdings::~Holdings() = default;

void Holdings::buildPanel() {
    Panel* pan = c.panBasData;
    label(pan, "lblDBGrid", "Vesk Start Data", 120, 420, 8160, 280)->setAlignment(Qt::AlignCenter);
    DBGrid = make<QTableView>(pan, "DBGrid", 120, 700, 8160, 3020);
    DBGrid->setProperty("caption", "Vesk Start Data");
    // Covers the right half of the grid down to the same bottom edge (420 + 3300 = 700 + 3020).
    // Being created after the grid, it lies on top of it when shown.
    txtGrid = make<QPlainTextEdit>(pan, "txtGrid", 4200, 420, 4080, 3300);
    txtGrid->setReadOnly(true);
    txtGrid->setToolTip(Tips::txtGrid);
    txtGrid->setPlainText(Tips::gridInfo);
    txtGrid->hide();
    Image3 = Controls::imageButton(pan, "Image3", "info", 7860, 60, 360, 330);
    Image3->setToolTip("Info Klick ");

    // The account boxes: holder's name, personal number and account number.
    label(pan, "lblNamn", "Namn", 120, 3780, 2640, 280);
    txtNamn = box(pan, "txtNamn", 120, 4060, 2640);
    txtNamn->setToolTip(Tips::txtNamn);
    label(pan, "lblPnr", "Kontoinnehavare  Pnr", 2880, 3780, 2640, 280);
    txtPnr = box(pan, "txtPnr", 2880, 4060, 2640);
    txtPnr->setToolTip("Ej Obligatorisk uppgift  ");
    label(pan, "lblKontoNr", "Kontonummer", 5640, 3780, 2640, 280);
    txtKontoNr = box(pan, "txtKontoNr", 5640, 4060, 2640);
    txtKontoNr->setToolTip("Ej Obligatorisk uppgift  ");

    // The row for an annual statement's new share counts, hidden until it is asked for.
    const int nyLeft[7] = {120, 1920, 3000, 4080, 5160, 6240, 7320};
    // Each box ends 60 units before the next: 120 + 1740 = 1860, and the next starts at 1920. The
    // last ends at 7320 + 960 = 8280, the right edge of the grid (120 + 8160).
    const int nyWidth[7] = {1740, 1020, 1020, 1020, 1020, 1020, 960};
    const char* nyTips[7] = {
        "", "", "Nytt Datum ", "Nya Fondandelar ", "Ny Kurs Kr ", "Nya värdet ", "Ny Andel i % "};
    for (int k = 0; k < 7; ++k) {
        txtNyAndel.append(box(pan, QStringLiteral("txtNyAndel_%1").arg(k), nyLeft[k], 4560, nyWidth[k]));
        txtNyAndel[k]->setToolTip(QString::fromUtf8(nyTips[k]));
        txtNyAndel[k]->hide();
    }
    // Boxes 0 and 1 are bound to the current row's Fond and FondNr, so typing in them would
    // otherwise change the register.
    for (int k : {0, 1, 5})
        txtNyAndel[k]->setReadOnly(true);
    cmdNyOk = make<QPushButton>(pan, "cmdNyOk", 5640, 4980, 2640, 400);
    cmdNyOk->setText("UppDatera Nya Andelar ");
    cmdNyOk->hide();
    cmdNyAndel = make<QPushButton>(pan, "cmdNyAndel", 120, 4980, 5400, 400);
    cmdNyAndel->setText("&Nytt Vesk Meddelande  om Andelar i Fond som finns här ovan");

    QLabel* info =
        label(pan, "lblVeskinfo",
              "Här skriver du in de data du fick från Vesk Meddelande vid första start, plus andra "
              "bevakningar",
              120, 5520, 4800, 600);
    info->setWordWrap(true);
    label(pan, "lblPensionWeb", Tips::pensionWeb, 5040, 5520, 3240, 600)->setWordWrap(true);
    label(pan, "lblPensionPhone", Tips::pensionPhone, 5040, 6120, 3240, 600)->setWordWrap(true);
}

// bindBox only notes the box and its column; the mapping is made in each bind, so boxes must be
// registered before the first one.
void Holdings::connectBoxes() {
    // The boxes show and edit the grid's current row.
    grid->bindBox(txtNamn, Col::Namn);
    grid->bindBox(txtPnr, Col::Kontoinnehavare);
    grid->bindBox(txtKontoNr, Col::Kontonummer);
    grid->bindBox(txtNyAndel[0], Col::Fond);
    grid->bindBox(txtNyAndel[1], Col::FondNr);
    KeyPressFilter::install(txtNamn, [this](int& keyAscii) { txtNamn_KeyPress(keyAscii); });
    NumberFilter::install(txtPnr, NumberKeys::Account, [this](int& keyAscii) { txtPnr_KeyPress(keyAscii); });
    NumberFilter::install(txtKontoNr, NumberKeys::Account,
                          [this](int& keyAscii) { txtKontoNr_KeyPress(keyAscii); });
    QWidget::setTabOrder(txtNamn, txtPnr);
    QWidget::setTabOrder(txtPnr, txtKontoNr);
    // The pointer is captured by value because the handlers run long after the loop variable is
    // gone.
    for (QLineEdit* b : {txtNamn, txtPnr, txtKontoNr})
        FocusFilter::install(
            b, [b] { FocusColours::setBase(b, FocusColours::With); },
            [b] { FocusColours::setBase(b, FocusColours::Without); });
}

void Holdings::enterMode(bool) {
    // bind releases any earlier binding first, which records the cursor, and then returns to that
    // place. With no file open the grid stays empty.
    grid->bind();
    // The keyboard goes to the register, on the row the user left it.
    DBGrid->setFocus();
}

bool Holdings::mayLeaveMode() {
    grid->saveTypedRow();
    return !grid->hasTypedRow();
}

void Holdings::leaveMode() {
    // Has no effect when nothing is bound. A row that is refused is discarded after its message,
    // so it does not linger in the model.
    grid->saveTypedRow();
    newShares->close();
    grid->release();
}

bool Holdings::closeRegister() {
    grid->saveTypedRow();
    // A row the file could not take for the moment is lost only when the user says so.
    if (grid->hasTypedRow() &&
        MsgBox(QStringLiteral("Raden du skrev kunde inte sparas: fondfilen används just nu av ett annat "
                              "program.\r\n\r\nAvsluta ändå? Raden sparas då inte."),
               Dialogs::YesNoQuestionNoDefault) != Dialogs::Yes)
        return false;
    grid->release();
    return true;
}

void Holdings::setNewSharesEnabled(bool enabled) {
    cmdNyAndel->setEnabled(enabled);
}

void Holdings::hideInfo() {
    txtGrid->hide();
}

void Holdings::Image3_Click() {
    txtGrid->setVisible(!txtGrid->isVisible());
}

void Holdings::txtGrid_Click() {
    txtGrid->hide();
}

void Holdings::txtNamn_KeyPress(int& keyAscii) {
    // Other keys go on unchanged, so the name takes free text.
    if (keyAscii != KeyAscii::Enter) return;
    keyAscii = KeyAscii::None;
    pressTab(txtNamn);
}

bool Holdings::numberBoxEnter(int& keyAscii) {
    // The account boxes' number filter has taken the key already (a full stop stays one).
    if (keyAscii != KeyAscii::Enter) return false;
    // The key is passed by reference; clearing it tells the filter that Enter has been used up.
    keyAscii = KeyAscii::None;
    return true;
}

void Holdings::txtPnr_KeyPress(int& keyAscii) {
    if (numberBoxEnter(keyAscii)) pressTab(txtPnr);
}

void Holdings::txtKontoNr_KeyPress(int& keyAscii) {
    if (!numberBoxEnter(keyAscii)) return;
    // The row is stored when the cursor leaves it.
    grid->commitBoxes();
    // The move makes the grid queue the save of the row just left, but only if that row counts as
    // changed, which is why the boxes are handed over first.
    grid->moveDown();
}
