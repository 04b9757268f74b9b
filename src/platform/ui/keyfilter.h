#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

/// The character code of a key press as the design counts it: 13 Enter, 8
/// Backspace, 27 Esc, 3 Ctrl+C, 22 Ctrl+V, 9 Tab, else the typed character; 0 when
/// the key types nothing (arrows, F-keys).
int keyAsciiOf(const QKeyEvent* event);

/// Hands every key press of a widget to a handler that gets the character code by
/// reference: 0 swallows the key, another code replaces it.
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
