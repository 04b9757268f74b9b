#include "curveselection.h"

#include "diagram/ui/diagramscale.h"
#include "diagram/ui/diagramview.h"
#include "document/funddocument.h"
#include "document/windowstate.h"
#include "listcolours.h"
#include "model/fundfile.h"
#include "model/fundlistline.h"
#include "model/holdingtext.h"
#include "model/plottskala.h"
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
#include <QSet>
#include <QSqlError>

namespace {

// Shown to the user and also compared in imgColor_Click, where a panel with exactly this caption
// means that a colour choice is under way.
const QString ColourCaption = QStringLiteral("Välj Färg för Fond  <Enter>");

} // namespace

CurveSelection::CurveSelection(const WindowParts& p, DiagramScale& diagramScale)
    : WindowPart(p), diagramScale(diagramScale) {
    mnuAll = Controls::action(c.window, "mnuAll", "Visa Alla", QKeySequence("Ctrl+A"));
    QObject::connect(c.imgGrafNr, &ImageButton::clicked, c.window, [this] { imgGrafNr_Click(); });
    QObject::connect(c.imgColor, &ImageButton::clicked, c.window, [this] { imgColor_Click(); });
    QObject::connect(c.imgScreen, &ImageButton::clicked, c.window, [this] { imgScreen_Click(); });
    QObject::connect(mnuAll, &QAction::triggered, c.window, [this] { mnuAll_Click(); });
}

void CurveSelection::showSelectionUnderWay() {
    // Each id once, in the order chosen.
    QString text;
    QSet<int> shown;
    for (int id : qAsConst(st.selectionUnderWay))
        if (!shown.contains(id)) {
            shown.insert(id);
            text += PlottSkala::token(id);
        }
    c.lblGrafNr->setText(text);
}

void CurveSelection::imgGrafNr_Click() {
    if (st.holdingsMode) return;
    if (!c.panListFonder->isVisibleTo(c.window)) {
        // A selection starts.
        st.selectionUnderWay.clear();
        showSelectionUnderWay();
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
        routines.updateActions();
        return;
    }

    // The selection ends.
    c.lblGrafNr->hide();
    c.lblPlottInfo->hide();
    c.panListFonder->hide();
    st.listMode = ListMode::Prices;
    routines.updateActions();

    const QVector<int> selection = st.selectionUnderWay;
    if (selection.isEmpty()) {
        imgScreen_Click();
        return;
    }

    // The new selection replaces the old one in front of the first row's scale, and is drawn.
    QSqlError error;
    if (!doc.storeSelection(selection, {st.ScaleTop, st.ScaleBottom}, &error)) {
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
    if (st.holdingsMode) return;
    if (st.listMode == ListMode::ChoosingColour) {
        // A second press cancels the colour choice.
        st.listMode = ListMode::Prices;
        routines.updateActions();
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
    routines.updateActions();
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

    // The diagram follows the new colour by itself.
    st.listMode = ListMode::Prices;
    return true;
}

void CurveSelection::listClosed(bool restoreCurves) {
    const ListMode mode = st.listMode;
    if (mode == ListMode::Prices) return;
    st.listMode = ListMode::Prices;
    c.lblGrafNr->hide();
    c.lblPlottInfo->hide();
    c.panListFonder->setCaption(QString());
    ListColours::setListText(c.lstFonder, ListColours::PricesText);
    routines.updateActions();
    if (mode == ListMode::SelectingCurves && restoreCurves) imgScreen_Click();
}

void CurveSelection::imgScreen_Click() {
    listClosed(false);
    routines.HidePanels();
    if (!doc.followWrites()) return;
    Recordset& rs = doc.basData().recordset();
    if (rs.isEmpty()) return;

    rs.moveFirst();
    const QVector<int> ids = HoldingText::curveIdsOf(rs.value(Col::PlottSkala).toString());
    const int n = ids.size() - 1;
    if (n > 1) routines.ClearFundInfo();
    // All holdings remembered: the scale that fits them all; else the scale in use.
    if (n == rs.recordCount()) {
        st.ScaleTop = st.AllScaleTop;
        st.ScaleBottom = st.AllScaleBottom;
    }
    // The re-read went to the first row; the chosen line stays the current holding.
    if (c.lstFonder->currentRow() > 0) rs.move(c.lstFonder->currentRow());
    // The diagram follows the remembered curves.
    doc.setCurveIds(ids);
}

void CurveSelection::mnuAll_Click() {
    if (st.holdingsMode) return;
    // Drawn once, at the end, on the scale that holds every curve.
    const DiagramScale::HeldRedraws held(diagramScale);
    // Every holding after those of a selection under way, in the order of the list (by id).
    QVector<int> selection = st.listMode == ListMode::SelectingCurves ? st.selectionUnderWay : QVector<int>();
    Recordset& rs = doc.basData().recordset();
    const int current = rs.absolutePosition();
    for (int row = 0; row < rs.recordCount(); ++row) {
        rs.setAbsolutePosition(row);
        bool whole = false;
        const int id = rs.value(Col::KontoId).toInt(&whole);
        if (whole && !selection.contains(id)) selection.append(id);
    }
    if (current >= 0) rs.setAbsolutePosition(current);
    st.selectionUnderWay = selection;
    showSelectionUnderWay();
    c.lblPlottInfo->hide();
    if (st.listMode == ListMode::SelectingCurves) {
        st.listMode = ListMode::Prices;
        routines.updateActions();
    }

    doc.setCurveIds(QVector<int>{0} + selection);
    // The cleared figures are painted with the new picture, in one paint of the window.
    if (selection.size() > 1) routines.ClearFundInfo(WindowRoutines::PendingEvents::Wait);

    c.panListFonder->hide();
    st.oneHoldingShown = false;
    // One step out, and more until every curve and its number is inside the diagram.
    diagramScale.zoomOutToFit();
    c.imgColor->show();
    c.imgGrafNr->show();
}
