#pragma once

#include "document/funddocument.h"
#include "document/windowstate.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/windowroutines.h"

#include "windowgrowth.h"
#include <QMainWindow>

#include <memory>

class QMenu;
class StartUp;
class Panels;
class Keyboard;
class DiagramScale;
class CurvePlotter;
class Measuring;
class FundList;
class PriceEntry;
class CurveSelection;
class Holdings;
class Tools;
class Totals;
class Printing;
class FundFiles;
class PriceImport;
class OtherDayPrice;
class FundInfoView;
class ExportCommands;
class ActionStates;
class HouseholdView;

/// The main window. It places the panels, the shared controls and the menus, and builds the
/// subsystems, each of which builds and connects its own panel and actions and follows the
/// fund file in use through the document.
class FrmVesk : public QMainWindow, private WindowRoutines {
    Q_OBJECT
public:
    /// Builds the window and runs the start-up sequence (Form_Load).
    /// screenPixels stands in for the screen's size (tests); empty: the real screen.
    explicit FrmVesk(QWidget* parent = nullptr, const QSize& screenPixels = QSize());
    ~FrmVesk() override;

    /// The fund file in use.
    FundDocument& document() { return m_doc; }
    /// The state the handlers share.
    WindowState& state() { return m_st; }

    /// The window's activation (Form_Activate): loads the fund data while ActivateDone is false.
    void triggerActivate();

    // The subsystems, for benchmarks that call a handler directly.
    StartUp& startUp() { return *m_startUp; }
    Keyboard& keyboard() { return *m_keyboard; }
    DiagramScale& diagramScale() { return *m_diagramScale; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildControlPanel();
    void buildMenus();

    // The window's routines, for the subsystems.
    void HidePanels() override;
    void ClearFundInfo(PendingEvents pending = PendingEvents::Run) override;
    void cmdVeskData_Click() override;
    void reloadFundData() override;
    void setMenusEnabled(bool enabled) override;
    void updateActions() override;
    void closeWindow() override;

    FundDocument m_doc;
    WindowState m_st;
    SharedControls m_c;
    QMenu* mnuArkiv = nullptr;
    QMenu* mnuShow = nullptr;
    QMenu* mnuHjelp = nullptr;
    WindowGrowth m_growth;

    std::unique_ptr<StartUp> m_startUp;
    std::unique_ptr<Panels> m_panels;
    std::unique_ptr<Keyboard> m_keyboard;
    std::unique_ptr<DiagramScale> m_diagramScale;
    std::unique_ptr<CurvePlotter> m_plotter;
    std::unique_ptr<Measuring> m_measuring;
    std::unique_ptr<FundInfoView> m_fundInfo;
    std::unique_ptr<FundList> m_fundList;
    std::unique_ptr<PriceEntry> m_priceEntry;
    std::unique_ptr<OtherDayPrice> m_otherDay;
    std::unique_ptr<CurveSelection> m_curveSelection;
    std::unique_ptr<Holdings> m_holdings;
    std::unique_ptr<Tools> m_tools;
    std::unique_ptr<Totals> m_totals;
    std::unique_ptr<Printing> m_printing;
    std::unique_ptr<FundFiles> m_fundFiles;
    std::unique_ptr<PriceImport> m_priceImport;
    std::unique_ptr<ExportCommands> m_exports;
    std::unique_ptr<ActionStates> m_actions;
    std::unique_ptr<HouseholdView> m_household; // last: it uses the plotter and the printing
};
