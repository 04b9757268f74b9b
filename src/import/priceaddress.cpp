#include "priceaddress.h"

#include "model/fundfile.h"
#include "model/holdingtext.h"
#include "platform/conversions.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace PriceAddress {

namespace {

bool hasTable(QSqlDatabase db) {
    QSqlQuery q(db);
    return q.exec(
               QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'KURSADRESS'")) &&
           q.next();
}

} // namespace

QUrl checkedUrl(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > MaxLength) return QUrl();
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return QUrl();
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return QUrl();
    return url;
}

QString address(QSqlDatabase db, const QVariant& kontoId) {
    if (!hasTable(db)) return QString();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT Adress FROM KURSADRESS WHERE KontoId = ?"));
    q.addBindValue(kontoId);
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

QMap<int, QString> addresses(QSqlDatabase db, QSqlError* error) {
    QMap<int, QString> out;
    if (!hasTable(db)) return out;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral(
            "SELECT k.KontoId, k.Adress FROM KURSADRESS k JOIN FONDDATA f ON f.KontoId = k.KontoId "
            "WHERE k.Adress <> '' ORDER BY k.KontoId"))) {
        if (error) *error = q.lastError();
        return out;
    }
    while (q.next())
        out.insert(q.value(0).toInt(), q.value(1).toString());
    return out;
}

bool setAddress(QSqlDatabase db, const QVariant& kontoId, const QString& address, QSqlError* error) {
    QSqlQuery q(db);
    auto fail = [&] {
        if (error) *error = q.lastError();
        return false;
    };
    if (address.trimmed().isEmpty()) {
        if (!hasTable(db)) return true;
        q.prepare(QStringLiteral("DELETE FROM KURSADRESS WHERE KontoId = ?"));
        q.addBindValue(kontoId);
        return q.exec() || fail();
    }
    if (!q.exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS KURSADRESS (KontoId INTEGER PRIMARY KEY, Adress TEXT)")))
        return fail();
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO KURSADRESS (KontoId, Adress) VALUES (?, ?)"));
    q.addBindValue(kontoId);
    q.addBindValue(address.trimmed());
    return q.exec() || fail();
}

std::optional<PriceHistory::Holding> holding(QSqlDatabase db, const QVariant& kontoId, QString* fund) {
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("SELECT KontoId, Fond, FondNr, \"BokförtDatum\", Fondandelar, KursKr, SenasteDatum, "
                       "PlottSkala, StartData, KontoId = (SELECT min(KontoId) FROM FONDDATA) FROM FONDDATA "
                       "WHERE KontoId = ?"));
    q.addBindValue(kontoId);
    if (!q.exec() || !q.next()) return std::nullopt;
    PriceHistory::Holding h;
    h.kontoId = q.value(0);
    if (fund) *fund = q.value(1).toString();
    h.stored = PriceHistory::storedPoints(db, h.kontoId);
    const QString startData = q.value(8).toString();
    if (startData == QLatin1String("x")) {
        h.startPriceText = HoldingText::numberText(q.value(5));
        Conv::recogniseDate(HoldingText::dateText(q.value(3)), &h.startDate);
    } else {
        const QStringList parts = startData.split(FundFile::StartDataSeparator);
        if (parts.size() != 5) return std::nullopt;
        h.startPriceText = parts[2];
        Conv::recogniseDate(parts[0], &h.startDate);
    }
    return h;
}

int newestDay(QSqlDatabase db, const QVariant& kontoId) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT max(XCord) FROM PLOTTDATA WHERE KontoId = ?"));
    q.addBindValue(kontoId);
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

} // namespace PriceAddress
