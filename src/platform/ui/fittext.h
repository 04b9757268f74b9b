#pragma once

class QGroupBox;
class QLabel;

/// Texts shown whole on one line whatever their length: a text wider than its control is
/// shown in a smaller font, and in the control's own size again once it fits.
namespace FitText {

void label(QLabel* label);
/// The caption of a frame, as the style places it.
void title(QGroupBox* frame);

} // namespace FitText
