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

QString totalsText(const QString& name, const QString& start, const QString& latest) {
    return QStringList{
        name, "", "Startvärde", "", start + "  kr", "", "Senaste Totalvärde", "", latest + "   kr"}
        .join('\n');
}

} // namespace

class TestTotals : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listHoldsEachHolderOnce();
    void totalsOfTheHolderClicked_data();
    void totalsOfTheHolderClicked();
    void clickOnTheTotalsOrEscCloses();

private:
    FrmVesk& open(const QVector<Holding>& holdings);
    QListWidget* list() { return w->findChild<QListWidget*>("lstTotal"); }
    QLabel* text() { return w->findChild<QLabel*>("lblTotal"); }
    std::unique_ptr<WindowFixture> f;
    FrmVesk* w = nullptr;
};

void TestTotals::init() {
    f = std::make_unique<WindowFixture>(Today);
}

void TestTotals::cleanup() {
    f->expectNoOpenDialogs();
    f.reset();
    w = nullptr;
}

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
    for (const QString& name : {QString("Anna"), QString(" Anna "), QString("anna"), QString(""), QString(),
                                QString("\tBo Tarka ")}) {
        h.namn = name;
        holdings << h;
        ++h.id;
    }
    open(holdings);
    ui(*w).lstFonder->setCurrentRow(2); // the chosen holding, id 3
    Recordset& rs = w->document().basData().recordset();
    QCOMPARE(rs.value(0).toInt(), 3);

    ui(*w).mnuTotal->trigger();
    QStringList names;
    for (int i = 0; i < list()->count(); ++i)
        names << list()->item(i)->text();
    QCOMPARE(names, (QStringList{"Anna", "anna", "Bo Tarka"}));
    QVERIFY(ui(*w).panTotal->isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list()));
    // A price typed next is still stored for the chosen holding.
    QCOMPARE(rs.value(0).toInt(), 3);

    // The list is filled anew each time.
    ui(*w).mnuTotal->trigger();
    QCOMPARE(list()->count(), 3);
}

void TestTotals::totalsOfTheHolderClicked_data() {
    QTest::addColumn<QVector<Holding>>("holdings");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("latest");

    Holding a, b;
    a.price = 1000;
    a.kursVarde = "1100";
    b.id = 2;
    b.price = 2500;
    b.kursVarde = "2400";
    QTest::newRow("1000 + 2500") << QVector<Holding>{a, b} << "3500,00"
                                 << "3500,00";

    Holding account = a, other = b;
    account.fondNr = "999 999";
    account.price = 50000;
    account.kursVarde = "-";
    account.senasteKurs = "Senaste : 61250,5";
    QTest::newRow("a first row 999 999 is the whole account")
        << QVector<Holding>{account, other} << "50000,00"
        << "61250,50";
    account.senasteKurs = "61250,5";
    QTest::newRow("999 999 without ':' has no latest value") << QVector<Holding>{account} << "50000,00"
                                                             << "0,00";

    Holding dash = b;
    dash.kursVarde = "-";
    QTest::newRow("'-' adds nothing") << QVector<Holding>{a, dash} << "3500,00"
                                      << "1100,00";

    // In single precision both sums would be off by öre.
    Holding big = a, small = b;
    big.price = 1234567.89;
    big.kursVarde = "1000000.35";
    small.price = 1.01;
    small.kursVarde = "200000.2 kr";
    QTest::newRow("öre above 100 000 kr") << QVector<Holding>{big, small} << "1234568,90"
                                          << "1200000,55";

    Holding blanks = b;
    blanks.namn = " Anna ";
    QTest::newRow("a name stored with blanks counts for the name listed")
        << QVector<Holding>{a, blanks} << "3500,00"
        << "3500,00";
}

void TestTotals::totalsOfTheHolderClicked() {
    QFETCH(QVector<Holding>, holdings);
    QFETCH(QString, start);
    QFETCH(QString, latest);
    open(holdings);
    ui(*w).mnuTotal->trigger();
    QCOMPARE(list()->count(), 1);
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                      list()->visualItemRect(list()->item(0)).center());
    QCOMPARE(text()->text(), totalsText("Anna", start, latest));
    QVERIFY(text()->isVisible());
    QCOMPARE(text()->textFormat(), Qt::PlainText);
}

void TestTotals::clickOnTheTotalsOrEscCloses() {
    Holding bo;
    bo.namn = "<b>Bo</b>";
    open({bo});
    ui(*w).mnuTotal->trigger();
    list()->setCurrentRow(0);
    QCOMPARE(text()->text().section('\n', 0, 0), QString("<b>Bo</b>"));
    QTest::mouseClick(text(), Qt::LeftButton);
    QVERIFY(!ui(*w).panTotal->isVisible());
    QCOMPARE(text()->text(), QString());

    ui(*w).mnuTotal->trigger();
    list()->setCurrentRow(0);
    QVERIFY(!text()->text().isEmpty());
    QTest::keyClick(list(), Qt::Key_Escape);
    QVERIFY(!ui(*w).panTotal->isVisible());
    QCOMPARE(text()->text(), QString());
}

QTEST_MAIN(TestTotals)
#include "tst_totals.moc"
