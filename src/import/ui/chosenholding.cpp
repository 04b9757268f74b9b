#include "chosenholding.h"

#include "document/funddocument.h"
#include "document/windowstate.h"
#include "platform/dialogs.h"
#include "platform/ui/windowparts.h"
#include "platform/ui/windowroutines.h"
#include "prices/fundlist.h"

// A chosen holding counts only in price mode; `what` ends the sentence begun by "sedan kan", so it
// carries no full stop.
ChosenHolding ChosenHolding::ask(const WindowParts& p, const QString& what) {
    ChosenHolding chosen;
    if (!p.doc.chosen().isChosen() || p.st.listMode != ListMode::Prices) {
        MsgBox(QStringLiteral("Välj först ett innehav i fondlistan,\r\nsedan kan ") + what +
                   QStringLiteral("."),
               Dialogs::OkExclamation);
        return chosen;
    }
    chosen.kontoId = p.doc.chosen().id;
    return chosen;
}

void ChosenHolding::showAgain(const WindowParts& p, FundList& fundList, const QVariant& kontoId) {
    // The holding is shown again as when it is chosen: its figures, its own scale, its curve.
    if (p.st.listMode == ListMode::Prices) fundList.chooseHolding(kontoId.toLongLong());
}
