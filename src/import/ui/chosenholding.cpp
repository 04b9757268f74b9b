#include "chosenholding.h"

#include "app/frmvesk.h"
#include "app/fundinfo.h"
#include "model/fundfile.h"
#include "platform/dialogs.h"
#include "prices/fundlist.h"
#include "tools/ui/tools.h"

#include <QLabel>
#include <QListWidget>

ChosenHolding ChosenHolding::ask(FrmVesk& w, const QString& what) {
    ChosenHolding chosen;
    if (w.lblFraData[FundInfo::StartDatum]->text().isEmpty() || w.lstFonder->currentRow() < 0 ||
        w.st.listMode != ListMode::Prices) {
        MsgBox(QStringLiteral("Välj först ett innehav i fondlistan,\r\nsedan kan ") + what +
                   QStringLiteral("."),
               Dialogs::OkExclamation);
        return chosen;
    }
    Recordset& rs = w.dtaBasData.recordset();
    const int row = w.lstFonder->currentRow();
    rs.moveFirst();
    rs.move(row);
    if (rs.eof()) return chosen;
    chosen.row = row;
    chosen.kontoId = rs.value(Col::KontoId);
    return chosen;
}

void ChosenHolding::showAgain(FrmVesk& w, const QVariant& kontoId) {
    // The holding is shown again as when it is chosen: its figures, its own scale, its curve.
    w.dtaPlott.refresh();
    w.tools->requeryPricePoints();
    Recordset& rs = w.dtaBasData.recordset();
    int row = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++row)
        if (rs.value(Col::KontoId) == kontoId) {
            if (w.st.listMode == ListMode::Prices && row < w.lstFonder->count()) w.fundList->chooseLine(row);
            return;
        }
}
