// FixedTextMeasurer: the deterministic text measurer of tests (the headless tester binds it), test-only.
//
//   kit::ui::FixedTextMeasurer measurer;
//   kit::ui::UiRoot root(loop, {.textMeasurer = &measurer});
#pragma once

#include "kit/paint/text_measurer.h"

namespace kit::ui {

// The deterministic measurer of tests: every code point advances 0.5 x font size (plus the letter
// spacing), a line is 1.25 x font size high (or style.height x font size). A 14 px text of 10 characters
// is 70 x 17.5.
class FixedTextMeasurer final : public TextMeasurer {
 public:
  TextLayout layout(std::string_view text, const TextStyle& style, double maxWidth, int maxLines,
                    bool ellipsis) override;
  static double advance(const TextStyle& style) { return style.fontSize * 0.5 + style.letterSpacing; }
  static double lineHeight(const TextStyle& style) { return style.fontSize * style.height.value_or(1.25); }
};

}  // namespace kit::ui
