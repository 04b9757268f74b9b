#pragma once

#include "fundlock.h"
#include "jetchild.h"

#include <QString>
#include <functional>
#include <memory>

/// Fund files of the old Access program (Jet 3 and Jet 4 databases).
namespace JetFile {

/// True when the file's content starts as a Jet 3 or Jet 4 database does; reads only the head.
bool isJet(const QString& path);
/// The name beside path under which a conversion keeps the original: "Mina.mdb"
/// gives "Mina (Access-original).mdb", numbered when that name is taken.
QString originalPath(const QString& path);

} // namespace JetFile

/// An old Access fund file read once, in a child process (JetChild), into a new fund file
/// beside it. The Access file is held as a fund file in use from the start (FundLock), and
/// the new file from the end of the reading, so no other program window reads or takes
/// either meanwhile. Until commit() nothing the user sees has changed; a conversion that is
/// not committed removes what it wrote. The original is never written to.
class JetConversion {
public:
    /// Starts reading the Access file at path (a link is followed to the file it names);
    /// the reading runs while the thread's events run. What asks for its outcome waits for it.
    explicit JetConversion(const QString& path);
    ~JetConversion();
    JetConversion(const JetConversion&) = delete;
    JetConversion& operator=(const JetConversion&) = delete;

    bool isRunning() const { return m_reading && m_reading->isRunning(); }
    /// Runs done (on the thread's events) once the reading has ended; at once when it has.
    void whenFinished(QObject* context, const std::function<void()>& done);
    /// Stops the reading; the outcome is Cancelled.
    void cancel();

    JetChild::Outcome outcome() const { return result().outcome; }
    bool isReady() const { return outcome() == JetChild::Outcome::Converted; }
    /// Why the file is refused, as the user reads it ("Filen är skadad." ...); empty when it
    /// is ready, cancelled, or when only the writing of the new file failed.
    QString refusal() const;
    /// The cause in English, for the log; empty when there is nothing to log.
    QString detail() const { return result().detail; }

    /// Keeps the original at JetFile::originalPath, which *keptAs receives, and puts the new
    /// fund file in its place, held for the opening that follows (FundLock::passOn). On
    /// failure nothing has changed.
    bool commit(QString* keptAs = nullptr, QString* error = nullptr);

private:
    const JetChild::Result& result() const;

    QString m_path;     // the file itself, links followed
    QString m_temp;     // the new fund file until commit
    FundLock m_lock;    // the Access file, while it is read and the answer awaited
    FundLock m_newLock; // the new fund file, once it is read
    bool m_inUse = false;
    std::unique_ptr<JetChild::Reading> m_reading;
    JetChild::Result m_result; // when nothing was read
    bool m_committed = false;
};
