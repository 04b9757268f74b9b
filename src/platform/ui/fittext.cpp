#include "fittext.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <functional>

namespace {

// A text is never made smaller than half its control's own size.
constexpr double SmallestShare = 0.5;
constexpr double Step = 0.25;
const char* const FittedSize = "fitTextPointSize";
const char* const OwnSize = "fitTextOwnPointSize";
const char* const FittedFor = "fitTextFittedFor";

// The largest font, down from the control's own size, in which fits() holds; `what` names the
// text and its room, and the same text in the same room and font fits as it did.
void fit(QWidget* widget, const QString& what, const std::function<bool(const QFont&)>& fits) {
    // A font changed since the last fit (the window scaled to the screen) is the control's own.
    const double current = widget->font().pointSizeF();
    auto fittedFor = [&] { return what + QChar(0) + widget->font().key(); };
    if (widget->property(FittedSize).toDouble() == current &&
        widget->property(FittedFor).toString() == fittedFor())
        return;
    if (widget->property(FittedSize).toDouble() != current) widget->setProperty(OwnSize, current);
    const double ownSize = widget->property(OwnSize).toDouble();
    QFont font = widget->font();
    double size = ownSize;
    font.setPointSizeF(size);
    while (!fits(font) && size - Step >= ownSize * SmallestShare) {
        size -= Step;
        font.setPointSizeF(size);
    }
    if (size != current) widget->setFont(font);
    widget->setProperty(FittedSize, widget->font().pointSizeF());
    widget->setProperty(FittedFor, fittedFor());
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
    fit(label, label->text() + QChar(0) + QString::number(room),
        [&](const QFont& font) { return QFontMetrics(font).horizontalAdvance(label->text()) <= room; });
}

void title(QGroupBox* frame) {
    const QString what = frame->title() + QChar(0) + QString::number(frame->width()) + QChar(0) +
                         QString::number(frame->height()) + QChar(0) + QString::number(frame->alignment());
    fit(frame, what, [&](const QFont& font) {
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
    if (!widget->property(FittedSize).isValid()) return;
    if (auto* frame = qobject_cast<QGroupBox*>(widget))
        title(frame);
    else if (auto* text = qobject_cast<QLabel*>(widget))
        label(text);
}

double ownPointSize(const QWidget* widget) {
    const QVariant own = widget->property(OwnSize);
    // A font set since the last fit is the control's own.
    if (!own.isValid() || widget->property(FittedSize).toDouble() != widget->font().pointSizeF())
        return widget->font().pointSizeF();
    return own.toDouble();
}

} // namespace FitText
