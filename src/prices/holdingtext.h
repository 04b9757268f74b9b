#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

class QListWidget;
class QWidget;

// Small helpers the fund list, the price entry and the curve selection share.
namespace HoldingText {

/// A colour number as the fund file stores it (red in the low byte).
QColor colourOf(int rgb);
/// Fills a swatch label with a colour.
void setSwatch(QWidget* swatch, const QColor& colour);
/// The list's text colour tells its mode.
void setListTextColour(QListWidget* list, const QColor& colour);
/// A stored date (date, text or day number) as the list of holdings shows it.
QString dateText(const QVariant& value);
/// A stored number as the shortest text that reads back the same, decimal comma.
QString numberText(const QVariant& value);
/// CurveIds of a curve-selection text: element 0 carries no id.
QVector<int> curveIdsOf(const QString& selection);

} // namespace HoldingText
