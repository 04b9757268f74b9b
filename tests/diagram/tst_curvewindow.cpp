// The curves read only from the picture's left edge on: every picture equals the one a walk
// through all of a holding's points draws, in every view, over many windows, on a regular
// and an irregular fund file.
#include "app/frmvesk.h"
#include "diagram/curvewalk.h"
#include "diagram/ui/diagramscale.h"
#include "diagram/ui/diagramview.h"
#include "platform/conversions.h"
#include "windowcontrols.h"
#include "windowfixture.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QtTest>

namespace {

QString holding(int id, int colour) {
    return QStringLiteral(
               "INSERT INTO FONDDATA (KontoId, Fond, FondNr, \"BokförtDatum\", Fondandelar, KursKr, "
               "Namn, \"PlottFärg\", SenasteKurs, PlottSkala) VALUES (%1, 'F%1', '123 456', "
               "'2003-01-02', 10, 100, 'Anna', %2, '0', '%3')")
        .arg(id)
        .arg(colour)
        .arg(id == 1 ? QStringLiteral(" 1. 2. 3. 4. 5. 6./150/-100") : QStringLiteral("150/-100"));
}

QString point(int id, int day, int y) {
    return QStringLiteral("INSERT INTO PLOTTDATA VALUES ('123 456', %1, %2, %3)").arg(day).arg(y).arg(id);
}

// A curve of daily points from `from` for `days`, every `step` days, wandering within +-90.
QStringList walkOf(int id, int from, int days, int step, quint32 seed) {
    QRandomGenerator random(seed);
    QStringList out;
    int y = 0;
    for (int d = 0; d < days; d += step) {
        y = qBound(-90, y + int(random.bounded(11)) - 5, 90);
        out << point(id, from + d, y);
    }
    return out;
}

// The picture as a walk from each holding's first point draws it.
QImage reference(FrmVesk& w, const QSqlDatabase& db) {
    const DiagramView& pic = *ui(w).picDiagram;
    DiagramView ref;
    ref.setFont(pic.font());
    ref.resize(pic.size());
    ref.setScale(0, w.state().ScaleTop, 365, w.state().ScaleBottom);
    ref.cls();
    QSqlQuery points(db), colour(db);
    for (int i = 1; i < w.document().curveIds().size(); ++i) {
        const int id = w.document().curveIds()[i];
        points.prepare("SELECT XCord, YCord FROM PLOTTDATA WHERE KontoId = ? ORDER BY XCord, rowid");
        points.addBindValue(id);
        points.exec();
        CurveWalk walk(w.state().ViewMode);
        while (points.next())
            if (!walk.feed(QPoint(points.value(0).toInt() - w.state().LeftEdgeX, points.value(1).toInt())))
                break;
        if (walk.isEmpty()) break;
        walk.finish();
        colour.prepare("SELECT \"PlottFärg\" FROM FONDDATA WHERE KontoId = ?");
        colour.addBindValue(id);
        colour.exec();
        colour.next();
        ref.setForeColor(colour.value(0).toInt());
        QVector<QPointF> line{QPointF(walk.start())};
        for (const QPoint& c : walk.corners())
            line << QPointF(c);
        ref.polyline(line);
        ref.setCurrentPos(walk.labelAt().x(), walk.labelAt().y());
        ref.printText(QStringLiteral(" %1 ").arg(id));
    }
    return ref.image().copy();
}

} // namespace

class TestCurveWindow : public QObject {
    Q_OBJECT
private slots:
    void picturesEqualAWalkFromTheFirstPoint_data();
    void picturesEqualAWalkFromTheFirstPoint();
};

void TestCurveWindow::picturesEqualAWalkFromTheFirstPoint_data() {
    QTest::addColumn<QStringList>("points");
    const int start = Conv::dayNumber(QDate(2003, 1, 2));
    QStringList regular;
    for (int id = 1; id <= 6; ++id)
        regular << walkOf(id, start, 1200, 1, id);
    QTest::newRow("regular") << regular;

    QStringList irregular;
    irregular << walkOf(1, start, 1200, 3, 7);                                 // gaps
    irregular << walkOf(2, start + 17, 900, 1, 8) << point(2, start + 400, 33) // two points on one day
              << point(2, start + 400, -12) << point(2, start + 800, 5);
    irregular << point(3, Conv::dayNumber(QDate(2005, 9, 1)), 44); // a lone point in the window
    // Wholly before the later windows, ending the day before one of them begins: 211 points, so
    // that its last is a corner of every view and only its label, just inside, is seen.
    irregular << walkOf(4, Conv::dayNumber(QDate(2004, 6, 30)) - 210, 211, 1, 9);
    irregular << walkOf(5, Conv::dayNumber(QDate(2006, 1, 20)), 15, 1, 10); // wholly after most windows
    irregular << walkOf(6, start + 200, 600, 5, 11);
    QTest::newRow("irregular") << irregular;
}

void TestCurveWindow::picturesEqualAWalkFromTheFirstPoint() {
    QFETCH(QStringList, points);
    WindowFixture f(Today);
    const QStringList colours{"255", "16711680", "65280", "8388736", "32896", "0"};
    QStringList statements;
    for (int id = 1; id <= 6; ++id)
        statements << holding(id, colours[id - 1].toInt());
    const QString path = f.makeFundFile("Kurvor.mdb", statements + points);
    f.setStartSettings(path, "1");
    FrmVesk& w = f.start();
    QCOMPARE(w.document().curveIds(), (QVector<int>{0, 1, 2, 3, 4, 5, 6}));
    const QSqlDatabase db = f.sql(path);
    for (int mode : {1, 7, 30}) {
        w.state().ViewMode = mode;
        // Windows from before the first point to after the last, a month apart.
        for (int months = -30; months <= 6; ++months) {
            w.diagramScale().applyTimeAxis(QDate(2005, 3, 1).addMonths(months));
            w.diagramScale().SetPlotScale(w.state().ScaleBottom, w.state().ScaleTop);
            const QImage drawn = ui(w).picDiagram->image().copy();
            QVERIFY2(
                drawn == reference(w, db),
                qPrintable(QStringLiteral("view %1, window from %2").arg(mode).arg(w.state().LeftEdgeX)));
        }
    }
}

QTEST_MAIN(TestCurveWindow)
#include "tst_curvewindow.moc"
