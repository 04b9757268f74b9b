/*
 * Checks that a Recordset reads, moves through and writes the rows of a table or view, and that a
 * DataControl opens, refreshes and reports on one. Before each test a fresh fund file is filled
 * with four holdings and four price points and opened through FundDb; holdings() then gives a
 * recordset on the view. Writes are read back through the fixture by the file's path, so a value
 * merely held in memory would not pass. Expected ids, positions and sums follow from the rows
 * inserted in init().
 */
#include "fundfixture.h"
#include "model/datacontrol.h"
#include "model/funddb.h"
#include "presetdialogs.h"

#include <QtTest>

namespace {

// The key column is what key() returns for the current row; it need not be among columns, as with
// rowid. The values in params fill the question marks of the tail.
Recordset::Source source(const QString& from, const QString& key, const QString& columns = "*",
                         const QString& tail = QString(), const QVariantList& params = {}) {
    Recordset::Source s;
    s.from = from;
    s.keyColumn = key;
    s.columns = columns;
    s.tail = tail;
    s.params = params;
    return s;
}

} // namespace

class TestRecordset : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void movesAndCounts();
    void findFirstComparesValues_data();
    void findFirstComparesValues();
    void editWritesByPosition();
    void addNewThroughTheView();
    void addNewToATableByRowid();
    void deleteMovesToTheNextRow();
    void tailWithParameters();
    void requerySeesOtherWrites();
    void largeTableReadOnDemand();
    void errorsAreKept();
    void dataControlReportsItsErrors_data();
    void dataControlReportsItsErrors();

private:
    Recordset holdings() { return Recordset(db->db(), source("FR_FONDDATA", "KontoId")); }

    FundFixture* fx = nullptr;
    FundDb* db = nullptr;
    QString file;
};

// Rows get KontoId 1 to 4 in the order inserted, so a holding's position is its id less one.
// Gamma, 1 * 100, and Delta, 2 * 50, have the same value, and two names occur twice, which gives
// findFirst() doubles to choose between. The points of holding 1 go in with XCord out of order, so
// sorted reads differ from insertion order.
void TestRecordset::init() {
    fx = new FundFixture;
    file = fx->makeTemplate("rs.mdb", {"INSERT INTO FONDDATA (Fond, FondNr, Fondandelar, KursKr, Namn) "
                                       "VALUES ('Alfa', '111 111', 10, 2, 'Anna')",
                                       "INSERT INTO FONDDATA (Fond, FondNr, Fondandelar, KursKr, Namn) "
                                       "VALUES ('Beta', '222 222', 5, 4.5, 'Bo')",
                                       "INSERT INTO FONDDATA (Fond, FondNr, Fondandelar, KursKr, Namn) "
                                       "VALUES ('Gamma', '333 333', 1, 100, 'Anna')",
                                       "INSERT INTO FONDDATA (Fond, FondNr, Fondandelar, KursKr, Namn) "
                                       "VALUES ('Delta', '444 444', 2, 50, 'Bo')",
                                       "INSERT INTO PLOTTDATA VALUES ('111 111', 100, 0, 1), ('111 111', "
                                       "102, 5, 1), ('111 111', 101, 3, 1),"
                                       " ('222 222', 100, 0, 2)"});
    db = new FundDb;
    QVERIFY(db->open(file));
}

// The database goes first, while the fixture that made its file still exists.
void TestRecordset::cleanup() {
    delete db;
    delete fx;
}

void TestRecordset::movesAndCounts() {
    Recordset rs = holdings();
    QVERIFY(rs.isOpen());
    QCOMPARE(rs.recordCount(), 4);
    QCOMPARE(rs.fieldCount(), 18);
    QCOMPARE(rs.fieldName(Col::VardeKr), QString("VärdeKr"));
    QCOMPARE(rs.fieldIndex("andel%"), int(Col::AndelPct));
    QCOMPARE(rs.absolutePosition(), 0);
    QCOMPARE(rs.value(Col::Fond).toString(), QString("Alfa"));
    rs.moveNext();
    QCOMPARE(rs.value("Fond").toString(), QString("Beta"));
    rs.moveLast();
    QCOMPARE(rs.absolutePosition(), 3);
    QCOMPARE(rs.key().toInt(), 4);
    rs.moveNext();
    QVERIFY(rs.eof());
    QCOMPARE(rs.absolutePosition(), -1);
    QVERIFY(!rs.value(Col::Fond).isValid());
    rs.moveFirst();
    rs.movePrevious();
    QVERIFY(rs.bof());
    // From bof the count starts before the first row, so two steps land on position 1, Beta, not
    // on 2.
    rs.move(2);
    QCOMPARE(rs.value(Col::Fond).toString(), QString("Beta"));
    rs.move(100);
    QVERIFY(rs.eof());
    rs.move(-100);
    QVERIFY(rs.bof());
    rs.setAbsolutePosition(2);
    QCOMPARE(rs.value(Col::Fond).toString(), QString("Gamma"));
    QCOMPARE(rs.value(Col::VardeKr).toDouble(), 100.0);
}

void TestRecordset::findFirstComparesValues_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("position");
    // The three rows for id 3 give it as a number, a text and a real; the match is on the value,
    // not on its type.
    QTest::newRow("id as number") << "KontoId" << QVariant(3) << 2;
    QTest::newRow("id as text") << "KontoId" << QVariant("3") << 2;
    QTest::newRow("id as real") << "KontoId" << QVariant(3.0) << 2;
    QTest::newRow("price") << "KursKr" << QVariant(4.5) << 1;
    QTest::newRow("computed value") << "VärdeKr" << QVariant(100) << 2;
    QTest::newRow("text, first of two") << "Namn" << QVariant("Bo") << 1;
    QTest::newRow("no such id") << "KontoId" << QVariant(9) << -1;
    QTest::newRow("no such column") << "Saknas" << QVariant(1) << -1;
}

void TestRecordset::findFirstComparesValues() {
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(int, position);
    Recordset rs = holdings();
    // Starting on the last row shows that the search begins at the first row, not at the current
    // one: Delta also matches Bo and the value 100, but the earlier row must be found.
    rs.moveLast();
    QCOMPARE(rs.findFirst(column, value), position >= 0);
    // A failed search leaves no current row: the position becomes -1 instead of staying at 3.
    QCOMPARE(rs.absolutePosition(), position);
}

// Values set between edit() and update() reach the file through the view, for the current row
// alone. After update() the row is read again in place: 5 shares at the new price 6 give 30, not
// the 1 that was set.
void TestRecordset::editWritesByPosition() {
    Recordset rs = holdings();
    QVERIFY(rs.findFirst("KontoId", 2));
    rs.edit();
    QVERIFY(rs.setValue(Col::KursKr, 6.0));
    QVERIFY(rs.setValue(Col::VardeKr, 1.0)); // computed by the view: not written
    QVERIFY(rs.setValue(Col::SenasteKurs, "Senaste : 6,00"));
    QVERIFY(rs.setValue("Andel%", 30));
    QVERIFY(rs.update());
    QCOMPARE(
        fx->rows(file, "SELECT KursKr, SenasteKurs, \"Andel%\" FROM FONDDATA WHERE KontoId = 2").value(0),
        (QVariantList{6.0, "Senaste : 6,00", 30}));
    QVERIFY(fx->value(file, "SELECT \"VärdeKr\" FROM FONDDATA WHERE KontoId = 2").isNull());
    QCOMPARE(rs.absolutePosition(), 1);
    QCOMPARE(rs.value(Col::KursKr).toDouble(), 6.0);
    QCOMPARE(rs.value(Col::VardeKr).toDouble(), 30.0);
    QCOMPARE(fx->value(file, "SELECT count(*) FROM FONDDATA WHERE KursKr = 6").toInt(), 1);

    // A cancelled edit writes nothing.
    rs.edit();
    rs.setValue(Col::Fond, "Ändrad");
    rs.cancelUpdate();
    QCOMPARE(rs.value(Col::Fond).toString(), QString("Beta"));
    QCOMPARE(fx->value(file, "SELECT Fond FROM FONDDATA WHERE KontoId = 2").toString(), QString("Beta"));
}

void TestRecordset::addNewThroughTheView() {
    // Removes the highest id first, so that a row numbered by max + 1 would get 4 and could be
    // told from one numbered by the counter.
    fx->exec(file, "DELETE FROM FONDDATA WHERE KontoId = 4");
    Recordset rs = holdings();
    rs.moveFirst();
    rs.addNew();
    QVERIFY(rs.setValue(Col::Fond, "Epsilon"));
    QVERIFY(rs.setValue(Col::Fondandelar, 3));
    QVERIFY(rs.setValue(Col::KursKr, 7));
    QVERIFY(rs.update());
    QCOMPARE(rs.recordCount(), 4);
    QCOMPARE(rs.absolutePosition(), 0); // the row current before stays current
    rs.moveLast();
    // The counter goes on past the deleted id 4.
    QCOMPARE(rs.key().toInt(), 5);
    QCOMPARE(rs.value(Col::KontoId).toInt(), 5);
    // These two columns were not set: the recordset has to read the row back after the insert to
    // show what the file filled in, and to get 3 * 7 = 21.
    QCOMPARE(rs.value(Col::FondNr).toString(), QString("999 999"));
    QCOMPARE(rs.value(Col::StartData).toString(), QString("x"));
    QCOMPARE(rs.value(Col::VardeKr).toDouble(), 21.0);
    QCOMPARE(fx->rows(file, "SELECT Fond, FondNr, StartData FROM FONDDATA WHERE KontoId = 5").value(0),
             (QVariantList{"Epsilon", "999 999", "x"}));

    // Ids given by the caller are kept (a copy of another file keeps its ids).
    rs.addNew();
    rs.setValue(Col::KontoId, 40);
    rs.setValue(Col::Fond, "Kopia");
    QVERIFY(rs.update());
    rs.moveLast();
    QCOMPARE(rs.key().toInt(), 40);
    QCOMPARE(fx->value(file, "SELECT Fond FROM FONDDATA WHERE KontoId = 40").toString(), QString("Kopia"));
}

// The rowid is the key here but does not count as a field, so the star gives four fields and key()
// carries the rowid.
void TestRecordset::addNewToATableByRowid() {
    Recordset rs(db->db(), source("PLOTTDATA", "rowid", "*", "ORDER BY KontoId, XCord"));
    QCOMPARE(rs.recordCount(), 4);
    QCOMPARE(rs.fieldCount(), 4);
    rs.addNew();
    rs.setValue(PlotCol::FondNr, "111 111");
    rs.setValue(PlotCol::XCord, 103);
    rs.setValue(PlotCol::YCord, -2);
    rs.setValue(PlotCol::KontoId, 1);
    QVERIFY(rs.update());
    rs.moveLast();
    QCOMPARE(rs.value(PlotCol::XCord).toInt(), 103);
    QCOMPARE(fx->value(file, "SELECT YCord FROM PLOTTDATA WHERE rowid = ?", {rs.key()}).toInt(), -2);
    // Until now the new point stood last, whatever ORDER BY says. Reading again sorts it in:
    // holding 1 has 100, 101, 102, 103 at positions 0 to 3, with holding 2 after, and the first
    // row is current, so move(3) reaches 103.
    QVERIFY(rs.requery());
    QCOMPARE(rs.recordCount(), 5);
    rs.move(3);
    QCOMPARE(rs.value(PlotCol::XCord).toInt(), 103);
}

void TestRecordset::deleteMovesToTheNextRow() {
    Recordset rs = holdings();
    rs.setAbsolutePosition(1);
    QVERIFY(rs.deleteCurrent());
    QCOMPARE(rs.recordCount(), 3);
    QCOMPARE(rs.value(Col::Fond).toString(), QString("Gamma"));
    QCOMPARE(fx->value(file, "SELECT group_concat(KontoId) FROM FONDDATA").toString(), QString("1,3,4"));
    rs.moveLast();
    // Nothing follows the last row, so deleting it leaves eof, and a further delete is refused
    // without touching the file.
    QVERIFY(rs.deleteCurrent());
    QVERIFY(rs.eof());
    QVERIFY(!rs.deleteCurrent());
    QCOMPARE(fx->value(file, "SELECT count(*) FROM FONDDATA").toInt(), 2);
}

void TestRecordset::tailWithParameters() {
    Recordset rs(db->db(),
                 source("PLOTTDATA", "rowid", "XCord, YCord", "WHERE KontoId = ? ORDER BY XCord", {1}));
    QCOMPARE(rs.recordCount(), 3);
    QCOMPARE(rs.fieldName(0), QString("XCord"));
    QList<int> xs;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        xs.append(rs.value(0).toInt());
    QCOMPARE(xs, (QList<int>{100, 101, 102}));
    QVERIFY(rs.findFirst("XCord", 102));
    QVERIFY(rs.deleteCurrent());
    QCOMPARE(fx->value(file, "SELECT count(*) FROM PLOTTDATA WHERE KontoId = 1").toInt(), 2);

    Recordset none(db->db(), source("PLOTTDATA", "rowid", "*", "WHERE KontoId = ?", {99}));
    QVERIFY(none.isOpen());
    QVERIFY(none.isEmpty());
    QVERIFY(none.eof() && none.bof());
    QCOMPARE(none.fieldCount(), 4);
}

void TestRecordset::requerySeesOtherWrites() {
    DataControl control("dtaBasData");
    QVERIFY(control.open(db->db(), source("FR_FONDDATA", "KontoId")));
    control->moveLast();
    fx->exec(file, "INSERT INTO FONDDATA (Fond) VALUES ('Ny')");
    // The recordset keeps the rows it found when opened, so one written from outside is not
    // counted until refresh(), which then goes to the first row and not back to the last.
    QCOMPARE(control->recordCount(), 4);
    QVERIFY(control.refresh());
    QCOMPARE(control->recordCount(), 5);
    QCOMPARE(control->absolutePosition(), 0);
    control->moveLast();
    QCOMPARE(control->value(Col::Fond).toString(), QString("Ny"));
    control.clear();
    QVERIFY(!control->isOpen());
    QVERIFY(!control.refresh());
}

void TestRecordset::largeTableReadOnDemand() {
    // Large enough that neither the whole table nor one holding's points are read at once.
    QVERIFY(fx->exec(file, "DELETE FROM PLOTTDATA"));
    // 7919 shares no factor with 30000, so (i * 7919) % 30000 gives each number from 0 to 29999
    // once, in scattered order. XCord is therefore unique and the sorted order has no ties, which
    // the comparison by position needs. 1 + i % 3 deals 10000 points to each of three holdings.
    QVERIFY(fx->exec(
        file,
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 29999) "
        "INSERT INTO PLOTTDATA SELECT '111 111', 40000 + (i * 7919) % 30000, i % 50, 1 + i % 3 FROM n"));
    Recordset rs(db->db(), source("PLOTTDATA", "rowid", "*", "ORDER BY KontoId,XCord"));
    QCOMPARE(rs.recordCount(), 30000);
    const QList<QVariantList> expected =
        fx->rows(file, "SELECT KontoId, XCord, YCord FROM PLOTTDATA ORDER BY KontoId, XCord");
    // Takes both sides of 8192 and of 10240, then the last row, then jumps back and forward again,
    // so reading cannot depend on going through the rows in order.
    for (int pos : {0, 8191, 8192, 10239, 10240, 29999, 700, 20000}) {
        rs.setAbsolutePosition(pos);
        QCOMPARE(
            (QVariantList{rs.value(PlotCol::KontoId), rs.value(PlotCol::XCord), rs.value(PlotCol::YCord)}),
            expected.at(pos));
    }
    rs.moveLast();
    QCOMPARE(rs.key(),
             fx->value(file, "SELECT rowid FROM PLOTTDATA ORDER BY KontoId DESC, XCord DESC LIMIT 1"));

    Recordset one(db->db(),
                  source("PLOTTDATA", "rowid", "XCord", "WHERE KontoId = ? ORDER BY XCord DESC", {2}));
    QCOMPARE(one.recordCount(), 10000);
    one.setAbsolutePosition(9000);
    // In ascending order holding 2 fills positions 10000 to 19999; read downwards, its position
    // 9000 is the ascending 19999 - 9000 = 10999.
    QCOMPARE(one.value(0), expected.at(19999 - 9000).at(1));

    QVERIFY(rs.findFirst("XCord", expected.at(25000).at(1)));
    QCOMPARE(rs.value(PlotCol::KontoId), expected.at(25000).at(0));
    rs.edit();
    rs.setValue(PlotCol::YCord, 77);
    QVERIFY(rs.update());
    QCOMPARE(fx->value(file, "SELECT YCord FROM PLOTTDATA WHERE rowid = ?", {rs.key()}).toInt(), 77);
    const int at = rs.absolutePosition();
    QVERIFY(rs.deleteCurrent());
    QCOMPARE(rs.recordCount(), 29999);
    // The row that followed takes over the deleted one's position; the expected list still has the
    // old numbering, hence at + 1.
    QCOMPARE(rs.value(PlotCol::XCord), expected.at(at + 1).at(1));
}

void TestRecordset::errorsAreKept() {
    Recordset rs = holdings();
    // A value can be set only after edit() or addNew(); without them it is refused with 3020, and
    // update() has nothing to write.
    QVERIFY(!rs.setValue(Col::Fond, "x"));
    QCOMPARE(rs.lastError().nativeErrorCode(), QString("3020"));
    QVERIFY(!rs.update());
    rs.moveLast();
    rs.moveNext();
    rs.edit();
    QCOMPARE(rs.lastError().nativeErrorCode(), QString("3021"));

    Recordset missing(db->db(), source("SAKNAS", "rowid"));
    QVERIFY(!missing.isOpen());
    QVERIFY(missing.lastError().isValid());
    QVERIFY(missing.eof());

    // A key that already exists is refused by the file, and the refusal kept.
    rs.addNew();
    // Alfa has id 1 already, and 1555 is SQLite's extended code for a primary key in use. The
    // refusal comes at update(), not when the value is set.
    rs.setValue(Col::KontoId, 1);
    QVERIFY(!rs.update());
    QCOMPARE(rs.lastError().nativeErrorCode(), QString("1555"));
    QCOMPARE(fx->value(file, "SELECT count(*) FROM FONDDATA").toInt(), 4);
}

// The driver's own number is used when there is one, as 1 wins over type 2 in the first row;
// otherwise the QSqlError type is, which is 1 for a connection and 2 for a statement.
void TestRecordset::dataControlReportsItsErrors_data() {
    QTest::addColumn<QString>("native");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::newRow("native number") << "1" << int(QSqlError::StatementError) << "1  i dtaBasData";
    QTest::newRow("no native number") << "" << int(QSqlError::ConnectionError) << "1  i dtaBasData";
    QTest::newRow("statement type") << "" << int(QSqlError::StatementError) << "2  i dtaBasData";
}

void TestRecordset::dataControlReportsItsErrors() {
    QFETCH(QString, native);
    QFETCH(int, type);
    QFETCH(QString, text);
    QCOMPARE(DataControl::errorText(QSqlError("d", "t", QSqlError::ErrorType(type), native), "dtaBasData"),
             text);

    PresetDialogs dialogs;
    DataControl control("dtaSQL");
    // The table does not exist, so open() fails with SQLite's general error 1, which reportError()
    // shows afterwards.
    QVERIFY(!control.open(db->db(), source("SAKNAS", "rowid")));
    dialogs.expectMsgBox("  i dtaSQL", Dialogs::Ok);
    control.reportError();
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.at(0).text, QString("1  i dtaSQL"));
    QCOMPARE(dialogs.shown.at(0).code, int(Dialogs::OkOnly));
    QVERIFY(dialogs.shown.at(0).title.isEmpty());
    QVERIFY(dialogs.unexpected.isEmpty());
}

QTEST_MAIN(TestRecordset)
#include "tst_recordset.moc"
