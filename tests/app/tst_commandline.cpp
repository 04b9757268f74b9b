// The command line: a fund file for this run, its refusal, and Qt's own texts in Swedish.
#include "app/frmvesk.h"
#include "platform/appsettings.h"
#include "platform/commandline.h"
#include "platform/qtswedish.h"
#include "windowfixture.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Checks the command line at three depths: parse() called on argument lists, the built program run
// as a process of its own, and a window started with a file handed over through
// CommandLine::setFundFile. That handed-over file is state of the whole process, so cleanup()
// takes it back after each test and no later window starts with it. The Swedish texts are
// installed once, in initTestCase, before a dialog is built. A _data method fills the table its
// test runs through, one run per row.
class TestCommandLine : public QObject {
    Q_OBJECT
    // Qt's dialogs keep their own settings; they go here, not into a fixture's removed folder.
    QTemporaryDir m_qtSettings;

private slots:
    void initTestCase();
    void cleanup();

    void parse_data();
    void parse();
    void fundFileOpensForThisRun();
    void noFundFileIsRefused_data();
    void noFundFileIsRefused();
    void qtDialogsSpeakSwedish();
    void wrongArgumentsAreSaidWithoutADisplay_data();
    void wrongArgumentsAreSaidWithoutADisplay();
};

void TestCommandLine::initTestCase() {
    QtSwedish::install(*QCoreApplication::instance());
}

void TestCommandLine::cleanup() {
    // Called for its side effect: the returned path is dropped. A test that fails between
    // setFundFile and the window's start would otherwise leave its file to the next one.
    CommandLine::takeFundFile();
}

void TestCommandLine::parse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("exits");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("fundFile");
    // Relative names are resolved against the working directory: "Fonder.mdb" given in /tmp/a must
    // come back as /tmp/a/Fonder.mdb. No row creates the file, so parse is held to the name alone.
    const QString here = QDir::currentPath();
    QTest::newRow("nothing") << QStringList{"kurvix"} << false << 0 << QString();
    QTest::newRow("a file, made absolute")
        << QStringList{"kurvix", "Fonder.mdb"} << false << 0 << here + "/Fonder.mdb";
    // Help and version end the program with code 0, as something asked for; the wrong argument
    // lists end it with 1.
    QTest::newRow("version") << QStringList{"kurvix", "--version"} << true << 0 << QString();
    QTest::newRow("help") << QStringList{"kurvix", "-h"} << true << 0 << QString();
    QTest::newRow("help with Qt's options") << QStringList{"kurvix", "--help-all"} << true << 0 << QString();
    QTest::newRow("help beside a Qt option")
        << QStringList{"kurvix", "-style", "fusion", "--help"} << true << 0 << QString();
    QTest::newRow("two files") << QStringList{"kurvix", "a.mdb", "b.mdb"} << true << 1 << QString();
    QTest::newRow("unknown option") << QStringList{"kurvix", "--okänd"} << true << 1 << QString();
    QTest::newRow("three files") << QStringList{"kurvix", "a", "b", "c"} << true << 1 << QString();
    // "offscreen" belongs to -platform and must not be counted as a fund file, or this row would
    // be refused like "two files".
    QTest::newRow("a Qt option and a file") << QStringList{"kurvix", "-platform", "offscreen", "Fonder.mdb"}
                                            << false << 0 << here + "/Fonder.mdb";
    QTest::newRow("a Qt option without its value")
        << QStringList{"kurvix", "-platform"} << true << 1 << QString();
}

void TestCommandLine::parse() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, exits);
    QFETCH(int, exitCode);
    QFETCH(QString, fundFile);
    // Read before the application is made: only a run of the window goes on to it.
    QCOMPARE(CommandLine::isWindowRun(arguments), !exits);
    const CommandLine::Result result = CommandLine::parse(arguments);
    QCOMPARE(result.exit, exits);
    QCOMPARE(result.exitCode, exitCode);
    // QString compares null and empty as equal, so the rows that expect no file accept either.
    QCOMPARE(result.fundFile, fundFile);
}

// These lists lack the leading "kurvix" of parse_data, since QProcess hands the program name over
// by itself.
void TestCommandLine::wrongArgumentsAreSaidWithoutADisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");
    QTest::newRow("unknown option") << QStringList{"--bogus"} << "Okänd flagga 'bogus'.";
    QTest::newRow("three files") << QStringList{"a", "b", "c"} << "Ange högst en fondfil.";
}

void TestCommandLine::wrongArgumentsAreSaidWithoutADisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    // The program itself, with no display to reach: it says what is wrong and ends, no abort.
    QProcess program; // killed and reaped by its destructor whatever the outcome
    // A changed copy of the environment; the test's own keeps its display settings.
    // QT_QPA_PLATFORM goes too, as a platform such as offscreen would let the program run without
    // a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VESK_PROGRAM), arguments);
    // False both when the time runs out and when the program could not be started at all.
    QVERIFY(program.waitForFinished(60000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString error = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(error.startsWith(said), qPrintable(error));
    QVERIFY(error.contains("kurvix --help"));
}

void TestCommandLine::fundFileOpensForThisRun() {
    WindowFixture f;
    const QString startFile = f.makeFundFile("Start.mdb");
    const QString other = f.makeFundFile(
        "Annan.mdb",
        {"INSERT INTO FONDDATA (Fond, \"BokförtDatum\", Fondandelar, KursKr, SenasteKurs, PlottSkala) "
         "VALUES ('Omega', '2005-01-03', 10, 100, '0', '/15/-10')"});
    f.setStartSettings(startFile, "1");
    // Has to come before start(), which is where the handed-over file is used instead of the start
    // file in the settings.
    CommandLine::setFundFile(other);
    FrmVesk& w = f.start();
    QCOMPARE(w.document().db().path(), other);
    QCOMPARE(w.findChild<QLabel*>("lblRubrik")->text(), QString("Du arbetar med Annan"));
    // The settings keep their start file, and the next start opens it again.
    QCOMPARE(AppSettings::value(AppSettings::StartPathKey).toString(), startFile);
    // Empty because the start has already taken the file; a second start in this process falls
    // back to the settings.
    QVERIFY(CommandLine::takeFundFile().isEmpty());
    f.expectNoOpenDialogs();
}

void TestCommandLine::noFundFileIsRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    const QString noFundFile = "är ingen Fondfil och öppnas inte.";
    QTest::newRow("text") << QByteArray("Datum;Kurs\n2006-01-09;112,5\n") << noFundFile;
    QTest::newRow("empty") << QByteArray() << noFundFile;
    // The bytes column stays empty here because the test builds the database itself and reads its
    // bytes afterwards.
    QTest::newRow("another SQLite database") << QByteArray() << noFundFile;
    QTest::newRow("missing") << QByteArray() << QString("finns inte.");
}

void TestCommandLine::noFundFileIsRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    // The row's tag chooses the case, here and for the SQLite row below, so a tag renamed in the
    // table must be renamed here as well.
    const bool missing = QTest::currentDataTag() == QLatin1String("missing");
    WindowFixture f;
    const QString startFile = f.makeFundFile("Start.mdb");
    f.setStartSettings(startFile, "1");
    const QString given = f.appFolder() + "inte.mdb";
    if (QTest::currentDataTag() == QLatin1String("another SQLite database")) {
        f.runSql(given, {"CREATE TABLE Annat (a INTEGER)", "INSERT INTO Annat VALUES (1)"});
        // Closed before the bytes are read, so that this connection has nothing pending when they
        // become the reference.
        QSqlDatabase::database("check-inte.mdb").close();
        QFile in(given);
        QVERIFY(in.open(QIODevice::ReadOnly));
        bytes = in.readAll();
    } else if (!missing) {
        QFile out(given);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    CommandLine::setFundFile(given);
    // Queued before start(), because the message comes while the window is starting.
    f.dialogs.expectMsgBox(Dialogs::Ok,
                           "Filen " + given + "\r\n" + why + "\r\nProgrammet startar med Start.mdb");
    FrmVesk& w = f.start();
    QCOMPARE(w.document().db().path(), startFile);
    QCOMPARE(f.dialogs.shown.value(0).code, int(Dialogs::OkExclamation));
    if (missing) {
        // SQLite creates a missing database when it opens one with default settings; the refusal
        // must come before that.
        QVERIFY(!QFileInfo::exists(given));
        f.expectNoOpenDialogs();
        return;
    }
    QFile in(given);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), bytes);
    f.expectNoOpenDialogs();
}

void TestCommandLine::qtDialogsSpeakSwedish() {
    QVERIFY(m_qtSettings.isValid());
    // Set before the first dialog is made, and left set for the rest of the process.
    qputenv("XDG_CONFIG_HOME", m_qtSettings.path().toUtf8());
    // The tests run under the C locale: the texts do not follow the machine's language.
    QMessageBox box(QMessageBox::Question, "Kurvix", "Fråga",
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QString("&Ja"));
    QCOMPARE(box.button(QMessageBox::No)->text(), QString("&Nej"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QString("Avbryt"));

    QFileDialog files(nullptr, "Öppna");
    // A native dialog would have no Qt child widgets to look the labels up in.
    files.setOption(QFileDialog::DontUseNativeDialog);
    QCOMPARE(files.findChild<QLabel*>("lookInLabel")->text(), QString("Leta i:"));
    QCOMPARE(files.findChild<QLabel*>("fileTypeLabel")->text(), QString("Filer av typen:"));

    QColorDialog colours;
    colours.setOption(QColorDialog::DontUseNativeDialog);
    QStringList labels;
    for (const QPushButton* button : colours.findChildren<QPushButton*>())
        labels << button->text();
    QVERIFY2(labels.contains("&Lägg till i anpassade färger"), qPrintable(labels.join(", ")));

    // The texts are spread over labels and several kinds of button, so both are gathered into one
    // list and looked up there by their exact wording, "&" included.
    QPrinter printer;
    QPrintDialog print(&printer);
    QStringList texts;
    for (const QLabel* label : print.findChildren<QLabel*>())
        texts << label->text();
    for (const QAbstractButton* button : print.findChildren<QAbstractButton*>())
        texts << button->text();
    for (const char* swedish : {"&Namn:", "Kopior:", "&Skriv ut", "Avbryt", "&Alternativ >>"})
        QVERIFY2(texts.contains(QString::fromUtf8(swedish)), qPrintable(texts.join(", ")));

    printer.setDocName("Tarka_exempel");
    QPrintPreviewDialog preview(&printer);
    QCOMPARE(preview.windowTitle(), QString("Förhandsgranskning: Tarka_exempel"));
}

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
