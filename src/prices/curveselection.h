#pragma once

#include "platform/ui/windowparts.h"

class DiagramScale;
class QAction;

/// Choosing the curves the diagram shows, and their colours.
class CurveSelection : private WindowPart {
public:
    CurveSelection(const WindowParts& p, DiagramScale& diagramScale);
    void imgGrafNr_Click();
    void imgColor_Click();
    /// The colour step of Enter in the fund list; false when a step failed.
    bool colourStep();
    void imgScreen_Click();
    /// The fund list closed: a colour choice or a curve selection under way ends with it,
    /// and what the mode disabled is enabled again. A selection left unfinished shows
    /// the remembered curves again, unless the caller is about to draw them itself.
    void listClosed(bool restoreCurves = true);
    void mnuAll_Click();
    /// The curve-number label shows the selection under way.
    void showSelectionUnderWay();

private:
    DiagramScale& diagramScale;
    QAction* mnuAll = nullptr;
};
