#pragma once

#include "platform/ui/windowparts.h"

#include "model/dailybackup.h"

#include <QString>
#include <QVector>
#include <memory>

class JetConversion;
class QAction;
struct FileDialogOptions;

/// The "Arkiv" commands on fund files: new, open, start file, save as and delete;
/// and what every opening of a fund file does first (old Access files, daily copy).
class FundFiles : private WindowPart {
public:
    /// Connects the commands of the "Arkiv" menu.
    explicit FundFiles(const WindowParts& p);

    void mnuNew_Click();
    void mnuOpen_Click();
    void mnuStartFile_Click();
    void mnuSaveAs_Click();
    void mnuRadera_Click();
    /// Opens the fund file at path as "Öppna" does once it is chosen, and puts it first in the list
    /// of files opened last.
    void openFile(const QString& path);

    /// Makes the file at path ready to be opened: converts an old Access fund file
    /// (after asking) and writes the day's copy. False when it is not to be opened.
    bool prepareToOpen(const QString& path);
    /// Says which file could not be opened and why; false.
    bool refuse(const QString& path, const QString& why);
    /// Waits for the day's copy being written, if any (it is told when it failed).
    void waitForBackup();
    /// True when path names the fund file in use.
    bool isInUse(const QString& path) const;
    /// Refuses, with a message, to write over the program's template, or to write over or
    /// delete a file another program window holds; false when allowed.
    bool refuseTarget(const QString& path, bool deleting);

private:
    FileDialogOptions options(const QString& title) const;
    QString askFileName(bool save, FileDialogOptions options);
    bool convertJet(const QString& path);
    /// Shows that the Access file is being read, until it is or Avbryt stops it.
    void waitForReading(JetConversion& conversion);
    bool switchTo(const QString& path);
    void showOpenedFile();
    void openRecent(const QString& path);
    /// The "Arkiv" menu's list of the files opened last, as the settings hold it.
    void showRecentFiles();

    QAction* mnuNew = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuRadera = nullptr;
    QAction* mnuStartFile = nullptr;
    QVector<QAction*> mnuRecent;
    /// Starts the day's copy of the file about to be opened, once the copy under way is done.
    void startBackup(const QString& path);
    void backupFailed(const QString& path, const QString& error);

    std::unique_ptr<DailyBackup::Job> m_backup; // the day's copy of the file opened last
    QString m_backupPath;
    int m_backupNumber = 0;
    bool m_startMode = false;
    QString m_fileName; // what the common dialog held last
};
