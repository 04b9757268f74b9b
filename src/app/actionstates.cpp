#include "actionstates.h"

#include "document/funddocument.h"
#include "document/windowstate.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/windowparts.h"
#include "report/ui/printing.h"

#include <QPushButton>

ActionStates::ActionStates(const WindowParts& p, Printing& printing) : WindowPart(p), printing(printing) {
    const auto update = [this] { updateActions(); };
    QObject::connect(&doc, &FundDocument::fileOpened, c.window, update);
    QObject::connect(&doc, &FundDocument::holdingsChanged, c.window, update);
    QObject::connect(&doc, &FundDocument::pointsChanged, c.window, update);
    QObject::connect(&doc, &FundDocument::chosenChanged, c.window, update);
    QObject::connect(&doc, &FundDocument::selectionChanged, c.window, update);
}

void ActionStates::updateActions() {
    // The fund list opens and closes in diagram mode, while no curve selection or colour
    // choice holds it open.
    c.cmdFondList->setEnabled(!st.holdingsMode && st.listMode == ListMode::Prices);
    // The report prints the diagram: not while the holdings panel lies over it.
    printing.setEnabled(!st.holdingsMode);
}
