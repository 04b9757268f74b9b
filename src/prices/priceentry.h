#pragma once

class FrmVesk;

/// Typing the day's price of the chosen holding.
class PriceEntry {
public:
    explicit PriceEntry(FrmVesk& w) : w(w) {}
    void txtValue_KeyPress(int& keyAscii);
    void txtValue_GotFocus();
    void txtValue_LostFocus();
    void UpdateLatestPrice(float startPrice, float newPrice);
    void SavePlotPoint();

private:
    void enterPressed();
    FrmVesk& w;
};
