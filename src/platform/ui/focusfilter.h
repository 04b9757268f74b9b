#pragma once

#include <QObject>
#include <functional>

class QWidget;

/// Calls a handler when a widget gets the focus and another when it loses it.
class FocusFilter : public QObject {
    Q_OBJECT
public:
    static void install(QWidget* widget, std::function<void()> gotFocus, std::function<void()> lostFocus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FocusFilter(QWidget* widget, std::function<void()> gotFocus, std::function<void()> lostFocus);
    std::function<void()> m_got, m_lost;
};
