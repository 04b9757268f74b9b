#include "holdingsmodel.h"

#include "document/funddocument.h"
#include "holdingrules.h"
#include "model/fundfile.h"
#include "model/holdingtext.h"
#include "model/holdingvalue.h"
#include "platform/conversions.h"

#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>

namespace {

bool isEmpty(const QVariant& v) {
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// A stored number as the grid shows it; what is no number is shown as it is.
QString numberShown(const QVariant& raw, int column) {
    bool ok = false;
    const double value = raw.toDouble(&ok);
    if (!ok) return raw.toString();
    switch (column) {
    case Col::Fondandelar:
        return Conv::formatFixed(value, 4);
    case Col::KursKr:
        return HoldingText::numberText(raw);
    default:
        return HoldingRules::decimalText(raw);
    }
}

} // namespace

HoldingsModel::HoldingsModel(QObject* parent, FundDocument& doc)
    : QSqlTableModel(parent, doc.gridConnection()), m_doc(doc) {
    setEditStrategy(OnManualSubmit);
    setTable(QStringLiteral("FR_FONDDATA"));
    // A view has no key of its own: rows are written by their id.
    QSqlIndex key(QStringLiteral("FR_FONDDATA"));
    key.append(record().field(QStringLiteral("KontoId")));
    setPrimaryKey(key);
    setSort(Col::KontoId, Qt::AscendingOrder);
}

bool HoldingsModel::load() {
    const bool ok = select();
    while (canFetchMore())
        fetchMore();
    m_newRow = -1;
    addBlankRow();
    return ok;
}

void HoldingsModel::addBlankRow() {
    insertRow(rowCount());
}

bool HoldingsModel::isRowChanged(int row) const {
    if (row == m_newRow) return true;
    if (row < 0 || row >= blankRow()) return false;
    for (int c = 0; c < columnCount(); ++c)
        if (isDirty(index(row, c))) return true;
    return false;
}

QVariant HoldingsModel::rawValue(int row, int column) const {
    return QSqlTableModel::data(index(row, column), Qt::EditRole);
}

int HoldingsModel::rowOf(const QVariant& kontoId) const {
    if (kontoId.isNull()) return -1;
    for (int row = 0; row < blankRow(); ++row)
        if (row != m_newRow && rawValue(row, Col::KontoId).toLongLong() == kontoId.toLongLong()) return row;
    return -1;
}

bool HoldingsModel::saveRow(int row, QVariant* kontoId) {
    if (!isRowChanged(row)) return true;
    const bool isNew = isNewRow(row);
    const QVariant id = isNew ? QVariant() : rawValue(row, Col::KontoId);
    // The empty row is never written.
    revertRow(blankRow());
    if (!m_doc.submitHoldings(*this)) {
        addBlankRow();
        return false;
    }
    while (canFetchMore())
        fetchMore();
    // The newest holding has the greatest id (the fund file counts them): the last row read again.
    QVariant written = id;
    if (isNew && rowCount() > 0) written = rawValue(rowCount() - 1, Col::KontoId);
    if (kontoId) *kontoId = written;
    m_newRow = -1;
    addBlankRow();
    return true;
}

void HoldingsModel::discardRow(int row) {
    if (row < 0 || row >= blankRow()) return;
    revertRow(row);
    if (row == m_newRow) m_newRow = -1;
}

QVariant HoldingsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::EditRole) return QSqlTableModel::data(index, role);
    // The value follows from the row's shares and price as they stand, typed or stored.
    if (index.column() == Col::VardeKr)
        return HoldingValue::text(rawValue(index.row(), Col::Fondandelar),
                                  rawValue(index.row(), Col::KursKr));
    const QVariant raw = QSqlTableModel::data(index, Qt::EditRole);
    if (isEmpty(raw)) return QString();
    switch (index.column()) {
    case Col::BokfortDatum:
        return HoldingText::dateText(raw);
    case Col::Fondandelar:
    case Col::KursKr:
    case Col::AndelPct:
        return numberShown(raw, index.column());
    default:
        return raw;
    }
}

bool HoldingsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole) return QSqlTableModel::setData(index, value, role);
    const QVariant old = QSqlTableModel::data(index, Qt::EditRole);
    // What reads the same is no change: a row left untouched is not written.
    // An empty cell is no zero, though a null number compares equal to 0.
    if (isEmpty(old) || isEmpty(value)) {
        if (isEmpty(old) && isEmpty(value)) return true;
    } else if (old == value) {
        return true;
    }
    if (!QSqlTableModel::setData(index, value, role)) return false;
    // Typed on the empty row: a new holding, and a new empty row below it.
    if (index.row() == blankRow()) {
        m_newRow = index.row();
        addBlankRow();
    }
    return true;
}

Qt::ItemFlags HoldingsModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QSqlTableModel::flags(index);
    // The id is the file's and the value follows from shares and price.
    if (index.column() == Col::KontoId || index.column() == Col::VardeKr) f &= ~Qt::ItemIsEditable;
    return f;
}

QVariant HoldingsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // A row's header, for a screen reader: which row it is, and what marking it is for.
    if (orientation == Qt::Vertical && role == Qt::AccessibleTextRole)
        return section == blankRow() ? QStringLiteral("Ny rad")
                                     : QStringLiteral("Rad %1: %2")
                                           .arg(section + 1)
                                           .arg(data(index(section, Col::Fond)).toString());
    if (orientation == Qt::Vertical && role == Qt::AccessibleDescriptionRole)
        return section == blankRow() ? QStringLiteral("Här skriver du ett nytt innehav")
                                     : QStringLiteral("Markerar raden; Delete tar bort innehavet");
    if (role != Qt::DisplayRole) return QSqlTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical) return section == blankRow() ? QStringLiteral("*") : QString();
    static const char16_t* const captions[] = {u"          Fond", u"Fond Nr",     u"Datum",  u"Fondandelar",
                                               u"Kurs Kr  ",      u"Värde Kr   ", u"Andel %"};
    if (section >= Col::Fond && section <= Col::AndelPct)
        return QString::fromUtf16(captions[section - Col::Fond]);
    return QSqlTableModel::headerData(section, orientation, role);
}
