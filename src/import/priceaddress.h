#pragma once

#include "pricehistory.h"

#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QUrl>
#include <QVariant>

/// The price address of a holding: a web address answering with its price history, kept in
/// the fund file's own table KURSADRESS (KontoId, Adress), made when the first one is stored.
namespace PriceAddress {

/// The longest address kept.
inline constexpr int MaxLength = 2000;

/// The address as a web address of http or https with a host; an empty url when it is none.
QUrl checkedUrl(const QString& text);
/// The holding's address; empty when it has none or the file has no table of them.
QString address(QSqlDatabase db, const QVariant& kontoId);
/// Every holding's address, by KontoId, for the holdings that still exist.
QMap<int, QString> addresses(QSqlDatabase db, QSqlError* error = nullptr);
/// Stores the holding's address; an empty one removes it.
bool setAddress(QSqlDatabase db, const QVariant& kontoId, const QString& address, QSqlError* error = nullptr);

/// What the import needs of a holding, read from its row of the fund file; fund gets its name.
std::optional<PriceHistory::Holding> holding(QSqlDatabase db, const QVariant& kontoId,
                                             QString* fund = nullptr);
/// The day of the holding's newest stored point; 0 without points.
int newestDay(QSqlDatabase db, const QVariant& kontoId);

} // namespace PriceAddress
