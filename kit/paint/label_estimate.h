// A painter's estimate of one line's size where no measurer is at hand: 0.56 x the font size per code
// point, 1.2 x the font size high.
//
//   const kit::ui::Size box = kit::ui::estimatedLineSize("90 mm", 13);
#pragma once

#include <string_view>

#include "kit/paint/geometry.h"

namespace kit::ui {

inline Size estimatedLineSize(std::string_view text, double fontSize) {
  std::size_t characters = 0;
  for (unsigned char c : text) characters += (c & 0xC0) != 0x80 ? 1 : 0;
  return {static_cast<double>(characters) * fontSize * 0.56, fontSize * 1.2};
}

}  // namespace kit::ui
