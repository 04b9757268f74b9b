#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariantList>

/// The open fund file: one SQLite connection of its own.
class FundDb {
public:
    FundDb();
    ~FundDb();
    FundDb(const FundDb&) = delete;
    FundDb& operator=(const FundDb&) = delete;

    /// Opens the fund file at path. A file that is no fund file (text, empty,
    /// a database without the fund tables) is refused and left unchanged; the
    /// file open before stays open then.
    bool open(const QString& path);
    void close();
    bool isOpen() const;
    QString path() const { return m_path; }
    QSqlDatabase db() const;

    /// Runs one statement with positional parameters.
    bool execute(const QString& sql, const QVariantList& params = {});
    QSqlError lastError() const { return m_error; }

    /// True when the file holds FONDDATA, PLOTTDATA and FR_FONDDATA; reads only.
    static bool isFundFile(const QString& path, QString* why = nullptr);

private:
    QString m_connection;
    QString m_path;
    QSqlError m_error;
};
