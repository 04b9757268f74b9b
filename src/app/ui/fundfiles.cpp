#include "fundfiles.h"

#include "app/frmvesk.h"
#include "app/panels.h"
#include "app/startup.h"
#include "diagram/ui/diagramview.h"
#include "holdings/ui/holdings.h"
#include "model/dailybackup.h"
#include "model/fundfile.h"
#include "model/fundfileops.h"
#include "model/fundlock.h"
#include "model/jetfile.h"
#include "platform/appsettings.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/panel.h"
#include "tools/ui/tools.h"
#include "tools/writelog.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QSqlQuery>

namespace {

const char* const Filter = "Access97 mdb (*.mdb)";
const QString CrLf = QStringLiteral("\r\n");

} // namespace

FundFiles::FundFiles(FrmVesk& w) : w(w) {
    QObject::connect(w.mnuNew, &QAction::triggered, &w, [this] { mnuNew_Click(); });
    QObject::connect(w.mnuOpen, &QAction::triggered, &w, [this] { mnuOpen_Click(); });
    QObject::connect(w.mnuStartFile, &QAction::triggered, &w, [this] { mnuStartFile_Click(); });
    QObject::connect(w.mnuSaveAs, &QAction::triggered, &w, [this] { mnuSaveAs_Click(); });
    QObject::connect(w.mnuRadera, &QAction::triggered, &w, [this] { mnuRadera_Click(); });
}

FileDialogOptions FundFiles::options(const QString& title) const {
    FileDialogOptions o;
    o.title = title;
    o.filter = QString::fromUtf8(Filter);
    o.folder = w.st.AppFolder;
    o.defaultSuffix = QStringLiteral("mdb");
    return o;
}

QString FundFiles::askFileName(bool save, FileDialogOptions o) {
    const QString chosen = save ? Dialogs::instance().saveFileName(o) : Dialogs::instance().openFileName(o);
    if (chosen.isEmpty()) return QString();
    m_fileName = chosen;
    return QFileInfo(chosen).absoluteFilePath();
}

bool FundFiles::isInUse(const QString& path) const {
    return w.fundDb.isOpen() && FundFileOps::sameFile(path, w.fundDb.path());
}

bool FundFiles::refuseTarget(const QString& path, bool deleting) {
    const QString templatePath = w.st.AppFolder + QStringLiteral("Db0.dat");
    const QString what = deleting ? QStringLiteral("raderas") : QStringLiteral("skrivas över");
    QString why;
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
    if (MsgBox(QStringLiteral("Vill du Öppna med den Nya filen  ?"), Dialogs::YesNoQuestion, path) ==
        Dialogs::Yes)
        mnuOpen_Click();
}

void FundFiles::mnuStartFile_Click() {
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
        if (w.st.ViewMode == 0) w.st.ViewMode = 1;
        AppSettings::setValue(AppSettings::StartPathKey, path);
        AppSettings::setValue(AppSettings::StartXKey, QString::number(w.st.ViewMode));
        return;
    }
    if (!prepareToOpen(path) || !switchTo(path)) return;
    showOpenedFile();
}

bool FundFiles::prepareToOpen(const QString& path) {
    if (!isInUse(path) && FundLock::isHeldElsewhere(path))
        return refuse(path, FundDb::refusalText(FundDb::Refusal::InUse));
    if (JetFile::isJet(path)) {
        if (!JetFile::isFundFile(path))
            return refuse(path, FundDb::refusalText(FundDb::Refusal::NoFundTables));
        if (!convertJet(path)) return false; // declined, or failed with its own message
    }
    if (QString why; !FundDb::isFundFile(path, &why)) return refuse(path, why);
    // The day's copy is taken before anything writes to the file: it holds the file until it is done.
    waitForBackup();
    QString error;
    const int backup = ++m_backupNumber;
    // A failure is told once the copy is done, or when anything waits for it first.
    m_backup = DailyBackup::start(path, w.st.AppFolder, Clock::today(), &error, [this, backup] {
        QMetaObject::invokeMethod(
            &w,
            [this, backup] {
                if (backup == m_backupNumber) waitForBackup();
            },
            Qt::QueuedConnection);
    });
    m_backupPath = path;
    if (!error.isEmpty()) backupFailed(path, error);
    return true;
}

void FundFiles::waitForBackup() {
    if (!m_backup) return;
    QString error;
    const bool ok = m_backup->wait(&error);
    m_backup.reset();
    if (!ok) backupFailed(m_backupPath, error);
}

void FundFiles::backupFailed(const QString& path, const QString& error) {
    WriteLog(w.st.AppFolder,
             QStringLiteral("Säkerhetskopian av ") + path + QStringLiteral(" misslyckades: ") + error);
    MsgBox(QStringLiteral("Dagens säkerhetskopia av fondfilen kunde inte skrivas") + CrLf + CrLf + path +
               CrLf + CrLf +
               QStringLiteral("Orsaken står i FonderLogg.txt (till exempel en full disk). Fondfilen "
                              "öppnas ändå."),
           Dialogs::OkExclamation);
}

bool FundFiles::convertJet(const QString& path) {
    if (!JetFile::isFundFile(path)) return false;
    const QString kept = QFileInfo(JetFile::originalPath(path)).fileName();
    const QString question =
        QStringLiteral("Filen ") + path + QStringLiteral(" är en fondfil från den gamla Access-versionen.") +
        CrLf + CrLf +
        QStringLiteral("Den görs om till programmets eget format: en ny fondfil med alla innehav och kurser "
                       "tar dess plats, och originalet sparas oförändrat bredvid den som ") +
        kept + QStringLiteral(".") + CrLf + CrLf + QStringLiteral("Vill du göra om filen ?");
    if (MsgBox(question, Dialogs::YesNoQuestion) != Dialogs::Yes) return false;
    QString error;
    if (JetFile::convert(path, nullptr, &error)) return true;
    MsgBox(QStringLiteral("Filen kunde inte göras om") + CrLf + CrLf + path + CrLf + CrLf +
               QStringLiteral("Originalet är oförändrat."),
           Dialogs::OkExclamation);
    return false;
}

bool FundFiles::switchTo(const QString& path) {
    // The chosen file is opened before the one in use is closed, so a failure keeps the old one.
    w.dtaBasData.clear();
    w.dtaPlott.clear();
    w.dtaSQL.clear();
    const bool opened = w.fundDb.open(path);
    if (opened) w.st.StartPath = path;
    w.startUp->bindDataControls();
    if (!opened) refuse(path, w.fundDb.lastError().text());
    return opened;
}

bool FundFiles::refuse(const QString& path, const QString& why) {
    MsgBox(QStringLiteral("Fondfilen kunde inte öppnas") + CrLf + CrLf + path + CrLf + CrLf + why,
           Dialogs::OkExclamation);
    return false;
}

void FundFiles::showOpenedFile() {
    const QString fileName = QFileInfo(w.st.StartPath).fileName();
    if (w.dtaBasData->isEmpty()) {
        // A new file: the holdings panel, so that the first holding can be typed.
        w.lstFonder->clear();
        w.st.CurveIds = {0};
        w.picDiagram->cls();
        w.panels->ClearFundInfo();
        w.lblRubrik->setText("Du arbetar med " + fileName.left(std::max<int>(0, fileName.size() - 4)));
        if (!w.panBasData->isVisible())
            w.panels->cmdVeskData_Click();
        else
            w.holdings->enterMode(true);
        return;
    }
    w.st.ActivateDone = false;
    w.lstFonder->clear();
    w.panels->ClearFundInfo();
    w.imgColor->hide();
    w.imgGrafNr->hide();
    w.triggerActivate();
    QCoreApplication::processEvents();
    w.panListFonder->show();
    w.panListFonder->raise();
    QSqlQuery count(w.fundDb.db());
    const qint64 points = count.exec(QStringLiteral("SELECT count(*) FROM PLOTTDATA")) && count.next()
                              ? count.value(0).toLongLong()
                              : 0;
    w.tools->showPointCount(points);
}

void FundFiles::mnuSaveAs_Click() {
    FileDialogOptions o = options(QStringLiteral("    Spara som..."));
    o.confirmOverwrite = true;
    const QString path = askFileName(true, o);
    if (path.isEmpty()) return;
    if (isInUse(path)) return; // already holds exactly what would be written
    if (refuseTarget(path, false)) return;
    QString error;
    if (FundFileOps::saveAs(w.fundDb.db(), path, &error)) return;
    MsgBox(QStringLiteral("Filen Sparades Inte") + CrLf + CrLf + path, Dialogs::OkExclamation);
}

void FundFiles::mnuRadera_Click() {
    FileDialogOptions o = options(QStringLiteral("        Raderar denna fil"));
    o.filter = QStringLiteral("Access mdb (*.mdb)");
    o.fileName = m_fileName;
    const QString path = askFileName(false, o);
    if (path.isEmpty()) return;
    if (MsgBox(QStringLiteral("Du håller på att ta bort en Fondfil !") + CrLf + CrLf +
                   QStringLiteral("Är detta riktigt ?"),
               Dialogs::YesNoQuestionNoDefault) != Dialogs::Yes)
        return;
    if (MsgBox(QStringLiteral("Fil  ") + path + QStringLiteral("  kommer att raderas !") + CrLf + CrLf +
                   QStringLiteral("Är detta riktigt ?"),
               Dialogs::YesNoExclamationNoDefault) != Dialogs::Yes)
        return;
    if (isInUse(path)) {
        MsgBox(QStringLiteral("Filen Raderades Inte") + CrLf + CrLf + QStringLiteral("Filen är Öppen"),
               Dialogs::OkOnly);
        return;
    }
    if (refuseTarget(path, true)) return;
    if (FundFileOps::moveToTrash(path) != FundFileOps::Trashed::Refused) return;
    // The help promises the trash: going past it is the user's own choice.
    if (MsgBox(QStringLiteral("Filen ") + path +
                   QStringLiteral(" kan inte flyttas till papperskorgen. Radera den för gott?"),
               Dialogs::YesNoExclamationNoDefault) == Dialogs::Yes)
        FundFileOps::removeForGood(path);
}
