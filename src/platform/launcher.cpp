#include "platform/launcher.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

// Stands in until the program installs the desktop's launcher, so core code never starts a program.
class NoLauncher : public Launcher {
public:
    bool openFile(const QString&) override { return false; }
};

NoLauncher none;
Launcher* current = &none;

} // namespace

Launcher& Launcher::instance() {
    return *current;
}

void Launcher::setInstance(Launcher* launcher) {
    current = launcher ? launcher : &none;
}

bool DesktopLauncher::openFile(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
