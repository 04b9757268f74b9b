#pragma once

#include <QKeySequence>
#include <QObject>

class FrmVesk;

/// The window-wide keys: the window sees every key before the control with the focus.
class Keyboard : public QObject {
    Q_OBJECT
public:
    explicit Keyboard(FrmVesk& w);
    void Form_KeyUp(Qt::Key key);
    void Form_KeyPress(int& keyAscii);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool diagramKeysAllowed() const;
    bool isMenuShortcut(const QKeySequence& keys) const;
    FrmVesk& w;
};
