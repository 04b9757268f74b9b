#pragma once

#include "model/plotrange.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

/// The holding chosen in the fund list, as everyone who types, imports or measures a price
/// for it needs it: taken from its row when it is chosen, never read back from the screen.
struct Chosen {
    qint64 id = 0; // 0: none is chosen
    QString fond;
    QString fondNr;
    QString namn;
    /// The start price as the row keeps it (the first-booked one once an annual statement is booked).
    QString startPriceText;
    /// The start day as the row keeps it, and as a date when it reads as one.
    QString startDateText;
    QDate startDate;
    /// The shares held now: those of the latest annual statement, else the start shares.
    QString sharesText;
    /// The holding's own scale.
    PlotRange scale;
    /// The holding's row is the first, which carries the curve selection in front of its scale.
    bool firstRow = false;
    /// The day of the latest price (SenasteDatum) and the row's texts of it: the price
    /// (SenasteKurs), the change since the start (Procent) and the value (KursVärde).
    qint64 latestDay = 0;
    QString latestPriceText;
    QString changeText;
    QString valueText;

    /// A row of the start-data frame as it is shown.
    struct Figures {
        QString fondNr, date, shares, value, share;
        bool operator==(const Figures& o) const {
            return fondNr == o.fondNr && date == o.date && shares == o.shares && value == o.value &&
                   share == o.share;
        }
    };
    /// The start figures (the first-booked ones after an annual statement), and those of the
    /// latest annual statement (empty without one).
    Figures start, statement;
    /// The start price as the status bar shows it.
    QString startPriceShown;
    /// The curve's colour (PlottFärg).
    int colour = 0;

    bool isChosen() const { return id != 0; }
    /// The start price as a number; 0 when it cannot be read.
    float startPrice() const;

    /// The holding of a row of the holdings view, read column by column; nothing (and why in
    /// `damage`) when its scale or start data have the wrong shape.
    using Column = std::function<QVariant(int column)>;
    static std::optional<Chosen> ofRow(const Column& value, bool firstRow, QString* damage);

    bool operator==(const Chosen& o) const;
    bool operator!=(const Chosen& o) const { return !(*this == o); }
};
