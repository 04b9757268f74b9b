#pragma once

#include "platform/ui/windowparts.h"

class QAction;

/// The Arkiv menu's commands that write data out: the chosen holding's prices, the register,
/// and the diagram as a picture.
class ExportCommands {
public:
    explicit ExportCommands(const WindowParts& p);

private:
    void exportPrices();
    FundDocument& doc;
    WindowState& st;
    SharedControls& c;
    QAction* mnuExportPrices = nullptr;
    QAction* mnuExportRegister = nullptr;
    QAction* mnuSaveDiagram = nullptr;
};
