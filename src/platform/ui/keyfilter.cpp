/*
 * Lets a handler judge typed characters before the widget sees them. A key press first passes
 * keepsItsJob, which lets editing and moving keys through, then keyAsciiOf turns it into a code
 * that the handler may change. An unchanged code lets the event go on, 0 eats it, and another code
 * is typed in its place: 46 changed to 44 puts a comma where a full stop was pressed.
 */
#include "keyfilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

int keyAsciiOf(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyAscii::Enter;
    case Qt::Key_Backspace:
        return KeyAscii::Backspace;
    case Qt::Key_Escape:
        return KeyAscii::Esc;
    case Qt::Key_Tab:
        return KeyAscii::Tab;
    default:
        break;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->key() == Qt::Key_C) return KeyAscii::CtrlC;
        if (event->key() == Qt::Key_V) return KeyAscii::CtrlV;
        if (event->key() == Qt::Key_X) return KeyAscii::CtrlX;
        // Other Ctrl combinations count as typing nothing, so shortcuts pass the filter untouched.
        return KeyAscii::None;
    }
    const QString text = event->text();
    return text.isEmpty() ? int(KeyAscii::None) : text.at(0).unicode();
}

namespace {

// Keys that move, delete, leave or edit keep their usual job in every box: a character
// filter judges what is typed, nothing else.
bool keepsItsJob(const QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        break;
    }
    return key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
           key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Undo) ||
           key->matches(QKeySequence::Redo);
}

} // namespace

KeyPressFilter::KeyPressFilter(QWidget* widget, Handler handler)
    : QObject(widget), m_handler(std::move(handler)) {
    widget->installEventFilter(this);
}

KeyPressFilter* KeyPressFilter::install(QWidget* widget, Handler handler) {
    return new KeyPressFilter(widget, std::move(handler));
}

bool KeyPressFilter::eventFilter(QObject* watched, QEvent* event) {
    // A replayed key comes back through this same filter; without the flag the handler would judge
    // its own replacement.
    if (event->type() != QEvent::KeyPress || m_replaying) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (keepsItsJob(key)) return false;
    const int original = keyAsciiOf(key);
    if (original == KeyAscii::None) return false; // arrows, F-keys: not a character
    int keyAscii = original;
    m_handler(keyAscii);
    if (keyAscii == KeyAscii::None) return true;
    if (keyAscii == original) return false;
    // Replaced character: type the new one in its place.
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
        // insert() replaces a selection, as typing does.
        edit->insert(QString(QChar(keyAscii)));
        return true;
    }
    QKeyEvent replaced(QEvent::KeyPress, 0, key->modifiers(), QString(QChar(keyAscii)));
    m_replaying = true;
    QCoreApplication::sendEvent(watched, &replaced);
    // sendEvent returns after the widget has handled the key, so the flag can be cleared at once.
    m_replaying = false;
    return true;
}
