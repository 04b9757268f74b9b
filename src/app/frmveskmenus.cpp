// The menu bar of the main window.
#include "frmvesk.h"

#include <QMenuBar>

namespace {

QAction* item(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& shortcut = {}) {
    auto* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

} // namespace

void FrmVesk::buildMenus() {
    QMenuBar* bar = menuBar();
    mnuArkiv = bar->addMenu("Arkiv");
    mnuArkiv->setObjectName("mnuArkiv");
    mnuNew = item(mnuArkiv, "mnuNew", "Ny Fondfil", QKeySequence("Ctrl+N"));
    mnuOpen = item(mnuArkiv, "mnuOpen", "Öppna", QKeySequence("Ctrl+O"));
    mnuSaveAs = item(mnuArkiv, "mnuSaveAs", "Spara som..", QKeySequence("Ctrl+S"));
    mnuRadera = item(mnuArkiv, "mnuRadera", "Radera Fondfil", QKeySequence("Ctrl+R"));
    mnuImport = item(mnuArkiv, "mnuImport", "Importera kurser...");
    item(mnuArkiv, "mnuExportPrices", "Exportera kurser...");
    item(mnuArkiv, "mnuExportRegister", "Exportera register...");
    item(mnuArkiv, "mnuSaveDiagram", "Spara diagram som bild...");
    mnuArkiv->addSeparator();
    mnuPrint = item(mnuArkiv, "mnuPrint", "Skriv Ut", QKeySequence("Ctrl+P"));
    mnuPreview = item(mnuArkiv, "mnuPreview", "Förhandsgranska...");
    mnuArkiv->addSeparator();
    mnuStartFile = item(mnuArkiv, "mnuStartFile", "Starta Med...");
    mnuAvbryt = item(mnuArkiv, "mnuAvbryt", "Avbryt", QKeySequence("Ctrl+Q"));

    mnuShow = bar->addMenu("Visa");
    mnuShow->setObjectName("mnuShow");
    mnuAll = item(mnuShow, "mnuAll", "Visa Alla", QKeySequence("Ctrl+A"));
    mnuTotal = item(mnuShow, "mnuTotal", "Visa total för...", QKeySequence("Ctrl+T"));
    mnuVeckor = item(mnuShow, "mnuVeckor", "Visa Vecka för Vecka", QKeySequence("Ctrl+W"));
    mnuMonth = item(mnuShow, "mnuMonth", "Visa Månad för Månad", QKeySequence("Ctrl+M"));
    mnuNotePad = item(mnuShow, "mnuNotePad", "Minnes Anteckningar", QKeySequence("Ctrl+I"));
    mnuFLogg = item(mnuShow, "mnuFLogg", "FonderLogg", QKeySequence("Ctrl+L"));
    mnuShow->addSeparator();
    mnuPlus = item(mnuShow, "mnuPlus", "Zoom in..   +   Procent Skala");
    mnuMinus = item(mnuShow, "mnuMinus", "Zoom ut..   --   Procent Skala");
    mnuPEdit = item(mnuShow, "mnuPEdit", "Plott Editera", QKeySequence("Ctrl+E"));

    mnuHjelp = bar->addMenu(QStringLiteral("Hjälp") + QString(12, ' '));
    mnuHjelp->setObjectName("mnuHjelp");
    mnuHelp = item(mnuHjelp, "mnuHelp", "Innehåll", QKeySequence("Ctrl+H"));
    mnuAbout = item(mnuHjelp, "mnuAbout", "Om");

    // Disabled until the welcome phase ends.
    mnuArkiv->setEnabled(false);
    mnuShow->setEnabled(false);
    mnuArkiv->menuAction()->setEnabled(false);
    mnuShow->menuAction()->setEnabled(false);
}
