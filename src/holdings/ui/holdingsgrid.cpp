#include "holdingsgrid.h"

#include "document/funddocument.h"
#include "document/windowstate.h"
#include "gridbookkeeping.h"
#include "holdings/holdingrules.h"
#include "holdings/holdingsmodel.h"
#include "model/funddb.h"
#include "model/fundfile.h"
#include "platform/dialogs.h"
#include "platform/numberkeys.h"
#include "platform/ui/controls.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/numberfilter.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/windowparts.h"
#include "platform/ui/windowroutines.h"

#include <QDataWidgetMapper>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

namespace {

// Grid columns 0 to 6 show the register's columns Fond to Andel%.
int colIndexOf(int column) {
    return column - Col::Fond;
}
int columnOf(int colIndex) {
    return colIndex + Col::Fond;
}
constexpr int LockedCol = Col::VardeKr - Col::Fond;
constexpr int LastCol = Col::AndelPct - Col::Fond;
constexpr int SharesCol = Col::Fondandelar - Col::Fond;
constexpr int PriceCol = Col::KursKr - Col::Fond;

} // namespace

// The cell editor: the grid's keys reach it as they reach the grid, and a typed text is
// checked before the row takes it.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(HoldingsGrid& grid, QObject* parent) : QStyledItemDelegate(parent), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        m_editor = editor;
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        QStyledItemDelegate::setEditorData(editor, index);
        // The grid's key filter comes before the editor's own handling of Enter.
        if (editor->property("gridKeys").toBool()) return;
        editor->setProperty("gridKeys", true);
        const int colIndex = colIndexOf(index.column());
        NumberFilter::install(
            static_cast<QLineEdit*>(editor), colIndex == 0 ? NumberKeys::AnyText : NumberKeys::Cell,
            [this, colIndex](int& keyAscii) { m_grid.DBGrid_KeyPress(colIndex, keyAscii); });
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        const QString typed = static_cast<QLineEdit*>(editor)->text();
        if (typed == model->data(index, Qt::EditRole).toString()) return; // nothing typed
        if (const std::optional<QVariant> value =
                m_grid.DBGrid_BeforeColUpdate(colIndexOf(index.column()), typed))
            model->setData(index, *value, Qt::EditRole);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Right at the end of a cell's text goes on to the next cell, as in a spreadsheet.
        auto* editor = qobject_cast<QLineEdit*>(watched);
        if (editor && editor == m_editor && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool lastCell = colIndexOf(m_grid.view()->currentIndex().column()) >= LastCol;
            if (key->key() == Qt::Key_Right && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
                !lastCell && !editor->hasSelectedText() &&
                editor->cursorPosition() == editor->text().size()) {
                flush();
                m_grid.moveRight();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        if (editor == m_editor) m_editor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    /// Hands an open editor's text to the row and closes it.
    void flush() {
        if (!m_editor) return;
        QWidget* editor = m_editor;
        m_editor = nullptr;
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

private:
    HoldingsGrid& m_grid;
    mutable QPointer<QLineEdit> m_editor;
};

HoldingsGrid::HoldingsGrid(const WindowParts& p, QTableView* grid) : WindowPart(p), DBGrid(grid) {
    m_delegate = new CellDelegate(*this, this);
    DBGrid->setItemDelegate(m_delegate);
    DBGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    // Cells are marked one at a time; a row is marked at its selector on the left.
    DBGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    DBGrid->verticalHeader()->setSectionsClickable(true);
    DBGrid->verticalHeader()->setDefaultSectionSize(Controls::px(255));
    DBGrid->verticalHeader()->setMinimumWidth(Controls::px(240));
    m_mapper = new QDataWidgetMapper(this);
    m_mapper->setSubmitPolicy(QDataWidgetMapper::AutoSubmit);

    // A key on a cell not yet opened meets the rule of the cell's editor first.
    KeyPressFilter::install(DBGrid, [this](int& keyAscii) {
        const int colIndex = colIndexOf(DBGrid->currentIndex().column());
        if (colIndex != 0) keyAscii = NumberKeys::typed(NumberKeys::Cell, keyAscii);
        if (keyAscii == KeyAscii::None) return;
        DBGrid_KeyPress(colIndex, keyAscii);
        if (keyAscii != KeyAscii::None && colIndex == LockedCol) {
            DBGrid_BeforeColEdit(colIndex);
            keyAscii = KeyAscii::None;
        }
    });
    DBGrid->installEventFilter(this);
    DBGrid->viewport()->installEventFilter(this);
}

void HoldingsGrid::bindBox(QWidget* box, int column) {
    m_boxes.append({box, column});
}

void HoldingsGrid::bind() {
    release();
    if (!doc.isOpen()) return;
    m_model = new HoldingsModel(this, doc);
    m_model->load();
    DBGrid->setModel(m_model);
    for (int c = 0; c < m_model->columnCount(); ++c)
        DBGrid->setColumnHidden(c, c < Col::Fond || c > Col::AndelPct);
    fitColumns();
    // Names typed or read again may need a wider name column.
    connect(m_model, &QAbstractItemModel::modelReset, this, &HoldingsGrid::fitColumns);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &HoldingsGrid::fitColumns);
    connect(DBGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &HoldingsGrid::currentRowChanged);
    m_mapper->setModel(m_model);
    for (const auto& [box, column] : m_boxes)
        m_mapper->addMapping(box, column);
    // The cursor goes back to where the user left the register.
    restore(m_lastKontoId, m_lastOnBlank, 0, m_lastColumn >= 0 ? m_lastColumn : int(Col::Fond));
}

void HoldingsGrid::forgetPosition() {
    m_lastKontoId = QVariant();
    m_lastOnBlank = false;
    m_lastColumn = -1;
}

void HoldingsGrid::fitColumns() {
    if (!m_model || m_fitting) return;
    m_fitting = true;
    // The columns' widths in twips as the grid was drawn, as shares of the room.
    const int weights[] = {2160, 900, 1020, 1140, 900, 1020, 780};
    int total = 0;
    for (int w : weights)
        total += w;
    const int room = DBGrid->viewport()->width();
    // The name column is as wide as its longest name while the others keep half the room.
    const QFontMetrics metrics(DBGrid->font());
    const int margins =
        2 * (DBGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, DBGrid) + 1) + 3;
    int longest = 0;
    for (int row = 0; row < m_model->rowCount(); ++row)
        longest = qMax(longest,
                       metrics.horizontalAdvance(m_model->data(m_model->index(row, Col::Fond)).toString()));
    const int name = qMin(qMax(room * weights[0] / total, longest + margins), room / 2);
    int left = room - name;
    DBGrid->setColumnWidth(columnOf(0), name);
    const int rest = total - weights[0];
    for (int k = 1; k <= LastCol; ++k) {
        const int width = k == LastCol ? left : (room - name) * weights[k] / rest;
        DBGrid->setColumnWidth(columnOf(k), qMax(0, width));
        left -= width;
    }
    m_fitting = false;
}

void HoldingsGrid::takeFocus() {
    // The grid itself, not a cell editor about to close: the window hands the keys to it on activation.
    if (DBGrid->isVisible()) DBGrid->setFocus();
}

int HoldingsGrid::message(const QString& text, int code) {
    const int answer = MsgBox(text, code);
    // A message box hands the keyboard back to the window, not always to the grid.
    takeFocus();
    return answer;
}

void HoldingsGrid::release() {
    m_pendingRow = -1;
    if (!m_model) return;
    const QModelIndex at = DBGrid->currentIndex();
    m_lastOnBlank = at.row() >= m_model->blankRow() || m_model->isNewRow(at.row());
    m_lastKontoId = at.isValid() && !m_lastOnBlank ? m_model->rawValue(at.row(), Col::KontoId) : QVariant();
    m_lastColumn = at.isValid() ? at.column() : -1;
    m_mapper->clearMapping();
    DBGrid->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
}

void HoldingsGrid::reload() {
    if (!m_model) return;
    const QModelIndex at = DBGrid->currentIndex();
    const bool onBlank = at.row() >= m_model->blankRow() || m_model->isNewRow(at.row());
    const QVariant id = onBlank ? QVariant() : m_model->rawValue(at.row(), Col::KontoId);
    m_reloading = true;
    m_model->load();
    m_reloading = false;
    restore(id, onBlank, at.row(), at.isValid() ? at.column() : int(Col::Fond));
}

void HoldingsGrid::restore(const QVariant& kontoId, bool onBlank, int row, int column) {
    int to = onBlank ? m_model->blankRow() : m_model->rowOf(kontoId);
    if (to < 0) to = qBound(0, row, m_model->blankRow());
    DBGrid->setCurrentIndex(m_model->index(to, column));
    m_mapper->setCurrentIndex(to);
}

QVariant HoldingsGrid::currentKontoId() const {
    if (!m_model) return QVariant();
    const int row = DBGrid->currentIndex().row();
    if (row < 0 || row >= m_model->blankRow() || m_model->isNewRow(row)) return QVariant();
    return m_model->rawValue(row, Col::KontoId);
}

void HoldingsGrid::currentRowChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (m_reloading || !m_model) return;
    m_mapper->setCurrentIndex(current.row());
    if (!previous.isValid() || m_pendingRow >= 0 || !m_model->isRowChanged(previous.row())) return;
    // The row is written once the grid has finished moving the cursor.
    m_pendingRow = previous.row();
    QTimer::singleShot(0, this, [this] { runPendingSave(); });
}

void HoldingsGrid::runPendingSave() {
    const int row = m_pendingRow;
    m_pendingRow = -1;
    if (row >= 0 && m_model) saveRow(row);
}

bool HoldingsGrid::saveTypedRow() {
    if (!m_model) return true;
    m_delegate->flush();
    m_mapper->submit();
    runPendingSave();
    const int row = DBGrid->currentIndex().row();
    if (row >= 0 && m_model->isRowChanged(row)) return saveRow(row);
    return true;
}

bool HoldingsGrid::hasTypedRow() const {
    if (!m_model) return false;
    const int row = DBGrid->currentIndex().row();
    return row >= 0 && m_model->isRowChanged(row);
}

bool HoldingsGrid::isBound() const {
    return m_model != nullptr;
}

bool HoldingsGrid::saveRow(int row) {
    if (!m_model || !m_model->isRowChanged(row)) return true;
    const bool isNew = m_model->isNewRow(row);
    // Where the cursor went: a holding, the empty row, or this row itself.
    const QModelIndex target = DBGrid->currentIndex();
    const bool toBlank = target.row() == m_model->blankRow();
    const bool toThisRow = target.row() == row;
    QVariant targetId = toBlank ? QVariant() : m_model->rawValue(target.row(), Col::KontoId);
    const int column = target.isValid() ? target.column() : int(Col::Fond);

    // A row whose booking date cannot be read is never stored.
    if (!HoldingRules::bookingDate(m_model->rawValue(row, Col::BokfortDatum))) {
        m_reloading = true;
        m_model->discardRow(row);
        m_reloading = false;
        restore(targetId, toBlank, target.row(), column);
        message(QStringLiteral("Datum Felaktigt ifyllt"));
        return false;
    }
    QVariant kontoId;
    m_reloading = true;
    const bool saved = m_model->saveRow(row, &kontoId);
    m_reloading = false;
    if (!saved) {
        const QSqlError error = m_model->lastError();
        // A row that only met another program's hold on the file stays as typed, the cursor on it,
        // to be stored when it is left again.
        if (FundDb::isBusy(error)) {
            m_reloading = true;
            DBGrid->setCurrentIndex(m_model->index(row, column));
            m_mapper->setCurrentIndex(row);
            m_reloading = false;
            message(doc.writeErrorText(error, doc.basData().name()));
            return false;
        }
        m_reloading = true;
        m_model->discardRow(row);
        m_reloading = false;
        restore(targetId, toBlank, target.row(), column);
        message(doc.writeErrorText(error, doc.basData().name()));
        return false;
    }
    if (toThisRow) targetId = kontoId;
    if (m_bookkeeping) m_bookkeeping->DBGrid_AfterUpdate(kontoId, isNew);
    m_reloading = true;
    m_model->load();
    m_reloading = false;
    restore(targetId, toBlank, target.row(), column);
    return true;
}

bool HoldingsGrid::eventFilter(QObject* watched, QEvent* event) {
    // A double click opens a cell for editing; the locked column says so instead.
    if (watched == DBGrid->viewport()) {
        if (event->type() == QEvent::Resize) fitColumns();
        if (event->type() == QEvent::MouseButtonDblClick) {
            const QModelIndex at = DBGrid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (at.isValid() && colIndexOf(at.column()) == LockedCol) DBGrid_BeforeColEdit(LockedCol);
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Delete) return false;
    deleteMarkedRow();
    return true;
}

void HoldingsGrid::deleteMarkedRow() {
    if (!m_model) return;
    runPendingSave();
    const int row = DBGrid->currentIndex().row();
    if (row < 0 || !DBGrid->selectionModel()->isRowSelected(row, QModelIndex())) return;
    if (row == m_model->blankRow()) return;
    if (m_model->isNewRow(row)) {
        // A new holding not yet stored is simply forgotten.
        m_reloading = true;
        m_model->discardRow(row);
        m_reloading = false;
        restore(QVariant(), true, row, Col::Fond);
        return;
    }
    if (m_model->isRowChanged(row)) m_model->discardRow(row);
    if (m_bookkeeping) m_bookkeeping->deleteRow(row);
    reload();
}

void HoldingsGrid::moveRight() {
    const QModelIndex at = DBGrid->currentIndex();
    if (!at.isValid() || colIndexOf(at.column()) >= LastCol) return;
    DBGrid->setCurrentIndex(m_model->index(at.row(), at.column() + 1));
}

void HoldingsGrid::commitBoxes() {
    if (m_model) m_mapper->submit();
}

void HoldingsGrid::moveDown() {
    DBGrid->setFocus();
    const QModelIndex at = DBGrid->currentIndex();
    if (!m_model || !at.isValid() || at.row() >= m_model->blankRow()) return;
    DBGrid->setCurrentIndex(m_model->index(at.row() + 1, at.column()));
}

void HoldingsGrid::DBGrid_KeyPress(int colIndex, int& keyAscii) {
    // The cell's number rule has taken or turned the key already; the name takes every key.
    if (colIndex == 0) return;
    if (keyAscii == KeyAscii::Enter) {
        keyAscii = KeyAscii::None;
        moveRight();
    }
}

void HoldingsGrid::DBGrid_BeforeColEdit(int colIndex) {
    if (colIndex == LockedCol) message(QStringLiteral("Detta fält är låst"));
}

std::optional<QVariant> HoldingsGrid::DBGrid_BeforeColUpdate(int colIndex, const QString& text) {
    switch (colIndex) {
    case 0:
        return QVariant(HoldingRules::fundName(text));
    case 1:
        return QVariant(HoldingRules::fundNumber(text));
    case 2:
        if (const std::optional<QString> date = HoldingRules::dateCell(text)) return QVariant(*date);
        message(QStringLiteral("Felaktigt Datum\r\nSkall skrivas typ\r\n2000-12-31"));
        return QVariant(); // emptied: the row is not stored with it
    default:
        break;
    }
    // A number column takes numbers only, so that no row is stored with text in them.
    if (const std::optional<QVariant> number = HoldingRules::numberCell(text, colIndex == LastCol)) {
        // A holding has shares, and a start price to count its change from.
        if (colIndex == SharesCol && !HoldingRules::isTakenAmount(*number)) {
            message(HoldingRules::amountRefusal(QStringLiteral("Fondandelar")));
            return std::nullopt;
        }
        if (colIndex == PriceCol && !HoldingRules::isTakenAmount(*number)) {
            message(HoldingRules::amountRefusal(QStringLiteral("Kurs Kr")));
            return std::nullopt;
        }
        return number;
    }
    message(QStringLiteral("Felaktigt tal\r\nSkall skrivas typ\r\n123,45"));
    return std::nullopt;
}
