#include "captionframe.h"

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

#include <algorithm>
#include <cmath>

void CaptionFrame::paintEvent(QPaintEvent* event) {
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    // Above the frame's first row the frame draws nothing, and the style would load its picture
    // for it at every paint.
    if (event->region().boundingRect().bottom() < frameTop(option))
        option.subControls &= ~QStyle::SC_GroupBoxFrame;
    QStylePainter painter(this);
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

void CaptionFrame::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::StyleChange || event->type() == QEvent::EnabledChange)
        m_frameTop = -1;
    QGroupBox::changeEvent(event);
}

void CaptionFrame::resizeEvent(QResizeEvent* event) {
    m_frameTop = -1;
    QGroupBox::resizeEvent(event);
}

int CaptionFrame::frameTop(const QStyleOptionGroupBox& option) {
    // The frame stands lower with a caption than without one.
    const bool captioned = !option.text.isEmpty();
    if (m_frameTop >= 0 && m_frameTopCaptioned == captioned) return m_frameTop;
    // The frame alone, drawn as the screen shows it, on nothing.
    const qreal ratio = devicePixelRatioF();
    QImage alone(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    alone.setDevicePixelRatio(ratio);
    alone.fill(Qt::transparent);
    QStyleOptionGroupBox frameAlone = option;
    frameAlone.subControls = QStyle::SC_GroupBoxFrame;
    {
        QPainter painter(&alone);
        style()->drawComplexControl(QStyle::CC_GroupBox, &frameAlone, &painter, this);
    }
    int row = 0;
    for (; row < alone.height(); ++row) {
        const auto* pixel = reinterpret_cast<const QRgb*>(alone.constScanLine(row));
        if (std::any_of(pixel, pixel + alone.width(), [](QRgb p) { return qAlpha(p) != 0; })) break;
    }
    m_frameTop = int(std::floor(row / ratio));
    m_frameTopCaptioned = captioned;
    return m_frameTop;
}
