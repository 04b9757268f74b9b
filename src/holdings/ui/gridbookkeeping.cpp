#include "gridbookkeeping.h"

#include "document/funddocument.h"
#include "document/windowstate.h"
#include "holdings.h"
#include "holdings/curvepalette.h"
#include "holdings/deletionlog.h"
#include "holdings/holdingsmodel.h"
#include "holdings/rowbookkeeping.h"
#include "holdingsgrid.h"
#include "model/fundfile.h"
#include "model/fundlistline.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/statusbar.h"
#include "platform/ui/windowparts.h"
#include "platform/ui/windowroutines.h"
#include "tools/writelog.h"

#include <QListWidget>
#include <QSqlError>

GridBookkeeping::GridBookkeeping(const WindowParts& p, HoldingsGrid& grid,
                                 std::function<void(bool)> newSharesEnabled)
    : WindowPart(p), grid(grid), newSharesEnabled(std::move(newSharesEnabled)) {}

void GridBookkeeping::DBGrid_AfterUpdate(const QVariant& kontoId, bool isNew) {
    const QVariant chosen = doc.basData()->value(Col::KontoId);
    newSharesEnabled(true);
    RowBookkeeping::Saved saved;
    QSqlError error;
    bool ok = RowBookkeeping::afterSave(doc, kontoId.toInt(), isNew, st.TodayX, &saved, &error);
    // A new holding's curve takes the next colour of the palette that the file does not use yet.
    if (ok && isNew) ok = CurvePalette::colourNewHolding(doc, kontoId.toInt(), &error);
    st.LastKontoId = saved.lastKontoId;
    if (ok && saved.latestSet) {
        c.staBar->setText(StatusBar::LatestPrice, QStringLiteral("Senaste : ") + saved.priceText);
        c.staBar->setText(StatusBar::StartPrice, QStringLiteral("Startkurs : ") + saved.priceText);
    }
    sharesOnlyWithHoldings();
    refreshHoldings(chosen);
    // The row itself is stored; what belongs with it could not be.
    if (!ok) grid.message(doc.writeErrorText(error, doc.basData().name()));
}

bool GridBookkeeping::DBGrid_BeforeDelete(int row) {
    HoldingsModel* model = grid.model();
    m_deletedKontoId = model->rawValue(row, Col::KontoId).toInt();
    const int answer =
        grid.message(QStringLiteral("Du håller på att ta bort en post !\r\n\r\nÄr detta riktigt ?"),
                     Dialogs::YesNoQuestionNoDefault);
    if (answer == Dialogs::No) return true;
    if (model->blankRow() == 1) {
        grid.message(
            QStringLiteral("Du får inte radera sista posten\r\n\r\nLösning: Öppna någon annan Fil\r\n"
                           "Eventuellt     Radera denna\r\n\r\n") +
            st.StartPath);
        return true;
    }
    DeletionLog::Holding h;
    h.namn = model->rawValue(row, Col::Namn);
    h.fond = model->rawValue(row, Col::Fond);
    h.fondNr = model->rawValue(row, Col::FondNr);
    h.bokfortDatum = model->rawValue(row, Col::BokfortDatum);
    h.fondandelar = model->rawValue(row, Col::Fondandelar);
    h.kursKr = model->rawValue(row, Col::KursKr);
    h.vardeKr = model->rawValue(row, Col::VardeKr);
    m_logText = DeletionLog::text(Clock::today(), h);
    return false;
}

void GridBookkeeping::deleteRow(int row) {
    if (DBGrid_BeforeDelete(row)) return;
    const QVariant chosen = doc.basData()->value(Col::KontoId);
    // The holding, its price points and the handed-over selection go together or not at all.
    QSqlError error;
    if (!RowBookkeeping::deleteHolding(doc, m_deletedKontoId, &error)) {
        newSharesEnabled(false);
        grid.message(doc.writeErrorText(error, doc.basData().name()));
    } else {
        WriteLog(st.AppFolder, m_logText);
        QVector<int> ids = doc.curveIds();
        ids.removeAll(m_deletedKontoId);
        doc.setCurveIds(ids);
    }
    sharesOnlyWithHoldings();
    refreshHoldings(chosen);
}

void GridBookkeeping::sharesOnlyWithHoldings() {
    // The fund list follows the holdings by itself; with none left there are no shares to book.
    if (c.lstFonder->count() == 0) newSharesEnabled(false);
}

void GridBookkeeping::refreshHoldings(const QVariant& chosen) {
    doc.basData().refresh();
    Recordset& rs = doc.basData().recordset();
    if (chosen.isNull()) return;
    // The price typed next goes to the holding the fund information shows, or to none.
    if (!rs.findFirst(QStringLiteral("KontoId"), chosen)) {
        rs.moveFirst();
        routines.ClearFundInfo();
    }
}
