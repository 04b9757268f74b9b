#include "toolcommands.h"

#include "app/frmvesk.h"
#include "helpwindow.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"

#include <QAction>
#include <QFile>

ToolCommands::ToolCommands(FrmVesk& w) : w(w) {
    QObject::connect(w.mnuNotePad, &QAction::triggered, &w, [this] { mnuNotePad_Click(); });
    QObject::connect(w.mnuFLogg, &QAction::triggered, &w, [this] { mnuFLogg_Click(); });
    QObject::connect(w.mnuHelp, &QAction::triggered, &w, [this] { mnuHelp_Click(); });
}

void ToolCommands::mnuNotePad_Click() {
    openInEditor("Anteckningar.txt");
}

void ToolCommands::mnuFLogg_Click() {
    openInEditor("FonderLogg.txt");
}

void ToolCommands::openInEditor(const char* fileName) {
    const QString path = w.st.AppFolder + QLatin1String(fileName);
    // The editor gets a file to open; appending creates it and never touches what it holds.
    if (!QFile::exists(path)) {
        QFile file(path);
        file.open(QIODevice::Append);
    }
    if (!Launcher::instance().openFile(path)) MsgBox(QStringLiteral("Kunde inte hitta fil NotePad.exe"));
}

void ToolCommands::mnuHelp_Click() {
    if (!m_help) m_help = new HelpWindow(&w);
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}
