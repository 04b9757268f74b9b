#include "statusbar.h"

#include <QEvent>
#include <QLabel>

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent), m_panels(7, nullptr), m_tags(7) {
    setSizeGripEnabled(false);
    for (int k = 1; k <= 6; ++k) {
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText); // fund names and prices from the file, as they stand
        label->setObjectName(QStringLiteral("staBar_%1").arg(k));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        m_panels[k] = label;
        // Panel 2, the fund name, gets twice the stretch of the others.
        addPermanentWidget(label, k == 2 ? 2 : 1);
    }
}

QString StatusBar::text(int panel) const {
    return m_panels.value(panel) ? m_panels[panel]->text() : QString();
}

void StatusBar::setText(int panel, const QString& text) {
    if (m_panels.value(panel)) m_panels[panel]->setText(text);
}

QString StatusBar::tag(int panel) const {
    return m_tags.value(panel);
}

void StatusBar::setTag(int panel, const QString& tag) {
    if (panel > 0 && panel < m_tags.size()) m_tags[panel] = tag;
}

bool StatusBar::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) {
        // The layout has placed the panels by now. A new text that leaves every panel where it
        // was is repainted by its own panel; only panels that moved repaint the whole bar.
        QVector<QRect> placed;
        for (int k = 1; k < m_panels.size(); ++k)
            placed << m_panels[k]->geometry();
        const bool moved = placed != m_placed;
        m_placed = placed;
        if (!moved) return QWidget::event(event);
    }
    return QStatusBar::event(event);
}

QLabel* StatusBar::panel(int panel) const {
    return m_panels.value(panel);
}
