#pragma once

#include "platform/ui/windowparts.h"

class QLabel;
class QLineEdit;
class QPushButton;

/// The percent calculator and the translator between dates and day numbers on the tools
/// panel. Builds their controls.
class Calculator : private WindowPart {
public:
    explicit Calculator(const WindowParts& p);

    void cmdPrc_Click();
    void cmdTranslate_Click();
    void txtprcStart_KeyPress(int& keyAscii);
    void txtprcNy_KeyPress(int& keyAscii);
    void txtTranslate_KeyPress(int& keyAscii);
    /// The translator's box, which the price point editor writes the date under its cursor into.
    QLineEdit* translateBox() const { return txtTranslate; }

private:
    void buildControls();
    /// The keys both calculator boxes take; false when the key was Enter (swallowed, to be acted on).
    static bool priceKey(int& keyAscii);
    /// Leaving a calculator box: beige, and a number shown with two decimals.
    static void priceBoxLeft(QLineEdit* box);
    QLineEdit* txtprcStart = nullptr;
    QLineEdit* txtprcNy = nullptr;
    QPushButton* cmdPrc = nullptr;
    QLabel* lblprcSvar = nullptr;
    QLineEdit* txtTranslate = nullptr;
    QPushButton* cmdTranslate = nullptr;
};
