#pragma once

#include "jetchild.h"

#include <QString>

/// Fund files of the old Access program (Jet 3 and Jet 4 databases).
namespace JetFile {

/// True when the file's content starts as a Jet 3 or Jet 4 database does; reads only the head.
bool isJet(const QString& path);
/// The name beside path under which a conversion keeps the original: "Mina.mdb"
/// gives "Mina (Access-original).mdb", numbered when that name is taken.
QString originalPath(const QString& path);

} // namespace JetFile

/// An old Access fund file read once, in a child process (JetChild), into a new fund file
/// beside it. Until commit() nothing the user sees has changed; a conversion that is not
/// committed removes what it wrote. The original is never written to.
class JetConversion {
public:
    /// Reads the Access file at path (a link is followed to the file it names).
    explicit JetConversion(const QString& path);
    ~JetConversion();
    JetConversion(const JetConversion&) = delete;
    JetConversion& operator=(const JetConversion&) = delete;

    JetChild::Outcome outcome() const { return m_result.outcome; }
    bool isReady() const { return outcome() == JetChild::Outcome::Converted; }
    /// Why the file is refused, as the user reads it ("Filen är skadad." ...); empty when it
    /// is ready, or when only the writing of the new file failed.
    QString refusal() const;
    /// The cause in English, for the log.
    QString detail() const { return m_result.detail; }

    /// Keeps the original at JetFile::originalPath, which *keptAs receives, and puts the new
    /// fund file in its place. On failure nothing has changed.
    bool commit(QString* keptAs = nullptr, QString* error = nullptr);

private:
    QString m_path; // the file itself, links followed
    QString m_temp; // the new fund file until commit
    JetChild::Result m_result;
    bool m_committed = false;
};
