// A fund file can be anything: a crash's hot journal, SQL of its own in views and triggers,
// values of many megabytes, damaged bytes. The program keeps answering, recovers what can be
// recovered and refuses the rest unchanged.
#include "../prices/pricefixture.h"
#include "app/frmvesk.h"
#include "model/funddb.h"
#include "model/fundfile.h"
#include "model/recordset.h"
#include "platform/dialogs.h"
#include "windowcontrols.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace PriceFixture;

namespace {

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Many more price points than a page cache of one page holds.
QString morePoints() {
    // YCord runs through 0 to 39, so 39 is the highest value before the interrupted save. The
    // recovery test relies on that maximum.
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                          "INSERT INTO PLOTTDATA SELECT '123 456', 30000 + i, i % 40, 1 FROM n");
}

} // namespace

// The tests that use the window run the real start-up on a prepared file, then look at the file
// through SQL and at the dialogs that were shown. The last one opens its damaged files through
// FundDb directly.
class TestHostileFiles : public QObject {
    Q_OBJECT
private slots:
    void hotJournalIsRolledBackAndTheFileUsed();
    void ownViewStandsInForTheFiles_data();
    void ownViewStandsInForTheFiles();
    void foreignSqlAndHugeValuesAreRefused_data();
    void foreignSqlAndHugeValuesAreRefused();
    void damagedCopiesNeitherCrashNorHangNorChange();
};

void TestHostileFiles::hotJournalIsRolledBackAndTheFileUsed() {
    WindowFixture f(Today);
    const QString original = f.makeFundFile("Hel.mdb", holdings() + QStringList{morePoints()});
    const QString crashed = f.appFolder() + "Krasch.mdb";
    {
        // A save interrupted after its first pages reached the file: copy the file and its
        // journal while the transaction is open, as a kill leaves them.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "crash");
        db.setDatabaseName(original);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // With room for one page, SQLite has to write changed pages to the file before the commit.
        // Otherwise the copied file could still hold only old pages, and there would be nothing to
        // roll back.
        QVERIFY(q.exec("PRAGMA cache_size = 1"));
        QVERIFY(q.exec("BEGIN"));
        // Adding 1000 lifts every point above the old maximum, so a single page left unrestored
        // shows in max(YCord).
        QVERIFY(q.exec("UPDATE PLOTTDATA SET YCord = YCord + 1000"));
        QVERIFY(q.exec("UPDATE FONDDATA SET Fond = 'halvsparad'"));
        QVERIFY2(QFile::exists(original + "-journal"), "the save wrote no journal");
        QVERIFY(QFile::copy(original, crashed));
        // SQLite looks for a journal under the file's name with "-journal" added, so the copy must
        // be renamed along with its file. Both are copied before the ROLLBACK, which restores the
        // original and ends its journal.
        QVERIFY(QFile::copy(original + "-journal", crashed + "-journal"));
        q.exec("ROLLBACK");
        db.close();
    }
    // Comes after the block because the connection and its query must be gone before Qt can remove
    // the connection cleanly.
    QSqlDatabase::removeDatabase("crash");
    FrmVesk& w = f.startOn(crashed);
    QCOMPARE(w.document().db().path(), crashed);
    QCOMPARE(ui(w).lstFonder->count(), 5);
    QVERIFY(!QFile::exists(crashed + "-journal"));
    // 39 is the maximum from before the save. A page that was not rolled back would give 1000 or
    // more.
    QCOMPARE(f.sqlValue(crashed, "SELECT max(YCord) FROM PLOTTDATA").toInt(), 39);
    QCOMPARE(f.sqlValue(crashed, "SELECT count(*) FROM FONDDATA WHERE Fond = 'halvsparad'").toInt(), 0);
    // And the day's price is taken.
    chooseForEntry(w, 7);
    enterPrice(w, "60");
    QCOMPARE(
        f.sqlValue(crashed, "SELECT YCord FROM PLOTTDATA WHERE KontoId = 7 AND XCord = ?", {TodayX}).toInt(),
        20);
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestHostileFiles::ownViewStandsInForTheFiles_data() {
    QTest::addColumn<QStringList>("damage");
    // The recursion has no limit and is joined to the holdings, so reading this view to its end
    // would never finish.
    QTest::newRow("an endless view") << QStringList{
        "DROP VIEW FR_FONDDATA",
        "CREATE VIEW FR_FONDDATA AS WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r) "
        "SELECT FONDDATA.* FROM FONDDATA, r"};
    // SQLite cannot write to a view without INSTEAD OF triggers, so saving a price through the
    // file's own view would fail.
    QTest::newRow("a view without triggers")
        << QStringList{"DROP TRIGGER FR_FONDDATA_INSERT", "DROP TRIGGER FR_FONDDATA_UPDATE",
                       "DROP TRIGGER FR_FONDDATA_DELETE"};
}

void TestHostileFiles::ownViewStandsInForTheFiles() {
    QFETCH(QStringList, damage);
    WindowFixture f(Today);
    // The damage is applied after the holdings, so the file is complete with data before its view
    // is changed.
    const QString path = f.makeFundFile("Vy.mdb", holdings() + damage);
    FrmVesk& w = f.startOn(path);
    QCOMPARE(w.document().db().path(), path);
    QCOMPARE(ui(w).lstFonder->count(), 5);
    chooseForEntry(w, 7);
    enterPrice(w, "60");
    // Both writes of the price went through the program's own view.
    QCOMPARE(f.sqlValue(path, "SELECT SenasteKurs FROM FONDDATA WHERE KontoId = 7").toString(),
             QString("Senaste : 60,00"));
    QCOMPARE(
        f.sqlValue(path, "SELECT YCord FROM PLOTTDATA WHERE KontoId = 7 AND XCord = ?", {TodayX}).toInt(),
        20);
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestHostileFiles::foreignSqlAndHugeValuesAreRefused_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    // This trigger would count to a billion for every point inserted, so one new price would
    // appear to hang the program.
    QTest::newRow("a slow trigger")
        << "CREATE TRIGGER slow AFTER INSERT ON PLOTTDATA BEGIN SELECT count(*) FROM (WITH RECURSIVE r(i) AS "
           "(SELECT 1 UNION ALL SELECT i + 1 FROM r LIMIT 1000000000) SELECT i FROM r); END"
        << "triggers";
    QTest::newRow("a trigger that aborts the point")
        << "CREATE TRIGGER nej BEFORE INSERT ON PLOTTDATA BEGIN SELECT RAISE(ABORT, 'nej'); END"
        << "triggers";
    // The precision given to printf repeats the letter 50,000,000 times, which makes a huge value
    // from a short statement.
    QTest::newRow("a name of 50 MB")
        << "UPDATE FONDDATA SET Fond = printf('%.*c', 50000000, 'x') WHERE KontoId = 7"
        << "orimligt stora";
}

void TestHostileFiles::foreignSqlAndHugeValuesAreRefused() {
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    WindowFixture f(Today);
    const QString path = f.makeFundFile("Fientlig.mdb", holdings() + QStringList{damage});
    // The fixture's connection is closed before the bytes are read, so that it has no further part
    // in the file that is compared.
    QSqlDatabase::database("check-Fientlig.mdb").close();
    const QByteArray before = bytes(path);
    f.setStartSettings(path, "1");
    // Announced before the start, because the message comes while the program is opening the file.
    f.dialogs.expectMsgBox("Fondfilen kunde inte öppnas", Dialogs::Ok);
    FrmVesk& w = f.start();
    QVERIFY(f.dialogs.shown.last().text.contains(reason));
    // The example is used for this run; the refused file is as it was.
    QCOMPARE(w.document().db().path(), f.appFolder() + "Tarka_exempel.mdb");
    // The window is closed before the comparison, so anything written on the way out would be
    // noticed too.
    w.close();
    QCOMPARE(bytes(path), before);
}

void TestHostileFiles::damagedCopiesNeitherCrashNorHangNorChange() {
    WindowFixture f(Today);
    const QString example = f.appFolder() + "Exempel.mdb";
    QVERIFY(FundFile::createExample(example, Today));
    const QByteArray whole = bytes(example);
    // The fixed seed gives the same damage in every run, so the copy number in a failure message
    // leads back to the same bytes.
    QRandomGenerator random(20061210);
    QVector<QByteArray> copies;
    for (int k = 1; k <= 40; ++k) // truncations
        copies << whole.left(whole.size() * k / 41);
    // An SQLite header is 100 bytes long. Starting at 100 or later leaves it intact, so the damage
    // gets past the first check of the file type. The run of 64 bytes is cut off at the end of the
    // file.
    for (int k = 0; k < 40; ++k) { // random bytes past the header
        QByteArray b = whole;
        const int at = 100 + int(random.bounded(b.size() - 100));
        for (int i = 0; i < 64 && at + i < b.size(); ++i)
            b[at + i] = char(random.bounded(256));
        copies << b;
    }
    // One to four bits are flipped: k = 0 gives one, k = 3 gives four, and k = 4 starts again at
    // one.
    for (int k = 0; k < 60; ++k) { // bit flips anywhere, the header too
        QByteArray b = whole;
        for (int i = 0; i < 1 + k % 4; ++i) {
            const int at = int(random.bounded(b.size()));
            b[at] = char(b[at] ^ (1 << random.bounded(8)));
        }
        copies << b;
    }
    int refused = 0;
    // There are 140 copies: 0 to 39 are truncated, 40 to 79 have random bytes and 80 to 139 have
    // flipped bits.
    for (int k = 0; k < copies.size(); ++k) {
        const QString path = f.appFolder() + QStringLiteral("Skadad%1.mdb").arg(k);
        {
            // The inner block closes the file, and so writes out its buffer, before the database
            // opens it.
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(copies[k]);
        }
        QElapsedTimer timer;
        timer.start();
        FundDb db;
        if (db.open(path)) {
            // What start-up reads: every holding's columns.
            Recordset rs(db.db(), {"FR_FONDDATA", "KontoId", "*", "ORDER BY KontoId", {}});
            // The values are thrown away, since damage may have altered them. The reading only has
            // to come to an end without a crash.
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                for (int c = 0; c < rs.fieldCount(); ++c)
                    rs.value(c);
            db.close();
        } else {
            ++refused;
            // Only a refused copy must keep its bytes; one that opens may be changed by being
            // used.
            QVERIFY2(bytes(path) == copies[k], qPrintable(QStringLiteral("copy %1 changed").arg(k)));
        }
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QStringLiteral("copy %1 took too long").arg(k)));
        QFile::remove(path);
    }
    // Without a single refusal the check for unchanged bytes would never have run.
    QVERIFY(refused > 0);
}

QTEST_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
