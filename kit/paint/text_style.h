// The look of a run of text: font, size, weight, colour and line height.
#pragma once

#include <optional>
#include <string>

#include "kit/paint/color.h"

namespace kit::ui {

enum class TextAlign { start, center, end };

struct TextStyle {
  std::string fontFamily{};  // empty: the host's default family
  double fontSize = 14;
  int fontWeight = 400;
  bool italic = false;
  Color color = Color::fromRgb(0x1F, 0x1F, 0x1F);
  // Line height as a multiple of the font size; unset: the font's own.
  std::optional<double> height{};
  double letterSpacing = 0;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

}  // namespace kit::ui
