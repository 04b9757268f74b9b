#pragma once

class QSize;
class FrmVesk;

/// Scales the window and all its controls by ratio (fonts by the font factor of that ratio).
void ResizeForm(FrmVesk& form, float ratio, const QSize& screenPixels);
/// The factor fonts are scaled by for a ratio.
float fontFactor(float ratio);
