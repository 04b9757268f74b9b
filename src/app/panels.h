#pragma once

#include "platform/ui/windowparts.h"
#include "platform/ui/windowroutines.h"

#include <memory>

class CurveSelection;
class Holdings;
class QAction;
class Totals;
class FrmOm;

/// The window's reset routines, the switch between diagram and holdings mode, and
/// the About window.
class Panels : private WindowPart {
public:
    Panels(const WindowParts& p, CurveSelection& curveSelection, Holdings& holdings, Totals& totals);
    ~Panels();
    void HidePanels();
    void ClearFundInfo(WindowRoutines::PendingEvents pending = WindowRoutines::PendingEvents::Run);
    void cmdVeskData_Click();
    void mnuAbout_Click();
    /// The About window once it has been opened, else nothing.
    FrmOm* about() const { return m_about.get(); }
    void closeAbout();

private:
    CurveSelection& curveSelection;
    Holdings& holdings;
    Totals& totals;
    QAction* mnuAbout = nullptr;
    std::unique_ptr<FrmOm> m_about;
};
