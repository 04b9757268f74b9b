#pragma once

#include "model/plottskala.h"

#include <QSqlError>
#include <QString>

class FundDocument;

/// The register's bookkeeping around a stored or deleted holding, each in one change of the
/// fund file in use that is announced when it is committed.
namespace RowBookkeeping {

/// The plot range a new holding starts with: the floor of the scale.
inline const QString DefaultRange = PlottSkala::rangeText(PlotRange::FloorTop, PlotRange::FloorBottom);

/// What storing a row left for the window to show.
struct Saved {
    int lastKontoId = 0;      // the register's last holding
    bool onlyHolding = false; // the holding is the register's only one, and so its curve selection
    bool latestSet = false;   // its latest price was set to its start price
    QString priceText;        // the start price as the row shows it
    bool pointAdded = false;  // the holding got its first price point
};

/// The bookkeeping after holding kontoId's row was written (isNew when it was added):
/// a row without a plot range gets the default one (the only holding also becomes the
/// curve selection and, until a price is typed, its latest price is its start price),
/// a holding without price points gets one on its booking day with no change, and a row
/// that is still its own start data keeps its value as the start value. All or nothing;
/// false (and error set) when the file refused. Announces the holdings and the points.
bool afterSave(FundDocument& doc, int kontoId, bool isNew, int todayX, Saved* saved,
               QSqlError* error = nullptr);

/// The curve selection in front of a first row's range without one holding, "/" included:
/// " 1. 3. 7./45/-30" without 3 gives " 1. 7./".
QString selectionWithout(const QString& firstRowText, int kontoId);

/// Deletes holding kontoId with its price points. The first row carries the curve
/// selection, without the deleted holding: a deleted first row hands it to the next one.
/// All or nothing; false (and error set) when the file refused. Announces the holdings and points.
bool deleteHolding(FundDocument& doc, int kontoId, QSqlError* error = nullptr);

} // namespace RowBookkeeping
