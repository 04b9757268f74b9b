// Two real program processes on one fund file: the second is refused the file whatever its
// login or runtime folder, also while the first converts an old Access file; and what a killed
// program left anywhere is gone at the next start. The second program is this test's own
// executable, started again as a program window ("--window").
#include "../prices/pricefixture.h"
#include "app/frmvesk.h"
#include "forkedchild.h"
#include "model/funddb.h"
#include "model/fundfile.h"
#include "model/fundfileops.h"
#include "model/tempnote.h"
#include "platform/commandline.h"
#include "platform/dialogs.h"
#include "windowcontrols.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

const QString InUse = QStringLiteral("redan öppen i ett annat programfönster");

// The second program: a window started on its own folders with `fundFile` given on its command
// line, answering Ja to every box; it prints the file it has open and every box it showed.
// With "die" it is killed as the question about an Access file is shown; with a data home it
// uses that one's program folder.
int programWindow(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString fundFile = QFile::decodeName(argv[2]);
    const bool die = argc > 3 && qstrcmp(argv[3], "die") == 0;
    WindowFixture f;
    if (argc > 4) qputenv("XDG_DATA_HOME", argv[4]);
    f.dialogs.setStrict(false);
    for (int i = 0; i < 4; ++i)
        f.dialogs.expectMsgBox(Dialogs::Yes);
    f.dialogs.whileShown = [die](const QString& text) {
        if (die && text.contains("Vill du göra om filen ?")) ::raise(SIGKILL);
    };
    CommandLine::setFundFile(fundFile);
    FrmVesk& w = f.start();
    std::printf("open %s\n", w.document().db().path().toUtf8().constData());
    for (const PresetDialogs::Shown& box : f.dialogs.shown)
        std::printf("box %s\n", QString(box.text).replace("\r\n", "|").toUtf8().constData());
    f.dialogs.clear();
    return 0;
}

// A program killed while it writes a temporary beside target: the file and its journal stay.
int killedWhileWriting(char** argv) {
    TempNote::keepIn(QFile::decodeName(argv[2]));
    const QString temp = FundFileOps::tempPathBeside(QFile::decodeName(argv[3]));
    for (const QString& path : {temp, temp + "-journal"}) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly)) return 1;
        out.write(QByteArray(4096, 'x'));
    }
    std::printf("%s\n", temp.toUtf8().constData());
    std::fflush(stdout);
    ::raise(SIGKILL);
    return 0;
}

struct Second {
    QString open;      // the file the second program has open
    QStringList boxes; // the boxes it showed
};

// Runs the second program on fundFile under environment env; its temporary folders lie in scratch.
// With `asUser`, the child runs it first, to become another user.
Second runSecond(const QString& fundFile, QProcessEnvironment env, const QString& scratch,
                 const QStringList& more = {}, const std::function<void()>& asUser = {}) {
    env.insert("TMPDIR", scratch);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess p;
    p.setProcessEnvironment(env);
    if (asUser) p.setChildProcessModifier(asUser);
    p.start(QCoreApplication::applicationFilePath(), QStringList{"--window", fundFile} + more);
    if (!p.waitForFinished(60000)) p.kill();
    Second s;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (text.startsWith("open ")) s.open = text.mid(5);
        if (text.startsWith("box ")) s.boxes << text.mid(4);
    }
    return s;
}

QStringList named(const QString& folder, const QString& stem) {
    return QDir(folder).entryList({stem + "*", "." + stem + "*"}, QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class TestTwoPrograms : public QObject {
    Q_OBJECT
private slots:
    void aSecondProgramIsRefusedWhateverItsLogin_data();
    void aSecondProgramIsRefusedWhateverItsLogin();
    void aReaderIsLetInBesideAReader();
    void aConversionHoldsTheAccessFile();
    void leftoversOfAKilledProgramGoWhereverTheyLie_data();
    void leftoversOfAKilledProgramGoWhereverTheyLie();
};

void TestTwoPrograms::aSecondProgramIsRefusedWhateverItsLogin_data() {
    QTest::addColumn<bool>("runtimeFolder"); // false: the session names none
    QTest::newRow("another runtime folder, as another login or sudo") << true;
    QTest::newRow("no runtime folder, as ssh") << false;
}

void TestTwoPrograms::aSecondProgramIsRefusedWhateverItsLogin() {
    QFETCH(bool, runtimeFolder);
    WindowFixture f;
    QString path;
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings(), &path);
    QTemporaryDir scratch;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (runtimeFolder) {
        QDir().mkpath(scratch.filePath("runtime"));
        env.insert("XDG_RUNTIME_DIR", scratch.filePath("runtime"));
    } else {
        env.remove("XDG_RUNTIME_DIR");
    }

    const Second second = runSecond(path, env, scratch.path());
    QVERIFY2(!second.open.isEmpty(), "the second program did not start");
    QVERIFY(second.open != path);
    QCOMPARE(second.boxes.size(), 1);
    QVERIFY2(second.boxes.first().contains(InUse), qPrintable(second.boxes.first()));
    // The first goes on writing to its file.
    PriceFixture::chooseForEntry(w, 7);
    PriceFixture::enterPrice(w, "111,11");
    QCOMPARE(
        f.sqlValue(path, "SELECT count(*) FROM PLOTTDATA WHERE KontoId = 7 AND XCord = ?", {TodayX}).toInt(),
        1);
    f.expectNoOpenDialogs();
}

void TestTwoPrograms::aReaderIsLetInBesideAReader() {
    // Two programs that may only read the file.
    const ReaderUser reader;
    if (!reader.missing().isEmpty()) QSKIP(qPrintable(reader.missing()));
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                      QFile::WriteOther | QFile::ExeOther;
    QTemporaryDir shared, scratch;
    QFile::setPermissions(shared.path(), open & ~QFile::WriteOther);
    QFile::setPermissions(scratch.path(), open);
    const QString path = shared.filePath("Läs.mdb");
    QVERIFY(FundFile::createTemplate(path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadOther);

    // The first program holds the file for as long as it runs.
    ForkedChild first([&](const ForkedChild::Tell& tell) {
        FundDb db;
        if (!reader.become()) return 9;
        tell(!db.open(path) ? 'o' : db.isReadOnly() ? 'r' : 'w');
        ::pause();
        return 0;
    });
    const char done = first.heard();
    if (done == 'o' && reader.isOtherUser()) QSKIP("the temporary folder is closed to the user nobody");
    QCOMPARE(done, 'r');

    // The second, a window started on the file, opens it to read.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", scratch.filePath("home"));
    for (const char* name : {"VESK_TEST_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                             "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        env.remove(name);
    const Second second = runSecond(path, env, scratch.path(), {}, [&reader] {
        if (!reader.become()) ::_exit(9);
    });
    QCOMPARE(second.open, path);
    QVERIFY2(second.boxes.filter(InUse).isEmpty(), qPrintable(second.boxes.join(" / ")));
    QVERIFY2(!second.boxes.filter("kan bara läsas").isEmpty(), qPrintable(second.boxes.join(" / ")));
}

void TestTwoPrograms::aConversionHoldsTheAccessFile() {
    WindowFixture f;
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    const QString path = f.appFolder() + "Gamla.mdb";
    QVERIFY(QFile::copy(QStringLiteral(VESK_FIXTURES_DIR "/jet/fund-small.mdb"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QTemporaryDir scratch;
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // While the first window asks, the second opens the same Access file.
    Second whileAsked;
    f.dialogs.whileShown = [&](const QString& text) {
        if (text.contains("Vill du göra om filen ?")) whileAsked = runSecond(path, env, scratch.path());
    };
    f.dialogs.setNextFileName(path);
    f.dialogs.expectMsgBox("Vill du göra om filen ?", Dialogs::Yes);
    ui(w).mnuOpen->trigger();
    f.dialogs.whileShown = nullptr;

    // The second was refused the file, as any fund file in use, and asked nothing.
    QVERIFY2(!whileAsked.open.isEmpty(), "the second program did not start");
    QVERIFY(whileAsked.open != path);
    QCOMPARE(whileAsked.boxes.size(), 1);
    QVERIFY2(whileAsked.boxes.first().contains(InUse), qPrintable(whileAsked.boxes.first()));
    // The first has the converted file, the original beside it, and nothing more.
    QCOMPARE(w.document().db().path(), path);
    QCOMPARE(named(f.appFolder(), "Gamla"), QStringList({"Gamla (Access-original).mdb", "Gamla.mdb"}));
    // The converted file is held from the first moment: a second program is refused it too.
    const Second after = runSecond(path, env, scratch.path());
    QVERIFY(after.open != path);
    QVERIFY(after.boxes.value(0).contains(InUse));
    // And the first stores its prices in it.
    const int id = ui(w).lstFonder->item(0)->text().left(2).trimmed().toInt();
    PriceFixture::chooseForEntry(w, id);
    PriceFixture::enterPrice(w, "111,11");
    QCOMPARE(f.sqlValue(path, "SELECT count(*) FROM PLOTTDATA WHERE KontoId = ? AND XCord = ?", {id, TodayX})
                 .toInt(),
             1);
    f.expectNoOpenDialogs();
}

void TestTwoPrograms::leftoversOfAKilledProgramGoWhereverTheyLie_data() {
    QTest::addColumn<bool>("conversion"); // else a copy ("Spara som..") into another folder
    QTest::newRow("killed while saving into another folder") << false;
    QTest::newRow("killed while asking about an Access file") << true;
}

void TestTwoPrograms::leftoversOfAKilledProgramGoWhereverTheyLie() {
    QFETCH(bool, conversion);
    WindowFixture f;
    QTemporaryDir elsewhere, scratch;
    const QString dataHome = QDir::cleanPath(f.appFolder() + "/..");
    if (conversion) {
        const QString jet = elsewhere.filePath("Gamla.mdb");
        QVERIFY(QFile::copy(QStringLiteral(VESK_FIXTURES_DIR "/jet/fund-small.mdb"), jet));
        runSecond(jet, QProcessEnvironment::systemEnvironment(), scratch.path(), {"die", dataHome});
        QCOMPARE(named(elsewhere.path(), "").filter(".part").size(),
                 1); // the converted file, not yet asked for
    } else {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(),
                {"--killed-while-writing", f.appFolder(), elsewhere.filePath("Kopia.mdb")});
        QVERIFY(p.waitForFinished(30000));
        const QString temp = QString::fromUtf8(p.readAllStandardOutput().trimmed());
        QVERIFY(QFileInfo::exists(temp) && QFileInfo::exists(temp + "-journal"));
    }
    // Beside them: a temporary of a program that runs (this one), and one no note names.
    const QString running = elsewhere.filePath(QStringLiteral(".Kopia.mdb.%1.7.part").arg(getpid()));
    const QString unnoted = scratch.filePath(".Annan.mdb.999999999.1.part");
    for (const QString& other : {running, unnoted}) {
        QFile out(other);
        QVERIFY(out.open(QIODevice::WriteOnly));
    }

    f.start();
    const QStringList left = QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left.filter(".part"), QStringList{QFileInfo(running).fileName()});
    QVERIFY(QFileInfo::exists(unnoted));
    QVERIFY(QDir(f.appFolder() + ".Tillfälliga").entryList(QDir::Files).size() <= 1); // this program's own
    f.expectNoOpenDialogs();
}

int main(int argc, char** argv) {
    if (argc >= 3 && qstrcmp(argv[1], "--window") == 0) return programWindow(argc, argv);
    if (argc >= 4 && qstrcmp(argv[1], "--killed-while-writing") == 0) return killedWhileWriting(argv);
    QApplication app(argc, argv);
    TestTwoPrograms test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_twoprograms.moc"
