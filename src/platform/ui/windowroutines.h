#pragma once

/// The window's own routines that the subsystems call: resetting the panels and the chosen
/// holding's figures, switching between diagram and holdings mode, loading the fund data again.
class WindowRoutines {
public:
    /// Closes the floating panels (fund list, totals, tools).
    virtual void HidePanels() = 0;
    /// Whether the window's pending events (its paints among them) run before a routine returns.
    enum class PendingEvents { Run, Wait };
    /// Resets the chosen holding's figures in the status bar and the StartData frame, and lets
    /// the pending events run unless told to wait (a handler that paints the window once at its end).
    virtual void ClearFundInfo(PendingEvents pending = PendingEvents::Run) = 0;
    /// Switches between diagram mode and holdings mode.
    virtual void cmdVeskData_Click() = 0;
    /// Loads the fund data of the file in use into the window again.
    virtual void reloadFundData() = 0;
    /// The Arkiv and Visa menus, disabled during the welcome phase.
    virtual void setMenusEnabled(bool enabled) = 0;
    /// Sets which commands can be used now from the document and the window state; called
    /// after a change of the window's modes (the document's signals call it by themselves).
    virtual void updateActions() = 0;
    /// Ends the program.
    virtual void closeWindow() = 0;

protected:
    ~WindowRoutines() = default;
};
