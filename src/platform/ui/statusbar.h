#pragma once

#include <QRect>
#include <QStatusBar>
#include <QString>
#include <QVector>

class QLabel;

/// A status bar with numbered panels 1 to 6, each with a text and a tag.
class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    /// What each panel shows. The start-price panel keeps the start price alone in its tag.
    enum Item { ProgramName = 1, FundName = 2, StartPrice = 3, LatestPrice = 4, Change = 5, Value = 6 };

    explicit StatusBar(QWidget* parent = nullptr);
    QString text(int panel) const;
    void setText(int panel, const QString& text);
    QString tag(int panel) const;
    void setTag(int panel, const QString& tag);
    QLabel* panel(int panel) const;

protected:
    bool event(QEvent* event) override;

private:
    QVector<QLabel*> m_panels; // index 0 unused
    QVector<QString> m_tags;
    QVector<QRect> m_placed; // where the layout last put the panels
};
