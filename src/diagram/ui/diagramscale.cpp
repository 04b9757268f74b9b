/*
 * Keeps the diagram's scale, time window and view mode in the window state `st`, and brings
 * labels, curves and the screen reader's text in line with them. Commands change `st` first and
 * then draw at once, while announcements from the document go through redrawSoon, which gathers
 * them into one drawing run later from the event queue. The flag m_redrawAsked joins the two
 * roads: a direct drawing clears it, so the queued call finds nothing left to do. The plotter
 * reads the window and the view mode from `st`, so both must be set before it is called.
 */
#include "diagramscale.h"

#include "curveplotter.h"
#include "diagram/scalerules.h"
#include "diagram/timeaxis.h"
#include "diagramview.h"
#include "document/chosen.h"
#include "document/funddocument.h"
#include "document/windowstate.h"
#include "platform/conversions.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/controls.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/panel.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/tooltips.h"
#include "platform/ui/windowparts.h"
#include "platform/ui/windowroutines.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <algorithm>

namespace {
const QString DayByDay = QStringLiteral("Visa Dag för Dag");
// TimeAxis::of counts on past December, to index 12 + 12 - 2 = 22 for the last month of a window
// that begins in December, so a list of names for it must run into a second year.
const QString MonthNames = QStringLiteral("Jan|Feb|Mars|April|Maj|Juni|Juli|Aug|Sep|Okt|Nov|Dec|"
                                          "Jan|Feb|Mars|April|Maj|Juni|Juli|Aug|Sep|Okt|Nov|Dec|Jan");
} // namespace

DiagramScale::DiagramScale(const WindowParts& p, CurvePlotter& plotter) : WindowPart(p), plotter(plotter) {
    mnuVeckor = Controls::action(c.window, "mnuVeckor", "Visa Vecka för Vecka", QKeySequence("Ctrl+W"));
    mnuMonth = Controls::action(c.window, "mnuMonth", "Visa Månad för Månad", QKeySequence("Ctrl+M"));
    mnuPlus = Controls::action(c.window, "mnuPlus", "Zoom in..   +   Procent Skala");
    mnuMinus = Controls::action(c.window, "mnuMinus", "Zoom ut..   --   Procent Skala");
    buildPanel();
    // A screen reader is told what the diagram shows when it asks.
    Accessibility::setDescriber(c.picDiagram, [this] { return description(); });
    // The diagram follows what the document announces, and tells a screen reader which curves
    // it shows, whoever chose them.
    QObject::connect(&doc, &FundDocument::selectionChanged, c.window, [this] {
        describeDiagram();
        redrawSoon();
    });
    QObject::connect(&doc, &FundDocument::chosenChanged, c.window, [this] { followChosen(); });
    // The points or the row (a curve's colour, a holding deleted) of a holding not drawn change
    // nothing on the diagram.
    QObject::connect(&doc, &FundDocument::pointsChanged, c.window, [this](int kontoId) {
        // An id of 0 or less names no single holding and is taken to concern them all, as is an
        // empty list in holdingsChanged below.
        if (kontoId <= 0 || isDrawn(kontoId)) redrawSoon();
    });
    QObject::connect(&doc, &FundDocument::holdingsChanged, c.window, [this](const QVector<int>& kontoIds) {
        if (kontoIds.isEmpty() ||
            std::any_of(kontoIds.begin(), kontoIds.end(), [this](int id) { return isDrawn(id); }))
            redrawSoon();
    });
    QObject::connect(&doc, &FundDocument::fileOpened, c.window, [this] { redrawSoon(); });
    QObject::connect(Image4, &ImageButton::mouseUp, c.window,
                     [this](Qt::MouseButton b) { Image4_MouseUp(b); });
    QObject::connect(Image5, &ImageButton::mouseUp, c.window,
                     [this](Qt::MouseButton b) { Image5_MouseUp(b); });
    QObject::connect(mnuVeckor, &QAction::triggered, c.window, [this] { mnuVeckor_Click(); });
    QObject::connect(mnuMonth, &QAction::triggered, c.window, [this] { mnuMonth_Click(); });
    QObject::connect(mnuPlus, &QAction::triggered, c.window, [this] { mnuPlus_Click(); });
    QObject::connect(mnuMinus, &QAction::triggered, c.window, [this] { mnuMinus_Click(); });
}

void DiagramScale::buildPanel() {
    using Controls::label;
    Panel* pan = c.panDiagram;
    // Index 0 is a filler, so that items count from 1; loops over the labels must start at 1 or
    // they meet the null pointer. lblMonth is built the same way.
    lblVertical.append(nullptr);
    const QStringList verticals{"-20", "-10", "0", "10", "20", "30"};
    // The label tops lie 1212 apart: item 1 comes to 6030, item 5 to 1182, and item 6 to -30,
    // which is raised to 0.
    for (int k = 1; k <= 6; ++k) {
        // Item 1 at the bottom edge, item 6 at the top edge, equally spaced; the top one stays whole
        // inside the panel.
        const int y = std::max(0, 120 + (6 - k) * 6060 / 5 - 150);
        lblVertical.append(
            label(pan, QStringLiteral("lblVertical_%1").arg(k), verticals[k - 1], 60, y, 540, 300));
        lblVertical[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    lblMonth.append(nullptr);
    const QStringList months = MonthNames.split('|');
    for (int k = 1; k <= 12; ++k) {
        // Twelve labels of 610 from 660 on end at 7980, just where Image5 begins; a change of
        // width or start has to keep the two apart.
        lblMonth.append(label(pan, QStringLiteral("lblMonth_%1").arg(k), months[k - 1], 660 + (k - 1) * 610,
                              6240, 610, 300));
        lblMonth[k]->setAlignment(Qt::AlignCenter);
    }
    Image4 = Controls::imageButton(pan, "Image4", "left", 180, 6210, 420, 360);
    Image4->setToolTip(Tips::Image4);
    Image5 = Controls::imageButton(pan, "Image5", "right", 7980, 6210, 360, 360);
    Image5->setToolTip(Tips::Image5);
    lbLeftYear = label(c.picDiagram, "lbLeftYear", "", 60, 5700, 700, 300);
    lblRightYear = label(c.picDiagram, "lblRightYear", "", 6560, 5700, 700, 300);
    lblRightYear->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QStringList DiagramScale::monthNames() const {
    return MonthNames.split('|');
}

// Draws at the given scale without storing it. The caller puts the same values in `st` first,
// since the next redraw() goes back to what is stored there.
void DiagramScale::SetPlotScale(int bottom, int top) {
    // A redraw asked for earlier in this turn is this one.
    m_redrawAsked = false;
    // The scale must be in place before the curves are drawn, and the old picture cleared, as
    // PlotCurves does not clear it.
    showScale(bottom, top);
    c.picDiagram->cls();
    plotter.PlotCurves();
    describeDiagram();
    emit c.picDiagram->redrawn();
}

void DiagramScale::showScale(int bottom, int top) {
    c.picDiagram->setScale(0, top, TimeAxis::WindowDays, bottom);
    // A scale that cannot be stepped through keeps its old labels.
    const QVector<int> labels = ScaleRules::verticalLabels(bottom, top);
    // The values count from 0 and the items from 1: a scale of -20 to 30 has the step 10 and puts
    // -20 in item 1 and 30 in item 6.
    for (int k = 1; k <= labels.size() && k < lblVertical.size(); ++k)
        lblVertical[k]->setText(Conv::wholeText(labels[k - 1]));
}

// Asks for one redraw however many changes come in the same turn: the first call queues it, and
// later ones return while the flag is set.
void DiagramScale::redrawSoon() {
    if (m_redrawAsked) return;
    m_redrawAsked = true;
    QMetaObject::invokeMethod(
        c.window,
        [this] {
            // The flag is off if a direct drawing came first. During a hold the call does nothing
            // but leaves the flag on, which tells ~HeldRedraws that a redraw is still owed.
            if (m_redrawAsked && m_held == 0) redraw();
        },
        Qt::QueuedConnection);
}

DiagramScale::HeldRedraws::~HeldRedraws() {
    // Holds may be nested: the count must reach 0 before the redraw is let through, so an inner
    // hold that ends changes nothing.
    if (--m_scale.m_held > 0 || !m_scale.m_redrawAsked) return;
    // The redraw asked for while held, and not done by the handler, comes in this turn still.
    m_scale.m_redrawAsked = false;
    // The flag had to be cleared above, or redrawSoon would return at once. If the earlier queued
    // call is still waiting, the first of the two draws and the other finds the flag off.
    m_scale.redrawSoon();
}

void DiagramScale::redraw() {
    SetPlotScale(st.ScaleBottom, st.ScaleTop);
}

bool DiagramScale::isDrawn(int kontoId) const {
    // The search starts at 1 because slot 0 of the curve ids holds no curve; a missing id gives
    // -1.
    return doc.curveIds().indexOf(kontoId, 1) > 0;
}

void DiagramScale::followChosen() {
    const Chosen& chosen = doc.chosen();
    // The chosen holding's stored scale is taken over when it is the one curve shown. With several
    // curves the common scale stays, though the redraw still comes.
    if (chosen.isChosen() && doc.curveIds() == QVector<int>{0, int(chosen.id)}) {
        st.ScaleTop = chosen.scale.top;
        st.ScaleBottom = chosen.scale.bottom;
    }
    redrawSoon();
}

void DiagramScale::describeDiagram() {
    Accessibility::descriptionChanged(c.picDiagram);
}

QString DiagramScale::description() const {
    QString curves = m_describe ? m_describe() : QString();
    if (curves.isEmpty()) {
        QStringList ids;
        for (int i = 1; i < doc.curveIds().size(); ++i)
            ids << QString::number(doc.curveIds()[i]);
        curves = ids.isEmpty() ? QStringLiteral("Inga kurvor")
                               : QStringLiteral("Förändring sedan startkursen för innehav ") +
                                     ids.join(QStringLiteral(", "));
    }
    // The window's last day is a year on less one day: from 2006-03-01 it is 2007-02-28.
    const QDate first = Conv::dateOfDayNumber(st.LeftEdgeX);
    return curves +
           QStringLiteral(", skala %1 till %2 %")
               .arg(c.picDiagram->scaleBottom())
               .arg(c.picDiagram->scaleTop()) +
           QStringLiteral(", från ") + Conv::isoDate(first) + QStringLiteral(" till ") +
           Conv::isoDate(first.addYears(1).addDays(-1)) + QStringLiteral(".");
}

std::optional<PlotRange> DiagramScale::FitPlotRange(int kontoId, QSqlError* error) {
    const std::optional<QVector<int>> levels = doc.levelExtremes(kontoId, error);
    // Without levels there is no range at all, which callers must tell apart from a range that
    // fits.
    if (!levels) return std::nullopt;
    return ScaleRules::fitRange(*levels);
}

// Moves the window and its labels without drawing; the curves stay as they were until the caller
// redraws.
void DiagramScale::AdvanceMonthWindow() {
    applyTimeAxis(TimeAxis::nextMonth(st.LeftEdgeX));
}

void DiagramScale::applyTimeAxis(const QDate& firstMonth) {
    const TimeAxis axis = TimeAxis::of(firstMonth, st.MonthNames);
    // Stored before describeDiagram is called, because description() works out its dates from it.
    st.LeftEdgeX = axis.leftEdgeX;
    for (int k = 1; k <= 12 && k < lblMonth.size(); ++k)
        lblMonth[k]->setText(axis.months[k - 1]);
    lbLeftYear->setText(axis.leftYear);
    lblRightYear->setText(axis.rightYear);
    describeDiagram();
}

void DiagramScale::Image4_MouseUp(Qt::MouseButton button) {
    // The right button moves a whole year, other buttons a quarter; Image5 does the same forwards.
    scroll(button == Qt::RightButton ? -12 : -3);
}

void DiagramScale::Image5_MouseUp(Qt::MouseButton button) {
    scroll(button == Qt::RightButton ? 12 : 3);
}

void DiagramScale::scroll(int months) {
    routines.HidePanels();
    applyTimeAxis(TimeAxis::shifted(st.LeftEdgeX, months));
    redraw();
}

void DiagramScale::mnuVeckor_Click() {
    switchViewMode(7);
}

void DiagramScale::mnuMonth_Click() {
    switchViewMode(30);
}

void DiagramScale::switchViewMode(int mode) {
    // From weeks or months either command leads back to days: choosing months while weeks are
    // shown gives mode 1, not 30. That is why showViewMode gives both menu items the same text
    // then.
    st.ViewMode = st.ViewMode == 7 || st.ViewMode == 30 ? 1 : mode;
    showViewMode();
    redraw();
}

void DiagramScale::showViewMode() {
    const bool byDay = st.ViewMode != 7 && st.ViewMode != 30;
    mnuVeckor->setText(byDay ? QStringLiteral("Visa Vecka för Vecka") : DayByDay);
    mnuMonth->setText(byDay ? QStringLiteral("Visa Månad för Månad") : DayByDay);
}

void DiagramScale::mnuPlus_Click() {
    const bool oneCurve = st.oneHoldingShown;
    // The floor is the chosen holding's own scale when it is shown alone, otherwise the scale kept
    // for all. With a floor of 30 / -20, zooming in from 45 / -30 gives 30 / -20; once more would
    // give 15 / -10, so the scale stays and nothing is redrawn.
    const PlotRange floor = oneCurve ? doc.chosen().scale : PlotRange{st.AllScaleTop, st.AllScaleBottom};
    const ScaleRules::Zoom z = ScaleRules::zoomIn({st.ScaleTop, st.ScaleBottom}, floor, oneCurve);
    st.ScaleTop = z.scale.top;
    st.ScaleBottom = z.scale.bottom;
    if (z.redraw) SetPlotScale(z.scale.bottom, z.scale.top);
}

void DiagramScale::mnuMinus_Click() {
    zoomOut();
}

bool DiagramScale::zoomOut() {
    const auto next = ScaleRules::zoomOut({st.ScaleTop, st.ScaleBottom});
    // False means the limit is reached and nothing was changed: from a top of 990 the next would
    // be 1005, above HighestTop.
    if (!next) return false;
    st.ScaleTop = next->top;
    st.ScaleBottom = next->bottom;
    SetPlotScale(next->bottom, next->top);
    return true;
}

// Takes at least one step out, even if everything fits already, and then as many more as the drawn
// curves and their numbers need.
void DiagramScale::zoomOutToFit() {
    const auto first = ScaleRules::zoomOut({st.ScaleTop, st.ScaleBottom});
    // Returns before the flag is cleared, so a redraw asked for earlier still comes.
    if (!first) return;
    // A redraw asked for earlier in this turn is this one.
    m_redrawAsked = false;
    // The curves are walked once, on the first scale out; what they reach does not depend on
    // the scale, but for the height of their numbers.
    showScale(first->bottom, first->top);
    c.picDiagram->cls();
    // Painting is held while the scale is sought, so that the steps between are not shown.
    c.picDiagram->holdPainting();
    plotter.PlotCurves();
    auto fits = [this](const PlotRange& scale) {
        const auto levels = c.picDiagram->drawnLevels(scale.bottom, scale.top);
        // With no levels drawn there is nothing to fit, and the first step is kept.
        return !levels || (levels->first >= scale.bottom && levels->second <= scale.top);
    };
    // The scale steps out until everything fits, or as far as it goes.
    PlotRange scale = *first;
    // If the curves reach 50 and the first step gave 45 / -30, the next is 60 / -40 and the search
    // ends. At the limit the last scale reached is used, even if something still falls outside.
    while (!fits(scale)) {
        const auto next = ScaleRules::zoomOut(scale);
        if (!next) break;
        scale = *next;
    }
    st.ScaleTop = scale.top;
    st.ScaleBottom = scale.bottom;
    // The first scale is already set; a later one must be set before paintHeld, so that the held
    // drawing comes out at the scale stored in `st`.
    if (scale != *first) showScale(scale.bottom, scale.top);
    c.picDiagram->paintHeld();
    describeDiagram();
    emit c.picDiagram->redrawn();
}
