#pragma once

#include <QtGlobal>

class FrmVesk;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

/// The tools panel: the percent calculator, the date / day-number translator and the
/// price point editor.
class Tools {
public:
    explicit Tools(FrmVesk& w);

    /// The price point editor reads the stored points again, after a price was stored.
    void requeryPricePoints();
    /// The price point counter: "Listan innehåller " count " poster".
    void showPointCount(qint64 count);

private:
    void buildPanel();
    FrmVesk& w;
    QLineEdit* txtprcStart = nullptr;
    QLineEdit* txtprcNy = nullptr;
    QPushButton* cmdPrc = nullptr;
    QLabel* lblprcSvar = nullptr;
    QLineEdit* txtTranslate = nullptr;
    QPushButton* cmdTranslate = nullptr;
    QTableView* GridPlott = nullptr;
    QLabel* lblRecCount = nullptr;
};
