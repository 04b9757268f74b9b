#pragma once

#include "platform/ui/windowparts.h"

#include "holdings/sharebooking.h"

#include <QVector>

class HoldingsGrid;
class QLabel;
class QLineEdit;
class QPushButton;

/// Booking the new share counts of the annual statement on the holding marked in the
/// grid: the question, the entry row txtNyAndel 0 to 6, the money put in (txtInsatt) and the
/// booking button cmdNyOk.
class NewShares : private WindowPart {
public:
    /// The box of the money put in with the new shares, and its label.
    struct PutIn {
        QLabel* label;
        QLineEdit* box;
    };
    NewShares(const WindowParts& p, HoldingsGrid& grid, const QVector<QLineEdit*>& txtNyAndel, PutIn putIn,
              QPushButton* cmdNyOk, QPushButton* cmdNyAndel);

    void cmdNyAndel_Click();
    void txtNyAndel_KeyPress(int index, int& keyAscii);
    void txtNyAndel_GotFocus(int index);
    void txtNyAndel_LostFocus(int index);
    void cmdNyOk_Click();
    /// Back to the new-shares button; what was typed stays until the next booking.
    void close();

private:
    bool book(const ShareBooking::Values& values);
    /// Fills the money put in from the new shares, until the user types an amount of his own.
    void fillPutIn();
    HoldingsGrid& grid;
    QVector<QLineEdit*> txtNyAndel;
    PutIn putIn;
    bool putInTyped = false;
    QPushButton* cmdNyOk;
    QPushButton* cmdNyAndel;
};
