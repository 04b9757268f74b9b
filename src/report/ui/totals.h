#pragma once

#include "platform/ui/windowparts.h"

#include <QStringList>

class QAction;
class ImageButton;
class QListWidget;

/// The totals panel: the account holders in a list and the totals of the one clicked.
/// Builds the panel's list and totals text on the window's panTotal.
class Totals : private WindowPart {
public:
    explicit Totals(const WindowParts& p);

    /// Fills the list with each holder once, in the order of their first holding, and opens the panel.
    void mnuTotal_Click();
    /// Shows the start value and the latest total value of the holder clicked.
    void lstTotal_Click();
    /// Closes the panel and empties the totals text.
    void lblTotal_Click();

private:
    void buildPanel();
    void fillHolders();
    QAction* mnuTotal = nullptr;
    QListWidget* lstTotal = nullptr;
    ImageButton* lblTotal = nullptr;
    /// The holders the list shows, in its order; the line after them is every holder together.
    QStringList m_holders;
};
