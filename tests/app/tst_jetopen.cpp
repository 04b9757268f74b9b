// Old Access fund files opened in the window: read once by the guarded child; a damaged one,
// or one that crashes or hangs its reader, is refused as damaged, the file in use stays and
// the Access file stays byte for byte.
#include "../prices/pricefixture.h"
#include "app/frmvesk.h"
#include "model/funddb.h"
#include "model/jetchild.h"
#include "platform/commandline.h"
#include "windowcontrols.h"
#include "windowfixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A shell script in place of the helper, in a folder of its own; it is the real helper again afterwards.
class HelperScript {
public:
    explicit HelperScript(const QByteArray& body) {
        m_path = m_dir.filePath("helper.sh");
        QFile out(m_path);
        if (out.open(QIODevice::WriteOnly)) out.write("#!/bin/sh\n" + body + "\n");
        out.close();
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        JetChild::setHelperPath(m_path);
    }
    ~HelperScript() {
        JetChild::setHelperPath(QString());
        JetChild::setTimeLimitMs(0);
    }
    HelperScript(const HelperScript&) = delete;
    HelperScript& operator=(const HelperScript&) = delete;
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// What the user sees a moment after the reading began; then Avbryt is clicked.
struct WhileReading {
    bool windowShown = false;
    QString progress; // the progress window's text, empty when none is shown
};

void cancelSoon(WhileReading* seen) {
    QTimer::singleShot(300, [seen] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<FrmVesk*>(top)) seen->windowShown = top->isVisible();
        for (QWidget* top : QApplication::topLevelWidgets())
            for (auto* dialog : top->findChildren<QProgressDialog*>("dlgLaserAccess"))
                if (dialog->isVisible()) {
                    seen->progress = dialog->labelText();
                    QPushButton* avbryt = dialog->findChild<QPushButton*>();
                    QVERIFY(avbryt && avbryt->text() == "Avbryt");
                    QTest::mouseClick(avbryt, Qt::LeftButton);
                }
    });
}

} // namespace

class TestJetOpen : public QObject {
    Q_OBJECT
private slots:
    void jetFileIsReadOnce_data();
    void jetFileIsReadOnce();
    void damagedJetFileKeepsTheFileInUse_data();
    void damagedJetFileKeepsTheFileInUse();
    void damagedJetStartFileStartsOnTheExample();
    void jetFileOnTheCommandLineIsConverted();
    void theWindowAnswersWhileTheReaderReads_data();
    void theWindowAnswersWhileTheReaderReads();
};

void TestJetOpen::jetFileIsReadOnce_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(Dialogs::Yes);
    QTest::newRow("no") << int(Dialogs::No);
}

void TestJetOpen::jetFileIsReadOnce() {
    QFETCH(int, answer);
    WindowFixture f;
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    // The real helper, behind a script that counts its runs.
    const QString real = JetChild::helperPath();
    HelperScript counter("echo run >> \"$(dirname \"$0\")/runs\"\nexec '" + real.toUtf8() + "' \"$@\"");
    const QString path = f.appFolder() + "Gammal.mdb";
    QFile::copy(QStringLiteral(VESK_FIXTURES_DIR "/jet/fund-small.mdb"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    f.dialogs.setNextFileName(path);
    f.dialogs.expectMsgBox("Vill du göra om filen ?", answer);
    ui(w).mnuOpen->trigger();

    QCOMPARE(bytes(counter.folder() + "/runs"), QByteArray("run\n"));
    QCOMPARE(w.document().db().path() == path, answer == Dialogs::Yes);
    QCOMPARE(ui(w).lstFonder->count(), answer == Dialogs::Yes ? 3 : 5);
    // Nothing of the reading is left beside the file, whatever the answer.
    QCOMPARE(QDir(f.appFolder()).entryList({"Gammal*", ".Gammal*"}, QDir::Files | QDir::Hidden).size(),
             answer == Dialogs::Yes ? 2 : 1);
    QVERIFY(f.dialogs.unexpected.isEmpty());
}

void TestJetOpen::damagedJetFileKeepsTheFileInUse_data() {
    QTest::addColumn<QByteArray>("script"); // empty: the real helper
    QTest::addColumn<int>("raise");         // rows added to the count of the holdings' data page
    QTest::newRow("a holding more than the table counts") << QByteArray() << 1;
    QTest::newRow("the reader crashes") << QByteArray("kill -SEGV $$") << 0;
    QTest::newRow("the reader hangs") << QByteArray("exec sleep 60") << 0;
}

void TestJetOpen::damagedJetFileKeepsTheFileInUse() {
    QFETCH(QByteArray, script);
    QFETCH(int, raise);
    WindowFixture f;
    QString in;
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings(), &in);
    std::unique_ptr<HelperScript> helper;
    if (!script.isEmpty()) helper = std::make_unique<HelperScript>(script);
    JetChild::setTimeLimitMs(500);

    QByteArray content = bytes(QStringLiteral(VESK_FIXTURES_DIR "/jet/fund-small.mdb"));
    const int page = 29 * 4096; // the holdings' data page of fund-small.mdb: 3 rows
    QCOMPARE(int(content.at(page)), 1);
    QCOMPARE(int(content.at(page + 12)), 3);
    content[page + 12] = char(3 + raise);
    const QString path = f.appFolder() + "Skadad.mdb";
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(content);
    out.close();

    f.dialogs.setNextFileName(path);
    f.dialogs.expectMsgBox("Fondfilen kunde inte öppnas", Dialogs::Ok);
    QElapsedTimer clock;
    clock.start();
    ui(w).mnuOpen->trigger();
    JetChild::setTimeLimitMs(0);

    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(f.dialogs.shown.size(), 1); // no question about converting a damaged file
    QCOMPARE(f.dialogs.shown.last().text,
             "Fondfilen kunde inte öppnas\r\n\r\n" + path + "\r\n\r\nFilen är skadad.");
    QCOMPARE(bytes(path), content);
    QCOMPARE(QDir(f.appFolder()).entryList({"Skadad*", ".Skadad*"}, QDir::Files | QDir::Hidden),
             QStringList{"Skadad.mdb"});
    QCOMPARE(w.document().db().path(), in);
    QCOMPARE(ui(w).lstFonder->count(), 5);
    QVERIFY(f.dialogs.unexpected.isEmpty());
}

void TestJetOpen::damagedJetStartFileStartsOnTheExample() {
    WindowFixture f;
    // A usage map pointer one row off: mdbtools crashes on it.
    QByteArray content = bytes(QStringLiteral(VESK_FIXTURES_DIR "/jet/fund-small.mdb"));
    const int definition = 24 * 4096; // the holdings' definition page of fund-small.mdb
    QCOMPARE(int(content.at(definition)), 2);
    content[definition + 55] = char(content.at(definition + 55) - 1);
    const QString path = f.appFolder() + "Skadad.mdb";
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(content);
    out.close();
    f.setStartSettings(path, "1");
    f.dialogs.expectMsgBox("Filen är skadad.", Dialogs::Ok);
    FrmVesk& w = f.start();

    QCOMPARE(w.document().db().path(), f.appFolder() + "Tarka_exempel.mdb");
    QVERIFY(ui(w).lstFonder->count() > 0);
    QCOMPARE(bytes(path), content);
    QVERIFY(f.dialogs.unexpected.isEmpty());
    QVERIFY(f.dialogs.unused().isEmpty());
}

void TestJetOpen::jetFileOnTheCommandLineIsConverted() {
    WindowFixture f;
    const QString path = f.appFolder() + "Gammal.mdb";
    QVERIFY(QFile::copy(QStringLiteral(VESK_FIXTURES_DIR "/jet/fund-small.mdb"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray original = bytes(path);
    CommandLine::setFundFile(path);
    f.dialogs.expectMsgBox("är en fondfil från den gamla Access-versionen", Dialogs::Yes);
    FrmVesk& w = f.start();

    // The file named is the one in use, now in the program's own format; the original is kept beside it.
    QCOMPARE(w.document().db().path(), path);
    QVERIFY(FundDb::isFundFile(path));
    QCOMPARE(bytes(f.appFolder() + "Gammal (Access-original).mdb"), original);
    QVERIFY(ui(w).lstFonder->count() > 0);
    f.expectNoOpenDialogs();
}

void TestJetOpen::theWindowAnswersWhileTheReaderReads_data() {
    QTest::addColumn<bool>("atStart"); // else with Öppna
    QTest::newRow("Öppna") << false;
    QTest::newRow("the start file") << true;
}

void TestJetOpen::theWindowAnswersWhileTheReaderReads() {
    QFETCH(bool, atStart);
    WindowFixture f;
    // A reader that makes two temporaries of its own beside the new file, notes one where the
    // program notes its, and reads until Avbryt kills it.
    HelperScript hangs(
        R"sh(d="$(dirname "$2")"; : > "$d/.Gammal.mdb.$$.0.part"; : > "$d/.Gammal.mdb.$$.1.part"
mkdir -p "$3/.Tillfälliga" && echo "$d/.Gammal.mdb.$$.0.part" > "$3/.Tillfälliga/$$"
exec sleep 60)sh");
    JetChild::setTimeLimitMs(20000); // only Avbryt ends this reading
    const QString path = f.appFolder() + "Gammal.mdb";
    QVERIFY(QFile::copy(QStringLiteral(VESK_FIXTURES_DIR "/jet/fund-small.mdb"), path));
    const QByteArray original = bytes(path);
    WhileReading seen;
    QString in;
    if (atStart) {
        f.setStartSettings(path, "1");
        cancelSoon(&seen);
        f.start();
        in = f.appFolder() + "Tarka_exempel.mdb"; // this run goes on with the example
    } else {
        FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings(), &in);
        f.dialogs.setNextFileName(path);
        cancelSoon(&seen);
        ui(w).mnuOpen->trigger();
    }

    // The window was up and answering, with the progress window over it, until Avbryt.
    QVERIFY(seen.windowShown);
    QCOMPARE(seen.progress, QString("Läser Access-filen …"));
    QCOMPARE(f.window().document().db().path(), in);
    QVERIFY(ui(f.window()).lstFonder->count() > 0);
    QCOMPARE(bytes(path), original);
    // Of what the killed reader left, its noted temporary went, and the one it did not note stays.
    const QStringList left =
        QDir(f.appFolder()).entryList({"Gammal*", ".Gammal*"}, QDir::Files | QDir::Hidden);
    QCOMPARE(left.size(), 2);
    QVERIFY2(left.contains("Gammal.mdb") && left.filter(".1.part").size() == 1, qPrintable(left.join(", ")));
    f.expectNoOpenDialogs(); // Avbryt is the user's own choice: nothing to say
}

QTEST_MAIN(TestJetOpen)
#include "tst_jetopen.moc"
