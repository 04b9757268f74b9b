#include "resizeform.h"

#include "platform/ui/sharedcontrols.h"

#include "platform/ui/controls.h"
#include "platform/ui/panel.h"
#include "platform/ui/statusbar.h"
#include <QMainWindow>

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QTableView>

// The font factor of every screen narrower than the design.
constexpr float SmallScreenFonts = 0.78f;

float fontFactor(float ratio) {
    if (ratio > 1.2f) return 1.3f;
    if (ratio >= 1.0f && ratio <= 1.02f) return ratio;
    if (ratio < 1.0f) return SmallScreenFonts;
    return ratio; // between 1.02 and 1.2 fonts follow the window
}

float smallestRatio() {
    // Fonts shrink no further than the small screens' factor, so the controls must not either.
    return SmallScreenFonts;
}

static void scaleFont(QWidget* widget, double factor) {
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() * factor);
    widget->setFont(font);
}

// The fund list, made taller than the rest, must stay whole inside its panel: the panel grows
// to hold it, but never past the diagram it floats over, where the list gives way instead.
static void fitListInPanel(QListWidget* list, const QWidget* diagram, float ratio) {
    QWidget* panel = list->parentWidget();
    const int margin = qRound(Controls::px(120) * ratio);
    const int room = diagram->geometry().bottom() + 1 - panel->y();
    const int overflow = list->geometry().bottom() + 1 + margin - room;
    if (overflow > 0) list->resize(list->width(), list->height() - overflow);
    const int wanted = list->geometry().bottom() + 1 + margin;
    if (panel->height() < wanted) panel->resize(panel->width(), wanted);
}

static void setFontSize(QWidget* widget, double points) {
    QFont font = widget->font();
    font.setPointSizeF(points);
    widget->setFont(font);
}

void ResizeForm(const SharedControls& controls, float ratio, const QSize& screenPixels) {
    QMainWindow& form = *controls.window;
    QListWidget* lstFonder = controls.lstFonder;
    const float f = fontFactor(ratio);
    // Sized, not placed: a window's place is that of its frame, which the start-up sets.
    form.resize(qRound(form.width() * ratio), qRound(form.height() * ratio));
    if (ratio < 1.0f) form.resize(screenPixels.width(), Controls::px(8550 * ratio));

    // Fonts first from the window down, so that every control takes its own size times f once.
    const auto children = form.findChildren<QWidget*>();
    scaleFont(&form, f);
    for (QWidget* c : children) {
        if (c->testAttribute(Qt::WA_SetFont)) scaleFont(c, f);
    }
    for (QWidget* c : children) {
        if (c->isWindow() || c == form.centralWidget() || c == form.menuBar() || c == form.statusBar())
            continue;
        if (c->parentWidget() == form.statusBar()) continue;
        const QRect r = c->geometry();
        c->setGeometry(qRound(r.left() * ratio), qRound(r.top() * ratio), qRound(r.width() * ratio),
                       qRound(r.height() * ratio));
    }

    lstFonder->resize(lstFonder->width(), qRound(lstFonder->height() * 1.2));
    fitListInPanel(lstFonder, controls.panDiagram, ratio);
    if (ratio > 1.2f)
        setFontSize(lstFonder, 12);
    else if (ratio >= 0.5f && ratio <= 1.02f)
        setFontSize(lstFonder, 9);
    controls.panControl->move(controls.panControl->x(), controls.panControl->y() - Controls::px(6));

    const auto scaleGrid = [&](QTableView* grid, int columns, double big, double small) {
        for (int c = 0; c < columns; ++c)
            grid->setColumnWidth(c, qRound(grid->columnWidth(c) * ratio));
        if (ratio > 1.2f)
            setFontSize(grid, big);
        else if (ratio >= 0.5f && ratio <= 1.02f)
            setFontSize(grid, small);
        grid->horizontalHeader()->setFont(grid->font());
    };
    // The two grids belong to the tools and holdings panels.
    if (auto* grid = form.findChild<QTableView*>("GridPlott")) scaleGrid(grid, 4, 9, 7);
    if (auto* grid = form.findChild<QTableView*>("DBGrid")) scaleGrid(grid, 7, 11, 8);

    for (int k = StatusBar::ProgramName; k <= StatusBar::Value; ++k) {
        QLabel* panel = controls.staBar->panel(k);
        panel->setMinimumWidth(qRound(panel->minimumWidth() * ratio));
    }
    if (ratio > 1.2f)
        setFontSize(controls.staBar, 11);
    else if (ratio >= 0.5f && ratio <= 1.02f)
        scaleFont(controls.staBar, 1.0); // already scaled by f above
}
