// Statements kept from one use to the next on a connection.
#include "model/keptstatements.h"

#include <QTest>
#include <sqlite3.h>

class TestKeptStatements : public QObject {
    Q_OBJECT

private slots:
    void aUseInsideAUseGetsItsOwnStatement();
    void anotherConnectionLetsGoOfTheKeptOnes();
};

namespace {

const char* const Rows = "SELECT x FROM t ORDER BY x";

sqlite3* numbers() {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (1), (2), (3)", nullptr, nullptr,
                 nullptr);
    return db;
}

// The rows a use of the kept statement steps through.
QList<int> all(KeptStatements& kept, sqlite3* db) {
    QList<int> out;
    StatementUse q(&kept, db, Rows);
    while (q.ok() && sqlite3_step(q.get()) == SQLITE_ROW)
        out << sqlite3_column_int(q.get(), 0);
    return out;
}

} // namespace

void TestKeptStatements::aUseInsideAUseGetsItsOwnStatement() {
    sqlite3* db = numbers();
    {
        KeptStatements kept;
        QCOMPARE(all(kept, db), (QList<int>{1, 2, 3}));
        StatementUse outer(&kept, db, Rows);
        QCOMPARE(sqlite3_step(outer.get()), SQLITE_ROW);
        QCOMPARE(sqlite3_column_int(outer.get(), 0), 1);
        // The same statement asked for while it steps: the outer one goes on where it was.
        QCOMPARE(all(kept, db), (QList<int>{1, 2, 3}));
        QCOMPARE(sqlite3_step(outer.get()), SQLITE_ROW);
        QCOMPARE(sqlite3_column_int(outer.get(), 0), 2);
    }
    // Every statement let go of: the connection closes.
    QCOMPARE(sqlite3_close(db), SQLITE_OK);
}

void TestKeptStatements::anotherConnectionLetsGoOfTheKeptOnes() {
    sqlite3* first = numbers();
    sqlite3* second = numbers();
    KeptStatements kept;
    QCOMPARE(all(kept, first), (QList<int>{1, 2, 3}));
    sqlite3_exec(second, "DELETE FROM t WHERE x = 2", nullptr, nullptr, nullptr);
    QCOMPARE(all(kept, second), (QList<int>{1, 3}));
    QCOMPARE(sqlite3_close(first), SQLITE_OK);
    kept.clear();
    QCOMPARE(sqlite3_close(second), SQLITE_OK);
}

QTEST_GUILESS_MAIN(TestKeptStatements)
#include "tst_keptstatements.moc"
