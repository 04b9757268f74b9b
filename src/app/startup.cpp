#include "startup.h"

#include "diagram/ui/curveplotter.h"
#include "diagram/ui/diagramscale.h"
#include "diagram/ui/diagramview.h"
#include "frmom.h"
#include "frmvesk.h"
#include "model/fundfile.h"
#include "model/plottskala.h"
#include "platform/appfolder.h"
#include "platform/appsettings.h"
#include "platform/clock.h"
#include "platform/conversions.h"
#include "platform/ui/panel.h"
#include "resizeform.h"
#include "tools/formatlongdate.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <limits>

double StartUp::twipsPerPixel() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

float StartUp::screenRatio(const QSize& screenPixels) {
    // The window is designed 12000 by 8580 twips; it keeps that shape and fits the screen both ways.
    const float byWidth = static_cast<float>(screenPixels.width() * twipsPerPixel() / 12000.0);
    const float byHeight = static_cast<float>(screenPixels.height() * twipsPerPixel() / 8580.0);
    return std::min(byWidth, byHeight);
}

bool StartUp::FileExists(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return false;
    file.close();
    return true;
}

void StartUp::Form_Load(const QSize& screenPixels) {
    // 1-2. Place the window and scale it to the screen.
    w.move(0, 0);
    w.resize(w.px(12000), w.px(8580));
    QSize screen = screenPixels;
    if (screen.isEmpty() && QGuiApplication::primaryScreen())
        screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    const float ratio = screen.isEmpty() ? 1.0f : screenRatio(screen);
    w.setRatio(ratio);
    if (ratio != 1.0f) ResizeForm(w, ratio, screen);

    // 3. Show the welcome panel while the fund file opens.
    w.show();
    QCoreApplication::processEvents();

    // 4-6.
    const QDate today = Clock::today();
    w.st.TodayX = Conv::dayNumber(today);
    w.st.CurMonth = today.month();
    w.st.MonthNames = w.lblMonth[1]->property("tag").toString().split('|');
    w.st.AppFolder = AppFolder::path();
    if (!w.st.AppFolder.endsWith('/')) w.st.AppFolder += '/';
    AppFolder::install();
    w.st.ViewMode = 1;

    // 7-8. The start file, or the example.
    const QString example = w.st.AppFolder + "Tarka_exempel.mdb";
    w.st.StartPath = AppSettings::value(AppSettings::StartPathKey).toString();
    if (w.st.StartPath.isEmpty()) w.st.StartPath = example;
    if (!FileExists(w.st.StartPath)) {
        w.st.StartPath = example;
        AppSettings::setValue(AppSettings::StartPathKey, w.st.StartPath);
        AppSettings::setValue(AppSettings::StartXKey, "1");
    }

    // 10-11. The view mode to start with.
    qint64 mode = 0;
    if (!Conv::toWhole(AppSettings::value(AppSettings::StartXKey).toString(), &mode) || mode <= 0)
        mode = 1; // a mode below 1 would never advance through the points
    if (mode > std::numeric_limits<int>::max()) mode = 1; // too large for a view mode: the step fails
    w.st.ViewMode = static_cast<int>(mode);
    if (w.st.ViewMode == 7 || w.st.ViewMode == 30) {
        w.mnuVeckor->setText("Visa Dag för Dag");
        w.mnuMonth->setText("Visa Dag för Dag");
    }

    // 12-14.
    openStartFile();

    // 15.
    w.st.ActivateDone = false;
    QObject::connect(w.Timer1, &QTimer::timeout, &w, [this] { Timer1_Timer(); });
    w.Timer1->start();
}

void StartUp::openStartFile() {
    if (!w.fundDb.open(w.st.StartPath)) return; // the window comes up with whatever loaded
    w.dtaBasData.open(w.fundDb.db(), {"FR_FONDDATA", "KontoId", "*", "ORDER BY KontoId", {}});
    w.dtaPlott.open(w.fundDb.db(), {"PLOTTDATA", "rowid", "*", "ORDER BY KontoId,XCord", {}});
}

void StartUp::Timer1_Timer() {
    w.Timer1->stop();
    setMenusEnabled(true);
    w.panFirstShow->hide();
    w.panControl->show();
    w.panRubrik->show();
    w.panDiagram->show();
    w.panListFonder->show();
    w.panListFonder->raise();
}

void StartUp::setMenusEnabled(bool enabled) {
    for (QMenu* menu : {w.mnuArkiv, w.mnuShow}) {
        menu->setEnabled(enabled);
        menu->menuAction()->setEnabled(enabled);
    }
}

void StartUp::Form_Activate() {
    if (w.st.ActivateDone) return;

    // The time window comes first, so that every drawing of the activation shows the
    // window that the month and year labels show.
    writeDateLabels();
    fillFundData();

    // 7-9.
    const QString fileName = QFileInfo(w.st.StartPath).fileName();
    w.lblRubrik->setText("Du arbetar med " + fileName.left(std::max<int>(0, fileName.size() - 4)));
    w.setWindowTitle("  Kurvix  ");
    w.st.ActivateDone = true;
}

void StartUp::writeDateLabels() {
    const QDate today = Clock::today();
    w.lblPanDatum->setText(FormatLongDate(today));
    for (int k = 1; k <= 12; ++k)
        w.lblMonth[k]->setText(w.st.MonthNames.value(w.st.CurMonth + k - 1));
    int y = today.year();
    const int m = (w.st.CurMonth % 12) + 1;
    if (w.st.CurMonth != 12) y -= 1;
    w.lbLeftYear->setText(QString::number(y));
    w.lblRightYear->setText(QString::number(w.st.CurMonth != 12 ? y + 1 : y));
    w.st.LeftEdgeX = Conv::dayNumber(QDate(y, m, 1));
    if (today.day() > 15) w.diagramScale->AdvanceMonthWindow();
}

void StartUp::fillFundData() {
    Recordset& rs = w.dtaBasData.recordset();
    if (!rs.isOpen() || rs.isEmpty()) return;

    // 1. The rows.
    rs.moveLast();
    const int n = rs.recordCount();
    rs.moveFirst();

    // 2. Fit every plot range once per fund file, and again any range text that is damaged:
    //    ranges follow from the stored points, and choosing a holding needs its range.
    const bool fitAll = !rs.value(Col::PlottSkala).toString().contains('/');
    bool fitted = false;
    for (int i = 0; i < n; ++i) {
        rs.setAbsolutePosition(i);
        const QString text = rs.value(Col::PlottSkala).toString();
        const auto range = PlottSkala::range(text, i == 0);
        if (!fitAll && range && range->top > 0) continue;
        if (i == 0 && !fitAll) {
            // The first row keeps its curve selection, the text before its first "/".
            rs.edit();
            rs.setValue(Col::PlottSkala, text.left(text.indexOf('/')));
            rs.update();
            rs.setAbsolutePosition(0);
        }
        w.diagramScale->FitPlotRange(rs.value(Col::KontoId).toInt(), i);
        fitted = true;
    }
    if (fitted) rs.requery();

    // 3. The scale that fits all holdings.
    int allTop = 0;
    for (int i = 0; i < n; ++i) {
        rs.setAbsolutePosition(i);
        if (const auto r = PlottSkala::range(rs.value(Col::PlottSkala).toString(), i == 0))
            allTop = std::max(allTop, r->top);
    }
    if (allTop < 15) allTop = 15; // a zero scale cannot be labelled
    w.st.AllScaleTop = allTop;
    w.st.AllScaleBottom = -(2 * allTop) / 3;

    // 4. The scale of the chosen curves; with none chosen (or none found) that of all holdings.
    rs.moveFirst();
    const QVector<int> ids = PlottSkala::selectionIds(rs.value(Col::PlottSkala).toString());
    int top = 0;
    for (int id : ids) {
        if (!rs.findFirst("KontoId", id)) continue;
        if (const auto r =
                PlottSkala::range(rs.value(Col::PlottSkala).toString(), rs.absolutePosition() == 0))
            top = std::max(top, r->top);
    }
    if (top < 15) top = w.st.AllScaleTop;
    w.st.ScaleTop = top;
    w.st.ScaleBottom = -(2 * top) / 3;
    const int selectionTop = w.st.ScaleTop, selectionBottom = w.st.ScaleBottom;

    // 5. The fund list.
    rs.moveFirst();
    w.cmdNyAndel->setEnabled(true);
    w.lstFonder->clear();
    for (int i = 0; i < n; ++i) {
        rs.setAbsolutePosition(i);
        w.lstFonder->addItem(PlottSkala::token(rs.value(Col::KontoId).toInt()) + " " +
                             rs.value(Col::Fond).toString());
    }

    // 6. Choose the first line.
    w.panListFonder->setCaption("Ny DagsKurs för...");
    QPalette p = w.lstFonder->palette();
    p.setColor(QPalette::Text, QColor(128, 255, 128));
    w.lstFonder->setPalette(p);
    w.chooseListLine(0);

    // 7-8. The chosen curves on their own scale (choosing the line showed the first holding alone).
    rs.moveFirst();
    w.st.CurveIds = QVector<int>{0} + ids;
    w.st.ScaleTop = selectionTop;
    w.st.ScaleBottom = selectionBottom;
    w.diagramScale->SetPlotScale(w.st.ScaleBottom, w.st.ScaleTop);

    // 9.
    if (n == 1) w.chooseListLine(0);
}

void StartUp::Form_Paint() {
    static const QPixmap strip(QStringLiteral(":/art/strip.png"));
    if (strip.isNull()) return;
    QPainter painter(&w);
    painter.drawTiledPixmap(w.rect(), strip);
}

void StartUp::Form_Unload() {
    w.dtaPlott.clear();
    w.dtaBasData.clear();
    w.dtaSQL.clear();
    w.fundDb.close();
    if (w.frmOm) w.frmOm->close();
}

void StartUp::mnuAvbryt_Click() {
    w.close();
}
