#pragma once

#include "platform/ui/windowparts.h"

#include <QString>

class QAction;
class QDialog;
class QLabel;
class QLineEdit;

/// A price of the chosen holding for an earlier day, typed with its date: the same rule as
/// the day's own price, and the latest figures follow when the day is the newest one.
class OtherDayPrice : private WindowPart {
public:
    explicit OtherDayPrice(const WindowParts& p);
    void mnuOtherDay_Click();

private:
    void buildDialog();
    /// Enter: the price of the typed day is stored; the dialog stays for the next day.
    void save();
    /// The message of a refused entry; the box it is about gets the focus.
    void refuse(const QString& text, QLineEdit* box);
    QAction* mnuOtherDay = nullptr;
    QDialog* dlgOtherDay = nullptr;
    QLineEdit* txtDay = nullptr;
    QLineEdit* txtPrice = nullptr;
    QLabel* lblStored = nullptr;
};
