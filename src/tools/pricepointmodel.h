#pragma once

#include <QSqlError>
#include <QSqlTableModel>
#include <QVector>

/// All price points of PLOTTDATA in the order KontoId, XCord, as the price point editor
/// shows and edits them: the four columns of the table, and each row's rowid in a last,
/// hidden column that identifies the row when it is written. Rows are fetched as they are
/// scrolled to. A changed row is written when submitted (the view does so when the cursor
/// leaves the row); edits that break the file's rules are refused and nothing is stored.
class PricePointModel : public QSqlTableModel {
    Q_OBJECT
public:
    static constexpr int RowIdColumn = 4;

    explicit PricePointModel(const QSqlDatabase& db, QObject* parent = nullptr);

    /// The number of price points stored, however few of them are read yet.
    int pointCount() const;

    QString selectStatement() const override;
    /// Takes only whole numbers in XCord, YCord and KontoId, a KontoId that a holding carries,
    /// and a day the holding has no other point on.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    /// Writes the changed row. A row that cannot be written is reverted to what is stored.
    bool submit() override;

signals:
    /// An edit was refused; the message says why.
    void refused(const QString& message);
    /// A changed row was written to PLOTTDATA; orderChanged when its holding or day changed.
    void rowWritten(int row, bool orderChanged);
    /// Writing a row failed in the database.
    void writeFailed(const QSqlError& error);

protected:
    bool updateRowInTable(int row, const QSqlRecord& values) override;

private:
    /// The row's values with `value` in `column`, as they would be written.
    QVariant pendingValue(int row, int column) const;
    /// Why a point of this holding on this day cannot be stored for the row; empty when it can.
    QString refusalOf(const QVariant& kontoId, const QVariant& xcord, const QVariant& rowid,
                      bool holdingChanged) const;

    QString m_refusal;
    QVector<QPair<int, bool>> m_written;
};
