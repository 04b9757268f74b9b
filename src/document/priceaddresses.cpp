/*
 * Reads and writes one text address per holding in the fund file. Both readers first check that
 * the table exists, so a file that never stored an address gives an empty result, not an SQL
 * error. The writer trims the text, then deletes or replaces the row inside a Change and notes the
 * holding as pending before it commits.
 */
#include "funddocument.h"

#include <QSqlQuery>

// The price addresses live in the fund file's own table KURSADRESS (KontoId, Adress), made when
// the first one is stored.

namespace {

// A failed query also gives false, so callers treat it like a missing table.
bool hasAddressTable(const QSqlDatabase& db) {
    QSqlQuery q(db);
    return q.exec(
               QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'KURSADRESS'")) &&
           q.next();
}

} // namespace

QString FundDocument::priceAddress(int kontoId) const {
    if (!hasAddressTable(m_db.db())) return QString();
    QSqlQuery q(m_db.db());
    q.prepare(QStringLiteral("SELECT Adress FROM KURSADRESS WHERE KontoId = ?"));
    q.addBindValue(kontoId);
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

QMap<int, QString> FundDocument::priceAddresses(QSqlError* error) const {
    QMap<int, QString> out;
    if (!hasAddressTable(m_db.db())) return out;
    QSqlQuery q(m_db.db());
    // The join leaves out addresses whose KontoId has no row in FONDDATA.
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

bool FundDocument::setPriceAddress(int kontoId, const QString& address, QSqlError* error) {
    Change change(*this);
    QSqlQuery q(m_db.db());
    // Binds params by position, so their order must match the question marks.
    auto run = [&](const QString& sql, const QVariantList& params) {
        q.prepare(sql);
        for (const QVariant& p : params)
            q.addBindValue(p);
        if (q.exec()) return true;
        if (error) *error = q.lastError();
        return false;
    };
    // Blank input such as "  " trims to nothing and so removes the address.
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty()) {
        // No table, no address to remove.
        if (hasAddressTable(m_db.db()) &&
            !run(QStringLiteral("DELETE FROM KURSADRESS WHERE KontoId = ?"), {kontoId}))
            return false;
    } else if (!run(QStringLiteral("CREATE TABLE IF NOT EXISTS KURSADRESS (KontoId INTEGER PRIMARY KEY, "
                                   "Adress TEXT)"),
                    {}) ||
               !run(QStringLiteral("INSERT OR REPLACE INTO KURSADRESS (KontoId, Adress) VALUES (?, ?)"),
                    {kontoId, trimmed})) {
        return false;
    }
    // Each holding is listed once, however often its address changes.
    if (!m_pendingAddresses.contains(kontoId)) m_pendingAddresses.append(kontoId);
    return change.commit(error);
}
