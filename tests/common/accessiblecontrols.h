#pragma once

// What a screen reader finds among a window's controls, read through Qt's accessible interfaces.

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QHeaderView>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>

namespace AccessibleControls {

/// Every control of the window that a user can reach by the keyboard and that lacks a name, a role
/// or a description, as "objectName (class): what is missing"; a list's items are described too.
inline QStringList unnamed(QWidget& window) {
    QStringList faults;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->focusPolicy() == Qt::NoFocus) continue;
        // The parts of a scrolled view are the view's own.
        if (qobject_cast<QScrollBar*>(widget) || qobject_cast<QHeaderView*>(widget)) continue;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget->parentWidget());
            area && area->viewport() == widget)
            continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        const QString who = widget->objectName() + " (" + widget->metaObject()->className() + ")";
        if (!face) {
            faults << who + ": no interface";
            continue;
        }
        if (face->text(QAccessible::Name).trimmed().isEmpty() || face->role() == QAccessible::NoRole)
            faults << who + ": no name";
        if (face->text(QAccessible::Description).trimmed().isEmpty()) faults << who + ": no description";
        if (face->role() == QAccessible::List)
            for (int i = 0; i < face->childCount(); ++i)
                if (QAccessibleInterface* item = face->child(i);
                    item && item->text(QAccessible::Description).trimmed().isEmpty())
                    faults << who + ": " + item->text(QAccessible::Name) + ": no description";
    }
    return faults;
}

} // namespace AccessibleControls
