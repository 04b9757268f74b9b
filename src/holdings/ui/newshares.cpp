/*
 * Books new shares on the holding under the grid's cursor. A question opens a row of hidden boxes,
 * and the OK button checks them, writes the booking through ShareBooking, reloads the grid and
 * closes the row again. While the row is open, the amount put in is recomputed as shares or price
 * change, until putInTyped records that the user has typed one. A check or booking that fails
 * leaves the row open with its text, so the user can correct it and press OK again.
 */
#include "newshares.h"

#include "document/funddocument.h"
#include "document/windowstate.h"
#include "holdings/holdingsmodel.h"
#include "holdings/sharebooking.h"
#include "holdingsgrid.h"
#include "model/fundfile.h"
#include "model/pricerules.h"
#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "platform/ui/focuscolours.h"
#include "platform/ui/focusfilter.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/numberfilter.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/windowparts.h"
#include "platform/ui/windowroutines.h"
#include "tabkey.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QTableView>

// The boxes and buttons come from outside and are only wired here. The connections last as long as
// c.window and their lambdas hold this, so the object must stay alive while those widgets can
// still signal.
NewShares::NewShares(const WindowParts& p, HoldingsGrid& grid, const QVector<QLineEdit*>& txtNyAndel,
                     PutIn putIn, QPushButton* cmdNyOk, QPushButton* cmdNyAndel)
    : WindowPart(p), grid(grid), txtNyAndel(txtNyAndel), putIn(putIn), cmdNyOk(cmdNyOk),
      cmdNyAndel(cmdNyAndel) {
    for (int i = 0; i < txtNyAndel.size(); ++i) {
        NumberFilter::install(txtNyAndel[i], NumberKeys::Shares,
                              [this, i](int& keyAscii) { txtNyAndel_KeyPress(i, keyAscii); });
        FocusFilter::install(
            txtNyAndel[i], [this, i] { txtNyAndel_GotFocus(i); }, [this, i] { txtNyAndel_LostFocus(i); });
        // Enter is turned into Tab in these boxes, so this chain also decides where Enter leads:
        // through the boxes in index order, then to the amount and the OK button.
        if (i > 0) QWidget::setTabOrder(txtNyAndel[i - 1], txtNyAndel[i]);
    }
    // The money put in follows the new shares until the user types an amount of his own.
    QLineEdit* amount = putIn.box;
    NumberFilter::install(amount, NumberKeys::Shares, [this, amount](int& keyAscii) {
        if (keyAscii != KeyAscii::Enter) return;
        keyAscii = KeyAscii::None;
        pressTab(amount);
    });
    FocusFilter::install(
        amount, [amount] { FocusColours::setBase(amount, FocusColours::With); },
        [amount] { FocusColours::setBase(amount, FocusColours::Without); });
    // textEdited comes from the user's typing only, not from setText, so the amounts fillPutIn
    // writes do not set the flag. Emptying the box by hand does count as typing.
    QObject::connect(amount, &QLineEdit::textEdited, c.window, [this] { putInTyped = true; });
    // textChanged also reports changes made by code, so clearing these two boxes calls fillPutIn
    // as well.
    for (int i : {ShareBooking::Shares, ShareBooking::Price})
        QObject::connect(txtNyAndel[i], &QLineEdit::textChanged, c.window, [this] { fillPutIn(); });
    QWidget::setTabOrder(txtNyAndel.last(), amount);
    QWidget::setTabOrder(amount, cmdNyOk);
    // Enter books as Space does: the last box's Enter leads here.
    cmdNyOk->setAutoDefault(true);
    QObject::connect(cmdNyAndel, &QPushButton::clicked, c.window, [this] { cmdNyAndel_Click(); });
    QObject::connect(cmdNyOk, &QPushButton::clicked, c.window, [this] { cmdNyOk_Click(); });
}

void NewShares::cmdNyAndel_Click() {
    const int answer = MsgBox(QStringLiteral("Den här funktionen skall du bara använda\r\n"
                                             "när du fått meddeland om Nya Andelar för\r\n"
                                             "Fond som redan finns här ovan\r\n\r\n"
                                             "Dessa meddelande kommer normalt i Februari\r\n\r\n"
                                             "Nya Fonder skriver du direkt i boxen ovan\r\n\r\n"
                                             "Vill du ändra Datum, Andelar, Kurs Kr, Andel% ?"),
                              Dialogs::YesNoInformationNoDefault);
    // Any answer but Yes leaves the boxes hidden and hands the keyboard back to the grid.
    if (answer != Dialogs::Yes) {
        grid.view()->setFocus();
        return;
    }
    cmdNyAndel->hide();
    cmdNyOk->show();
    for (QLineEdit* box : txtNyAndel)
        box->show();
    // Without this reset, an amount typed in an earlier round would keep fillPutIn from following
    // the new shares.
    putInTyped = false;
    putIn.box->clear();
    fillPutIn();
    putIn.label->show();
    putIn.box->show();
    txtNyAndel[ShareBooking::Date]->setFocus();
}

void NewShares::txtNyAndel_KeyPress(int index, int& keyAscii) {
    // The boxes' number filter has taken or turned the key already; Enter moves on.
    if (keyAscii == KeyAscii::Enter) {
        keyAscii = KeyAscii::None;
        pressTab(txtNyAndel[index]);
    }
}

void NewShares::txtNyAndel_GotFocus(int index) {
    FocusColours::setBase(txtNyAndel[index], FocusColours::With);
    // The value is worked out on entering its box, so coming back after a change of shares or
    // price computes it again. With either of them empty the box keeps the text it has.
    if (index != ShareBooking::Value) return;
    const QString shares = txtNyAndel[ShareBooking::Shares]->text();
    const QString price = txtNyAndel[ShareBooking::Price]->text();
    if (shares.isEmpty() || price.isEmpty()) return;
    // A box that holds no number leaves the preview empty; the booking refuses it.
    txtNyAndel[ShareBooking::Value]->setText(ShareBooking::preview(shares, price).value_or(QString()));
}

void NewShares::txtNyAndel_LostFocus(int index) {
    FocusColours::setBase(txtNyAndel[index], FocusColours::Without);
}

void NewShares::cmdNyOk_Click() {
    const auto allFilled = [] {
        MsgBox(QStringLiteral("Alla Fält på denna rad skall vara ifyllda\r\n\r\n"
                              " Ok och <Esc> tar dig ur denna Funktion"));
    };
    // The value box is left out here and tested after the numbers are read.
    for (int i : {ShareBooking::Date, ShareBooking::Shares, ShareBooking::Price, ShareBooking::Share}) {
        if (txtNyAndel[i]->text().isEmpty()) {
            allFilled();
            return;
        }
    }
    // A box that holds no number is named before the value it leaves empty.
    ShareBooking::Item bad = ShareBooking::Date;
    // On failure bad tells which box could not be read; its tool tip names it in the message and
    // it gets the focus.
    const std::optional<ShareBooking::Values> v = ShareBooking::read(
        txtNyAndel[ShareBooking::Date]->text(), txtNyAndel[ShareBooking::Shares]->text(),
        txtNyAndel[ShareBooking::Price]->text(), txtNyAndel[ShareBooking::Share]->text(), &bad);
    if (!v) {
        MsgBox(QStringLiteral("Rutan <") + txtNyAndel[bad]->toolTip().trimmed() +
               QStringLiteral("> är felaktigt ifylld\r\n\r\nIngenting är uppdaterat"));
        txtNyAndel[bad]->setFocus();
        return;
    }
    std::optional<double> amount = ShareBooking::readPutIn(putIn.box->text());
    if (!amount) {
        MsgBox(QStringLiteral("Rutan <Insatt belopp> är felaktigt ifylld\r\n\r\nIngenting är uppdaterat"));
        putIn.box->setFocus();
        return;
    }
    // The value is filled by passing through its box.
    if (txtNyAndel[ShareBooking::Value]->text().isEmpty()) {
        allFilled();
        return;
    }
    // The amount is read apart from the other boxes, so it is added to a copy before booking.
    ShareBooking::Values values = *v;
    values.putIn = *amount;
    // The booking has shown its own message when it fails, so nothing is said here and the boxes
    // keep their text.
    if (!book(values)) return;
    // The boxes are hidden before they are cleared: fillPutIn returns at once when the amount's
    // box is not visible, so the clearing does not compute amounts from half-emptied boxes.
    close();
    for (int i = ShareBooking::Date; i <= ShareBooking::Share; ++i)
        txtNyAndel[i]->clear();
    putIn.box->clear();
    grid.view()->setFocus();
}

void NewShares::fillPutIn() {
    if (putInTyped || !putIn.box->isVisible()) return;
    const QVariant kontoId = grid.currentKontoId();
    if (kontoId.isNull()) return;
    // The held shares and latest price come from the stored row, not from what is being typed in
    // the grid.
    const std::optional<FundDocument::HoldingRecord> row = doc.holdingRow(kontoId.toInt());
    if (!row) return;
    const double held = (*row)[Col::Fondandelar].toDouble();
    // A price text that gives no number counts as 0, which leads to the fallback below.
    double latest = PriceRules::latestPrice((*row)[Col::SenasteKurs].toString()).value_or(0);
    // Without a latest price the new shares are counted at the statement's price.
    if (!(latest > 0)) {
        // With no stored price and 120 typed as the statement's price, latest becomes 120; a
        // stored price of 130 would be used whatever is typed. If the typed text is no number
        // either, latest stays as it was.
        float typed = 0;
        if (Conv::toSingle(txtNyAndel[ShareBooking::Price]->text(), &typed)) latest = double(typed);
    }
    const std::optional<QString> amount =
        ShareBooking::putInPreview(txtNyAndel[ShareBooking::Shares]->text(), held, latest);
    // When no amount can be worked out the box is emptied, so an earlier result does not linger
    // beside changed shares.
    putIn.box->setText(amount.value_or(QString()));
}

bool NewShares::book(const ShareBooking::Values& v) {
    // What is typed in the grid is stored first, so that the booking starts from the stored row.
    grid.saveTypedRow();
    // Asked after the typed row is saved, so it names the row the cursor is on then. Null means
    // the empty last row, which has no holding to book on.
    const QVariant kontoId = grid.currentKontoId();
    if (kontoId.isNull()) {
        MsgBox(QStringLiteral("Markera först den Fond i listan ovan som har fått nya andelar"));
        return false;
    }
    QSqlError error;
    if (!ShareBooking::book(doc, kontoId.toInt(), v, &error)) {
        MsgBox(doc.writeErrorText(error, doc.basData().name()));
        return false;
    }
    // The chosen holding stays chosen; the grid shows the new values.
    const QVariant chosen = doc.basData()->value(Col::KontoId);
    doc.basData().refresh();
    if (!chosen.isNull()) doc.basData()->findFirst(QStringLiteral("KontoId"), chosen);
    grid.reload();
    return true;
}

// The reverse of what a Yes to the question shows. Only visibility changes here; the text is
// cleared by cmdNyOk_Click after a successful booking.
void NewShares::close() {
    cmdNyOk->hide();
    putIn.label->hide();
    putIn.box->hide();
    for (QLineEdit* box : txtNyAndel)
        box->hide();
    cmdNyAndel->show();
}
