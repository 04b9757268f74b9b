// The menu bar of the main window: each subsystem makes its own actions, the window places them.
#include "frmvesk.h"

#include <QAction>
#include <QMenuBar>

namespace {

// Places the window's action of that name in the menu.
void place(QMainWindow* window, QMenu* menu, const char* name) {
    if (auto* action = window->findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly))
        menu->addAction(action);
}

} // namespace

void FrmVesk::buildMenus() {
    QMenuBar* bar = menuBar();
    mnuArkiv = bar->addMenu("Arkiv");
    mnuArkiv->setObjectName("mnuArkiv");
    for (const char* name : {"mnuNew", "mnuOpen", "mnuSaveAs", "mnuRadera", "mnuOtherDay", "mnuImport",
                             "mnuUndoImport", "mnuFetch", "mnuAddress", "mnuExportPrices",
                             "mnuExportRegister", "mnuExportYears", "mnuSaveDiagram"})
        place(this, mnuArkiv, name);
    mnuArkiv->addSeparator();
    for (const char* name : {"mnuPrint", "mnuPreview"})
        place(this, mnuArkiv, name);
    mnuArkiv->addSeparator();
    for (const char* name : {"mnuStartFile", "mnuAvbryt"})
        place(this, mnuArkiv, name);

    mnuShow = bar->addMenu("Visa");
    mnuShow->setObjectName("mnuShow");
    for (const char* name : {"mnuAll", "mnuTotal", "mnuHousehold", "mnuYears", "mnuVeckor", "mnuMonth",
                             "mnuNotePad", "mnuFLogg"})
        place(this, mnuShow, name);
    mnuShow->addSeparator();
    for (const char* name : {"mnuPlus", "mnuMinus", "mnuPEdit"})
        place(this, mnuShow, name);

    mnuHjelp = bar->addMenu(QStringLiteral("Hjälp") + QString(12, ' '));
    mnuHjelp->setObjectName("mnuHjelp");
    for (const char* name : {"mnuHelp", "mnuAbout"})
        place(this, mnuHjelp, name);

    // Disabled until the welcome phase ends.
    setMenusEnabled(false);
}
