#include "frmvesk.h"

#include "app/fundinfo.h"
#include "diagram/ui/curveplotter.h"
#include "diagram/ui/diagramscale.h"
#include "diagram/ui/measuring.h"
#include "holdings/ui/holdings.h"
#include "import/ui/priceimport.h"
#include "keyboard.h"
#include "model/fundfile.h"
#include "panels.h"
#include "platform/ui/panel.h"
#include "platform/ui/statusbar.h"
#include "prices/curveselection.h"
#include "prices/fundlist.h"
#include "prices/priceentry.h"
#include "report/ui/exports.h"
#include "report/ui/printing.h"
#include "report/ui/totals.h"
#include "startup.h"
#include "tools/ui/tools.h"
#include "ui/fundfiles.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

namespace {

// Data out: each command is handed the file in use, the chosen holding or the diagram as it runs.
void connectExports(FrmVesk& w) {
    auto command = [&w](const char* name, auto run) {
        QObject::connect(w.findChild<QAction*>(QLatin1String(name)), &QAction::triggered, &w, run);
    };
    command("mnuExportPrices", [&w] {
        QVariant id;
        if (!w.lblFraData[FundInfo::StartDatum]->text().isEmpty() && w.lstFonder->currentRow() >= 0 &&
            w.st.listMode == ListMode::Prices) {
            Recordset& rs = w.dtaBasData.recordset();
            rs.moveFirst();
            rs.move(w.lstFonder->currentRow());
            if (!rs.eof()) id = rs.value(Col::KontoId);
        }
        Exports::exportPrices(w.fundDb.db(), id, w.staBar->text(StatusBar::FundName));
    });
    command("mnuExportRegister", [&w] { Exports::exportRegister(w.fundDb.db(), w.fundDb.path()); });
    command("mnuSaveDiagram",
            [&w] { Exports::saveDiagram(w.panDiagram->grab().toImage(), w.fundDb.path()); });
}

} // namespace

FrmVesk::FrmVesk(QWidget* parent, const QSize& screenPixels) : QMainWindow(parent) {
    setObjectName("frmVesk");
    buildControls();
    buildMenus();
    // Each handler class builds the controls of its own panel and connects what it handles.
    startUp = std::make_unique<StartUp>(*this);
    panels = std::make_unique<Panels>(*this);
    keyboard = std::make_unique<Keyboard>(*this);
    diagramScale = std::make_unique<DiagramScale>(*this);
    plotter = std::make_unique<CurvePlotter>(*this);
    measuring = std::make_unique<Measuring>(*this);
    fundList = std::make_unique<FundList>(*this);
    priceEntry = std::make_unique<PriceEntry>(*this);
    curveSelection = std::make_unique<CurveSelection>(*this);
    holdings = std::make_unique<Holdings>(*this);
    tools = std::make_unique<Tools>(*this);
    totals = std::make_unique<Totals>(*this);
    printing = std::make_unique<Printing>(*this);
    fundFiles = std::make_unique<FundFiles>(*this);
    priceImport = std::make_unique<PriceImport>(*this);
    connectExports(*this);

    startUp->Form_Load(screenPixels);
    // The window's first activation comes once the start-up sequence has returned.
    QTimer::singleShot(0, this, [this] { triggerActivate(); });
}

FrmVesk::~FrmVesk() {
    // The focused control's lost-focus handler runs now, while the handlers still exist.
    if (QWidget* focus = focusWidget()) focus->clearFocus();
}

void FrmVesk::triggerActivate() {
    startUp->Form_Activate();
}

void FrmVesk::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    startUp->Form_Paint();
}

void FrmVesk::closeEvent(QCloseEvent* event) {
    holdings->closeRegister();
    startUp->Form_Unload();
    event->accept();
}
