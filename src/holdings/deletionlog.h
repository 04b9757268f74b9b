#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

/// The log entry of a deleted holding, four lines joined by CR LF: the long date,
/// "Raderades : " with holder and fund, fund number and booking date, and shares,
/// price (full stop, blank in front) and value ("0.00  kr"). An empty value gives an empty text.
namespace DeletionLog {

struct Holding {
    QVariant namn, fond, fondNr, bokfortDatum, fondandelar, kursKr, vardeKr;
};

QString text(const QDate& today, const Holding& holding);

} // namespace DeletionLog
