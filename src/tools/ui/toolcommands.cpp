/*
 * Adds three shortcut actions to the window and answers them. Two hand a text file in the
 * program's folder to the launcher; the third shows a single help window that is kept and reused.
 */
#include "toolcommands.h"

#include "document/funddocument.h"
#include "document/windowstate.h"
#include "helpwindow.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/ui/controls.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/windowparts.h"
#include "platform/ui/windowroutines.h"

#include <QAction>
#include <QFile>
#include <QKeySequence>

ToolCommands::ToolCommands(const WindowParts& p) : WindowPart(p) {
    mnuNotePad = Controls::action(c.window, "mnuNotePad", "Minnes Anteckningar", QKeySequence("Ctrl+I"));
    mnuFLogg = Controls::action(c.window, "mnuFLogg", "FonderLogg", QKeySequence("Ctrl+L"));
    mnuHelp = Controls::action(c.window, "mnuHelp", "Innehåll", QKeySequence("Ctrl+H"));
    // F1 opens the help too, as on every desktop.
    mnuHelp->setShortcuts({QKeySequence("Ctrl+H"), QKeySequence(Qt::Key_F1)});
    // The window is the connection's context, since this class is no QObject. The lambdas hold
    // this, so the object must be alive whenever an action fires.
    QObject::connect(mnuNotePad, &QAction::triggered, c.window, [this] { mnuNotePad_Click(); });
    QObject::connect(mnuFLogg, &QAction::triggered, c.window, [this] { mnuFLogg_Click(); });
    QObject::connect(mnuHelp, &QAction::triggered, c.window, [this] { mnuHelp_Click(); });
}

void ToolCommands::mnuNotePad_Click() {
    openInEditor("Anteckningar.txt");
}

void ToolCommands::mnuFLogg_Click() {
    openInEditor("FonderLogg.txt");
}

void ToolCommands::openInEditor(const char* fileName) {
    const QString path = st.AppFolder + QLatin1String(fileName);
    // The editor gets a file to open; appending creates it and never touches what it holds.
    if (!QFile::exists(path)) {
        // The file closes at the end of this block, before the launcher is asked to open it.
        QFile file(path);
        file.open(QIODevice::Append);
    }
    if (!Launcher::instance().openFile(path)) MsgBox(QStringLiteral("Kunde inte hitta fil NotePad.exe"));
}

void ToolCommands::mnuHelp_Click() {
    // Made at the first call and owned by the main window; closing only hides it, so later calls
    // show the same one.
    if (!m_help) m_help = new HelpWindow(c.window);
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}
