#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>

/// The commands that write data out of the fund file in use: each asks for a file with the
/// program's own dialog, writes it whole or not at all, and says what it wrote.
class FundDocument;

namespace Exports {

/// "Exportera kurser...": the points of the holding kontoId (invalid: none is chosen).
void exportPrices(const FundDocument& doc, const QVariant& kontoId, const QString& fundName);
/// "Exportera register...": every holding of the file at fundFilePath.
void exportRegister(const FundDocument& doc, const QString& fundFilePath);
/// "Exportera år för år...": the household's year table (its lines, header first).
void exportYears(const QStringList& lines, const QString& fundFilePath);
/// "Spara diagram som bild...": the diagram as it is shown, as PNG.
void saveDiagram(const QImage& diagram, const QString& fundFilePath);

} // namespace Exports
