// The notes, log and help commands of the menus, with the desktop's launcher stubbed.
#include "app/frmvesk.h"
#include "tools/ui/helpwindow.h"
#include "windowcontrols.h"
#include "windowfixture.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTextBrowser>
#include <memory>

// Drives the commands through a real window while the fixture stands in for the desktop:
// f->launcher records the paths it is asked to open and can be told to fail, and f->dialogs takes
// the message boxes. The text file tests also look at the file on disk, and the help tests read
// the browser's plain text.
class TestToolCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void textFilesOpenInTheEditor_data();
    void textFilesOpenInTheEditor();
    void editorThatCannotStart();
    void helpCoversEveryMenuItemAndKey();
    void helpTellsANewcomerTheThreeSteps();

private:
    // The marker keeps a file that cannot be opened apart from an empty one. Without it, a command
    // that created no file would pass the rows where none exists yet.
    QByteArray contents(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Owns the fixture that w is obtained from, so w is cleared once this has been reset.
    std::unique_ptr<WindowFixture> f;
    FrmVesk* w = nullptr;
};

void TestToolCommands::init() {
    f = std::make_unique<WindowFixture>();
    w = &f->startActive();
}

void TestToolCommands::cleanup() {
    // Has to come before the reset, as it asks the fixture.
    f->expectNoOpenDialogs();
    f.reset();
    w = nullptr;
}

// The line ends \r\n are part of the data: the file is compared byte by byte, so a command that
// rewrote them would be caught.
void TestToolCommands::textFilesOpenInTheEditor_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("before"); // null: the file does not exist yet
    QTest::newRow("notes, none yet") << int(Qt::Key_I) << "Anteckningar.txt" << QByteArray();
    QTest::newRow("notes kept as they are")
        << int(Qt::Key_I) << "Anteckningar.txt" << QByteArray("Sälj Beta\r\n");
    QTest::newRow("log, none yet") << int(Qt::Key_L) << "FonderLogg.txt" << QByteArray();
    QTest::newRow("log kept as it is")
        << int(Qt::Key_L) << "FonderLogg.txt" << QByteArray("06-02-10\r\nA\r\n");
}

void TestToolCommands::textFilesOpenInTheEditor() {
    QFETCH(int, key);
    QFETCH(QString, file);
    QFETCH(QByteArray, before);
    const QString path = f->appFolder() + file;
    // Gives the rows without a file a known start, whatever the application folder held before.
    QFile::remove(path);
    // isNull, not isEmpty, decides, so an empty file could be added as a case of its own. The
    // block also closes the file, which puts its bytes on disk before the command runs.
    if (!before.isNull()) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(before);
    }
    QTest::keyClick(w, Qt::Key(key), Qt::ControlModifier);
    // The whole list is compared, so opening a second file or the same one twice fails too.
    QCOMPARE(f->launcher.opened, QStringList{path});
    // The editor gets a file: an empty new one, or the old one untouched.
    QCOMPARE(contents(path), before.isNull() ? QByteArray("") : before);
}

void TestToolCommands::editorThatCannotStart() {
    // Set before the command is triggered, so that the start of the editor fails and the message
    // box is the only outcome.
    f->launcher.canStart = false;
    f->dialogs.expectMsgBox(Dialogs::Ok);
    ui(*w).mnuFLogg->trigger();
    QCOMPARE(f->dialogs.shown.size(), 1);
    QCOMPARE(f->dialogs.shown[0].text, QString("Kunde inte hitta fil NotePad.exe"));
    QCOMPARE(f->dialogs.shown[0].code, int(Dialogs::OkOnly));
}

// The expected captions and shortcuts are read from the menus themselves, so a new menu item
// without a help text fails here with no change to the test.
void TestToolCommands::helpCoversEveryMenuItemAndKey() {
    QTest::keyClick(w, Qt::Key_H, Qt::ControlModifier);
    auto* help = w->findChild<HelpWindow*>("frmHelp");
    QVERIFY(help && help->isVisible());
    QVERIFY(f->launcher.opened.isEmpty()); // the program's own window, no outside viewer
    // simplified() turns line breaks and runs of blanks into single spaces, which lets a caption
    // and its shortcut be found side by side even when the help sets them apart.
    const QString text = help->browser()->toPlainText().simplified();
    QVERIFY(text.startsWith("Vesk Fonder – Hjälp"));
    QStringList missing;
    for (const QMenu* menu : {ui(*w).mnuArkiv, ui(*w).mnuShow, ui(*w).mnuHjelp}) {
        if (!text.contains(menu->title().remove('&').trimmed())) missing << menu->title();
        for (const QAction* action : menu->actions()) {
            // The list of files opened last names files, not commands.
            if (action->isSeparator() || action->objectName().startsWith("mnuRecent")) continue;
            const QString caption = action->text().remove('&').simplified();
            if (!text.contains(caption)) missing << action->text();
            const QString keys = action->shortcut().toString();
            // The shortcut must follow its own caption directly; the same keys elsewhere in the
            // text do not count.
            if (!keys.isEmpty() && !text.contains(caption + " " + keys)) missing << keys;
        }
    }
    // These have no menu item to be read from in the loop above, so the list is kept by hand. The
    // conversion from UTF-8 is needed for names such as "Pil vänster".
    for (const char* key : {"F8", "F9", "F11", "F12", "Esc", "Enter", "Pil vänster", "ProcentRäknare",
                            "Översätt XCord", "Vesk Data", "Kurs Idag", "StartData", "Visa Fonder Välj.."})
        if (!text.contains(QString::fromUtf8(key))) missing << QString::fromUtf8(key);
    // Gaps are collected and reported together, so one run names them all.
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
}

void TestToolCommands::helpTellsANewcomerTheThreeSteps() {
    QTest::keyClick(w, Qt::Key_H, Qt::ControlModifier);
    auto* help = w->findChild<HelpWindow*>("frmHelp");
    QVERIFY(help);
    const QString text = help->browser()->toPlainText().simplified();
    // In the contents and as a section: a new file, its holdings, and choosing it as the start file.
    const int section = text.indexOf("Första gången", text.indexOf("Första gången") + 1);
    // The search for the heading starts one character after its first occurrence. If the words
    // stand only once, or not at all, the result is -1 and the test stops here.
    QVERIFY2(section > 0, qPrintable(text.left(400)));
    // Cut off at the next "Fönstret", so that words from later sections cannot stand in for a
    // missing step.
    const QString steps = text.mid(section, text.indexOf("Fönstret", section) - section);
    // Each search starts where the previous step was found, so the steps must come in this order.
    // A missing one gives -1, which is less than at.
    int at = 0;
    for (const QString step : {"Tarka_exempel.mdb", "Ny Fondfil (Ctrl+N)", "Ja", "tomma raden", "Namn",
                               "Starta Med...", "nästa gång du startar"}) {
        const int found = steps.indexOf(step, at);
        QVERIFY2(found >= at, qPrintable(step + " in: " + steps));
        at = found;
    }
    // What the saver's week added: colours, the household, the yearly return, a span measured.
    for (const char* part : {"nästa färg av tolv", "raden Alla", "Avkastning per år", "pengavägda", "Skift",
                             "-5,6 % (-29,0 % per år)", "varje kurvas nummer"})
        QVERIFY2(text.contains(QString::fromUtf8(part)), part);
}

QTEST_MAIN(TestToolCommands)
#include "tst_toolcommands.moc"
