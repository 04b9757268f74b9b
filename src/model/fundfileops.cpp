#include "fundfileops.h"

#include "fundcolumns.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

QAtomicInt tempCounter;

bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

bool exec(QSqlQuery& q, const QString& sql, QString* error, const QVariantList& params = {}) {
    q.prepare(sql);
    for (const QVariant& p : params)
        q.addBindValue(p);
    if (q.exec()) return true;
    return fail(error, q.lastError().text());
}

// Copies both tables row for row into the attached copy, in one transaction.
bool copyRows(QSqlDatabase db, const QString& copy, QString* error) {
    QSqlQuery q(db);
    if (!exec(q, QStringLiteral("ATTACH DATABASE ? AS vesk_copy"), error, {copy})) return false;
    // A copy that fails is thrown away whole, so it needs no journal.
    exec(q, QStringLiteral("PRAGMA vesk_copy.journal_mode = OFF"), error);
    const QString fond = FundColumns::quotedList(FundColumns::fondData());
    const QString plott = FundColumns::quotedList(FundColumns::plottData());
    bool ok = db.transaction();
    if (!ok) fail(error, db.lastError().text());
    ok = ok && exec(q,
                    QStringLiteral("INSERT INTO vesk_copy.FONDDATA (%1) SELECT %1 FROM main.FONDDATA "
                                   "ORDER BY KontoId")
                        .arg(fond),
                    error);
    // Tables of the same columns in the same order are copied record by record, SQLite's fastest way.
    const bool sameColumns =
        exec(q,
             QStringLiteral(
                 "SELECT (SELECT group_concat(name) FROM pragma_table_info('PLOTTDATA', 'main')) IS "
                 "(SELECT group_concat(name) FROM pragma_table_info('PLOTTDATA', 'vesk_copy'))"),
             nullptr) &&
        q.next() && q.value(0).toInt() == 1;
    const QString points =
        sameColumns ? QStringLiteral("INSERT INTO vesk_copy.PLOTTDATA SELECT * FROM main.PLOTTDATA")
                    : QStringLiteral("INSERT INTO vesk_copy.PLOTTDATA (%1) SELECT %1 FROM "
                                     "main.PLOTTDATA ORDER BY rowid")
                          .arg(plott);
    ok = ok && exec(q, points, error);
    // The holdings' price addresses, a table of the program's own that older files lack.
    if (ok &&
        exec(q,
             QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = 'KURSADRESS'"),
             nullptr) &&
        q.next())
        ok = exec(q,
                  QStringLiteral("CREATE TABLE IF NOT EXISTS vesk_copy.KURSADRESS (KontoId INTEGER PRIMARY "
                                 "KEY, Adress TEXT)"),
                  error) &&
             exec(q,
                  QStringLiteral("INSERT OR REPLACE INTO vesk_copy.KURSADRESS SELECT KontoId, Adress FROM "
                                 "main.KURSADRESS"),
                  error);
    if (ok && !db.commit()) ok = fail(error, db.lastError().text());
    if (!ok) db.rollback();
    q.finish();
    q.exec(QStringLiteral("DETACH DATABASE vesk_copy"));
    return ok;
}

} // namespace

namespace FundFileOps {

bool sameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    std::error_code ec;
    const bool same = std::filesystem::equivalent(fsPath(a), fsPath(b), ec);
    return !ec && same;
}

QString writeTarget(const QString& path) {
    const QFileInfo info(path);
    const QString real = info.isSymLink() ? info.canonicalFilePath() : QString();
    return real.isEmpty() ? path : real;
}

QString tempPathBeside(const QString& path) {
    const QFileInfo target(path);
    QString temp;
    do {
        temp = target.absolutePath() + QStringLiteral("/.%1.%2.%3.part")
                                           .arg(target.fileName())
                                           .arg(getpid())
                                           .arg(tempCounter.fetchAndAddRelaxed(1));
    } while (QFileInfo::exists(temp));
    return temp;
}

bool replace(const QString& from, const QString& to, QString* error) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) return true;
    return fail(error, QStringLiteral("cannot write %1").arg(to));
}

bool copyFile(const QString& from, const QString& toPath, QString* error) {
    const QString to = writeTarget(toPath);
    const QString temp = tempPathBeside(to);
    QFile source(from);
    if (!source.copy(temp)) return fail(error, source.errorString());
    // The copy may keep read-only bits of its source; the user's file must stay writable.
    QFile::setPermissions(temp, QFile::permissions(temp) | QFile::WriteOwner | QFile::ReadOwner);
    if (!replace(temp, to, error)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

bool saveAs(const QSqlDatabase& source, const QString& templatePath, const QString& targetPath,
            QString* error) {
    const QString target = writeTarget(targetPath);
    if (!source.isOpen()) return fail(error, QStringLiteral("no fund file is open"));
    const QString temp = tempPathBeside(target);
    QFile templateFile(templatePath);
    if (!templateFile.copy(temp)) return fail(error, templateFile.errorString());
    QFile::setPermissions(temp, QFile::permissions(temp) | QFile::WriteOwner | QFile::ReadOwner);
    if (copyRows(source, temp, error) && replace(temp, target, error)) return true;
    QFile::remove(temp);
    QFile::remove(temp + QStringLiteral("-journal"));
    return false;
}

bool remove(const QString& path, QString* error) {
    QFile file(path);
    if (!QFileInfo(path).isFile()) return fail(error, QStringLiteral("not a file: %1").arg(path));
    if (file.moveToTrash() || file.remove()) return true;
    return fail(error, file.errorString());
}

} // namespace FundFileOps
