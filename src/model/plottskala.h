#pragma once

#include "plotrange.h"

#include <QString>
#include <QVector>
#include <optional>

/// The plot range text of a holding (column PlottSkala): "top/bottom", and in the
/// first row the curve selection in front: " 3. 7.12./45/-30".
namespace PlottSkala {

/// The range of a row's text: parts 1 and 2 in the first row, 0 and 1 in the
/// others. Nothing when the text does not hold two whole numbers there.
std::optional<PlotRange> range(const QString& text, bool firstRow);
/// The ids of the curve selection: every piece before the last "." read as a whole
/// number; pieces that are no number are passed over.
QVector<int> selectionIds(const QString& text);
/// A holding's token in the selection: the id in two characters and ".".
QString token(int id);
/// The text up to and including its first "/" (empty without one).
QString selectionPrefix(const QString& text);
/// "top/bottom" in plain digits.
QString rangeText(int top, int bottom);

} // namespace PlottSkala
