#include "keyboard.h"

#include "document/funddocument.h"
#include "document/windowstate.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/windowparts.h"
#include "platform/ui/windowroutines.h"

#include "diagram/ui/diagramscale.h"
#include "frmvesk.h"
#include "panels.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/panel.h"
#include "prices/curveselection.h"
#include "prices/fundlist.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

Keyboard::Keyboard(const WindowParts& p, DiagramScale& diagramScale, CurveSelection& curveSelection,
                   FundList& fundList)
    : QObject(p.c.window), WindowPart(p), diagramScale(diagramScale), curveSelection(curveSelection),
      fundList(fundList) {
    // Installed on the application rather than the window, because a filter on the window would
    // not see keys sent to its child widgets.
    qApp->installEventFilter(this);
}

bool Keyboard::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Each key once: at the widget it is sent to, inside this window.
    if (!widget || widget->window() != c.window) return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus ? widget != focus : widget != c.window) return false;

    // While the menu bar or a menu has the keys, the arrows and F-keys are the menus' own.
    if (menusHaveTheKeys()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // F10 opens the first menu, as on every desktop.
    if (type == QEvent::KeyPress && key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
        openFirstMenu();
        return true;
    }
    // The menus' Ctrl keys come before a box's own use of them (Ctrl+A is "Visa Alla", not select all):
    // kept from the focused control, the key goes to the menu item.
    if (type == QEvent::ShortcutOverride) return isMenuShortcut(QKeySequence(key->keyCombination()));
    if (event->type() == QEvent::KeyRelease) {
        if (!key->isAutoRepeat()) Form_KeyUp(Qt::Key(key->key()));
        return false;
    }
    // The arrows move the diagram on their release, never the focus from one button to the next.
    if (isArrow(key->key()) && qobject_cast<QAbstractButton*>(focus)) return true;
    int keyAscii = keyAsciiOf(key);
    if (keyAscii != KeyAscii::Esc && keyAscii != '+' && keyAscii != '-') return false;
    Form_KeyPress(keyAscii);
    return keyAscii == KeyAscii::None;
}

bool Keyboard::isArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

bool Keyboard::menusHaveTheKeys() const {
    // A tapped Alt or F10 marks a menu of the bar; an open menu is a popup.
    return c.window->menuBar()->activeAction() || QApplication::activePopupWidget();
}

void Keyboard::openFirstMenu() {
    QMenuBar* bar = c.window->menuBar();
    for (QAction* menu : bar->actions())
        if (menu->isEnabled() && menu->isVisible() && menu->menu()) {
            bar->setActiveAction(menu);
            return;
        }
}

// Looks only at actions placed directly in the menu bar's own menus, and passes over disabled ones
// so that their keys stay with the focused control.
bool Keyboard::isMenuShortcut(const QKeySequence& keys) const {
    for (const QMenu* menu :
         c.window->menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!menu->isEnabled()) continue; // while the welcome panel shows, the box keeps its keys
        for (const QAction* action : menu->actions())
            if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == keys)
                return true;
    }
    return false;
}

bool Keyboard::diagramKeysAllowed() const {
    return !st.holdingsMode && !c.panPlottData->isVisible();
}

void Keyboard::Form_KeyUp(Qt::Key key) {
    if (!diagramKeysAllowed()) return;
    switch (key) {
    case Qt::Key_Left:
        diagramScale.Image4_MouseUp(Qt::LeftButton);
        break;
    case Qt::Key_Right:
        diagramScale.Image5_MouseUp(Qt::LeftButton);
        break;
    case Qt::Key_F8:
        curveSelection.imgScreen_Click();
        break;
    case Qt::Key_F9:
        // The key works only while its button is showing, so it cannot start what the mouse could
        // not.
        if (c.imgColor->isVisible()) curveSelection.imgColor_Click();
        break;
    case Qt::Key_F11:
        fundList.cmdFondList_Click();
        break;
    case Qt::Key_F12:
        if (c.imgGrafNr->isVisible()) curveSelection.imgGrafNr_Click();
        break;
    default:
        break;
    }
}

void Keyboard::Form_KeyPress(int& keyAscii) {
    switch (keyAscii) {
    case KeyAscii::Esc:
        keyAscii = KeyAscii::None;
        routines.HidePanels();
        if (st.holdingsMode) routines.cmdVeskData_Click();
        break;
    case '+':
        keyAscii = KeyAscii::None;
        diagramScale.mnuPlus_Click();
        break;
    case '-':
        if (!diagramKeysAllowed()) break;
        keyAscii = KeyAscii::None;
        diagramScale.mnuMinus_Click();
        break;
    default:
        break;
    }
}
