#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>

/// Runs a fixture's statements on a connection in one transaction (one sync instead of one a
/// statement); the first that fails rolls them all back and fails the running test.
inline bool runFixtureSql(QSqlDatabase db, const QStringList& statements, const char* file = __builtin_FILE(),
                          int line = __builtin_LINE()) {
    if (statements.isEmpty()) return true;
    if (!db.transaction()) {
        QTest::qFail(qPrintable("fixture transaction: " + db.lastError().text()), file, line);
        return false;
    }
    for (const QString& statement : statements) {
        QSqlQuery q(db);
        if (!q.exec(statement)) {
            const QString why = q.lastError().text();
            q.finish();
            db.rollback();
            QTest::qFail(qPrintable("fixture statement failed: " + statement.left(300) + ": " + why), file,
                         line);
            return false;
        }
    }
    if (!db.commit()) {
        QTest::qFail(qPrintable("fixture commit: " + db.lastError().text()), file, line);
        return false;
    }
    return true;
}
