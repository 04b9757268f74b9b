#include "frmvesk.h"

#include "actionstates.h"
#include "diagram/ui/curveplotter.h"
#include "diagram/ui/diagramscale.h"
#include "diagram/ui/diagramview.h"
#include "diagram/ui/measuring.h"
#include "holdings/ui/holdings.h"
#include "household/ui/householdview.h"
#include "import/ui/priceimport.h"
#include "keyboard.h"
#include "panels.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/windowparts.h"
#include "prices/curveselection.h"
#include "prices/fundinfoview.h"
#include "prices/fundlist.h"
#include "prices/otherdayprice.h"
#include "prices/priceentry.h"
#include "report/ui/exportcommands.h"
#include "report/ui/printing.h"
#include "report/ui/totals.h"
#include "startup.h"
#include "tools/ui/tools.h"
#include "ui/fundfiles.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QTimer>

FrmVesk::FrmVesk(QWidget* parent, const QSize& screenPixels) : QMainWindow(parent) {
    setObjectName("frmVesk");
    buildControls();
    // Each subsystem builds the controls of its own panel and its actions, and connects them.
    const WindowParts parts{m_doc, m_st, m_c, *this};
    m_plotter = std::make_unique<CurvePlotter>(parts);
    m_diagramScale = std::make_unique<DiagramScale>(parts, *m_plotter);
    m_measuring = std::make_unique<Measuring>(parts);
    m_curveSelection = std::make_unique<CurveSelection>(parts, *m_diagramScale);
    m_fundInfo = std::make_unique<FundInfoView>(parts);
    m_fundList = std::make_unique<FundList>(parts, *m_curveSelection);
    m_priceEntry = std::make_unique<PriceEntry>(parts);
    m_otherDay = std::make_unique<OtherDayPrice>(parts);
    m_holdings = std::make_unique<Holdings>(parts);
    m_tools = std::make_unique<Tools>(parts);
    m_totals = std::make_unique<Totals>(parts);
    m_printing = std::make_unique<Printing>(parts, *m_totals);
    m_fundFiles = std::make_unique<FundFiles>(parts);
    m_priceImport = std::make_unique<PriceImport>(parts, *m_fundList);
    m_exports = std::make_unique<ExportCommands>(parts);
    m_actions = std::make_unique<ActionStates>(parts, *m_printing);
    m_panels = std::make_unique<Panels>(parts, *m_curveSelection, *m_holdings, *m_totals);
    m_keyboard = std::make_unique<Keyboard>(parts, *m_diagramScale, *m_curveSelection, *m_fundList);
    // After the keyboard: its Esc in the diagram comes first.
    m_household = std::make_unique<HouseholdView>(parts, *m_plotter, *m_diagramScale, *m_printing);
    m_startUp = std::make_unique<StartUp>(parts, *m_diagramScale, *m_fundList, *m_holdings, *m_fundFiles);
    buildMenus();
    // The picture buttons with keys of their own (F8, F9, F12, the arrows) are reached by Tab too.
    for (const char* name : {"imgScreen", "imgColor", "imgGrafNr", "Image4", "Image5"})
        if (auto* button = findChild<QWidget*>(QString::fromLatin1(name)))
            button->setFocusPolicy(Qt::TabFocus);
    Accessibility::describe(this);

    m_startUp->Form_Load(screenPixels);
    // From now on the controls follow the window's size by the rule of the start-up.
    m_growth.remember(this, m_startUp->ratio(), [this] {
        // The picture is drawn afresh at its new size.
        m_diagramScale->redraw();
    });
    // The window's first activation comes once the start-up sequence has returned.
    QTimer::singleShot(0, this, [this] { triggerActivate(); });
}

// Members are destroyed before the base class deletes the child widgets, so a focus loss at that
// later point would call handlers already gone.
FrmVesk::~FrmVesk() {
    // The focused control's lost-focus handler runs now, while the handlers still exist.
    if (QWidget* focus = focusWidget()) focus->clearFocus();
}

void FrmVesk::triggerActivate() {
    m_startUp->Form_Activate();
}

void FrmVesk::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    m_startUp->Form_Paint();
}

void FrmVesk::closeEvent(QCloseEvent* event) {
    if (!m_holdings->closeRegister()) {
        event->ignore();
        return;
    }
    m_startUp->Form_Unload();
    m_panels->closeAbout();
    event->accept();
}

void FrmVesk::HidePanels() {
    m_panels->HidePanels();
}

void FrmVesk::ClearFundInfo(PendingEvents pending) {
    m_panels->ClearFundInfo(pending);
}

void FrmVesk::cmdVeskData_Click() {
    m_panels->cmdVeskData_Click();
}

void FrmVesk::reloadFundData() {
    // Form_Activate loads only while this is false; without the reset the call would leave the old
    // data in place.
    m_st.ActivateDone = false;
    m_startUp->Form_Activate();
}

void FrmVesk::setMenusEnabled(bool enabled) {
    // Both pointers are null until buildMenus has run. The help menu is not in the list, so it
    // stays usable during the welcome phase.
    for (QMenu* menu : {mnuArkiv, mnuShow}) {
        menu->setEnabled(enabled);
        menu->menuAction()->setEnabled(enabled);
    }
}

void FrmVesk::updateActions() {
    if (m_actions) m_actions->updateActions();
}

void FrmVesk::closeWindow() {
    close();
}
