#pragma once

#include "model/pricerules.h"
#include "platform/ui/windowparts.h"

class QSqlError;

/// Typing the day's price of the chosen holding.
class PriceEntry : private WindowPart {
public:
    explicit PriceEntry(const WindowParts& p);
    void txtValue_KeyPress(int& keyAscii);
    void txtValue_GotFocus();
    void txtValue_LostFocus();
    /// The 200 % question and the 1000 % refusal, for a price of any day; false when the price
    /// is not to be stored.
    static bool confirmed(const PriceRules::Judgement& verdict);
    /// Shows the latest figures of the chosen holding as its row holds them once a price is stored:
    /// the status bar and the window's caption.
    void UpdateLatestPrice();

private:
    void enterPressed();
    /// The price box's description: what was just stored, or (empty) what the box is for.
    void describeBox(const QString& stored = QString());

    /// "Felaktig inmatning" (and why, when given), and the box is emptied.
    void refuse(const QString& why = QString());
    /// "Fel i SQLPlott" and its log line.
    void saveFailed(const QSqlError& error);
    /// The row's message and its log line.
    void rowFailed(const QSqlError& error);
};
