#pragma once

class QGroupBox;
class QLabel;
class QString;
class QWidget;

/// Texts shown whole on one line whatever their length: a text wider than its control is
/// shown in a smaller font, and in the control's own size again once it fits.
namespace FitText {

void label(QLabel* label);
/// The caption of a frame, as the style places it.
void title(QGroupBox* frame);
/// Gives a frame a new caption and fits it; only the caption's strip is repainted, not the
/// frame's contents under it.
void setTitle(QGroupBox* frame, const QString& title);
/// Fits a label's or frame's text again, once its control or font has changed; other widgets are left.
void refit(QWidget* widget);
/// The font size a control has of its own, before its text was fitted.
double ownPointSize(const QWidget* widget);

} // namespace FitText
