#pragma once

class FrmVesk;
class HelpWindow;

/// The menu commands that open the notes and the log in the user's text editor, and the help.
class ToolCommands {
public:
    explicit ToolCommands(FrmVesk& w);

    void mnuNotePad_Click();
    void mnuFLogg_Click();
    void mnuHelp_Click();
    /// The help window once it has been opened, else nothing.
    HelpWindow* help() const { return m_help; }

private:
    /// Opens a file of the program's folder in the text editor; a missing one is created empty first.
    void openInEditor(const char* fileName);
    FrmVesk& w;
    HelpWindow* m_help = nullptr;
};
