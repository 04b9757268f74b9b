#pragma once

#include <QWidget>

class QTextBrowser;

/// The program's help: the Swedish help text that ships in the program's resources, in a
/// window of its own beside the main window.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
};
