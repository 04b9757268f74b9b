#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <QVector>

/// How a holding's stored values read on screen.
namespace HoldingText {

/// A colour number as the fund file stores it (red in the low byte).
QColor colourOf(int rgb);
/// A stored date (date, text or day number) as the list of holdings shows it.
QString dateText(const QVariant& value);
/// A stored number as the shortest text that reads back the same, decimal comma.
QString numberText(const QVariant& value);
/// The start price a holding's changes are counted from: its price when bought ("x" in its start
/// data), else the price saved in its start data when an annual statement was booked. Empty
/// when the start data is damaged.
QString startPriceText(const QString& startData, const QVariant& kursKr);
/// CurveIds of a curve-selection text: element 0 carries no id.
QVector<int> curveIdsOf(const QString& selection);

} // namespace HoldingText
