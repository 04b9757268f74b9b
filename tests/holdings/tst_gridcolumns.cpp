// The holdings grid's columns share its width whatever the screen and the number of rows:
// no column lies beyond the edge, and a name of 24 characters is shown whole.
#include "holdingsfixture.h"

#include "model/fundfile.h"

#include <QScrollBar>
#include <QStyle>
#include <memory>

using namespace HoldingsFixture;

namespace {

const QString LongName = QStringLiteral("Swedbank Robur Ny Teknik"); // 24 characters

// The columns' widths side by side, as the grid draws them.
int columnsWidth(QTableView* g) {
    int sum = 0;
    for (int c = Col::Fond; c <= Col::AndelPct; ++c)
        sum += g->columnWidth(c);
    return sum;
}

// True when the cell's text fits inside the cell's margins, so that it is not cut with "…".
bool shownWhole(QTableView* g, int column, const QString& text) {
    const int margin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
    return QFontMetrics(g->font()).horizontalAdvance(text) + 2 * margin <= g->columnWidth(column) - 1;
}

} // namespace

class TestGridColumns : public QObject {
    Q_OBJECT
private slots:
    void columnsFillTheGrid_data();
    void columnsFillTheGrid();
};

void TestGridColumns::columnsFillTheGrid_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("rows");
    QTest::newRow("800 x 600, 99 rows") << QSize(800, 600) << 99;
    QTest::newRow("1024 x 768, 3 rows") << QSize(1024, 768) << 3;
    QTest::newRow("1024 x 768, 99 rows") << QSize(1024, 768) << 99;
    QTest::newRow("1280 x 1024, 99 rows") << QSize(1280, 1024) << 99;
}

void TestGridColumns::columnsFillTheGrid() {
    QFETCH(QSize, screen);
    QFETCH(int, rows);
    WindowFixture f(Today);
    f.screen = screen;
    QVector<Holding> holdings;
    for (int id = 1; id <= rows; ++id) {
        Holding h;
        h.id = id;
        h.plottSkala = id == 1 ? QStringLiteral(" 1./30/-20") : QStringLiteral("30/-20");
        holdings.append(h);
    }
    QStringList statements = statementsOf(holdings);
    statements << "UPDATE FONDDATA SET Fond = '" + LongName + "' WHERE KontoId = 2";
    const QString file = f.makeFundFile(QStringLiteral("Prov.mdb"), statements);
    f.setStartSettings(file, QStringLiteral("1"));
    FrmVesk& w = f.start();
    QTest::mouseClick(ui(w).cmdVeskData, Qt::LeftButton);
    QCoreApplication::processEvents();
    QTableView* g = grid(w);

    const auto fills = [g] {
        QCoreApplication::processEvents();
        QCOMPARE(g->verticalScrollBar()->isVisible(), g->verticalScrollBar()->maximum() > 0);
        QCOMPARE(columnsWidth(g), g->viewport()->width());
        QCOMPARE(g->horizontalScrollBar()->maximum(), 0);
        // "Andel %" ends inside the grid.
        QVERIFY(g->columnViewportPosition(Col::AndelPct) + g->columnWidth(Col::AndelPct) <=
                g->viewport()->width());
    };
    fills();
    if (QTest::currentTestFailed()) return;
    QCOMPARE(g->verticalScrollBar()->isVisible(), rows > 10);
    QVERIFY2(shownWhole(g, Col::Fond, LongName), qPrintable(QString::number(g->columnWidth(Col::Fond))));

    // The grid made wider and narrower: the columns follow.
    for (int by : {160, -240}) {
        g->resize(g->width() + by, g->height());
        fills();
        if (QTest::currentTestFailed()) return;
    }

    // A long name typed on the new row widens its column as well.
    const QString typed = QStringLiteral("Skandia Time Global Fond"); // 24 characters
    goTo(w, model(w)->blankRow(), 0);
    type(w, typed);
    press(w, Qt::Key_Return);
    press(w, Qt::Key_Right);
    type(w, "111222");
    press(w, Qt::Key_Return);
    type(w, "2006-02-01");
    press(w, Qt::Key_Down);
    QCOMPARE(f.sqlValue(file, "SELECT Fond FROM FONDDATA WHERE KontoId = ?", {rows + 1}).toString(), typed);
    fills();
    QVERIFY(shownWhole(g, Col::Fond, typed));
    QVERIFY(f.dialogs.unexpected.isEmpty());
}

QTEST_MAIN(TestGridColumns)
#include "tst_gridcolumns.moc"
