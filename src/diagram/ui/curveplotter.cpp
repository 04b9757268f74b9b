#include "curveplotter.h"

#include "app/frmvesk.h"
#include "diagram/curvewalk.h"
#include "diagramview.h"
#include "model/errornumbers.h"
#include "model/fundfile.h"
#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "tools/writelog.h"

#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>

CurvePlotter::CurvePlotter(FrmVesk& w) : w(w) {
    QObject::connect(w.picDiagram, &DiagramView::clicked, &w, [this] { picDiagram_Click(); });
}

void CurvePlotter::PlotCurves() {
    DiagramView& pic = *w.picDiagram;
    pic.setDrawStyle(Qt::SolidLine);
    Recordset& holdings = w.dtaBasData.recordset();
    if (holdings.eof() || holdings.bof()) return;
    // Finding each curve's colour moves through the holdings; the chosen holding stays the
    // current row, so that a price typed next is stored for it and no other.
    const int chosenRow = holdings.absolutePosition();
    // Without an open fund file there is nothing to read; that ends the drawing silently.
    if (!w.fundDb.isOpen()) {
        w.dtaSQL.clear();
        return;
    }

    int error = 0;
    QSqlQuery query(w.fundDb.db());
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT XCord,YCord FROM  PLOTTDATA WHERE KontoId = ? ORDER BY XCord")))
        error = ErrorNumber::of(query.lastError());

    for (int i = 1; i < w.st.CurveIds.size() && error == 0; ++i) {
        const int id = w.st.CurveIds[i];
        query.bindValue(0, id);
        if (!query.exec()) {
            error = ErrorNumber::of(query.lastError());
            break;
        }
        if (!query.next()) break; // a holding without points ends the drawing of all curves
        if (!holdings.findFirst(QStringLiteral("KontoId"), id)) {
            error = ErrorNumber::NoCurrentRecord;
            break;
        }
        pic.setForeColor(holdings.value(Col::PlottFarg).toInt());

        CurveWalk walk(w.st.ViewMode);
        do {
            const QPoint p(query.value(0).toInt() - w.st.LeftEdgeX, query.value(1).toInt());
            if (!walk.feed(p)) break;
        } while (query.next());
        walk.finish();
        query.finish();
        if (query.lastError().isValid()) {
            error = ErrorNumber::of(query.lastError());
            break;
        }

        QVector<QPointF> line;
        line.reserve(walk.corners().size() + 1);
        line.append(QPointF(walk.start()));
        for (const QPoint& c : walk.corners())
            line.append(QPointF(c));
        pic.polyline(line);
        const QPoint label = walk.labelAt();
        pic.setCurrentPos(label.x(), label.y());
        pic.printText(QLatin1Char(' ') + QString::number(id) + QLatin1Char(' '));
    }

    if (error != 0) {
        MsgBox(QStringLiteral("Fel i Plottingrutinen") + "\r\n" + QStringLiteral("Gör omstart på programmet"),
               Dialogs::OkOnly, QStringLiteral("Kurvix"));
        WriteLog(w.st.AppFolder, QStringLiteral("Fel i Plottingrutinen ") + Conv::signBlank(error));
    }
    holdings.setAbsolutePosition(chosenRow);
    w.dtaSQL.clear();
}

void CurvePlotter::picDiagram_Paint() {
    // The kept image is the picture: a repaint shows it and draws nothing again.
}

void CurvePlotter::picDiagram_Click() {
    w.lblGrafNr->hide();
    w.lblPlottInfo->hide();
    PlotCurves();
}
