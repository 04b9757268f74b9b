/*
 * Keeps fund files in a temporary folder and runs plain SQL on them, apart from the program's own
 * connection. The path of a file leads to one named SQLite connection, which is opened at the
 * first query and used again by later ones. The query helpers prepare a statement, bind the
 * parameters by position and report SQL errors as warnings, so that the calling test decides what
 * counts as failure.
 */
#pragma once

#include "fixturesql.h"
#include "model/fundfile.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

// A temporary folder with fund files made from the template, and plain SQL on them.
class FundFixture {
public:
    FundFixture() { QVERIFY(m_dir.isValid()); }
    // Runs before m_dir is destroyed, so the connections are closed when the folder is deleted.
    // The argument false fetches a connection without opening it again, and the handle is gone
    // before removeDatabase, which wants none in use.
    ~FundFixture() {
        for (const QString& name : std::as_const(m_connections)) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    QString makeTemplate(const QString& name, const QStringList& statements = {}) {
        const QString file = path(name);
        QString error;
        if (!FundFile::createTemplate(file, &error))
            QTest::qFail(qPrintable("template " + file + ": " + error), __FILE__, __LINE__);
        runFixtureSql(sql(file), statements);
        return file;
    }

    // The full path is part of the name, so files of the same name in two fixtures do not share a
    // connection. A connection that a test has closed is opened again by the last line.
    QSqlDatabase sql(const QString& file) {
        const QString name = QStringLiteral("fixture_") + file;
        if (!QSqlDatabase::contains(name)) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            if (!db.open()) QTest::qFail(qPrintable("cannot open " + file), __FILE__, __LINE__);
            // The fixture's own writes need not survive a power cut; the program's connection is untouched.
            QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = OFF"));
            m_connections.append(name);
        }
        return QSqlDatabase::database(name);
    }

    bool exec(const QString& file, const QString& statement, const QVariantList& params = {}) {
        QSqlQuery q(sql(file));
        q.prepare(statement);
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, params.at(i));
        if (!q.exec()) {
            qWarning() << statement << q.lastError().text();
            return false;
        }
        return true;
    }

    QVariant value(const QString& file, const QString& query, const QVariantList& params = {}) {
        QSqlQuery q(sql(file));
        q.prepare(query);
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, params.at(i));
        // A failed query and one without rows both give an invalid QVariant, whose toInt() is 0;
        // the warning shows which it was.
        if (!q.exec() || !q.next()) {
            qWarning() << query << q.lastError().text();
            return QVariant();
        }
        return q.value(0);
    }

    QList<QVariantList> rows(const QString& file, const QString& query, const QVariantList& params = {}) {
        QList<QVariantList> out;
        QSqlQuery q(sql(file));
        q.prepare(query);
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, params.at(i));
        if (!q.exec()) qWarning() << query << q.lastError().text();
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i)
                row.append(q.value(i));
            out.append(row);
        }
        return out;
    }

    static QByteArray bytes(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    QStringList m_connections;
};
