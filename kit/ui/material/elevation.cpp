// The elevation-to-shadow table and the theme's shadow colour.
#include "kit/ui/material/elevation.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "kit/ui/material/theme.h"

namespace kit::ui::material {

namespace {

// Computes the two shadows of a raised surface from a small table of levels. levelAt() reads the
// table, the colour overload turns its numbers into an ambient and a key shadow, and the theme
// overload works out the colour first. The rows must stay sorted by elevation, since the search
// takes the first one high enough.
struct Level {
  double elevation;
  double keyOffset, keyBlur;
  double ambientOffset, ambientBlur, ambientSpread;
};

// The standard levels; elevations between them blend, past the last they grow in proportion.
constexpr std::array<Level, 6> kLevels{{
    {0, 0, 0, 0, 0, 0},
    {1, 1, 2, 1, 3, 1},
    {3, 1, 2, 2, 6, 2},
    {6, 1, 3, 4, 8, 3},
    {8, 2, 3, 6, 10, 4},
    {12, 4, 4, 8, 12, 6},
}};

Level levelAt(double e) {
  const Level& last = kLevels.back();
  // Also guarantees that the search below finds a row. At 24 the factor is 2, so the key blur of 4
  // becomes 8.
  if (e >= last.elevation) {
    double k = e / last.elevation;
    return {e,
            last.keyOffset * k,
            last.keyBlur * k,
            last.ambientOffset * k,
            last.ambientBlur * k,
            last.ambientSpread * k};
  }
  auto hi = std::find_if(kLevels.begin(), kLevels.end(), [e](const Level& l) { return l.elevation >= e; });
  auto lo = hi == kLevels.begin() ? hi : hi - 1;
  double span = hi->elevation - lo->elevation;
  // For 4.5, between 3 and 6, t is 0.5 and the key blur 2.5.
  double t = span > 0 ? (e - lo->elevation) / span : 1;
  auto mix = [t](double a, double b) { return a + (b - a) * t; };
  return {e,
          mix(lo->keyOffset, hi->keyOffset),
          mix(lo->keyBlur, hi->keyBlur),
          mix(lo->ambientOffset, hi->ambientOffset),
          mix(lo->ambientBlur, hi->ambientBlur),
          mix(lo->ambientSpread, hi->ambientSpread)};
}

}  // namespace

std::vector<BoxShadow> elevationShadows(double elevation, Color shadowColor) {
  // Written as a negation so that NaN gives no shadows too.
  if (!(elevation > 0) || shadowColor.alpha() == 0) return {};
  Level l = levelAt(elevation);
  // At least 1, as halving an alpha of 1 would give 0.
  auto ambientAlpha = static_cast<std::uint8_t>(std::max(1, shadowColor.alpha() / 2));
  return {
      BoxShadow{.color = shadowColor.withAlpha(ambientAlpha),
                .offset = {0, l.ambientOffset},
                .blurRadius = l.ambientBlur,
                .spreadRadius = l.ambientSpread},
      BoxShadow{.color = shadowColor, .offset = {0, l.keyOffset}, .blurRadius = l.keyBlur},
  };
}

std::vector<BoxShadow> elevationShadows(const ThemeData& theme, double elevation) {
  Color c = theme.colorScheme.shadow;
  // Opacity 0.5 on an opaque colour gives 127.5, rounded to alpha 128.
  double opacity = std::clamp(theme.shadowOpacity, 0.0, 1.0) * c.alpha() / 255.0;
  return elevationShadows(elevation, c.withAlpha(static_cast<std::uint8_t>(std::lround(opacity * 255))));
}

}  // namespace kit::ui::material
