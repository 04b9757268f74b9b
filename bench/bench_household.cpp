// The household's development at 500 holdings of 20 years of daily points, held by five holders:
// (1) the diagram redrawn with the household's six curves (Ctrl+W twice: the week and the day
// view) beside the limit, the same curves drawn from arrays in memory straight on Qt; (2) the
// series brought up to date after one price, a day, a month, a year and ten years back, beside
// the limit of the same arithmetic over plain arrays for those days alone, and beside a whole
// build. Run with QT_QPA_PLATFORM=offscreen.

#include "benchhome.h"
#include "diagram/ui/diagramscale.h"
#include "diagram/ui/diagramview.h"
#include "document/funddocument.h"
#include "document/windowstate.h"
#include "household/householdkeeper.h"
#include "household/householdseries.h"
#include "household/ui/householdview.h"
#include "limitdrawing.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextStream>
#include <cmath>
#include <vector>

namespace {

const int Runs = 9;
const int RedrawRuns = qEnvironmentVariableIntValue("VESK_BENCH_RUNS") > 0
                           ? qEnvironmentVariableIntValue("VESK_BENCH_RUNS")
                           : Runs;
const int HoldingCount = 500;
const int Days = 20 * 365;

// The household's series of synthetic holdings: prices wandering day by day, five holders.
QVector<HouseholdSeries::Holding> syntheticHoldings(int today) {
    QVector<HouseholdSeries::Holding> out;
    QRandomGenerator random(4711);
    for (int id = 1; id <= HoldingCount; ++id) {
        HouseholdSeries::Holding h;
        h.kontoId = id;
        h.holder = QStringLiteral("Innehavare %1").arg(id % 5);
        h.startDay = today - Days + 1;
        h.startPrice = 100;
        h.startShares = 10;
        h.sharesNow = 10;
        int level = 0;
        for (int d = h.startDay; d <= today; ++d) {
            h.pointDays.append(d);
            level += int(random.bounded(5)) - 2;
            h.levels.append(level);
        }
        out.append(h);
    }
    return out;
}

// The limit of an update from a day: the same walk over plain arrays for those days alone, the
// holding's values, its holder's and the household's sums and their chained change.
double limitUpdate(const HouseholdSeries::Holding& h, int from, int today, std::vector<double>& own,
                   std::vector<double>& holder, std::vector<double>& all, std::vector<double>& change) {
    double last = 0;
    for (int d = from; d <= today; ++d) {
        const int i = d - h.startDay;
        const double value = h.startShares * h.startPrice * (1 + h.levels[i] / 100.0);
        holder[i] += value - own[i];
        all[i] += value - own[i];
        own[i] = value;
    }
    for (std::vector<double>* sums : {&holder, &all})
        for (int d = std::max(from, h.startDay + 1); d <= today; ++d) {
            const int i = d - h.startDay;
            change[i] = (1 + change[i - 1]) * ((*sums)[i] / (*sums)[i - 1]) - 1;
            last = change[i];
        }
    return last;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    out << "== bench_household" << Qt::endl;

    // (1) The redraw, on the window as the user has it.
    {
        BenchHome home;
        if (!home.makeFile(out, HoldingCount, Days)) return 1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holders"));
            db.setDatabaseName(home.path);
            db.open();
            QSqlQuery(db).exec(QStringLiteral("UPDATE FONDDATA SET Namn = 'Innehavare ' || (KontoId % 5)"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("holders"));
        std::unique_ptr<FrmVesk> w = home.startWindow();
        w->show();
        QElapsedTimer timer;
        timer.start();
        w->findChild<QAction*>(QStringLiteral("mnuHousehold"))->trigger();
        out << QString::asprintf("first household picture (series built): %.1f ms",
                                 timer.nsecsElapsed() / 1e6)
            << Qt::endl;
        auto* pic = w->findChild<DiagramView*>(QStringLiteral("picDiagram"));
        // The limit's arrays: the same series, read before anything is timed.
        HouseholdKeeper keeper(w->document());
        keeper.bringUpToDate(Conv::dayNumber(Clock::today()));
        std::vector<LimitDrawing::Curve> curves;
        for (const HouseholdSeries::Holder& h : keeper.series().holders()) {
            LimitDrawing::Curve c;
            c.rgb = 0x0000C0;
            c.label = h.name == HouseholdSeries::All ? h.name : HouseholdView::initials(h.name);
            for (int d = h.firstDay; d <= keeper.series().today(); ++d) {
                c.days.push_back(d);
                c.levels.push_back(int(std::lround(h.change[keeper.series().indexOf(d)] * 100)));
            }
            curves.push_back(std::move(c));
        }
        QImage image(pic->size(), QImage::Format_RGB32);
        // The limit writes the six per-cent labels as the program's redraw does.
        QWidget labelPanel;
        QVector<QLabel*> labels;
        for (int k = 0; k < 6; ++k)
            labels << new QLabel(&labelPanel);
        auto relabel = [&labels](int bottom, int top) {
            for (int k = 0; k < 6; ++k)
                labels[k]->setText(QString::number(bottom + k * (top - bottom) / 5));
        };
        QVector<double> program, floor;
        for (int run = 0; run <= RedrawRuns; ++run) {
            // A full redraw in the week view, then in the day view, as the view menu makes them.
            const WindowState& st = w->state();
            timer.start();
            for (int mode : {7, 1}) {
                w->state().ViewMode = mode;
                w->diagramScale().SetPlotScale(st.ScaleBottom, st.ScaleTop);
            }
            const double p = timer.nsecsElapsed() / 1e6;
            timer.start();
            for (int mode : {7, 1}) {
                relabel(st.ScaleBottom, st.ScaleTop);
                LimitDrawing::limitRedraw(curves, st.LeftEdgeX, mode, st.ScaleTop, st.ScaleBottom, image);
            }
            const double f = timer.nsecsElapsed() / 1e6;
            if (run > 0) { // the first run warms up
                program << p;
                floor << f;
            }
        }
        out << QString::asprintf("%d curves of %d days", int(curves.size()), int(curves.front().days.size()))
            << Qt::endl;
        printRatio(out, "household redraw, week and day view", "the limit, the same curves from memory",
                   program, floor);
        out << QString::asprintf("goal: ratio <= 1.2 (%s)",
                                 median(program) / median(floor) <= 1.2 ? "met" : "NOT met")
            << Qt::endl;

        // The series of the file in use after one typed price: the rows and amounts read again,
        // the one holding's points and prices, its days from the price on; beside a whole build.
        const int today = Conv::dayNumber(Clock::today());
        QVector<double> afterPrice;
        for (int run = 0; run < Runs; ++run) {
            w->document().storePrice(17, today, 10.5 + run * 0.01, 5);
            timer.start();
            keeper.bringUpToDate(today);
            afterPrice << timer.nsecsElapsed() / 1e6;
        }
        HouseholdKeeper fresh(w->document());
        timer.start();
        fresh.bringUpToDate(today);
        const double build = timer.nsecsElapsed() / 1e6;
        out << QString::asprintf("the file's series after a typed price: %.2f ms (median of %d); read and "
                                 "built whole: %.1f ms",
                                 median(afterPrice), int(afterPrice.size()), build)
            << Qt::endl;
    }

    // (2) The series after one price.
    {
        const int today = Conv::dayNumber(QDate(2026, 12, 31));
        const QVector<HouseholdSeries::Holding> holdings = syntheticHoldings(today);
        HouseholdSeries series;
        QElapsedTimer timer;
        timer.start();
        series.build(holdings, today);
        const double whole = timer.nsecsElapsed() / 1e6;
        out << QString::asprintf("whole build, %d holdings x %d days: %.1f ms", HoldingCount, Days, whole)
            << Qt::endl;
        const HouseholdSeries::Holding& h = holdings[17];
        std::vector<double> own(Days), holder(Days), all(Days), change(Days);
        for (int back : {1, 30, 365, 3650}) {
            QVector<double> program, floor;
            for (int run = 0; run <= Runs; ++run) {
                HouseholdSeries::Holding changed = h;
                changed.levels[Days - back] += run % 2 ? 3 : -3;
                timer.start();
                series.update(changed, today - back + 1);
                program << timer.nsecsElapsed() / 1e6;
                timer.start();
                limitUpdate(changed, today - back + 1, today, own, holder, all, change);
                floor << timer.nsecsElapsed() / 1e6;
            }
            out << QString::asprintf(
                       "series after a price %d days back: %.2f us, the limit over those days: "
                       "%.2f us (medians of %d), ratio %.2f; days walked: %lld, %.4f of a whole build",
                       back, median(program) * 1000, median(floor) * 1000, int(program.size()),
                       median(program) / median(floor), series.lastWork(), median(program) / whole)
                << Qt::endl;
        }
    }
    return 0;
}
