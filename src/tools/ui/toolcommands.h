#pragma once

#include "platform/ui/windowparts.h"

class QAction;
class HelpWindow;

/// The menu commands that open the notes and the log in the user's text editor, and the help.
class ToolCommands : private WindowPart {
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
    QAction* mnuNotePad = nullptr;
    QAction* mnuFLogg = nullptr;
    QAction* mnuHelp = nullptr;
    HelpWindow* m_help = nullptr;
};
