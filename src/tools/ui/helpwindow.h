#pragma once

#include <QDialog>

class QTextBrowser;

/// The program's help: the Swedish help text that ships in the program's resources, in a
/// window of its own beside the main window, which Esc closes.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
};
