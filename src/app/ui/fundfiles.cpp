#include "fundfiles.h"

#include "document/funddocument.h"
#include "document/windowstate.h"
#include "filedrop.h"
#include "model/dailybackup.h"
#include "model/fundfile.h"
#include "model/fundfileops.h"
#include "model/fundlock.h"
#include "model/jetfile.h"
#include "platform/appsettings.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/recentfiles.h"
#include "platform/ui/controls.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/panel.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/windowparts.h"
#include "platform/ui/windowroutines.h"
#include "tools/writelog.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>

namespace {

const char* const Filter = "Access97 mdb (*.mdb)";
const QString CrLf = QStringLiteral("\r\n");

} // namespace

FundFiles::FundFiles(const WindowParts& p) : WindowPart(p) {
    mnuNew = Controls::action(c.window, "mnuNew", "Ny Fondfil", QKeySequence("Ctrl+N"));
    mnuOpen = Controls::action(c.window, "mnuOpen", "Öppna", QKeySequence("Ctrl+O"));
    mnuSaveAs = Controls::action(c.window, "mnuSaveAs", "Spara som..", QKeySequence("Ctrl+S"));
    mnuRadera = Controls::action(c.window, "mnuRadera", "Radera Fondfil", QKeySequence("Ctrl+R"));
    mnuStartFile = Controls::action(c.window, "mnuStartFile", "Starta Med...");
    // A file that can only be read is said so once, when it is opened.
    QObject::connect(&doc, &FundDocument::fileOpened, c.window, [this] {
        if (doc.isReadOnly()) MsgBox(doc.readOnlyText(), Dialogs::OkExclamation);
    });
    QObject::connect(mnuNew, &QAction::triggered, c.window, [this] { mnuNew_Click(); });
    QObject::connect(mnuOpen, &QAction::triggered, c.window, [this] { mnuOpen_Click(); });
    QObject::connect(mnuStartFile, &QAction::triggered, c.window, [this] { mnuStartFile_Click(); });
    QObject::connect(mnuSaveAs, &QAction::triggered, c.window, [this] { mnuSaveAs_Click(); });
    QObject::connect(mnuRadera, &QAction::triggered, c.window, [this] { mnuRadera_Click(); });
    // The fund files opened last, each a command of its own that opens it again.
    for (int i = 0; i < RecentFiles::Count; ++i) {
        QAction* recent = Controls::action(c.window, QStringLiteral("mnuRecent%1").arg(i + 1), QString());
        QObject::connect(recent, &QAction::triggered, c.window,
                         [this, recent] { openRecent(recent->data().toString()); });
        mnuRecent << recent;
    }
    showRecentFiles();
    // A fund file dropped on the window opens as with "Öppna".
    new FileDrop(c.window, [this](const QString& path) { openFile(path); });
}

void FundFiles::openFile(const QString& path) {
    if (!prepareToOpen(path) || !switchTo(path)) return;
    showOpenedFile();
    RecentFiles::add(path);
    showRecentFiles();
}

void FundFiles::openRecent(const QString& path) {
    // A file moved or deleted since is refused and leaves the list.
    if (!QFileInfo(path).isFile()) {
        MsgBox(QStringLiteral("Filen ") + path + CrLf +
                   QStringLiteral("finns inte längre och tas bort ur listan."),
               Dialogs::OkExclamation);
        RecentFiles::remove(path);
        showRecentFiles();
        return;
    }
    openFile(path);
}

void FundFiles::showRecentFiles() {
    const QStringList paths = RecentFiles::list();
    for (int i = 0; i < mnuRecent.size(); ++i) {
        QAction* recent = mnuRecent[i];
        const QString path = paths.value(i);
        recent->setVisible(!path.isEmpty());
        recent->setData(path);
        // The name as it stands: an ampersand in it is no letter's mark.
        recent->setText(QStringLiteral("&%1 ").arg(i + 1) +
                        QFileInfo(path).fileName().replace(QLatin1Char('&'), QStringLiteral("&&")));
        recent->setToolTip(path);
        recent->setWhatsThis(QStringLiteral("Öppnar fondfilen ") + path);
    }
}

// Built anew for each dialog, because StartUp::Form_Load sets AppFolder only after this object
// exists. Callers add their own flags to the copy they get.
FileDialogOptions FundFiles::options(const QString& title) const {
    FileDialogOptions o;
    o.title = title;
    o.filter = QString::fromUtf8(Filter);
    o.folder = st.AppFolder;
    o.defaultSuffix = QStringLiteral("mdb");
    return o;
}

// Returns an absolute path, or an empty string when the dialog was cancelled, which callers take
// as the end of the command. Cancelling leaves m_fileName as it was.
QString FundFiles::askFileName(bool save, FileDialogOptions o) {
    const QString chosen = save ? Dialogs::instance().saveFileName(o) : Dialogs::instance().openFileName(o);
    if (chosen.isEmpty()) return QString();
    // Remembered across commands: mnuRadera_Click suggests the last file chosen in any of these
    // dialogs.
    m_fileName = chosen;
    return QFileInfo(chosen).absoluteFilePath();
}

bool FundFiles::isInUse(const QString& path) const {
    return doc.isOpen() && FundFileOps::sameFile(path, doc.path());
}

// Returns true when the file must be left alone, and has then told the user why. The template test
// applies to overwriting only, the lock test to both uses.
bool FundFiles::refuseTarget(const QString& path, bool deleting) {
    const QString templatePath = st.AppFolder + QStringLiteral("Db0.dat");
    const QString what = deleting ? QStringLiteral("raderas") : QStringLiteral("skrivas över");
    QString why;
    // The second comparison looks at path text alone, so it also matches when no file exists at
    // the template's path.
    if (!deleting && (FundFileOps::sameFile(path, templatePath) ||
                      QFileInfo(path).absoluteFilePath() == QFileInfo(templatePath).absoluteFilePath()))
        why = QStringLiteral(" är programmets mall för nya fondfiler och kan inte skrivas över.");
    else if (FundLock::isHeldElsewhere(path))
        why = QStringLiteral(" är öppen i ett annat programfönster av Vesk Fonder och kan inte ") + what +
              QLatin1Char('.');
    if (why.isEmpty()) return false;
    MsgBox(QStringLiteral("Filen ") + path + why, Dialogs::OkExclamation);
    return true;
}

void FundFiles::mnuNew_Click() {
    FileDialogOptions o = options(QStringLiteral("    Lägg upp Ny tom  och Spara som..."));
    o.confirmOverwrite = true;
    const QString path = askFileName(true, o);
    if (path.isEmpty()) return;
    // The file in use is never replaced, though the system would allow it.
    if (isInUse(path) || refuseTarget(path, false)) return;
    // From the program's own template: a damaged copy in the program folder never spreads.
    if (!FundFile::createTemplate(path)) return;
    QCoreApplication::processEvents();
    // Yes leads to the ordinary open dialog, where the file is chosen like any other and passes
    // the same checks.
    if (MsgBox(QStringLiteral("Vill du Öppna med den Nya filen  ?"), Dialogs::YesNoQuestion, path) ==
        Dialogs::Yes)
        mnuOpen_Click();
}

void FundFiles::mnuStartFile_Click() {
    // Passes the purpose to mnuOpen_Click, which serves both menu items.
    m_startMode = true;
    mnuOpen_Click();
}

void FundFiles::mnuOpen_Click() {
    const bool startMode = m_startMode;
    m_startMode = false; // the start mode lasts for this run only
    FileDialogOptions o = options(startMode ? QStringLiteral("      StartFil skall vara..")
                                            : QStringLiteral("      Öppna FondFil"));
    o.mustExist = true;
    const QString path = askFileName(false, o);
    if (path.isEmpty()) return;

    if (startMode) {
        if (st.ViewMode == 0) st.ViewMode = 1;
        AppSettings::setValue(AppSettings::StartPathKey, path);
        AppSettings::setValue(AppSettings::StartXKey, QString::number(st.ViewMode));
        return;
    }
    openFile(path);
}

bool FundFiles::prepareToOpen(const QString& path) {
    if (!isInUse(path) && FundLock::keepsOut(path))
        return refuse(path, FundDb::refusalText(FundDb::Refusal::InUse));
    // Refused, declined, or failed with its own message.
    if (JetFile::isJet(path) && !convertJet(path)) return false;
    if (QString why; !FundDb::isFundFile(path, &why)) return refuse(path, why);
    // The day's copy is taken before anything writes to the file: it holds the file until it is done.
    startBackup(path);
    return true;
}

void FundFiles::startBackup(const QString& path) {
    // Finishes the previous copy and reports its failure before m_backup and m_backupPath are
    // overwritten.
    waitForBackup();
    QString error;
    // The number tells a late notice from a current one. If copy 1 ends and its notice is still
    // queued when copy 2 starts, the notice carries 1 while m_backupNumber is 2, and it is
    // ignored. Without the test it would make the window wait for copy 2.
    const int backup = ++m_backupNumber;
    // A failure is told once the copy is done, or when anything waits for it first.
    m_backup = DailyBackup::start(path, st.AppFolder, Clock::today(), &error, [this, backup] {
        QMetaObject::invokeMethod(
            c.window,
            [this, backup] {
                if (backup == m_backupNumber) waitForBackup();
            },
            Qt::QueuedConnection);
    });
    // Kept because a failure may be reported long after this call has returned.
    m_backupPath = path;
    // An error already known at the start is told at once.
    if (!error.isEmpty()) backupFailed(path, error);
}

// Blocks until the copy is done, and does nothing when none is pending. Form_Unload relies on this
// before it closes the document.
void FundFiles::waitForBackup() {
    if (!m_backup) return;
    QString error;
    const bool ok = m_backup->wait(&error);
    // Cleared before the failure is told: a queued notice that arrives while the message is up
    // then finds nothing to wait for, and the failure is reported once.
    m_backup.reset();
    if (!ok) backupFailed(m_backupPath, error);
}

void FundFiles::backupFailed(const QString& path, const QString& error) {
    // Logged first, since the message sends the user to the log for the reason.
    WriteLog(st.AppFolder,
             QStringLiteral("Säkerhetskopian av ") + path + QStringLiteral(" misslyckades: ") + error);
    MsgBox(QStringLiteral("Dagens säkerhetskopia av fondfilen kunde inte skrivas") + CrLf + CrLf + path +
               CrLf + CrLf +
               QStringLiteral("Orsaken står i FonderLogg.txt (till exempel en full disk). Fondfilen "
                              "öppnas ändå."),
           Dialogs::OkExclamation);
}

// True only when the conversion was committed. Cancelling the reading or answering no ends it
// silently; the other failures show a message.
bool FundFiles::convertJet(const QString& path) {
    auto cannotConvert = [&path] {
        MsgBox(QStringLiteral("Filen kunde inte göras om") + CrLf + CrLf + path + CrLf + CrLf +
                   QStringLiteral("Originalet är oförändrat."),
               Dialogs::OkExclamation);
        return false;
    };
    // The Access file is read once, in a child process, into a new file that waits for the answer.
    JetConversion conversion(path);
    waitForReading(conversion);
    if (conversion.outcome() == JetChild::Outcome::Cancelled) return false;
    // The technical detail goes to the log only; the user gets the refusal or the general message
    // below.
    if (!conversion.isReady() && !conversion.detail().isEmpty())
        WriteLog(st.AppFolder, QStringLiteral("Access-filen ") + path +
                                   QStringLiteral(" kunde inte läsas: ") + conversion.detail());
    // A specific refusal takes precedence over the general text.
    if (!conversion.refusal().isEmpty()) return refuse(path, conversion.refusal());
    if (!conversion.isReady()) return cannotConvert();
    const QString kept = QFileInfo(JetFile::originalPath(path)).fileName();
    const QString question =
        QStringLiteral("Filen ") + path + QStringLiteral(" är en fondfil från den gamla Access-versionen.") +
        CrLf + CrLf +
        QStringLiteral("Den görs om till programmets eget format: en ny fondfil med alla innehav och kurser "
                       "tar dess plats, och originalet sparas oförändrat bredvid den som ") +
        kept + QStringLiteral(".") + CrLf + CrLf + QStringLiteral("Vill du göra om filen ?");
    if (MsgBox(question, Dialogs::YesNoQuestion) != Dialogs::Yes) return false;
    // cannotConvert returns false, so a failed commit shows its message and gives false in one
    // expression.
    return conversion.commit() || cannotConvert();
}

void FundFiles::waitForReading(JetConversion& conversion) {
    // A reading that has already ended needs no dialog.
    if (!conversion.isRunning()) return;
    // The window goes on answering and drawing while the child reads; Avbryt stops the child.
    QProgressDialog progress(QStringLiteral("Läser Access-filen …"), QStringLiteral("Avbryt"), 0, 0,
                             c.window);
    progress.setObjectName(QStringLiteral("dlgLaserAccess"));
    progress.setWindowTitle(QStringLiteral("Vesk Fonder"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // The dialog must not close or reset by itself; it stays until the loop below has ended.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QEventLoop reading;
    // Cancelling only asks the child to stop. The loop still ends through whenFinished, so the
    // outcome is settled when convertJet reads it.
    QObject::connect(&progress, &QProgressDialog::canceled, &reading, [&conversion] { conversion.cancel(); });
    conversion.whenFinished(&reading, [&reading] { reading.quit(); });
    progress.show();
    // Tested again because the child may have ended meanwhile: a quit sent before exec is lost,
    // and the loop would then never end.
    if (conversion.isRunning()) reading.exec();
    progress.hide();
}

bool FundFiles::switchTo(const QString& path) {
    // The chosen file is opened before the one in use is closed, so a failure keeps the old one.
    QString why;
    if (!doc.open(path, &why)) {
        // A panel that could not store what was typed has said so itself.
        if (!why.isEmpty()) refuse(path, why);
        return false;
    }
    // Changed only after success, since the title is made from it. The start file in the settings
    // is not touched.
    st.StartPath = path;
    return true;
}

// Always returns false, so that callers can report and fail in one statement, as
// StartUp::openStartFile also does.
bool FundFiles::refuse(const QString& path, const QString& why) {
    MsgBox(QStringLiteral("Fondfilen kunde inte öppnas") + CrLf + CrLf + path + CrLf + CrLf + why,
           Dialogs::OkExclamation);
    return false;
}

void FundFiles::showOpenedFile() {
    if (doc.basData()->isEmpty()) {
        // A new file: the holdings panel, so that the first holding can be typed (the diagram,
        // with no curve to draw, follows the file by itself). Its title, time window and scale
        // are the new file's, as for any file opened: nothing of the old file is left.
        c.lstFonder->clear();
        routines.ClearFundInfo();
        routines.reloadFundData();
        // The holdings panel follows the file by itself when it is open already.
        if (!st.holdingsMode) routines.cmdVeskData_Click();
        return;
    }
    st.ActivateDone = false;
    c.lstFonder->clear();
    routines.ClearFundInfo();
    c.imgColor->hide();
    c.imgGrafNr->hide();
    routines.reloadFundData();
    QCoreApplication::processEvents();
    c.panListFonder->show();
    c.panListFonder->raise();
    // The list shown takes the keys: an arrow moves to the next holding, Enter to its price.
    c.lstFonder->setFocus();
}

void FundFiles::mnuSaveAs_Click() {
    // The copy holds what is typed and not yet stored, as the file in use will.
    if (!doc.mayLeave()) return;
    FileDialogOptions o = options(QStringLiteral("    Spara som..."));
    o.confirmOverwrite = true;
    const QString path = askFileName(true, o);
    if (path.isEmpty()) return;
    if (isInUse(path)) return; // already holds exactly what would be written
    if (refuseTarget(path, false)) return;
    QString error;
    if (doc.saveCopyAs(path, &error)) return;
    MsgBox(QStringLiteral("Filen Sparades Inte") + CrLf + CrLf + path, Dialogs::OkExclamation);
}

void FundFiles::mnuRadera_Click() {
    FileDialogOptions o = options(QStringLiteral("        Raderar denna fil"));
    o.filter = QStringLiteral("Access mdb (*.mdb)");
    o.fileName = m_fileName;
    const QString path = askFileName(false, o);
    if (path.isEmpty()) return;
    // Both questions have No as default, so pressing Enter through them deletes nothing.
    if (MsgBox(QStringLiteral("Du håller på att ta bort en Fondfil !") + CrLf + CrLf +
                   QStringLiteral("Är detta riktigt ?"),
               Dialogs::YesNoQuestionNoDefault) != Dialogs::Yes)
        return;
    if (MsgBox(QStringLiteral("Fil  ") + path + QStringLiteral("  kommer att raderas !") + CrLf + CrLf +
                   QStringLiteral("Är detta riktigt ?"),
               Dialogs::YesNoExclamationNoDefault) != Dialogs::Yes)
        return;
    // Tested separately, because refuseTarget asks only about locks held elsewhere.
    if (isInUse(path)) {
        MsgBox(QStringLiteral("Filen Raderades Inte") + CrLf + CrLf + QStringLiteral("Filen är Öppen"),
               Dialogs::OkOnly);
        return;
    }
    if (refuseTarget(path, true)) return;
    // Any result but Refused ends the command here; only a refusal by the trash leads to the offer
    // of permanent deletion.
    if (FundFileOps::moveToTrash(path) != FundFileOps::Trashed::Refused) return;
    // The help promises the trash: going past it is the user's own choice.
    if (MsgBox(QStringLiteral("Filen ") + path +
                   QStringLiteral(" kan inte flyttas till papperskorgen. Radera den för gott?"),
               Dialogs::YesNoExclamationNoDefault) == Dialogs::Yes)
        FundFileOps::removeForGood(path);
}
