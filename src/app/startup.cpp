#include "startup.h"

#include "diagram/ui/diagramscale.h"
#include "document/funddocument.h"
#include "document/windowstate.h"
#include "holdings/ui/holdings.h"
#include "model/errornumbers.h"
#include "model/fundfile.h"
#include "model/fundlistline.h"
#include "model/jetfile.h"
#include "model/plottskala.h"
#include "model/tempnote.h"
#include "panels.h"
#include "platform/appfolder.h"
#include "platform/appsettings.h"
#include "platform/clock.h"
#include "platform/commandline.h"
#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/panel.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/windowparts.h"
#include "platform/ui/windowroutines.h"
#include "prices/fundlist.h"
#include "prices/listcolours.h"
#include "resizeform.h"
#include "screenfit.h"
#include "tools/formatlongdate.h"
#include "tools/writelog.h"
#include "ui/fundfiles.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSqlError>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace {
int welcomeMs = 3000;
} // namespace

int StartUp::welcomeDuration() {
    return welcomeMs;
}

void StartUp::setWelcomeDuration(int ms) {
    welcomeMs = ms;
}

StartUp::StartUp(const WindowParts& p, DiagramScale& diagramScale, FundList& fundList, Holdings& holdings,
                 FundFiles& fundFiles)
    : WindowPart(p), diagramScale(diagramScale), fundList(fundList), holdings(holdings),
      fundFiles(fundFiles) {
    mnuAvbryt = Controls::action(c.window, "mnuAvbryt", "Avbryt", QKeySequence("Ctrl+Q"));
    buildWelcomePanel();
    Timer1 = new QTimer(c.window);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    QObject::connect(Timer1, &QTimer::timeout, c.window, [this] { Timer1_Timer(); });
    QObject::connect(mnuAvbryt, &QAction::triggered, c.window, [this] { mnuAvbryt_Click(); });
    // Ctrl+Q ends the program also while the welcome shows and the menus are not yet enabled.
    c.window->addAction(mnuAvbryt);
}

void StartUp::buildWelcomePanel() {
    using Controls::label;
    Panel* pan = c.panFirstShow;
    QLabel* title = label(pan, "lblFirstTitle", "Vesk Fonder", 600, 600, 8280, 1000);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(QFont("Liberation Sans", 28, QFont::Bold));
    QLabel* version = label(pan, "lblFirstVersion", "Ver. 2.0  2001-05-25", 600, 1700, 8280, 400);
    version->setAlignment(Qt::AlignCenter);
    QLabel* welcome = label(pan, "lblFirstWelcome", "Välkommen till dina Fonder", 600, 4300, 8280, 600);
    welcome->setAlignment(Qt::AlignCenter);
    welcome->setFont(QFont("Liberation Sans", 16, QFont::Bold));
    const struct {
        const char* name;
        const char* picture;
        int left;
    } pictures[] = {{"imgFirst1", "welcome1", 2400}, {"imgFirst2", "welcome2", 5640}};
    for (const auto& p : pictures) {
        auto* image = Controls::make<QLabel>(pan, p.name, p.left, 2400, 1440, 1440);
        image->setPixmap(Controls::art(p.picture));
        image->setScaledContents(true);
    }
}

float StartUp::screenRatio(const QSize& screenPixels) {
    // The window is laid out 12000 by 8580 twips; it keeps that shape and fits the screen both ways.
    const double twipsPerPixel = Controls::twipsPerPixel();
    const float byWidth = static_cast<float>(screenPixels.width() * twipsPerPixel / 12000.0);
    const float byHeight = static_cast<float>(screenPixels.height() * twipsPerPixel / 8580.0);
    return std::min(byWidth, byHeight);
}

bool StartUp::FileExists(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return false;
    file.close();
    return true;
}

void StartUp::Form_Load(const QSize& screenPixels) {
    // Scale the window to the screen's work area and place its frame at the work area's top left.
    c.window->resize(Controls::px(12000), Controls::px(8580));
    QRect workArea(QPoint(0, 0), screenPixels);
    if (screenPixels.isEmpty() && QGuiApplication::primaryScreen())
        workArea = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize screen = workArea.size();
    const float ratio = screen.isEmpty() ? 1.0f : screenRatio(screen);
    m_ratio = ratio;
    if (ratio != 1.0f) ResizeForm(c, ratio, screen);
    new ScreenFit(c.window, workArea);

    // Show the welcome panel while the fund file opens.
    c.window->show();
    QCoreApplication::processEvents();

    // Today, the month names and the program folder with the files it writes there.
    const QDate today = Clock::today();
    st.TodayX = Conv::dayNumber(today);
    st.CurMonth = today.month();
    st.MonthNames = diagramScale.monthNames();
    st.AppFolder = AppFolder::path();
    if (!st.AppFolder.endsWith('/')) st.AppFolder += '/';
    AppFolder::install();
    // The temporaries this run makes are noted in its own folder from the first on, the template's
    // and the example's included.
    TempNote::removeLeftovers(st.AppFolder);
    TempNote::keepIn(st.AppFolder);
    FundFile::installMissing(st.AppFolder, today);
    st.ViewMode = 1;

    // The start file, or the example.
    const QString example = st.AppFolder + "Tarka_exempel.mdb";
    st.StartPath = AppSettings::value(AppSettings::StartPathKey).toString();
    if (st.StartPath.isEmpty()) st.StartPath = example;
    if (!FileExists(st.StartPath)) {
        st.StartPath = example;
        AppSettings::setValue(AppSettings::StartPathKey, st.StartPath);
        AppSettings::setValue(AppSettings::StartXKey, "1");
    }
    // A fund file named on the command line is used for this run only; the settings keep theirs.
    const QString given = CommandLine::takeFundFile();
    if (!given.isEmpty()) {
        // An old Access file is converted, after asking, as when it is opened from the menu.
        if (const FundDb::Refusal why = FundDb::check(given);
            why == FundDb::Refusal::None || JetFile::isJet(given))
            st.StartPath = given;
        else
            MsgBox(CommandLine::refusalText(given, st.StartPath, why == FundDb::Refusal::Missing),
                   Dialogs::OkExclamation);
    }

    // The view mode to start with.
    qint64 mode = 0;
    if (!Conv::toWhole(AppSettings::value(AppSettings::StartXKey).toString(), &mode) || mode <= 0)
        mode = 1; // a mode below 1 would never advance through the points
    if (mode > std::numeric_limits<int>::max()) mode = 1; // too large for a view mode: the step fails
    st.ViewMode = static_cast<int>(mode);
    diagramScale.showViewMode();

    openStartFile();

    // The fund data loads at the first activation; the welcome panel shows for a while.
    st.ActivateDone = false;
    Timer1->start(welcomeMs);
}

void StartUp::openStartFile() {
    auto open = [this](const QString& path) {
        if (!fundFiles.prepareToOpen(path)) return false;
        QString why;
        return doc.open(path, &why) || fundFiles.refuse(path, why);
    };
    if (open(st.StartPath)) return;
    // The start file stays in the settings for the next start; this one goes on with the example.
    const QString example = st.AppFolder + QStringLiteral("Tarka_exempel.mdb");
    if (st.StartPath == example) return;
    st.StartPath = example;
    open(example);
}

void StartUp::Timer1_Timer() {
    Timer1->stop();
    // What the idle welcome did not read of the points is read now: no drawing reads the file again.
    doc.points().loadRest();
    routines.setMenusEnabled(true);
    c.panFirstShow->hide();
    c.panControl->show();
    c.panRubrik->show();
    c.panDiagram->show();
    c.panListFonder->show();
    c.panListFonder->raise();
    // The list shown takes the keys: an arrow moves to the next holding, Enter to its price.
    c.lstFonder->setFocus();
}

void StartUp::Form_Activate() {
    if (st.ActivateDone) return;

    // The time window comes first, so that every drawing of the activation shows the
    // window that the month and year labels show.
    writeDateLabels();
    fillFundData();

    // The title names the fund file without its extension; without one (every file held by
    // another program window, say) it says so, and Öppna opens one.
    const QString fileName = QFileInfo(st.StartPath).fileName();
    c.lblRubrik->setText(doc.isOpen()
                             ? "Du arbetar med " + fileName.left(std::max<int>(0, fileName.size() - 4))
                             : QStringLiteral("Ingen fondfil är öppen"));
    c.window->setWindowTitle("  Kurvix  ");
    st.ActivateDone = true;
}

void StartUp::writeDateLabels() {
    const QDate today = Clock::today();
    c.lblPanDatum->setText(FormatLongDate(today));
    // The year that ends with this month; after the 15th it ends with the next one.
    const QDate start = QDate(today.year(), today.month(), 1).addMonths(-11);
    diagramScale.applyTimeAxis(start);
    if (today.day() > 15) diagramScale.AdvanceMonthWindow();
}

void StartUp::fillFundData() {
    Recordset& rs = doc.basData().recordset();
    if (!rs.isOpen() || rs.isEmpty()) {
        // A file without holdings: no curve, drawn on the scale a new holding starts with.
        st.AllScaleTop = st.ScaleTop = PlotRange::floor().top;
        st.AllScaleBottom = st.ScaleBottom = PlotRange::floor().bottom;
        doc.setCurveIds({});
        return;
    }

    // The number of rows.
    rs.moveLast();
    const int n = rs.recordCount();
    rs.moveFirst();

    // Fit every plot range once per fund file, and again any range text that is damaged:
    //    ranges follow from the stored points, and choosing a holding needs its range.
    const bool fitAll = !rs.value(Col::PlottSkala).toString().contains('/');
    QVector<QPair<int, PlotRange>> ranges;
    bool read = true;
    QSqlError failure;
    for (int i = 0; i < n && read; ++i) {
        rs.setAbsolutePosition(i);
        const auto range = PlottSkala::range(rs.value(Col::PlottSkala).toString(), i == 0);
        if (!fitAll && range && range->top > 0) continue;
        const int kontoId = rs.value(Col::KontoId).toInt();
        if (const auto fitted = diagramScale.FitPlotRange(kontoId, &failure))
            ranges.append({kontoId, *fitted});
        else
            read = false;
    }
    // All ranges reach the file in one change, or none does and the user is told.
    if (!read || !doc.storePlotRanges(ranges, &failure)) rangesNotStored(failure);
    if (!ranges.isEmpty()) rs.requery();

    // The scale that fits all holdings.
    int allTop = 0;
    for (int i = 0; i < n; ++i) {
        rs.setAbsolutePosition(i);
        if (const auto r = PlottSkala::range(rs.value(Col::PlottSkala).toString(), i == 0))
            allTop = std::max(allTop, r->top);
    }
    if (allTop < PlotRange::FloorTop) allTop = PlotRange::FloorTop; // a zero scale cannot be labelled
    const PlotRange all = PlotRange::ofTop(allTop);
    st.AllScaleTop = all.top;
    st.AllScaleBottom = all.bottom;

    // The scale of the chosen curves; with none chosen (or none found) that of all holdings.
    rs.moveFirst();
    const QVector<int> ids = PlottSkala::selectionIds(rs.value(Col::PlottSkala).toString());
    int top = 0;
    for (int id : ids) {
        if (!rs.findFirst("KontoId", id)) continue;
        if (const auto r =
                PlottSkala::range(rs.value(Col::PlottSkala).toString(), rs.absolutePosition() == 0))
            top = std::max(top, r->top);
    }
    if (top < PlotRange::FloorTop) top = st.AllScaleTop;
    const PlotRange selection = PlotRange::ofTop(top);
    st.ScaleTop = selection.top;
    st.ScaleBottom = selection.bottom;

    // The fund list.
    rs.moveFirst();
    holdings.setNewSharesEnabled(true);
    fundList.fill();

    // Choose the first line.
    c.panListFonder->setCaption("Ny DagsKurs för...");
    ListColours::setListText(c.lstFonder, ListColours::PricesText);
    fundList.chooseLine(0);

    // The chosen curves on their own scale (choosing the line showed the first holding alone);
    // the diagram follows.
    rs.moveFirst();
    st.ScaleTop = selection.top;
    st.ScaleBottom = selection.bottom;
    doc.setCurveIds(QVector<int>{0} + ids);

    // A single holding is shown as chosen, with its own figures.
    if (n == 1) fundList.chooseLine(0);
}

void StartUp::rangesNotStored(const QSqlError& error) {
    // A file that can only be read was said so when it opened.
    if (!doc.isReadOnly())
        MsgBox(QStringLiteral("Diagrammets skalor kunde inte sparas i fondfilen.\r\n") +
               doc.writeErrorText(error, doc.basData().name()));
    WriteLog(st.AppFolder, QStringLiteral("Fel i PlottSkala  ") + Conv::signBlank(ErrorNumber::of(error)));
}

void StartUp::Form_Paint() {
    static const QPixmap strip(QStringLiteral(":/art/strip.png"));
    if (strip.isNull()) return;
    QPainter painter(c.window);
    painter.drawTiledPixmap(c.window->rect(), strip);
}

void StartUp::Form_Unload() {
    // The day's copy is complete before the program ends.
    fundFiles.waitForBackup();
    doc.close();
}

void StartUp::mnuAvbryt_Click() {
    routines.closeWindow();
}
