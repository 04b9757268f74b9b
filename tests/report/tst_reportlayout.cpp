// The report page laid out straight from a fund file: its texts (in a PDF, read back with
// pdftotext) and the curves drawn into a picture at a known scale.
#include "../model/fundfixture.h"
#include "../report/reportfixture.h"
#include "document/funddocument.h"
#include "model/errornumbers.h"
#include "presetdialogs.h"
#include "report/printcurves.h"
#include "report/reportlayout.h"
#include "report/reportpage.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>

using ReportFixture::Holding;

namespace {

// The picture and the ink probes share this scale, so the tests can state positions in
// centimetres: 0.28 cm for one percent is 11.2 dots, and 0.041 cm for one day is 1.64 dots.
constexpr int DotsPerCm = 40;

// A white picture of 20 by 14 cm, at 40 dots a centimetre.
QImage paper() {
    QImage image(20 * DotsPerCm, 14 * DotsPerCm, QImage::Format_RGB32);
    // A paint device reports its resolution from these values, 4000 dots a metre here. They must
    // agree with DotsPerCm, or drawing in centimetres would not land where inkNear looks.
    image.setDotsPerMeterX(DotsPerCm * 100);
    image.setDotsPerMeterY(DotsPerCm * 100);
    // A new QImage holds uninitialised memory, so without the fill inkNear and inkCount could take
    // leftovers for ink.
    image.fill(Qt::white);
    return image;
}

// Dark pixels within a small square around a point given in centimetres.
bool inkNear(const QImage& image, double xCm, double yCm) {
    // The probe covers 5 by 5 dots, 0.05 cm to either side, which absorbs rounding and thin lines.
    // A check for blank paper must therefore aim further than that from any curve. Dots outside
    // the picture count as blank.
    const int cx = qRound(xCm * DotsPerCm), cy = qRound(yCm * DotsPerCm);
    for (int y = cy - 2; y <= cy + 2; ++y)
        for (int x = cx - 2; x <= cx + 2; ++x)
            if (image.valid(x, y) && qGray(image.pixel(x, y)) < 128) return true;
    return false;
}

// Two drawings with the same curves give the same count, which lets a test compare them without
// knowing where the ink lies.
int inkCount(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

// Builds one INSERT with a row for each point, x being the day and y the change in percent. {1000,
// 0} for holding 1 becomes ('123 456', 1000, 0, 1). The list must not be empty, since VALUES needs
// at least one row.
QString points(int id, const QVector<QPoint>& dayAndChange) {
    QStringList rows;
    for (const QPoint& p : dayAndChange)
        rows << QStringLiteral("('123 456', %1, %2, %3)").arg(p.x()).arg(p.y()).arg(id);
    return QStringLiteral("INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES ") + rows.join(", ");
}

} // namespace

// QtTest calls init and cleanup around every test, so each one starts with its own fixture and
// files. The curve tests go through drawCurves and probe pixels; the page tests go through laidOut
// and compare lines of text.
class TestReportLayout : public QObject {
    Q_OBJECT

    std::unique_ptr<FundFixture> fx;
    std::unique_ptr<PresetDialogs> dialogs;

    // Opens the file in a document of its own and hands back the picture; the answer of
    // PrintCurves goes out through error, which callers preset to -1 so that 0 can only come from
    // the call.
    QImage drawCurves(const QString& file, const CurveSettings& settings, int* error) {
        QImage image = paper();
        QPainter painter(&image);
        ReportPage page(painter);
        FundDocument doc;
        doc.open(file);
        *error = PrintCurves(page, doc, settings);
        // The painter holds a pointer to the picture, so painting has to end before the picture is
        // returned.
        painter.end();
        return image;
    }
    // A complete set of page data that the tests then vary. The holders are left empty, so a test
    // that expects totals has to name them. It needs fx, and thus works only between init and
    // cleanup.
    ReportContent content() const {
        ReportContent c;
        c.fileName = "Prov";
        c.dateCaption = "Fredag 10 Februari 2006";
        c.latestUpdate = "Torsdag 9 Februari 2006";
        c.gridPicture = fx->path("Grid.dib");
        c.vertical = QStringList{"-10", "-5", "0", "5", "10", "15"};
        c.months = QStringList{"Mars", "April", "Maj", "Juni", "Juli", "Aug",
                               "Sep",  "Okt",   "Nov", "Dec",  "Jan",  "Feb"};
        c.leftYear = "2005";
        c.rightYear = "2006";
        c.appFolder = fx->path(QString());
        c.todayX = 38758; // 10 February 2006
        return c;
    }
    // The page laid out into a PDF, its lines and the layout's answer.
    QStringList laidOut(FundDocument& doc, const ReportContent& c, int* error) {
        const QString pdf = fx->path("sida.pdf");
        {
            // The block matters: writer and painter are destroyed at its end, which finishes the
            // PDF. Read any earlier, the file would be incomplete.
            QPdfWriter writer(pdf);
            // The page size has to be set before the painter begins, or it would not apply to the
            // first page.
            writer.setPageSize(QPageSize(QPageSize::A4));
            QPainter painter(&writer);
            ReportPage page(painter);
            *error = ReportLayout::layOut(page, c, doc.basData().recordset(), doc);
        }
        return ReportFixture::pdfLines(pdf);
    }

private slots:
    void init() {
        fx = std::make_unique<FundFixture>();
        dialogs = std::make_unique<PresetDialogs>();
        // The layout stops with FileNotFound when the grid picture is missing, so every test gets
        // a blank one. It holds no text and adds nothing to the lines read back.
        QImage grid(60, 28, QImage::Format_RGB32);
        grid.fill(Qt::white);
        QVERIFY(grid.save(fx->path("Grid.dib"), "BMP"));
    }
    void cleanup() {
        // Taken down in the reverse order of init.
        dialogs.reset();
        fx.reset();
    }

    void curveRunsThroughItsPoints();
    void curveBeforeTheWindowIsCutAtTheLeftEdge();
    void holdingWithoutPointsIsSkipped();
    void nothingToDrawOn();
    void pageTexts();
    void savedStartDataAndAWholeAccount();
    void missingGridPictureEndsThePage();
};

void TestReportLayout::curveRunsThroughItsPoints() {
    const QString file = fx->makeTemplate("k.mdb", {points(1, {{1000, 0}, {1100, 10}})});
    int error = -1;
    // Scale 15 over -10: 7 cm for 25 %, 0 % at 9.2 cm; 0.041 cm a day from 3 cm.
    const QImage image = drawCurves(file, {1000, 15, -10, 1, {0, 1}}, &error);
    QCOMPARE(error, 0);
    // The window is 7 cm high for 25 %, which gives 0.28 cm a percent. The top, 15 %, lies at 9.2
    // - 15 * 0.28 = 5 cm and the bottom, -10 %, at 12 cm.
    QVERIFY(inkNear(image, 3, 9.2));
    // Day 1050 has no stored point. Ink at 5.05 cm across and 7.8 cm down, where 5 % belongs,
    // shows that the two points are joined by a line.
    QVERIFY(inkNear(image, 3 + 50 * 0.041, 9.2 - 5 * 0.28));
    QVERIFY(inkNear(image, 3 + 100 * 0.041, 9.2 - 10 * 0.28));
    QVERIFY(!inkNear(image, 3 + 50 * 0.041, 9.2)); // a straight line, not along the zero line
    QVERIFY(!inkNear(image, 12, 9.2 - 10 * 0.28)); // and no further than the last point
}

void TestReportLayout::curveBeforeTheWindowIsCutAtTheLeftEdge() {
    // The window starts at day 1000: the first segment lies wholly before it, and the second, from
    // day 950 to 1050, crosses its left edge.
    const QString file = fx->makeTemplate("v.mdb", {points(1, {{900, -5}, {950, 10}, {1050, 10}})});
    int error = -1;
    const QImage image = drawCurves(file, {1000, 15, -10, 1, {0, 1}}, &error);
    QCOMPARE(error, 0);
    // The segment from 10 % to 10 % enters at 10 %; the -5 % before the window is not on paper.
    QVERIFY(inkNear(image, 3.05, 9.2 - 10 * 0.28));
    QVERIFY(inkNear(image, 3 + 25 * 0.041, 9.2 - 10 * 0.28));
    QVERIFY(!inkNear(image, 3, 9.2 + 5 * 0.28));
    // Nor may the curve start from the zero line at the edge.
    QVERIFY(!inkNear(image, 3, 9.2));
    // 2.5 cm is about 12 days before the window, where the uncut segment would still run at 10 %.
    QVERIFY(!inkNear(image, 2.5, 9.2 - 10 * 0.28));
}

void TestReportLayout::holdingWithoutPointsIsSkipped() {
    // Holding 2 has no points: the curve after it is drawn as where it comes first.
    const QString file = fx->makeTemplate("t.mdb", {points(1, {{1000, 0}, {1100, 10}})});
    int error = -1;
    const int after = inkCount(drawCurves(file, {1000, 15, -10, 1, {0, 2, 1}}, &error));
    QCOMPARE(error, 0);
    // Without this, two blank pictures would also pass the comparison below.
    QVERIFY(after > 0);
    QCOMPARE(inkCount(drawCurves(file, {1000, 15, -10, 1, {0, 1, 2}}, &error)), after);
    QCOMPARE(error, 0);
}

void TestReportLayout::nothingToDrawOn() {
    const QString file = fx->makeTemplate("n.mdb", {points(1, {{1000, 0}, {1100, 10}})});
    int error = -1;
    // Top and bottom are both 5 %, so there is no span to divide the height by. The call must
    // answer with the error and leave the paper blank.
    QCOMPARE(inkCount(drawCurves(file, {1000, 5, 5, 1, {0, 1}}, &error)), 0);
    QCOMPARE(error, int(ErrorNumber::DivisionByZero));
    QImage image = paper();
    QPainter painter(&image);
    ReportPage page(painter);
    // Never opened, so there is no fund data to draw from.
    FundDocument closed;
    QCOMPARE(PrintCurves(page, closed, {}), int(ErrorNumber::NoObject));
}

void TestReportLayout::pageTexts() {
    Holding anna;
    anna.kursVarde = "110";
    anna.senasteKurs = "Senaste : 110,00";
    anna.procent = "10 %";
    // Bo keeps Anna's latest price text and "10 %". The lines of a holding print these as stored,
    // while the totals work out their own percentage: 9,5 / 200,5 gives 4,7 %.
    Holding bo = anna;
    bo.id = 2;
    bo.namn = "Bo";
    bo.price = 200.5;
    bo.kursVarde = "210";
    const QString file = fx->makeTemplate("p.mdb", {anna.sql(), bo.sql()});
    FundDocument doc;
    QVERIFY(doc.open(file));
    // Laying out the page reads all holdings from this same record set. Starting away from the
    // first one lets the last check notice if the position is not put back.
    doc.basData()->setAbsolutePosition(1);
    ReportContent c = content();
    c.holders = {"Anna", "Bo"};
    int error = -1;
    const QStringList lines = laidOut(doc, c, &error);
    QCOMPARE(error, 0);
    QCOMPARE(lines.mid(0, 3),
             (QStringList{"Fredag 10 Februari 2006", "Prov", "Senaste UppDatering Torsdag 9 Februari 2006"}));
    QVERIFY2(lines.contains("Mars April Maj Juni Juli Aug Sep Okt Nov Dec Jan Feb"),
             qPrintable(lines.join('\n')));
    const int first = lines.indexOf("Anna 1. Fond 1 StartKurs : 100 Senaste : 110,00");
    QVERIFY2(first > 0, qPrintable(lines.join('\n')));
    // Compares everything to the end of the page, so an extra line fails too. Bo's 200.5 loses its
    // decimal in the holding's line but keeps it in the totals. "Alla" follows the named holders
    // without being listed: 100 + 200,5 = 300,5 and 110 + 210 = 320, a gain of 19,5 or 6,5 %.
    QCOMPARE(lines.mid(first), (QStringList{
                                   "Anna 1. Fond 1 StartKurs : 100 Senaste : 110,00",
                                   "Värde vid start : 100 Kr Värde idag : 110 10 %",
                                   "Bo 2. Fond 2 StartKurs : 200,5 Senaste : 110,00",
                                   "Värde vid start : 200 Kr Värde idag : 210 10 %",
                                   "Total Summa för konto :",
                                   "Anna Startvärde 100 kr",
                                   "Senaste Totalvärde 110 kr",
                                   "Förändring 10 kr 10,0 % Avkastning per år –",
                                   "Bo Startvärde 200,5 kr",
                                   "Senaste Totalvärde 210 kr",
                                   "Förändring 9,5 kr 4,7 % Avkastning per år –",
                                   "Alla Startvärde 300,5 kr",
                                   "Senaste Totalvärde 320 kr",
                                   "Förändring 19,5 kr 6,5 % Avkastning per år –",
                               }));
    QCOMPARE(doc.basData()->absolutePosition(), 1); // the chosen holding stays current
}

void TestReportLayout::savedStartDataAndAWholeAccount() {
    Holding account;
    account.fondNr = "999 999";
    account.price = 50000;
    // The third and fourth fields are the ones expected on the page, 80 as start price and 8000 as
    // start value, in place of the price of 50000 set above.
    account.startData = QStringLiteral("2004-01-10¶100,0000¶80¶8000¶");
    account.senasteKurs = "Senaste : 61250,50";
    account.kursVarde = "61250";
    account.procent = "22 %";
    const QString file = fx->makeTemplate("s.mdb", {account.sql()});
    FundDocument doc;
    QVERIFY(doc.open(file));
    ReportContent c = content();
    c.holders = {"Anna"};
    int error = -1;
    const QStringList lines = laidOut(doc, c, &error);
    QCOMPARE(error, 0);
    const int first = lines.indexOf("Anna 1. Fond 1 StartKurs : 80 Senaste : 61250,50");
    QVERIFY2(first > 0, qPrintable(lines.join('\n')));
    // The booked start price and value; no holder totals for a whole account.
    QCOMPARE(lines.mid(first + 1),
             (QStringList{"Värde vid start : 8000 Kr Värde idag : 61250 22 %", "Total Summa för konto :"}));
}

void TestReportLayout::missingGridPictureEndsThePage() {
    Holding anna;
    const QString file = fx->makeTemplate("g.mdb", {anna.sql()});
    FundDocument doc;
    QVERIFY(doc.open(file));
    ReportContent c = content();
    c.gridPicture = fx->path("Borta.dib");
    int error = -1;
    const QStringList lines = laidOut(doc, c, &error);
    QCOMPARE(error, int(ErrorNumber::FileNotFound));
    // The heading is written before the grid is needed, so it is already on the page when the
    // layout gives up; the holdings come after and must be absent. value() gives an empty string
    // if the line does not exist.
    QCOMPARE(lines.value(1), QString("Prov"));
    QVERIFY2(!lines.join('\n').contains("Fond 1"), qPrintable(lines.join('\n')));
}

// The class is declared in a .cpp file, so its moc output has to be included here for the slots to
// be found.
QTEST_MAIN(TestReportLayout)
#include "tst_reportlayout.moc"
