#pragma once

class FrmVesk;

/// The fund list and the information of the chosen holding.
class FundList {
public:
    explicit FundList(FrmVesk& w) : w(w) {}
    void cmdFondList_Click();
    void lstFonder_Click();
    void lstFonder_KeyDown(int& keyCode);
    void lstFonder_KeyPress(int& keyAscii);

private:
    FrmVesk& w;
};
