#pragma once

#include <QSqlError>
#include <QVariant>
#include <QVector>

class FundDocument;

/// The curve colours a new holding is given, so that curves drawn together can be told apart.
namespace CurvePalette {

/// Twelve colour numbers (red in the low byte), each at least 3 : 1 against white and apart
/// from the others for normal and colour-blind eyes alike, in the order they are handed out.
const QVector<int>& colours();

/// The colour a new holding gets beside the stored colours `used` (null or no number: no
/// colour): the first of the palette that none uses, else the one used least, the first of those.
int nextColour(const QVector<QVariant>& used);

/// Gives holding kontoId the next colour when it has none yet; a colour it has stays. One
/// change of the file, announced; false (and error set) when the file refused.
bool colourNewHolding(FundDocument& doc, int kontoId, QSqlError* error = nullptr);

} // namespace CurvePalette
