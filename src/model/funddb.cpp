#include "funddb.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace {

QAtomicInt connectionCounter;

QString nextConnectionName(const char* what) {
    return QStringLiteral("vesk_%1_%2").arg(QLatin1String(what)).arg(connectionCounter.fetchAndAddRelaxed(1));
}

// Every SQLite file starts with these 16 bytes; checking them first keeps SQLite away from other files.
bool hasSqliteHeader(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

QSqlError ownError(const QString& text) {
    return QSqlError(QString(), text, QSqlError::ConnectionError);
}

} // namespace

FundDb::FundDb() = default;

FundDb::~FundDb() {
    close();
}

bool FundDb::isFundFile(const QString& path, QString* why) {
    auto refuse = [why](const QString& text) {
        if (why) *why = text;
        return false;
    };
    const QFileInfo info(path);
    if (!info.exists()) return refuse(QStringLiteral("file does not exist: %1").arg(path));
    if (!info.isFile()) return refuse(QStringLiteral("not a file: %1").arg(path));
    if (!hasSqliteHeader(path)) return refuse(QStringLiteral("not an SQLite database: %1").arg(path));

    const QString name = nextConnectionName("check");
    bool found = false;
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE "
                                      "(type = 'table' AND upper(name) IN ('FONDDATA', 'PLOTTDATA')) OR "
                                      "(type = 'view' AND upper(name) = 'FR_FONDDATA')")) &&
                q.next()) {
                found = q.value(0).toInt() == 3;
                if (!found) error = QStringLiteral("the fund tables are missing: %1").arg(path);
            } else {
                error = q.lastError().text();
            }
            q.finish();
            db.close();
        } else {
            error = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return found ? true : refuse(error);
}

bool FundDb::open(const QString& path) {
    QString why;
    if (!isFundFile(path, &why)) {
        m_error = ownError(why);
        return false;
    }
    const QString name = nextConnectionName("fund");
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        opened = db.open();
        if (opened) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        } else {
            m_error = db.lastError();
        }
    }
    if (!opened) {
        QSqlDatabase::removeDatabase(name);
        return false;
    }
    close();
    m_connection = name;
    m_path = path;
    m_error = QSqlError();
    return true;
}

void FundDb::close() {
    if (m_connection.isEmpty()) return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
    m_path.clear();
}

bool FundDb::isOpen() const {
    return !m_connection.isEmpty() && QSqlDatabase::database(m_connection, false).isOpen();
}

QSqlDatabase FundDb::db() const {
    return m_connection.isEmpty() ? QSqlDatabase() : QSqlDatabase::database(m_connection, false);
}

bool FundDb::execute(const QString& sql, const QVariantList& params) {
    if (!isOpen()) {
        m_error = ownError(QStringLiteral("no fund file is open"));
        return false;
    }
    QSqlQuery q(db());
    if (!q.prepare(sql)) {
        m_error = q.lastError();
        return false;
    }
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params.at(i));
    if (!q.exec()) {
        m_error = q.lastError();
        return false;
    }
    m_error = QSqlError();
    return true;
}
