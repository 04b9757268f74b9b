#include "app/frmvesk.h"
#include "platform/commandline.h"
#include "platform/qtswedish.h"
#include "platform/ui/widgetdialogs.h"

#include <QApplication>
#include <QIcon>

namespace {

void nameApplication() {
    QCoreApplication::setApplicationName("Kurvix");
    QCoreApplication::setOrganizationName("VeskFonder");
    QCoreApplication::setApplicationVersion(QStringLiteral(VESK_VERSION));
}

} // namespace

int main(int argc, char** argv) {
    // The command line is read before any window exists, so --help and --version need no display.
    {
        QCoreApplication probe(argc, argv);
        nameApplication();
        QtSwedish::install(probe);
        const CommandLine::Result args = CommandLine::parse(QCoreApplication::arguments());
        if (args.exit) return args.exitCode;
        CommandLine::setFundFile(args.fundFile);
    }
    QApplication app(argc, argv);
    nameApplication();
    QGuiApplication::setDesktopFileName(QStringLiteral(VESK_APP_ID));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral(VESK_APP_ID), QIcon(QStringLiteral(":/art/kurvix.png"))));
    QtSwedish::install(app);
    WidgetDialogs dialogs;
    Dialogs::setInstance(&dialogs);
    auto* window = new FrmVesk();
    window->setAttribute(Qt::WA_DeleteOnClose);
    const int rc = QApplication::exec();
    Dialogs::setInstance(nullptr);
    return rc;
}
