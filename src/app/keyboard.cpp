#include "keyboard.h"

#include "diagram/ui/diagramscale.h"
#include "frmvesk.h"
#include "panels.h"
#include "platform/ui/imagebutton.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/panel.h"
#include "prices/curveselection.h"
#include "prices/fundlist.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

namespace {

// The key codes the handlers are written for.
int keyCodeOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_F8:
        return 119;
    case Qt::Key_F9:
        return 120;
    case Qt::Key_F11:
        return 122;
    case Qt::Key_F12:
        return 123;
    default:
        return 0;
    }
}

} // namespace

Keyboard::Keyboard(FrmVesk& w) : QObject(&w), w(w) {
    qApp->installEventFilter(this);
}

bool Keyboard::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Each key once: at the widget it is sent to, inside this window.
    if (!widget || widget->window() != &w) return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus ? widget != focus : widget != &w) return false;

    auto* key = static_cast<QKeyEvent*>(event);
    // The menus' Ctrl keys come before a box's own use of them (Ctrl+A is "Visa Alla", not select all):
    // kept from the focused control, the key goes to the menu item.
    if (type == QEvent::ShortcutOverride) return isMenuShortcut(QKeySequence(key->keyCombination()));
    if (event->type() == QEvent::KeyRelease) {
        if (!key->isAutoRepeat()) Form_KeyUp(keyCodeOf(key->key()));
        return false;
    }
    int keyAscii = keyAsciiOf(key);
    if (keyAscii != 27 && keyAscii != '+' && keyAscii != '-') return false;
    Form_KeyPress(keyAscii);
    return keyAscii == 0;
}

bool Keyboard::isMenuShortcut(const QKeySequence& keys) const {
    for (const QMenu* menu : {w.mnuArkiv, w.mnuShow, w.mnuHjelp}) {
        if (!menu->isEnabled()) continue; // while the welcome panel shows, the box keeps its keys
        for (const QAction* action : menu->actions())
            if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == keys)
                return true;
    }
    return false;
}

bool Keyboard::diagramKeysAllowed() const {
    return !w.panBasData->isVisible() && !w.panPlottData->isVisible();
}

void Keyboard::Form_KeyUp(int keyCode) {
    if (!diagramKeysAllowed()) return;
    switch (keyCode) {
    case 37:
        w.diagramScale->Image4_MouseUp(1);
        break;
    case 39:
        w.diagramScale->Image5_MouseUp(1);
        break;
    case 119:
        w.curveSelection->imgScreen_Click();
        break;
    case 120:
        if (w.imgColor->isVisible()) w.curveSelection->imgColor_Click();
        break;
    case 122:
        w.fundList->cmdFondList_Click();
        break;
    case 123:
        if (w.imgGrafNr->isVisible()) w.curveSelection->imgGrafNr_Click();
        break;
    default:
        break;
    }
}

void Keyboard::Form_KeyPress(int& keyAscii) {
    switch (keyAscii) {
    case 27:
        keyAscii = 0;
        w.panels->HidePanels();
        if (w.panBasData->isVisible()) w.panels->cmdVeskData_Click();
        break;
    case '+':
        keyAscii = 0;
        w.diagramScale->mnuPlus_Click();
        break;
    case '-':
        if (!diagramKeysAllowed()) break;
        keyAscii = 0;
        w.diagramScale->mnuMinus_Click();
        break;
    default:
        break;
    }
}
