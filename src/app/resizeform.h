#pragma once

class QSize;
struct SharedControls;

/// Scales the window and all its controls by ratio (fonts by the font factor of that ratio).
/// The fund list grows a little more than the rest, in a larger font.
void ResizeForm(const SharedControls& controls, float ratio, const QSize& screenPixels);
/// The factor fonts are scaled by for a ratio.
float fontFactor(float ratio);
/// The smallest ratio at which every text still fits its control.
float smallestRatio();
