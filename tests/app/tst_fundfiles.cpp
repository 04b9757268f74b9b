// The "Arkiv" commands on fund files, old Access fund files opened in the window, and the daily copy.
#include "../prices/pricefixture.h"
#include "app/frmvesk.h"
#include "app/ui/fundfiles.h"
#include "diagram/ui/diagramview.h"
#include "filesizelimit.h"
#include "model/dailybackup.h"
#include "model/funddb.h"
#include "model/fundlock.h"
#include "notingprogram.h"
#include "platform/appsettings.h"
#include "platform/ui/panel.h"
#include "windowcontrols.h"
#include "windowfixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// The expected messages are put together with the same line breaks as the program's own texts.
// expectMsgBox also takes just a part of a message, as the shorter expectations below show.
const QString CrLf = "\r\n";

// A file that is missing or can't be read gives an empty array, the same as an empty file. Tests
// where the difference matters ask QFileInfo::exists as well.
QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The path into the fixture folder itself. These files are the reference the results are compared
// with, so tests work on a copy from placeJet and leave them alone.
QString jetFixture(const QString& name) {
    return QStringLiteral(VESK_FIXTURES_DIR "/jet/") + name;
}

// Copies a Jet fixture into the program folder, writable as the user's own file.
QString placeJet(WindowFixture& f, const QString& fixtureName, const QString& as) {
    const QString target = f.appFolder() + as;
    // QFile::copy does not write over an existing file, so the name must be one not yet used in
    // the program folder.
    QFile::copy(jetFixture(fixtureName), target);
    // The copy takes over the permissions of its source; from a read-only source tree it would
    // come out read-only.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

// Every row of a table in file order, each value with its storage class.
QStringList tableRows(const QString& path, const QString& table) {
    // The path makes the connection name differ from file to file, and the prefix keeps it apart
    // from the "check-" connections the tests close.
    const QString name = "rows-" + path;
    QStringList out;
    {
        // The database handle and the query live in this inner block because both must be gone
        // before removeDatabase, which otherwise warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        // Read-only, so reading can neither create a missing file nor change bytes that a test
        // compares. If the file can't be opened the list comes back empty, which is why callers
        // check its size too.
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        db.open();
        QSqlQuery q(db);
        q.exec("SELECT * FROM " + table + " ORDER BY rowid");
        while (q.next()) {
            QStringList row;
            // The type name goes in with the value: 7 stored as a number gives "qlonglong:7" and
            // stored as text "QString:7", so a copy that changes the storage class does not pass
            // as equal.
            for (int i = 0; i < q.record().count(); ++i)
                row << QString("%1:%2").arg(q.value(i).typeName()).arg(q.value(i).toString());
            out << row.join('|');
        }
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

// What an interrupted or careless write would leave: dot files, *.part files and SQLite journals.
// QDir::Hidden is needed for names that begin with a dot, and QDir::Files leaves folders out.
QStringList hiddenAndPartFiles(const QString& folder) {
    return QDir(folder).entryList({".*", "*.part", "*-journal"}, QDir::Files | QDir::Hidden);
}

// 120 points: the ten of the five holdings and 110 more of holding 7.
QStringList fiveHoldingsAnd120Points() {
    // The recursion yields 38741 up to and including 38850, 110 rows. The price coordinate x % 17
    // - 8 stays within -8 to 8: for 38741 the remainder is 15 and the value 7.
    return PriceFixture::holdings() +
           QStringList{"WITH RECURSIVE d(x) AS (SELECT 38741 UNION ALL SELECT x + 1 FROM d WHERE x < 38850) "
                       "INSERT INTO PLOTTDATA SELECT '222 333', x, x % 17 - 8, 7 FROM d"};
}

// The file in use as the user may name it: plainly, through "..", or through a link.
QString nameOfFileInUse(WindowFixture& f, const QString& in, const QString& form) {
    // The folder has to exist for "under/.." to resolve. The link is made whatever the form, since
    // the callers check afterwards that it is still a link.
    QDir().mkpath(f.appFolder() + "under");
    QFile::link(in, f.appFolder() + "Länk.mdb");
    if (form == "dots") return f.appFolder() + "under/../" + QFileInfo(in).fileName();
    return form == "link" ? f.appFolder() + "Länk.mdb" : in;
}

} // namespace

// Drives the "Arkiv" commands through the window's own actions. A test queues the file names and
// the answers to the message boxes first, because trigger() runs the command to its end before it
// returns; then it compares files, window and settings, and expectNoOpenDialogs closes the
// account. Each test makes its own WindowFixture, with a program folder in which Prov.mdb is
// usually the file in use. Where a file's bytes are the reference, the fixture's "check-"
// connection to it is closed before they are read.
class TestFundFiles : public QObject {
    Q_OBJECT
private slots:
    void newThenNoLeavesACopyOfTheTemplate();
    void newThenYesOpensTheEmptyFile();
    void copiesOntoTheFileInUseAreRefused_data();
    void copiesOntoTheFileInUseAreRefused();
    void openShowsTheChosenFile();
    void failedOpenKeepsTheFileInUse_data();
    void failedOpenKeepsTheFileInUse();
    void startFileWritesOnlyTheSettings();
    void saveAsCopiesEveryRow();
    void failedSaveAsSaysSoAndLeavesNoHalfFile_data();
    void failedSaveAsSaysSoAndLeavesNoHalfFile();
    void deleteAsksTwice_data();
    void deleteAsksTwice();
    void deleteOfTheFileInUseIsRefused_data();
    void deleteOfTheFileInUseIsRefused();
    void openedJetFundFileIsConverted_data();
    void openedJetFundFileIsConverted();
    void jetStartFileIsConvertedAtStart();
    void firstOpeningOfTheDayIsCopied();
    void writingOverTheTemplateOrAFileHeldElsewhereIsRefused_data();
    void writingOverTheTemplateOrAFileHeldElsewhereIsRefused();
    void newFilesComeFromTheBuiltInTemplate();
    void aFileHeldElsewhereIsNotOpened_data();
    void aFileHeldElsewhereIsNotOpened();
    void deleteAsksBeforeGoingPastTheTrash_data();
    void trashRecordNamesTheFileEncoded_data();
    void trashRecordNamesTheFileEncoded();
    void deleteAsksBeforeGoingPastTheTrash();
    void failedCopyOfTheDayIsTold();
    void longNamesCanBeSavedAs_data();
    void longNamesCanBeSavedAs();
    void startRemovesLeftoversOfEndedPrograms();
};

void TestFundFiles::newThenNoLeavesACopyOfTheTemplate() {
    WindowFixture f;
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    const QString in = w.document().db().path();
    const QString path = f.appFolder() + "Ny.mdb";
    f.dialogs.setNextFileName(path);
    f.dialogs.expectMsgBox("Vill du Öppna med den Nya filen  ?", Dialogs::No);
    ui(w).mnuNew->trigger();

    // Equal because nothing has touched Db0.dat in this folder. The new file is not read from
    // there; newFilesComeFromTheBuiltInTemplate changes Db0.dat and still gets an empty file.
    QCOMPARE(bytes(path), bytes(f.appFolder() + "Db0.dat"));
    QCOMPARE(f.dialogs.shown.last().code, int(Dialogs::YesNoQuestion));
    QCOMPARE(f.dialogs.shown.last().title, path);
    const FileDialogOptions o = f.dialogs.fileDialogs.first();
    QCOMPARE(o.title, QString("    Lägg upp Ny tom  och Spara som..."));
    QCOMPARE(o.filter, QString("Access97 mdb (*.mdb)"));
    QCOMPARE(o.folder, f.appFolder());
    QCOMPARE(o.defaultSuffix, QString("mdb"));
    QVERIFY(o.confirmOverwrite);
    QVERIFY(o.fileName.isEmpty());
    // "Nej" leaves the new file on disk and the window on the file it had.
    QCOMPARE(w.document().db().path(), in);
    QCOMPARE(ui(w).lblRubrik->text(), QString("Du arbetar med Prov"));
    f.expectNoOpenDialogs();
}

void TestFundFiles::newThenYesOpensTheEmptyFile() {
    WindowFixture f;
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    // Makes sure there is a curve to begin with; otherwise the empty diagram further down would
    // prove nothing.
    QVERIFY(!ui(w).picDiagram->segments().isEmpty());
    const QString path = f.appFolder() + "Ny.mdb";
    // Two names are queued because two dialogs follow: this one names the new file, and the one
    // after the "Ja" answers the open dialog that the answer leads to.
    f.dialogs.setNextFileName(path);
    f.dialogs.expectMsgBox(Dialogs::Yes);
    f.dialogs.setNextFileName(path);
    ui(w).mnuNew->trigger();

    QCOMPARE(f.dialogs.fileDialogs.size(), 2);
    QCOMPARE(f.dialogs.fileDialogs[1].title, QString("      Öppna FondFil"));
    QVERIFY(f.dialogs.fileDialogs[1].mustExist);
    QCOMPARE(w.document().db().path(), path);
    // A file without holdings opens with the register shown and its grid focused, ready for the
    // first row, instead of the list of holdings.
    QVERIFY(ui(w).panBasData->isVisible());
    QCOMPARE(QApplication::focusWidget(), w.findChild<QTableView*>("DBGrid"));
    QCOMPARE(ui(w).lstFonder->count(), 0);
    QVERIFY(ui(w).picDiagram->segments().isEmpty());
    QCOMPARE(ui(w).lblRubrik->text(), QString("Du arbetar med Ny"));
    // Opening a file for work does not make it the start file; the settings still name Prov.mdb.
    QCOMPARE(AppSettings::value(AppSettings::StartPathKey).toString(), f.appFolder() + "Prov.mdb");
    f.expectNoOpenDialogs();
}

void TestFundFiles::copiesOntoTheFileInUseAreRefused_data() {
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<QString>("form");
    // Two commands times three ways to name the file give six rows, such as "save as link". A
    // comparison of path strings would catch just the plain form.
    for (bool saveAs : {false, true})
        for (const char* form : {"plain", "dots", "link"})
            QTest::addRow("%s %s", saveAs ? "save as" : "new", form) << saveAs << QString(form);
}

void TestFundFiles::copiesOntoTheFileInUseAreRefused() {
    QFETCH(bool, saveAs);
    QFETCH(QString, form);
    WindowFixture f;
    QString in;
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings(), &in);
    const QByteArray before = bytes(in);
    f.dialogs.setNextFileName(nameOfFileInUse(f, in, form));
    (saveAs ? ui(w).mnuSaveAs : ui(w).mnuNew)->trigger();

    // The refusal shows in what does not happen: the file keeps its bytes, the link has not been
    // replaced by a real file, and no message is shown.
    QCOMPARE(bytes(in), before);
    QVERIFY(QFileInfo(f.appFolder() + "Länk.mdb").isSymLink());
    QVERIFY(f.dialogs.shown.isEmpty());
    QCOMPARE(ui(w).lstFonder->count(), 5);
    f.expectNoOpenDialogs();
}

void TestFundFiles::openShowsTheChosenFile() {
    WindowFixture f;
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    // Two holdings with ids 4 and 9, and three points between them: two for 4 and one for 9. The
    // counts below come from these rows.
    const QString other = f.makeFundFile(
        "Andra.mdb",
        {"INSERT INTO FONDDATA (KontoId, Fond, \"BokförtDatum\", Fondandelar, KursKr, PlottSkala) VALUES "
         "(4, 'Ett', '2006-01-02', 1, 10, ' 4./15/-10'), (9, 'Två', '2006-01-02', 1, 20, '15/-10')",
         "INSERT INTO PLOTTDATA VALUES ('999 999', 38719, 0, 4), ('999 999', 38740, 5, 4), "
         "('999 999', 38719, 0, 9)"});
    f.dialogs.setNextFileName(other);
    ui(w).mnuOpen->trigger();

    QCOMPARE(w.document().db().path(), other);
    QCOMPARE(ui(w).lstFonder->count(), 2);
    // The id is padded to two characters, hence the blank before the 9.
    QCOMPARE(ui(w).lstFonder->item(1)->text(), QString(" 9. Två"));
    QCOMPARE(ui(w).lblRubrik->text(), QString("Du arbetar med Andra"));
    QVERIFY(ui(w).panListFonder->isVisible());
    // Only the PlottSkala of holding 4 begins with an id, " 4.", and only 4 joins the 0 among the
    // curves, although holding 9 has a point too.
    QCOMPARE(w.document().curveIds(), QVector<int>({0, 4}));
    // The settings still name the start file.
    QCOMPARE(AppSettings::value(AppSettings::StartPathKey).toString(), f.appFolder() + "Prov.mdb");
    // The price point editor counts the new file's points when it opens.
    ui(w).mnuPEdit->trigger();
    // Three, not the ten points of the file open before, so the editor must not keep a count from
    // the earlier file.
    QCOMPARE(w.findChild<QLabel*>("lblRecCount")->text(), QString("Listan innehåller 3 poster"));
    f.expectNoOpenDialogs();
}

void TestFundFiles::failedOpenKeepsTheFileInUse_data() {
    // The kind tells the test how to build the bad file; the reason is how the message has to end.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("text") << "text"
                          << "Filen är ingen Fondfil.";
    QTest::newRow("database without fund tables") << "sqlite"
                                                  << "Filen är ingen Fondfil.";
    QTest::newRow("Jet file that is no fund file") << "jet"
                                                   << "Filen är ingen Fondfil.";
    // Its catalogue names the fund tables, their pages are gone.
    QTest::newRow("truncated Jet fund file") << "truncated"
                                             << "Filen är skadad.";
}

void TestFundFiles::failedOpenKeepsTheFileInUse() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    WindowFixture f;
    QString in;
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings(), &in);
    const QString path = f.appFolder() + "Fel.mdb";
    if (kind == "text" || kind == "truncated") {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The first 131072 bytes (128 KiB) of a real fund file: enough to be recognised as one,
        // too little to be read through.
        out.write(kind == "text" ? QByteArray("inte en fondfil\n")
                                 : bytes(jetFixture("fund-small.mdb")).left(131072));
    } else if (kind == "sqlite") {
        f.runSql(path, {"CREATE TABLE Annat (a)"});
        QSqlDatabase::database("check-Fel.mdb").close();
    } else {
        placeJet(f, "ucanaccess-pivot.mdb", "Fel.mdb");
    }
    // Taken after the bad file is complete in whichever way it was built, so the comparison below
    // shows what the attempt to open it did.
    const QByteArray before = bytes(path);
    f.dialogs.setNextFileName(path);
    // The refusal says which file and why, no longer in silence.
    f.dialogs.expectMsgBox("Fondfilen kunde inte öppnas", Dialogs::Ok);
    ui(w).mnuOpen->trigger();
    // The path stands inside the message and the reason at its end, so they are checked
    // separately.
    QVERIFY(f.dialogs.shown.last().text.contains(path));
    QVERIFY(f.dialogs.shown.last().text.endsWith(reason));

    QCOMPARE(bytes(path), before);
    // The file in use must survive the attempt in full: the path, the title, the list and the
    // record set behind the register are each checked.
    QCOMPARE(w.document().db().path(), in);
    QCOMPARE(ui(w).lblRubrik->text(), QString("Du arbetar med Prov"));
    QCOMPARE(ui(w).lstFonder->count(), 5);
    QCOMPARE(w.document().basData()->recordCount(), 5);
    // Nothing else beginning with "Fel" may stand in the folder, such as a "Fel
    // (Access-original).mdb" from a conversion begun and given up.
    QCOMPARE(QDir(f.appFolder()).entryList({"Fel*"}), QStringList{"Fel.mdb"});
    f.expectNoOpenDialogs();
}

void TestFundFiles::startFileWritesOnlyTheSettings() {
    WindowFixture f;
    QString in;
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings(), &in);
    // A value that differs from the ViewMode set on the next line: the 30 read back below can then
    // only have been written by the command.
    AppSettings::setValue(AppSettings::StartXKey, "7");
    w.state().ViewMode = 30;
    const QString other = f.makeFundFile("Andra.mdb");
    QSqlDatabase::database("check-Andra.mdb").close();
    const QByteArray before = bytes(other);
    f.dialogs.setNextFileName(other);
    ui(w).mnuStartFile->trigger();

    QCOMPARE(f.dialogs.fileDialogs.last().title, QString("      StartFil skall vara.."));
    QCOMPARE(AppSettings::value(AppSettings::StartPathKey).toString(), other);
    QCOMPARE(AppSettings::value(AppSettings::StartXKey).toString(), QString("30"));
    // Choosing a start file changes the settings and nothing in the window, which goes on with
    // Prov.mdb. The chosen file is not written to either, as its bytes show.
    QCOMPARE(w.document().db().path(), in);
    QCOMPARE(ui(w).lblRubrik->text(), QString("Du arbetar med Prov"));
    QCOMPARE(ui(w).lstFonder->count(), 5);
    QCOMPARE(bytes(other), before);

    // A cancelled start-file dialog ends the start mode: the next Open opens.
    f.dialogs.setNextFileName(QString());
    // The empty name queued above stands for a cancelled dialog. If the start mode outlived it,
    // the next "Öppna" would write settings and open nothing.
    ui(w).mnuStartFile->trigger();
    f.dialogs.setNextFileName(other);
    ui(w).mnuOpen->trigger();
    QCOMPARE(f.dialogs.fileDialogs.last().title, QString("      Öppna FondFil"));
    QCOMPARE(w.document().db().path(), other);
    QCOMPARE(AppSettings::value(AppSettings::StartPathKey).toString(), other);
    f.expectNoOpenDialogs();
}

void TestFundFiles::saveAsCopiesEveryRow() {
    WindowFixture f;
    QString in;
    FrmVesk& w = PriceFixture::start(f, fiveHoldingsAnd120Points(), &in);
    QSqlDatabase::database("check-Prov.mdb").close();
    const QByteArray before = bytes(in);
    const QString copy = f.appFolder() + "Kopia.mdb";
    // The target exists beforehand with other content, so the test covers replacing a file and not
    // just creating one.
    QFile old(copy);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("det som fanns där förut");
    old.close();
    f.dialogs.setNextFileName(copy);
    ui(w).mnuSaveAs->trigger();

    const FileDialogOptions o = f.dialogs.fileDialogs.first();
    QCOMPARE(o.title, QString("    Spara som..."));
    QVERIFY(o.confirmOverwrite);
    // The sizes are checked before the rows are compared, since two files that could not be read
    // would both give empty lists and pass as equal.
    QCOMPARE(tableRows(copy, "FONDDATA").size(), 5);
    QCOMPARE(tableRows(copy, "FONDDATA"), tableRows(in, "FONDDATA"));
    QCOMPARE(tableRows(copy, "PLOTTDATA").size(), 120);
    QCOMPARE(tableRows(copy, "PLOTTDATA"), tableRows(in, "PLOTTDATA"));
    // The fourth row carries a text with "¶" in it; it has to come through the copy as it stands.
    QVERIFY(tableRows(copy, "FONDDATA")[3].contains("2004-01-10¶100,0000¶80¶8000¶"));
    QCOMPARE(bytes(in), before);
    // After "Spara som.." the window stays on the original and does not move to the copy.
    QCOMPARE(w.document().db().path(), in);
    QVERIFY(f.dialogs.shown.isEmpty());
    QVERIFY(hiddenAndPartFiles(f.appFolder()).isEmpty());
    f.expectNoOpenDialogs();
}

void TestFundFiles::failedSaveAsSaysSoAndLeavesNoHalfFile_data() {
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("disk full") << true;
    QTest::newRow("folder missing") << false;
}

void TestFundFiles::failedSaveAsSaysSoAndLeavesNoHalfFile() {
    QFETCH(bool, diskFull);
    WindowFixture f;
    FrmVesk& w = PriceFixture::start(f, fiveHoldingsAnd120Points());
    // In the second row the folder "Borta" is never made, so no file can be created there.
    const QString target = diskFull ? f.appFolder() + "Kopia.mdb" : f.appFolder() + "Borta/Kopia.mdb";
    if (diskFull) {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old content is what must still be there after the failure: a copy written straight
        // over the target would already have destroyed it.
        old.write("det som fanns där förut");
    }
    const QByteArray before = bytes(target);
    f.dialogs.setNextFileName(target);
    f.dialogs.expectMsgBox("Filen Sparades Inte" + CrLf + CrLf + target, Dialogs::Ok);
    {
        // The limit holds for the whole process, so it lives in this block for the one command;
        // the checks and the fixture can write again afterwards. RLIM_INFINITY means no limit, for
        // the row with the missing folder. In the other row writing stops at 8192 bytes, less than
        // the copy needs.
        FileSizeLimit limit(diskFull ? 8 * 1024 : RLIM_INFINITY);
        ui(w).mnuSaveAs->trigger();
    }
    QCOMPARE(f.dialogs.shown.last().code, int(Dialogs::OkExclamation));
    // For the missing folder both sides are empty arrays; the existence check that follows is what
    // tells the cases apart.
    QCOMPARE(bytes(target), before);
    QCOMPARE(QFileInfo::exists(target), diskFull);
    QVERIFY(hiddenAndPartFiles(f.appFolder()).isEmpty());
    f.expectNoOpenDialogs();
}

void TestFundFiles::deleteAsksTwice_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second"); // 0: not asked
    QTest::addColumn<bool>("gone");
    QTest::newRow("no") << int(Dialogs::No) << 0 << false;
    // The row that stops at the second question: a single "Ja" must not be enough to remove the
    // file.
    QTest::newRow("yes, no") << int(Dialogs::Yes) << int(Dialogs::No) << false;
    QTest::newRow("yes, yes") << int(Dialogs::Yes) << int(Dialogs::Yes) << true;
}

void TestFundFiles::deleteAsksTwice() {
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, gone);
    WindowFixture f;
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    const QString path = f.makeFundFile("Bort.mdb");
    QSqlDatabase::database("check-Bort.mdb").close();
    const QByteArray before = bytes(path);
    // The dialog holds the name chosen last, as the common dialog does.
    f.dialogs.setNextFileName(QString());
    ui(w).mnuOpen->trigger();
    f.dialogs.setNextFileName(path);
    f.dialogs.expectMsgBox("Du håller på att ta bort en Fondfil !" + CrLf + CrLf + "Är detta riktigt ?",
                           first);
    // The second box is expected only if the first answer leads to it. An expectation left over,
    // or a box nobody expected, makes the test fail.
    if (second)
        f.dialogs.expectMsgBox("Fil  " + path + "  kommer att raderas !" + CrLf + CrLf + "Är detta riktigt ?",
                               second);
    ui(w).mnuRadera->trigger();

    const FileDialogOptions o = f.dialogs.fileDialogs.last();
    QCOMPARE(o.title, QString("        Raderar denna fil"));
    QCOMPARE(o.filter, QString("Access mdb (*.mdb)"));
    // The dialog neither demands an existing file nor asks about overwriting; the two questions
    // after it do the asking.
    QVERIFY(!o.mustExist && !o.confirmOverwrite);
    // Both questions have "Nej" as the default button, so Enter pressed by habit deletes nothing.
    QCOMPARE(f.dialogs.shown[0].code, int(Dialogs::YesNoQuestionNoDefault));
    if (second) QCOMPARE(f.dialogs.shown[1].code, int(Dialogs::YesNoExclamationNoDefault));
    QCOMPARE(QFileInfo::exists(path), !gone);
    if (gone) {
        // In the trash, from where the user can bring it back.
        const QString trashed = QDir(f.appFolder()).absoluteFilePath("../Trash/files/Bort.mdb");
        // The file is moved as it was, byte for byte.
        QCOMPARE(bytes(trashed), before);
    }
    f.expectNoOpenDialogs();
}

void TestFundFiles::trashRecordNamesTheFileEncoded_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("encoded");
    // The per cent sign itself becomes %25 and the blank %20. Written plainly, "% v" would look
    // like a broken escape to whoever decodes the record.
    QTest::newRow("per cent and blank") << "100% vinst.mdb"
                                        << "/100%25%20vinst.mdb";
    // Letters outside ASCII are encoded byte by byte from their UTF-8 form, so "å" gives two
    // escapes, %C3%A5.
    QTest::newRow("å ä ö") << "Min fil å ä ö.mdb"
                           << "/Min%20fil%20%C3%A5%20%C3%A4%20%C3%B6.mdb";
}

void TestFundFiles::trashRecordNamesTheFileEncoded() {
    QFETCH(QString, name);
    QFETCH(QString, encoded);
    WindowFixture f;
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    const QString path = f.makeFundFile(name);
    QSqlDatabase::database("check-" + name).close();
    f.dialogs.setNextFileName(path);
    f.dialogs.expectMsgBox("Du håller på att ta bort en Fondfil !", Dialogs::Yes);
    f.dialogs.expectMsgBox("kommer att raderas !", Dialogs::Yes);
    ui(w).mnuRadera->trigger();
    QVERIFY(!QFileInfo::exists(path));

    // The trash record names the file percent-encoded, "/" kept, as a file manager reads it back.
    QFile info(QDir(f.appFolder()).absoluteFilePath("../Trash/info/" + name + ".trashinfo"));
    QVERIFY(info.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(info.readAll()).split('\n');
    QCOMPARE(lines.value(0), QString("[Trash Info]"));
    // value(0) gives an empty string if there is no such line, so the check below fails with a
    // message instead of reading past the end of the list.
    const QString pathLine = lines.filter(QRegularExpression("^Path=")).value(0);
    QVERIFY2(pathLine.endsWith(encoded), qPrintable(pathLine));
    // "/" is named as a character to leave alone; by default toPercentEncoding would turn it into
    // %2F as well.
    QCOMPARE(pathLine, "Path=" + QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/"));
    // mid(5) skips "Path=", five characters. Decoding the rest must lead back to the exact path,
    // otherwise the file could not be restored to its place.
    QCOMPARE(QUrl::fromPercentEncoding(pathLine.mid(5).toUtf8()), QFileInfo(path).absoluteFilePath());
    QCOMPARE(lines.filter(QRegularExpression("^DeletionDate=\\d{4}-\\d\\d-\\d\\dT")).size(), 1);
    f.expectNoOpenDialogs();
}

void TestFundFiles::deleteOfTheFileInUseIsRefused_data() {
    QTest::addColumn<QString>("form");
    for (const char* form : {"plain", "dots", "link"})
        QTest::newRow(form) << QString(form);
}

void TestFundFiles::deleteOfTheFileInUseIsRefused() {
    QFETCH(QString, form);
    WindowFixture f;
    QString in;
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings(), &in);
    f.dialogs.setNextFileName(nameOfFileInUse(f, in, form));
    // Both questions are asked and answered before the file is found to be in use, so all three
    // boxes are queued, in this order.
    f.dialogs.expectMsgBox("Du håller på att ta bort en Fondfil !", Dialogs::Yes);
    f.dialogs.expectMsgBox("kommer att raderas !", Dialogs::Yes);
    f.dialogs.expectMsgBox("Filen Raderades Inte" + CrLf + CrLf + "Filen är Öppen", Dialogs::Ok);
    ui(w).mnuRadera->trigger();

    QCOMPARE(f.dialogs.shown.last().code, int(Dialogs::OkOnly));
    QVERIFY(QFileInfo(in).isFile());
    // Deleting by way of the link must not remove the link either.
    QVERIFY(QFileInfo(f.appFolder() + "Länk.mdb").isSymLink());
    QCOMPARE(ui(w).lstFonder->count(), 5);
    f.expectNoOpenDialogs();
}

void TestFundFiles::openedJetFundFileIsConverted_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestFundFiles::openedJetFundFileIsConverted() {
    QFETCH(bool, yes);
    WindowFixture f;
    QString in;
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings(), &in);
    const QString path = placeJet(f, "fund-small.mdb", "Gammal.mdb");
    // The name under which the conversion keeps the old file: the base name with "
    // (Access-original)" before the suffix.
    const QString kept = f.appFolder() + "Gammal (Access-original).mdb";
    f.dialogs.setNextFileName(path);
    // The whole text is matched here, with the full path first and only the file name where the
    // kept original is mentioned. The start-up test below matches just the closing question.
    f.dialogs.expectMsgBox("Filen " + path + " är en fondfil från den gamla Access-versionen." + CrLf + CrLf +
                               "Den görs om till programmets eget format: en ny fondfil med alla innehav och "
                               "kurser tar dess plats, och originalet sparas oförändrat bredvid den som "
                               "Gammal (Access-original).mdb." +
                               CrLf + CrLf + "Vill du göra om filen ?",
                           yes ? Dialogs::Yes : Dialogs::No);
    ui(w).mnuOpen->trigger();

    QCOMPARE(f.dialogs.shown.first().code, int(Dialogs::YesNoQuestion));
    if (yes) {
        // After "Ja" the two have changed places: the untouched Access file stands under the kept
        // name, and the new file has taken over the old path, so the path the user knows goes on
        // working.
        QCOMPARE(bytes(kept), bytes(jetFixture("fund-small.mdb")));
        QCOMPARE(w.document().db().path(), path);
        QCOMPARE(ui(w).lstFonder->count(), 3);
        QCOMPARE(ui(w).lstFonder->item(2)->text(), QString("12. Globalfond Öst & Väst"));
        QCOMPARE(ui(w).lblRubrik->text(), QString("Du arbetar med Gammal"));
        // The ids 1, 3 and 12 are carried over, not numbered anew, and the curves chosen in the
        // old file come with them.
        QCOMPARE(w.document().curveIds(), QVector<int>({0, 1, 3, 12}));
        ui(w).mnuPEdit->trigger();
        QCOMPARE(w.findChild<QLabel*>("lblRecCount")->text(), QString("Listan innehåller 40 poster"));
    } else {
        // After "Nej" the Access file stays as it was, no second file appears, and the window
        // keeps the file it had.
        QCOMPARE(bytes(path), bytes(jetFixture("fund-small.mdb")));
        QVERIFY(!QFileInfo::exists(kept));
        QCOMPARE(w.document().db().path(), in);
        QCOMPARE(ui(w).lstFonder->count(), 5);
    }
    f.expectNoOpenDialogs();
}

void TestFundFiles::jetStartFileIsConvertedAtStart() {
    WindowFixture f;
    const QString path = placeJet(f, "fund-small.mdb", "Gammal.mdb");
    f.setStartSettings(path, "1");
    // The question is answered while the program starts, so it has to be queued before start().
    f.dialogs.expectMsgBox("Vill du göra om filen ?", Dialogs::Yes);
    FrmVesk& w = f.start();

    QCOMPARE(w.document().db().path(), path);
    QCOMPARE(ui(w).lstFonder->count(), 3);
    QCOMPARE(bytes(f.appFolder() + "Gammal (Access-original).mdb"), bytes(jetFixture("fund-small.mdb")));
    // The setting needs no change, because the converted file stands at the path it already names.
    QCOMPARE(AppSettings::value(AppSettings::StartPathKey).toString(), path);
    f.expectNoOpenDialogs();
}

void TestFundFiles::firstOpeningOfTheDayIsCopied() {
    WindowFixture f(Today);
    // Without a "/" in the first row the start recomputes every range: the copy comes before that.
    QString in;
    // " 1. 3." has no "/", so the start rewrites PlottSkala in the file. That gives the copy and
    // the file different values, by which the order of the two steps can be told.
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings(" 1. 3."), &in);
    QVERIFY(f.sqlValue(in, "SELECT PlottSkala FROM FONDDATA WHERE KontoId = 1").toString().contains('/'));
    // The copy is written beside the window's work; it shows under its own name once complete.
    QVERIFY(QTest::qWaitFor([&] { return DailyBackup::copiesOf(in, f.appFolder()).size() == 1; }));
    QStringList copies = DailyBackup::copiesOf(in, f.appFolder());
    QCOMPARE(copies.size(), 1);
    QVERIFY(copies[0].startsWith(f.appFolder() + "Säkerhetskopior/Prov "));
    QVERIFY(copies[0].endsWith("/Prov 2006-02-10.mdb"));
    // The copy still has the value from before the start's own rewriting. Taken later, it would
    // hold the recomputed text with a "/" in it.
    QCOMPARE(f.sqlValue(copies[0], "SELECT PlottSkala FROM FONDDATA WHERE KontoId = 1").toString(),
             QString(" 1. 3."));

    // Opened again the same day: no second copy; the next day: one more.
    f.dialogs.setNextFileName(in);
    ui(w).mnuOpen->trigger();
    QCOMPARE(DailyBackup::copiesOf(in, f.appFolder()).size(), 1);
    // Moves the program's date on by one day while it runs; the day is taken anew at each opening,
    // not once at the start.
    f.setToday(QDate(2006, 2, 11));
    f.dialogs.setNextFileName(in);
    ui(w).mnuOpen->trigger();
    QVERIFY(QTest::qWaitFor([&] { return DailyBackup::copiesOf(in, f.appFolder()).size() == 2; }));
    copies = DailyBackup::copiesOf(in, f.appFolder());
    QCOMPARE(copies.size(), 2);
    // The newer copy stands last in the list, and the date in its name is the program's date, not
    // the machine's.
    QVERIFY(copies[1].endsWith("/Prov 2006-02-11.mdb"));
    QCOMPARE(tableRows(copies[1], "PLOTTDATA"), tableRows(in, "PLOTTDATA"));
    f.expectNoOpenDialogs();
}

void TestFundFiles::writingOverTheTemplateOrAFileHeldElsewhereIsRefused_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("heldElsewhere");
    // Three commands times two targets, less one: "delete onto the template" is left out, which
    // leaves five rows.
    for (const char* command : {"new", "save as", "delete"})
        for (bool held : {false, true})
            if (held || QByteArray(command) != "delete") // the template may be deleted: it is made again
                QTest::addRow("%s onto %s", command, held ? "a file held elsewhere" : "the template")
                    << QString(command) << held;
}

void TestFundFiles::writingOverTheTemplateOrAFileHeldElsewhereIsRefused() {
    QFETCH(QString, command);
    QFETCH(bool, heldElsewhere);
    WindowFixture f;
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    const QString target = heldElsewhere ? f.makeFundFile("Annan.mdb") : f.appFolder() + "Db0.dat";
    // In the template rows no such connection has been made. QSqlDatabase::database then gives an
    // invalid handle, and closing it has no effect.
    QSqlDatabase::database("check-Annan.mdb").close();
    FundLock otherWindow;
    // A second lock object in this process plays the other program window. The command has to meet
    // it as a held file, whoever holds it.
    if (heldElsewhere) QVERIFY(otherWindow.lock(target));
    const QByteArray before = bytes(target);
    f.dialogs.setNextFileName(target);
    // Deleting asks its two questions first and refuses afterwards; the other two commands go
    // straight to the refusal.
    if (command == "delete") {
        f.dialogs.expectMsgBox("Du håller på att ta bort en Fondfil !", Dialogs::Yes);
        f.dialogs.expectMsgBox("kommer att raderas !", Dialogs::Yes);
    }
    // The text depends on who claims the file and, for a held one, on the command: "raderas" for a
    // delete, "skrivas över" for the others.
    const QString why = heldElsewhere
                            ? QString(" är öppen i ett annat programfönster av Vesk Fonder och kan inte %1.")
                                  .arg(command == "delete" ? "raderas" : "skrivas över")
                            : QString(" är programmets mall för nya fondfiler och kan inte skrivas över.");
    f.dialogs.expectMsgBox("Filen " + target + why, Dialogs::Ok);
    (command == "new" ? ui(w).mnuNew : command == "save as" ? ui(w).mnuSaveAs : ui(w).mnuRadera)->trigger();

    QCOMPARE(f.dialogs.shown.last().code, int(Dialogs::OkExclamation));
    QCOMPARE(bytes(target), before);
    QCOMPARE(w.document().db().path(), f.appFolder() + "Prov.mdb");
    // A refusal must come before a temporary file is left in the folder, or clean up after it.
    QVERIFY(hiddenAndPartFiles(f.appFolder()).isEmpty());
    f.expectNoOpenDialogs();
}

void TestFundFiles::newFilesComeFromTheBuiltInTemplate() {
    WindowFixture f;
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    // The template in the program folder has been written over with holdings.
    const QString copyInFolder = f.appFolder() + "Db0.dat";
    // Puts real holdings into Db0.dat, so that a new file copied from it would not be empty.
    f.runSql(copyInFolder, PriceFixture::holdings());
    QSqlDatabase::database("check-Db0.dat").close();
    const QString path = f.appFolder() + "Ny.mdb";
    f.dialogs.setNextFileName(path);
    f.dialogs.expectMsgBox("Vill du Öppna med den Nya filen  ?", Dialogs::No);
    ui(w).mnuNew->trigger();

    QVERIFY(FundDb::isFundFile(path));
    // No holdings and no points: nothing from the changed Db0.dat has reached the new file.
    QCOMPARE(f.sqlValue(path, "SELECT count(*) FROM FONDDATA").toInt(), 0);
    QCOMPARE(f.sqlValue(path, "SELECT count(*) FROM PLOTTDATA").toInt(), 0);
    // SQLite keeps this number in the file's header and reads it as 0 where it was never set, so
    // the check shows that the new file carries the program's mark.
    QCOMPARE(f.sqlValue(path, "PRAGMA application_id").toLongLong(), 1447383883LL);

    // "Spara som.." holds the file in use and nothing of the damaged copy.
    const QString copy = f.appFolder() + "Kopia.mdb";
    f.dialogs.setNextFileName(copy);
    ui(w).mnuSaveAs->trigger();
    QCOMPARE(tableRows(copy, "FONDDATA"), tableRows(w.document().db().path(), "FONDDATA"));
    // The ten points of the five holdings in the file in use, the same as before Db0.dat was
    // changed.
    QCOMPARE(tableRows(copy, "PLOTTDATA").size(), 10);
    f.expectNoOpenDialogs();
}

void TestFundFiles::aFileHeldElsewhereIsNotOpened_data() {
    QTest::addColumn<bool>("atStart");
    QTest::newRow("Öppna") << false;
    QTest::newRow("start file") << true;
}

void TestFundFiles::aFileHeldElsewhereIsNotOpened() {
    QFETCH(bool, atStart);
    WindowFixture f;
    const QString held = f.makeFundFile("Annan.mdb", PriceFixture::holdings());
    QSqlDatabase::database("check-Annan.mdb").close();
    const QByteArray before = bytes(held);
    FundLock otherWindow;
    QVERIFY(otherWindow.lock(held));
    const QString refusal = "Fondfilen kunde inte öppnas" + CrLf + CrLf + held + CrLf + CrLf +
                            "Filen är redan öppen i ett annat programfönster av Vesk Fonder.";
    FrmVesk* w = nullptr;
    if (atStart) {
        // The lock is already taken here, so the start itself runs into the refusal.
        f.setStartSettings(held, "1");
        f.dialogs.expectMsgBox(refusal, Dialogs::Ok);
        w = &f.start();
        // With its start file held, the program does not stay empty: it opens the example in its
        // own folder.
        QCOMPARE(w->document().db().path(), f.appFolder() + "Tarka_exempel.mdb");
        // The settings keep naming the held file, so the next start tries it again.
        QCOMPARE(AppSettings::value(AppSettings::StartPathKey).toString(), held);
    } else {
        w = &PriceFixture::start(f, PriceFixture::holdings());
        f.dialogs.setNextFileName(held);
        f.dialogs.expectMsgBox(refusal, Dialogs::Ok);
        ui(*w).mnuOpen->trigger();
        QCOMPARE(w->document().db().path(), f.appFolder() + "Prov.mdb");
        QCOMPARE(ui(*w).lstFonder->count(), 5);
    }
    QCOMPARE(f.dialogs.shown.last().code, int(Dialogs::OkExclamation));
    QCOMPARE(bytes(held), before);
    // A file that is not opened gets no copy of the day; the copying belongs to an opening that
    // succeeds.
    QVERIFY(DailyBackup::copiesOf(held, f.appFolder()).isEmpty());
    // Once the other window has let it go, it opens.
    otherWindow.unlock();
    f.dialogs.setNextFileName(held);
    ui(*w).mnuOpen->trigger();
    QCOMPARE(w->document().db().path(), held);
    f.expectNoOpenDialogs();
}

void TestFundFiles::deleteAsksBeforeGoingPastTheTrash_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("Nej") << int(Dialogs::No);
    QTest::newRow("Ja") << int(Dialogs::Yes);
}

void TestFundFiles::deleteAsksBeforeGoingPastTheTrash() {
    QFETCH(int, answer);
    WindowFixture f;
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    const QString path = f.makeFundFile("Bort.mdb");
    QSqlDatabase::database("check-Bort.mdb").close();
    const QByteArray before = bytes(path);
    // No trash folder can be made, where the desktop's trash belongs.
    QFile blocker(f.appFolder() + "../Trash");
    // An ordinary file named "Trash" where the trash folder should be: no folder of that name can
    // be created while it stands there.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QTemporaryDir working;
    const QString oldWorking = QDir::currentPath();
    // An empty working directory for the length of the command, so that anything dropped there by
    // way of a relative path would be seen.
    QDir::setCurrent(working.path());
    f.dialogs.setNextFileName(path);
    f.dialogs.expectMsgBox("Du håller på att ta bort en Fondfil !", Dialogs::Yes);
    f.dialogs.expectMsgBox("kommer att raderas !", Dialogs::Yes);
    f.dialogs.expectMsgBox("Filen " + path + " kan inte flyttas till papperskorgen. Radera den för gott?",
                           answer);
    ui(w).mnuRadera->trigger();
    // Put back before the first check, since a failed check leaves the function at once and later
    // tests would then run in a folder that has been removed.
    QDir::setCurrent(oldWorking);

    QCOMPARE(f.dialogs.shown.last().code, int(Dialogs::YesNoExclamationNoDefault));
    // Only a third "Ja" deletes for good. After "Nej" the file is untouched, although both earlier
    // questions were answered "Ja".
    if (answer == Dialogs::No)
        QCOMPARE(bytes(path), before);
    else
        QVERIFY(!QFileInfo::exists(path));
    // Hidden is needed to see dot files, and NoDotAndDotDot keeps "." and ".." from counting as
    // content.
    QVERIFY(QDir(working.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    f.expectNoOpenDialogs();
}

void TestFundFiles::failedCopyOfTheDayIsTold() {
    WindowFixture f;
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    const QString other = f.makeFundFile("Andra.mdb", PriceFixture::holdings());
    QSqlDatabase::database("check-Andra.mdb").close();
    // Where the day's copies of the file go, something else stands.
    QString folder = DailyBackup::folderFor(other, f.appFolder());
    // Cuts off the closing "/", since the path is to be used as the name of a file.
    folder.chop(1);
    // Only the folder above is made; the last part of the path is then taken by a plain file, and
    // the folder for the copies can't be created.
    QDir().mkpath(QFileInfo(folder).absolutePath());
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    f.dialogs.setNextFileName(other);
    f.dialogs.expectMsgBox("Dagens säkerhetskopia av fondfilen kunde inte skrivas" + CrLf + CrLf + other,
                           Dialogs::Ok);
    ui(w).mnuOpen->trigger();

    QCOMPARE(f.dialogs.shown.size(), 1);
    QCOMPARE(f.dialogs.shown.last().code, int(Dialogs::OkExclamation));
    QVERIFY(f.dialogs.shown.last().text.contains("FonderLogg.txt"));
    // A failed copy is told but does not stand in the way: the chosen file is opened all the same.
    QCOMPARE(w.document().db().path(), other);
    QFile log(f.appFolder() + "FonderLogg.txt");
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The message box points to the log by name, and the log says which file it was.
    QVERIFY(QString::fromUtf8(log.readAll()).contains("Säkerhetskopian av " + other + " misslyckades"));
    f.expectNoOpenDialogs();
}

void TestFundFiles::longNamesCanBeSavedAs_data() {
    QTest::addColumn<bool>("saveAs");
    QTest::newRow("Spara som..") << true;
    QTest::newRow("Ny Fondfil") << false;
}

void TestFundFiles::longNamesCanBeSavedAs() {
    QFETCH(bool, saveAs);
    WindowFixture f;
    FrmVesk& w = PriceFixture::start(f, PriceFixture::holdings());
    // Linux file systems commonly allow 255 bytes in a name. A temporary name made by adding to
    // this one would break that: "." before it and ".12345.99.part" after it give 1 + 245 + 14 =
    // 260.
    const QString target = f.appFolder() + QString(241, 'L') + ".mdb"; // 245 characters, a legal name
    f.dialogs.setNextFileName(target);
    if (!saveAs) f.dialogs.expectMsgBox("Vill du Öppna med den Nya filen  ?", Dialogs::No);
    (saveAs ? ui(w).mnuSaveAs : ui(w).mnuNew)->trigger();

    QVERIFY(FundDb::isFundFile(target));
    // "Spara som.." carries over the five holdings, while "Ny Fondfil" gives an empty fund file.
    QCOMPARE(tableRows(target, "FONDDATA").size(), saveAs ? 5 : 0);
    QVERIFY(hiddenAndPartFiles(f.appFolder()).isEmpty());
    f.expectNoOpenDialogs();
}

void TestFundFiles::startRemovesLeftoversOfEndedPrograms() {
    WindowFixture f;
    const QString start = f.makeFundFile("Prov.mdb", PriceFixture::holdings());
    QSqlDatabase::database("check-Prov.mdb").close();
    f.setStartSettings(start, "1");
    // A program killed while it wrote a copy, and another window that is writing one now.
    const auto copyOfStart = [&start](const QString& temp) { QFile::copy(start, temp); };
    // Both programs have noted their temporary file in the program folder. The flag separates
    // them: the first has ended, the second goes on running until stop() is called.
    NotingProgram killed(f.appFolder(), start, false, copyOfStart);
    NotingProgram writing(f.appFolder(), start, true, copyOfStart);
    // The journal SQLite may leave beside a temporary has to go together with it, though only the
    // temporary itself was noted.
    QFile::copy(killed.temp(), killed.temp() + "-journal");
    // Named as the killed program's temporaries, but noted by none: the user's, or another machine's.
    const QString unnoted = f.appFolder() + QString(".Prov.mdb.%1.99.part").arg(killed.pid());
    QVERIFY(QFile::copy(start, unnoted));
    f.start();

    QStringList kept{QFileInfo(unnoted).fileName(), QFileInfo(writing.temp()).fileName()};
    // Both names begin alike and go on with a process id, so which one comes first varies from run
    // to run; hiddenAndPartFiles returns its names sorted.
    kept.sort();
    QCOMPARE(hiddenAndPartFiles(f.appFolder()), kept);
    // The start file, whose name is part of the leftovers' names, must come through the clearing
    // whole.
    QVERIFY(FundDb::isFundFile(start));
    // Once the other window has ended, the next start removes what it left.
    writing.stop();
    f.restart();
    // The file nobody noted is still there after a second start: the name alone is never reason
    // enough to remove it.
    QCOMPARE(hiddenAndPartFiles(f.appFolder()), QStringList{QFileInfo(unnoted).fileName()});
    f.expectNoOpenDialogs();
}

QTEST_MAIN(TestFundFiles)
#include "tst_fundfiles.moc"
