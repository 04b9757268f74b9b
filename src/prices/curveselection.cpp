#include "curveselection.h"

#include "app/frmvesk.h"
#include "app/panels.h"
#include "app/startup.h"
#include "diagram/ui/curveplotter.h"
#include "diagram/ui/diagramscale.h"
#include "diagram/ui/diagramview.h"
#include "listcolours.h"
#include "model/fundfile.h"
#include "model/holdingtext.h"
#include "model/plottskala.h"
#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/panel.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

const QString ColourCaption = QStringLiteral("Välj Färg för Fond  <Enter>");

} // namespace

CurveSelection::CurveSelection(FrmVesk& w) : w(w) {
    QObject::connect(w.imgGrafNr, &ImageButton::clicked, &w, [this] { imgGrafNr_Click(); });
    QObject::connect(w.imgColor, &ImageButton::clicked, &w, [this] { imgColor_Click(); });
    QObject::connect(w.imgScreen, &ImageButton::clicked, &w, [this] { imgScreen_Click(); });
    QObject::connect(w.mnuAll, &QAction::triggered, &w, [this] { mnuAll_Click(); });
}

void CurveSelection::imgGrafNr_Click() {
    if (holdingsMode()) return;
    if (!w.panListFonder->isVisibleTo(&w)) {
        // A selection starts.
        w.lblGrafNr->clear();
        w.picDiagram->cls();
        w.picDiagram->update();
        w.st.listMode = ListMode::SelectingCurves;
        w.lblPlottInfo->setText(QStringLiteral("Välj ovan vilka kurvor du vill plotta.") +
                                QStringLiteral(" Tryck Diagramknappen eller F12 när du är färdig"));
        w.lblPlottInfo->show();
        ListColours::setListText(w.lstFonder, ListColours::SelectionText);
        w.panListFonder->setCaption(QStringLiteral("Välj Fonder att rita"));
        w.panListFonder->show();
        w.panListFonder->raise();
        w.cmdFondList->setEnabled(false);
        return;
    }

    // The selection ends.
    w.lblGrafNr->hide();
    w.lblPlottInfo->hide();
    w.panListFonder->hide();
    w.cmdFondList->setEnabled(true);
    w.st.listMode = ListMode::Prices;

    const QString selection = w.lblGrafNr->text();
    if (selection.isEmpty()) {
        imgScreen_Click();
        return;
    }
    w.st.CurveIds = HoldingText::curveIdsOf(selection);

    // The new selection replaces the old one in front of the first row's scale.
    Recordset& rs = w.dtaBasData.recordset();
    rs.moveFirst();
    const QString old = rs.value(Col::PlottSkala).toString();
    const auto range = PlottSkala::range(old, true);
    const QString scale = range ? PlottSkala::rangeText(range->top, range->bottom)
                                : PlottSkala::rangeText(w.st.ScaleTop, w.st.ScaleBottom);
    rs.edit();
    rs.setValue(Col::PlottSkala, selection + QStringLiteral("/") + scale);
    if (!rs.update()) rs.cancelUpdate();

    w.panListFonder->hide();
    w.lstFonder->clear();
    w.st.ActivateDone = false;
    w.startUp->Form_Activate();
}

void CurveSelection::imgColor_Click() {
    if (holdingsMode()) return;
    if (w.panListFonder->caption() == ColourCaption) {
        // A second press cancels the colour choice.
        w.st.listMode = ListMode::Prices;
        w.cmdFondList->setEnabled(true);
        w.panListFonder->hide();
        w.panListFonder->setCaption(QString());
        w.lblPlottInfo->hide();
        return;
    }
    w.st.listMode = ListMode::ChoosingColour;
    w.panListFonder->setCaption(ColourCaption);
    w.panListFonder->show();
    w.panListFonder->raise();
    w.lstFonder->setFocus();
    w.cmdFondList->setEnabled(false);
    w.lblGrafNr->hide();
    w.lblPlottInfo->setText(QStringLiteral("Välj ovan vilken plottfärg du vill ändra. ") +
                            QStringLiteral("Tryck <Enter> när du gjort ditt val"));
    w.lblPlottInfo->show();
    ListColours::setListText(w.lstFonder, ListColours::ColourChoiceText);
}

bool CurveSelection::colourStep() {
    w.panListFonder->hide();
    w.lblPlottInfo->hide();

    const int index = w.lstFonder->currentRow();
    if (index < 0) return false;
    Recordset& rs = w.dtaBasData.recordset();
    rs.moveFirst();
    rs.move(index);
    if (rs.eof()) return false;
    // The dialog starts from the holding's own colour; a cancelled dialog changes nothing.
    const std::optional<int> colour =
        Dialogs::instance().chooseColor(QStringLiteral("Plottingfärger"), rs.value(Col::PlottFarg).toInt());
    if (!colour) return false;
    ListColours::setSwatch(w.shaPlottColor, HoldingText::colourOf(*colour));

    rs.moveFirst();
    rs.move(index);
    rs.edit();
    rs.setValue(Col::PlottFarg, *colour);
    if (!rs.update()) {
        rs.cancelUpdate();
        return false;
    }

    w.st.listMode = ListMode::Prices;
    w.picDiagram->cls();
    w.plotter->PlotCurves();
    return true;
}

bool CurveSelection::holdingsMode() const {
    // The holdings panel lies over the diagram: no list opens over it.
    return w.panBasData->isVisible();
}

void CurveSelection::listClosed(bool restoreCurves) {
    const ListMode mode = w.st.listMode;
    if (mode == ListMode::Prices) return;
    w.st.listMode = ListMode::Prices;
    w.lblGrafNr->hide();
    w.lblPlottInfo->hide();
    w.panListFonder->setCaption(QString());
    ListColours::setListText(w.lstFonder, ListColours::PricesText);
    w.cmdFondList->setEnabled(true);
    if (mode == ListMode::SelectingCurves && restoreCurves) imgScreen_Click();
}

void CurveSelection::imgScreen_Click() {
    listClosed(false);
    w.panels->HidePanels();
    if (!w.dtaBasData.refresh()) return;
    Recordset& rs = w.dtaBasData.recordset();
    if (rs.isEmpty()) return;

    rs.moveFirst();
    const QVector<int> ids = HoldingText::curveIdsOf(rs.value(Col::PlottSkala).toString());
    const int n = ids.size() - 1;
    if (n > 1) w.panels->ClearFundInfo();
    w.st.CurveIds = ids;
    // The re-read went to the first row; the chosen line stays the current holding.
    if (w.lstFonder->currentRow() > 0) rs.move(w.lstFonder->currentRow());

    // All holdings remembered: the scale that fits them all.
    if (n == w.lstFonder->count())
        w.diagramScale->SetPlotScale(w.st.AllScaleBottom, w.st.AllScaleTop);
    else
        w.diagramScale->SetPlotScale(w.st.ScaleBottom, w.st.ScaleTop);
}

void CurveSelection::mnuAll_Click() {
    if (holdingsMode()) return;
    // Outside a selection the caption still holds the last one; start from nothing then.
    QString selection = w.st.listMode == ListMode::SelectingCurves ? w.lblGrafNr->text() : QString();
    for (int i = 0; i < w.lstFonder->count(); ++i) {
        const QString token = w.lstFonder->item(i)->text().left(3);
        if (!selection.contains(token)) selection += token;
    }
    w.lblGrafNr->setText(selection);
    w.lblPlottInfo->hide();
    if (w.st.listMode == ListMode::SelectingCurves) w.st.listMode = ListMode::Prices;

    w.st.CurveIds = HoldingText::curveIdsOf(selection);
    if (w.st.CurveIds.size() - 1 > 1) w.panels->ClearFundInfo();

    w.panListFonder->hide();
    w.st.oneHoldingShown = false;
    // One step out, and more until every curve and its number is inside the diagram.
    w.diagramScale->mnuMinus_Click();
    w.diagramScale->widenToFit();
    w.imgColor->show();
    w.imgGrafNr->show();
}
