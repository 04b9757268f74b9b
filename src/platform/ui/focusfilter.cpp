/*
 * Watches one widget's events and calls a handler on focus in and focus out; an empty handler is
 * skipped. The filter is the widget's child, so the widget deletes it.
 */
#include "focusfilter.h"

#include <QEvent>
#include <QWidget>

FocusFilter::FocusFilter(QWidget* widget, std::function<void()> gotFocus, std::function<void()> lostFocus)
    : QObject(widget), m_got(std::move(gotFocus)), m_lost(std::move(lostFocus)) {
    widget->installEventFilter(this);
}

void FocusFilter::install(QWidget* widget, std::function<void()> gotFocus, std::function<void()> lostFocus) {
    new FocusFilter(widget, std::move(gotFocus), std::move(lostFocus));
}

bool FocusFilter::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::FocusIn && m_got)
        m_got();
    else if (event->type() == QEvent::FocusOut && m_lost)
        m_lost();
    // Lets the event go on, so the widget still handles its focus itself.
    return false;
}
