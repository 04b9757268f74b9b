// Another fund file, by every road the program offers, reaches every panel: the holdings grid,
// the fund list, the diagram, the totals, the price point editor and the printed report all
// show the new file and nothing of the old one.
#include "../report/reportfixture.h"
#include "app/frmvesk.h"
#include "diagram/ui/diagramview.h"
#include "platform/commandline.h"
#include "platform/ui/panel.h"
#include "windowcontrols.h"
#include "windowfixture.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using ReportFixture::Holding;

namespace {

enum class Road { Open, NewYes, StartFileAndRestart, CommandLine };

} // namespace
Q_DECLARE_METATYPE(Road)
namespace {

// The file the program starts on: five holdings of Anna, Bertil and Cecilia.
QStringList firstFile() {
    return PriceFixture::holdings();
}

// The other file: holdings 4 of Doris and 9 of Erik, both curves chosen, two points each.
QStringList otherFile() {
    Holding doris;
    doris.id = 4;
    doris.namn = QStringLiteral("Doris");
    doris.price = 40;
    doris.kursVarde = QStringLiteral("44");
    doris.plottSkala = QStringLiteral(" 4. 9./30/-20");
    Holding erik = doris;
    erik.id = 9;
    erik.namn = QStringLiteral("Erik");
    erik.price = 90;
    erik.kursVarde = QStringLiteral("99");
    erik.plottSkala = QStringLiteral("30/-20");
    return {doris.sql(), erik.sql(), ReportFixture::points(4, {{0, 0}, {40, 10}}),
            ReportFixture::points(9, {{0, 0}, {40, 10}})};
}

// What the panels must show afterwards: the other file, or the empty new one.
struct Expected {
    QStringList funds;   // "Fond 4", "Fond 9" in list order
    QStringList ids;     // the curve labels' ids
    QStringList holders; // account holders in list order
    int points = 0;
};

const QStringList FirstFunds{"Alfa", "Beta", "Gamma", "Delta", "Epsilon"};

} // namespace

class TestOtherFile : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;
    FrmVesk* w = nullptr;
    QString m_first, m_other;
    QTemporaryDir m_out;

    void roads();
    // Starts on the first file (or on the other one given on the command line), runs `show`
    // to open the panel on the first file, takes the road and returns what the panels must show.
    Expected takeRoad(Road road, const std::function<void()>& show);

private slots:
    void init();
    void cleanup();

    void holdingsGrid_data() { roads(); }
    void holdingsGrid();
    void fundList_data() { roads(); }
    void fundList();
    void diagram_data() { roads(); }
    void diagram();
    void totals_data() { roads(); }
    void totals();
    void pricePointEditor_data() { roads(); }
    void pricePointEditor();
    void printedReport_data() { roads(); }
    void printedReport();
};

void TestOtherFile::init() {
    f = std::make_unique<WindowFixture>(Today);
    m_first = f->makeFundFile(QStringLiteral("Prov.mdb"), firstFile());
    m_other = f->makeFundFile(QStringLiteral("Andra.mdb"), otherFile());
}

void TestOtherFile::cleanup() {
    CommandLine::takeFundFile();
    f->expectNoOpenDialogs();
    f.reset();
    w = nullptr;
}

void TestOtherFile::roads() {
    QTest::addColumn<Road>("road");
    QTest::newRow("Arkiv > Öppna") << Road::Open;
    QTest::newRow("Ny Fondfil answered Ja") << Road::NewYes;
    QTest::newRow("Starta Med... and a new start") << Road::StartFileAndRestart;
    QTest::newRow("the command line at start") << Road::CommandLine;
}

Expected TestOtherFile::takeRoad(Road road, const std::function<void()>& show) {
    const Expected other{{"Fond 4", "Fond 9"}, {"4", "9"}, {"Doris", "Erik"}, 4};
    if (road == Road::CommandLine) {
        f->setStartSettings(m_first, QStringLiteral("1"));
        CommandLine::setFundFile(m_other);
        w = &f->startActive();
        [&] { QCOMPARE(w->document().db().path(), m_other); }();
        show();
        return other;
    }
    w = &f->startOn(m_first);
    [&] { QCOMPARE(ui(*w).lstFonder->count(), 5); }();
    show();
    switch (road) {
    case Road::Open:
        f->dialogs.setNextFileName(m_other);
        ui(*w).mnuOpen->trigger();
        [&] { QCOMPARE(w->document().db().path(), m_other); }();
        return other;
    case Road::NewYes: {
        const QString made = f->appFolder() + QStringLiteral("Ny.mdb");
        f->dialogs.setNextFileName(made);
        f->dialogs.expectMsgBox(Dialogs::Yes);
        f->dialogs.setNextFileName(made);
        ui(*w).mnuNew->trigger();
        [&] { QCOMPARE(w->document().db().path(), made); }();
        return Expected{};
    }
    case Road::StartFileAndRestart:
        f->dialogs.setNextFileName(m_other);
        ui(*w).mnuStartFile->trigger();
        w = &f->restart();
        [&] { QCOMPARE(w->document().db().path(), m_other); }();
        show();
        return other;
    case Road::CommandLine:
        break;
    }
    return other;
}

void TestOtherFile::holdingsGrid() {
    QFETCH(Road, road);
    const auto grid = [&] { return w->findChild<QTableView*>(QStringLiteral("DBGrid")); };
    const auto show = [&] {
        if (!ui(*w).panBasData->isVisible()) QTest::mouseClick(ui(*w).cmdVeskData, Qt::LeftButton);
    };
    const Expected expected = takeRoad(road, show);
    show();
    QVERIFY(ui(*w).panBasData->isVisible());
    QStringList funds;
    for (int r = 0; r < grid()->model()->rowCount(); ++r)
        funds << grid()->model()->index(r, 1).data().toString().trimmed();
    // The rows of the file, then the empty row for a new holding.
    QCOMPARE(funds, expected.funds + QStringList{QString()});
}

void TestOtherFile::fundList() {
    QFETCH(Road, road);
    const auto show = [&] { ui(*w).panListFonder->show(); };
    const Expected expected = takeRoad(road, show);
    QStringList lines;
    for (int i = 0; i < ui(*w).lstFonder->count(); ++i)
        lines << ui(*w).lstFonder->item(i)->text();
    QStringList wanted;
    for (int i = 0; i < expected.funds.size(); ++i)
        wanted << QStringLiteral(" %1. %2").arg(expected.ids[i], expected.funds[i]);
    QCOMPARE(lines, wanted);
}

void TestOtherFile::diagram() {
    QFETCH(Road, road);
    const Expected expected = takeRoad(road, [] {});
    DiagramView* pic = ui(*w).picDiagram;
    QStringList labels;
    for (const DiagramView::Text& t : pic->texts())
        labels << t.text.trimmed();
    QCOMPARE(labels, expected.ids);
    // The curves run over the other file's points only: from day 0 to day 40, up to 10 %.
    for (const DiagramView::Segment& s : pic->segments()) {
        QVERIFY2(s.line.y1() >= 0 && s.line.y2() <= 10, "a point of the other file");
        QVERIFY(s.line.x2() <= 40.5);
    }
    QCOMPARE(pic->segments().isEmpty(), expected.ids.isEmpty());
}

void TestOtherFile::totals() {
    QFETCH(Road, road);
    const auto list = [&] { return w->findChild<QListWidget*>(QStringLiteral("lstTotal")); };
    const auto show = [&] { ui(*w).mnuTotal->trigger(); };
    const Expected expected = takeRoad(road, show);
    if (!ui(*w).panTotal->isVisible()) show();
    QStringList names;
    for (int i = 0; i < list()->count(); ++i)
        names << list()->item(i)->text();
    // After the holders, all of them together.
    QCOMPARE(names, expected.holders.isEmpty() ? QStringList() : expected.holders + QStringList{"Alla"});
    if (expected.holders.isEmpty()) return;
    list()->setCurrentRow(1);
    const QString text = w->findChild<QLabel*>(QStringLiteral("lblTotal"))->text();
    QCOMPARE(text.section(u'\n', 0, 0), QString("Erik"));
    QVERIFY2(text.contains("90,00") && text.contains("99,00"), qPrintable(text));
}

void TestOtherFile::pricePointEditor() {
    QFETCH(Road, road);
    const auto show = [&] {
        if (!ui(*w).panPlottData->isVisible()) QTest::keyClick(w, Qt::Key_E, Qt::ControlModifier);
    };
    const Expected expected = takeRoad(road, show);
    show();
    QVERIFY(ui(*w).panPlottData->isVisible());
    auto* grid = w->findChild<QTableView*>(QStringLiteral("GridPlott"));
    const int rows = grid->model() ? grid->model()->rowCount() : 0;
    QCOMPARE(rows, expected.points);
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblRecCount"))->text(),
             QStringLiteral("Listan innehåller %1 poster").arg(expected.points));
}

void TestOtherFile::printedReport() {
    QFETCH(Road, road);
    const Expected expected = takeRoad(road, [] {});
    // A new file opens in holdings mode, where nothing is printed; the diagram mode prints.
    if (ui(*w).panBasData->isVisible()) QTest::mouseClick(ui(*w).cmdVeskData, Qt::LeftButton);
    const QString pdf = m_out.filePath(QStringLiteral("rapport.pdf"));
    QFile::remove(pdf);
    f->dialogs.setNextPrintSetup(true, pdf);
    ui(*w).mnuPrint->trigger();
    const QStringList lines = ReportFixture::pdfLines(pdf);
    const QString all = lines.join(u'\n');
    QCOMPARE(lines.value(1), w->document().db().path().endsWith("Ny.mdb") ? QString("Ny") : QString("Andra"));
    for (const QString& fund : FirstFunds)
        QVERIFY2(!all.contains(fund), qPrintable(all));
    for (int i = 0; i < expected.funds.size(); ++i) {
        const QString line =
            QStringLiteral("%1 %2. %3").arg(expected.holders[i], expected.ids[i], expected.funds[i]);
        QVERIFY2(all.contains(line), qPrintable(all));
    }
    for (const QString& holder : {QString("Anna"), QString("Bertil"), QString("Cecilia")})
        QVERIFY2(!all.contains(holder), qPrintable(all));
}

QTEST_MAIN(TestOtherFile)
#include "tst_otherfile.moc"
