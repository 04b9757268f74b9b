#include "curveplotter.h"

#include "diagram/curvewalk.h"
#include "diagramview.h"
#include "document/funddocument.h"
#include "document/pointstore.h"
#include "document/windowstate.h"
#include "model/errornumbers.h"
#include "model/fundfile.h"
#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/windowparts.h"
#include "platform/ui/windowroutines.h"
#include "tools/writelog.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QSet>
#include <QTimer>

namespace {

// A label's line in the scale's units: the diagram's text height over its pixels per per cent.
double labelLineHeight(const DiagramView& pic) {
    const double perUnit = pic.toPixel(QPointF(0, 0)).y() - pic.toPixel(QPointF(0, 1)).y();
    return perUnit > 0 ? QFontMetricsF(pic.font()).height() / perUnit : 0;
}

// How long one step of reading points ahead holds the window up.
constexpr int PrefetchStepMs = 8;
// Reading ahead waits so long after a drawing, so that the window's own work goes first.
constexpr int PrefetchDelayMs = 20;
} // namespace

CurvePlotter::CurvePlotter(const WindowParts& p) : WindowPart(p), m_prefetch(std::make_unique<QTimer>()) {
    QObject::connect(c.picDiagram, &DiagramView::clicked, c.window, [this] { picDiagram_Click(); });
    // The points not read yet are read a few holdings at a time while the window is idle.
    m_prefetch->setSingleShot(true);
    QObject::connect(m_prefetch.get(), &QTimer::timeout, c.window, [this] {
        if (doc.points().loadSome(PrefetchStepMs)) m_prefetch->start(0);
    });
}

CurvePlotter::~CurvePlotter() = default;

void CurvePlotter::PlotCurves() {
    DiagramView& pic = *c.picDiagram;
    pic.setDrawStyle(Qt::SolidLine);
    Recordset& holdings = doc.basData().recordset();
    if (holdings.eof() || holdings.bof()) return;
    // Finding each curve's colour moves through the holdings; the chosen holding stays the
    // current row, so that a price typed next is stored for it and no other.
    const int chosenRow = holdings.absolutePosition();
    // Without an open fund file there is nothing to read; that ends the drawing silently.
    if (!doc.isOpen()) return;

    // Curves of another kind, such as the household's, take the holdings' place.
    if (m_source)
        if (const QVector<PlotCurve>* own = m_source()) {
            plotOwn(*own);
            holdings.setAbsolutePosition(chosenRow);
            return;
        }

    // The points in memory follow what was written to the file since the last drawing.
    PointStore& store = doc.points();
    int error = 0;
    if (!store.sync()) error = ErrorNumber::of(store.lastError());

    // Each drawn holding's colour, from the first row with its id: one pass over the holdings, as
    // far as the last of them.
    const QSet<int> drawn(doc.curveIds().cbegin() + 1, doc.curveIds().cend());
    QHash<int, int> colours;
    for (int row = 0; row < holdings.recordCount() && colours.size() < drawn.size(); ++row) {
        holdings.setAbsolutePosition(row);
        bool whole = false;
        const double key = holdings.value(Col::KontoId).toDouble(&whole);
        if (whole && key == int(key) && drawn.contains(int(key)) && !colours.contains(int(key)))
            colours.insert(int(key), holdings.value(Col::PlottFarg).toInt());
    }

    // One painter draws every curve.
    pic.beginDrawing();
    PointSeries window;
    for (int i = 1; i < doc.curveIds().size() && error == 0; ++i) {
        const int id = doc.curveIds()[i];
        // A holding not read yet shows in the day view what its window needs; the rest of its
        // points are read while the program is idle.
        const bool firstPicture = st.ViewMode == 1 && !store.isLoaded(id);
        if (firstPicture && !store.readWindow(id, st.LeftEdgeX, &window)) {
            error = ErrorNumber::of(store.lastError());
            break;
        }
        const PointSeries* held = firstPicture ? &window : store.points(id);
        if (!held) {
            error = ErrorNumber::of(store.lastError());
            break;
        }
        const PointSeries& points = *held;
        if (points.isEmpty()) continue; // a holding without points draws nothing; the rest follow
        const WalkedLine walk = walkLine(points, st.LeftEdgeX, st.ViewMode);
        const auto colour = colours.constFind(id);
        if (colour == colours.cend()) {
            error = ErrorNumber::NoCurrentRecord;
            break;
        }
        pic.setForeColor(*colour);

        // The diagram keeps the walk, which shares the points.
        pic.walkedLine(walk);
        const QPoint label = walk.labelAt();
        pic.setCurrentPos(label.x(), label.y());
        pic.printText(QLatin1Char(' ') + QString::number(id) + QLatin1Char(' '));
    }

    pic.endDrawing();

    if (error != 0) {
        MsgBox(QStringLiteral("Fel i Plottingrutinen") + "\r\n" + QStringLiteral("Gör omstart på programmet"),
               Dialogs::OkOnly, QStringLiteral("Kurvix"));
        WriteLog(st.AppFolder, QStringLiteral("Fel i Plottingrutinen ") + Conv::signBlank(error));
    }
    holdings.setAbsolutePosition(chosenRow);
    if (error == 0 && store.hasPending() && !m_prefetch->isActive()) m_prefetch->start(PrefetchDelayMs);
}

void CurvePlotter::plotOwn(const QVector<PlotCurve>& curves) {
    DiagramView& pic = *c.picDiagram;
    pic.beginDrawing();
    const double lineHeight = labelLineHeight(pic);
    QVector<QPointF> labels;
    // The household's curves often end together (one holder's and "Alla"): their labels stand apart.
    for (const PlotCurve& curve : curves) {
        if (curve.points.isEmpty()) continue;
        const CurveWalk walk = walkOver(curve.points, st.LeftEdgeX, st.ViewMode);
        pic.setForeColor(curve.rgb);
        QVector<QPointF> line;
        line.reserve(walk.corners().size() + 1);
        line.append(QPointF(walk.start()));
        for (const QPoint& corner : walk.corners())
            line.append(QPointF(corner));
        pic.polyline(line);
        const QPointF label = labelApart(walk.labelAt(), lineHeight, &labels);
        pic.setCurrentPos(label.x(), label.y());
        pic.printText(QLatin1Char(' ') + curve.label + QLatin1Char(' '));
    }
    pic.endDrawing();
}

void CurvePlotter::picDiagram_Click() {
    c.lblGrafNr->hide();
    c.lblPlottInfo->hide();
    // Drawn afresh rather than over itself: the same picture, and the record of what the
    // picture shows does not grow with every click.
    c.picDiagram->cls();
    PlotCurves();
}
