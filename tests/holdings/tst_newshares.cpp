// New shares from the annual statement: the question, the entry row, the value preview, the
// booking into the start data and the row, the refusals, and the return to normal.
#include "../prices/pricefixture.h"
#include "holdingsfixture.h"

#include "platform/ui/focuscolours.h"
#include "platform/ui/panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <memory>

using namespace HoldingsFixture;

// Each test drives the real window with keys and clicks, then reads the database row back. Most
// open the entry row through openEntryRow, fill it, and press the booking button; refusals compare
// the whole database before and after. Row 1 of the grid is the holding with KontoId 3, row 2 the
// one with KontoId 7.
class TestNewShares : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstAndSecondStatement();
    void theLatestTotalCountsTheNewShares();
    void refusedBooking_data();
    void refusedBooking();
    void enterOnTheBookingButtonBooks();
    void aFailedBookingLeavesTheRow();
    void bookingNeedsAStoredHolding();
    void noToTheQuestion();
    void leavingThePanelEndsTheBooking();

private:
    // Boxes 0 and 1 show the holding's name and account number, 2 to 4 take date, shares and
    // price, 5 shows the value and 6 takes the percentage.
    QLineEdit* item(int i) { return control<QLineEdit>(*w, QStringLiteral("txtNyAndel_%1").arg(i)); }
    QPushButton* book() { return control<QPushButton>(*w, "cmdNyOk"); }
    QPushButton* newShares() { return control<QPushButton>(*w, "cmdNyAndel"); }
    QVariant field(int kontoId, const QString& column) {
        // The namespace has to be spelled out, since the member of the same name hides the
        // fixture's function inside this class.
        return HoldingsFixture::field(*f, path, kontoId, column);
    }
    // Selects the grid row and answers Yes to the question. The answer must be queued before the
    // click, because the dialog comes up while the click is being handled. Afterwards the focus is
    // in the date box, which typeStatement relies on.
    void openEntryRow(int row) {
        goTo(*w, row, 0);
        f->dialogs.expectMsgBox("Vill du ändra Datum, Andelar, Kurs Kr, Andel% ?", Dialogs::Yes);
        QTest::mouseClick(newShares(), Qt::LeftButton);
    }
    // Types the boxes 2 to 6 in turn, Enter after each; the value box is passed by Enter.
    void typeStatement(const QString& date, const QString& shares, const QString& price,
                       const QString& share) {
        // The null string stands for the value box: nothing is typed there, and Enter is pressed
        // only if the focus really is in box 5. The last Enter moves from box 6 to the booking
        // button, so callers can click it or press Enter once more.
        for (const QString& text : {date, shares, price, QString(), share}) {
            type(*w, text);
            if (!text.isNull() || focused(*w) == item(5)) press(*w, Qt::Key_Return);
        }
    }
    std::unique_ptr<WindowFixture> f;
    QString path;
    // Not owned here; it is valid only as long as the fixture in f, so cleanup clears it after the
    // reset.
    FrmVesk* w = nullptr;
};

// Qt Test runs this before each test function and each data row, so no booking carries over to the
// next case.
void TestNewShares::init() {
    f = std::make_unique<WindowFixture>(Today);
    QVector<Holding> holdings = threeHoldings();
    // These 10 shares are what the tests later expect as the second part of StartData, and as the
    // old count that a booking replaces.
    holdings[1].shares = 10;
    w = &open(*f, holdings, &path);
}

void TestNewShares::cleanup() {
    // Must come before the reset, as it asks the fixture about its dialogs.
    f->expectNoOpenDialogs();
    f.reset();
    w = nullptr;
}

void TestNewShares::firstAndSecondStatement() {
    openEntryRow(1);
    QCOMPARE(f->dialogs.shown[0].code, int(Dialogs::YesNoInformationNoDefault));
    QVERIFY(f->dialogs.shown[0].text.startsWith("Den här funktionen skall du bara använda\r\n"));
    QVERIFY(!newShares()->isVisible());
    QVERIFY(book()->isVisible());
    QCOMPARE(item(0)->text(), QString("Fond 3"));
    QCOMPARE(item(1)->text(), QString("123 456"));
    QCOMPARE(QApplication::focusWidget(), item(2));
    QCOMPARE(item(2)->palette().color(QPalette::Base), FocusColours::With);

    // The date box drops the letter and the slash and keeps digits and hyphens.
    type(*w, "2007-01-31a/");
    QCOMPARE(item(2)->text(), QString("2007-01-31"));
    press(*w, Qt::Key_Return);
    QCOMPARE(item(2)->palette().color(QPalette::Base), FocusColours::Without);
    // A decimal point is turned into the comma while typing.
    type(*w, "123.5");
    QCOMPARE(item(3)->text(), QString("123,5"));
    press(*w, Qt::Key_Return);
    type(*w, "90");
    press(*w, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), item(5));
    // The preview is filled when the focus arrives: 123,5 shares at 90 give 11115,00.
    QCOMPARE(item(5)->text(), QString("11115,00"));
    press(*w, Qt::Key_Return);
    type(*w, "7");
    QTest::mouseClick(book(), Qt::LeftButton);

    // The first booking saves the row's old date, shares, price and value, each closed by ¶, in
    // place of the "x" that stood there. The new figures then go into the row's own columns.
    QCOMPARE(field(3, "StartData").toString(), QString("2005-03-01¶10¶100¶1000¶"));
    QCOMPARE(field(3, "BokförtDatum").toString(), QString("2007-01-31"));
    QCOMPARE(field(3, "Fondandelar").toDouble(), 123.5);
    QCOMPARE(field(3, "KursKr").toDouble(), 90.0);
    QCOMPARE(field(3, "Andel%").toInt(), 7);
    // The value column keeps the old 1000; the previewed 11115 is not written to it.
    QCOMPARE(field(3, "VärdeKr").toDouble(), 1000.0);
    HoldingsModel* m = model(*w);
    // The grid shows the new count with four decimals without being reopened.
    QCOMPARE(m->data(m->index(1, 4)).toString(), QString("123,5000"));
    QVERIFY(!book()->isVisible());
    QVERIFY(newShares()->isVisible());
    QCOMPARE(item(3)->text(), QString());
    QCOMPARE(QApplication::focusWidget(), grid(*w));

    // A later statement keeps the initial start data.
    openEntryRow(1);
    typeStatement("2008-01-31", "130", "95,25", "8");
    QTest::mouseClick(book(), Qt::LeftButton);
    // Had the start data been taken again, it would now begin with 2007-01-31 and 123,5 shares.
    QCOMPARE(field(3, "StartData").toString(), QString("2005-03-01¶10¶100¶1000¶"));
    QCOMPARE(field(3, "BokförtDatum").toString(), QString("2008-01-31"));
    QCOMPARE(field(3, "Fondandelar").toDouble(), 130.0);
    QCOMPARE(field(3, "KursKr").toDouble(), 95.25);
    QCOMPARE(field(3, "Andel%").toInt(), 8);

    // A price of more digits than a single holds is rounded once, as the single rounds it.
    openEntryRow(1);
    typeStatement("2009-01-31", "140", "12.3456789", "9");
    QTest::mouseClick(book(), Qt::LeftButton);
    QCOMPARE(field(3, "KursKr").toDouble(), double(12.3456789f));
    // QCOMPARE allows doubles a small tolerance, so the database is asked for exact equality with
    // the widened single.
    QCOMPARE(
        f->sqlValue(path, "SELECT KursKr = ? FROM FONDDATA WHERE KontoId = 3", {double(12.3456789f)}).toInt(),
        1);
}

void TestNewShares::theLatestTotalCountsTheNewShares() {
    // Holding 3 holds 10 shares at the latest price 111,71, holding 7 has no price yet.
    f->runSql(path, {"UPDATE FONDDATA SET SenasteKurs = 'Senaste : 111,71', \"KursVärde\" = '1117' "
                     "WHERE KontoId = 3"});
    // Holding 3 is chosen for prices before the register is opened.
    press(*w, Qt::Key_Escape);
    PriceFixture::chooseForEntry(*w, 3);
    QTest::mouseClick(ui(*w).cmdVeskData, Qt::LeftButton);
    openEntryRow(1);
    typeStatement("2007-01-31", "123,5", "90", "7");
    QTest::mouseClick(book(), Qt::LeftButton);
    // 123,5 shares at 111,71 in whole kronor, halves to even.
    QCOMPARE(field(3, "KursVärde").toString(), QString("13796"));
    QCOMPARE(field(3, "StartData").toString(), QString("2005-03-01¶10¶100¶1000¶"));
    openEntryRow(2);
    typeStatement("2007-01-31", "5", "90", "7");
    QTest::mouseClick(book(), Qt::LeftButton);
    // Without a latest price the value becomes 0, not 5 × 90 = 450.
    QCOMPARE(field(7, "KursVärde").toString(), QString("0"));

    // The totals show it at once.
    press(*w, Qt::Key_Escape);
    ui(*w).mnuTotal->trigger();
    auto* holders = w->findChild<QListWidget*>("lstTotal");
    QVERIFY(holders);
    const QList<QListWidgetItem*> bertil = holders->findItems("Bertil", Qt::MatchExactly);
    QCOMPARE(bertil.size(), 1);
    holders->setCurrentItem(bertil.first());
    // The click goes to the viewport, since that is the widget in a list view which receives mouse
    // events.
    QTest::mouseClick(holders->viewport(), Qt::LeftButton, {},
                      holders->visualItemRect(bertil.first()).center());
    QVERIFY2(w->findChild<QLabel*>("lblTotal")->text().contains("13796,00"),
             qPrintable(w->findChild<QLabel*>("lblTotal")->text()));

    // The next price of the chosen holding counts the new shares too.
    press(*w, Qt::Key_Escape);
    PriceFixture::enterPrice(*w, "100");
    // 123,5 × 100 = 12350; with the share count from when the holding was chosen it would be 1000.
    QCOMPARE(field(3, "KursVärde").toString(), QString("12350"));
    QCOMPARE(ui(*w).staBar->text(StatusBar::Value), QString("12350"));
}

void TestNewShares::refusedBooking_data() {
    QTest::addColumn<QStringList>("typed"); // date, shares, price, share
    QTest::addColumn<bool>("passValue");    // through the value box, which fills it
    QTest::addColumn<QString>("message");
    // All four typed boxes are valid in this row, so the empty value box alone causes the refusal.
    QTest::newRow("value box never passed") << QStringList{"2007-01-31", "10", "90", "5"} << false
                                            << "Alla Fält på denna rad skall vara ifyllda\r\n\r\n"
                                               " Ok och <Esc> tar dig ur denna Funktion";
    QTest::newRow("month 13") << QStringList{"2007-13-01", "10", "90", "5"} << true
                              << "Rutan <Nytt Datum> är felaktigt ifylld\r\n\r\nIngenting är uppdaterat";
    // The value stays empty when shares or price are no number: the box at fault is named.
    QTest::newRow("two commas in the shares")
        << QStringList{"2007-01-31", "1,,2", "90", "5"} << true
        << "Rutan <Nya Fondandelar> är felaktigt ifylld\r\n\r\nIngenting är uppdaterat";
    QTest::newRow("lone minus as price")
        << QStringList{"2007-01-31", "10", "-", "5"} << true
        << "Rutan <Ny Kurs Kr> är felaktigt ifylld\r\n\r\nIngenting är uppdaterat";
    QTest::newRow("lone minus") << QStringList{"2007-01-31", "10", "90", "-"} << true
                                << "Rutan <Ny Andel i %> är felaktigt ifylld\r\n\r\nIngenting är uppdaterat";
}

void TestNewShares::refusedBooking() {
    QFETCH(QStringList, typed);
    QFETCH(bool, passValue);
    QFETCH(QString, message);
    // Taken before the entry row opens, so opening it must leave the database unchanged as well.
    const QString before = everything(*f, path);
    openEntryRow(1);
    for (int i = 0; i < 4; ++i) {
        // The first three texts go to boxes 2, 3 and 4, the fourth to box 6. Focus is set directly
        // instead of with Enter, which makes it possible to skip the value box.
        const int box = i < 3 ? 2 + i : 6;
        item(box)->setFocus();
        if (box == 6 && passValue) {
            // Entering and leaving box 5 triggers the calculation, and the focus is back in box 6
            // before its text is typed.
            item(5)->setFocus();
            item(6)->setFocus();
        }
        type(*w, typed[i]);
    }
    f->dialogs.expectMsgBox(message, Dialogs::Ok);
    QTest::mouseClick(book(), Qt::LeftButton);
    QCOMPARE(f->dialogs.shown.last().text, message);
    QCOMPARE(f->dialogs.shown.last().code, int(Dialogs::OkOnly));
    QCOMPARE(everything(*f, path), before);
    QVERIFY(book()->isVisible());
    // The typed text stays after a refusal, so the user can correct it and book again.
    QCOMPARE(item(2)->text(), typed[0]);
}

void TestNewShares::enterOnTheBookingButtonBooks() {
    openEntryRow(1);
    typeStatement("2007-01-31", "12", "90", "5");
    QCOMPARE(QApplication::focusWidget(), book());
    press(*w, Qt::Key_Return);
    QCOMPARE(field(3, "StartData").toString(), QString("2005-03-01¶10¶100¶1000¶"));
    QCOMPARE(field(3, "Fondandelar").toDouble(), 12.0);
    QCOMPARE(field(3, "KursKr").toDouble(), 90.0);
    QVERIFY(!book()->isVisible());
    QCOMPARE(QApplication::focusWidget(), grid(*w));
}

void TestNewShares::aFailedBookingLeavesTheRow() {
    // The trigger makes SQLite abort an update that sets Fondandelar. ABORT undoes only the
    // statement it stops, so start data written by an earlier statement would remain unless that
    // were rolled back too.
    f->runSql(path, {"CREATE TRIGGER refuse BEFORE UPDATE OF Fondandelar ON FONDDATA "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"});
    const QString before = everything(*f, path);
    openEntryRow(1);
    typeStatement("2007-01-31", "12", "90", "5");
    f->dialogs.expectMsgBox("  i dtaBasData", Dialogs::Ok);
    QTest::mouseClick(book(), Qt::LeftButton);
    QCOMPARE(everything(*f, path), before);
    // The start data still holds its initial "x", so the failed attempt does not count as the
    // first booking.
    QCOMPARE(field(3, "StartData").toString(), QString("x"));
    QVERIFY(book()->isVisible());
}

void TestNewShares::bookingNeedsAStoredHolding() {
    const QString before = everything(*f, path);
    // The blank row has no stored holding behind it. The question and the entry row still appear;
    // the refusal comes only at the booking button, and here with every box properly filled.
    openEntryRow(model(*w)->blankRow());
    typeStatement("2007-01-31", "12", "90", "5");
    f->dialogs.expectMsgBox("Markera först den Fond i listan ovan som har fått nya andelar", Dialogs::Ok);
    QTest::mouseClick(book(), Qt::LeftButton);
    QCOMPARE(everything(*f, path), before);
    QVERIFY(book()->isVisible());
}

void TestNewShares::noToTheQuestion() {
    goTo(*w, 1, 0);
    // Only the answer is given here, with no text to expect.
    f->dialogs.expectMsgBox(Dialogs::No);
    QTest::mouseClick(newShares(), Qt::LeftButton);
    QVERIFY(newShares()->isVisible());
    QVERIFY(!book()->isVisible());
    QVERIFY(!item(2)->isVisible());
    QCOMPARE(QApplication::focusWidget(), grid(*w));
}

void TestNewShares::leavingThePanelEndsTheBooking() {
    openEntryRow(1);
    // No Enter follows, so the entry is abandoned in the middle of the first box.
    type(*w, "2007-01-31");
    press(*w, Qt::Key_Escape);
    QVERIFY(!ui(*w).panBasData->isVisible());
    QTest::mouseClick(ui(*w).cmdVeskData, Qt::LeftButton);
    QVERIFY(newShares()->isVisible());
    QVERIFY(!book()->isVisible());
    QVERIFY(!item(2)->isVisible());
    // Leaving with Escape hides the box but keeps its text, whereas a completed booking empties
    // the boxes.
    QCOMPARE(item(2)->text(), QString("2007-01-31"));
    QCOMPARE(field(3, "StartData").toString(), QString("x"));
}

QTEST_MAIN(TestNewShares)
#include "tst_newshares.moc"
