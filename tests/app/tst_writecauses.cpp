// A write the fund file refuses names its cause: a file that can only be read, a full disk, a
// file another program holds. The price, the register's rows: each says why nothing was stored.
#include "../holdings/holdingsfixture.h"
#include "../prices/pricefixture.h"
#include "model/fundfile.h"
#include "platform/dialogs.h"

#include <QSqlQuery>

namespace {

// Fills the file's last pages with rows of `insert`, each made with its own counter from 1 on, until
// the next one would need a page more: the rows that fitted stay.
bool fillPages(WindowFixture& f, const QString& path, const QString& insert) {
    QSqlDatabase db = f.sql(path);
    QSqlQuery q(db);
    if (!q.exec("PRAGMA page_count") || !q.next()) return false;
    const int pages = q.value(0).toInt();
    q.finish();
    if (!q.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 1))) return false;
    q.finish();
    for (int n = 1; n < 20000; ++n) {
        q.prepare(insert);
        q.addBindValue(n);
        if (!q.exec()) return q.lastError().nativeErrorCode() == "13";
    }
    return false;
}

// The disk is full for the program's connection: the file may not grow by a page.
bool diskFull(WindowFixture& f, FrmVesk& w, const QString& path) {
    const int pages = f.sqlValue(path, "PRAGMA page_count").toInt();
    QSqlQuery own(w.document().db().db());
    return own.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)) && own.next() &&
           own.value(0).toInt() == pages;
}

// The program's connection may read the file but write nothing, as SQLite says of a read-only file.
bool onlyRead(FrmVesk& w) {
    return QSqlQuery(w.document().db().db()).exec("PRAGMA query_only = 1");
}

} // namespace

class TestWriteCauses : public QObject {
    Q_OBJECT
private slots:
    void init() { f = std::make_unique<WindowFixture>(Today); }
    void cleanup() { f.reset(); }
    void aRefusedPriceNamesItsCause_data();
    void aRefusedPriceNamesItsCause();
    void aRegisterRowOnAFullDiskSaysSo();

private:
    std::unique_ptr<WindowFixture> f;
};

void TestWriteCauses::aRefusedPriceNamesItsCause_data() {
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("said");
    QTest::newRow("read-only file") << "read-only"
                                    << "fondfilen kan bara läsas";
    QTest::newRow("full disk") << "full"
                               << "Disken är full";
}

void TestWriteCauses::aRefusedPriceNamesItsCause() {
    QFETCH(QString, cause);
    QFETCH(QString, said);
    using namespace PriceFixture;
    QString path;
    FrmVesk& w = start(*f, holdings(), &path);
    chooseForEntry(w, 7);
    // Points of holding 7 before its start fill the pages, so today's point needs a new one.
    QVERIFY(cause == "full" ? fillPages(*f, path,
                                        "INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES "
                                        "('222 333', 30000 + ?, 10, 7)") &&
                                  diskFull(*f, w, path)
                            : onlyRead(w));
    const QString before = tables(*f, path);
    f->dialogs.expectMsgBox(said, Dialogs::Ok);
    enterPrice(w, "60");
    f->expectNoOpenDialogs();
    QCOMPARE(f->dialogs.shown.size(), 1);
    QVERIFY(f->dialogs.shown.last().text.contains("Inget sparades") || cause == "read-only");
    QCOMPARE(tables(*f, path), before);
    QVERIFY(w.isVisible());
    QCOMPARE(ui(w).staBar->text(StatusBar::LatestPrice), QString("Senaste : 55,00"));
}

void TestWriteCauses::aRegisterRowOnAFullDiskSaysSo() {
    using namespace HoldingsFixture;
    // A register whose page of holdings is full.
    const QString path = f->makeFundFile("Full.mdb", statementsOf(threeHoldings()));
    QVERIFY(
        fillPages(*f, path,
                  "INSERT INTO FONDDATA (Fond, FondNr, \"BokförtDatum\", Fondandelar, KursKr, PlottSkala) "
                  "VALUES ('Fyll ' || ?, '111 222', '2006-01-02', 1, 1, '15/-10')"));
    FrmVesk& w = f->startOn(path);
    QTest::mouseClick(ui(w).cmdVeskData, Qt::LeftButton);
    QVERIFY(diskFull(*f, w, path));
    const QString before = everything(*f, path);
    // A holding larger than those that filled the page.
    typeRow(w, {QString(24, u'Ö'), "111 222", "2006-01-02", "10", "20"});
    f->dialogs.expectMsgBox("Disken är full", Dialogs::Ok);
    press(w, Qt::Key_Down);
    f->expectNoOpenDialogs();
    QVERIFY(!f->dialogs.shown.last().text.contains("i dtaBasData"));
    QVERIFY(f->dialogs.shown.last().text.contains("Inget sparades"));
    QCOMPARE(everything(*f, path), before);
}

QTEST_MAIN(TestWriteCauses)
#include "tst_writecauses.moc"
