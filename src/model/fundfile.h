#pragma once

#include <QDate>
#include <QString>

/// The holdings columns by position, as every reader addresses them.
namespace Col {
enum {
    KontoId = 0,
    Fond,
    FondNr,
    BokfortDatum,
    Fondandelar,
    KursKr,
    VardeKr,
    AndelPct,
    Kontonummer,
    Kontoinnehavare,
    Namn,
    PlottFarg,
    SenasteDatum,
    SenasteKurs,
    Procent,
    KursVarde,
    PlottSkala,
    StartData
};
}
namespace PlotCol {
enum { FondNr = 0, XCord, YCord, KontoId };
}

/// Creating the fund files that ship with the program, from the SQL text in its resources.
namespace FundFile {

/// "999 999": a holding without a fund number of its own.
inline const char* const NoFundNumber = "999 999";
/// The separator of the saved start data in StartData (the pilcrow).
inline const QChar StartDataSeparator(0x00B6);

/// Writes an empty fund file (tables, view, triggers, defaults) at path.
bool createTemplate(const QString& path, QString* error = nullptr);
/// Writes the example fund file at path, with daily price points up to the day
/// before `today`.
bool createExample(const QString& path, const QDate& today, QString* error = nullptr);

/// Writes the template "Db0.dat" and the example "Tarka_exempel.mdb" into the program's
/// folder when they are missing; the user's own files are never replaced.
void installMissing(const QString& appFolder, const QDate& today);

} // namespace FundFile
