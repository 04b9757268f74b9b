#pragma once

#include "platform/ui/windowparts.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVector>
#include <optional>

class GridBookkeeping;
class HoldingsModel;
class QDataWidgetMapper;
class QModelIndex;
class QTableView;
class QWidget;

/// The holdings grid DBGrid over the register, and the boxes bound to its current row:
/// the keys and checks of its cells, the locked value column, and a row written when
/// the cursor leaves it.
class HoldingsGrid : public QObject, private WindowPart {
    Q_OBJECT
public:
    HoldingsGrid(const WindowParts& p, QTableView* grid);
    void setBookkeeping(GridBookkeeping* bookkeeping) { m_bookkeeping = bookkeeping; }
    /// A box that shows and edits a column of the current row.
    void bindBox(QWidget* box, int column);

    /// Reads the register of the open fund file into the grid, cursor at its start.
    void bind();
    /// Lets go of the register (the fund file may close).
    void release();
    /// Reads the register again, the cursor on the same holding.
    void reload();
    HoldingsModel* model() const { return m_model; }
    QTableView* view() const { return DBGrid; }
    /// The holding of the current row; null on the empty last row.
    QVariant currentKontoId() const;
    /// Writes what is typed in the current row and not yet written (cell, boxes), with the checks of a row
    /// left.
    /// False when the row was refused or could not be written (after its message).
    bool saveTypedRow();
    /// A row is typed and not yet written: one the file could not take for the moment stays so.
    bool hasTypedRow() const;
    /// The grid shows the register of the file in use (holdings mode).
    bool isBound() const;
    /// Hands what is typed in the bound boxes to the current row.
    void commitBoxes();
    /// Moves the cursor one row down, as leaving a row by the arrow key does.
    void moveDown();
    /// Gives the keyboard to the grid, on its current cell.
    void takeFocus();
    /// A message box from the grid; afterwards the keys go to the grid again, so the edit goes on there.
    int message(const QString& text, int code = 0);
    /// The next binding starts at the register's first row, not at the row last left.
    void forgetPosition();

    void DBGrid_KeyPress(int colIndex, int& keyAscii);
    void DBGrid_BeforeColEdit(int colIndex);
    /// The cell's typed text checked and reshaped; nothing when it is refused.
    std::optional<QVariant> DBGrid_BeforeColUpdate(int colIndex, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class CellDelegate; // moves on from a cell's end
    void currentRowChanged(const QModelIndex& current, const QModelIndex& previous);
    void runPendingSave();
    bool saveRow(int row);
    void restore(const QVariant& kontoId, bool onBlank, int row, int column);
    void moveRight();
    void deleteMarkedRow();
    /// The columns share the grid's width, so that no column lies beyond its edge.
    void fitColumns();

    QTableView* DBGrid;
    GridBookkeeping* m_bookkeeping = nullptr;
    HoldingsModel* m_model = nullptr;
    QDataWidgetMapper* m_mapper = nullptr;
    QVector<QPair<QWidget*, int>> m_boxes;
    class CellDelegate* m_delegate = nullptr;
    bool m_reloading = false;
    bool m_fitting = false;
    int m_pendingRow = -1; // a row left with changes, written once the cursor has moved
    // Where the cursor was when the register was last left: a holding, or the empty row.
    QVariant m_lastKontoId;
    bool m_lastOnBlank = false;
    int m_lastColumn = -1;
};
