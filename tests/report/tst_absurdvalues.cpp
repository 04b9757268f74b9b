// A stored value no saver holds (1e308 kronor, a thousand billion and more) comes from a damaged
// file: the totals and the printed report show "–" for what it touches, never "inf" or "nan".
#include "platform/dialogs.h"
#include "report/accounttotals.h"
#include "reportfixture.h"

#include <QLabel>
#include <QListWidget>

using namespace ReportFixture;

class TestAbsurdValues : public QObject {
    Q_OBJECT
private slots:
    void amountText_data();
    void amountText();
    void totalsAndPaperShowNoInfinity_data();
    void totalsAndPaperShowNoInfinity();
};

void TestAbsurdValues::amountText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("a sum") << 3500.5 << "3500,50 kr";
    QTest::newRow("the largest") << AccountTotals::LargestAmount << "1000000000000,00 kr";
    QTest::newRow("the largest below") << -AccountTotals::LargestAmount << "-1000000000000,00 kr";
    QTest::newRow("beyond") << 1e15 << "–";
    QTest::newRow("far beyond") << 1e308 << "–";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "–";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "–";
}

void TestAbsurdValues::amountText() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(AccountTotals::amountText(value, 2, " kr"), text);
}

void TestAbsurdValues::totalsAndPaperShowNoInfinity_data() {
    QTest::addColumn<double>("shares"); // the start value is shares x price 1
    QTest::newRow("1e308") << 1e308;
    QTest::newRow("1e15") << 1e15;
    QTest::newRow("two of 1e308 whose sum is infinite") << 1.7e308;
}

void TestAbsurdValues::totalsAndPaperShowNoInfinity() {
    QFETCH(double, shares);
    // More than a year after the start day, so that a yearly return is reckoned.
    WindowFixture f(QDate(2007, 6, 1));
    Holding absurd;
    absurd.shares = shares;
    absurd.price = 1;
    absurd.kursVarde = "1100";
    Holding twin = absurd;
    twin.id = 2;
    Holding other;
    other.id = 3;
    other.namn = "Bo";
    other.price = 1000;
    other.kursVarde = "1100";
    FrmVesk& w = start(f, {absurd.sql(), twin.sql(), other.sql()});

    ui(w).mnuTotal->trigger();
    auto* list = control<QListWidget>(w, "lstTotal");
    auto* label = control<QLabel>(w, "lblTotal");
    QStringList shown;
    for (int row = 0; row < list->count(); ++row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
        shown << label->text();
    }
    QCOMPARE(shown.size(), 3); // Anna, Bo, Alla
    for (const QString& text : {shown[0], shown[2]}) {
        QVERIFY2(!text.contains("inf") && !text.contains("nan"), qPrintable(text));
        QVERIFY2(text.contains("Startvärde\n\n–\n"), qPrintable(text));
        QVERIFY2(text.contains("Förändring : –  –"), qPrintable(text));
        QVERIFY2(text.contains("Avkastning per år : –"), qPrintable(text));
    }
    // A holder of sound values keeps every figure.
    QVERIFY2(shown[1].contains("1000,00  kr") && shown[1].contains("100,00 kr  10,0 %"),
             qPrintable(shown[1]));

    const QString pdf = f.appFolder() + "rapport.pdf";
    f.dialogs.setNextPrintSetup(true, pdf);
    ui(w).mnuPrint->trigger();
    const QStringList printed = pdfLines(pdf);
    QVERIFY(printed.contains("Bo Startvärde 1000 kr"));
    for (const QString& line : printed)
        QVERIFY2(!line.contains("inf") && !line.contains("nan"), qPrintable(line));
    QVERIFY2(printed.contains("Anna Startvärde –"), qPrintable(printed.join('\n')));
    f.expectNoOpenDialogs();
}

QTEST_MAIN(TestAbsurdValues)
#include "tst_absurdvalues.moc"
