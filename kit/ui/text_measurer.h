// The text measuring port: lays a text out in lines for a maximum width (Qt font metrics on screen).
//
//   TextLayout l = measurer.layout("Zlecenia serwisowe", style, 80, 1, true);
//   l.size; l.lines[0].text;   // "Zlecenia…" when it does not fit
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/ui/geometry.h"
#include "kit/ui/text_style.h"

namespace kit::ui {

struct TextLine {
  std::string text;
  double width = 0;
};

struct TextLayout {
  std::vector<TextLine> lines;
  Size size;  // widest line by the lines' total height
  double lineHeight = 0;
  bool didExceedMaxLines = false;  // text was cut (with or without an ellipsis)
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer();
  // Breaks at spaces (and inside words longer than the width) and at '\n'; `maxLines` 0 means unlimited.
  // With `ellipsis`, the last kept line ends in "…" when text was cut.
  virtual TextLayout layout(std::string_view text, const TextStyle& style, double maxWidth, int maxLines,
                            bool ellipsis) = 0;
};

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

// The measurer used when a tree has none of its own (a FixedTextMeasurer).
TextMeasurer& defaultTextMeasurer();

}  // namespace kit::ui
