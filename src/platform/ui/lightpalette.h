#pragma once

#include <QPalette>

/// The program's own light colours. The window sets light backgrounds of its own (entry boxes,
/// panels, the diagram), so under a dark desktop theme its texts would turn light on light.
namespace LightPalette {

/// Dark text on light backgrounds, in every colour group.
QPalette palette();
/// Makes it the application's palette, over whatever the desktop's theme gives.
void install();

} // namespace LightPalette
