#pragma once

#include <QString>
#include <optional>

/// The translator between dates and day numbers: a date the Swedish settings recognise
/// ("2006-01-01") gives its day number ("38718"); a number gives the date of that day
/// number, rounded to a whole day, as "yyyy-mm-dd". Nothing for any other text.
std::optional<QString> translateXCord(const QString& text);
