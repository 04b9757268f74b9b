#include "platform/dialogs.h"

namespace {

// Stands in until the program installs the real dialogs: answers as if the user
// pressed OK or cancelled, so core code never waits on a window.
class SilentDialogs : public Dialogs {
public:
    int msgBox(const QString&, int, const QString&) override { return Ok; }
    QString openFileName(const FileDialogOptions&) override { return QString(); }
    QString saveFileName(const FileDialogOptions&) override { return QString(); }
    std::optional<int> chooseColor(const QString&, int) override { return std::nullopt; }
    bool printSetup(QPrinter*) override { return false; }
};

SilentDialogs silent;
Dialogs* current = &silent;

} // namespace

Dialogs& Dialogs::instance() {
    return *current;
}

void Dialogs::setInstance(Dialogs* dialogs) {
    current = dialogs ? dialogs : &silent;
}
