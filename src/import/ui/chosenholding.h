#pragma once

#include <QVariant>

class FundList;
class QString;
struct WindowParts;

/// The holding chosen in the fund list for its prices: its KontoId.
struct ChosenHolding {
    QVariant kontoId;
    bool isValid() const { return kontoId.isValid(); }
    /// Nothing valid when no holding is chosen for its prices; then the user has been told so.
    static ChosenHolding ask(const WindowParts& p, const QString& what);
    /// Shows the holding at kontoId again as when it is chosen, after its points changed.
    static void showAgain(const WindowParts& p, FundList& fundList, const QVariant& kontoId);
};
