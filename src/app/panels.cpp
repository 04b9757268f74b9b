#include "panels.h"

#include "diagram/ui/diagramview.h"
#include "frmom.h"
#include "frmvesk.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/panel.h"
#include "platform/ui/statusbar.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

void Panels::HidePanels() {
    w.panListFonder->hide();
    w.imgColor->show();
    w.imgGrafNr->show();
    w.panTotal->hide();
    w.lblTotal->setText("");
    w.panPlottData->hide();
    w.cmdFondList->setEnabled(true);
    if (w.panDiagram->isVisible()) w.picDiagram->setFocus();
}

void Panels::ClearFundInfo() {
    w.staBar->setText(2, "Fond");
    w.staBar->setText(3, "Startkurs : ");
    w.staBar->setText(4, "Senaste : ");
    w.staBar->setText(5, "%");
    w.staBar->setText(6, "-");
    w.lblXCord->setText("");
    w.lblYCord->setText("");
    w.txtGrid->hide();
    w.fraStartData->setTitle("StartData ");
    w.panTotal->hide();
    w.lblTotal->setText("");
    w.imgGrafNr->tag = "0";
    w.lblGrafNr->setText("");
    w.panListFonder->tag.clear();
    w.lblGrafNr->hide();
    w.lblPlottInfo->hide();
    w.lblColorNr->hide();
    for (int k = 0; k <= 9; ++k)
        if (k != 5) w.lblFraData[k]->setText("");
    QPalette p = w.shaPlottColor->palette();
    p.setColor(QPalette::Window, QColor(192, 192, 192));
    w.shaPlottColor->setPalette(p);
    QCoreApplication::processEvents();
}

void Panels::cmdVeskData_Click() {
    if (w.panBasData->isVisible()) {
        // Holdings mode -> diagram mode
        w.cmdVeskData->setText("&Vesk Data");
        w.cmdFondList->setEnabled(true);
        w.txtValue->clear();
        HidePanels();
        w.cmdNyOk->hide();
        w.mnuPrint->setEnabled(true);
        for (QLineEdit* box : w.txtNyAndel)
            box->hide();
        w.cmdNyAndel->show();
        w.panBasData->hide();
        return;
    }
    // Diagram mode -> holdings mode
    const bool empty = w.dtaBasData->isEmpty();
    w.cmdNyAndel->setEnabled(!empty);
    w.panBasData->show();
    w.panBasData->raise();
    if (empty) w.DBGrid->setFocus();
    w.cmdVeskData->setText("&Diagram");
    if (w.DBGrid->model()) w.DBGrid->setCurrentIndex(w.DBGrid->model()->index(0, 0));
    w.cmdFondList->setEnabled(false);
    w.txtValue->clear();
    w.panListFonder->hide();
    w.imgColor->hide();
    w.imgGrafNr->hide();
    w.mnuPrint->setEnabled(false);
}

void Panels::Image3_Click() {
    w.txtGrid->setVisible(!w.txtGrid->isVisible());
}

void Panels::mnuAbout_Click() {
    if (!w.frmOm) w.frmOm = new FrmOm();
    w.frmOm->show();
    w.frmOm->raise();
}
