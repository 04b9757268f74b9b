#include "statusbar.h"

#include <QEvent>
#include <QLabel>

#include <algorithm>

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent), m_panels(7, nullptr), m_tags(7) {
    setSizeGripEnabled(false);
    for (int k = 1; k <= 6; ++k) {
        auto* label = new QLabel(this);
        label->setTextFormat(Qt::PlainText); // fund names and prices from the file, as they stand
        label->setObjectName(QStringLiteral("staBar_%1").arg(k));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        m_panels[k] = label;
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

QLabel* StatusBar::panel(int panel) const {
    return m_panels.value(panel);
}

bool StatusBar::event(QEvent* e) {
    if (e->type() == QEvent::LayoutRequest) {
        // The panels are laid out before this. A new text that moved no panel and kept the bar's
        // height needs no more than its own panel repainted, which the panel does itself; anything
        // else repaints the bar as a status bar does.
        QVector<QRect> places;
        int strut = fontMetrics().height();
        for (QLabel* label : std::as_const(m_panels))
            if (label) {
                places << label->geometry();
                strut = std::max(strut, std::min(label->minimumSizeHint().height(), label->maximumHeight()));
            }
        const bool moved = places != m_places || strut != m_strut;
        m_places = places;
        m_strut = strut;
        if (!moved) return QWidget::event(e);
    }
    return QStatusBar::event(e);
}
