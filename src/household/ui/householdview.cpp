/*
 * Shows the household's series as curves in the diagram and as a year table that can be printed
 * and exported. The keeper's changed signal marks the curves stale and asks for a redraw; the
 * curves themselves are made again in bringUpToDate, when the diagram, the page, the table or a
 * command next needs them. show switches the diagram over, and keeps the holdings' scale while the
 * household's is in use. m_shown decides which curves the plotter and the printing get, and
 * st.householdShown repeats it in the window's shared state.
 */
#include "householdview.h"

#include "diagram/scalerules.h"
#include "diagram/ui/curveplotter.h"
#include "diagram/ui/diagramscale.h"
#include "diagram/ui/diagramview.h"
#include "document/funddocument.h"
#include "document/windowstate.h"
#include "holdings/curvepalette.h"
#include "household/yeartable.h"
#include "platform/clock.h"
#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/panel.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/windowroutines.h"
#include "report/reportpage.h"
#include "report/ui/exports.h"
#include "report/ui/printing.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

HouseholdView::HouseholdView(const WindowParts& p, CurvePlotter& plotter, DiagramScale& scale,
                             Printing& printing)
    : QObject(p.c.window), WindowPart(p), plotter(plotter), scale(scale), m_keeper(p.doc) {
    mnuHousehold = Controls::action(c.window, "mnuHousehold", QStringLiteral("Hushållets utveckling"),
                                    QKeySequence("Ctrl+U"));
    mnuHousehold->setCheckable(true);
    mnuYears = Controls::action(c.window, "mnuYears", QStringLiteral("År för år..."));
    mnuExportYears = Controls::action(c.window, "mnuExportYears", QStringLiteral("Exportera år för år..."));
    // triggered is sent for the user's choice but not for setChecked, so show and the fileOpened
    // handler can set the check mark without starting another switch.
    connect(mnuHousehold, &QAction::triggered, this, [this] { mnuHousehold_Click(); });
    connect(mnuYears, &QAction::triggered, this, [this] { mnuYears_Click(); });
    connect(mnuExportYears, &QAction::triggered, this, [this] { mnuExportYears_Click(); });
    // The diagram and the printed page take the household's curves while they are shown.
    plotter.setSource([this] { return shownCurves(); });
    // The callbacks given to the plotter, the printing and the scale hold this pointer, so the
    // view must exist for as long as they can be called.
    printing.setCurveSource([this] { return shownCurves(); });
    scale.setCurvesDescription([this] {
        if (!m_shown) return QString();
        QStringList names;
        for (const PlotCurve& curve : m_curves)
            names << curve.label;
        return QStringLiteral("Hushållets utveckling sedan första startdagen för ") +
               names.join(QStringLiteral(", "));
    });
    // Whatever the document changes, the curves follow, drawn again once.
    connect(&m_keeper, &HouseholdKeeper::changed, this, [this] {
        m_curvesStale = true;
        // The member is named through this because the constructor's parameter of the same name
        // hides it and is not captured.
        if (m_shown) this->scale.redrawSoon();
        // An open year table is filled again once, when this turn of the event loop is over.
        if (!frmYears || !frmYears->isVisible() || m_yearsPending) return;
        m_yearsPending = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before the fill, so that a change signalled during it can ask for a new one.
            m_yearsPending = false;
            fillYears();
        });
    });
    // Another file begins with its holdings' curves.
    connect(&doc, &FundDocument::fileOpened, this, [this] {
        // Set directly and not through show(false), which would put back the scale saved while the
        // earlier file was open.
        m_shown = false;
        st.householdShown = false;
        mnuHousehold->setChecked(false);
    });
    // Installed on the application, the filter sees the key presses whichever widget has the
    // focus, but also the events of other windows, which eventFilter has to sort out.
    qApp->installEventFilter(this);
}

HouseholdView::~HouseholdView() = default;

QString HouseholdView::initials(const QString& name) {
    QString out;
    // Skipping empty parts makes front() valid for names with double or outer spaces; an empty
    // name gives empty initials.
    for (const QString& word : name.split(u' ', Qt::SkipEmptyParts))
        out += word.front().toUpper();
    return out;
}

bool HouseholdView::bringUpToDate() {
    // The window's today, as its price entry has it.
    const bool ok = m_keeper.bringUpToDate(st.TodayX > 0 ? st.TodayX : Conv::dayNumber(Clock::today()));
    // A failed read leaves the old curves and the stale mark in place, so the next successful call
    // makes them again. The result tells whether the series could be read, not whether the curves
    // were remade.
    if (!ok || !m_curvesStale) return ok;
    m_curvesStale = false;
    m_curves.clear();
    const HouseholdSeries& series = m_keeper.series();
    const QVector<int>& palette = CurvePalette::colours();
    for (int i = 0; i < series.holders().size(); ++i) {
        const HouseholdSeries::Holder& h = series.holders()[i];
        // A point a day from the holder's first day, in whole per cent as the holdings' curves.
        QVector<qint32> days, levels;
        for (int day = h.firstDay; day <= series.today(); ++day) {
            days.append(day);
            // A change of 0.126 is 12.6 per cent and becomes level 13. The limits of a thousand
            // million keep the conversion within the range of qint32.
            const double percent = std::clamp(h.change[series.indexOf(day)] * 100, -1e9, 1e9);
            levels.append(qint32(Conv::roundHalfEven(percent)));
        }
        const bool all = i == series.holders().size() - 1;
        // The colours start over when there are more lines than colours: with a palette of eight,
        // the ninth line gets the first colour again. The total keeps its full name at the end of
        // its curve.
        m_curves.append({PointSeries::fromPoints(days, levels), palette[i % palette.size()],
                         all ? HouseholdSeries::All : initials(h.name)});
    }
    return true;
}

const QVector<PlotCurve>* HouseholdView::shownCurves() {
    if (!m_shown) return nullptr;
    // The result is not needed here: after a failed read the drawing goes on with the curves from
    // the last successful one.
    bringUpToDate();
    return &m_curves;
}

void HouseholdView::mnuHousehold_Click() {
    show(!m_shown);
}

void HouseholdView::show(bool on) {
    routines.HidePanels();
    // Choosing a checkable action has already flipped its mark; setting it here also covers Esc,
    // which does not go through the action.
    mnuHousehold->setChecked(on);
    // Without this return a second show(true) would save the household's scale as the holdings',
    // and the way back would lose theirs.
    if (on == m_shown) return;
    m_shown = on;
    st.householdShown = on;
    if (!on) {
        // Back to the holdings' curves on the scale they had.
        st.ScaleTop = m_savedTop;
        st.ScaleBottom = m_savedBottom;
        scale.SetPlotScale(st.ScaleBottom, st.ScaleTop);
        return;
    }
    // Saved before the fitted scale is written to st further down.
    m_savedTop = st.ScaleTop;
    m_savedBottom = st.ScaleBottom;
    if (!bringUpToDate())
        MsgBox(QStringLiteral("Hushållets utveckling kunde inte läsas ur fondfilen."),
               Dialogs::OkExclamation);
    // The scale fits the household's curves by the rule of the holdings' ranges.
    QVector<int> levels;
    for (const PlotCurve& curve : m_curves)
        for (int i = 0; i < curve.points.size(); ++i)
            levels.append(curve.points.levelAt(i));
    QVector<int> range;
    // minmax_element gives the end iterator for an empty list, which must not be read. Levels of
    // -4, 0 and 12 give the range 12, -4, the highest first.
    if (!levels.isEmpty()) {
        const auto [low, high] = std::minmax_element(levels.cbegin(), levels.cend());
        range = {*high, *low};
    }
    const PlotRange fitted = ScaleRules::fitRange(range);
    st.ScaleTop = fitted.top;
    st.ScaleBottom = fitted.bottom;
    scale.SetPlotScale(st.ScaleBottom, st.ScaleTop);
}

bool HouseholdView::eventFilter(QObject* watched, QEvent* event) {
    // Esc in the diagram goes back to the holdings' curves; the window's own Esc follows.
    if (!m_shown || event->type() != QEvent::KeyPress) return false;
    if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // A dialog is a window of its own, so Esc in the year table closes the table and leaves the
    // diagram as it is.
    if (!widget || widget->window() != c.window) return false;
    QWidget* focus = QApplication::focusWidget();
    // A key press that a widget ignores goes on to its parents and passes this filter again for
    // each of them. Counting it at the focus widget alone, or at the window when nothing has the
    // focus, keeps an Esc that has just closed a panel from also switching the curves.
    if (focus ? widget != focus : widget != c.window) return false;
    // A panel over the diagram is closed by this Esc; the next one switches back.
    for (const Panel* panel : {c.panBasData, c.panPlottData, c.panListFonder, c.panTotal})
        if (panel->isVisible()) return false;
    show(false);
    return false;
}

void HouseholdView::mnuYears_Click() {
    // Built at the first use and then kept: closing hides the dialog without deleting it, so
    // frmYears and tblYears stay valid and a later call shows the same dialog.
    if (!frmYears) {
        frmYears = new QDialog(c.window);
        frmYears->setObjectName("frmYears");
        frmYears->setWindowTitle(QStringLiteral("År för år"));
        auto* layout = new QVBoxLayout(frmYears);
        tblYears = new QTableWidget(frmYears);
        tblYears->setObjectName("tblYears");
        tblYears->setAccessibleName(QStringLiteral("År för år"));
        tblYears->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tblYears->verticalHeader()->hide();
        layout->addWidget(tblYears);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        auto* print = new QPushButton(QStringLiteral("Skriv &ut..."), frmYears);
        print->setObjectName("cmdYearsPrint");
        connect(print, &QPushButton::clicked, this, [this] { cmdYearsPrint_Click(); });
        buttons->addWidget(print);
        auto* close = new QPushButton(QStringLiteral("&Stäng"), frmYears);
        close->setObjectName("cmdYearsClose");
        connect(close, &QPushButton::clicked, frmYears, &QDialog::close);
        buttons->addWidget(close);
        layout->addLayout(buttons);
        frmYears->resize(c.window->width() * 3 / 4, c.window->height() * 2 / 3);
    }
    // Changes are not followed while the dialog is hidden, so it has to be filled each time before
    // it is shown.
    fillYears();
    frmYears->show();
    frmYears->raise();
    tblYears->setFocus();
}

void HouseholdView::fillYears() {
    if (!tblYears) return;
    // Returning before the table is cleared leaves the rows of the last successful fill standing.
    if (!bringUpToDate()) {
        MsgBox(QStringLiteral("Hushållets utveckling kunde inte läsas ur fondfilen."),
               Dialogs::OkExclamation);
        return;
    }
    const HouseholdSeries& series = m_keeper.series();
    // clear also removes the headings but keeps the rows and columns, hence the new labels and the
    // row count of 0.
    tblYears->clear();
    tblYears->setColumnCount(int(YearTable::Header.size()));
    tblYears->setHorizontalHeaderLabels(YearTable::Header);
    tblYears->setRowCount(0);
    auto addRow = [this](const QStringList& cells) {
        const int row = tblYears->rowCount();
        tblYears->insertRow(row);
        for (int col = 0; col < cells.size(); ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            // The first two columns hold the name and the year or the rate's caption; the figures
            // from the third on are aligned right.
            if (col >= 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            tblYears->setItem(row, col, item);
        }
    };
    for (int holder = 0; holder < series.holders().size(); ++holder) {
        const QString name = series.holders()[holder].name;
        for (const YearTable::Year& y : YearTable::years(series, holder))
            addRow({name, QString::number(y.year), Conv::formatFixed(y.value, 2),
                    Conv::formatFixed(y.putIn, 2), Conv::formatFixed(y.change, 2),
                    YearTable::percentText(y.percent)});
        // Below the years, the money-weighted rate over the whole time.
        addRow({name, QStringLiteral("Avkastning per år"), QString(), QString(), QString(),
                YearTable::rateText(YearTable::yearlyRate(series, holder))});
    }
    tblYears->resizeColumnsToContents();
}

void HouseholdView::cmdYearsPrint_Click() {
    if (!bringUpToDate()) return;
    QPrinter printer(QPrinter::HighResolution);
    // The page is set up before the dialog is opened, so the dialog is handed a printer that
    // already has these settings.
    printer.setDocName(QStringLiteral("År för år"));
    printer.setCreator(QStringLiteral("Kurvix"));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(6, 6, 6, 6), QPageLayout::Millimeter);
    // A cancelled dialog prints nothing.
    if (!Dialogs::instance().printSetup(&printer)) return;
    // Declared after the printer and so destroyed before it, which ends the painting while the
    // printer still exists.
    QPainter painter;
    if (!painter.begin(&printer)) {
        MsgBox(QStringLiteral("Fel i PrintRutinen"), Dialogs::OkOnly, QStringLiteral("Kurvix"));
        return;
    }
    ReportPage page(painter, [&printer] { return printer.newPage(); });
    YearTable::printPage(page, m_keeper.series(),
                         QStringLiteral("År för år  ") + QFileInfo(doc.path()).completeBaseName());
}

void HouseholdView::mnuExportYears_Click() {
    // Stopping here keeps figures from an earlier read out of the exported file.
    if (!bringUpToDate()) {
        MsgBox(QStringLiteral("Hushållets utveckling kunde inte läsas ur fondfilen."),
               Dialogs::OkExclamation);
        return;
    }
    Exports::exportYears(YearTable::csvLines(m_keeper.series()), doc.path());
}
