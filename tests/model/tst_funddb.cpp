/*
 * Tests how a fund file is let in, held and written. FundDb checks a file's columns, ids, value
 * lengths and foreign SQL before using it, and a refusal must leave the file already open in use.
 * The lock tests set FundDb objects in this process, and in forked children, against each other,
 * so the hold is tried both within a program and between programs. Files are made and spoilt
 * through FundFixture, and what FundDb wrote is read back through it. Data rows name their files
 * by tag or kind, so they do not meet in the shared folder.
 */
#include "forkedchild.h"
#include "fundfixture.h"
#include "model/fundcolumns.h"
#include "model/funddb.h"
#include "model/fundlock.h"
#include "model/sqlscript.h"

#include <QDir>
#include <QSqlQuery>
#include <QtTest>
#include <unistd.h>

namespace {

// CREATE TABLE with the columns named, each with no type.
QString createTable(const QString& table, const QStringList& columns) {
    return "CREATE TABLE " + table + " (" + FundColumns::quotedList(columns) + ")";
}

} // namespace

class TestFundDb : public QObject {
    Q_OBJECT

private slots:
    void refusesFilesThatAreNoFundFiles_data();
    void refusesFilesThatAreNoFundFiles();
    void idsBeyondWhatTheProgramCarriesAreDamage_data();
    void idsBeyondWhatTheProgramCarriesAreDamage();
    void writesThroughTheHoldingsViewAreTheProgramsOwn_data();
    void writesThroughTheHoldingsViewAreTheProgramsOwn();
    void valuesFarLongerThanTheProgramWritesAreRefused_data();
    void valuesFarLongerThanTheProgramWritesAreRefused();
    void aFileChangedAfterItsCheckIsCheckedAgain_data();
    void aFileChangedAfterItsCheckIsCheckedAgain();
    void recognisesAFundFileByItsColumns_data();
    void recognisesAFundFileByItsColumns();
    void aFileInUseIsHeldByOneFundDb_data();
    void aFileInUseIsHeldByOneFundDb();
    void locksOfOtherProgramsCountWhileTheyRun();
    void aReaderLetsAnotherReaderIn();
    void aFileOpensWithoutAWritablePlaceForLocks();
    void aFileGoneWhileOpenIsNamed();
    void readOnlyFilesAreKnown();
    void executeBindsAndWritesAtOnce();
    void reopeningMovesToTheNewFile();

private:
    FundFixture fx;
};

void TestFundDb::refusesFilesThatAreNoFundFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("text") << "text";
    QTest::newRow("empty") << "empty";
    QTest::newRow("directory") << "directory";
    QTest::newRow("missing") << "missing";
    QTest::newRow("database without the tables") << "otherdb";
    QTest::newRow("database missing the view") << "noview";
}

void TestFundDb::refusesFilesThatAreNoFundFiles() {
    QFETCH(QString, kind);
    const QString good =
        fx.makeTemplate("good_" + kind + ".mdb", {"INSERT INTO FONDDATA (Fond) VALUES ('A')"});
    const QString bad = fx.path("bad_" + kind + ".mdb");
    if (kind == "text") {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Det här är ingen fondfil\n");
    } else if (kind == "empty") {
        // Opening for writing is enough to make a file of no bytes. SQLite takes such a file for a
        // new, empty database, so it cannot be turned away for its format.
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (kind == "directory") {
        QVERIFY(QDir().mkpath(bad));
    } else if (kind == "otherdb") {
        QVERIFY(fx.exec(bad, "CREATE TABLE Annat (a INTEGER)"));
    } else if (kind == "noview") {
        QVERIFY(fx.exec(bad, "CREATE TABLE FONDDATA (KontoId INTEGER)"));
        QVERIFY(fx.exec(bad, "CREATE TABLE PLOTTDATA (KontoId INTEGER)"));
    }
    const QByteArray before = FundFixture::bytes(bad);
    // SQLite by default makes a missing file when it opens one, and may put a journal beside it.
    // The folder's list before and after shows either, which the bytes of the file alone would
    // not.
    const QStringList filesBefore = QDir(fx.path("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    FundDb db;
    QVERIFY(db.open(good));
    QVERIFY(!FundDb::isFundFile(bad));
    QVERIFY(!db.open(bad));
    QVERIFY(db.lastError().isValid());

    QCOMPARE(FundFixture::bytes(bad), before);
    QCOMPARE(QFileInfo::exists(bad), kind != "missing");
    QCOMPARE(QDir(fx.path("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), filesBefore);
    // The file open before stays in use.
    QVERIFY(db.isOpen());
    QCOMPARE(db.path(), good);
    QSqlQuery q(db.db());
    QVERIFY(q.exec("SELECT Fond FROM FR_FONDDATA") && q.next());
    QCOMPARE(q.value(0).toString(), QString("A"));
}

void TestFundDb::idsBeyondWhatTheProgramCarriesAreDamage_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("opens");
    // %1 takes the id. The upper limit is that of a signed 32-bit number: 2147483647 is 2^31 - 1
    // and opens, one more does not. For a holding, 0 is refused as well.
    const QString holding = "INSERT INTO FONDDATA (KontoId, Fond) VALUES (%1, 'A')";
    const QString point = "INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES ('1', 38700, 0, %1)";
    QTest::newRow("the largest holding id") << holding.arg("2147483647") << true;
    QTest::newRow("a holding at 2^31") << holding.arg("2147483648") << false;
    QTest::newRow("a holding at 2^53") << holding.arg("9007199254740992") << false;
    QTest::newRow("a holding at 0") << holding.arg("0") << false;
    QTest::newRow("a point at 2^31") << point.arg("2147483648") << false;
    QTest::newRow("a point under -2^31") << point.arg("-2147483649") << false;
    QTest::newRow("a point id as text") << point.arg("'x'") << false;
    // Range and kind decide, not whether the holding exists: a point left by holding 99, which is
    // not in the file, is no damage.
    QTest::newRow("a point of a holding that is gone") << point.arg("99") << true;
}

void TestFundDb::idsBeyondWhatTheProgramCarriesAreDamage() {
    QFETCH(QString, statement);
    QFETCH(bool, opens);
    const QString file = fx.makeTemplate(QString("ids_%1.mdb").arg(QTest::currentDataTag()), {statement});
    FundDb db;
    QCOMPARE(db.open(file), opens);
    if (!opens) QCOMPARE(db.lastError().text(), QString("Filen är skadad."));
}

void TestFundDb::writesThroughTheHoldingsViewAreTheProgramsOwn_data() {
    QTest::addColumn<QStringList>("damage");
    QTest::newRow("the program's view as the file keeps it") << QStringList{};
    // The body a foreign trigger would run on an update of the view. It empties PLOTTDATA, so had
    // it run, the test would find its one point gone.
    const QString dropPoints = "BEGIN DELETE FROM PLOTTDATA; UPDATE FONDDATA SET Fond = 'fel'; END";
    QTest::newRow("one more trigger on the view")
        << QStringList{"CREATE TRIGGER FR_FONDDATA_EGEN INSTEAD OF UPDATE ON FR_FONDDATA " + dropPoints};
    QTest::newRow("a trigger of the view written otherwise")
        << QStringList{"DROP TRIGGER FR_FONDDATA_UPDATE",
                       "CREATE TRIGGER FR_FONDDATA_UPDATE INSTEAD OF UPDATE ON FR_FONDDATA " + dropPoints};
    // The view goes with its triggers; the program's triggers come again on a view of the file's.
    QStringList otherView{"DROP VIEW FR_FONDDATA",
                          "CREATE VIEW FR_FONDDATA AS SELECT * FROM FONDDATA WHERE KontoId > 1"};
    // The view above leaves out holding 1, so an update through it would find no row to change and
    // the name would stay 'A'. Only the trigger statements are picked from the schema, as the
    // tables are still there.
    for (const QString& sql : SqlScript::schemaStatements())
        if (sql.startsWith("CREATE TRIGGER")) otherView << sql;
    QTest::newRow("a view written otherwise, with the program's triggers") << otherView;
}

void TestFundDb::writesThroughTheHoldingsViewAreTheProgramsOwn() {
    QFETCH(QStringList, damage);
    const QString file = fx.makeTemplate(
        QString("view_%1.mdb").arg(QTest::currentDataTag()),
        QStringList{"INSERT INTO FONDDATA (KontoId, Fond) VALUES (1, 'A')",
                    "INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES ('1', 38700, 0, 1)"} +
            damage);
    FundDb db;
    // Odd SQL on the holdings view does not bar the file, unlike a trigger on PLOTTDATA, which
    // another test expects to be refused as ForeignSql. What counts is that a write through the
    // view then acts as the program's own would.
    QVERIFY(db.open(file));
    // A view takes no UPDATE by itself in SQLite; an INSTEAD OF trigger has to carry it to
    // FONDDATA. The result is therefore read from the table, and the one point must still be
    // there.
    QVERIFY(db.execute("UPDATE FR_FONDDATA SET Fond = 'B' WHERE KontoId = 1"));
    QCOMPARE(fx.value(file, "SELECT Fond FROM FONDDATA").toString(), QString("B"));
    QCOMPARE(fx.value(file, "SELECT count(*) FROM PLOTTDATA").toInt(), 1);
}

void TestFundDb::valuesFarLongerThanTheProgramWritesAreRefused_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("opens");
    // The limit is 4096 bytes for one value, counted in UTF-8 and not in letters: ö takes two
    // bytes, so 2048 of them make 4096 and pass, while 2049 make 4098 and do not. SQLite's
    // printf('%.*c', n, c) repeats c n times.
    const QString set = "UPDATE FONDDATA SET %1 WHERE KontoId = 1";
    QTest::newRow("a name of 4096 bytes") << set.arg("Fond = printf('%.*c', 4096, 'x')") << true;
    QTest::newRow("a name of 4097 bytes") << set.arg("Fond = printf('%.*c', 4097, 'x')") << false;
    QTest::newRow("4096 bytes in 2048 letters") << set.arg("Fond = printf('%.*c', 2048, 'ö')") << true;
    QTest::newRow("4098 bytes in 2049 letters") << set.arg("Fond = printf('%.*c', 2049, 'ö')") << false;
    QTest::newRow("a blob of 4097 bytes in a number's column") << set.arg("KursKr = zeroblob(4097)") << false;
    QTest::newRow("many values of 1000 bytes, each short enough")
        << set.arg("Fond = printf('%.*c', 1000, 'x'), Namn = Fond, Kontonummer = Fond, Procent = Fond, "
                   "PlottSkala = Fond, StartData = Fond")
        << true;
}

void TestFundDb::valuesFarLongerThanTheProgramWritesAreRefused() {
    QFETCH(QString, statement);
    QFETCH(bool, opens);
    const QString file = fx.makeTemplate(QString("long_%1.mdb").arg(QTest::currentDataTag()),
                                         {"INSERT INTO FONDDATA (KontoId, Fond) VALUES (1, 'A')", statement});
    FundDb db;
    QCOMPARE(db.open(file), opens);
    if (!opens) QCOMPARE(db.lastError().text(), FundDb::refusalText(FundDb::Refusal::Oversized));
}

void TestFundDb::aFileChangedAfterItsCheckIsCheckedAgain_data() {
    QTest::addColumn<QString>("journal");
    QTest::newRow("rollback journal") << "DELETE";
    // The change lies in the log beside the file, and the file itself is as it was.
    QTest::newRow("write-ahead log") << "WAL";
}

void TestFundDb::aFileChangedAfterItsCheckIsCheckedAgain() {
    // Opening a file just found sound reads it through once; a file changed in between is read again.
    QFETCH(QString, journal);
    const QString file =
        fx.makeTemplate(QString("changed_%1.mdb").arg(journal), {"INSERT INTO FONDDATA (Fond) VALUES ('A')"});
    // This connection stays open through the test. In the write-ahead case that matters: the last
    // connection to close would move the log into the file, and the change would no longer lie
    // beside it.
    QSqlQuery q(fx.sql(file));
    QVERIFY(q.exec("PRAGMA journal_mode = " + journal) && q.next());
    QCOMPARE(q.value(0).toString().toUpper(), journal);
    q.finish();
    QVERIFY(FundDb::isFundFile(file));
    QVERIFY(q.exec("CREATE TRIGGER t AFTER INSERT ON PLOTTDATA BEGIN DELETE FROM FONDDATA; END"));
    QCOMPARE(FundDb::check(file), FundDb::Refusal::ForeignSql);
    QVERIFY(q.exec("DROP TRIGGER t"));
    // The file is found sound here, and the trigger then comes back before open(): an answer
    // remembered from this check must not be used for the file as it is by then.
    QVERIFY(FundDb::isFundFile(file));
    QVERIFY(q.exec("CREATE TRIGGER t AFTER INSERT ON PLOTTDATA BEGIN DELETE FROM FONDDATA; END"));
    FundDb db;
    QVERIFY(!db.open(file));
    QCOMPARE(db.lastError().text(), FundDb::refusalText(FundDb::Refusal::ForeignSql));
}

void TestFundDb::recognisesAFundFileByItsColumns_data() {
    QTest::addColumn<QStringList>("fond");
    QTest::addColumn<QStringList>("plott");
    QTest::addColumn<bool>("fundFile");
    const QStringList fond = FundColumns::fondData();
    const QStringList plott = FundColumns::plottData();
    QStringList otherCase;
    for (const QString& c : fond)
        otherCase.prepend(c.toUpper()); // upper() of SQLite leaves "ö" as it is: so do its names
    // toUpper() makes BokförtDatum into BOKFÖRTDATUM, but SQLite ignores case in A to Z alone, so
    // the letter is set back: BOKFöRTDATUM is the same name to it.
    for (QString& c : otherCase)
        c.replace("Ö", "ö").replace("Ä", "ä");
    QTest::newRow("only the names of the tables")
        << QStringList{"KontoId", "Fond"} << QStringList{"KontoId"} << false;
    QTest::newRow("holdings without StartData") << fond.mid(0, 17) << plott << false;
    QTest::newRow("points without YCord") << fond << QStringList{"FondNr", "XCord", "KontoId"} << false;
    QTest::newRow("a name spelt otherwise")
        << QStringList(fond).replaceInStrings("BokförtDatum", "BokfortDatum") << plott << false;
    QTest::newRow("all columns") << fond << plott << true;
    QTest::newRow("other case and order, and one more")
        << otherCase + QStringList{"Egen"} << QStringList{"KONTOID", "xcord", "YCord", "FondNr", "Egen"}
        << true;
}

void TestFundDb::recognisesAFundFileByItsColumns() {
    QFETCH(QStringList, fond);
    QFETCH(QStringList, plott);
    QFETCH(bool, fundFile);
    const QString file = fx.path(QString("columns_%1.mdb").arg(QTest::currentDataTag()));
    QVERIFY(fx.exec(file, createTable("FondData", fond)));
    QVERIFY(fx.exec(file, createTable("PlottData", plott)));
    QVERIFY(fx.exec(file, "CREATE VIEW Fr_FondData AS SELECT * FROM FondData"));
    QVERIFY(fx.exec(file, "INSERT INTO FondData (KontoId) VALUES (1)"));
    const QByteArray before = FundFixture::bytes(file);
    QString why;
    QCOMPARE(FundDb::isFundFile(file, &why), fundFile);
    FundDb db;
    QCOMPARE(db.open(file), fundFile);
    if (fundFile) {
        QSqlQuery q(db.db());
        QVERIFY(q.exec("SELECT KontoId, StartData FROM FR_FONDDATA") && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    } else {
        QCOMPARE(why, QString("Filen är ingen Fondfil."));
        QCOMPARE(db.lastError().text(), why);
        QCOMPARE(FundFixture::bytes(file), before);
    }
}

void TestFundDb::aFileInUseIsHeldByOneFundDb_data() {
    QTest::addColumn<QString>("form");
    QTest::newRow("same name") << "Mina.mdb";
    QTest::newRow("symbolic link") << "Länk.mdb";
    QTest::newRow("hard link") << "Hård.mdb";
    QTest::newRow("dots") << "under/../Mina.mdb";
}

// Both objects live in this one process, so the hold has to count between two FundDb of the same
// program too. The second starts with a file of its own, to show that a refusal does not cost it
// that file.
void TestFundDb::aFileInUseIsHeldByOneFundDb() {
    QFETCH(QString, form);
    FundFixture own;
    const QString mina = own.makeTemplate("Mina.mdb", {"INSERT INTO FONDDATA (Fond) VALUES ('A')"});
    const QString other = own.makeTemplate("Annan.mdb", {"INSERT INTO FONDDATA (Fond) VALUES ('B')"});
    QDir().mkpath(own.path("under"));
    QVERIFY(QFile::link(mina, own.path("Länk.mdb")));
    // A hard link is a second name for the same file with no trace of it in the path, so comparing
    // paths could not tell that the file is in use; it has to be known by the file itself.
    QCOMPARE(::link(QFile::encodeName(mina).constData(), QFile::encodeName(own.path("Hård.mdb")).constData()),
             0);
    const QByteArray before = FundFixture::bytes(mina);

    FundDb first;
    QVERIFY(first.open(mina));
    FundDb second;
    QVERIFY(second.open(other));
    QVERIFY(FundLock::isHeldElsewhere(own.path(form)));
    QVERIFY(!second.open(own.path(form)));
    QVERIFY(second.lastError().text().contains("redan öppen i ett annat programfönster"));
    // The second keeps its own file; the file held is untouched.
    QCOMPARE(second.path(), other);
    QVERIFY(second.isOpen());
    QCOMPARE(FundFixture::bytes(mina), before);
    // Opening the file in use again keeps it held.
    QVERIFY(first.open(own.path(form)));
    QVERIFY(!second.open(mina));
    // Once the first lets it go, the second may have it, and the first is refused.
    QVERIFY(first.open(other) == false); // the second holds that one
    // From here the files change hands. The first lets Mina.mdb go, the second moves to it and
    // thereby lets Annan.mdb go, and so the first can open that one at last.
    first.close();
    QVERIFY(!FundLock::isHeldElsewhere(mina));
    QVERIFY(second.open(own.path(form)));
    QVERIFY(!first.open(mina));
    QVERIFY(first.open(other));
}

void TestFundDb::locksOfOtherProgramsCountWhileTheyRun() {
    FundFixture own;
    const QString mina = own.makeTemplate("Mina.mdb");
    // Another program holds the file, for as long as it runs.
    ForkedChild holder([&](const ForkedChild::Tell& tell) {
        // Inside the child, own is its FundDb and not the fixture outside. It reports one letter
        // and then sleeps in pause(), keeping the file held until the parent stops it.
        FundDb own;
        tell(own.open(mina) ? 'y' : 'n');
        pause();
        return 0;
    });
    // Hearing the letter first settles the order: the parent tries the file when the child already
    // holds it.
    QCOMPARE(holder.heard(), 'y');
    FundDb db;
    QVERIFY(!db.open(mina));
    QVERIFY(db.lastError().text().contains("annat programfönster"));
    QVERIFY(FundLock::isHeldElsewhere(mina));
    // Killed, it cannot let go itself: the system does, and the file may be had.
    holder.stop();
    QVERIFY2(db.open(mina), qPrintable(db.lastError().text()));
    // The lock leaves nothing beside the file.
    QCOMPARE(QDir(own.path(QString())).entryList({"Mina*", ".Mina*"}, QDir::Files | QDir::Hidden),
             QStringList{"Mina.mdb"});
}

void TestFundDb::aReaderLetsAnotherReaderIn() {
    // Two programs that may only read the file.
    const ReaderUser reader;
    if (!reader.missing().isEmpty()) QSKIP(qPrintable(reader.missing()));
    FundFixture own;
    const QString mina = own.makeTemplate("Läs.mdb");
    QSqlDatabase::database("fixture_" + mina).close();
    QFile::setPermissions(mina, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // Others may enter the folder and read it but not write there, so the children, run as another
    // user, can neither change the file nor put one beside it.
    QFile::setPermissions(own.path(QString()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                   QFile::ReadOther | QFile::ExeOther);

    // The first reader holds the file for as long as it runs.
    ForkedChild first([&](const ForkedChild::Tell& tell) {
        FundDb db;
        if (!reader.become()) return 9;
        // One letter for the outcome: a when that user cannot reach the file, o when open()
        // refuses, r for read-only and w for writable. The letter a leads to a skip, since the
        // folders above may be closed to the user, which says nothing of the locks.
        tell(::access(QFile::encodeName(mina).constData(), R_OK) != 0 ? 'a'
             : !db.open(mina)                                         ? 'o'
             : db.isReadOnly()                                        ? 'r'
                                                                      : 'w');
        ::pause();
        return 0;
    });
    const char done = first.heard();
    if (done == 'a') QSKIP("the temporary folder is closed to the user nobody");
    QCOMPARE(done, 'r');

    // A second reader is let in beside it: the lock it asks about is a reader's.
    ForkedChild second([&] {
        // Each way to fail has an exit status of its own: 9 for the change of user, 1 and 4 for
        // the two lock questions, 2 for a refused open, 3 for a file opened writable. To a second
        // reader keepsOut() must say no where isHeldElsewhere() still says yes.
        if (!reader.become()) return 9;
        if (FundLock::keepsOut(mina)) return 1;
        // The file is in use all the same: it may be neither replaced nor removed.
        if (!FundLock::isHeldElsewhere(mina)) return 4;
        FundDb db;
        if (!db.open(mina)) return 2;
        return db.isReadOnly() ? 0 : 3;
    });
    const int status = second.wait();
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);

    // A program that may write is kept out for as long as a reader holds the file.
    QFile::setPermissions(mina, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    QVERIFY(FundLock::isHeldElsewhere(mina));
    FundDb writer;
    QVERIFY(!writer.open(mina));
    first.stop();
    QVERIFY2(writer.open(mina), qPrintable(writer.lastError().text()));
}

void TestFundDb::aFileOpensWithoutAWritablePlaceForLocks() {
    FundFixture own;
    const QString mina = own.makeTemplate("Mina.mdb");
    // No runtime folder and no temporary folder to write in: a file stands in their place.
    const QString blocker = own.path("blocker");
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"), temp = qgetenv("TMPDIR");
    // Nothing can be made below a path that is itself a file, so both places fail for root as
    // well, whom mere permissions would not stop.
    qputenv("XDG_RUNTIME_DIR", blocker.toUtf8());
    qputenv("TMPDIR", blocker.toUtf8());
    FundDb first, second;
    // The outcomes are kept and the variables set back before the checks, since a failing QVERIFY
    // leaves the function at once.
    const bool opened = first.open(mina);
    const bool refused = !second.open(mina);
    qputenv("XDG_RUNTIME_DIR", runtime);
    qputenv("TMPDIR", temp);
    QVERIFY2(opened, qPrintable(first.lastError().text()));
    // The lock lies on the file itself, so it holds all the same.
    QVERIFY(refused);
}

void TestFundDb::aFileGoneWhileOpenIsNamed() {
    FundFixture own;
    const QString mina = own.makeTemplate("Mina.mdb");
    const QString other = own.makeTemplate("Annan.mdb");
    FundDb db;
    QVERIFY(db.open(mina));
    // An empty text means the open file still lies under its name. The answer is not a lasting
    // one: after the rename back, the last check expects it empty again.
    QCOMPARE(db.goneText(), QString());
    // Renamed (or moved, or deleted) while open: the file is no longer where it was.
    QVERIFY(QFile::rename(mina, own.path("Flyttad.mdb")));
    QCOMPARE(db.goneText(), "Fondfilen finns inte längre på " + mina +
                                ". Den har flyttats, bytt namn eller raderats medan den var öppen.");
    // Another file under its name is not the file open.
    QVERIFY(QFile::copy(other, mina));
    QCOMPARE(db.goneText(), "Fondfilen " + mina + " har bytts ut mot en annan fil medan den var öppen.");
    QVERIFY(QFile::remove(mina));
    QVERIFY(QFile::rename(own.path("Flyttad.mdb"), mina));
    QCOMPARE(db.goneText(), QString());
}

void TestFundDb::readOnlyFilesAreKnown() {
    FundFixture own;
    const QString mina = own.makeTemplate("Mina.mdb");
    FundDb db;
    QVERIFY(!db.isReadOnly()); // nothing open
    QVERIFY(db.open(mina));
    QVERIFY(!db.isReadOnly());
    db.close();
    if (geteuid() == 0) QSKIP("root writes into read-only files and folders");
    QFile::setPermissions(mina, QFile::ReadOwner);
    QVERIFY(db.open(mina));
    QVERIFY(db.isReadOnly());
    db.close();
    QFile::setPermissions(mina, QFile::ReadOwner | QFile::WriteOwner);
    const QString folder = QFileInfo(mina).absolutePath();
    // The file may be written now but the folder may not. SQLite puts its journal beside the file
    // while it writes, so the file must count as read-only here too.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    const bool opened = db.open(mina);
    // Asked before close(), and the folder is opened up again before the checks, so that a failing
    // one does not leave a folder the fixture cannot empty.
    const bool readOnly = db.isReadOnly();
    db.close();
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(opened);
    QVERIFY(readOnly);
}

void TestFundDb::executeBindsAndWritesAtOnce() {
    const QString file = fx.makeTemplate("execute.mdb");
    FundDb db;
    QVERIFY(db.open(file));
    // A name that would break a pasted statement goes in as a value.
    QVERIFY(db.execute("INSERT INTO FONDDATA (Fond, Namn) VALUES (?, ?)",
                       {"Fond'; DROP TABLE FONDDATA; --", "Anna"}));
    // Read through the fixture's connection, which sees what is committed: the insert must not
    // wait in an open transaction.
    QCOMPARE(fx.value(file, "SELECT Fond FROM FONDDATA WHERE Namn = 'Anna'").toString(),
             QString("Fond'; DROP TABLE FONDDATA; --"));
    QVERIFY(db.execute("DELETE FROM PLOTTDATA WHERE KontoId = ?", {1}));
    QVERIFY(!db.execute("INSERT INTO SAKNAS VALUES (1)"));
    QVERIFY(db.lastError().isValid());
}

void TestFundDb::reopeningMovesToTheNewFile() {
    const QString a = fx.makeTemplate("a.mdb", {"INSERT INTO FONDDATA (Fond) VALUES ('A')"});
    const QString b = fx.makeTemplate("b.mdb", {"INSERT INTO FONDDATA (Fond) VALUES ('B')"});
    FundDb db;
    QVERIFY(db.open(a));
    // The connection's name is kept to see that moving to the next file removes the connection to
    // the old one, so that they do not pile up.
    const QString first = db.db().connectionName();
    QVERIFY(db.open(b));
    QCOMPARE(db.path(), b);
    QVERIFY(!QSqlDatabase::contains(first));
    QSqlQuery q(db.db());
    QVERIFY(q.exec("SELECT Fond FROM FONDDATA") && q.next());
    QCOMPARE(q.value(0).toString(), QString("B"));
    db.close();
    QVERIFY(!db.isOpen());
    // With nothing open, even a plain SELECT fails.
    QVERIFY(!db.execute("SELECT 1"));
}

QTEST_GUILESS_MAIN(TestFundDb)
#include "tst_funddb.moc"
