// Kept glyph runs of measured texts.
#include "kit/qt/qt_text_runs.h"

#include <QChar>
#include <QFontMetricsF>
#include <QPointF>
#include <QString>
#include <QTextLayout>

#include "kit/qt/qt_fonts.h"

namespace kit::qt {

namespace {

// More texts than a few screens show: the whole set is dropped then, and refills with what is shown.
constexpr std::size_t kKeptTexts = 8192;

std::string runsKey(std::string_view text, const ui::TextStyle& style, int dpi) {
  std::string key;
  key.reserve(64 + style.fontFamily.size() + text.size());
  appendTextStyleKey(key, style);
  key.append(reinterpret_cast<const char*>(&dpi), sizeof dpi);
  key.append(text);
  return key;
}

// Whether drawText lays `text` out as one left-to-right line, as the runs of such a line draw it.
bool drawsAsOneLine(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t cp = text[i].unicode();
    if (QChar::isHighSurrogate(cp) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      cp = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
      ++i;
    }
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029) return false;
    switch (QChar::direction(cp)) {
      case QChar::DirR:
      case QChar::DirAL:
      case QChar::DirAN:
      case QChar::DirLRE:
      case QChar::DirLRO:
      case QChar::DirRLE:
      case QChar::DirRLO:
      case QChar::DirPDF:
      case QChar::DirLRI:
      case QChar::DirRLI:
      case QChar::DirFSI:
      case QChar::DirPDI:
        return false;
      default:
        break;
    }
  }
  return true;
}

}  // namespace

void QtTextRuns::keep(const QString& text, const ui::TextStyle& style, int dpi, const QTextLine& line,
                      const QFontMetricsF& metrics) {
  if (text.isEmpty() || line.textStart() != 0 || line.textLength() != text.size() || line.x() != 0 ||
      !drawsAsOneLine(text))
    return;
  Shaped shaped;
  // Positions from the line's top to the baseline's origin: the line's top and ascent are multiples of the
  // positions' unit (a 64th of a pixel), so each position stays exact.
  const double baseline = line.y() + line.ascent();
  for (QGlyphRun run : line.glyphRuns()) {
    if (run.overline() || run.underline() || run.strikeOut()) return;
    QList<QPointF> positions = run.positions();
    for (QPointF& p : positions) p.ry() -= baseline;
    run.setPositions(positions);
    shaped.runs.push_back(std::move(run));
  }
  shaped.ascent = metrics.ascent();
  shaped.descent = metrics.descent();
  if (kept_.size() >= kKeptTexts) kept_.clear();
  kept_.insert_or_assign(runsKey(text.toStdString(), style, dpi), std::move(shaped));
}

const QtTextRuns::Shaped* QtTextRuns::find(std::string_view text, const ui::TextStyle& style, int dpi) {
  if (kept_.empty()) return nullptr;
  auto it = kept_.find(runsKey(text, style, dpi));
  if (it == kept_.end()) return nullptr;
  ++found_;
  return &it->second;
}

}  // namespace kit::qt
