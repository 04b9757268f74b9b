#pragma once

class FrmVesk;
class QString;

/// The fund list and the information of the chosen holding.
class FundList {
public:
    explicit FundList(FrmVesk& w) : w(w) {}
    void cmdFondList_Click();
    void lstFonder_Click();
    void lstFonder_KeyDown(int& keyCode);
    void lstFonder_KeyPress(int& keyAscii);

private:
    void showHolding(int index, const QString& line);
    void showStartData();
    /// The damaged-file ending: message, log line, and the program closes.
    void damagedFile(const QString& error);
    FrmVesk& w;
};
