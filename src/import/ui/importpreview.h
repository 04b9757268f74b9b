#pragma once

#include "import/csvtable.h"
#include "import/pricehistory.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

/// What an import will store, shown before anything is written: the file's columns with the
/// date and price columns to choose, the date order when the file leaves it open, the first
/// and last rows as stored, what is left out and how many stored points are replaced. Prices
/// that rise more than the price rules allow without a question are named, and stored only
/// when the user ticks that they are to be stored too.
class ImportPreview : public QDialog {
    Q_OBJECT
public:
    struct Input {
        const CsvTable::Table* table = nullptr;
        PriceHistory::Holding holding;
        QDate today;
        QString fund;
        QString fileName;
        const FundDocument* doc;
    };
    ImportPreview(const Input& input, const PriceHistory::Plan& first, QWidget* parent = nullptr);

    /// The plan of the columns and order now chosen; without the days asked about unless confirmed.
    const PriceHistory::Plan& plan() const { return m_chosen; }

private:
    void replan();
    void show(const PriceHistory::Plan& plan);
    void fillColumns();
    void fillStored();
    void choose();

    Input m_in;
    PriceHistory::Plan m_plan;
    PriceHistory::Plan m_chosen;
    QLabel* lblSammanfattning = nullptr;
    QTableWidget* tblFil = nullptr;
    QComboBox* cboDatum = nullptr;
    QComboBox* cboKurs = nullptr;
    QLabel* lblOrdning = nullptr;
    QComboBox* cboOrdning = nullptr;
    QTableWidget* tblSparas = nullptr;
    QLabel* lblUtelamnas = nullptr;
    QLabel* lblKontroll = nullptr;
    QCheckBox* chkKontroll = nullptr;
    QPushButton* cmdImportera = nullptr;
    QPushButton* cmdAvbryt = nullptr;
};
