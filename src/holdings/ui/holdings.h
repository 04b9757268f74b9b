#pragma once

#include <QVector>

class FrmVesk;
class ImageButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

/// The holdings panel: the register's grid, the account boxes, the info text and the
/// row for the new share counts of an annual statement.
class Holdings {
public:
    explicit Holdings(FrmVesk& w);

    /// The window switched to holdings mode; an empty register puts the cursor in the grid.
    void enterMode(bool emptyRegister);
    /// The window goes back to the diagram: the new-shares row gives way to its button.
    void leaveMode();
    void setNewSharesEnabled(bool enabled);
    void hideInfo();
    void Image3_Click();

private:
    void buildPanel();
    FrmVesk& w;
    QTableView* DBGrid = nullptr;
    QPlainTextEdit* txtGrid = nullptr;
    ImageButton* Image3 = nullptr;
    QLineEdit* txtNamn = nullptr;
    QLineEdit* txtPnr = nullptr;
    QLineEdit* txtKontoNr = nullptr;
    QVector<QLineEdit*> txtNyAndel; // 0..6
    QPushButton* cmdNyOk = nullptr;
    QPushButton* cmdNyAndel = nullptr;
};
