/*
 * Builds labels, entry boxes, picture buttons and commands from names and positions in twips. The
 * widget builders go through make, which sets parent, name and pixel geometry, and then add what
 * their kind needs. The parent owns what is returned, so callers do not delete it.
 */
#include "controls.h"

#include "focuscolours.h"
#include "imagebutton.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>

namespace Controls {

// At 96 dots per inch a pixel is 1440 / 96 = 15 twips. The same 96 serves when there is no screen
// or its resolution is not above zero, so the result stays finite.
double twipsPerPixel() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

// Rounds to the nearest pixel: 330 twips at 15 per pixel give 22.
int px(double twips) {
    return qRound(twips / twipsPerPixel());
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
              int height) {
    auto* l = make<QLabel>(parent, name, left, top, width, height);
    // Labels show what a fund file holds: as it stands, never read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    return l;
}

QLineEdit* box(QWidget* parent, const QString& name, int left, int top, int width, int height) {
    auto* b = make<QLineEdit>(parent, name, left, top, width, height);
    FocusColours::setBase(b, FocusColours::Without);
    return b;
}

QPixmap art(const char* name) {
    return QPixmap(QStringLiteral(":/art/%1.png").arg(QLatin1String(name)));
}

ImageButton* imageButton(QWidget* parent, const QString& name, const char* picture, int left, int top,
                         int width, int height) {
    auto* b = make<ImageButton>(parent, name, left, top, width, height);
    b->setPixmap(art(picture));
    return b;
}

} // namespace Controls

QAction* Controls::action(QWidget* window, const QString& name, const QString& caption,
                          const QKeySequence& shortcut) {
    auto* made = new QAction(caption, window);
    made->setObjectName(name);
    made->setShortcut(shortcut);
    made->setShortcutContext(Qt::WindowShortcut);
    return made;
}

QAction* Controls::action(QWidget* window, const QString& name, const QString& caption) {
    // An empty key sequence leaves the command without a shortcut.
    return action(window, name, caption, QKeySequence());
}
