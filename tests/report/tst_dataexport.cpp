// Data out: a holding's price points and the register as CSV, read back by the program's own
// import and CSV reader, and the diagram as a PNG picture.
#include "../model/fundfixture.h"
#include "document/funddocument.h"
#include "import/csvtable.h"
#include "import/pricehistory.h"
#include "platform/conversions.h"
#include "report/dataexport.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <memory>

namespace {

// The fund file opened as the program opens it (a file it refuses stays closed).
std::unique_ptr<FundDocument> opened(const QString& file) {
    auto doc = std::make_unique<FundDocument>();
    doc->open(file);
    return doc;
}

// The price %3 stands unquoted and needs a decimal point, while texts like %2 stand between quotes
// and must hold no apostrophe. The stored value 95600 is deliberately not shares times price
// (850,5 x 112,4 = 95596,2), so a test can tell which of the two was exported. Day 38720 is
// 2006-01-03.
const QString Holding = QStringLiteral(
    "INSERT INTO FONDDATA (KontoId, Fond, FondNr, \"BokförtDatum\", Fondandelar, KursKr, \"VärdeKr\", "
    "\"Andel%\", "
    "Kontonummer, Kontoinnehavare, Namn, SenasteDatum, SenasteKurs, Procent, PlottSkala, StartData) "
    "VALUES (%1, '%2', '123 456', '2005-01-03', 850.5, %3, 95600, 40, '5512-300 411', '640312-1234', "
    "'%4', 38720, 'Senaste : 118,02', '5 %', '/15/-10', '%5')");

// The id goes in first and takes %1. The four texts then fill %2 to %5 in a single call, so a per
// cent sign followed by a digit inside one of them is not taken for a marker.
QString holding(int id, const QString& fond, const QString& kurs, const QString& namn,
                const QString& startData = QStringLiteral("x")) {
    return Holding.arg(id).arg(fond, kurs, namn, startData);
}

// The change is in whole per cent of the start price. All points carry the same fund number, so
// KontoId alone ties a point to its holding.
QString point(int id, int day, int change) {
    return QStringLiteral(
               "INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES ('123 456', %1, %2, %3)")
        .arg(day)
        .arg(change)
        .arg(id);
}

} // namespace

class TestDataExport : public QObject {
    Q_OBJECT
private slots:
    void pricesReadBackByTheImport_data();
    void pricesReadBackByTheImport();
    void priceFileForSpreadsheets();
    void pricesOfAMissingHolding();
    void registerOfAllHoldings();
    void registerOfFiguresNoNumberHolds();
    void diagramAsPng();
    void failedWriteLeavesNothing();
};

// At 1,37 kr one per cent is 0,0137 kr, more than an öre, so two neighbouring per cents never
// round to the same price.
void TestDataExport::pricesReadBackByTheImport_data() {
    QTest::addColumn<QString>("kurs");
    QTest::addColumn<QString>("startData");
    QTest::addColumn<QString>("startPriceText"); // as the status bar keeps it for the import
    QTest::newRow("start price of the row") << "112.4"
                                            << "x"
                                            << "112,4";
    // Prices are read to the öre: from about 1 kr up every whole per cent comes back.
    QTest::newRow("a small price") << "1.37"
                                   << "x"
                                   << "1,37";
    // The third field of the start data, 87,25, has to win over the row's own price 250; the
    // fields agree with each other, as 1000 x 87,25 = 87250.
    QTest::newRow("first-booked start price")
        << "250" << QStringLiteral("2004-05-06¶1000¶87,25¶87250¶") << QStringLiteral("87,25");
}

void TestDataExport::pricesReadBackByTheImport() {
    QFETCH(QString, kurs);
    QFETCH(QString, startData);
    QFETCH(QString, startPriceText);
    FundFixture fx;
    const int start = 38355; // 2005-01-03
    const QList<int> changes{0, 1, -1, 5, -3, 12, 37, 250, -62, 999, -99};
    QStringList statements{holding(1, "Aktiefond", kurs, "Anna", startData)};
    for (int i = 0; i < changes.size(); ++i)
        statements << point(1, start + i * 3, changes[i]);
    statements << point(2, start, 7); // another holding's point stays out
    const QString file = fx.makeTemplate("Fonder.mdb", statements);

    QString error;
    const QStringList lines = DataExport::priceLines(*opened(file), 1, &error);
    QVERIFY2(!lines.isEmpty(), qPrintable(error));
    QCOMPARE(lines.size(), changes.size() + 1);

    PriceHistory::Holding h;
    h.kontoId = 1;
    h.startPriceText = startPriceText;
    h.startDate = QDate(2005, 1, 3);
    const PriceHistory::Plan plan =
        PriceHistory::plan(CsvTable::parse(DataExport::document(lines)), h, QDate(2026, 12, 18));
    QCOMPARE(plan.error, PriceHistory::Error::None);
    QVERIFY(plan.unreadable.isEmpty());
    QCOMPARE(plan.beforeStart, 0);
    QCOMPARE(plan.days.size(), changes.size());
    for (int i = 0; i < changes.size(); ++i) {
        QCOMPARE(plan.days[i].day, start + i * 3);
        QCOMPARE(plan.days[i].change, changes[i]);
    }
}

void TestDataExport::priceFileForSpreadsheets() {
    FundFixture fx;
    const QString file = fx.makeTemplate(
        "Fonder.mdb", {holding(1, "Aktiefond", "112.4", "Anna"), point(1, 38355, 0), point(1, 38356, 5)});
    const QByteArray bytes = DataExport::document(DataExport::priceLines(*opened(file), 1));
    QCOMPARE(bytes, QByteArray("\xEF\xBB\xBF"
                               "Datum;Kurs;F\xC3\xB6r\xC3\xA4ndring %\r\n"
                               "2005-01-03;112,4;0\r\n"
                               "2005-01-04;118,02;5\r\n"));
}

void TestDataExport::pricesOfAMissingHolding() {
    FundFixture fx;
    const QString file = fx.makeTemplate("Fonder.mdb", {holding(1, "Noll", "0", "Anna")});
    QString error;
    QVERIFY(DataExport::priceLines(*opened(file), 7, &error).isEmpty());
    QCOMPARE(error, QStringLiteral("Innehavet finns inte i fondfilen."));
    QVERIFY(DataExport::priceLines(*opened(file), 1, &error).isEmpty());
    QCOMPARE(error, QStringLiteral("Innehavet har ingen startkurs."));
}

void TestDataExport::registerOfAllHoldings() {
    FundFixture fx;
    const QString file = fx.makeTemplate(
        "Fonder.mdb",
        {holding(1, "Aktiefond Sverige", "112.4", "Anna Tarka"),
         holding(2, "Fond; med \"citat\"", "98.2", "=HYPERLINK(\"http://x\")"),
         holding(3, "Räntefond", "1", "-Bo"),
         "UPDATE FONDDATA SET Procent = '-12 %', SenasteKurs = 'Senaste : 0,88' WHERE KontoId = 3"});
    QString error;
    const QStringList lines = DataExport::registerLines(*opened(file), &error);
    QVERIFY2(!lines.isEmpty(), qPrintable(error));
    const CsvTable::Table table = CsvTable::parse(DataExport::document(lines));
    QCOMPARE(table.error, CsvTable::Error::None);
    QCOMPARE(table.delimiter, ';');
    QCOMPARE(table.records.size(), 4);
    QCOMPARE(table.records[0].fields.mid(0, 4), (QStringList{"Nr", "Fond", "Fond Nr", "Datum"}));
    // The value is the grid's, shares times price, not the start value 95600 the row keeps.
    QCOMPARE(table.records[1].fields,
             (QStringList{"1", "Aktiefond Sverige", "123 456", "2005-01-03", "850,5", "112,4", "95596,2",
                          "40", "5512-300 411", "640312-1234", "Anna Tarka", "2006-01-03", "118,02", "5"}));
    // Texts of the file stay texts: a quote and a semicolon survive, a formula is not run.
    QCOMPARE(table.records[2].fields[1], QStringLiteral("Fond; med \"citat\""));
    QCOMPARE(table.records[2].fields[10], QStringLiteral("'=HYPERLINK(\"http://x\")"));
    QCOMPARE(table.records[3].fields[10], QStringLiteral("'-Bo"));
    // A stored figure stays a number, also below zero.
    QCOMPARE(table.records[3].fields.mid(12), (QStringList{"0,88", "-12"}));
}

// Figures another program stored beyond any number (an overflow) or too large for their decimals
// come out empty or whole, never as "inf".
void TestDataExport::registerOfFiguresNoNumberHolds() {
    FundFixture fx;
    const QString file = fx.makeTemplate(
        "Fonder.mdb", {holding(1, "Överfull", "1e999", "Anna Tarka"), holding(2, "Enorm", "1e300", "Bo"),
                       "UPDATE FONDDATA SET Fondandelar = 1e300 WHERE KontoId = 2"});
    QString error;
    const QStringList lines = DataExport::registerLines(*opened(file), &error);
    QVERIFY2(lines.size() == 3, qPrintable(error));
    const CsvTable::Table table = CsvTable::parse(DataExport::document(lines));
    QCOMPARE(table.records.size(), 3);
    for (const CsvTable::Record& r : table.records)
        for (const QString& field : r.fields)
            QVERIFY2(!field.contains(QLatin1String("inf"), Qt::CaseInsensitive), qPrintable(field));
    // No price: no value; the shares as stored.
    QCOMPARE(table.records[1].fields.mid(4, 3), (QStringList{"850,5", "", ""}));
    // A price and shares too large for their decimals stay whole; their product holds no number.
    QCOMPARE(table.records[2].fields[5], QString(QLatin1Char('1') + QString(300, QLatin1Char('0'))));
    QCOMPARE(table.records[2].fields[6], QString());
}

void TestDataExport::diagramAsPng() {
    QTemporaryDir dir;
    // The picture is made in RGB32 and the one read back is converted to it, because images of
    // different formats never compare equal. PNG loses nothing, so the pixels can be compared
    // exactly.
    QImage diagram(488, 404, QImage::Format_RGB32);
    diagram.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so the drawing is finished before
    // the picture is written.
    QPainter(&diagram).fillRect(10, 20, 30, 40, Qt::red);
    const QString path = dir.filePath("Diagram.png");
    QString error;
    QVERIFY2(DataExport::writeImage(path, diagram, &error), qPrintable(error));
    QImage back;
    QVERIFY(back.load(path, "PNG"));
    QCOMPARE(back.convertToFormat(QImage::Format_RGB32), diagram);
    // An empty picture is refused, and no empty file is left under its name.
    QVERIFY(!DataExport::writeImage(dir.filePath("Tom.png"), QImage(), &error));
    QVERIFY(!QFile::exists(dir.filePath("Tom.png")));
}

void TestDataExport::failedWriteLeavesNothing() {
    QTemporaryDir dir;
    // The folder "saknas" does not exist, and the write is expected to fail and not to create it.
    const QString missing = dir.filePath("saknas/kurser.csv");
    QString error;
    QVERIFY(!DataExport::writeFile(missing, "x", &error));
    QVERIFY(!error.isEmpty());
    // A file written before is replaced whole.
    const QString path = dir.filePath("kurser.csv");
    // The first text is the longer one: if the second write did not replace the file whole, "ny"
    // would be followed by the rest of "gammal".
    QVERIFY(DataExport::writeFile(path, "gammal"));
    QVERIFY(DataExport::writeFile(path, "ny"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("ny"));
    // Nothing else may lie in the folder, such as a helper file from either write or from the
    // failed one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"kurser.csv"});
}

QTEST_MAIN(TestDataExport)
#include "tst_dataexport.moc"
