/*
 * Stores a price for the chosen holding on a day the user types, today or earlier, through one
 * dialog that is built at first use and then reused. The menu action opens it, and its save button
 * runs a chain of checks: first the day, then the price, then whether a point already stored for
 * that day may be replaced. A check that fails puts the focus back in a box and ends the attempt,
 * so storePrice is reached only when all have passed. The box and label pointers are set in
 * buildDialog, which therefore has to run before anything that uses them.
 */
#include "otherdayprice.h"

#include "document/funddocument.h"
#include "document/windowstate.h"
#include "model/errornumbers.h"
#include "model/pricerules.h"
#include "platform/clock.h"
#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/numberfilter.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/windowparts.h"
#include "priceentry.h"
#include "tools/writelog.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>

namespace {
const char* const CrLf = "\r\n";
} // namespace

OtherDayPrice::OtherDayPrice(const WindowParts& p) : WindowPart(p) {
    mnuOtherDay = Controls::action(c.window, "mnuOtherDay", "Kurs för annan dag...", QKeySequence("Ctrl+D"));
    QObject::connect(mnuOtherDay, &QAction::triggered, c.window, [this] { mnuOtherDay_Click(); });
    // The dialog is about the chosen holding: it follows another one chosen, and closes with none.
    QObject::connect(&doc, &FundDocument::chosenChanged, c.window, [this](int id) {
        // Until the first use there is no dialog, and a hidden one needs no new title because
        // mnuOtherDay_Click sets it at each opening.
        if (!dlgOtherDay || !dlgOtherDay->isVisible()) return;
        if (id == 0) return dlgOtherDay->reject();
        dlgOtherDay->setWindowTitle(QStringLiteral("Kurs för annan dag – ") + doc.chosen().fond);
    });
}

// Runs once. The window is the dialog's parent and so deletes it; closing only hides it, which is
// why the boxes are emptied or refilled at opening rather than here.
void OtherDayPrice::buildDialog() {
    dlgOtherDay = new QDialog(c.window);
    dlgOtherDay->setObjectName(QStringLiteral("dlgOtherDay"));
    // Wide enough for its title with the fund's name.
    dlgOtherDay->setMinimumWidth(dlgOtherDay->fontMetrics().averageCharWidth() * 52);
    auto* form = new QFormLayout(dlgOtherDay);
    txtDay = new QLineEdit(dlgOtherDay);
    txtDay->setObjectName(QStringLiteral("txtDay"));
    txtDay->setToolTip(QStringLiteral("Dagen som kursen gäller, skrivs typ 2000-12-31"));
    txtDay->setAccessibleDescription(txtDay->toolTip());
    NumberFilter::install(txtDay, NumberKeys::Account);
    txtPrice = new QLineEdit(dlgOtherDay);
    txtPrice->setObjectName(QStringLiteral("txtPrice"));
    txtPrice->setToolTip(QStringLiteral("Fondens kurs den dagen. Tryck <Enter> för att spara"));
    txtPrice->setAccessibleDescription(txtPrice->toolTip());
    NumberFilter::install(txtPrice, NumberKeys::Price);
    form->addRow(QStringLiteral("&Datum"), txtDay);
    form->addRow(QStringLiteral("&Kurs"), txtPrice);
    lblStored = new QLabel(dlgOtherDay);
    lblStored->setObjectName(QStringLiteral("lblStored"));
    lblStored->setTextFormat(Qt::PlainText);
    form->addRow(lblStored);
    auto* buttons = new QDialogButtonBox(dlgOtherDay);
    QPushButton* saveButton = buttons->addButton(QStringLiteral("Spara"), QDialogButtonBox::AcceptRole);
    saveButton->setObjectName(QStringLiteral("cmdSaveDay"));
    // As the default button it takes Enter from both boxes, which is how Enter comes to save.
    saveButton->setDefault(true);
    saveButton->setAccessibleDescription(QStringLiteral("Sparar kursen för dagen i rutan Datum"));
    QPushButton* closeButton = buttons->addButton(QStringLiteral("Stäng"), QDialogButtonBox::RejectRole);
    closeButton->setAccessibleDescription(QStringLiteral("Stänger rutan utan att spara"));
    lblStored->setAccessibleDescription(QStringLiteral("Den senast sparade kursen"));
    form->addRow(buttons);
    // Enter saves and the dialog stays for the next day; Esc closes it.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dlgOtherDay, [this] { save(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dlgOtherDay, &QDialog::reject);
}

void OtherDayPrice::mnuOtherDay_Click() {
    const Chosen& holding = doc.chosen();
    if (!holding.isChosen() || st.listMode != ListMode::Prices) {
        MsgBox(QStringLiteral("Välj först ett innehav i fondlistan,\r\nsedan kan du skriva in en kurs för en "
                              "annan dag."),
               Dialogs::OkExclamation);
        return;
    }
    if (!dlgOtherDay) buildDialog();
    // A dialog already open is only brought forward, so a day or price half typed in it is kept.
    if (dlgOtherDay->isVisible()) {
        dlgOtherDay->activateWindow();
        return;
    }
    dlgOtherDay->setWindowTitle(QStringLiteral("Kurs för annan dag – ") + holding.fond);
    // Yesterday is the day most often missed.
    txtDay->setText(Conv::isoDate(Clock::today().addDays(-1)));
    txtPrice->clear();
    lblStored->clear();
    dlgOtherDay->show();
    dlgOtherDay->raise();
    dlgOtherDay->activateWindow();
    txtDay->setFocus();
    txtDay->selectAll();
}

// The message comes first and the focus after it, with the whole text selected so that the next
// key typed replaces the rejected entry.
void OtherDayPrice::refuse(const QString& text, QLineEdit* box) {
    MsgBox(text, Dialogs::OkExclamation);
    box->setFocus();
    box->selectAll();
}

void OtherDayPrice::save() {
    // A copy, not a reference: the id, start date and start price used below belong to one
    // holding, whatever the document has chosen by the time of the write.
    const Chosen holding = doc.chosen();
    if (!holding.isChosen()) return dlgOtherDay->reject();

    // The day: a date that has been, not before the holding's start.
    QDate date;
    if (!Conv::recogniseDate(txtDay->text(), &date) || !date.isValid())
        return refuse(QStringLiteral("Felaktigt Datum") + CrLf + QStringLiteral("Skall skrivas typ") + CrLf +
                          QStringLiteral("2000-12-31"),
                      txtDay);
    const QDate today = Clock::today();
    // Today itself passes: with today 2000-12-31, that date goes on and 2001-01-01 is refused.
    if (date > today)
        return refuse(QStringLiteral("Dagen ") + Conv::isoDate(date) + QStringLiteral(" har inte varit än.") +
                          CrLf + QStringLiteral("Dagens kurs skriver du i rutan Kurs Idag."),
                      txtDay);
    // The start day itself is accepted, and a holding without a valid start date has no lower
    // limit.
    if (holding.startDate.isValid() && date < holding.startDate)
        return refuse(QStringLiteral("Dagen ") + Conv::isoDate(date) +
                          QStringLiteral(" ligger före innehavets startdag ") +
                          Conv::isoDate(holding.startDate) + QStringLiteral("."),
                      txtDay);

    // The price, read and judged as the day's own price is.
    if (txtPrice->text().isEmpty()) {
        // No message here: Enter in the day box with no price typed yet simply moves on to the
        // price box.
        txtPrice->setFocus();
        return;
    }
    float price = 0;
    // Written as !(price > 0) so that a NaN is refused too; price <= 0 would let it through.
    if (!Conv::toSingle(txtPrice->text(), &price) || !(price > 0))
        return refuse(QStringLiteral("Felaktig inmatning"), txtPrice);
    // The box gets the price in its standard form and is read again, so the number judged and
    // stored is the one the user sees. The check is repeated because the text may have changed.
    txtPrice->setText(PriceRules::priceText(double(price)));
    if (!Conv::toSingle(txtPrice->text(), &price) || !(price > 0))
        return refuse(QStringLiteral("Felaktig inmatning"), txtPrice);
    const PriceRules::Judgement verdict = PriceRules::judge(holding.startPrice(), price);
    if (verdict.kind == PriceRules::Judgement::Unreadable)
        return refuse(QStringLiteral("Felaktig inmatning"), txtPrice);
    // A price the user does not confirm is cleared, while the day stays for a new try.
    if (!PriceEntry::confirmed(verdict)) {
        txtPrice->clear();
        txtPrice->setFocus();
        return;
    }

    // A day that has a point already is replaced only when the user says so.
    const int day = Conv::dayNumber(date);
    // The same day at both ends limits the search to that single day.
    const QVector<FundDocument::DayChange> onDay = doc.pointsBetween(int(holding.id), day, day);
    if (!onDay.isEmpty()) {
        const QString question = QStringLiteral("Innehavet har redan en kurs för ") + Conv::isoDate(date) +
                                 QStringLiteral(" (") + PriceRules::changeText(onDay.first().change) +
                                 QStringLiteral(").") + CrLf + QStringLiteral("Vill du ersätta den ?");
        // Any answer but Yes keeps the stored point, and the typed price stays in its box so that
        // only the day need be changed.
        if (MsgBox(question, Dialogs::YesNoQuestion) != Dialogs::Yes) {
            txtPrice->setFocus();
            return;
        }
    }

    // The point, room for it on the holding's own scale and what follows from it, in one change.
    QSqlError error;
    const FundDocument::PriceStored stored =
        doc.storePrice(holding.id, day, double(price), int(verdict.change), &error);
    // On failure the method returns before the boxes are touched, so the same day and price can be
    // tried again.
    if (stored != FundDocument::PriceStored::Stored) {
        MsgBox(QStringLiteral("Kursen för ") + Conv::isoDate(date) +
                   QStringLiteral(" kunde inte sparas i fondfilen.") + CrLf +
                   doc.writeErrorText(error, doc.basData().name()),
               Dialogs::OkExclamation);
        WriteLog(st.AppFolder,
                 QStringLiteral("Fel i Kurs för annan dag  ") + Conv::signBlank(ErrorNumber::of(error)));
        return;
    }

    // The window follows what the document announces of the holding; the dialog says what was
    // stored and waits for the next day.
    lblStored->setText(QStringLiteral("Sparad: ") + Conv::isoDate(date) + QStringLiteral("  ") +
                       txtPrice->text() + QStringLiteral("  (") + PriceRules::changeText(verdict.change) +
                       QStringLiteral(")"));
    // Cleared only after lblStored has taken its text from the box. With the box empty, another
    // Enter moves to it instead of storing the same price twice.
    txtPrice->clear();
    txtDay->setFocus();
    txtDay->selectAll();
}
