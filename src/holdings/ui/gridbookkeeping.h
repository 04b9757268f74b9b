#pragma once

#include "platform/ui/windowparts.h"

#include <QString>
#include <QVariant>
#include <functional>

class HoldingsGrid;

/// The bookkeeping around the holdings grid: after a row is stored, the fund list, the
/// holding's plot range, its first price point and start data; a deletion asked about,
/// logged and done with the holding's price points and the curve selection.
class GridBookkeeping : private WindowPart {
public:
    /// newSharesEnabled switches the new-shares button of the panel.
    GridBookkeeping(const WindowParts& p, HoldingsGrid& grid, std::function<void(bool)> newSharesEnabled);

    /// A row has been stored: kontoId is its holding, isNew when it was added.
    void DBGrid_AfterUpdate(const QVariant& kontoId, bool isNew);
    /// Deletes the holding of a grid row marked at its selector, when the user agrees.
    void deleteRow(int row);
    /// Asks about the deletion and prepares it; true keeps the row.
    bool DBGrid_BeforeDelete(int row);

private:
    /// With no holding left there are no shares to book.
    void sharesOnlyWithHoldings();
    /// Reads the register again, the holding chosen for prices still chosen (or none when it is gone).
    void refreshHoldings(const QVariant& chosen);
    HoldingsGrid& grid;
    std::function<void(bool)> newSharesEnabled;
    int m_deletedKontoId = 0; // the holding a deletion is about, from the question on
    QString m_logText;
};
