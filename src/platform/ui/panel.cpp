/*
 * Draws a raised frame whose caption is a child label, hidden while its text is empty.
 */
#include "panel.h"

#include <QLabel>

Panel::Panel(QWidget* parent) : QFrame(parent), m_caption(new QLabel(this)) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    m_caption->setObjectName("caption");
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->hide();
}

QString Panel::caption() const {
    return m_caption->text();
}

void Panel::setCaption(const QString& caption) {
    m_caption->setText(caption);
    // Measured once from the present width, 200 giving 192, so set the caption after sizing the
    // panel.
    m_caption->setGeometry(4, 2, width() - 8, m_caption->sizeHint().height());
    m_caption->setVisible(!caption.isEmpty());
    m_caption->raise();
}
