#pragma once

class FrmVesk;
class QSqlError;

/// Typing the day's price of the chosen holding.
class PriceEntry {
public:
    explicit PriceEntry(FrmVesk& w);
    void txtValue_KeyPress(int& keyAscii);
    void txtValue_GotFocus();
    void txtValue_LostFocus();
    void UpdateLatestPrice(float startPrice, float newPrice);
    void SavePlotPoint();

private:
    void enterPressed();
    /// "Felaktig inmatning", and the box is emptied.
    void refuse();
    /// Widens the scales so that a change of p per cent fits; true when they changed.
    bool widenScale(int p);
    /// Writes the widened scale into the holding's row.
    bool storeScale();
    /// "Fel i SQLPlott" and its log line.
    void saveFailed(const QSqlError& error);
    FrmVesk& w;
};
