// Old Access (Jet) fund files: recognised by content, read once in a child, converted with every row
// when the conversion is committed, refused otherwise.
#include "filesizelimit.h"
#include "fundfixture.h"
#include "model/funddb.h"
#include "model/jetfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <unistd.h>

namespace {

// The fixtures come from the path compiled in as VESK_FIXTURES_DIR, so the tests do not depend on
// the working folder.
QString fixture(const QString& name) {
    return QStringLiteral(VESK_FIXTURES_DIR "/jet/") + name;
}

// Copies a fixture into the folder under a name of the test's choosing.
QString place(FundFixture& fx, const QString& fixtureName, const QString& as) {
    const QString target = fx.path(as);
    // QFile::copy refuses to overwrite, so a file left under that name would make the copy fail.
    QFile::remove(target);
    // qFail records the failure but, unlike the macro QFAIL, has no bare return, which a function
    // returning a QString could not contain. The path is returned all the same.
    if (!QFile::copy(fixture(fixtureName), target))
        QTest::qFail(qPrintable("cannot copy " + fixtureName), __FILE__, __LINE__);
    // QFile::copy takes over the permissions of its source. If the fixtures are read-only, their
    // copies would be too.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

// Hidden files are listed as well, so that a temporary left behind under a dot name fails the
// test. The final sort goes by character code: "Mina (Access-original).mdb" comes before
// "Mina.mdb" because a space sorts before a full stop. Expected lists must stand in that same
// order.
QStringList folderContent(const QString& file) {
    QStringList names = QFileInfo(file).dir().entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// Flattens each price point to one string, such as "123 456|38729|2|1|integer". The typeof at the
// end shows a number stored as text, which would otherwise look the same. Ordering by rowid fixes
// the sequence that smallPoints() is compared with.
QStringList plottRows(FundFixture& fx, const QString& file) {
    QStringList out;
    for (const QVariantList& row :
         fx.rows(file, "SELECT FondNr, XCord, YCord, KontoId, typeof(XCord) FROM PLOTTDATA ORDER BY rowid"))
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(row[0].toString(), row[1].toString(), row[2].toString(), row[3].toString(),
                        row[4].toString());
    return out;
}

// The 40 price points of fund-small.mdb, as mdbtools' own mdb-export lists them.
QStringList smallPoints() {
    const QString points =
        "123 456,38729,2,1;123 456,38783,3,1;123 456,38805,1,1;123 456,38829,0,1;123 456,38842,4,1;"
        "123 456,38847,6,1;123 456,38875,10,1;123 456,38907,14,1;123 456,38919,18,1;123 456,38934,20,1;"
        "123 456,38965,24,1;123 456,38986,24,1;123 456,39033,23,1;123 456,39043,25,1;123 456,39070,26,1;"
        "999 999,38753,3,3;999 999,38762,2,3;999 999,38811,3,3;999 999,38865,1,3;999 999,38890,-1,3;"
        "999 999,38893,-1,3;999 999,38896,-1,3;999 999,38899,0,3;999 999,38925,4,3;999 999,38962,7,3;"
        "999 999,39042,5,3;999 999,39053,4,3;999 999,39069,2,3;555 012,38731,0,12;555 012,38781,-2,12;"
        "555 012,38791,-1,12;555 012,38799,2,12;555 012,38830,2,12;555 012,38847,4,12;555 012,38850,8,12;"
        "555 012,38868,10,12;555 012,38870,11,12;555 012,38878,15,12;555 012,39040,19,12;555 012,39050,17,12";
    // Brings each point into the shape plottRows() gives: "123 456,38729,2,1" becomes "123
    // 456|38729|2|1|integer".
    QStringList out;
    for (const QString& p : points.split(';'))
        out << QString(p).replace(',', '|') + "|integer";
    return out;
}

} // namespace

// Each test works in a FundFixture folder of its own and shares no state with the others, so they
// can run in any order. The usual path is to place a fixture, build a JetConversion on it, commit
// it or let it go, and then compare both the file's bytes and the folder's whole content. The last
// test watches a second process instead, which main() below serves.
class TestJetFile : public QObject {
    Q_OBJECT
private slots:
    void convertsEveryColumnOfEveryRow_data();
    void convertsEveryColumnOfEveryRow();
    void convertsTheEmptyFundFile();
    void keptOriginalGetsAFreeName();
    void uncommittedConversionLeavesNothing();
    void refusesWhatIsNoJetFundFile_data();
    void refusesWhatIsNoJetFundFile();
    void interruptedConversionLeavesTheOriginal_data();
    void interruptedConversionLeavesTheOriginal();
    void theKeptCopyIsOnTheDiskBeforeItCounts();
};

// The second row has a suffix that says nothing of Access: the content alone must decide, and the
// kept original must carry the same suffix as the file.
void TestJetFile::convertsEveryColumnOfEveryRow_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kept");
    QTest::newRow("mdb") << "Mina.mdb"
                         << "Mina (Access-original).mdb";
    QTest::newRow("other name") << "gammal.dat"
                                << "gammal (Access-original).dat";
}

// After the commit the two files have changed places: the old name holds the converted SQLite file
// and the name in "kept" holds the untouched Access file. All queries after that therefore go to
// the old name.
void TestJetFile::convertsEveryColumnOfEveryRow() {
    QFETCH(QString, name);
    QFETCH(QString, kept);
    FundFixture fx;
    const QString file = place(fx, "fund-small.mdb", name);
    QVERIFY(JetFile::isJet(file));
    JetConversion conversion(file);
    QVERIFY2(conversion.isReady(), qPrintable(conversion.detail()));
    QVERIFY(conversion.refusal().isEmpty());
    // Until it is committed the original stands where it was.
    QCOMPARE(FundFixture::bytes(file), FundFixture::bytes(fixture("fund-small.mdb")));
    QString keptAs, error;
    QVERIFY2(conversion.commit(&keptAs, &error), qPrintable(error));

    QCOMPARE(keptAs, fx.path(kept));
    QCOMPARE(FundFixture::bytes(keptAs), FundFixture::bytes(fixture("fund-small.mdb")));
    // folderContent() returns its names sorted and QCOMPARE compares lists place by place, so the
    // expected names are sorted the same way.
    QStringList both{kept, name};
    both.sort();
    QCOMPARE(folderContent(file), both);
    QVERIFY(FundDb::isFundFile(file));
    QVERIFY(!JetFile::isJet(file));

    // These 18 columns stand in the order of the expected values below, and the inner loop counts
    // to 18: change all three together. SQLite by default reads a double-quoted name that matches
    // no column as a string, so a missing column would show up as its own name and fail the
    // comparison.
    const QString columns =
        "KontoId, Fond, FondNr, \"BokförtDatum\", Fondandelar, KursKr, \"VärdeKr\", \"Andel%\", "
        "Kontonummer, Kontoinnehavare, Namn, \"PlottFärg\", SenasteDatum, SenasteKurs, Procent, "
        "\"KursVärde\", PlottSkala, StartData";
    const QList<QVariantList> rows = fx.rows(file, "SELECT " + columns + " FROM FONDDATA ORDER BY KontoId");
    // VärdeKr is the double Access stored, to the last bit.
    const QList<QVariantList> expected{
        {1, "Aktiefond Sverige", "123 456", "2006-01-02", 50.0, 112.5, 5625.0, 50, "5011-12 345 67",
         "Anna Andersson", "Anna", 255, 39070, "Senaste : 112,50", "12 %", "5625", " 1. 3.12./45/-30",
         "2006-01-01¶100¶50¶5625¶"},
        {3, "Räntefond Kort", "999 999", "2006-03-15 14:30:00", 123.4567, 101.37, 12514.805679000001, 30,
         "5011-12 345 67", "Anna Andersson", "Anna", 65280, 39069, "Senaste : 101,37", "-3 %", "12515",
         "30/-20", "x"},
        {12, "Globalfond Öst & Väst", "555 012", "2006-06-30", 10.0, 87.25, 872.5, 20, "8327-9 876 543-2",
         "Bo Åkesson", "Bo", 16711680, 39050, "Senaste : 87,25", "5 %", "873", "15/-10", "x"}};
    // The sizes are compared first because the loop indexes expected by the rows that were read.
    // Values are compared as text, where the real 50.0 and the integer 50 both read "50", so the
    // storage types need the typeof check further down.
    QCOMPARE(rows.size(), expected.size());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 18; ++c)
            QVERIFY2(
                rows[r][c].toString() == expected[r][c].toString(),
                qPrintable(QStringLiteral("row %1 column %2: %3").arg(r).arg(c).arg(rows[r][c].toString())));
    // The single-precision price is the number typed, exactly.
    QCOMPARE(fx.value(file, "SELECT KursKr = 101.37 FROM FONDDATA WHERE KontoId = 3").toInt(), 1);
    // Each of the three rows gives "integer", "real", "integer" run together, and group_concat
    // puts its default comma between the rows.
    QCOMPARE(fx.value(file, "SELECT group_concat(typeof(KontoId) || typeof(KursKr) || typeof(\"PlottFärg\")) "
                            "FROM FONDDATA")
                 .toString(),
             "integerrealinteger,integerrealinteger,integerrealinteger");
    QCOMPARE(plottRows(fx, file), smallPoints());

    // The template's tables, view, triggers and index; its defaults and the counter past the kept ids.
    const QString schema =
        "SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name";
    // The SQL text itself is compared, so even a differently written definition counts as a
    // difference. Names starting with sqlite_ belong to SQLite's own objects and are left out.
    QCOMPARE(fx.rows(file, schema), fx.rows(fx.makeTemplate("mall.mdb"), schema));
    QVERIFY(fx.exec(file, "INSERT INTO FR_FONDDATA (Fond) VALUES ('Ny')"));
    // The insert gave only Fond. The highest converted id is 12, so the new row must get 13, while
    // FondNr and StartData must come from the defaults.
    QCOMPARE(fx.rows(file, "SELECT KontoId, FondNr, StartData FROM FONDDATA WHERE Fond = 'Ny'"),
             QList<QVariantList>({{13, "999 999", "x"}}));
}

// A fund file without rows is still a valid one and must convert, not be taken for a damaged file
// that lost its rows.
void TestJetFile::convertsTheEmptyFundFile() {
    FundFixture fx;
    const QString file = place(fx, "fund-empty.mdb", "Tom.mdb");
    JetConversion conversion(file);
    QString error;
    // A conversion that is not ready also makes commit() return false, so the message joins the
    // commit's error with the conversion's own detail.
    QVERIFY2(conversion.commit(nullptr, &error), qPrintable(error + conversion.detail()));
    QVERIFY(FundDb::isFundFile(file));
    QCOMPARE(
        fx.value(file, "SELECT (SELECT count(*) FROM FONDDATA) + (SELECT count(*) FROM PLOTTDATA)").toInt(),
        0);
    QCOMPARE(FundFixture::bytes(fx.path("Tom (Access-original).mdb")),
             FundFixture::bytes(fixture("fund-empty.mdb")));
}

// The first choice of name is already taken by another file. The number goes inside the brackets,
// and the file that was there must keep its bytes.
void TestJetFile::keptOriginalGetsAFreeName() {
    FundFixture fx;
    const QString file = place(fx, "fund-small.mdb", "Mina.mdb");
    place(fx, "fund-empty.mdb", "Mina (Access-original).mdb");
    QString keptAs;
    QVERIFY(JetConversion(file).commit(&keptAs));
    QCOMPARE(keptAs, fx.path("Mina (Access-original 2).mdb"));
    QCOMPARE(FundFixture::bytes(keptAs), FundFixture::bytes(fixture("fund-small.mdb")));
    QCOMPARE(FundFixture::bytes(fx.path("Mina (Access-original).mdb")),
             FundFixture::bytes(fixture("fund-empty.mdb")));
}

// The inner block ends the conversion's life before the folder is looked at, since its destructor
// is what has to remove the waiting file.
void TestJetFile::uncommittedConversionLeavesNothing() {
    FundFixture fx;
    const QString file = place(fx, "fund-small.mdb", "Mina.mdb");
    {
        JetConversion conversion(file);
        QVERIFY(conversion.isReady());
        QCOMPARE(folderContent(file).size(), 2); // the new file waits beside the original
    }
    QCOMPARE(folderContent(file), QStringList{"Mina.mdb"});
    QCOMPARE(FundFixture::bytes(file), FundFixture::bytes(fixture("fund-small.mdb")));
}

// "jet" is what isJet() must say and "reason" what the conversion must answer. The two are
// independent: a real Access database without the fund tables is Jet, yet refused as no fund file.
void TestJetFile::refusesWhatIsNoJetFundFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("jet");
    QTest::addColumn<QString>("reason");
    auto file = [](const QString& name) { return FundFixture::bytes(fixture(name)); };
    const QString noFundFile = "Filen är ingen Fondfil.";
    const QString damaged = "Filen är skadad.";
    for (const char* name :
         {"jackcess-testV1997.mdb", "jackcess-test2V1997.mdb", "jackcess-testIndexCodesV1997.mdb",
          "jackcess-test2V2000.mdb", "jackcess-testUnicodeCompV2003.mdb", "ucanaccess-noRoman.mdb",
          "ucanaccess-pivot.mdb", "ucanaccess-charsetGBK.mdb"})
        QTest::newRow(name) << file(name) << true << noFundFile;
    // Its catalogue names both fund tables, but their pages are gone: damaged, not foreign.
    const QByteArray small = file("fund-small.mdb");
    QTest::newRow("truncated at a page") << small.left(32 * 4096) << true << damaged;
    // 100000 bytes are 24 whole pages of 4096 (98304 bytes) and 1696 bytes of the next.
    QTest::newRow("truncated inside a page") << small.left(100000) << true << damaged;
    // A hundred bytes are enough to be recognised as Jet, though not even the first page is
    // complete.
    QTest::newRow("header only") << small.left(100) << true << damaged;
    // The words of the Jet signature at the very start of a text must not be enough, and neither
    // this nor an empty file counts as damaged.
    QTest::newRow("text") << QByteArray("Standard Jet DB is what this text says\r\n") << false << noFundFile;
    QTest::newRow("empty") << QByteArray() << false << noFundFile;
}

void TestJetFile::refusesWhatIsNoJetFundFile() {
    QFETCH(QByteArray, content);
    QFETCH(bool, jet);
    QFETCH(QString, reason);
    FundFixture fx;
    const QString file = fx.path("x.mdb");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(content);
    out.close();

    QCOMPARE(JetFile::isJet(file), jet);
    {
        JetConversion conversion(file);
        QVERIFY(!conversion.isReady());
        QCOMPARE(conversion.refusal(), reason);
        QVERIFY(!conversion.detail().isEmpty());
        QVERIFY(!conversion.commit());
    }
    QCOMPARE(FundFixture::bytes(file), content);
    QCOMPARE(folderContent(file), QStringList{"x.mdb"});
}

void TestJetFile::interruptedConversionLeavesTheOriginal_data() {
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("disk full") << false;
    QTest::newRow("read-only folder") << true;
}

// Both branches make the writing fail while the source stays readable. Each conversion is a
// temporary that is destroyed within its own statement, so its clean-up also runs while the
// restriction holds.
void TestJetFile::interruptedConversionLeavesTheOriginal() {
    QFETCH(bool, readOnlyFolder);
    // Root is not held back by permission bits, so the writing would succeed and the test would
    // fail for no reason.
    if (readOnlyFolder && geteuid() == 0) QSKIP("root writes into read-only folders");
    FundFixture fx;
    const QString file = place(fx, "fund-small.mdb", "Mina.mdb");
    const QString folder = QFileInfo(file).absolutePath();
    // Starts with a value the check below rejects, and is compared only after the restrictions
    // have ended.
    JetChild::Outcome outcome = JetChild::Outcome::Converted;
    if (readOnlyFolder) {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        outcome = JetConversion(file).outcome();
        // Write permission comes back before any QCOMPARE, which leaves the function on failure
        // and would leave behind a folder whose files cannot be deleted.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else {
        FileSizeLimit limit(12 * 1024); // the new file needs more than this
        outcome = JetConversion(file).outcome();
    }
    // Only the writing failed: the file is no damaged one.
    QCOMPARE(outcome, JetChild::Outcome::Failed);
    QCOMPARE(FundFixture::bytes(file), FundFixture::bytes(fixture("fund-small.mdb")));
    QCOMPARE(folderContent(file), QStringList{"Mina.mdb"});
}

void TestJetFile::theKeptCopyIsOnTheDiskBeforeItCounts() {
    // Where no hard link can be made, the original is kept as a copy. The copy is on the disk before
    // it takes its name, and that name is in the folder on the disk before the converted file
    // takes the original's place. The conversion runs in a child whose syncs and renames are logged.
    FundFixture fx;
    // The log has a folder of its own, or it would appear in folderContent(file).
    QTemporaryDir logs;
    // Logged paths are compared as exact text, so symbolic links in the temporary folder's path
    // are resolved first.
    const QString file = QFileInfo(place(fx, "fund-small.mdb", "Mina.mdb")).canonicalFilePath();
    const QString folder = QFileInfo(file).absolutePath();
    const QString kept = folder + "/Mina (Access-original).mdb";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", VESK_SYNCLOG);
    env.insert("VESK_SYNC_LOG", logs.filePath("log"));
    env.insert("VESK_NO_HARD_LINKS", "1");
    QProcess child;
    child.setProcessEnvironment(env);
    // Starts this same test program again; main() sees "--commit" and converts instead of running
    // tests.
    child.start(QCoreApplication::applicationFilePath(), {"--commit", file});
    QVERIFY(child.waitForStarted());
    // Must be read while the child runs: QProcess gives 0 once it has finished.
    const QByteArray pid = QByteArray::number(child.processId());
    QVERIFY(child.waitForFinished(60000));
    QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());
    QCOMPARE(FundFixture::bytes(kept), FundFixture::bytes(fixture("fund-small.mdb")));
    QCOMPARE(folderContent(file), QStringList({"Mina (Access-original).mdb", "Mina.mdb"}));

    // The child's own steps, in order (its reader logs its own too).
    QStringList steps;
    // A log line is the process id, a space and the step: "4711 fsync /x" becomes "fsync /x". The
    // space in the prefix keeps process 47 from matching 4711.
    for (const QByteArray& line : FundFixture::bytes(logs.filePath("log")).split('\n'))
        if (line.startsWith(pid + ' ')) steps << QString::fromUtf8(line.mid(pid.size() + 1));
    // Gives the index of the first matching step at or after "from", or -1. Indexes stand for time
    // here, so the order of steps is checked by comparing them.
    const auto find = [&steps](const auto& matches, int from = 0) {
        for (int i = from; i < steps.size(); ++i)
            if (matches(steps[i])) return i;
        return -1;
    };
    // A rename or link step holds the old and the new path with a tab between them, since the
    // paths themselves contain spaces. Matching the tab too makes sure the whole target path is
    // meant.
    const auto namedAs = [](const QString& path) {
        return [path](const QString& step) {
            return (step.startsWith("rename ") || step.startsWith("link ")) && step.endsWith("\t" + path);
        };
    };
    const auto syncOf = [](const QString& path) {
        return [path](const QString& step) { return step == "fsync " + path; };
    };
    const QString all = steps.join(" | ");
    // The name it is kept under is given to a temporary, which was synced before.
    const int named = find(namedAs(kept));
    QVERIFY2(named >= 0, qPrintable(all));
    // A temporary with a name, or one made without a name, whose path is then "... (deleted)".
    const QString temp = steps[named].section(' ', 1).section('\t', 0, 0);
    // The source path was cut from its step by dropping the verb and all from the tab on: "rename
    // /d/a", tab, "/d/b" gives "/d/a". A source under /proc/self/fd/ is an open file without a
    // name, so its sync cannot be found by that path.
    const int synced = temp.startsWith("/proc/self/fd/")
                           ? find([](const QString& step) { return step.endsWith(" (deleted)"); })
                           : find(syncOf(temp));
    // Without the test for 0 a missing sync, -1, would pass as earlier than the naming.
    QVERIFY2(synced >= 0 && synced < named, qPrintable(all));
    // The folder is synced after that name is given and before the converted file takes the original's.
    const int folderSynced = find(syncOf(folder), named);
    const int replaced = find(namedAs(file));
    // These comparisons also catch missing steps: named is at least 0, so a folderSynced or
    // replaced of -1 fails.
    QVERIFY2(folderSynced > named && replaced > folderSynced, qPrintable(all));
}

// With "--commit <file>": converts the Access file and commits the conversion, as the child of a test.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Only this exact form is taken; other arguments go on to QTest::qExec, so the usual test
    // options still work.
    if (argc == 3 && qstrcmp(argv[1], "--commit") == 0) {
        QString error;
        JetConversion conversion(QFile::decodeName(argv[2]));
        // The commit is tried only on a ready conversion. The parent test reads the text from
        // standard error and the failure from exit code 1.
        if (!conversion.isReady() || !conversion.commit(nullptr, &error)) {
            std::fprintf(stderr, "%s %s\n", qPrintable(conversion.detail()), qPrintable(error));
            return 1;
        }
        return 0;
    }
    TestJetFile test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_jetfile.moc"
