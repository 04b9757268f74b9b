#include "fittext.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <functional>

namespace {

// A text is never made smaller than half its control's own size.
constexpr double SmallestShare = 0.5;
constexpr double Step = 0.25;

// A text in its room: the room's size, and where in it the text stands.
struct TextRoom {
    QString text;
    QSize room;
    int alignment = 0;
    bool operator==(const TextRoom& other) const {
        return text == other.text && room == other.room && alignment == other.alignment;
    }
};

// What a control's last fit found: the size it gave the font, the control's own size, and the
// text, room and font it was found for.
struct Fitted {
    double fittedSize = 0;
    double ownSize = 0;
    TextRoom textRoom;
    QFont font;
};

// The fits made, by control; a control's entry goes with the control. Kept for the whole run,
// so that a control destroyed at any time finds it.
QHash<const QWidget*, Fitted>& fitsMade() {
    static auto* const made = new QHash<const QWidget*, Fitted>;
    return *made;
}

Fitted& fittedOf(QWidget* widget) {
    auto it = fitsMade().find(widget);
    if (it == fitsMade().end()) {
        QObject::connect(widget, &QObject::destroyed, [widget] { fitsMade().remove(widget); });
        it = fitsMade().insert(widget, Fitted{});
    }
    return *it;
}

// The largest font, down from the control's own size, in which `fits` holds; the same text in the
// same room and font fits as it did.
void fit(QWidget* widget, const TextRoom& textRoom, const std::function<bool(const QFont&)>& fits) {
    Fitted& last = fittedOf(widget);
    // A font changed since the last fit (the window scaled to the screen) is the control's own.
    const double current = widget->font().pointSizeF();
    if (last.fittedSize == current && last.textRoom == textRoom && last.font == widget->font()) return;
    if (last.fittedSize != current) last.ownSize = current;
    QFont font = widget->font();
    double size = last.ownSize;
    font.setPointSizeF(size);
    while (!fits(font) && size - Step >= last.ownSize * SmallestShare) {
        size -= Step;
        font.setPointSizeF(size);
    }
    if (size != current) widget->setFont(font);
    last.fittedSize = widget->font().pointSizeF();
    last.textRoom = textRoom;
    last.font = widget->font();
}

QStyleOptionGroupBox groupBoxOption(const QGroupBox* frame, const QFont& font) {
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.fontMetrics = QFontMetrics(font);
    option.text = frame->title();
    option.textAlignment = frame->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return option;
}

// The strip across the frame down to the bottom of its caption.
QRect captionStrip(const QGroupBox* frame) {
    const QStyleOptionGroupBox option = groupBoxOption(frame, frame->font());
    const QRect caption =
        frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
    return QRect(0, 0, frame->width(), caption.bottom() + 1);
}

} // namespace

namespace FitText {

void label(QLabel* label) {
    const int room = label->contentsRect().width() - 2 * label->margin();
    fit(label, {label->text(), QSize(room, 0)},
        [&](const QFont& font) { return QFontMetrics(font).horizontalAdvance(label->text()) <= room; });
}

void title(QGroupBox* frame) {
    fit(frame, {frame->title(), frame->size(), int(frame->alignment())}, [&](const QFont& font) {
        const QStyleOptionGroupBox option = groupBoxOption(frame, font);
        const QRect room =
            frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
        // A blank at the end shows nothing, cut or not.
        return frame->rect().contains(room) &&
               option.fontMetrics.horizontalAdvance(option.text.trimmed()) <= room.width();
    });
}

void setTitle(QGroupBox* frame, const QString& title) {
    if (frame->title() != title) {
        // The group box would repaint itself whole, every figure in it; the caption's strip
        // before and after is all that changes, while the caption keeps its font.
        const QRect before = captionStrip(frame);
        frame->setAttribute(Qt::WA_UpdatesDisabled);
        frame->setTitle(title);
        frame->setAttribute(Qt::WA_UpdatesDisabled, false);
        frame->update(before.united(captionStrip(frame)));
    }
    // A font fitted anew repaints the frame whole.
    FitText::title(frame);
}

void refit(QWidget* widget) {
    if (!fitsMade().contains(widget)) return;
    if (auto* frame = qobject_cast<QGroupBox*>(widget))
        title(frame);
    else if (auto* text = qobject_cast<QLabel*>(widget))
        label(text);
}

double ownPointSize(const QWidget* widget) {
    const auto it = fitsMade().constFind(widget);
    // A font set since the last fit is the control's own.
    if (it == fitsMade().cend() || it->fittedSize != widget->font().pointSizeF())
        return widget->font().pointSizeF();
    return it->ownSize;
}

} // namespace FitText
