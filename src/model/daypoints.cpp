/*
 * Swaps a holding's point for a day by a DELETE followed by an INSERT, both prepared once in the
 * constructor and rebound on each call. If either cannot be prepared, replace returns false
 * without touching the table.
 */
#include "daypoints.h"

DayPoints::DayPoints(const QSqlDatabase& db, const QString& fondNr, const QVariant& kontoId)
    : m_delete(db), m_insert(db), m_fondNr(fondNr), m_kontoId(kontoId) {
    m_prepared = m_delete.prepare(QStringLiteral("DELETE FROM PLOTTDATA WHERE KontoId = ? AND XCord = ?"));
    if (!m_prepared) {
        m_error = m_delete.lastError();
        return;
    }
    m_prepared = m_insert.prepare(
        QStringLiteral("INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId) VALUES (?, ?, ?, ?)"));
    if (!m_prepared) m_error = m_insert.lastError();
}

bool DayPoints::replace(int day, int change) {
    if (!m_prepared) return false;
    m_delete.bindValue(0, m_kontoId);
    m_delete.bindValue(1, day);
    if (!m_delete.exec()) {
        m_error = m_delete.lastError();
        return false;
    }
    // No transaction is opened here, so a caller that needs both steps or neither must hold one.
    m_insert.bindValue(0, m_fondNr);
    m_insert.bindValue(1, day);
    m_insert.bindValue(2, change);
    m_insert.bindValue(3, m_kontoId);
    if (!m_insert.exec()) {
        m_error = m_insert.lastError();
        return false;
    }
    return true;
}
