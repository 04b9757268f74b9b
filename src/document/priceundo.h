#pragma once

#include "model/pricepoints.h"

#include <QVariant>
#include <QVariantList>
#include <QVector>

/// What puts a holding back as it was before a run of its prices was stored: the points the run
/// wrote, the points it replaced (with their rows) and the exact prices kept for them, and the
/// holding's figures before and after.
struct PriceUndo {
    QVariant kontoId;
    QVector<PricePoints::Point> days;     // what the run stored, in day order
    QVector<PricePoints::Point> replaced; // the stored points it replaced, with their rows
    QVector<int> replacedPriceDays;       // the days of those points that had an exact price kept,
    QVector<double> replacedPrices;       // and those prices, paired by position
    QVariantList before, after;           // PlottSkala, SenasteDatum, SenasteKurs, Procent, KursVärde

    bool isEmpty() const { return !kontoId.isValid(); }
};
