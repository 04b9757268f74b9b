#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

/// The daily copies of fund files: the first time a fund file is opened on a day, a
/// consistent copy goes to its own folder under appFolder + "Säkerhetskopior/".
namespace DailyBackup {

/// How many copies of each fund file are kept.
inline const int Kept = 14;

/// appFolder + "Säkerhetskopior/" (appFolder ends in "/").
QString folder(const QString& appFolder);
/// The folder of the copies of one fund file: its name and a mark of its full path.
QString folderFor(const QString& path, const QString& appFolder);
/// The copies of one fund file, oldest first: the regular files "<name> <yyyy-mm-dd>.mdb" in its
/// folder, nothing else that lies there.
QStringList copiesOf(const QString& path, const QString& appFolder);
/// Today's copy of one fund file, written on a thread of its own. From its start to its end it
/// holds a read lock on the file, so that a write of the program waits for it: the copy is the
/// file as it was when opened, and counts only once it is complete and synced under its name.
/// Then all but the last Kept copies go. Belongs to the window's thread.
class Job {
public:
    ~Job(); // waits for the copy
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    /// Waits for the copy; false, and why in error, when it failed (it left nothing behind).
    bool wait(QString* error = nullptr);

private:
    Job();
    struct Private;
    std::unique_ptr<Private> d;
    friend std::unique_ptr<Job> start(const QString&, const QString&, const QDate&, QString*,
                                      std::function<void()>);
};

/// Starts today's copy of the fund file at path; finished runs on the copy's thread when it
/// ends. Nothing (and no error) when the file has today's copy or lies inside the backup
/// folder; nothing and why in error when the copy cannot begin.
std::unique_ptr<Job> start(const QString& path, const QString& appFolder, const QDate& today,
                           QString* error = nullptr, std::function<void()> finished = {});
/// Waits for every copy being written; true when there was one.
bool waitForRunning();
/// Writes today's copy as start does and waits for it. A copy that fails leaves nothing
/// behind and says why in error.
bool make(const QString& path, const QString& appFolder, const QDate& today, QString* error = nullptr);

} // namespace DailyBackup
