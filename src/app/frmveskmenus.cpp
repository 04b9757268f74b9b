// The menu bar of the main window: each subsystem makes its own actions, the window places them
// and gives every menu and item its letter (Alt+A opens "Arkiv", then N is "Ny Fondfil").
#include "frmvesk.h"

#include <QAction>
#include <QHash>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace {

// The menu that a tapped Alt marks shows as marked, as an open one does (Fusion marks only an
// open one, so the keyboard's place on the menu bar could not be seen).
class MarkedMenuStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item && (item->state & State_Selected) && widget &&
            widget->hasFocus()) {
            QStyleOptionMenuItem marked(*item);
            marked.state |= State_Sunken;
            QProxyStyle::drawControl(element, &marked, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// Each item's caption with its letter marked, in every form the caption takes. A caption that
// begins with the unmarked form gets the letter there (the undo's caption names the import after it).
const QHash<QString, QStringList>& markedCaptions() {
    static const QHash<QString, QStringList> table{
        {"mnuNew", {"&Ny Fondfil"}},
        {"mnuOpen", {"&Öppna"}},
        {"mnuSaveAs", {"&Spara som.."}},
        {"mnuRadera", {"&Radera Fondfil"}},
        {"mnuOtherDay", {"&Kurs för annan dag..."}},
        {"mnuImport", {"&Importera kurser..."}},
        {"mnuUndoImport", {"&Ångra senaste import"}},
        {"mnuFetch", {"&Hämta kurser"}},
        {"mnuAddress", {"K&ursadress..."}},
        {"mnuExportPrices", {"&Exportera kurser..."}},
        {"mnuExportRegister", {"Exportera re&gister..."}},
        {"mnuSaveDiagram", {"Spara &diagram som bild..."}},
        {"mnuPrint", {"Skriv U&t"}},
        {"mnuPreview", {"&Förhandsgranska..."}},
        {"mnuStartFile", {"Starta &Med..."}},
        {"mnuAvbryt", {"&Avbryt"}},
        {"mnuAll", {"Visa &Alla"}},
        {"mnuTotal", {"Visa &total för..."}},
        {"mnuVeckor", {"Visa &Vecka för Vecka", "Visa &Dag för Dag"}},
        {"mnuMonth", {"Visa &Månad för Månad", "Visa Dag fö&r Dag"}},
        {"mnuNotePad", {"Minnes A&nteckningar"}},
        {"mnuFLogg", {"Fonder&Logg"}},
        {"mnuPlus", {"Zoom &in..   +   Procent Skala"}},
        {"mnuMinus", {"Zoom &ut..   --   Procent Skala"}},
        {"mnuPEdit", {"Plott &Editera"}},
        {"mnuHelp", {"&Innehåll"}},
        {"mnuAbout", {"&Om"}},
    };
    return table;
}

// Marks the letter of the action's caption as it stands now.
void markLetter(QAction* action) {
    const QString text = action->text();
    for (const QString& marked : markedCaptions().value(action->objectName())) {
        if (text.startsWith(marked)) return;
        const int at = marked.indexOf(QLatin1Char('&'));
        QString plain = marked;
        plain.remove(at, 1);
        if (text.startsWith(plain)) {
            action->setText(text.left(at) + QLatin1Char('&') + text.mid(at));
            return;
        }
    }
}

// Places the window's action of that name in the menu, with its letter, which it keeps when its
// caption changes.
void place(QMainWindow* window, QMenu* menu, const char* name) {
    auto* action = window->findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    if (!action) return;
    markLetter(action);
    QObject::connect(action, &QAction::changed, action, [action] { markLetter(action); });
    menu->addAction(action);
}

} // namespace

void FrmVesk::buildMenus() {
    QMenuBar* bar = menuBar();
    auto* marked = new MarkedMenuStyle;
    marked->setParent(bar);
    bar->setStyle(marked);
    mnuArkiv = bar->addMenu("&Arkiv");
    mnuArkiv->setObjectName("mnuArkiv");
    for (const char* name :
         {"mnuNew", "mnuOpen", "mnuSaveAs", "mnuRadera", "mnuOtherDay", "mnuImport", "mnuUndoImport",
          "mnuFetch", "mnuAddress", "mnuExportPrices", "mnuExportRegister", "mnuSaveDiagram"})
        place(this, mnuArkiv, name);
    mnuArkiv->addSeparator();
    for (const char* name : {"mnuPrint", "mnuPreview"})
        place(this, mnuArkiv, name);
    mnuArkiv->addSeparator();
    for (const char* name : {"mnuRecent1", "mnuRecent2", "mnuRecent3", "mnuRecent4"})
        place(this, mnuArkiv, name);
    mnuArkiv->addSeparator();
    for (const char* name : {"mnuStartFile", "mnuAvbryt"})
        place(this, mnuArkiv, name);

    // Alt+V is the panel button's "&Vesk Data".
    mnuShow = bar->addMenu("V&isa");
    mnuShow->setObjectName("mnuShow");
    for (const char* name : {"mnuAll", "mnuTotal", "mnuVeckor", "mnuMonth", "mnuNotePad", "mnuFLogg"})
        place(this, mnuShow, name);
    mnuShow->addSeparator();
    for (const char* name : {"mnuPlus", "mnuMinus", "mnuPEdit"})
        place(this, mnuShow, name);

    mnuHjelp = bar->addMenu(QStringLiteral("&Hjälp") + QString(12, ' '));
    mnuHjelp->setObjectName("mnuHjelp");
    for (const char* name : {"mnuHelp", "mnuAbout"})
        place(this, mnuHjelp, name);

    // Disabled until the welcome phase ends.
    setMenusEnabled(false);
}
