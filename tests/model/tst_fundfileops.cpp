// Recognising the same file, temporary files and their leftovers, Save as, the trash, and
// the daily copies of fund files.
#include "../common/filesizelimit.h"
#include "fundfixture.h"
#include "model/dailybackup.h"
#include "model/fundcolumns.h"
#include "model/funddb.h"
#include "model/fundfileops.h"
#include "model/tempnote.h"
#include "notingprogram.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTest>
#include <pwd.h>
#include <unistd.h>

namespace {

// Replaces whatever the path held with the given bytes. A failed open is passed over in silence,
// so the folder has to be there first; the tests make it with mkpath.
void touch(const QString& path, const QByteArray& bytes = "x") {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

// Hidden names and folders are listed too, so a forgotten temporary, whose name may start with a
// dot, makes a comparison fail. A folder that does not exist gives an empty list, just like an
// empty one.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The schema objects of a file, each as "type name: sql".
QStringList schema(FundFixture& fx, const QString& file, const QString& types) {
    // types goes into the SQL as it stands, so the caller writes the quotes and commas. An index
    // SQLite makes by itself has NULL as its sql, which turns the whole joined text into NULL: its
    // line is empty but still counts in a comparison.
    QStringList out;
    for (const QVariantList& row :
         fx.rows(file, "SELECT type || ' ' || name || ': ' || sql FROM sqlite_master WHERE type IN (" +
                           types + ") ORDER BY type, name"))
        out << row.value(0).toString();
    return out;
}

} // namespace

// Qt Test runs the slots one after another and calls a test once for each row of the _data slot
// that shares its name. A failing QVERIFY or QCOMPARE only returns from its function, so state
// outside the fixture has to be put back before the first check that may fail.
class TestFundFileOps : public QObject {
    Q_OBJECT
private slots:
    void sameFile_data();
    void sameFile();
    void writesGoThroughLinks();
    void longTargetNamesHaveShortTemporaries_data();
    void longTargetNamesHaveShortTemporaries();
    void onlyNotedTemporariesOfEndedProgramsAreRemoved_data();
    void onlyNotedTemporariesOfEndedProgramsAreRemoved();
    void saveAsMakesTheTemplatesFile_data();
    void saveAsMakesTheTemplatesFile();
    void trashIsCheckedAndAFileItCannotTakeStays_data();
    void trashIsCheckedAndAFileItCannotTakeStays();
    void failedCopyOfTheDayLeavesNothing();
    void aWriteWaitsForTheCopyOfTheDay();
    void keepsTheLast14CopiesOfEachFile();
    void copiesInTheBackupFolderGetNoCopies();
};

void TestFundFileOps::sameFile_data() {
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("same");
    QTest::newRow("itself") << "Mina.mdb" << true;
    QTest::newRow("dots") << "under/../Mina.mdb" << true;
    QTest::newRow("symbolic link") << "Länk.mdb" << true;
    QTest::newRow("hard link") << "Hård.mdb" << true;
    // Equal bytes are not enough: the copy is a file of its own, and a write to one does not reach
    // the other.
    QTest::newRow("byte copy") << "Kopia.mdb" << false;
    QTest::newRow("missing") << "Borta.mdb" << false;
    QTest::newRow("empty") << "" << false;
}

void TestFundFileOps::sameFile() {
    QFETCH(QString, other);
    QFETCH(bool, same);
    FundFixture fx;
    const QString mina = fx.makeTemplate("Mina.mdb");
    // The folder has to exist, as the system can't resolve "under/../Mina.mdb" through a missing
    // one.
    QDir().mkpath(fx.path("under"));
    QFile::link(mina, fx.path("Länk.mdb"));
    // QFile::link makes symbolic links only, so the hard link needs the system call.
    QCOMPARE(::link(QFile::encodeName(mina).constData(), QFile::encodeName(fx.path("Hård.mdb")).constData()),
             0);
    QFile::copy(mina, fx.path("Kopia.mdb"));
    // The empty row hands over a null string, since fx.path("") would name the fixture's own
    // folder instead of no file.
    QCOMPARE(FundFileOps::sameFile(mina, other.isEmpty() ? QString() : fx.path(other)), same);
}

// The target is a link to a file with old text. Renaming a finished temporary onto the link's own
// name would replace the link and leave the old text in Mina.mdb, so the test checks both: the
// link is still a link, and the file behind it has the new bytes.
void TestFundFileOps::writesGoThroughLinks() {
    FundFixture fx;
    const QString mall = fx.makeTemplate("Mall.mdb");
    QFile text(fx.path("Mina.mdb"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("gammalt");
    text.close();
    QVERIFY(QFile::link(fx.path("Mina.mdb"), fx.path("Länk.mdb")));
    QVERIFY(FundFileOps::copyFile(mall, fx.path("Länk.mdb")));
    QVERIFY(QFileInfo(fx.path("Länk.mdb")).isSymLink());
    QCOMPARE(FundFixture::bytes(fx.path("Mina.mdb")), FundFixture::bytes(mall));
}

void TestFundFileOps::longTargetNamesHaveShortTemporaries_data() {
    QTest::addColumn<QString>("name");
    // 241 letters and ".mdb" make 245 bytes. Where a name may have 255, the usual limit, SQLite's
    // "-journal" still fits (253), but a temporary made of the full name with a pid and an ending
    // added may not.
    QTest::newRow("245 letters") << QString(241, 'a') + ".mdb";
    // å is one QChar but two bytes in UTF-8: 120 × 2 + 4 = 244 bytes from only 124 characters. A
    // limit counted in characters would let this name through.
    QTest::newRow("244 bytes of å") << QString(120, QChar(0xE5)) + ".mdb";
    QTest::newRow("short") << "Mina.mdb";
}

void TestFundFileOps::longTargetNamesHaveShortTemporaries() {
    QFETCH(QString, name);
    FundFixture fx;
    const QString source =
        fx.makeTemplate("Källa.mdb", {"INSERT INTO FONDDATA (KontoId, Fond) VALUES (4, 'A')",
                                      "INSERT INTO PLOTTDATA VALUES ('1', 38719, 0, 4)"});
    const QString target = fx.path(name);
    const QString temp = FundFileOps::tempPathBeside(target);
    // The encoded name is measured because file systems count bytes, not characters.
    QVERIFY(QFile::encodeName(QFileInfo(temp).fileName()).size() <= 70);
    // The temporary has to lie in the target's folder: a rename replaces a file in one step only
    // within one file system.
    QCOMPARE(QFileInfo(temp).absolutePath(), QFileInfo(target).absolutePath());
    qint64 pid = 0;
    // The pid can be read back from the name, which tells whose temporary it is.
    QVERIFY(FundFileOps::isTempName(QFileInfo(temp).fileName(), &pid));
    QCOMPARE(pid, qint64(getpid()));
    // Two calls for one target give two names, so two writes in the same process don't share a
    // temporary.
    QVERIFY(FundFileOps::tempPathBeside(target) != temp);

    // "Ny Fondfil", a copy and "Spara som.." all reach a name as long as the file system allows.
    QString error;
    QVERIFY2(FundFile::createTemplate(target, &error), qPrintable(error));
    QVERIFY(FundDb::isFundFile(target));
    QVERIFY2(FundFileOps::copyFile(source, target, &error), qPrintable(error));
    QCOMPARE(FundFixture::bytes(target), FundFixture::bytes(source));
    // copyFile above replaced an existing file; with the target gone, saveAs is tried on a free
    // name.
    QFile::remove(target);
    FundDb db;
    QVERIFY(db.open(source));
    QVERIFY2(FundFileOps::saveAs(db.db(), target, &error), qPrintable(error));
    QCOMPARE(fx.value(target, "SELECT Fond FROM FONDDATA WHERE KontoId = 4").toString(), QString("A"));
    // Only the source and the target may be left: a temporary or journal from the three ways of
    // writing would be one name too many. The list is sorted because the place of name in it
    // differs between the rows.
    QStringList expected{name, "Källa.mdb"};
    expected.sort();
    QCOMPARE(entries(fx.path("")), expected);
}

void TestFundFileOps::onlyNotedTemporariesOfEndedProgramsAreRemoved_data() {
    QTest::addColumn<QString>("planted"); // what lies at the name
    QTest::addColumn<bool>("noted");      // the name is the one the program noted
    QTest::addColumn<bool>("runs");       // a program of the pid that noted it runs
    QTest::addColumn<QString>("noteOf");  // the machine and boot the note says it was written in
    QTest::addColumn<bool>("removed");
    QTest::newRow("a temporary of a program that ended") << "file" << true << false << "" << true;
    QTest::newRow("a link at the noted name") << "link" << true << false << "" << false;
    QTest::newRow("another user's file at the noted name") << "another's" << true << false << "" << false;
    QTest::newRow("the temporary of a window that still writes") << "file" << true << true << "" << false;
    QTest::newRow("a temporary's name of the ended program, not noted")
        << "file" << false << false << "" << false;
    QTest::newRow("the user's .Budget.2024.1.part") << "budget" << false << false << "" << false;
    // A pid tells nothing about programs on another machine, so the file has to stay even though
    // no such program runs here.
    QTest::newRow("noted on another machine that shares the folder")
        << "file" << true << false << "another machine" << false;
    // After a restart the pid may belong to a program that never wrote the note. The boot in the
    // note settles it: the writer is gone, so its file goes although the pid is in use.
    QTest::newRow("noted before this machine started again, its pid now another's")
        << "file" << true << true << "an earlier boot" << true;
}

void TestFundFileOps::onlyNotedTemporariesOfEndedProgramsAreRemoved() {
    QFETCH(QString, planted);
    QFETCH(bool, noted);
    QFETCH(bool, runs);
    QFETCH(QString, noteOf);
    QFETCH(bool, removed);
    // Only root may give a file to another user, which the lchown below does.
    if (planted == "another's" && ::getuid() != 0) QSKIP("a file of another user can only be made by root");
    FundFixture fx;
    // The slash at the end is needed, as names such as ".Tillfälliga/" are added straight to app.
    const QString app = fx.path("app") + "/";
    const QString folder = fx.path("Mina fonder");
    const QString outside = fx.path("utanför");
    for (const QString& f : {app, folder, outside})
        QDir().mkpath(f);
    touch(outside + "/Mål.mdb", "målet");
    NotingProgram::Make make = NotingProgram::plainFile;
    if (planted == "link") make = [&](const QString& temp) { QFile::link(outside + "/Mål.mdb", temp); };
    NotingProgram program(app, folder + "/Mina.mdb", runs, make);
    QVERIFY(!program.temp().isEmpty());
    const QString journal = program.temp() + "-journal";
    touch(journal);
    // The file looked at: the program's noted temporary, or a name beside it that no note names.
    QString path = program.temp();
    // The second name has the ended program's own pid and the form of a temporary. It shows that
    // the look of a name isn't enough for removal; it has to be in the note.
    if (!noted)
        path = planted == "budget" ? folder + "/.Budget.2024.1.part"
                                   : folder + QString("/.Mina.mdb.%1.99.part").arg(program.pid());
    if (!noted) touch(path, "användarens");
    if (planted == "another's") {
        const struct passwd* nobody = ::getpwnam("nobody");
        QVERIFY(nobody);
        // lchown changes the entry at the path itself and does not follow a link. The journal gets
        // the new owner too, so both have to stay.
        for (const QString& file : {path, journal})
            QCOMPARE(::lchown(QFile::encodeName(file).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    }

    // The note's first line names the machine and its boot.
    const QString note = app + ".Tillfälliga/" + QString::number(program.pid());
    if (!noteOf.isEmpty()) {
        // The first line is '#', the machine's id, a space and the boot's id. mid(1) takes off the
        // '#', so ids[0] is the machine and ids[1] the boot. One of them is exchanged and the
        // other lines are written back as they were, so the note still names the same temporaries.
        QList<QByteArray> lines = FundFixture::bytes(note).split('\n');
        QList<QByteArray> ids = lines[0].mid(1).split(' ');
        // Makes sure the line is laid out as expected; otherwise the exchange below could hit the
        // wrong word and the row would test something else.
        QCOMPARE(ids.value(0), QSysInfo::machineUniqueId());
        ids[noteOf == "another machine" ? 0 : 1] = "0123456789abcdef0123456789abcdef";
        lines[0] = '#' + ids.join(' ');
        touch(note, lines.join('\n'));
    }
    // Whether the note's writer has to be taken as alive. Another machine: yes, as nothing here
    // can tell. This machine and boot: yes if the program runs. An earlier boot: no, even with
    // runs set, as in the last row.
    const bool mayStillWrite = noteOf == "another machine" || (runs && noteOf.isEmpty());

    TempNote::removeLeftovers(app);
    // exists() follows links and says no for one whose target is gone, so isSymLink is asked as
    // well: a link counts as removed only when the link itself has gone.
    QCOMPARE(!QFileInfo(path).exists() && !QFileInfo(path).isSymLink(), removed);
    // The journal of a noted temporary goes by the same rules.
    QCOMPARE(!QFileInfo::exists(journal), !mayStillWrite && planted != "another's");
    // What a link names is never touched; neither is what lies outside the noted names.
    QCOMPARE(FundFixture::bytes(outside + "/Mål.mdb"), QByteArray("målet"));
    if (!noted) QVERIFY(!QFileInfo::exists(program.temp())); // the noted one beside it went
    // The note of an ended program goes with its files; a running one's stays until it ends.
    QCOMPARE(QFileInfo::exists(note), mayStillWrite);
    // Only the row with a running program and an unchanged note gets here. Once the program has
    // ended, the same call removes two files, the temporary and its journal.
    if (runs && mayStillWrite) {
        program.stop();
        QCOMPARE(TempNote::removeLeftovers(app), 2);
        QVERIFY(!QFileInfo::exists(path));
    }
}

void TestFundFileOps::saveAsMakesTheTemplatesFile_data() {
    QTest::addColumn<QStringList>("make");
    const QString rows =
        "INSERT INTO FONDDATA (KontoId, Fond, StartData) VALUES (3, 'Tre', 'x'), (8, 'Åtta', "
        "'2004-01-10¶100,0000¶80¶8000¶')";
    const QString points =
        "INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES ('999 999', 38719, 0, "
        "3), ('999 999', 38720, -4, 3), ('1', 38719, 0, 8)";
    // The order matters: the test takes a list that starts with "DROP" as changes to a template,
    // and any other as a file to build from nothing.
    QTest::newRow("the template's tables, a view of the file's own")
        << QStringList{"DROP VIEW FR_FONDDATA",
                       "CREATE VIEW FR_FONDDATA AS SELECT KontoId, Fond FROM FONDDATA",
                       "PRAGMA application_id = 7",
                       rows,
                       points,
                       "DELETE FROM FONDDATA WHERE KontoId = 8",
                       rows.section("VALUES", 0, 0) + "VALUES (8, 'Åtta', '2004-01-10¶100,0000¶80¶8000¶')"};
    // The columns of PLOTTDATA stand in another order than in the insert above, and both tables
    // have an extra one, Egen. Copying by position would mix the values up, so they have to be
    // matched by name.
    QTest::newRow("tables of another layout") << QStringList{
        "CREATE TABLE PLOTTDATA (KontoId, YCord, XCord, FondNr, Egen)",
        "CREATE TABLE FONDDATA (" + FundColumns::quotedList(FundColumns::fondData()) + ", Egen)",
        "CREATE VIEW FR_FONDDATA AS SELECT * FROM FONDDATA", rows, points};
}

void TestFundFileOps::saveAsMakesTheTemplatesFile() {
    QFETCH(QStringList, make);
    FundFixture fx;
    const bool templateTables = make.first().startsWith("DROP");
    const QString source = templateTables ? fx.makeTemplate("Källa.mdb", make) : fx.path("Källa.mdb");
    if (!templateTables)
        for (const QString& s : make)
            QVERIFY(fx.exec(source, s));
    const QString reference = fx.makeTemplate("Mall.mdb");
    const QByteArray before = FundFixture::bytes(source);
    FundDb db;
    QVERIFY2(db.open(source), qPrintable(db.lastError().text()));
    // The window's grids may be half-way through reading the file.
    QSqlQuery reading(db.db());
    // The query is left open after its first row, so saveAs has to work on a connection in the
    // middle of a read. The next() after it needs a second row, which the two points of KontoId 3
    // provide.
    QVERIFY(reading.exec("SELECT * FROM PLOTTDATA") && reading.next());
    const QString copy = fx.path("Kopia.mdb");
    QString error;
    QVERIFY2(FundFileOps::saveAs(db.db(), copy, &error), qPrintable(error));
    QVERIFY(reading.next());

    QCOMPARE(FundFixture::bytes(source), before);
    // The copy has to match an untouched template, not its source: the file's own view and the
    // extra column Egen must not come along.
    QCOMPARE(schema(fx, copy, "'table', 'index', 'view', 'trigger'"),
             schema(fx, reference, "'table', 'index', 'view', 'trigger'"));
    // The first row set the source's application_id to 7, so a value carried over from the source
    // would show here.
    QCOMPARE(fx.value(copy, "PRAGMA application_id").toLongLong(), 1447383883LL);
    // The columns are named in the program's order, which lets sources of either layout be
    // compared with the copy.
    const QString holdings =
        "SELECT " + FundColumns::quotedList(FundColumns::fondData()) + " FROM FONDDATA ORDER BY KontoId";
    QCOMPARE(fx.rows(copy, holdings), fx.rows(source, holdings));
    const QString points = "SELECT " + FundColumns::quotedList(FundColumns::plottData()) + " FROM PLOTTDATA";
    // Ordering by rowid checks that the points keep the order they had in the source as well as
    // their values.
    QCOMPARE(fx.rows(copy, points + " ORDER BY rowid"), fx.rows(source, points + " ORDER BY rowid"));
    // Without a count, the comparisons above would also pass if both sides came back empty.
    QCOMPARE(fx.rows(copy, "SELECT KontoId FROM FONDDATA").size(), 2);
    QVERIFY(fx.value(copy, "PRAGMA integrity_check").toString() == "ok");
    // The copy's holdings view is the program's: it writes shares typed with a comma as numbers.
    QVERIFY(fx.exec(copy, "UPDATE FR_FONDDATA SET Fondandelar = '2,5' WHERE KontoId = 3"));
    QCOMPARE(fx.value(copy, "SELECT typeof(Fondandelar) FROM FONDDATA WHERE KontoId = 3").toString(),
             QString("real"));
    QCOMPARE(entries(fx.path("")), QStringList({"Kopia.mdb", "Källa.mdb", "Mall.mdb"}));
}

void TestFundFileOps::trashIsCheckedAndAFileItCannotTakeStays_data() {
    QTest::addColumn<bool>("trashCanBeMade");
    QTest::newRow("the desktop's trash") << true;
    QTest::newRow("no trash folder can be made") << false;
}

void TestFundFileOps::trashIsCheckedAndAFileItCannotTakeStays() {
    QFETCH(bool, trashCanBeMade);
    FundFixture fx;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    const QString oldWorking = QDir::currentPath();
    // The desktop's trash is the folder Trash under XDG_DATA_HOME. Pointing that into the fixture
    // keeps the test out of the user's own trash.
    qputenv("XDG_DATA_HOME", QFile::encodeName(fx.path("data")));
    QDir().mkpath(fx.path("data"));
    QDir().mkpath(fx.path("work"));
    // An empty working folder shows whether the move leaves anything in the current directory; it
    // has to be empty still at the end.
    QDir::setCurrent(fx.path("work"));
    // A plain file at the name of the trash folder keeps the folder from being made, even for
    // root, whom permissions would not stop.
    if (!trashCanBeMade) touch(fx.path("data/Trash"));
    const QString mina = fx.makeTemplate("Mina.mdb");
    const QByteArray before = FundFixture::bytes(mina);
    const FundFileOps::Trashed result = FundFileOps::moveToTrash(mina);
    // Folder and environment are put back before the first check, as a failed one returns at once
    // and would leave them changed for the tests that follow.
    QDir::setCurrent(oldWorking);
    qputenv("XDG_DATA_HOME", oldData);

    if (trashCanBeMade) {
        QCOMPARE(result, FundFileOps::Trashed::Yes);
        QVERIFY(!QFileInfo::exists(mina));
        QCOMPARE(FundFixture::bytes(fx.path("data/Trash/files/Mina.mdb")), before);
        QVERIFY(QFileInfo::exists(fx.path("data/Trash/info/Mina.mdb.trashinfo")));
    } else {
        // Refused means the file is still there in full, so the caller can go on to removeForGood.
        // A file that was missing from the start gives Failed instead.
        QCOMPARE(result, FundFileOps::Trashed::Refused);
        QCOMPARE(FundFixture::bytes(mina), before);
        QVERIFY(FundFileOps::removeForGood(mina));
        QVERIFY(!QFileInfo::exists(mina));
    }
    QCOMPARE(entries(fx.path("work")), QStringList());
    QCOMPARE(FundFileOps::moveToTrash(fx.path("Borta.mdb")), FundFileOps::Trashed::Failed);
}

void TestFundFileOps::failedCopyOfTheDayLeavesNothing() {
    FundFixture fx;
    const QString app = fx.path("app") + "/";
    // The 5000 points make the file too big for the limit below: the text '999 999' alone takes
    // 5000 × 7 = 35000 bytes, and 32 * 1024 is 32768.
    const QString mina = fx.makeTemplate(
        "Mina.mdb", {"WITH RECURSIVE d(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM d WHERE x < 5000) "
                     "INSERT INTO PLOTTDATA SELECT '999 999', x, x % 7, 1 FROM d"});
    QString error;
    bool made = true;
    {
        // The limit lives only as long as this block, so the second attempt further down can write
        // in full.
        FileSizeLimit limit(32 * 1024);
        made = DailyBackup::make(mina, app, QDate(2006, 3, 1), &error);
    }
    QVERIFY(!made);
    QVERIFY(!error.isEmpty());
    const QString folder = DailyBackup::folderFor(mina, app);
    // Neither a half-written copy nor a hidden temporary may be left. A partial file under the
    // day's name could pass for the copy of the day and stop the next attempt, which uses the same
    // date.
    QCOMPARE(entries(folder), QStringList());
    // The next opening tries again.
    QVERIFY(DailyBackup::make(mina, app, QDate(2006, 3, 1), &error));
    QCOMPARE(DailyBackup::copiesOf(mina, app).size(), 1);
}

void TestFundFileOps::aWriteWaitsForTheCopyOfTheDay() {
    FundFixture fx;
    const QString app = fx.path("app") + "/";
    // The 200000 points give the copy enough work that the update below can come while it is still
    // under way.
    const QString mina = fx.makeTemplate(
        "Mina.mdb", {"INSERT INTO FONDDATA (KontoId, Fond) VALUES (1, 'Före')",
                     "WITH RECURSIVE d(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM d WHERE x < 200000) "
                     "INSERT INTO PLOTTDATA SELECT '999 999', x, x % 7, 1 FROM d"});
    // Closes the fixture's own connection to the file, so the copy and the program's write have
    // only each other to wait for.
    QSqlDatabase::database("fixture_" + mina).close();
    QString error;
    const auto job = DailyBackup::start(mina, app, QDate(2006, 3, 1), &error);
    QVERIFY2(job, qPrintable(error));
    // The copy runs on its own; the program's first write waits for it.
    FundDb db;
    QVERIFY(db.open(mina));
    QVERIFY2(db.execute("UPDATE FONDDATA SET Fond = 'Efter' WHERE KontoId = 1"),
             qPrintable(db.lastError().text()));
    // Looked up before job->wait(): when execute returns, the copy has to be in place already. It
    // holds 'Före' and all the points, the state before the write, while the file itself has
    // 'Efter'.
    const QStringList copies = DailyBackup::copiesOf(mina, app);
    QCOMPARE(copies.size(), 1);
    QCOMPARE(fx.value(copies[0], "SELECT Fond FROM FONDDATA").toString(), QString("Före"));
    QCOMPARE(fx.value(copies[0], "SELECT count(*) FROM PLOTTDATA").toInt(), 200000);
    QCOMPARE(fx.value(mina, "SELECT Fond FROM FONDDATA").toString(), QString("Efter"));
    QVERIFY(job->wait());
    QCOMPARE(entries(DailyBackup::folderFor(mina, app)), QStringList{"Mina 2006-03-01.mdb"});
    // A copy made: none more that day.
    QVERIFY(!DailyBackup::start(mina, app, QDate(2006, 3, 1), &error));
    QVERIFY(error.isEmpty());
}

void TestFundFileOps::keepsTheLast14CopiesOfEachFile() {
    FundFixture fx;
    const QString app = fx.path("app") + "/";
    QDir().mkpath(fx.path("a"));
    QDir().mkpath(fx.path("b"));
    const QString a = fx.makeTemplate("a/Mina.mdb", {"INSERT INTO FONDDATA (KontoId, Fond) VALUES (1, 'A')"});
    const QString b = fx.makeTemplate("b/Mina.mdb", {"INSERT INTO FONDDATA (KontoId, Fond) VALUES (1, 'B')"});
    // What the user put in the folder of the copies is no copy, whatever its name.
    const QString folder = DailyBackup::folderFor(a, app);
    QDir().mkpath(folder);
    // Each name misses the pattern in one way: no date, words after the date, a day that does not
    // exist, a year of two digits, another file's name, another ending. The dates are earlier than
    // March, so a name wrongly taken for a copy would be among the first to be thrown out.
    const QStringList users = {"Arkiv.mdb",
                               "Mina 2006-02-05 före ändring.mdb",
                               "Mina 2006-02-30.mdb",
                               "Mina 06-02-01.mdb",
                               "Annan 2006-02-01.mdb",
                               "Mina 2006-02-01.mdb.txt"};
    // Each file holds its own name, so the check after the loop notices one that was replaced as
    // well as one that was removed.
    for (const QString& name : users)
        touch(folder + name, name.toUtf8());
    touch(fx.path("Mål.mdb"), "målet");
    // The name is right in all its parts, but it is a link. It must neither count as a copy nor be
    // removed, and the file it names must keep its bytes.
    QVERIFY(QFile::link(fx.path("Mål.mdb"), folder + "Mina 2006-02-02.mdb"));
    // Sixteen days with 14 copies kept: those of 1 and 2 March go, and 3 to 16 March remain, which
    // the first and last names below confirm. The second call each day returns true without adding
    // a copy.
    for (int day = 1; day <= 16; ++day) {
        QVERIFY(DailyBackup::make(a, app, QDate(2006, 3, day)));
        QVERIFY(DailyBackup::make(a, app, QDate(2006, 3, day))); // once a day
    }
    QVERIFY(DailyBackup::make(b, app, QDate(2006, 3, 16)));

    const QStringList copies = DailyBackup::copiesOf(a, app);
    QCOMPARE(copies.size(), DailyBackup::Kept);
    QVERIFY(copies.first().endsWith("/Mina 2006-03-03.mdb"));
    QVERIFY(copies.last().endsWith("/Mina 2006-03-16.mdb"));
    for (const QString& name : users)
        QCOMPARE(FundFixture::bytes(folder + name), name.toUtf8());
    QVERIFY(QFileInfo(folder + "Mina 2006-02-02.mdb").isSymLink());
    QCOMPARE(FundFixture::bytes(fx.path("Mål.mdb")), QByteArray("målet"));
    // The same name in another folder keeps copies of its own.
    const QStringList ofB = DailyBackup::copiesOf(b, app);
    QCOMPARE(ofB.size(), 1);
    // Both files are called Mina.mdb and have a copy from 16 March, so in a shared folder the two
    // copies would want the same name. The folder therefore has to depend on where the file lies,
    // not just on its name.
    QVERIFY(QFileInfo(ofB[0]).absolutePath() != QFileInfo(copies[0]).absolutePath());
    QCOMPARE(fx.value(ofB[0], "SELECT Fond FROM FONDDATA").toString(), QString("B"));
    QCOMPARE(fx.value(copies.last(), "SELECT Fond FROM FONDDATA").toString(), QString("A"));
    QVERIFY(QDir(QFileInfo(ofB[0]).absolutePath()).entryList(QDir::Hidden | QDir::Files).size() == 1);
}

void TestFundFileOps::copiesInTheBackupFolderGetNoCopies() {
    FundFixture fx;
    const QString app = fx.path("app") + "/";
    const QString mina = fx.makeTemplate("Mina.mdb");
    QVERIFY(DailyBackup::make(mina, app, QDate(2006, 3, 1)));
    const QString copy = DailyBackup::copiesOf(mina, app).value(0);
    // The date is a day later, so the rule of one copy a day can't be what prevents a copy here.
    // make still returns true: having nothing to do is no failure.
    QVERIFY(DailyBackup::make(copy, app, QDate(2006, 3, 2)));
    // Copies lie in a folder for each source file, so a second folder would mean that the copy had
    // been given copies of its own.
    QCOMPARE(QDir(DailyBackup::folder(app)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included after
// it because the class with Q_OBJECT is declared in this source file, not in a header.
QTEST_GUILESS_MAIN(TestFundFileOps)
#include "tst_fundfileops.moc"
