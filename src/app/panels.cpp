#include "panels.h"

#include "diagram/ui/diagramview.h"
#include "frmom.h"
#include "frmvesk.h"
#include "fundinfo.h"
#include "holdings/ui/holdings.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/panel.h"
#include "platform/ui/statusbar.h"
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

Panels::Panels(FrmVesk& w) : w(w) {
    QObject::connect(w.mnuAbout, &QAction::triggered, &w, [this] { mnuAbout_Click(); });
    QObject::connect(w.cmdVeskData, &QPushButton::clicked, &w, [this] { cmdVeskData_Click(); });
}

Panels::~Panels() = default;

void Panels::HidePanels() {
    w.panListFonder->hide();
    w.curveSelection->listClosed();
    w.imgColor->show();
    w.imgGrafNr->show();
    w.totals->lblTotal_Click();
    w.panPlottData->hide();
    w.cmdFondList->setEnabled(true);
    if (w.panDiagram->isVisible()) w.picDiagram->setFocus();
}

void Panels::ClearFundInfo() {
    w.staBar->setText(StatusBar::FundName, "Fond");
    w.staBar->setText(StatusBar::StartPrice, "Startkurs : ");
    w.staBar->setText(StatusBar::LatestPrice, "Senaste : ");
    w.staBar->setText(StatusBar::Change, "%");
    w.staBar->setText(StatusBar::Value, "-");
    w.lblXCord->setText("");
    w.lblYCord->setText("");
    w.holdings->hideInfo();
    w.fraStartData->setTitle("StartData ");
    w.totals->lblTotal_Click();
    // A curve selection under way is forgotten, and so is the holding shown alone.
    if (w.st.listMode == ListMode::SelectingCurves) w.st.listMode = ListMode::Prices;
    w.lblGrafNr->setText("");
    w.st.oneHoldingShown = false;
    w.lblGrafNr->hide();
    w.lblPlottInfo->hide();
    w.lblColorNr->hide();
    for (int k = 0; k < FundInfo::Count; ++k)
        if (k != FundInfo::NyttVesk) w.lblFraData[k]->setText("");
    ListColours::setSwatch(w.shaPlottColor, QColor(192, 192, 192));
    QCoreApplication::processEvents();
}

void Panels::cmdVeskData_Click() {
    if (w.panBasData->isVisible()) {
        // Holdings mode -> diagram mode
        w.cmdVeskData->setText("&Vesk Data");
        w.cmdFondList->setEnabled(true);
        w.txtValue->clear();
        HidePanels();
        w.holdings->leaveMode();
        w.mnuPrint->setEnabled(true);
        w.panBasData->hide();
        return;
    }
    // Diagram mode -> holdings mode
    const bool empty = w.dtaBasData->isEmpty();
    w.holdings->setNewSharesEnabled(!empty);
    w.panBasData->show();
    w.panBasData->raise();
    w.cmdVeskData->setText("&Diagram");
    w.holdings->enterMode(empty);
    w.cmdFondList->setEnabled(false);
    w.txtValue->clear();
    w.panListFonder->hide();
    w.imgColor->hide();
    w.imgGrafNr->hide();
    w.mnuPrint->setEnabled(false);
}

void Panels::mnuAbout_Click() {
    if (!m_about) m_about = std::make_unique<FrmOm>();
    m_about->show();
    m_about->raise();
}

void Panels::closeAbout() {
    if (m_about) m_about->close();
}
