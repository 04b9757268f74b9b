#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

/// The character codes the key handlers judge.
namespace KeyAscii {
enum : int {
    None = 0, // the key is swallowed
    CtrlC = 3,
    Backspace = 8,
    Tab = 9,
    Enter = 13,
    CtrlV = 22,
    CtrlX = 24,
    Esc = 27,
    Comma = ',',
    FullStop = '.',
};
} // namespace KeyAscii

/// The character code of a key press as the key handlers judge it: 13 Enter, 8
/// Backspace, 27 Esc, 3 Ctrl+C, 22 Ctrl+V, 9 Tab, else the typed character; 0 when
/// the key types nothing (arrows, F-keys).
int keyAsciiOf(const QKeyEvent* event);

/// Hands every key press of a widget that types something to a handler that gets the
/// character code by reference: 0 swallows the key, another code replaces it. Tab,
/// Delete, the arrows, Home and End, and copy, paste, cut and undo never reach it.
class KeyPressFilter : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(int& keyAscii)>;
    static KeyPressFilter* install(QWidget* widget, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyPressFilter(QWidget* widget, Handler handler);
    Handler m_handler;
    bool m_replaying = false;
};
