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

// The largest font, down from the control's own size, in which fits() holds. `what` says all that
// the fit depends on besides the font: the same text in the same room keeps the font it was given.
void fit(QWidget* widget, const QString& what, const std::function<bool(const QFont&)>& fits) {
    // A font changed since the last fit (the window scaled to the screen) is the control's own.
    const double current = widget->font().pointSizeF();
    const bool fitted = widget->property(FittedSize).toDouble() == current;
    if (!fitted) widget->setProperty(OwnSize, current);
    const double ownSize = widget->property(OwnSize).toDouble();
    const QFont& now = widget->font();
    const QString fittedFor = QString::number(ownSize) + QLatin1Char('|') + now.family() + QLatin1Char('|') +
                              QString::number(int(now.weight())) + (now.italic() ? "i|" : "|") + what;
    if (fitted && widget->property(FittedFor).toString() == fittedFor) return;
    QFont font = widget->font();
    double size = ownSize;
    font.setPointSizeF(size);
    while (!fits(font) && size - Step >= ownSize * SmallestShare) {
        size -= Step;
        font.setPointSizeF(size);
    }
    if (size != current) widget->setFont(font);
    widget->setProperty(FittedSize, widget->font().pointSizeF());
    widget->setProperty(FittedFor, fittedFor);
}

} // namespace

namespace FitText {

void label(QLabel* label) {
    const int room = label->contentsRect().width() - 2 * label->margin();
    fit(label, QString::number(room) + QLatin1Char('|') + label->text(),
        [&](const QFont& font) { return QFontMetrics(font).horizontalAdvance(label->text()) <= room; });
}

void title(QGroupBox* frame) {
    const QRect r = frame->rect();
    const QString what = QStringLiteral("%1x%2|%3|%4|")
                             .arg(r.width())
                             .arg(r.height())
                             .arg(int(frame->alignment()))
                             .arg(quintptr(frame->style())) +
                         frame->title();
    fit(frame, what, [&](const QFont& font) {
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.fontMetrics = QFontMetrics(font);
        option.text = frame->title();
        option.textAlignment = frame->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect room =
            frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
        // A blank at the end shows nothing, cut or not.
        return frame->rect().contains(room) &&
               option.fontMetrics.horizontalAdvance(option.text.trimmed()) <= room.width();
    });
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
