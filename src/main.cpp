#include "app/frmvesk.h"
#include "platform/ui/widgetdialogs.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kurvix");
    QApplication::setOrganizationName("VeskFonder");
    WidgetDialogs dialogs;
    Dialogs::setInstance(&dialogs);
    auto* window = new FrmVesk();
    window->setAttribute(Qt::WA_DeleteOnClose);
    const int rc = QApplication::exec();
    Dialogs::setInstance(nullptr);
    return rc;
}
