#include "curveplotter.h"

#include "diagram/curvewalk.h"
#include "diagramview.h"
#include "document/funddocument.h"
#include "document/windowstate.h"
#include "model/errornumbers.h"
#include "model/fundfile.h"
#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/windowparts.h"
#include "platform/ui/windowroutines.h"
#include "tools/writelog.h"

#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <optional>

namespace {

// The queries that read, for one holding, only the stored points that can reach the
// picture: from the last corner of its walk before the left edge on. Each runs on the
// (KontoId, XCord) index; points of one day keep the order in which they were stored.
struct PointQueries {
    explicit PointQueries(const QSqlDatabase& db) : lastBefore(db), from(db), countBefore(db), fromIndex(db) {
        for (QSqlQuery* q : {&lastBefore, &from, &countBefore, &fromIndex})
            q->setForwardOnly(true);
    }
    bool prepare() {
        return lastBefore.prepare(QStringLiteral("SELECT XCord,YCord FROM PLOTTDATA WHERE KontoId = ? AND "
                                                 "XCord < ? ORDER BY XCord DESC, rowid DESC LIMIT 2")) &&
               from.prepare(
                   QStringLiteral("SELECT XCord,YCord FROM PLOTTDATA WHERE KontoId = ? AND XCord >= ? "
                                  "ORDER BY XCord, rowid")) &&
               countBefore.prepare(
                   QStringLiteral("SELECT COUNT(*) FROM PLOTTDATA WHERE KontoId = ? AND XCord < ?")) &&
               fromIndex.prepare(QStringLiteral("SELECT XCord,YCord FROM PLOTTDATA WHERE KontoId = ? "
                                                "ORDER BY XCord, rowid LIMIT -1 OFFSET ?"));
    }
    QSqlError lastError() const {
        for (const QSqlQuery* q : {&lastBefore, &from, &countBefore, &fromIndex})
            if (q->lastError().isValid()) return q->lastError();
        return QSqlError();
    }
    QSqlQuery lastBefore, from, countBefore, fromIndex;
};

// Feeds the walk from a query's rows until the walk wants no more.
bool feedFrom(QSqlQuery& q, CurveWalk& walk, int leftEdgeX) {
    while (q.next())
        if (!walk.feed(QPoint(q.value(0).toInt() - leftEdgeX, q.value(1).toInt()))) break;
    q.finish();
    return !q.lastError().isValid();
}

// Walks one holding's curve over the window; nothing when the holding has no points, and
// false on a database error.
bool walkCurve(PointQueries& q, int id, int leftEdgeX, int viewMode, std::optional<CurveWalk>& walk) {
    const int mode = viewMode < 1 ? 1 : viewMode;
    if (mode == 1) {
        // Every point is a corner: the line enters from the last point before the edge.
        q.lastBefore.bindValue(0, id);
        q.lastBefore.bindValue(1, leftEdgeX);
        if (!q.lastBefore.exec()) return false;
        std::optional<QPoint> last;
        bool earlier = false;
        if (q.lastBefore.next()) {
            last = QPoint(q.lastBefore.value(0).toInt() - leftEdgeX, q.lastBefore.value(1).toInt());
            earlier = q.lastBefore.next();
        }
        q.lastBefore.finish();
        if (q.lastBefore.lastError().isValid()) return false;
        q.from.bindValue(0, id);
        q.from.bindValue(1, leftEdgeX);
        if (!q.from.exec()) return false;
        walk.emplace(mode, TimeAxis::WindowDays, earlier ? 1 : 0);
        if (last) walk->feed(*last);
        if (!feedFrom(q.from, *walk, leftEdgeX)) return false;
    } else {
        // Every 7th or 30th point counted from the holding's first: the walk begins at the
        // last of them before the left edge.
        q.countBefore.bindValue(0, id);
        q.countBefore.bindValue(1, leftEdgeX);
        if (!q.countBefore.exec() || !q.countBefore.next()) return false;
        const qint64 before = q.countBefore.value(0).toLongLong();
        q.countBefore.finish();
        const int firstIndex = before > 0 ? int((before - 1) / mode) * mode : 0;
        q.fromIndex.bindValue(0, id);
        q.fromIndex.bindValue(1, firstIndex);
        if (!q.fromIndex.exec()) return false;
        walk.emplace(mode, TimeAxis::WindowDays, firstIndex);
        if (!feedFrom(q.fromIndex, *walk, leftEdgeX)) return false;
    }
    if (walk->isEmpty())
        walk.reset();
    else
        walk->finish();
    return true;
}

} // namespace

CurvePlotter::CurvePlotter(const WindowParts& p) : doc(p.doc), st(p.st), c(p.c), routines(p.routines) {
    QObject::connect(c.picDiagram, &DiagramView::clicked, c.window, [this] { picDiagram_Click(); });
}

void CurvePlotter::PlotCurves() {
    DiagramView& pic = *c.picDiagram;
    pic.setDrawStyle(Qt::SolidLine);
    Recordset& holdings = doc.basData().recordset();
    if (holdings.eof() || holdings.bof()) return;
    // Finding each curve's colour moves through the holdings; the chosen holding stays the
    // current row, so that a price typed next is stored for it and no other.
    const int chosenRow = holdings.absolutePosition();
    // Without an open fund file there is nothing to read; that ends the drawing silently.
    if (!doc.db().isOpen()) return;

    int error = 0;
    PointQueries queries(doc.db().db());
    if (!queries.prepare()) error = ErrorNumber::of(queries.lastError());

    for (int i = 1; i < doc.curveIds().size() && error == 0; ++i) {
        const int id = doc.curveIds()[i];
        std::optional<CurveWalk> walk;
        if (!walkCurve(queries, id, st.LeftEdgeX, st.ViewMode, walk)) {
            error = ErrorNumber::of(queries.lastError());
            break;
        }
        if (!walk) break; // a holding without points ends the drawing of all curves
        if (!holdings.findFirst(QStringLiteral("KontoId"), id)) {
            error = ErrorNumber::NoCurrentRecord;
            break;
        }
        pic.setForeColor(holdings.value(Col::PlottFarg).toInt());

        QVector<QPointF> line;
        line.reserve(walk->corners().size() + 1);
        line.append(QPointF(walk->start()));
        for (const QPoint& c : walk->corners())
            line.append(QPointF(c));
        pic.polyline(line);
        const QPoint label = walk->labelAt();
        pic.setCurrentPos(label.x(), label.y());
        pic.printText(QLatin1Char(' ') + QString::number(id) + QLatin1Char(' '));
    }

    if (error != 0) {
        MsgBox(QStringLiteral("Fel i Plottingrutinen") + "\r\n" + QStringLiteral("Gör omstart på programmet"),
               Dialogs::OkOnly, QStringLiteral("Kurvix"));
        WriteLog(st.AppFolder, QStringLiteral("Fel i Plottingrutinen ") + Conv::signBlank(error));
    }
    holdings.setAbsolutePosition(chosenRow);
}

void CurvePlotter::picDiagram_Click() {
    c.lblGrafNr->hide();
    c.lblPlottInfo->hide();
    // Drawn afresh rather than over itself: the same picture, and the record of what the
    // picture shows does not grow with every click.
    c.picDiagram->cls();
    PlotCurves();
}
