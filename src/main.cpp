/*
 * Answers help and version requests under a plain QCoreApplication, or else brings up the window
 * and runs its event loop. In the second case the application is named and its Swedish texts
 * installed before the arguments are parsed, and the fund file, dialogs and launcher are set
 * before the window is built.
 */
#include "app/frmvesk.h"
#include "platform/commandline.h"
#include "platform/launcher.h"
#include "platform/qtswedish.h"
#include "platform/ui/lightpalette.h"
#include "platform/ui/widgetdialogs.h"

#include <QApplication>
#include <QIcon>

namespace {

void nameApplication() {
    QCoreApplication::setApplicationName("Kurvix");
    QCoreApplication::setOrganizationName("VeskFonder");
    QCoreApplication::setApplicationVersion(QStringLiteral(VESK_VERSION));
}

// --help and --version are answered without a display, before any window system is reached.
bool asksForTextOnly(int argc, char** argv) {
    // Index 0 is the program's own name. Options must match whole, so -version is not caught here.
    for (int i = 1; i < argc; ++i)
        for (const char* option : {"-h", "--help", "--help-all", "-v", "--version"})
            if (qstrcmp(argv[i], option) == 0) return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (asksForTextOnly(argc, argv)) {
        QCoreApplication app(argc, argv);
        nameApplication();
        QtSwedish::install(app);
        return CommandLine::parse(QCoreApplication::arguments()).exitCode;
    }
    QApplication app(argc, argv);
    nameApplication();
    QGuiApplication::setDesktopFileName(QStringLiteral(VESK_APP_ID));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral(VESK_APP_ID), QIcon(QStringLiteral(":/art/kurvix.png"))));
    QtSwedish::install(app);
    LightPalette::install();
    // Qt's own options (-platform, -style ...) are taken out of the arguments by now.
    const CommandLine::Result args = CommandLine::parse(QCoreApplication::arguments());
    if (args.exit) return args.exitCode;
    CommandLine::setFundFile(args.fundFile);
    WidgetDialogs dialogs;
    Dialogs::setInstance(&dialogs);
    DesktopLauncher launcher;
    Launcher::setInstance(&launcher);
    // On the heap because WA_DeleteOnClose makes Qt delete the window once it closes; a local
    // would be destroyed twice.
    auto* window = new FrmVesk();
    window->setAttribute(Qt::WA_DeleteOnClose);
    const int rc = QApplication::exec();
    // Dialogs and launcher are locals of main, so the registered pointers are cleared before the
    // objects go.
    Launcher::setInstance(nullptr);
    Dialogs::setInstance(nullptr);
    return rc;
}
