#pragma once

#include <QFrame>
#include <QString>

class QLabel;

/// A raised 3-D panel with a caption along its top.
class Panel : public QFrame {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr);
    QString caption() const;
    void setCaption(const QString& caption);

private:
    QLabel* m_caption;
};
