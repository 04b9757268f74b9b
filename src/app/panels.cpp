#include "panels.h"

#include "diagram/ui/diagramview.h"
#include "document/funddocument.h"
#include "document/windowstate.h"
#include "frmom.h"
#include "holdings/ui/holdings.h"
#include "platform/ui/controls.h"
#include "platform/ui/fittext.h"
#include "platform/ui/fundinfo.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/panel.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/windowparts.h"
#include "platform/ui/windowroutines.h"
#include "prices/curveselection.h"
#include "prices/listcolours.h"
#include "report/ui/totals.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

Panels::Panels(const WindowParts& p, CurveSelection& curveSelection, Holdings& holdings, Totals& totals)
    : WindowPart(p), curveSelection(curveSelection), holdings(holdings), totals(totals) {
    mnuAbout = Controls::action(c.window, "mnuAbout", "Om");
    QObject::connect(mnuAbout, &QAction::triggered, c.window, [this] { mnuAbout_Click(); });
    QObject::connect(c.cmdVeskData, &QPushButton::clicked, c.window, [this] { cmdVeskData_Click(); });
}

// Defined here, where FrmOm is a complete type; the header only declares it, and unique_ptr needs
// the full type to delete it.
Panels::~Panels() = default;

void Panels::HidePanels() {
    // The diagram takes the keys before the list closes: a list closing with the focus would pass
    // it on to the next button in the window, which would be painted twice for nothing.
    if (c.panDiagram->isVisible()) c.picDiagram->setFocus();
    c.panListFonder->hide();
    curveSelection.listClosed();
    c.imgColor->show();
    c.imgGrafNr->show();
    totals.lblTotal_Click();
    c.panPlottData->hide();
    routines.updateActions();
}

void Panels::ClearFundInfo(WindowRoutines::PendingEvents pending) {
    c.staBar->setText(StatusBar::FundName, "Fond");
    c.staBar->setText(StatusBar::StartPrice, "Startkurs : ");
    c.staBar->setText(StatusBar::LatestPrice, "Senaste : ");
    c.staBar->setText(StatusBar::Change, "%");
    c.staBar->setText(StatusBar::Value, "-");
    c.lblXCord->setText("");
    c.lblYCord->setText("");
    holdings.hideInfo();
    FitText::setTitle(c.fraStartData, QStringLiteral("StartData "));
    totals.lblTotal_Click();
    // A curve selection under way is forgotten, and so is the holding shown alone.
    if (st.listMode == ListMode::SelectingCurves) st.listMode = ListMode::Prices;
    st.selectionUnderWay.clear();
    c.lblGrafNr->setText("");
    st.oneHoldingShown = false;
    doc.clearChosen();
    c.lblGrafNr->hide();
    c.lblPlottInfo->hide();
    c.lblColorNr->hide();
    for (int k = 0; k < FundInfo::Count; ++k)
        if (k != FundInfo::NyttVesk) c.lblFraData[k]->setText("");
    ListColours::setSwatch(c.shaPlottColor, QColor(192, 192, 192));
    if (pending == WindowRoutines::PendingEvents::Run) QCoreApplication::processEvents();
}

void Panels::cmdVeskData_Click() {
    if (st.holdingsMode) {
        // Holdings mode -> diagram mode, once the register has stored what is typed.
        if (!holdings.mayLeaveMode()) return;
        st.holdingsMode = false;
        c.cmdVeskData->setText("&Vesk Data");
        c.txtValue->clear();
        routines.HidePanels();
        holdings.leaveMode();
        c.panBasData->hide();
        routines.updateActions();
        // The diagram keeps the keys, also when a message about the typed row came in between.
        if (c.picDiagram->isVisible()) c.picDiagram->setFocus();
        return;
    }
    // Diagram mode -> holdings mode
    st.holdingsMode = true;
    const bool empty = doc.basData()->isEmpty();
    holdings.setNewSharesEnabled(!empty);
    c.panBasData->show();
    c.panBasData->raise();
    c.cmdVeskData->setText("&Diagram");
    holdings.enterMode(empty);
    c.txtValue->clear();
    c.panListFonder->hide();
    c.imgColor->hide();
    c.imgGrafNr->hide();
    routines.updateActions();
}

void Panels::mnuAbout_Click() {
    // Later clicks show and raise the same window, even after closeAbout has closed it.
    if (!m_about) m_about = std::make_unique<FrmOm>();
    m_about->show();
    m_about->raise();
}

void Panels::closeAbout() {
    if (m_about) m_about->close();
}
