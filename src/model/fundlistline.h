#pragma once

#include <QString>
#include <optional>

/// The line of a holding in the fund list, " 7. Fondnamn" (a blank in front of ids below 10),
/// and the curve-selection text built from such lines, " 7.12.100.". Every reader takes the
/// id up to the full stop, so an id of any length is read as itself.
namespace FundListLine {

/// The line of holding id with its fund name.
QString text(int id, const QString& fund);
/// The holding id a line starts with; nothing when the line has none.
std::optional<int> idOf(const QString& line);
/// The selection text with id added at its end, unless it holds that id already.
QString withId(const QString& selection, int id);

} // namespace FundListLine
