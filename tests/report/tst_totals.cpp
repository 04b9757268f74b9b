// The totals panel: each account holder once, and the start and latest total value of the one clicked.
#include "reportfixture.h"

#include "model/recordset.h"
#include "platform/ui/panel.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <memory>

using namespace ReportFixture;

namespace {

// The label's expected text, line by line. It is compared exactly, including the two blanks before
// the first "kr" and the three before the second. The gain brings its own unit and percentage, and
// a yearly return of "–" means that none is given.
QString totalsText(const QString& name, const QString& start, const QString& latest, const QString& gain,
                   const QString& yearly = "–") {
    return QStringList{name,
                       "",
                       "Startvärde",
                       "",
                       start + "  kr",
                       "",
                       "Senaste Totalvärde",
                       "",
                       latest + "   kr",
                       "",
                       "Förändring : " + gain,
                       "Avkastning per år : " + yearly}
        .join('\n');
}

} // namespace

// Each test writes its holdings into a fund file, opens the main window on it, triggers mnuTotal
// and works the panel through its list. Expected amounts are worked out by hand from the holdings
// given.
class TestTotals : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listHoldsEachHolderOnce();
    void totalsOfTheHolderClicked_data();
    void totalsOfTheHolderClicked();
    void everyHolderTogetherWithTheirYearlyReturns();
    void clickOnTheTotalsOrEscCloses();
    void chosenTotalsFollowANewPrice_data();
    void chosenTotalsFollowANewPrice();
    void totalsChosenAgainFollowAnotherProgramsWrite();

private:
    FrmVesk& open(const QVector<Holding>& holdings);
    // The list and the label are looked up by object name at each call, so no pointer to them
    // outlives the window.
    QListWidget* list() { return w->findChild<QListWidget*>("lstTotal"); }
    QLabel* text() { return w->findChild<QLabel*>("lblTotal"); }
    std::unique_ptr<WindowFixture> f;
    // Not owned here; it is set by open, or by a test that calls start itself, and cleared along
    // with the fixture.
    FrmVesk* w = nullptr;
};

// The window runs on a set date, since the yearly returns expected below depend on the number of
// days up to it.
void TestTotals::init() {
    f = std::make_unique<WindowFixture>(Today);
}

void TestTotals::cleanup() {
    // Has to come before the reset, while the fixture still exists to be asked.
    f->expectNoOpenDialogs();
    f.reset();
    w = nullptr;
}

// The rows go in with one statement each, in the order given, which decides which holding counts
// as the first row.
FrmVesk& TestTotals::open(const QVector<Holding>& holdings) {
    QStringList statements;
    for (const Holding& h : holdings)
        statements << h.sql();
    w = &start(*f, statements);
    return *w;
}

void TestTotals::listHoldsEachHolderOnce() {
    Holding h;
    QVector<Holding> holdings;
    // Covers the ways a name can vary: blanks and a tab around it are trimmed away, upper and
    // lower case make different holders, and empty or null names are left out. Six holdings thus
    // give three holders.
    for (const QString& name : {QString("Anna"), QString(" Anna "), QString("anna"), QString(""), QString(),
                                QString("\tBo Tarka ")}) {
        h.namn = name;
        holdings << h;
        ++h.id;
    }
    open(holdings);
    ui(*w).lstFonder->setCurrentRow(2); // the chosen holding, id 3
    // A reference to the document's own record set, so the later check sees whether filling the
    // list has moved it.
    Recordset& rs = w->document().basData().recordset();
    QCOMPARE(rs.value(0).toInt(), 3);

    ui(*w).mnuTotal->trigger();
    QStringList names;
    for (int i = 0; i < list()->count(); ++i)
        names << list()->item(i)->text();
    // After the holders, all of them together.
    QCOMPARE(names, (QStringList{"Anna", "anna", "Bo Tarka", "Alla"}));
    QVERIFY(ui(*w).panTotal->isVisible());
    // With the focus in the list, the arrow keys and Esc work at once.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list()));
    // A price typed next is still stored for the chosen holding.
    QCOMPARE(rs.value(0).toInt(), 3);

    // The list is filled anew each time.
    ui(*w).mnuTotal->trigger();
    // Appending to the old entries would give 8.
    QCOMPARE(list()->count(), 4);
}

void TestTotals::totalsOfTheHolderClicked_data() {
    QTest::addColumn<QVector<Holding>>("holdings");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<QString>("gain");

    // Both holdings keep the default name and so belong to one holder: 1000 + 2500 in, 1100 + 2400
    // today, no gain.
    Holding a, b;
    a.price = 1000;
    a.kursVarde = "1100";
    b.id = 2;
    b.price = 2500;
    b.kursVarde = "2400";
    QTest::newRow("1000 + 2500") << QVector<Holding>{a, b} << "3500,00"
                                 << "3500,00"
                                 << "0,00 kr  0,0 %";

    Holding account = a, other = b;
    account.fondNr = "999 999";
    account.price = 50000;
    account.kursVarde = "-";
    // For a whole account the latest value is read from the text after the colon, not from
    // kursVarde. The other holding is left out, or the start would be 52500: 11250,50 / 50000 =
    // 22,5 %.
    account.senasteKurs = "Senaste : 61250,5";
    QTest::newRow("a first row 999 999 is the whole account")
        << QVector<Holding>{account, other} << "50000,00"
        << "61250,50"
        << "11250,50 kr  22,5 %";
    // With no colon there is nothing to read, so the latest value is 0 and the whole start value
    // counts as lost.
    account.senasteKurs = "61250,5";
    QTest::newRow("999 999 without ':' has no latest value") << QVector<Holding>{account} << "50000,00"
                                                             << "0,00"
                                                             << "-50000,00 kr  -100,0 %";

    Holding dash = b;
    // The start value of 2500 still counts, only the latest is missing: 1100 - 3500 = -2400, which
    // is -68,6 % of 3500.
    dash.kursVarde = "-";
    QTest::newRow("'-' adds nothing") << QVector<Holding>{a, dash} << "3500,00"
                                      << "1100,00"
                                      << "-2400,00 kr  -68,6 %";

    // In single precision both sums would be off by öre.
    Holding big = a, small = b;
    // Near 1.2 million a float moves in steps of 0.125, too coarse for öre. The exact sums are
    // 1234567.89 + 1.01 = 1234568.90 and 1000000.35 + 200000.2 = 1200000.55.
    big.price = 1234567.89;
    big.kursVarde = "1000000.35";
    small.price = 1.01;
    // The number is read up to the unit, so the trailing " kr" must not turn the value into 0.
    small.kursVarde = "200000.2 kr";
    QTest::newRow("öre above 100 000 kr") << QVector<Holding>{big, small} << "1234568,90"
                                          << "1200000,55"
                                          << "-34568,35 kr  -2,8 %";

    Holding blanks = b;
    blanks.namn = " Anna ";
    QTest::newRow("a name stored with blanks counts for the name listed")
        << QVector<Holding>{a, blanks} << "3500,00"
        << "3500,00"
        << "0,00 kr  0,0 %";
}

void TestTotals::totalsOfTheHolderClicked() {
    QFETCH(QVector<Holding>, holdings);
    QFETCH(QString, start);
    QFETCH(QString, latest);
    QFETCH(QString, gain);
    open(holdings);
    ui(*w).mnuTotal->trigger();
    // One holder and "Alla", so row 0 is Anna in every data row.
    QCOMPARE(list()->count(), 2);
    // An item view takes its mouse events through the viewport, and visualItemRect is given in the
    // viewport's coordinates.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                      list()->visualItemRect(list()->item(0)).center());
    // Started on 1 March 2005, under a year ago: no yearly return.
    QCOMPARE(text()->text(), totalsText("Anna", start, latest, gain));
    QVERIFY(text()->isVisible());
    // Names come from the fund file, and one that looks like markup must be shown as written.
    QCOMPARE(text()->textFormat(), Qt::PlainText);
}

void TestTotals::everyHolderTogetherWithTheirYearlyReturns() {
    // Anna: 1000 kr in on 10 February 2004 and 2000 kr on 10 February 2005, 3500 kr today.
    // Bo: 1000 kr in on 10 February 2004; the statement of 15 February 2005 booked 110 shares at
    // 10,50, worth 1220 kr today. A holder named "Alla" is a holder like any other.
    Holding a1, a2, bo, alla;
    a1.shares = 10;
    a1.kursVarde = "1300";
    a2.id = 2;
    a2.shares = 20;
    a2.kursVarde = "2200";
    bo.id = 3;
    bo.namn = "Bo";
    bo.shares = 10;
    bo.kursVarde = "1220";
    // The saved start wins over the booked figures: Bo's start value is 1000, not 110 * 10,50 =
    // 1155, and his time runs from 2004.
    bo.startData = "2004-02-10¶10,0000¶100¶1000¶";
    alla.id = 4;
    alla.namn = "Alla";
    // No shares means a start value of 0. A percentage of that cannot be formed, so "–" is
    // expected in its place.
    alla.shares = 0;
    QStringList statements;
    for (const Holding& h : {a1, a2, bo, alla})
        statements << h.sql();
    // These follow the inserts because they change rows that must already exist. The dates set the
    // exponents used below: 731 days / 365,25 = 2,001369 years and 365 / 365,25 = 0,999316.
    statements << "UPDATE FONDDATA SET \"BokförtDatum\" = '2004-02-10' WHERE KontoId = 1"
               << "UPDATE FONDDATA SET \"BokförtDatum\" = '2005-02-10' WHERE KontoId = 2"
               << "UPDATE FONDDATA SET \"BokförtDatum\" = '2005-02-15', Fondandelar = 110, KursKr = 10.5 "
                  "WHERE KontoId = 3";
    // Calls start directly, since open takes holdings only and could not pass on the updates.
    w = &start(*f, statements);

    ui(*w).mnuTotal->trigger();
    QCOMPARE(list()->count(), 4);
    QCOMPARE(list()->item(2)->text(), QString("Alla"));
    // The same text stands twice: row 2 is the holder, row 3 everyone together. The two must be
    // told apart by row, not by name, as the different sums below confirm.
    QCOMPARE(list()->item(3)->text(), QString("Alla"));
    const auto click = [this](int row) {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualItemRect(list()->item(row)).center());
        return text()->text();
    };
    // 1000 (1 + r) ^ 2,001369 + 2000 (1 + r) ^ 0,999316 = 3500 at r = 12,13 %.
    QCOMPARE(click(0), totalsText("Anna", "3000,00", "3500,00", "500,00 kr  16,7 %", "12,1 %"));
    // Counted from the first start in 2004: 1,22 ^ (1 / 2,001369) - 1.
    QCOMPARE(click(1), totalsText("Bo", "1000,00", "1220,00", "220,00 kr  22,0 %", "10,4 %"));
    QCOMPARE(click(2), totalsText("Alla", "0,00", "0,00", "0,00 kr  –", "–"));
    // Everyone: 2000 (1 + r) ^ 2,001369 + 2000 (1 + r) ^ 0,999316 = 4720 at r = 11,55 %.
    QCOMPARE(click(3), totalsText("Alla", "4000,00", "4720,00", "720,00 kr  18,0 %", "11,6 %"));
    // The whole text stands in the panel.
    const QRect needed =
        text()->fontMetrics().boundingRect(text()->rect(), Qt::AlignTop | Qt::AlignHCenter, text()->text());
    // No word wrap is asked for in the measurement, so a line that is too wide fails as well as
    // too many lines. The message gives both sizes.
    QVERIFY2(needed.height() <= text()->height() && needed.width() <= text()->width(),
             qPrintable(QString("%1 x %2 in %3 x %4")
                            .arg(needed.width())
                            .arg(needed.height())
                            .arg(text()->width())
                            .arg(text()->height())));
}

void TestTotals::clickOnTheTotalsOrEscCloses() {
    Holding bo;
    // A name with markup in it: the label must show the tags as plain characters.
    bo.namn = "<b>Bo</b>";
    open({bo});
    ui(*w).mnuTotal->trigger();
    // Choosing a row without the mouse must fill in the totals too.
    list()->setCurrentRow(0);
    QCOMPARE(text()->text().section('\n', 0, 0), QString("<b>Bo</b>"));
    QTest::mouseClick(text(), Qt::LeftButton);
    QVERIFY(!ui(*w).panTotal->isVisible());
    QCOMPARE(text()->text(), QString());

    ui(*w).mnuTotal->trigger();
    list()->setCurrentRow(0);
    // Makes sure there is text to clear, so that the empty label after Esc proves something.
    QVERIFY(!text()->text().isEmpty());
    QTest::keyClick(list(), Qt::Key_Escape);
    QVERIFY(!ui(*w).panTotal->isVisible());
    QCOMPARE(text()->text(), QString());
}

void TestTotals::totalsChosenAgainFollowAnotherProgramsWrite() {
    // The totals read while the file is unchanged are kept; a value another program writes into
    // the file shows the next time the totals are chosen.
    Holding anna, bo;
    anna.kursVarde = "100";
    bo.id = 2;
    bo.namn = "Bo";
    bo.kursVarde = "100";
    QString path;
    // Also fetches the path of the fund file, needed to write to it past the open document.
    w = &start(*f, {anna.sql(), bo.sql()}, &path);
    ui(*w).mnuTotal->trigger();
    const auto chooseAlla = [this] {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualItemRect(list()->item(2)).center());
    };
    chooseAlla();
    QCOMPARE(text()->text(), totalsText("Alla", "200,00", "200,00", "0,00 kr  0,0 %"));
    // Bo goes from 100 to 150, so the sum becomes 250 and the gain 50 / 200 = 25 %.
    f->runSql(path, {"UPDATE FONDDATA SET \"KursVärde\" = '150' WHERE KontoId = 2"});
    // The row is already the current one, so a click has to bring fresh totals even when the
    // selection does not change.
    chooseAlla();
    QCOMPARE(text()->text(), totalsText("Alla", "200,00", "250,00", "50,00 kr  25,0 %"));
}

// The slots defined further down run as well, since moc takes them from the class declaration.
QTEST_MAIN(TestTotals)
#include "tst_totals.moc"

void TestTotals::chosenTotalsFollowANewPrice_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a holder") << 0 << totalsText("Anna", "100,00", "120,00", "20,00 kr  20,0 %");
    // Only holding 1 gets the new price, so the sum is 120 + 100 = 220 and the same 20 kr is 10 %
    // of 200.
    QTest::newRow("every holder") << 2 << totalsText("Alla", "200,00", "220,00", "20,00 kr  10,0 %");
}

void TestTotals::chosenTotalsFollowANewPrice() {
    // A price stored while the totals are open (as "Hämta kurser" stores them) shows at once in
    // the totals chosen, without choosing them again.
    QFETCH(int, row);
    QFETCH(QString, shown);
    Holding anna, bo;
    anna.kursVarde = "100";
    bo.id = 2;
    bo.namn = "Bo";
    bo.kursVarde = "100";
    open({anna, bo});
    ui(*w).mnuTotal->trigger();
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                      list()->visualItemRect(list()->item(row)).center());
    // The price goes in through the document, with no click or menu in between, so the panel has
    // to learn of the change by itself. The 120 is what must appear as Anna's latest value.
    QCOMPARE(w->document().storePrice(1, 38710, 120, 20), FundDocument::PriceStored::Stored);
    // Refreshing the totals must not lose the chosen row, or the text would belong to no
    // selection.
    QCOMPARE(list()->currentRow(), row);
    QCOMPARE(text()->text(), shown);
}
