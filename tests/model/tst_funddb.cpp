#include "fundfixture.h"
#include "model/funddb.h"

#include <QDir>
#include <QtTest>

class TestFundDb : public QObject {
    Q_OBJECT

private slots:
    void refusesFilesThatAreNoFundFiles_data();
    void refusesFilesThatAreNoFundFiles();
    void acceptsAnyDatabaseWithTheFundTables();
    void executeBindsAndWritesAtOnce();
    void reopeningMovesToTheNewFile();

private:
    FundFixture fx;
};

void TestFundDb::refusesFilesThatAreNoFundFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("text") << "text";
    QTest::newRow("empty") << "empty";
    QTest::newRow("directory") << "directory";
    QTest::newRow("missing") << "missing";
    QTest::newRow("database without the tables") << "otherdb";
    QTest::newRow("database missing the view") << "noview";
}

void TestFundDb::refusesFilesThatAreNoFundFiles() {
    QFETCH(QString, kind);
    const QString good =
        fx.makeTemplate("good_" + kind + ".mdb", {"INSERT INTO FONDDATA (Fond) VALUES ('A')"});
    const QString bad = fx.path("bad_" + kind + ".mdb");
    if (kind == "text") {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Det här är ingen fondfil\n");
    } else if (kind == "empty") {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (kind == "directory") {
        QVERIFY(QDir().mkpath(bad));
    } else if (kind == "otherdb") {
        QVERIFY(fx.exec(bad, "CREATE TABLE Annat (a INTEGER)"));
    } else if (kind == "noview") {
        QVERIFY(fx.exec(bad, "CREATE TABLE FONDDATA (KontoId INTEGER)"));
        QVERIFY(fx.exec(bad, "CREATE TABLE PLOTTDATA (KontoId INTEGER)"));
    }
    const QByteArray before = FundFixture::bytes(bad);
    const QStringList filesBefore = QDir(fx.path("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    FundDb db;
    QVERIFY(db.open(good));
    QVERIFY(!FundDb::isFundFile(bad));
    QVERIFY(!db.open(bad));
    QVERIFY(db.lastError().isValid());

    QCOMPARE(FundFixture::bytes(bad), before);
    QCOMPARE(QFileInfo::exists(bad), kind != "missing");
    QCOMPARE(QDir(fx.path("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), filesBefore);
    // The file open before stays in use.
    QVERIFY(db.isOpen());
    QCOMPARE(db.path(), good);
    QSqlQuery q(db.db());
    QVERIFY(q.exec("SELECT Fond FROM FR_FONDDATA") && q.next());
    QCOMPARE(q.value(0).toString(), QString("A"));
}

void TestFundDb::acceptsAnyDatabaseWithTheFundTables() {
    const QString file = fx.path("foreign.mdb");
    QVERIFY(fx.exec(file, "CREATE TABLE FondData (KontoId INTEGER, Fond TEXT)"));
    QVERIFY(fx.exec(file, "CREATE TABLE PlottData (KontoId INTEGER, XCord INTEGER)"));
    QVERIFY(fx.exec(file, "CREATE VIEW Fr_FondData AS SELECT * FROM FondData"));
    QString why;
    QVERIFY2(FundDb::isFundFile(file, &why), qPrintable(why));
    FundDb db;
    QVERIFY(db.open(file));
}

void TestFundDb::executeBindsAndWritesAtOnce() {
    const QString file = fx.makeTemplate("execute.mdb");
    FundDb db;
    QVERIFY(db.open(file));
    // A name that would break a pasted statement goes in as a value.
    QVERIFY(db.execute("INSERT INTO FONDDATA (Fond, Namn) VALUES (?, ?)",
                       {"Fond'; DROP TABLE FONDDATA; --", "Anna"}));
    QCOMPARE(fx.value(file, "SELECT Fond FROM FONDDATA WHERE Namn = 'Anna'").toString(),
             QString("Fond'; DROP TABLE FONDDATA; --"));
    QVERIFY(db.execute("DELETE FROM PLOTTDATA WHERE KontoId = ?", {1}));
    QVERIFY(!db.execute("INSERT INTO SAKNAS VALUES (1)"));
    QVERIFY(db.lastError().isValid());
}

void TestFundDb::reopeningMovesToTheNewFile() {
    const QString a = fx.makeTemplate("a.mdb", {"INSERT INTO FONDDATA (Fond) VALUES ('A')"});
    const QString b = fx.makeTemplate("b.mdb", {"INSERT INTO FONDDATA (Fond) VALUES ('B')"});
    FundDb db;
    QVERIFY(db.open(a));
    const QString first = db.db().connectionName();
    QVERIFY(db.open(b));
    QCOMPARE(db.path(), b);
    QVERIFY(!QSqlDatabase::contains(first));
    QSqlQuery q(db.db());
    QVERIFY(q.exec("SELECT Fond FROM FONDDATA") && q.next());
    QCOMPARE(q.value(0).toString(), QString("B"));
    db.close();
    QVERIFY(!db.isOpen());
    QVERIFY(!db.execute("SELECT 1"));
}

QTEST_GUILESS_MAIN(TestFundDb)
#include "tst_funddb.moc"
