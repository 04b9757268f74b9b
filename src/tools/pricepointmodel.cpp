/*
 * Feeds a table view with price points from pages read on demand, and holds the edits of at most
 * one row until submit writes them through the document. The model is empty until select has
 * counted the rows, as that count bounds every read. Reads go through storedRow, which fetches a
 * missing page, and data lays the waiting edits over the stored values. An edit is checked in
 * setData and again in submit, which then brings the held page in step with the file. Refusals,
 * failures and written rows are told by signals.
 */
#include "tools/pricepointmodel.h"

#include "document/funddocument.h"
#include "tools/pricepointrules.h"

#include <algorithm>
#include <limits>

using namespace PricePointRules;

namespace {
// headerData picks a name by section number, so the order must be that of the values in a Row.
const char* const Columns[] = {"FondNr", "XCord", "YCord", "KontoId"};
} // namespace

PricePointModel::PricePointModel(FundDocument& doc, QObject* parent)
    : QAbstractTableModel(parent), m_doc(doc), m_path(doc.path()) {}

bool PricePointModel::select() {
    beginResetModel();
    // Stays 0 when the count fails, which leaves an empty model and not one with old rows.
    m_total = 0;
    m_pages.clear();
    m_recent.clear();
    // A waiting change is dropped here without being written; call submit first to keep it.
    m_dirtyRow = -1;
    m_error = QSqlError();
    const std::optional<qint64> count = m_doc.pricePointCount(&m_error);
    const bool ok = count.has_value();
    if (ok) m_total = *count;
    endResetModel();
    return ok;
}

int PricePointModel::rowCount(const QModelIndex& parent) const {
    // Qt counts rows in int, so a larger total is capped and does not wrap to a negative number. A
    // valid parent is a cell, and cells have no rows under them.
    return parent.isValid() ? 0 : int(std::min<qint64>(m_total, std::numeric_limits<int>::max()));
}

int PricePointModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : RowIdColumn + 1;
}

bool PricePointModel::readPage(int page) const {
    // Widened before multiplying so that a high page cannot overflow int. With 300 rows page 2
    // starts at row 256 and holds the 44 that remain; page 3 would start at 384, has none and
    // fails.
    const qint64 firstRow = qint64(page) * PageRows;
    const qint64 rows = std::min<qint64>(PageRows, m_total - firstRow);
    if (rows <= 0) return false;
    // Right after a page that is held, on from its last key; else counted from the nearer end.
    const auto before = m_pages.constFind(page - 1);
    const Row* last = before != m_pages.cend() && !before->isEmpty() ? &before->last() : nullptr;
    // A filler row at the end of the page before has null keys and is nothing to read on from; the
    // rows are then counted instead.
    const bool keyset = last && !(*last)[KontoId].isNull() && !(*last)[XCord].isNull();
    // With 1000 rows page 6 starts at 768, past the middle at 500, so 1000 - 768 - 128 = 104 rows
    // are skipped from the end. They arrive last row first and are turned round below.
    const bool fromEnd = !keyset && firstRow > m_total / 2;
    // The rowid ends the key to tell rows apart that share KontoId and XCord.
    const QVariantList afterKey =
        keyset ? QVariantList{(*last)[KontoId], (*last)[XCord], (*last)[RowIdColumn]} : QVariantList();
    QVector<Row> read;
    if (!m_doc.pricePointRows(afterKey, fromEnd, rows, fromEnd ? m_total - firstRow - rows : firstRow, &read,
                              &m_error))
        return false;
    if (fromEnd) std::reverse(read.begin(), read.end());
    // Rows removed meanwhile by another road leave empty rows until the grid reads its points again.
    while (read.size() < rows)
        read.append(Row(RowIdColumn + 1));
    m_pages.insert(page, read);
    // storedRow asks only for pages not held, so no page stands here twice. The newest goes last
    // and the trimming takes from the front, so the page just read stays.
    m_recent.append(page);
    while (m_recent.size() > KeptPages)
        m_pages.remove(m_recent.takeFirst());
    return true;
}

// The pointer leads into a held page, which a later read may drop: use it before asking for
// another row. Null means a row out of range or a failed read, the latter with its reason in
// m_error.
const PricePointModel::Row* PricePointModel::storedRow(int row) const {
    if (row < 0 || row >= m_total) return nullptr;
    const int page = row / PageRows;
    auto it = m_pages.constFind(page);
    if (it == m_pages.cend()) {
        if (!readPage(page)) return nullptr;
        it = m_pages.constFind(page);
    } else if (m_recent.last() != page) {
        // Neighbouring cells mostly share a page, so the list is searched only when the page
        // differs from the one used last.
        m_recent.removeOne(page);
        m_recent.append(page);
    }
    return &(*it)[row % PageRows];
}

QVariant PricePointModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return QVariant();
    const int column = index.column();
    // The test of the column comes before m_changed, which has no entry for the rowid.
    if (index.row() == m_dirtyRow && column < RowIdColumn && m_changed[column]) return m_pending[column];
    const Row* row = storedRow(index.row());
    return row ? row->value(column) : QVariant();
}

QVariant PricePointModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section >= 0 && section < RowIdColumn) return QString::fromLatin1(Columns[section]);
        if (section == RowIdColumn) return QStringLiteral("rowid");
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags PricePointModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return index.column() == RowIdColumn ? f : f | Qt::ItemIsEditable;
}

QString PricePointModel::refusalOf(const QVariant& kontoId, const QVariant& xcord, const QVariant& rowid,
                                   bool holdingChanged) const {
    const auto id = wholeNumber(kontoId);
    if (!id) return notWholeMessage(KontoId);
    const auto day = wholeNumber(xcord);
    if (!day) return notWholeMessage(XCord);
    // Asked only when KontoId changes, so a point whose holding is already missing can still get
    // another day.
    if (holdingChanged && !m_doc.holdingExists(*id)) return noHoldingMessage(*id);
    if (m_doc.pointDayTaken(*id, *day, rowid)) return dayTakenMessage(*id, *day);
    return QString();
}

bool PricePointModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int column = index.column();
    const int row = index.row();
    if (!index.isValid() || role != Qt::EditRole || column < FondNr || column > KontoId) return false;
    // One changed row at a time: a change on another row writes the one before.
    if (m_dirtyRow >= 0 && m_dirtyRow != row && !submit()) return false;
    // Reads through data, so earlier edits of this row that still wait are seen along with the
    // stored values.
    auto pending = [&](int c) { return data(this->index(row, c), Qt::EditRole); };
    QVariant stored = value;
    if (column != FondNr) {
        const auto number = wholeNumber(value);
        if (!number) {
            emit refused(notWholeMessage(column));
            return false;
        }
        stored = qlonglong(*number);
    }
    // Compared after the conversion to a number: entering the value already shown succeeds without
    // marking anything as changed.
    if (stored == pending(column)) return true;
    // Only these two decide which holding and day a point belongs to. They are judged together:
    // with a new day waiting, a new KontoId is tested against that day.
    if (column == XCord || column == KontoId) {
        const QVariant kontoId = column == KontoId ? stored : pending(KontoId);
        const QVariant xcord = column == XCord ? stored : pending(XCord);
        const QString refusal = refusalOf(kontoId, xcord, pending(RowIdColumn), column == KontoId);
        if (!refusal.isEmpty()) {
            emit refused(refusal);
            return false;
        }
    }
    // The first edit of a row clears the flags, because revertAll and submit reset only m_dirtyRow
    // and leave the old ones standing.
    if (m_dirtyRow != row) {
        m_pending = Row(RowIdColumn + 1);
        std::fill(std::begin(m_changed), std::end(m_changed), false);
        m_dirtyRow = row;
    }
    m_pending[column] = stored;
    m_changed[column] = true;
    emit dataChanged(index, index);
    return true;
}

void PricePointModel::revertAll() {
    if (m_dirtyRow < 0) return;
    const int row = m_dirtyRow;
    // Reset before the signal, since views answer it by calling data, which must give the stored
    // values again.
    m_dirtyRow = -1;
    emit dataChanged(index(row, 0), index(row, RowIdColumn));
}

bool PricePointModel::submit() {
    if (m_dirtyRow < 0) return true;
    const int row = m_dirtyRow;
    const Row* storedValues = storedRow(row);
    if (!storedValues) {
        // Copied first: revertAll makes views read again, and such a read can overwrite m_error.
        const QSqlError error = m_error;
        revertAll();
        emit writeFailed(error);
        return false;
    }
    const bool holdingChanged = m_changed[KontoId];
    const bool orderChanged = holdingChanged || m_changed[XCord];
    const QVariant rowid = storedValues->value(RowIdColumn);
    // The rules once more as the row goes to the file: a price may have been stored meanwhile.
    if (orderChanged) {
        const QVariant kontoId = holdingChanged ? m_pending[KontoId] : storedValues->value(KontoId);
        const QVariant xcord = m_changed[XCord] ? m_pending[XCord] : storedValues->value(XCord);
        const QString refusal = refusalOf(kontoId, xcord, rowid, holdingChanged);
        if (!refusal.isEmpty()) {
            revertAll();
            emit refused(refusal);
            return false;
        }
    }
    QVector<FundDocument::ColumnValue> columns;
    for (int c = FondNr; c <= KontoId; ++c)
        if (m_changed[c]) columns.append({c, m_pending[c]});
    QSqlError error;
    // Raised around this one call, so it is down again before any signal below goes out, after a
    // failure too.
    m_writing = true;
    const bool written = m_doc.changePricePoint(rowid, columns, &error);
    m_writing = false;
    if (!written) {
        revertAll();
        emit writeFailed(error);
        return false;
    }
    // The page held shows what is stored now.
    auto page = m_pages.find(row / PageRows);
    // Looked up anew, as the page can have been dropped if a receiver of the document's
    // announcement read other rows or called select. The next read then fetches the new values.
    if (page != m_pages.end())
        for (int c = FondNr; c <= KontoId; ++c)
            if (m_changed[c]) (*page)[row % PageRows][c] = m_pending[c];
    m_dirtyRow = -1;
    emit dataChanged(index(row, 0), index(row, RowIdColumn));
    // After a new day or KontoId the row still stands at its old place here; orderChanged tells
    // the receiver that a new select is needed to put it in order.
    emit rowWritten(row, orderChanged);
    return true;
}
