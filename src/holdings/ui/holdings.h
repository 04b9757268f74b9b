#pragma once

#include "platform/ui/windowparts.h"

#include <QVector>
#include <memory>

class GridBookkeeping;
class HoldingsGrid;
class ImageButton;
class NewShares;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

/// The holdings panel: the register's grid, the account boxes, the info text and the
/// row for the new share counts of an annual statement.
class Holdings : private WindowPart {
public:
    explicit Holdings(const WindowParts& p);
    ~Holdings();

    /// The window switched to holdings mode: the keyboard goes to the grid, on the row last left.
    void enterMode(bool emptyRegister);
    /// The window goes back to the diagram: what is typed is stored, the new-shares row gives way to its
    /// button.
    void leaveMode();
    /// What is typed is stored before the window goes back to the diagram; false when a row stays
    /// typed because the file could not take it for the moment (another program holds it).
    bool mayLeaveMode();
    /// The window closes: what is typed in the grid is stored, and the register lets go of the fund file.
    /// False when a row the file could not take for the moment is kept, and the window stays.
    bool closeRegister();
    void setNewSharesEnabled(bool enabled);
    void hideInfo();
    void Image3_Click();
    void txtGrid_Click();
    void txtNamn_KeyPress(int& keyAscii);
    void txtPnr_KeyPress(int& keyAscii);
    void txtKontoNr_KeyPress(int& keyAscii);

private:
    void buildPanel();
    void connectBoxes();
    /// The number boxes' key filter; true when Enter was pressed.
    bool numberBoxEnter(int& keyAscii);
    QTableView* DBGrid = nullptr;
    QPlainTextEdit* txtGrid = nullptr;
    ImageButton* Image3 = nullptr;
    QLineEdit* txtNamn = nullptr;
    QLineEdit* txtPnr = nullptr;
    QLineEdit* txtKontoNr = nullptr;
    QVector<QLineEdit*> txtNyAndel; // 0..6
    QPushButton* cmdNyOk = nullptr;
    QPushButton* cmdNyAndel = nullptr;
    std::unique_ptr<HoldingsGrid> grid;
    std::unique_ptr<GridBookkeeping> bookkeeping;
    std::unique_ptr<NewShares> newShares;
};
