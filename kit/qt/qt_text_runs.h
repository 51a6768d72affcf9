// Glyph runs of measured texts, kept for drawing them. QPainter::drawText shapes its text at every call, so a
// text was shaped once to be measured and again at every paint; a text the measurer laid out on one line
// keeps the runs of that line here, and the canvas draws it from them.
//
//   kit::qt::QtTextRuns texts;                                  // outlives the measurer and the canvases
//   kit::qt::QtTextMeasurer measurer(&texts);                   // keeps the runs of what it measures
//   kit::qt::QPainterCanvas canvas(painter, &icons, &texts);   // draws kept texts from their runs
#pragma once

#include <QGlyphRun>
#include <QList>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "kit/paint/text_style.h"

class QFontMetricsF;
class QString;
class QTextLine;

namespace kit::qt {

// Needs a QGuiApplication and the main thread.
class QtTextRuns {
 public:
  struct Shaped {
    QList<QGlyphRun> runs;  // glyph positions from the origin of the baseline
    double ascent = 0;      // of the style's font, as drawText places the baseline
    double descent = 0;
  };

  // Keeps the runs of `line`, the one line `text` was laid out on in the font of `style` at `dpi` (whose
  // metrics are `metrics`), unless drawing them could differ from drawText's picture of the text: a text
  // with controls, tabs or line separators, or anything bidirectional reordering moves.
  void keep(const QString& text, const ui::TextStyle& style, int dpi, const QTextLine& line,
            const QFontMetricsF& metrics);
  // The kept runs of `text` in `style` at `dpi`, or nullptr.
  const Shaped* find(std::string_view text, const ui::TextStyle& style, int dpi);

  // Texts found kept since the start (each drawn without shaping it again).
  std::size_t foundCount() const noexcept { return found_; }

 private:
  std::unordered_map<std::string, Shaped> kept_;
  std::size_t found_ = 0;
};

}  // namespace kit::qt
