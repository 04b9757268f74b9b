#pragma once

#include "platform/ui/windowparts.h"

class DiagramScale;
class FundList;
class QSqlError;

/// Typing the day's price of the chosen holding.
class PriceEntry : private WindowPart {
public:
    PriceEntry(const WindowParts& p, FundList& fundList, DiagramScale& diagramScale);
    void txtValue_KeyPress(int& keyAscii);
    void txtValue_GotFocus();
    void txtValue_LostFocus();
    /// Writes the latest figures into the holding's row; false when the row could not be written.
    bool UpdateLatestPrice(float startPrice, float newPrice);
    /// Replaces or adds the day's point; false (after its message) when it could not be stored.
    bool SavePlotPoint();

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
    /// The row's message and its log line.
    void rowFailed(const QSqlError& error);
    FundList& fundList;
    DiagramScale& diagramScale;
};
