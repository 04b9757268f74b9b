#pragma once

#include <QColor>

class QListWidget;
class QWidget;

/// The fund list's text colour tells what a chosen line is for; the swatch shows a curve's colour.
namespace ListColours {

inline const QColor PricesText(128, 255, 128);
inline const QColor SelectionText(255, 192, 128);
inline const QColor ColourChoiceText(255, 255, 128);

void setListText(QListWidget* list, const QColor& colour);
/// Fills a swatch label with a colour; the text on it turns black or white to stand out.
void setSwatch(QWidget* swatch, const QColor& colour);

} // namespace ListColours
