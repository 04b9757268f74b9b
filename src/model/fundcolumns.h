#pragma once

#include <QString>
#include <QStringList>

/// The column names of the fund file's two tables, in the positions of Col and PlotCol.
namespace FundColumns {

inline QStringList fondData() {
    return {QStringLiteral("KontoId"),         QStringLiteral("Fond"),        QStringLiteral("FondNr"),
            QStringLiteral("BokförtDatum"),    QStringLiteral("Fondandelar"), QStringLiteral("KursKr"),
            QStringLiteral("VärdeKr"),         QStringLiteral("Andel%"),      QStringLiteral("Kontonummer"),
            QStringLiteral("Kontoinnehavare"), QStringLiteral("Namn"),        QStringLiteral("PlottFärg"),
            QStringLiteral("SenasteDatum"),    QStringLiteral("SenasteKurs"), QStringLiteral("Procent"),
            QStringLiteral("KursVärde"),       QStringLiteral("PlottSkala"),  QStringLiteral("StartData")};
}

inline QStringList plottData() {
    return {QStringLiteral("FondNr"), QStringLiteral("XCord"), QStringLiteral("YCord"),
            QStringLiteral("KontoId")};
}

/// The names quoted for SQL and joined with commas.
inline QString quotedList(const QStringList& names) {
    QStringList quoted;
    for (const QString& name : names)
        quoted << QLatin1Char('"') + name + QLatin1Char('"');
    return quoted.join(QLatin1Char(','));
}

} // namespace FundColumns
