/*
 * Builds a fixed light palette and sets it for the whole application.
 */
#include "lightpalette.h"

#include <QApplication>

namespace LightPalette {

QPalette palette() {
    const QColor window(240, 240, 240), text(Qt::black), disabled(120, 120, 120);
    // The arguments go by position: window text, button, light, dark, mid, text, bright text,
    // base, window.
    QPalette p(text, window, Qt::white, QColor(160, 160, 160), QColor(200, 200, 200), text, Qt::white,
               Qt::white, window);
    p.setColor(QPalette::AlternateBase, QColor(245, 245, 245));
    p.setColor(QPalette::Midlight, QColor(227, 227, 227));
    p.setColor(QPalette::Shadow, QColor(105, 105, 105));
    p.setColor(QPalette::Highlight, QColor(0, 120, 215));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabled);
    p.setColor(QPalette::Link, QColor(0, 0, 238));
    p.setColor(QPalette::LinkVisited, QColor(85, 26, 139));
    // The constructor and the calls without a group set all groups alike, so the disabled greys
    // must come after the constructor or it would overwrite them.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    p.setColor(QPalette::Disabled, QPalette::Base, window);
    return p;
}

void install() {
    QApplication::setPalette(palette());
}

} // namespace LightPalette
