#pragma once

#include <QString>

class ImageButton;
class QAction;
class QKeySequence;
class QLabel;
class QLineEdit;
class QPixmap;
class QWidget;

/// Building the window's controls in twips, on a window laid out 12000 twips wide,
/// which the window's scaling fits to the screen afterwards.
namespace Controls {

/// Screen units: 1440 twips per inch.
double twipsPerPixel();
/// Twips as pixels on this screen.
int px(double twips);

/// A control of type T named `name` on `parent`, placed in twips.
template <typename T>
T* make(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    auto* control = new T(parent);
    control->setObjectName(name);
    control->setGeometry(px(left), px(top), px(width), px(height));
    return control;
}

/// A label of plain text: whatever it is given to show is never taken for markup.
QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
              int height);
/// An entry box in the colour of a box without the focus.
QLineEdit* box(QWidget* parent, const QString& name, int left, int top, int width, int height = 330);
/// A picture of the program's artwork (":/art/<name>.png").
QPixmap art(const char* name);
ImageButton* imageButton(QWidget* parent, const QString& name, const char* picture, int left, int top,
                         int width, int height);

/// A command of the window, named `name`, with its shortcut working anywhere in the window.
/// The subsystem that carries it out makes it; the window places it in its menu.
QAction* action(QWidget* window, const QString& name, const QString& caption, const QKeySequence& shortcut);
QAction* action(QWidget* window, const QString& name, const QString& caption);

} // namespace Controls
