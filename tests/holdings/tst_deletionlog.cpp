// The log entry written when a holding is deleted.
#include "holdings/deletionlog.h"

#include <QTest>

// Lets the struct be a test data column and be read back by QFETCH; it has to stand at file level,
// ahead of both uses.
Q_DECLARE_METATYPE(DeletionLog::Holding)

class TestDeletionLog : public QObject {
    Q_OBJECT
private slots:
    void text_data();
    void text();
};

void TestDeletionLog::text_data() {
    QTest::addColumn<DeletionLog::Holding>("holding");
    QTest::addColumn<QStringList>("lines");
    // The share count and the value are written with a decimal comma, the price with a point.
    DeletionLog::Holding h{"Bertil", "Fond 3", "123 456", "2005-03-01", 10.5, 85.3, 895.65};
    QTest::newRow("a whole holding") << h
                                     << QStringList{"Fredag 10 Februari 2006", "Raderades : Bertil Fond 3",
                                                    "123 456       2005-03-01  ",
                                                    "10,5  a'  85.3  kr     895,65  kr"};
    DeletionLog::Holding day = h;
    // 38412 counts days from 1899-12-30 and gives 2005-03-01, the same line as the text date
    // above.
    day.bokfortDatum = 38412; // a day number
    // The minus sign takes the place of one of the two spaces before the price. The value is
    // printed as given, not worked out again from the price.
    day.kursKr = -2.5;
    QTest::newRow("a day number as booking date, a negative price")
        << day
        << QStringList{"Fredag 10 Februari 2006", "Raderades : Bertil Fond 3", "123 456       2005-03-01  ",
                       "10,5  a' -2.5  kr     895,65  kr"};
    // Empty fields still leave all four lines, with their spacing and units.
    QTest::newRow("nothing stored") << DeletionLog::Holding{}
                                    << QStringList{"Fredag 10 Februari 2006", "Raderades :  ", "         ",
                                                   "  a'   kr     "};
}

void TestDeletionLog::text() {
    QFETCH(DeletionLog::Holding, holding);
    QFETCH(QStringList, lines);
    QCOMPARE(DeletionLog::text(QDate(2006, 2, 10), holding).split("\r\n"), lines);
}

QTEST_MAIN(TestDeletionLog)
#include "tst_deletionlog.moc"
