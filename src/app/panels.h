#pragma once

#include <memory>

class FrmVesk;
class FrmOm;

/// The window's reset routines, the switch between diagram and holdings mode, and
/// the About window.
class Panels {
public:
    explicit Panels(FrmVesk& w);
    ~Panels();
    void HidePanels();
    void ClearFundInfo();
    void cmdVeskData_Click();
    void mnuAbout_Click();
    /// The About window once it has been opened, else nothing.
    FrmOm* about() const { return m_about.get(); }
    void closeAbout();

private:
    FrmVesk& w;
    std::unique_ptr<FrmOm> m_about;
};
