#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlError>
#include <QVector>

class FundDocument;

/// All price points of PLOTTDATA in the order KontoId, XCord, as the price point editor
/// shows and edits them: the four columns of the table, and each row's rowid in a last,
/// hidden column that identifies the row when it is written.
///
/// The model knows how many rows there are, and reads only the rows asked for (those on
/// screen), a page at a time in (KontoId, XCord) order: on from the last key of the page before
/// where that is held, else counted on the index from the nearer end. A few pages are kept.
///
/// A changed row is written by the document when submitted (the view does so when the cursor
/// leaves the row, or Enter ends an edit), announced as a change of the points; edits that break
/// the file's rules are refused and nothing is stored.
class PricePointModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int RowIdColumn = 4;
    static constexpr int PageRows = 128;
    static constexpr int KeptPages = 16;

    explicit PricePointModel(FundDocument& doc, QObject* parent = nullptr);

    /// The file the rows were read from: another one is in use once this differs from the document's.
    QString path() const { return m_path; }
    /// True while a submitted row is being written: the announcement of it is this model's own.
    bool isWriting() const { return m_writing; }
    /// Counts the rows again and forgets every row read; false on a database error (lastError).
    bool select();
    QSqlError lastError() const { return m_error; }
    /// The number of price points stored when they were last counted.
    int pointCount() const { return int(m_total); }
    /// A changed row waits to be written.
    bool isDirty() const { return m_dirtyRow >= 0; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    /// Takes only whole numbers in XCord, YCord and KontoId, a KontoId that a holding carries,
    /// and a day the holding has no other point on.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    /// Writes the changed row. A row that cannot be written is reverted to what is stored.
    bool submit() override;
    void revert() override { revertAll(); }
    /// Forgets the changes of the changed row.
    void revertAll();

signals:
    /// An edit was refused; the message says why.
    void refused(const QString& message);
    /// A changed row was written to PLOTTDATA; orderChanged when its holding or day changed.
    void rowWritten(int row, bool orderChanged);
    /// Writing a row failed in the database.
    void writeFailed(const QSqlError& error);

private:
    using Row = QVector<QVariant>; // FondNr, XCord, YCord, KontoId, rowid

    /// The stored row, read with its page when it is not held.
    const Row* storedRow(int row) const;
    bool readPage(int page) const;
    /// Why a point of this holding on this day cannot be stored for the row; empty when it can.
    QString refusalOf(const QVariant& kontoId, const QVariant& xcord, const QVariant& rowid,
                      bool holdingChanged) const;

    FundDocument& m_doc;
    QString m_path;
    bool m_writing = false;
    mutable QSqlError m_error;
    qint64 m_total = 0;
    mutable QHash<int, QVector<Row>> m_pages;
    mutable QList<int> m_recent; // pages by last use, the latest last
    int m_dirtyRow = -1;
    Row m_pending;
    bool m_changed[RowIdColumn] = {};
};
