#pragma once

#include <QGroupBox>

class QStyleOptionGroupBox;

/// A group box whose caption changes often: a paint of the caption's strip alone draws the
/// caption without asking the style for the frame below it, which adds nothing there.
class CaptionFrame : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// The first row in which the style draws the frame.
    int frameTop(const QStyleOptionGroupBox& option);

    int m_frameTop = -1; // not yet found for this size, font, palette and style
    bool m_frameTopCaptioned = false;
};
