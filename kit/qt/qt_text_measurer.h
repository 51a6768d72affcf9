// kit's text measuring port over Qt: lines broken as QTextLayout breaks them, widths and heights from the
// fonts the text views draw with, so that what kit lays out is what the screen shows.
//
//   kit::qt::QtTextMeasurer measurer;
//   kit::ui::UiRoot root(loop, {.textMeasurer = &measurer, .host = &host});
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "kit/paint/text_measurer.h"

namespace kit::qt {

class QtTextRuns;

// Lines break at word boundaries (inside a word only when it is wider than the line) and at '\n'. A line's
// width leaves out its trailing spaces; a line is the font's height high, or style.height x font size.
// Needs a QGuiApplication. Layouts are kept per text, style (its colour aside), width and line limit: rows
// that scroll back in and texts that repeat are not shaped again.
class QtTextMeasurer final : public ui::TextMeasurer {
 public:
  // With `texts` (which must outlive the measurer), a text laid out on one line keeps its line's glyph
  // runs there for drawing.
  explicit QtTextMeasurer(QtTextRuns* texts = nullptr) : texts_(texts) {}

  ui::TextLayout layout(std::string_view text, const ui::TextStyle& style, double maxWidth, int maxLines,
                        bool ellipsis) override;

 private:
  ui::TextLayout measure(std::string_view text, const ui::TextStyle& style, double maxWidth, int maxLines,
                         bool ellipsis) const;
  std::unordered_map<std::string, ui::TextLayout> kept_;
  QtTextRuns* texts_ = nullptr;
};

}  // namespace kit::qt
