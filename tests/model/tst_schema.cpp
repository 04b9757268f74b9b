/*
 * Checks the tables and the view of a fund file by plain SQL, without a Recordset in between. Each
 * test has the shared fixture make a file, runs statements on it by its path and reads the result
 * back; several write through the view FR_FONDDATA and look in the table FONDDATA beneath. Held to
 * are the column order, the defaults, the id counter, the view's computed value, its reading of
 * decimal commas, and the index that price points are read by.
 */
#include "fundfixture.h"

#include <QtTest>

class TestSchema : public QObject {
    Q_OBJECT

private slots:
    void columnsInTheirPositions_data();
    void columnsInTheirPositions();
    void tableDefaultsAndCounter();
    void viewInsertFillsDefaults_data();
    void viewInsertFillsDefaults();
    void viewComputesValueAndWritesThrough();
    void viewStoresDecimalCommaNumbers_data();
    void viewStoresDecimalCommaNumbers();
    void pointsOfOneHoldingComeFromTheIndex();

private:
    // One fixture serves the whole run, so tests that write use file names of their own to keep
    // their rows apart.
    FundFixture fx;
};

void TestSchema::columnsInTheirPositions_data() {
    QTest::addColumn<QString>("object");
    QTest::newRow("table") << "FONDDATA";
    QTest::newRow("view") << "FR_FONDDATA";
}

void TestSchema::columnsInTheirPositions() {
    QFETCH(QString, object);
    const QString file = fx.makeTemplate("positions.mdb");
    // Fields are also read by position, as with Col in the recordset test, so a column moved or
    // put in between would shift those after it. Table and view must agree for the same reason.
    const QStringList expected{"KontoId",   "Fond",       "FondNr",       "BokförtDatum", "Fondandelar",
                               "KursKr",    "VärdeKr",    "Andel%",       "Kontonummer",  "Kontoinnehavare",
                               "Namn",      "PlottFärg",  "SenasteDatum", "SenasteKurs",  "Procent",
                               "KursVärde", "PlottSkala", "StartData"};
    QStringList names;
    // Gives one row per column, with the name in its second field, and works for views too.
    for (const QVariantList& row : fx.rows(file, QStringLiteral("PRAGMA table_info(%1)").arg(object)))
        names.append(row.at(1).toString());
    QCOMPARE(names, expected);

    QStringList plot;
    for (const QVariantList& row : fx.rows(file, "PRAGMA table_info(PLOTTDATA)"))
        plot.append(row.at(1).toString());
    QCOMPARE(plot, (QStringList{"FondNr", "XCord", "YCord", "KontoId"}));
}

void TestSchema::tableDefaultsAndCounter() {
    const QString file = fx.makeTemplate("defaults.mdb");
    QVERIFY(fx.exec(file, "INSERT INTO FONDDATA (Fond) VALUES ('A')"));
    QVERIFY(fx.exec(file, "INSERT INTO FONDDATA (Fond) VALUES ('B')"));
    QCOMPARE(fx.value(file, "SELECT FondNr || '|' || StartData FROM FONDDATA WHERE KontoId = 1").toString(),
             QString("999 999|x"));
    // Ids key the price points: a deleted holding's id is never given again.
    QVERIFY(fx.exec(file, "DELETE FROM FONDDATA WHERE KontoId = 2"));
    QVERIFY(fx.exec(file, "INSERT INTO FONDDATA (Fond) VALUES ('C')"));
    // With B gone the highest id is 1; getting 3 shows that the number comes from a counter and
    // not from the rows left.
    QCOMPARE(fx.value(file, "SELECT KontoId FROM FONDDATA WHERE Fond = 'C'").toInt(), 3);
}

void TestSchema::viewInsertFillsDefaults_data() {
    QTest::addColumn<QVariant>("fondNr");
    QTest::addColumn<QVariant>("startData");
    QTest::addColumn<QString>("stored");
    // A table's own defaults apply only to columns left out of an insert. Here the columns are
    // named and given null, an empty text or blanks, so the view has to put the defaults in.
    QTest::newRow("null") << QVariant() << QVariant() << "999 999|x";
    QTest::newRow("empty") << QVariant("") << QVariant() << "999 999|x";
    QTest::newRow("blanks") << QVariant("   ") << QVariant() << "999 999|x";
    QTest::newRow("given") << QVariant("123 456") << QVariant("2024-01-15¶1,0000¶2¶2¶")
                           << "123 456|2024-01-15¶1,0000¶2¶2¶";
}

void TestSchema::viewInsertFillsDefaults() {
    QFETCH(QVariant, fondNr);
    QFETCH(QVariant, startData);
    QFETCH(QString, stored);
    // The row's tag goes into the name, giving each data row an empty file and thus KontoId 1.
    const QString file = fx.makeTemplate(QStringLiteral("viewdefaults_%1.mdb").arg(QTest::currentDataTag()));
    QVERIFY(fx.exec(file, "INSERT INTO FR_FONDDATA (Fond, FondNr, StartData) VALUES ('A', ?, ?)",
                    {fondNr, startData}));
    QCOMPARE(fx.value(file, "SELECT FondNr || '|' || StartData FROM FONDDATA").toString(), stored);
    QCOMPARE(fx.value(file, "SELECT KontoId FROM FONDDATA").toInt(), 1);
}

void TestSchema::viewComputesValueAndWritesThrough() {
    const QString file = fx.makeTemplate("view.mdb");
    // SQLite lets a view be written only through INSTEAD OF triggers, so these are what is tested:
    // the 999 is dropped and 10 * 2.5 = 25 is read.
    QVERIFY(fx.exec(
        file, "INSERT INTO FR_FONDDATA (Fond, Fondandelar, KursKr, \"VärdeKr\") VALUES ('A', 10, 2.5, 999)"));
    QVERIFY(fx.exec(file, "INSERT INTO FR_FONDDATA (Fond, Fondandelar, KursKr) VALUES ('B', 4, 3)"));
    QCOMPARE(fx.value(file, "SELECT \"VärdeKr\" FROM FR_FONDDATA WHERE Fond = 'A'").toDouble(), 25.0);
    // The view's value is computed, never stored through it.
    QVERIFY(fx.value(file, "SELECT \"VärdeKr\" FROM FONDDATA WHERE Fond = 'A'").isNull());

    QVERIFY(
        fx.exec(file, "UPDATE FR_FONDDATA SET KursKr = 3, \"VärdeKr\" = 1, Namn = 'Anna' WHERE KontoId = 1"));
    QCOMPARE(fx.value(file, "SELECT \"VärdeKr\" FROM FR_FONDDATA WHERE KontoId = 1").toDouble(), 30.0);
    // The whole number 3 comes back as 3.0, which shows that the column stores reals.
    QCOMPARE(fx.value(file, "SELECT KursKr || Namn FROM FONDDATA WHERE KontoId = 1").toString(),
             QString("3.0Anna"));
    QCOMPARE(fx.value(file, "SELECT Fond FROM FONDDATA WHERE KontoId = 2").toString(), QString("B"));

    QVERIFY(fx.exec(file, "DELETE FROM FR_FONDDATA WHERE KontoId = 1"));
    QCOMPARE(fx.value(file, "SELECT group_concat(KontoId) FROM FONDDATA").toString(), QString("2"));

    // A new holding comes last in the view.
    QVERIFY(fx.exec(file, "INSERT INTO FR_FONDDATA (Fond) VALUES ('C')"));
    QCOMPARE(fx.value(file, "SELECT group_concat(Fond, ',') FROM FR_FONDDATA").toString(), QString("B,C"));
}

void TestSchema::viewStoresDecimalCommaNumbers_data() {
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("comma") << QVariant("123,5000") << "real" << QVariant(123.5);
    QTest::newRow("full stop") << QVariant("12.25") << "real" << QVariant(12.25);
    QTest::newRow("negative") << QVariant("-3,5") << "real" << QVariant(-3.5);
    QTest::newRow("number") << QVariant(7.5) << "real" << QVariant(7.5);
    // Text that does not make one number is kept as written, not lost or cut at the second comma.
    QTest::newRow("two commas") << QVariant("1,2,3") << "text" << QVariant("1,2,3");
    QTest::newRow("no number") << QVariant("abc") << "text" << QVariant("abc");
}

void TestSchema::viewStoresDecimalCommaNumbers() {
    QFETCH(QVariant, written);
    QFETCH(QString, type);
    QFETCH(QVariant, stored);
    const QString file = fx.makeTemplate(QStringLiteral("comma_%1.mdb").arg(QTest::currentDataTag()));
    QVERIFY(
        fx.exec(file, "INSERT INTO FR_FONDDATA (Fond, Fondandelar, KursKr) VALUES ('A', ?, 2)", {written}));
    // A takes the value through an insert and B through an update, each in another column, as the
    // two are separate paths through the view.
    QVERIFY(fx.exec(file, "INSERT INTO FR_FONDDATA (Fond, Fondandelar, KursKr) VALUES ('B', 1, 2)"));
    QVERIFY(fx.exec(file, "UPDATE FR_FONDDATA SET KursKr = ? WHERE Fond = 'B'", {written}));
    for (const QString& q :
         {QStringLiteral("SELECT Fondandelar, typeof(Fondandelar) FROM FONDDATA WHERE Fond = 'A'"),
          QStringLiteral("SELECT KursKr, typeof(KursKr) FROM FONDDATA WHERE Fond = 'B'")}) {
        const QVariantList row = fx.rows(file, q).value(0);
        QCOMPARE(row.value(1).toString(), type);
        // Compared as text, since the stored value is a number in some rows and text in others.
        // That alone would not tell 12.25 from "12.25", so the type is checked apart.
        QCOMPARE(row.value(0).toString(), stored.toString());
    }
}

void TestSchema::pointsOfOneHoldingComeFromTheIndex() {
    const QString file = fx.makeTemplate("index.mdb");
    for (const QString& q :
         {QStringLiteral("SELECT XCord, YCord FROM PLOTTDATA WHERE KontoId = ? ORDER BY XCord"),
          QStringLiteral("SELECT * FROM PLOTTDATA ORDER BY KontoId, XCord")}) {
        QStringList plan;
        const QVariantList params = q.contains('?') ? QVariantList{1} : QVariantList{};
        // The last field of a plan row is its description, where the index is named.
        for (const QVariantList& row : fx.rows(file, "EXPLAIN QUERY PLAN " + q, params))
            plan.append(row.last().toString());
        const QString text = plan.join(" / ");
        QVERIFY2(text.contains("PLOTTDATA_KontoId_XCord"), qPrintable(text));
        // SQLite names a TEMP B-TREE when it has to sort by itself. The index holds the points by
        // KontoId and then XCord, so reading along it gives the order without a sort.
        QVERIFY2(!text.contains("TEMP B-TREE"), qPrintable(text));
    }
}

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
