#include "exportcommands.h"

#include "document/funddocument.h"
#include "document/windowstate.h"
#include "exports.h"
#include "model/fundfile.h"
#include "platform/ui/controls.h"
#include "platform/ui/panel.h"
#include "platform/ui/sharedcontrols.h"

#include <QAction>

ExportCommands::ExportCommands(const WindowParts& p) : doc(p.doc), st(p.st), c(p.c) {
    mnuExportPrices = Controls::action(c.window, "mnuExportPrices", "Exportera kurser...");
    mnuExportRegister = Controls::action(c.window, "mnuExportRegister", "Exportera register...");
    mnuSaveDiagram = Controls::action(c.window, "mnuSaveDiagram", "Spara diagram som bild...");
    // What is typed and not yet stored goes into the file before its data is written out.
    QObject::connect(mnuExportPrices, &QAction::triggered, c.window, [this] {
        if (doc.mayLeave()) exportPrices();
    });
    QObject::connect(mnuExportRegister, &QAction::triggered, c.window, [this] {
        if (doc.mayLeave()) Exports::exportRegister(doc, doc.path());
    });
    QObject::connect(mnuSaveDiagram, &QAction::triggered, c.window, [this] {
        if (doc.mayLeave()) Exports::saveDiagram(c.panDiagram->grab().toImage(), doc.path());
    });
}

void ExportCommands::exportPrices() {
    // The holding chosen in the fund list for its prices; none while curves are being chosen.
    QVariant id;
    QString fund;
    Recordset& rs = doc.basData().recordset();
    if (doc.chosenId() != 0 && st.listMode == ListMode::Prices &&
        rs.findFirst(QStringLiteral("KontoId"), doc.chosenId())) {
        id = rs.value(Col::KontoId);
        fund = rs.value(Col::Fond).toString();
    }
    Exports::exportPrices(doc, id, fund);
}
