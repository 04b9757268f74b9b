#pragma once

class QAction;
class FundDocument;
class WindowRoutines;
struct SharedControls;
struct WindowParts;
struct WindowState;
class HelpWindow;

/// The menu commands that open the notes and the log in the user's text editor, and the help.
class ToolCommands {
public:
    explicit ToolCommands(const WindowParts& p);

    void mnuNotePad_Click();
    void mnuFLogg_Click();
    void mnuHelp_Click();
    /// The help window once it has been opened, else nothing.
    HelpWindow* help() const { return m_help; }

private:
    /// Opens a file of the program's folder in the text editor; a missing one is created empty first.
    void openInEditor(const char* fileName);
    FundDocument& doc;
    WindowState& st;
    SharedControls& c;
    WindowRoutines& routines;
    QAction* mnuNotePad = nullptr;
    QAction* mnuFLogg = nullptr;
    QAction* mnuHelp = nullptr;
    HelpWindow* m_help = nullptr;
};
