// The text measuring port: lays a text out in lines for a maximum width (Qt font metrics on screen, the
// FixedTextMeasurer of kit/paint/testing in tests). A tree measures text only through the measurer bound to
// it.
//
//   TextLayout l = measurer.layout("Zlecenia serwisowe", style, 80, 1, true);
//   l.size; l.lines[0].text;   // "Zlecenia…" when it does not fit
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/paint/geometry.h"
#include "kit/paint/text_style.h"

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

}  // namespace kit::ui
