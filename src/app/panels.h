#pragma once

class FrmVesk;

/// The window's reset routines and the switch between diagram and holdings mode.
class Panels {
public:
    explicit Panels(FrmVesk& w) : w(w) {}
    void HidePanels();
    void ClearFundInfo();
    void cmdVeskData_Click();
    void Image3_Click();
    void mnuAbout_Click();

private:
    FrmVesk& w;
};
