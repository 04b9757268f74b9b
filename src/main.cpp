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

// The arguments as the program was given them, before any application reads them.
QStringList givenArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char** argv) {
    // --help, --version and wrong arguments are answered without a display, before any window
    // system is reached.
    if (!CommandLine::isWindowRun(givenArguments(argc, argv))) {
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
    auto* window = new FrmVesk();
    window->setAttribute(Qt::WA_DeleteOnClose);
    const int rc = QApplication::exec();
    Launcher::setInstance(nullptr);
    Dialogs::setInstance(nullptr);
    return rc;
}
