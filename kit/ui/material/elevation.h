// Shadows of material surfaces by elevation: one table turns an elevation into a key shadow below the
// surface and an ambient one around it.
//
//   BoxDecoration d{.color = surface, .boxShadow = elevationShadows(theme, 6)};
#pragma once

#include <vector>

#include "kit/paint/color.h"
#include "kit/ui/decorated_box.h"

namespace kit::ui::material {

struct ThemeData;

// Shadows of a surface raised by `elevation` logical pixels, the key shadow in `shadowColor` (its alpha
// is the key shadow's) and a softer, wider ambient one at half that alpha. None at elevation 0 or below.
std::vector<BoxShadow> elevationShadows(double elevation, Color shadowColor);
// The same in the theme's shadow colour at the theme's shadow opacity.
std::vector<BoxShadow> elevationShadows(const ThemeData& theme, double elevation);

}  // namespace kit::ui::material
