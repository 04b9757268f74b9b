#pragma once

#include "platform/ui/windowparts.h"

#include "holdings/sharebooking.h"

#include <QVector>

class HoldingsGrid;
class QLineEdit;
class QPushButton;

/// Booking the new share counts of the annual statement on the holding marked in the
/// grid: the question, the entry row txtNyAndel 0 to 6 and the booking button cmdNyOk.
class NewShares : private WindowPart {
public:
    NewShares(const WindowParts& p, HoldingsGrid& grid, const QVector<QLineEdit*>& txtNyAndel,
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
    HoldingsGrid& grid;
    QVector<QLineEdit*> txtNyAndel;
    QPushButton* cmdNyOk;
    QPushButton* cmdNyAndel;
};
