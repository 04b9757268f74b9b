#include "curveselection.h"

#include "diagram/ui/curveplotter.h"
#include "diagram/ui/diagramscale.h"
#include "diagram/ui/diagramview.h"
#include "document/funddocument.h"
#include "document/windowstate.h"
#include "listcolours.h"
#include "model/fundfile.h"
#include "model/fundlistline.h"
#include "model/holdingtext.h"
#include "model/plottskala.h"
#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/panel.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/windowparts.h"
#include "platform/ui/windowroutines.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlError>

namespace {

const QString ColourCaption = QStringLiteral("Välj Färg för Fond  <Enter>");

} // namespace

CurveSelection::CurveSelection(const WindowParts& p, CurvePlotter& plotter, DiagramScale& diagramScale)
    : WindowPart(p), plotter(plotter), diagramScale(diagramScale) {
    mnuAll = Controls::action(c.window, "mnuAll", "Visa Alla", QKeySequence("Ctrl+A"));
    QObject::connect(c.imgGrafNr, &ImageButton::clicked, c.window, [this] { imgGrafNr_Click(); });
    QObject::connect(c.imgColor, &ImageButton::clicked, c.window, [this] { imgColor_Click(); });
    QObject::connect(c.imgScreen, &ImageButton::clicked, c.window, [this] { imgScreen_Click(); });
    QObject::connect(mnuAll, &QAction::triggered, c.window, [this] { mnuAll_Click(); });
}

void CurveSelection::imgGrafNr_Click() {
    if (holdingsMode()) return;
    if (!c.panListFonder->isVisibleTo(c.window)) {
        // A selection starts.
        c.lblGrafNr->clear();
        c.picDiagram->cls();
        c.picDiagram->update();
        st.listMode = ListMode::SelectingCurves;
        c.lblPlottInfo->setText(QStringLiteral("Välj ovan vilka kurvor du vill plotta.") +
                                QStringLiteral(" Tryck Diagramknappen eller F12 när du är färdig"));
        c.lblPlottInfo->show();
        ListColours::setListText(c.lstFonder, ListColours::SelectionText);
        c.panListFonder->setCaption(QStringLiteral("Välj Fonder att rita"));
        c.panListFonder->show();
        c.panListFonder->raise();
        c.cmdFondList->setEnabled(false);
        return;
    }

    // The selection ends.
    c.lblGrafNr->hide();
    c.lblPlottInfo->hide();
    c.panListFonder->hide();
    c.cmdFondList->setEnabled(true);
    st.listMode = ListMode::Prices;

    const QString selection = c.lblGrafNr->text();
    if (selection.isEmpty()) {
        imgScreen_Click();
        return;
    }
    doc.setCurveIds(HoldingText::curveIdsOf(selection));

    // The new selection replaces the old one in front of the first row's scale.
    Recordset& rs = doc.basData().recordset();
    rs.moveFirst();
    const QString old = rs.value(Col::PlottSkala).toString();
    const auto range = PlottSkala::range(old, true);
    const QString scale = range ? PlottSkala::rangeText(range->top, range->bottom)
                                : PlottSkala::rangeText(st.ScaleTop, st.ScaleBottom);
    rs.edit();
    rs.setValue(Col::PlottSkala, selection + QStringLiteral("/") + scale);
    if (!rs.update()) {
        const QSqlError error = rs.lastError();
        rs.cancelUpdate();
        // Drawn now, the selection would be gone at the next start: say so.
        MsgBox(QStringLiteral("Kurvvalet kunde inte sparas i fondfilen.\r\n") +
               doc.writeErrorText(error, doc.basData().name()));
    }

    c.panListFonder->hide();
    c.lstFonder->clear();
    st.ActivateDone = false;
    routines.reloadFundData();
}

void CurveSelection::imgColor_Click() {
    if (holdingsMode()) return;
    if (c.panListFonder->caption() == ColourCaption) {
        // A second press cancels the colour choice.
        st.listMode = ListMode::Prices;
        c.cmdFondList->setEnabled(true);
        c.panListFonder->hide();
        c.panListFonder->setCaption(QString());
        c.lblPlottInfo->hide();
        return;
    }
    st.listMode = ListMode::ChoosingColour;
    c.panListFonder->setCaption(ColourCaption);
    c.panListFonder->show();
    c.panListFonder->raise();
    c.lstFonder->setFocus();
    c.cmdFondList->setEnabled(false);
    c.lblGrafNr->hide();
    c.lblPlottInfo->setText(QStringLiteral("Välj ovan vilken plottfärg du vill ändra. ") +
                            QStringLiteral("Tryck <Enter> när du gjort ditt val"));
    c.lblPlottInfo->show();
    ListColours::setListText(c.lstFonder, ListColours::ColourChoiceText);
}

bool CurveSelection::colourStep() {
    c.panListFonder->hide();
    c.lblPlottInfo->hide();

    const int index = c.lstFonder->currentRow();
    if (index < 0) return false;
    Recordset& rs = doc.basData().recordset();
    rs.moveFirst();
    rs.move(index);
    if (rs.eof()) return false;
    // The dialog starts from the holding's own colour; a cancelled dialog changes nothing.
    const std::optional<int> colour =
        Dialogs::instance().chooseColor(QStringLiteral("Plottingfärger"), rs.value(Col::PlottFarg).toInt());
    if (!colour) return false;
    ListColours::setSwatch(c.shaPlottColor, HoldingText::colourOf(*colour));

    if (!doc.setCurveColour(rs.value(Col::KontoId).toInt(), *colour)) return false;

    st.listMode = ListMode::Prices;
    c.picDiagram->cls();
    plotter.PlotCurves();
    return true;
}

bool CurveSelection::holdingsMode() const {
    // The holdings panel lies over the diagram: no list opens over it.
    return c.panBasData->isVisible();
}

void CurveSelection::listClosed(bool restoreCurves) {
    const ListMode mode = st.listMode;
    if (mode == ListMode::Prices) return;
    st.listMode = ListMode::Prices;
    c.lblGrafNr->hide();
    c.lblPlottInfo->hide();
    c.panListFonder->setCaption(QString());
    ListColours::setListText(c.lstFonder, ListColours::PricesText);
    c.cmdFondList->setEnabled(true);
    if (mode == ListMode::SelectingCurves && restoreCurves) imgScreen_Click();
}

void CurveSelection::imgScreen_Click() {
    listClosed(false);
    routines.HidePanels();
    if (!doc.basData().refresh()) return;
    Recordset& rs = doc.basData().recordset();
    if (rs.isEmpty()) return;

    rs.moveFirst();
    const QVector<int> ids = HoldingText::curveIdsOf(rs.value(Col::PlottSkala).toString());
    const int n = ids.size() - 1;
    if (n > 1) routines.ClearFundInfo();
    doc.setCurveIds(ids);
    // The re-read went to the first row; the chosen line stays the current holding.
    if (c.lstFonder->currentRow() > 0) rs.move(c.lstFonder->currentRow());

    // All holdings remembered: the scale that fits them all.
    if (n == c.lstFonder->count())
        diagramScale.SetPlotScale(st.AllScaleBottom, st.AllScaleTop);
    else
        diagramScale.SetPlotScale(st.ScaleBottom, st.ScaleTop);
}

void CurveSelection::mnuAll_Click() {
    if (holdingsMode()) return;
    // Outside a selection the caption still holds the last one; start from nothing then.
    QString selection = st.listMode == ListMode::SelectingCurves ? c.lblGrafNr->text() : QString();
    for (int i = 0; i < c.lstFonder->count(); ++i) {
        if (const auto id = FundListLine::idOf(c.lstFonder->item(i)->text()))
            selection = FundListLine::withId(selection, *id);
    }
    c.lblGrafNr->setText(selection);
    c.lblPlottInfo->hide();
    if (st.listMode == ListMode::SelectingCurves) st.listMode = ListMode::Prices;

    doc.setCurveIds(HoldingText::curveIdsOf(selection));
    if (doc.curveIds().size() - 1 > 1) routines.ClearFundInfo();

    c.panListFonder->hide();
    st.oneHoldingShown = false;
    // One step out, and more until every curve and its number is inside the diagram.
    diagramScale.mnuMinus_Click();
    diagramScale.widenToFit();
    c.imgColor->show();
    c.imgGrafNr->show();
}
