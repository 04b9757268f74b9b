// The printed report: printed to a PDF file through the printer dialog and read back, shown in
// the preview, and rendered to a picture to see its curves.
#include "reportfixture.h"

#include "diagram/ui/diagramview.h"
#include "model/recordset.h"
#include "platform/ui/panel.h"
#include "report/ui/printing.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

using namespace ReportFixture;

namespace {

constexpr int DotsPerCm = 40;

// A holding with its latest price, change and value.
Holding holding(int id, const QString& namn, double shares, double price, const QString& latest,
                const QString& change, const QString& value) {
    Holding h;
    h.id = id;
    h.namn = namn;
    h.shares = shares;
    h.price = price;
    h.senasteKurs = "Senaste : " + latest;
    h.procent = change;
    h.kursVarde = value;
    return h;
}

// Anna's two holdings (the second with saved start data) and one of Bo's; Bo's is the latest price.
QVector<Holding> annaAndBo() {
    Holding a = holding(1, "Anna", 10, 100, "110,00", "10 %", "1100");
    a.plottSkala = " 1./30/-20";
    Holding b = holding(2, "Anna", 25, 100, "96,00", "-4 %", "2400");
    b.startData = "2004-01-10¶20,0000¶80¶1600¶";
    Holding c = holding(3, "Bo", 5, 200.5, "210,00", "15 %", "1050");
    c.senasteDatum = 38757;
    return {a, b, c};
}

QStringList sqlOf(const QVector<Holding>& holdings, const QStringList& more = {}) {
    QStringList statements;
    for (const Holding& h : holdings)
        statements << h.sql();
    return statements + more;
}

int indexOf(const QStringList& lines, const QString& line) {
    return lines.indexOf(line);
}

bool dark(const QImage& page, const QPointF& cm, int dotsPerCm = DotsPerCm) {
    const QPoint c = (cm * dotsPerCm).toPoint();
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const QColor p = page.pixelColor(c.x() + dx, c.y() + dy);
            if (p.red() < 80 && p.green() < 80 && p.blue() < 80) return true;
        }
    return false;
}

using Points = QVector<QPointF>;

// The printed page as pdftoppm renders it, in grey at DotsPerCm dots a centimetre.
QImage renderedPdf(const QString& pdf, int dotsPerCm = DotsPerCm) {
    const QString prefix = pdf + ".picture";
    QProcess p;
    p.start("pdftoppm",
            {"-r", QString::number(qRound(dotsPerCm * 2.54)), "-gray", "-singlefile", "-png", pdf, prefix});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QImage();
    return QImage(prefix + ".png");
}

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void reportPrintedToPdf();
    void firstHoldingWithoutFundNumberPrintsNoHolderTotals();
    void holderTotalsInPlainDigitsForNamesWithBlanks();
    void cancelledDialogPrintsNothing();
    void previewShowsThePageThatIsPrinted();
    void missingGridPictureEndsThePageWithAMessage();
    void curveErrorIsReportedAndThePageGoesOn();
    void longRegisterGoesOnToASecondPage();
    void holdingsLinesStandOnOnePage();
    void longNamesAreCutToTheirColumns();
    void totalsGoOnInTheirColumnsAndThePreviewShowsEveryPage();
    void curvesOnThePage_data();
    void curvesOnThePage();
    void curveIdsAtTheirEnds();
    void levelsBeyondTheScaleStayInsideTheGrid();

private:
    FrmVesk& open(const QStringList& statements) { return *(w = &start(*f, statements, &m_path)); }
    QStringList printed();
    QString pdf(const QString& name) const { return m_out.filePath(name); }
    std::unique_ptr<WindowFixture> f;
    FrmVesk* w = nullptr;
    QString m_path;
    QTemporaryDir m_out;
};

void TestPrinting::init() {
    f = std::make_unique<WindowFixture>(Today);
}

void TestPrinting::cleanup() {
    f->expectNoOpenDialogs();
    f.reset();
    w = nullptr;
}

// Prints through the menu, the dialog accepted with a PDF file, and reads the file back.
QStringList TestPrinting::printed() {
    const QString file = pdf("rapport.pdf");
    QFile::remove(file);
    f->dialogs.setNextPrintSetup(true, file);
    ui(*w).mnuPrint->trigger();
    return pdfLines(file);
}

void TestPrinting::reportPrintedToPdf() {
    open(sqlOf(annaAndBo()));
    ui(*w).lstFonder->setCurrentRow(1);
    const QStringList lines = printed();

    QCOMPARE(lines.value(0), QString("Fredag 10 Februari 2006"));
    QCOMPARE(lines.value(1), QString("Prov"));
    QCOMPARE(lines.value(2), QString("Senaste UppDatering Torsdag 9 Februari 2006"));
    QVERIFY2(lines.contains("Mars April Maj Juni Juli Aug Sep Okt Nov Dec Jan Feb"),
             qPrintable(lines.join('\n')));
    QVERIFY(lines.contains("0 %"));

    const int first = indexOf(lines, "Anna 1. Fond 1 StartKurs : 100 Senaste : 110,00");
    QVERIFY2(first > 0, qPrintable(lines.join('\n')));
    QCOMPARE(lines.mid(first, 7), (QStringList{
                                      "Anna 1. Fond 1 StartKurs : 100 Senaste : 110,00",
                                      "Värde vid start : 1000 Kr Värde idag : 1100 10 %",
                                      // booked: the saved first start price and value
                                      "Anna 2. Fond 2 StartKurs : 80 Senaste : 96,00",
                                      "Värde vid start : 1600 Kr Värde idag : 2400 -4 %",
                                      "Bo 3. Fond 3 StartKurs : 200,5 Senaste : 210,00",
                                      "Värde vid start : 1002 Kr Värde idag : 1050 15 %",
                                      "Total Summa för konto :",
                                  }));
    // Anna's yearly return counts from her first start in 2004; Bo's one start is under a year ago.
    QCOMPARE(lines.mid(first + 7), (QStringList{
                                       "Anna Startvärde 3500 kr",
                                       "Senaste Totalvärde 3500 kr",
                                       "Förändring 0 kr 0,0 % Avkastning per år 0,0 %",
                                       "Bo Startvärde 1002,5 kr",
                                       "Senaste Totalvärde 1050 kr",
                                       "Förändring 47,5 kr 4,7 % Avkastning per år –",
                                       // 1000 and 1002,5 kr 346 days ago, 2500 kr 762 days ago: 0,67 % a year
                                       "Alla Startvärde 4502,5 kr",
                                       "Senaste Totalvärde 4550 kr",
                                       "Förändring 47,5 kr 1,1 % Avkastning per år 0,7 %",
                                   }));

    // Afterwards the panel is closed, the diagram has the focus and the chosen holding stays current.
    QVERIFY(!ui(*w).panTotal->isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ui(*w).picDiagram));
    QCOMPARE(w->document().basData().recordset().value(0).toInt(), 2);
    QVERIFY(f->dialogs.shown.isEmpty());
}

void TestPrinting::firstHoldingWithoutFundNumberPrintsNoHolderTotals() {
    QVector<Holding> holdings = annaAndBo();
    holdings[0].fondNr = "999 999";
    open(sqlOf(holdings));
    const QStringList lines = printed();
    QCOMPARE(lines.value(lines.size() - 1), QString("Total Summa för konto :"));
}

void TestPrinting::holderTotalsInPlainDigitsForNamesWithBlanks() {
    QVector<Holding> holdings = annaAndBo();
    holdings[1].namn = " Anna ";
    holdings[2].shares = 1;
    holdings[2].price = 1234567.5;
    holdings[2].kursVarde = "12345678";
    open(sqlOf(holdings));
    const QStringList lines = printed();
    QCOMPARE(lines.mid(lines.size() - 9), (QStringList{
                                              "Anna Startvärde 3500 kr",
                                              "Senaste Totalvärde 3500 kr",
                                              "Förändring 0 kr 0,0 % Avkastning per år 0,0 %",
                                              "Bo Startvärde 1234567,5 kr",
                                              "Senaste Totalvärde 12345678 kr",
                                              "Förändring 11111110,5 kr 900,0 % Avkastning per år –",
                                              "Alla Startvärde 1238067,5 kr",
                                              "Senaste Totalvärde 12349178 kr",
                                              "Förändring 11111110,5 kr 897,5 % Avkastning per år 1000,0 %",
                                          }));
}

void TestPrinting::cancelledDialogPrintsNothing() {
    open(sqlOf(annaAndBo()));
    f->dialogs.setNextPrintSetup(false, pdf("inget.pdf"));
    ui(*w).mnuPrint->trigger();
    QVERIFY(!QFile::exists(pdf("inget.pdf")));
    QVERIFY(f->dialogs.shown.isEmpty());
    QVERIFY(!ui(*w).panTotal->isVisible());
}

void TestPrinting::previewShowsThePageThatIsPrinted() {
    open(sqlOf(annaAndBo()));
    QVERIFY(ui(*w).mnuPreview->isEnabled());
    QCOMPARE(ui(*w).mnuPreview->text(), QString("&Förhandsgranska..."));
    f->dialogs.setNextPreview(pdf("förhand.pdf"));
    ui(*w).mnuPreview->trigger();
    QVERIFY(!ui(*w).panTotal->isVisible());
    const QStringList preview = pdfLines(pdf("förhand.pdf"));
    QVERIFY(preview.contains("Anna Startvärde 3500 kr"));
    QCOMPARE(preview, printed());

    // No preview in holdings mode, where nothing is printed either.
    ui(*w).cmdVeskData->click();
    QVERIFY(!ui(*w).mnuPreview->isEnabled());
}

void TestPrinting::missingGridPictureEndsThePageWithAMessage() {
    open(sqlOf(annaAndBo()));
    QVERIFY(QFile::remove(f->appFolder() + "Grid.dib"));
    f->dialogs.expectMsgBox("Fel i PrintRutinen", Dialogs::Ok);
    const QStringList lines = printed();
    QCOMPARE(f->dialogs.shown.value(0).text, QString("Fel i PrintRutinen"));
    QCOMPARE(f->dialogs.shown.value(0).title, QString("Kurvix"));
    // What was laid out before the picture is printed.
    QCOMPARE(lines,
             (QStringList{"Fredag 10 Februari 2006", "Prov", "Senaste UppDatering Torsdag 9 Februari 2006"}));
    QVERIFY(!ui(*w).panTotal->isVisible());

    QFile log(f->appFolder() + "FonderLogg.txt");
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(log.readAll()).endsWith("\r\nFel i Printrutinen mnuPrint  53\r\n"));
}

void TestPrinting::curveErrorIsReportedAndThePageGoesOn() {
    open(sqlOf(annaAndBo()));
    QVERIFY(w->document().db().execute("ALTER TABLE PLOTTDATA RENAME TO PLOTTGONE"));
    f->dialogs.expectMsgBox("Fel i PrintPlotta", Dialogs::Ok);
    const QStringList lines = printed();
    QCOMPARE(f->dialogs.shown.size(), 1);
    QVERIFY(lines.contains("Senaste Totalvärde 1050 kr"));

    QFile log(f->appFolder() + "FonderLogg.txt");
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(log.readAll()).contains("\r\nFel i Print Plottingrutinen  1\r\n"));
}

void TestPrinting::longRegisterGoesOnToASecondPage() {
    QVector<Holding> holdings;
    for (int id = 1; id <= 14; ++id) {
        Holding h;
        h.id = id;
        h.namn = id % 2 ? "Anna" : "Bo";
        holdings << h;
    }
    open(sqlOf(holdings));
    const QString file = pdf("lång.pdf");
    f->dialogs.setNextPrintSetup(true, file);
    ui(*w).mnuPrint->trigger();
    QProcess p;
    p.start("pdftotext", {"-layout", file, "-"});
    QVERIFY(p.waitForFinished(30000));
    const QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[0].contains("Fond 1 "));
    QVERIFY(pages[1].simplified().contains("Bo Startvärde 700 kr"));
}

void TestPrinting::holdingsLinesStandOnOnePage() {
    // Thirty holdings fill the first page to its last line; the next holding starts a page of its own.
    QVector<Holding> holdings;
    for (int id = 1; id <= 30; ++id) {
        Holding h;
        h.id = id;
        h.namn = id % 2 ? "Anna" : "Bo";
        holdings << h;
    }
    open(sqlOf(holdings));
    const QString file = pdf("trettio.pdf");
    f->dialogs.setNextPrintSetup(true, file);
    ui(*w).mnuPrint->trigger();
    QProcess p;
    p.start("pdftotext", {"-layout", file, "-"});
    QVERIFY(p.waitForFinished(30000));
    const QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split('\f', Qt::SkipEmptyParts);
    QVERIFY(pages.size() >= 2);
    int holdingsSeen = 0;
    for (int k = 0; k < pages.size(); ++k) {
        const QStringList lines = pages[k].split('\n', Qt::SkipEmptyParts);
        // Each holding's first line is followed on the same page by its second.
        for (int i = 0; i < lines.size(); ++i) {
            if (!lines[i].contains("StartKurs :")) continue;
            ++holdingsSeen;
            QVERIFY2(i + 1 < lines.size() && lines[i + 1].contains("Värde vid start :"),
                     qPrintable(QString("page %1: %2").arg(k + 1).arg(lines[i].simplified())));
        }
        // A holder's two lines of totals stand together too.
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains("Startvärde"))
                QVERIFY2(i + 1 < lines.size() && lines[i + 1].contains("Senaste Totalvärde"),
                         qPrintable(QString("page %1: %2").arg(k + 1).arg(lines[i].simplified())));
    }
    QCOMPARE(holdingsSeen, 30);
}

void TestPrinting::longNamesAreCutToTheirColumns() {
    open(sqlOf(annaAndBo(),
               {"UPDATE FONDDATA SET Fond = 'Handelsbanken Sverige Index Criteria' WHERE KontoId = 1",
                "UPDATE FONDDATA SET Fond = 'Handelsbanken Sverige I..' WHERE KontoId = 2",
                "UPDATE FONDDATA SET Fond = 'WWWWWWWWWWWWWWWWWWWWWWWWW', Namn = 'Bo Bertilsson-Wennerström "
                "Wadström' WHERE KontoId = 3"}));
    const QStringList lines = printed();
    // Each holding's first line keeps its columns: the name cut with "..", then its start price.
    static const QRegularExpression first(
        R"(^(Anna|Bo \S+) (1|2|3)\. (Handelsbanken Sverige \S*\.\.|W+\.\.) StartKurs : [\d,]+ Senaste : )");
    int found = 0;
    for (const QString& line : lines)
        if (line.contains(" StartKurs : ")) {
            QVERIFY2(first.match(line).hasMatch(), qPrintable(line));
            ++found;
        }
    QCOMPARE(found, 3);
    // So is a long holder's name before the totals.
    static const QRegularExpression totals(R"(^Bo Bertilsson-\S*\.\. Startvärde 1002,5 kr$)");
    QVERIFY2(lines.indexOf(totals) > 0, qPrintable(lines.join('\n')));
}

// Where each word of a page begins, in points from the page's left edge.
QMultiMap<QString, double> wordsAt(const QString& pdf, int page) {
    QProcess p;
    p.start("pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    if (!p.waitForFinished(30000)) return {};
    static const QRegularExpression word(R"re(<word xMin="([\d.]+)"[^>]*>([^<]*)</word>)re");
    QMultiMap<QString, double> at;
    for (auto m = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); m.hasNext();) {
        const auto hit = m.next();
        at.insert(hit.captured(2), hit.captured(1).toDouble());
    }
    return at;
}

// The longest run of true in a row of flags: (first, last).
QPair<int, int> longestRun(const QVector<bool>& flags) {
    QPair<int, int> best{0, -1};
    for (int k = 0, start = 0; k <= flags.size(); ++k) {
        if (k < flags.size() && flags[k]) continue;
        if (k - 1 - start > best.second - best.first) best = {start, k - 1};
        start = k + 1;
    }
    return best;
}

// Dark dots in the left seventh of the page a preview's picture shows, where the names are
// printed, left of the diagram.
int inkLeftOnPage(const QImage& view) {
    // The page is the largest white area: the longest runs of rows and of columns mostly white.
    QVector<int> whiteInRow(view.height()), whiteInColumn(view.width());
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x)
            if (qGray(view.pixel(x, y)) > 250) ++whiteInRow[y], ++whiteInColumn[x];
    QVector<bool> rows, columns;
    for (int n : whiteInRow)
        rows << (n > view.width() / 3);
    for (int n : whiteInColumn)
        columns << (n > view.height() / 3);
    const auto [top, bottom] = longestRun(rows);
    const auto [left, right] = longestRun(columns);
    int ink = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= left + (right - left) / 7; ++x)
            if (qGray(view.pixel(x, y)) < 128) ++ink;
    return ink;
}

void TestPrinting::totalsGoOnInTheirColumnsAndThePreviewShowsEveryPage() {
    // Six holders of a holding each, the first with its curve: their totals and "Alla" do not fit
    // under the holdings.
    QVector<Holding> holdings;
    for (int id = 1; id <= 6; ++id) {
        Holding h;
        h.id = id;
        h.namn = QString("Ägare %1").arg(id);
        holdings << h;
    }
    holdings[0].plottSkala = " 1./30/-20";
    open(sqlOf(holdings, {points(1, {{0, 0}, {92, 10}})}));
    const QString file = pdf("sex.pdf");
    f->dialogs.setNextPrintSetup(true, file);
    ui(*w).mnuPrint->trigger();
    const QMultiMap<QString, double> first = wordsAt(file, 1), second = wordsAt(file, 2);
    QVERIFY(first.contains("Startvärde") && second.contains("Startvärde"));
    QVERIFY(second.contains("Alla"));
    // The second page's blocks stand in the first page's columns.
    QCOMPARE(second.values("Startvärde").first(), first.values("Startvärde").first());
    QCOMPARE(second.values("Alla").first(), first.values("Ägare").first());
    QCOMPARE(second.values("Avkastning").first(), first.values("Avkastning").first());

    // The preview shows both pages, each with the names printed on it.
    f->dialogs.setNextPreview(QString());
    ui(*w).mnuPreview->trigger();
    QCOMPARE(f->dialogs.previewPages.size(), 2);
    for (const QImage& page : f->dialogs.previewPages)
        QVERIFY(inkLeftOnPage(page) > 50);
}

void TestPrinting::curvesOnThePage_data() {
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QStringList>("points");
    QTest::addColumn<bool>("weekView");
    QTest::addColumn<Points>("drawn"); // cm on the page
    QTest::addColumn<Points>("undrawn");

    // The scale is 30 / -20: 0 % at y = 9.2 cm, 0.14 cm a per cent; a day is 0.041 cm from x = 3.
    QTest::newRow("1 March to 1 June runs from x 3 to 6.772")
        << " 1." << QStringList{points(1, {{0, 0}, {92, 10}})} << false
        << Points{{3.377, 9.06}, {4.886, 8.5}, {6.395, 7.94}} << Points{{7.3, 7.6}, {7.6, 7.63}, {2.8, 9.25}};
    // From 10 % 30 days before the window to 20 % 30 days into it: 15 % at the edge, nothing before.
    QTest::newRow("a curve that began before the window is cut at its left edge")
        << " 1." << QStringList{points(1, {{-60, 0}, {-30, 10}, {30, 20}})} << false
        << Points{{3.05, 7.07}, {3.615, 6.75}} << Points{{3, 9.0}, {3, 8.3}, {2.9, 7.15}, {3.5, 8.5}};
    const QStringList zigzag{points(
        1, {{0, 0}, {10, 20}, {20, 0}, {30, 20}, {40, 0}, {50, 20}, {60, 0}, {70, 20}, {80, 0}, {90, 20}})};
    QTest::newRow("the week view uses every 7th point and the last")
        << " 1." << zigzag << true << Points{{3.574, 8.64}, {6.28, 6.4}} << Points{{3.41, 6.4}, {3.82, 9.2}};
    QTest::newRow("the day view uses every point")
        << " 1." << zigzag << false << Points{{3.41, 6.4}, {3.82, 9.2}} << Points{{3.574, 8.64}};
    QTest::newRow("a holding with one price does not hide the next curves")
        << " 2. 1." << QStringList{points(2, {{100, 10}}), points(1, {{0, 0}, {92, 10}})} << false
        << Points{{4.886, 8.5}} << Points{{7.1, 7.8}};
    QTest::newRow("a holding without points does not hide the next curves")
        << " 3. 1." << QStringList{points(1, {{0, 0}, {92, 10}})} << false << Points{{4.886, 8.5}}
        << Points{{7.1, 7.8}};
    // Before the window the curve went up to 20 % and down to -10 %: none of it is on paper.
    QTest::newRow("the stretch before the window leaves no trace at the edge")
        << " 1." << QStringList{points(1, {{-90, 20}, {-60, -10}, {-30, 10}, {30, 0}})} << false
        << Points{{3.2, 8.61}, {3.615, 8.85}} << Points{{3, 6.5}, {3, 7.5}, {3, 10.5}};
    // In the week view only the 1st and 8th point before the window are corners: the line enters
    // from the 8th (0 %), not from the 9th (10 %) as the day view would.
    QTest::newRow("the week view enters the window from its last corner before it")
        << " 1."
        << QStringList{points(1, {{-90, 20},
                                  {-89, -10},
                                  {-88, -10},
                                  {-87, -10},
                                  {-86, -10},
                                  {-85, -10},
                                  {-84, -10},
                                  {-83, 0},
                                  {-82, 10},
                                  {30, 5}})}
        << true << Points{{3.2, 8.66}, {3.615, 8.59}} << Points{{3.2, 8.34}, {3, 6.5}, {3, 10.6}};
}

void TestPrinting::curvesOnThePage() {
    QFETCH(QString, selection);
    QFETCH(QStringList, points);
    QFETCH(bool, weekView);
    QFETCH(Points, drawn);
    QFETCH(Points, undrawn);
    QVector<Holding> holdings = annaAndBo();
    holdings[0].plottSkala = selection + "/30/-20";
    open(sqlOf(holdings, points));
    QCOMPARE(shownLeftEdgeX(*w), L);
    if (weekView) ui(*w).mnuVeckor->trigger();

    // Printed as the user prints it, and the page read back as a picture.
    printed();
    // At twice the dots, so that a thin slanting line is dark on some of its dots.
    const int dots = 2 * DotsPerCm;
    const QImage page = renderedPdf(pdf("rapport.pdf"), dots);
    QVERIFY(!page.isNull());
    // The points are in cm of the printable area, which lies 6 mm inside the paper.
    const QPointF margin(0.6, 0.6);
    for (const QPointF& p : drawn)
        QVERIFY2(dark(page, p + margin, dots),
                 qPrintable(QString("no line at %1, %2").arg(p.x()).arg(p.y())));
    for (const QPointF& p : undrawn)
        QVERIFY2(!dark(page, p + margin, dots),
                 qPrintable(QString("a line at %1, %2").arg(p.x()).arg(p.y())));
    QVERIFY(f->dialogs.shown.isEmpty());
}

void TestPrinting::curveIdsAtTheirEnds() {
    // 1 ends on day 92 at 10 %, 3 is one price on day 200 at -10 %, 2 ends beyond the window.
    QVector<Holding> holdings = annaAndBo();
    holdings[0].plottSkala = " 1. 2. 3./30/-20";
    open(sqlOf(holdings,
               {points(1, {{0, 0}, {92, 10}}), points(2, {{0, 5}, {400, 5}}), points(3, {{200, -10}})}));
    const QString file = pdf("id.pdf");
    f->dialogs.setNextPrintSetup(true, file);
    ui(*w).mnuPrint->trigger();

    // Each word with its upper left corner in cm of the printable area (6 mm inside the page).
    QProcess p;
    p.start("pdftotext", {"-bbox", file, "-"});
    QVERIFY(p.waitForFinished(30000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re");
    QMap<QString, QPointF> onGrid;
    for (auto m = word.globalMatch(html); m.hasNext();) {
        const auto hit = m.next();
        const QPointF at(hit.captured(1).toDouble() * 2.54 / 72 - 0.6,
                         hit.captured(2).toDouble() * 2.54 / 72 - 0.6);
        if (at.x() > 3 && at.x() < 18 && at.y() > 5 && at.y() < 12) onGrid[hit.captured(3)] = at;
    }
    // A blank stands before the id: its digits start a blank's width to the right.
    QVERIFY2(onGrid.contains("1") && onGrid.contains("3"), qPrintable(QStringList(onGrid.keys()).join(' ')));
    QVERIFY(!onGrid.contains("2"));
    QVERIFY2(qAbs(onGrid["1"].x() - 6.772) < 0.15, qPrintable(QString::number(onGrid["1"].x())));
    QVERIFY2(qAbs(onGrid["1"].y() - (9.2 - 12 * 0.14)) < 0.15, qPrintable(QString::number(onGrid["1"].y())));
    QVERIFY2(qAbs(onGrid["3"].x() - (3 + 200 * 0.041)) < 0.15, qPrintable(QString::number(onGrid["3"].x())));
    QVERIFY2(qAbs(onGrid["3"].y() - (9.2 + 9 * 0.14)) < 0.15, qPrintable(QString::number(onGrid["3"].y())));
}

// Where two pictures of the same size differ.
QRect differing(const QImage& a, const QImage& b) {
    QRect where;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 60) where |= QRect(x, y, 1, 1);
    return where;
}

void TestPrinting::levelsBeyondTheScaleStayInsideTheGrid() {
    // The scale 150 / -100 and a holding that went to +-230 % before the window and in it, printed
    // beside the same page with levels inside the scale: only the 15 x 7 cm grid may differ.
    QVector<Holding> holdings = annaAndBo();
    holdings[0].plottSkala = " 1./150/-100";
    const QVector<QStringList> levels{
        {points(1, {{0, 0}, {100, 10}, {200, -10}})},
        {points(1, {{-60, 230}, {-30, -230}, {0, 0}, {100, 230}, {200, -230}, {300, 10}})}};
    QVector<QImage> pages;
    for (const QStringList& p : levels) {
        // A fresh window on each file; the last one is checked and closed by cleanup().
        f->expectNoOpenDialogs();
        f.reset();
        f = std::make_unique<WindowFixture>(Today);
        open(sqlOf(holdings, p));
        QCOMPARE(shownScaleTop(*w), 150);
        printed();
        pages << renderedPdf(pdf("rapport.pdf"));
        QVERIFY(!pages.last().isNull());
    }
    QCOMPARE(pages[0].size(), pages[1].size());
    const QRect where = differing(pages[0], pages[1]);
    QVERIFY(!where.isEmpty());
    const QSizeF cm = QSizeF(where.size()) / DotsPerCm;
    QVERIFY2(cm.width() <= 15.1 && cm.height() <= 7.1,
             qPrintable(QString("the curves differ over %1 x %2 cm").arg(cm.width()).arg(cm.height())));
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
