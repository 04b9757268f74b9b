#include "helpwindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpWindow::HelpWindow(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmHelp");
    setWindowTitle("Kurvix  Hjälp");
    setModal(false);
    setAccessibleName(QStringLiteral("Hjälp"));
    setAccessibleDescription(QStringLiteral("Vesk Fonders hjälp; Esc stänger fönstret"));
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName("txtHelp");
    m_browser->setAccessibleName(QStringLiteral("Hjälptext"));
    m_browser->setAccessibleDescription(
        QStringLiteral("Hjälpen om programmet: första gången, kurser, menyerna och tangenterna"));
    // Only the help's own pages: nothing from the text is opened outside the program.
    m_browser->setOpenLinks(true);
    m_browser->setOpenExternalLinks(false);
    m_browser->setSearchPaths({QStringLiteral(":/help")});
    m_browser->setSource(QUrl(QStringLiteral("qrc:/help/kurvix.html")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    // Its own size, but never more than the screen's work area with room for the frame round it,
    // so that the title bar and the bottom are on a small or scaled screen too.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    resize(QSize(720, 600).boundedTo(screen->availableGeometry().size() * 0.9));
}
