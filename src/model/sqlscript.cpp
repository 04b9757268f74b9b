/*
 * Cuts SQL text into statements at separator lines, then either executes them in order or hands
 * them out as a list. Both run() and schemaStatements() register the resources before opening the
 * file, and pass its UTF-8 text through statements(). run() opens no transaction, so what ran
 * before a failing statement stays unless the caller has one open.
 */
#include "sqlscript.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

// The resources live in the static core library: referencing them keeps them linked in.
static void initResources() {
    Q_INIT_RESOURCE(resources);
}

namespace SqlScript {

QStringList statements(const QString& text) {
    static const QRegularExpression separator(QStringLiteral("^--;\\s*$"),
                                              QRegularExpression::MultilineOption);
    QStringList out;
    // A semicolon alone does not split, so a trigger body with several inner statements stays one
    // piece.
    for (const QString& piece : text.split(separator)) {
        bool onlyComments = true;
        for (const QString& line : piece.split(QLatin1Char('\n'))) {
            const QString t = line.trimmed();
            if (!t.isEmpty() && !t.startsWith(QLatin1String("--"))) {
                onlyComments = false;
                break;
            }
        }
        if (!onlyComments) out.append(piece.trimmed());
    }
    return out;
}

bool run(QSqlDatabase& db, const QString& path, QString* error) {
    initResources();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    const QString text = QString::fromUtf8(file.readAll());
    for (const QString& sql : statements(text)) {
        QSqlQuery q(db);
        if (!q.exec(sql)) {
            if (error) *error = QStringLiteral("%1: %2").arg(path, q.lastError().text());
            return false;
        }
    }
    return true;
}

const QStringList& schemaStatements() {
    static const QStringList schema = [] {
        initResources();
        QStringList out;
        QFile file(QStringLiteral(":/sql/schema.sql"));
        if (!file.open(QIODevice::ReadOnly)) return out;
        for (QString sql : statements(QString::fromUtf8(file.readAll()))) {
            // Drops one leading comment line a turn. statements() lets through only pieces with a
            // line that is no comment, so a newline is found; without one, mid(0) would return the
            // same text and the loop would not end.
            while (sql.startsWith(QLatin1String("--")))
                sql = sql.mid(sql.indexOf(QLatin1Char('\n')) + 1).trimmed();
            out << sql;
        }
        return out;
    }();
    return schema;
}

} // namespace SqlScript
