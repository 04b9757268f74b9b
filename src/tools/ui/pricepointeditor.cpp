#include "pricepointeditor.h"

#include "diagram/ui/diagramview.h"
#include "document/funddocument.h"
#include "document/windowstate.h"
#include "platform/conversions.h"
#include "platform/dialogs.h"
#include "platform/ui/controls.h"
#include "platform/ui/panel.h"
#include "platform/ui/sharedcontrols.h"
#include "platform/ui/windowparts.h"
#include "platform/ui/windowroutines.h"
#include "tools/pricepointmodel.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

using Controls::label;
using Controls::make;

/// Every cell is edited as text, so that what the rules refuse can be typed and refused.
class PricePointDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        m_editor = editor;
        return editor;
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        if (editor == m_editor) m_editor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }
    /// Stores the open cell's text and closes it, as leaving the row does.
    void finish() {
        if (!m_editor) return;
        QWidget* editor = m_editor;
        m_editor = nullptr;
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
    }

private:
    mutable QPointer<QWidget> m_editor;
};

PricePointEditor::PricePointEditor(const WindowParts& p, QLineEdit* txtTranslate)
    : WindowPart(p), txtTranslate(txtTranslate) {
    mnuPEdit = Controls::action(c.window, "mnuPEdit", "Plott Editera", QKeySequence("Ctrl+E"));
    buildControls();
    QObject::connect(mnuPEdit, &QAction::triggered, this, [this] { mnuPEdit_Click(); });
    // Leaving the grid for another control writes the row, so that it is stored and drawn first.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now && inGrid(old) && !inGrid(now)) finishEditing();
    });
    c.panPlottData->installEventFilter(this);
    c.window->installEventFilter(this);
    // The points follow the fund file in use: a price stored, an import, another file.
    // A row the grid writes itself already shows what is stored.
    connect(&doc, &FundDocument::pointsChanged, this, [this] {
        if (!model || !model->isWriting()) requery();
    });
    // The points are counted when the editor shows them, not at every opening of a file.
    connect(&doc, &FundDocument::fileOpened, this, [this] {
        if (c.panPlottData->isVisible())
            requery();
        else
            lblRecCount->clear();
    });
}

PricePointEditor::~PricePointEditor() {
    dropModel();
}

void PricePointEditor::buildControls() {
    Panel* pan = c.panPlottData;
    label(pan, "lblGridPlott", "X och Y koordinater för plotting", 2760, 120, 5160, 300);
    GridPlott = make<QTableView>(pan, "GridPlott", 2760, 420, 5160, 5040);
    GridPlott->setProperty("caption", "X och Y koordinater för plotting");
    GridPlott->setSelectionMode(QAbstractItemView::SingleSelection);
    GridPlott->verticalHeader()->setDefaultSectionSize(Controls::px(255));
    delegate = new PricePointDelegate(GridPlott);
    GridPlott->setItemDelegate(delegate);
    lblRecCount = label(pan, "lblRecCount", "", 2760, 5520, 5160, 300);
}

bool PricePointEditor::inGrid(const QWidget* widget) const {
    return widget && (widget == GridPlott || GridPlott->isAncestorOf(widget));
}

bool PricePointEditor::eventFilter(QObject* watched, QEvent* event) {
    // A closed panel keeps no edit under way and holds no rows of the fund file; closing the
    // window writes the edit before the fund file closes.
    const bool panelHidden = watched == c.panPlottData && event->type() == QEvent::Hide;
    const bool windowClosing = watched == c.window && event->type() == QEvent::Close;
    if (panelHidden || windowClosing) {
        finishEditing();
        dropModel();
    }
    return false;
}

void PricePointEditor::mnuPEdit_Click() {
    finishEditing();
    doc.plott().refresh();
    const bool selected = selectPoints();
    c.panPlottData->show();
    c.panPlottData->raise();
    GridPlott->setFocus();
    if (selected && model->rowCount() > 0) GridPlott->setCurrentIndex(model->index(0, 1));
    showRecordCount();
}

bool PricePointEditor::selectPoints() {
    dropModel();
    if (!doc.isOpen()) return false;
    model = std::make_unique<PricePointModel>(doc);
    if (!model->select()) {
        MsgBox(DataControl::errorText(model->lastError(), doc.plott().name()));
        dropModel();
        return false;
    }
    GridPlott->setModel(model.get());
    GridPlott->setColumnHidden(PricePointModel::RowIdColumn, true);
    connect(GridPlott->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &PricePointEditor::GridPlott_RowColChange);
    // The diagram follows a written row by itself.
    connect(model.get(), &PricePointModel::rowWritten, this, [this](int, bool orderChanged) {
        if (orderChanged) QTimer::singleShot(0, this, [this] { reselectKeepingCursor(); });
    });
    // The messages wait until the grid has closed its cell.
    connect(
        model.get(), &PricePointModel::refused, this,
        [](const QString& message) { MsgBox(message, Dialogs::OkExclamation); }, Qt::QueuedConnection);
    connect(
        model.get(), &PricePointModel::writeFailed, this,
        [this](const QSqlError& error) { MsgBox(doc.writeErrorText(error, doc.plott().name())); },
        Qt::QueuedConnection);
    return true;
}

void PricePointEditor::dropModel() {
    if (!model) return;
    if (GridPlott->model() == model.get()) {
        // The view gives up the selection of these rows but leaves it to its owner.
        QItemSelectionModel* selection = GridPlott->selectionModel();
        GridPlott->setModel(nullptr);
        delete selection;
    }
    model.reset();
}

void PricePointEditor::finishEditing() {
    delegate->finish();
    if (model && model->isDirty()) model->submit();
}

void PricePointEditor::GridPlott_RowColChange(const QModelIndex& current, const QModelIndex& previous) {
    // The cursor leaving a changed row writes it.
    if (model && previous.isValid() && current.row() != previous.row() && model->isDirty()) model->submit();
    if (!current.isValid() || current.column() != 1) return;
    qint64 day = 0;
    if (!Conv::toWhole(current.data(Qt::EditRole).toString(), &day)) return;
    const QDate date = Conv::dateOfDayNumber(day);
    if (date.isValid()) txtTranslate->setText(Conv::isoDate(date));
}

void PricePointEditor::reselectKeepingCursor() {
    if (!model) return;
    const QModelIndex at = GridPlott->currentIndex();
    if (!model->select()) return;
    const int row = at.isValid() ? at.row() : 0;
    if (model->rowCount() == 0) return;
    const QModelIndex back = model->index(qMin(row, model->rowCount() - 1), at.isValid() ? at.column() : 1);
    GridPlott->setCurrentIndex(back);
    GridPlott->scrollTo(back);
}

void PricePointEditor::requery() {
    if (!model || !c.panPlottData->isVisible()) return;
    finishEditing();
    if (onClosedFile())
        selectPoints();
    else
        model->select();
    showRecordCount();
}

bool PricePointEditor::onClosedFile() const {
    return model && model->path() != doc.path();
}

void PricePointEditor::showRecordCount() {
    // The same number the price point data control reports, counted without reading its rows.
    showPointCount(model ? model->pointCount() : 0);
}

void PricePointEditor::showPointCount(qint64 count) {
    if (onClosedFile()) selectPoints();
    lblRecCount->setText(QStringLiteral("Listan innehåller ") + QString::number(count) +
                         QStringLiteral(" poster"));
}
