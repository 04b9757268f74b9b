#pragma once

#include "platform/ui/windowparts.h"

#include <QObject>
#include <QtGlobal>
#include <memory>

class QAction;
class PricePointModel;
class PricePointDelegate;
class QLabel;
class QLineEdit;
class QModelIndex;
class QTableView;
class QWidget;

/// The price point editor on the tools panel: every stored price point in the grid
/// GridPlott, each changed row written back and drawn at once. Builds the grid and its
/// counter; writes the date under the cursor into the translator's box.
class PricePointEditor : public QObject, private WindowPart {
    Q_OBJECT
public:
    PricePointEditor(const WindowParts& p, QLineEdit* txtTranslate);
    ~PricePointEditor() override;

    void mnuPEdit_Click();
    void GridPlott_RowColChange(const QModelIndex& current, const QModelIndex& previous);
    /// Reads the stored points again (after a price was stored) while the editor shows.
    void requery();
    /// The counter: "Listan innehåller " count " poster". A grid still on a fund file that
    /// another one replaced shows the open one's points.
    void showPointCount(qint64 count);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    /// A model over the open fund file's points, read anew.
    bool selectPoints();
    void dropModel();
    /// Writes an edit under way: the open cell and the changed row.
    void finishEditing();
    /// After a row changed its holding or day: read in order again, the cursor where it was.
    void reselectKeepingCursor();
    void showRecordCount();
    /// Another fund file was opened since the grid read its points.
    bool onClosedFile() const;
    bool inGrid(const QWidget* widget) const;
    QAction* mnuPEdit = nullptr;
    QLineEdit* txtTranslate;
    QTableView* GridPlott = nullptr;
    QLabel* lblRecCount = nullptr;
    PricePointDelegate* delegate = nullptr;
    std::unique_ptr<PricePointModel> model;
};
