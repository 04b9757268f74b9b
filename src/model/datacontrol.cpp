/*
 * Puts off reading a recordset through one stale flag: openLater and refresh only set it, and
 * fresh() does the read, so several refreshes in a row cost one.
 */
#include "datacontrol.h"

#include "platform/dialogs.h"

bool DataControl::open(const QSqlDatabase& db, const Recordset::Source& source) {
    m_db = db;
    m_source = source;
    m_rs = Recordset(db, source);
    m_stale = false;
    return m_rs.isOpen();
}

void DataControl::openLater(const QSqlDatabase& db, const Recordset::Source& source) {
    m_db = db;
    m_source = source;
    m_rs = Recordset();
    m_stale = true;
}

bool DataControl::refresh() {
    if (!m_db.isValid()) return false;
    m_stale = true;
    // True says only that a read is due; whether it works shows in the recordset after fresh().
    return true;
}

void DataControl::refreshRow(const QVariant& key) {
    // A recordset to be read again anyway reads the row with the rest.
    if (!m_stale) m_rs.forgetRow(key);
}

void DataControl::setRow(const QVariant& key, const QVariantList& values) {
    if (!m_stale) m_rs.setRow(key, values);
}

Recordset& DataControl::fresh() const {
    if (m_stale) {
        // Cleared whatever the read gives, so a failed one is not repeated until the next refresh.
        m_stale = false;
        m_rs = Recordset(m_db, m_source);
    }
    return m_rs;
}

void DataControl::clear() {
    m_rs = Recordset();
    m_stale = false;
    m_db = QSqlDatabase();
    m_source = Recordset::Source();
}

void DataControl::reportError() const {
    // Takes m_rs as it stands: going through fresh() could read again and replace the error.
    MsgBox(errorText(m_rs.lastError(), m_name), Dialogs::OkOnly);
}

QString DataControl::errorText(const QSqlError& error, const QString& name) {
    QString number = error.nativeErrorCode().trimmed();
    // Without a driver code, a StatementError in dtaSQL gives "2  i dtaSQL".
    if (number.isEmpty()) number = QString::number(int(error.type()));
    return number + QLatin1String("  i ") + name;
}
