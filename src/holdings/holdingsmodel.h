#pragma once

#include <QSqlTableModel>

class FundDocument;

/// The holdings register as the grid edits it: the rows of FR_FONDDATA in list
/// order, with an empty last row on which a new holding is typed. Changes stay in
/// the model until the row is written; numbers and dates read as the grid shows them.
class HoldingsModel : public QSqlTableModel {
    Q_OBJECT
public:
    HoldingsModel(QObject* parent, FundDocument& doc);

    /// Reads the holdings again and adds the empty last row.
    bool load();
    /// The empty last row; something typed on it makes it a new holding, with an empty row below.
    int blankRow() const { return rowCount() - 1; }
    /// True for the new holding typed and not yet stored.
    bool isNewRow(int row) const { return row >= 0 && row == m_newRow; }
    /// True when the row holds something typed that is not written yet.
    bool isRowChanged(int row) const;
    /// The stored value of a row's column, not as the grid shows it.
    QVariant rawValue(int row, int column) const;
    /// The row of a holding, -1 when there is none.
    int rowOf(const QVariant& kontoId) const;
    /// Writes the row's changes (a new holding is added) and reads the holdings again;
    /// the written holding's id goes to *kontoId.
    bool saveRow(int row, QVariant* kontoId);
    /// Forgets what was typed on the row.
    void discardRow(int row);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void addBlankRow();
    FundDocument& m_doc;
    int m_newRow = -1;
};
