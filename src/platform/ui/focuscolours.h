#pragma once

#include <QColor>

class QWidget;

/// The colours of an entry box with and without the focus; every entry box shares them.
namespace FocusColours {

inline const QColor With(211, 240, 254);
inline const QColor Without(239, 239, 222);

/// Paints the box's background.
void setBase(QWidget* box, const QColor& colour);

} // namespace FocusColours
