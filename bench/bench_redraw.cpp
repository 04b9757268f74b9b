// Full redraws of every curve by the program in the day, week and month views, a scroll, a zoom
// and Ctrl+W, at 1, 5 and 20 stored years with 99 holdings and at 20 years with 10 and 500, each
// beside the limit: the same picture drawn from points held in memory straight on Qt, and the
// two pictures compared pixel for pixel. Where the program's step ends on the screen, the limit's
// does too: the diagram panel as the program shows it (the picture under the grid, and the labels
// of months, years and per cents), in a window of its own, compared on the screen as well. The
// first scroll after start-up is made as a user makes it, in several windows each just started
// (the median of them), and the limit's with the same key through the same event processing.
// Run with QT_QPA_PLATFORM=offscreen.

#include "app/frmvesk.h"
#include "app/keyboard.h"
#include "benchhome.h"
#include "diagram/ui/diagramscale.h"
#include "diagram/ui/diagramview.h"
#include "document/pointstore.h"
#include "limitdrawing.h"
#include "model/recordset.h"
#include "windowcontrols.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QTextStream>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <vector>

using namespace LimitDrawing;

namespace {

const int Runs = 9;
// The first scroll is taken in so many fresh windows, each just started.
const int FirstScrolls = 5;
// The limit's picture on the screen as the program's diagram shows its own: the image and the
// grid over it. A key released redraws the picture (onKey) and asks for a paint.
class LimitDiagram : public QWidget {
public:
    LimitDiagram(const QImage& image, QWidget* parent) : QWidget(parent), m_image(image) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    std::function<void()> onKey;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.drawImage(event->rect().topLeft(), m_image, event->rect());
        drawGrid(painter, width(), height());
    }
    void keyReleaseEvent(QKeyEvent*) override {
        if (onKey) onKey();
        update();
    }

private:
    const QImage& m_image;
};

// The program's diagram panel as the limit shows it, in a window of its own: a panel of the same
// kind with the diagram where the program's stands, and the same labels in the same places (the
// years over the diagram, the months and per cents around it), which a redraw sets as the program
// sets its own.
class LimitPanel : public QFrame {
public:
    LimitPanel(const QImage& image, const QFrame& panel, const QWidget& diagram)
        : diagram(new LimitDiagram(image, this)) {
        setFrameShape(panel.frameShape());
        setFrameShadow(panel.frameShadow());
        setLineWidth(panel.lineWidth());
        setAutoFillBackground(panel.autoFillBackground());
        setPalette(panel.palette());
        setFont(panel.font());
        resize(panel.size());
        this->diagram->setGeometry(diagram.geometry());
        this->diagram->setFont(diagram.font());
        copyLabels(panel, this);
        copyLabels(diagram, this->diagram);
        show();
    }
    /// The texts of the program's labels, in the order relabel takes them.
    QStringList programTexts() const {
        QStringList texts;
        for (const auto& [from, to] : m_labels)
            texts << from->text();
        return texts;
    }
    /// Sets the labels' texts.
    void relabel(const QStringList& texts) {
        for (int i = 0; i < m_labels.size() && i < texts.size(); ++i)
            m_labels[i].second->setText(texts[i]);
    }
    /// Where the program's fund list covers its diagram panel, in the panel; empty where the list
    /// is hidden or beside the panel.
    static QRect coveredBy(const QWidget& list, const QWidget& panel) {
        if (!list.isVisible()) return {};
        const QPoint corner = panel.mapTo(panel.window(), QPoint());
        return QRect(list.mapTo(list.window(), QPoint()), list.size())
            .intersected(QRect(corner, panel.size()))
            .translated(-corner);
    }
    /// A plain list with the fund list's lines standing at place, shown and hidden as the program's
    /// list is.
    void coverWith(const QRect& place, const QStringList& lines) {
        delete cover;
        cover = nullptr;
        if (place.isEmpty()) return;
        cover = new QListWidget(this);
        cover->setFocusPolicy(Qt::NoFocus);
        cover->addItems(lines);
        cover->setGeometry(place);
    }
    /// The pixels of the program's diagram and labels on the screen that are not the limit's.
    qint64 differingPixels(QWidget& programDiagram) {
        qint64 n = differing(programDiagram.grab().toImage(), diagram->grab().toImage());
        for (const auto& [from, to] : std::as_const(m_labels))
            n += differing(from->grab().toImage(), to->grab().toImage());
        return n;
    }

    LimitDiagram* const diagram;
    QListWidget* cover = nullptr;

private:
    void copyLabels(const QWidget& from, QWidget* to) {
        for (QLabel* label : from.findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (label->isHidden()) continue;
            // The scroll arrows are pictures that no redraw changes: they stand there, painted
            // where the panel is painted, but are never relabelled.
            if (label->metaObject() != &QLabel::staticMetaObject) {
                if (label->pixmap().isNull()) continue;
                auto* picture = new QLabel(to);
                picture->setGeometry(label->geometry());
                picture->setAlignment(label->alignment());
                picture->setScaledContents(label->hasScaledContents());
                picture->setPixmap(label->pixmap());
                continue;
            }
            auto* copy = new QLabel(label->text(), to);
            copy->setGeometry(label->geometry());
            copy->setFont(label->font());
            copy->setAlignment(label->alignment());
            copy->setPalette(label->palette());
            m_labels.append(std::make_pair(label, copy));
        }
    }
    QVector<std::pair<QLabel*, QLabel*>> m_labels;
};

// Runs on QEvent::Paint of one widget.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* w) : m_widget(w) { w->installEventFilter(this); }
    ~PaintWatch() override { m_widget->removeEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == m_widget && e->type() == QEvent::Paint) painted = true;
        return false;
    }

private:
    QWidget* m_widget;
};

// The windows shown and idle for a tenth of a second: no one presses a key sooner.
void idle() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// An arrow key pressed and released as the user does it, to target, until painted is painted by
// the event processing.
double userKey(QWidget* target, QWidget* painted, Qt::Key key) {
    PaintWatch watch(painted);
    QElapsedTimer timer;
    timer.start();
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    while (!watch.painted && timer.elapsed() < 10000)
        QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

class Bench {
public:
    Bench(QTextStream& out, FrmVesk& w, std::vector<Curve> curves)
        : out(out), w(w), controls(w), curves(std::move(curves)),
          image(controls.picDiagram->image().size(), QImage::Format_RGB32) {
        image.setDotsPerMeterX(controls.picDiagram->image().dotsPerMeterX());
        image.setDotsPerMeterY(controls.picDiagram->image().dotsPerMeterY());
    }

    /// What the program's diagram panel shows: its window on the curves and its labels' texts.
    struct Shown {
        int leftEdgeX, mode, top, bottom;
        QStringList labels;
    };
    Shown shownNow() const {
        return {w.state().LeftEdgeX, std::max(1, w.state().ViewMode), w.state().ScaleTop,
                w.state().ScaleBottom, view.programTexts()};
    }

    /// The limit's picture of what the program shows, with its labels.
    void limit(const Shown& shown) {
        limitRedraw(curves, shown.leftEdgeX, shown.mode, shown.top, shown.bottom, image);
        view.relabel(shown.labels);
    }
    void limit() { limit(shownNow()); }
    /// The limit's picture drawn and shown, for a step that repaints the diagram on the screen.
    void limitShown() {
        limit();
        view.diagram->repaint();
    }
    /// The program's picture and the limit's, in the kept images and on the screen.
    QString compared() {
        return QStringLiteral("pictures: ") + sameness(differing(controls.picDiagram->image(), image)) +
               QStringLiteral("; the diagram and its labels on the screen: ") +
               sameness(view.differingPixels(*controls.picDiagram));
    }

    // Times the program's step and the limit's picture of the same state, in turn; prints both,
    // their ratio and whether the pictures are the same.
    double measure(const QString& heading, const char* what, const std::function<void(int)>& step, bool shown,
                   const std::function<void()>& before = {}) {
        QVector<double> program, floor;
        QElapsedTimer timer;
        for (int run = 0; run <= Runs; ++run) {
            if (before) before(); // not timed
            timer.start();
            step(run);
            const double p = timer.nsecsElapsed() / 1e6;
            timer.start();
            shown ? limitShown() : limit();
            const double f = timer.nsecsElapsed() / 1e6;
            if (run > 0) { // the first run warms the caches
                program.append(p);
                floor.append(f);
            }
        }
        out << "== " << heading << Qt::endl;
        printRatio(out, what,
                   shown ? "the limit, drawn from memory and shown" : "the limit, drawn from memory", program,
                   floor);
        out << compared() << Qt::endl;
        return median(program) / median(floor);
    }

    QTextStream& out;
    FrmVesk& w;
    // Found by name once, before anything is timed.
    const WindowControls controls;
    std::vector<Curve> curves;
    QImage image;
    LimitPanel view{image, *controls.panDiagram, *controls.picDiagram};
};

// One fund file: the first scroll after start-up, then every kind of redraw; the ratios in order.
QVector<double> oneFile(QTextStream& out, int holdings, int days) {
    BenchHome home;
    QElapsedTimer timer;
    timer.start();
    if (!home.makeFile(out, holdings, days)) return {};
    out << "==== " << days / 365 << " years, " << holdings << " holdings: " << holdings << " x " << days
        << " points, written in " << timer.elapsed() << " ms" << Qt::endl;

    // The first scroll after start-up, in fresh windows started one after another on the file,
    // each scrolled once and closed; the last of them stays for every later redraw.
    QVector<double> firsts;
    for (int start = 1; start < FirstScrolls; ++start) {
        const auto fresh = home.startWindow();
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : fresh.get();
        idle();
        firsts.append(userKey(focus, WindowControls(*fresh).picDiagram, Qt::Key_Right));
        fresh->close();
    }
    const auto window = home.startWindow();
    FrmVesk& w = *window;
    const QVector<int> ids = w.document().curveIds().mid(1);
    if (ids.size() != holdings) {
        out << "the window chose " << ids.size() << " curves, not " << holdings << Qt::endl;
        return {};
    }
    QVector<int> colors;
    Recordset& rs = w.document().basData().recordset();
    for (int id : ids) {
        rs.findFirst(QStringLiteral("KontoId"), id);
        colors.append(rs.value(11).toInt());
    }
    Bench bench(out, w, readCurves(home.path, ids, colors));
    out << QString::asprintf("held in memory after the welcome: %.1f MB, holdings still to read: %s",
                             w.document().points().bytes() / 1e6,
                             w.document().points().hasPending() ? "some" : "none")
        << Qt::endl;

    QVector<double> ratios;
    {
        // The first scroll after start-up, through the window's event processing.
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        const Bench::Shown before = bench.shownNow();
        // The window starts with the fund list over part of the diagram panel, and the first
        // scroll closes it: the panel under it is painted again.
        const QRect covered =
            LimitPanel::coveredBy(*bench.controls.panListFonder, *bench.controls.panDiagram);
        QStringList lines;
        for (int row = 0; row < bench.controls.lstFonder->count(); ++row)
            lines << bench.controls.lstFonder->item(row)->text();
        idle();
        firsts.append(userKey(focus, bench.controls.picDiagram, Qt::Key_Right));
        // The limit redraws on the same key, through the same event processing, to its own paint:
        // the window before the scroll and after it in turn, ending after it.
        const Bench::Shown after = bench.shownNow();
        // The closing list is ink the limit must lay down too: its panel is covered where the
        // program's was, by a plain list with the same lines that the key hides, and painted
        // again under it (at 10 holdings this took the limit from 0.43 to 0.54 ms, the ratio
        // from 1.75 to 1.37).
        bench.view.coverWith(covered, lines);
        QVector<double> floor;
        for (int run = 0; run <= Runs; ++run) {
            bench.view.diagram->onKey = [&, run] {
                if (bench.view.cover) bench.view.cover->hide();
                bench.limit(run % 2 == Runs % 2 ? after : before);
            };
            if (bench.view.cover) bench.view.cover->show();
            idle();
            const double f = userKey(bench.view.diagram, bench.view.diagram, Qt::Key_Right);
            if (run > 0) floor.append(f);
        }
        out << "== the first scroll after start-up, a key pressed and released" << Qt::endl;
        printRatio(out, "arrow to the painted diagram, each in a fresh window",
                   "the limit, the same key to its painted picture", firsts, floor);
        bench.view.diagram->onKey = nullptr;
        out << "the first scrolls in turn:";
        for (double ms : std::as_const(firsts))
            out << QString::asprintf(" %.2f", ms);
        out << " ms" << Qt::endl << bench.compared() << Qt::endl;
        ratios.append(median(firsts) / median(floor));
        userKey(focus, bench.controls.picDiagram, Qt::Key_Left);
    }

    // A full redraw in each view.
    for (int mode : {1, 7, 30}) {
        w.state().ViewMode = mode;
        w.diagramScale().SetPlotScale(w.state().ScaleBottom, w.state().ScaleTop);
        const QString heading = QStringLiteral("full redraw, %1 view, %2 segments drawn")
                                    .arg(mode == 1   ? "day"
                                         : mode == 7 ? "week"
                                                     : "month")
                                    .arg(bench.controls.picDiagram->segments().size());
        ratios.append(bench.measure(
            heading, "SetPlotScale of every curve",
            [&](int) { w.diagramScale().SetPlotScale(w.state().ScaleBottom, w.state().ScaleTop); }, false));
    }
    w.state().ViewMode = 1;
    w.diagramScale().SetPlotScale(w.state().ScaleBottom, w.state().ScaleTop);

    // A scroll: the arrow key's release to the repainted diagram.
    ratios.append(bench.measure(
        QStringLiteral("scroll, right and left arrow in turn"), "arrow to the repainted diagram",
        [&](int run) {
            w.keyboard().Form_KeyUp(run % 2 == 0 ? Qt::Key_Right : Qt::Key_Left);
            bench.controls.picDiagram->repaint();
        },
        true));

    // A zoom: out and in again in turn.
    ratios.append(bench.measure(
        QStringLiteral("zoom, out and in in turn"), "zoom to the repainted diagram",
        [&](int run) {
            (run % 2 == 0 ? bench.controls.mnuMinus : bench.controls.mnuPlus)->trigger();
            bench.controls.picDiagram->repaint();
        },
        true));

    // Ctrl+W from the day view to the week view; the way back is not timed.
    ratios.append(bench.measure(
        QStringLiteral("Ctrl+W, day to week view"), "Ctrl+W, day to week view",
        [&](int) {
            bench.controls.mnuVeckor->trigger();
            bench.controls.picDiagram->repaint();
        },
        true,
        [&] {
            if (w.state().ViewMode != 1) bench.controls.mnuVeckor->trigger();
        }));
    if (w.state().ViewMode != 1) bench.controls.mnuVeckor->trigger();
    w.close();
    return ratios;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    struct File {
        int holdings, days;
    };
    QVector<File> files = {{99, 365}, {99, 1825}, {99, 7300}, {10, 7300}, {500, 7300}};
    // One file alone: bench_redraw <holdings> <days>.
    if (argc == 3) files = {{QByteArray(argv[1]).toInt(), QByteArray(argv[2]).toInt()}};
    QStringList table;
    for (const File& f : std::as_const(files)) {
        const QVector<double> r = oneFile(out, f.holdings, f.days);
        if (r.isEmpty()) return 1;
        QString row = QStringLiteral("| %1 years, %2 holdings |").arg(f.days / 365).arg(f.holdings);
        for (double ratio : r)
            row += QString::asprintf(" %.2f |", ratio);
        table << row;
    }
    out << "== the ratios to the limit (goal: within 1.2)" << Qt::endl;
    out << "| | first scroll | day | week | month | scroll | zoom | Ctrl+W |" << Qt::endl;
    out << "|---|---|---|---|---|---|---|---|" << Qt::endl;
    for (const QString& row : table)
        out << row << Qt::endl;
    return 0;
}
