#pragma once

class FrmVesk;

/// Choosing the curves the diagram shows, and their colours.
class CurveSelection {
public:
    explicit CurveSelection(FrmVesk& w);
    void imgGrafNr_Click();
    void imgColor_Click();
    /// The colour step of Enter in the fund list; false when a step failed.
    bool colourStep();
    void imgScreen_Click();
    void mnuAll_Click();

private:
    FrmVesk& w;
};
