#pragma once

#include <QString>
#include <optional>

/// The translator between dates and day numbers: a date the Swedish settings recognise
/// ("2006-01-01") gives its day number ("38718"); a number gives the date of that day
/// number, rounded to a whole day, as "yyyy-mm-dd", from 0100-01-01 (-657434) to 9999-12-31
/// (2958465). Nothing for any other text or day.
std::optional<QString> translateXCord(const QString& text);
