// Text measured with QTextLayout.
#include "kit/qt/qt_text_measurer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>

#include "kit/qt/qt_fonts.h"
#include "kit/qt/qt_text_runs.h"

namespace kit::qt {

namespace {

// Wide enough for any line of a screen, small enough for Qt's fixed-point line widths.
constexpr double kUnboundedLine = 1e6;

QString lineText(const QString& text, const QTextLine& line) {
  QString s = text.mid(line.textStart(), line.textLength());
  while (!s.isEmpty() && (s.back() == QChar::LineSeparator || s.back().isSpace())) s.chop(1);
  return s;
}

// More layouts than a few screens show: the whole set is dropped then, and refills with what is shown.
constexpr std::size_t kKeptLayouts = 8192;

// The key of a layout: what decides its lines (the colour does not), then the text.
std::string layoutKey(std::string_view text, const ui::TextStyle& style, double maxWidth, int maxLines,
                      bool ellipsis) {
  const double width = maxWidth;
  const int flags[] = {maxLines, ellipsis ? 1 : 0};
  std::string key;
  key.reserve(64 + sizeof width + sizeof flags + style.fontFamily.size() + text.size());
  appendTextStyleKey(key, style);
  key.append(reinterpret_cast<const char*>(&width), sizeof width);
  key.append(reinterpret_cast<const char*>(flags), sizeof flags);
  key.append(text);
  return key;
}

}  // namespace

ui::TextLayout QtTextMeasurer::layout(std::string_view text, const ui::TextStyle& style, double maxWidth,
                                      int maxLines, bool ellipsis) {
  std::string key = layoutKey(text, style, maxWidth, maxLines, ellipsis);
  if (auto it = kept_.find(key); it != kept_.end()) return it->second;
  if (kept_.size() >= kKeptLayouts) kept_.clear();
  return kept_.emplace(std::move(key), measure(text, style, maxWidth, maxLines, ellipsis)).first->second;
}

ui::TextLayout QtTextMeasurer::measure(std::string_view text, const ui::TextStyle& style, double maxWidth,
                                       int maxLines, bool ellipsis) const {
  QFont font = toQFont(style);
  QFontMetricsF metrics(font);
  QString source = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  source.replace(QChar('\n'), QChar::LineSeparator);
  const bool bounded = maxWidth < ui::kInfinity;
  const double width = bounded ? std::max(0.0, maxWidth) : kUnboundedLine;

  QTextLayout layout(source, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  // Its glyphs stay after the layout, for the runs kept of a text on one line.
  layout.setCacheEnabled(texts_ != nullptr);
  layout.beginLayout();
  std::vector<QTextLine> lines;
  bool cut = false;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    if (maxLines > 0 && static_cast<int>(lines.size()) == maxLines) {
      cut = true;
      break;
    }
    line.setLineWidth(width);
    lines.push_back(line);
  }
  layout.endLayout();

  ui::TextLayout out;
  // Without a line height of its own, lines are as high as QTextLayout stacks them.
  out.lineHeight = style.height    ? *style.height * style.fontSize
                   : lines.empty() ? metrics.height()
                                   : lines.front().height();
  out.didExceedMaxLines = cut;
  if (texts_ != nullptr && lines.size() == 1 && !cut)
    texts_->keep(source, style, screenDpi(), lines[0], metrics);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const QTextLine& line = lines[i];
    QString s = lineText(source, line);
    double w = line.naturalTextWidth();
    if (cut && ellipsis && i + 1 == lines.size()) {
      // The rest of the text on the last line, cut to the width with "…" at the end.
      QString rest = source.mid(line.textStart());
      rest.replace(QChar::LineSeparator, QChar(' '));
      QString elided = metrics.elidedText(rest, Qt::ElideRight, width);
      if (elided == rest || !elided.endsWith(QChar(0x2026))) elided = s + QChar(0x2026);
      while (elided.size() > 1 && metrics.horizontalAdvance(elided) > width) {
        elided.remove(elided.size() - 2, 1);
      }
      s = elided;
      w = metrics.horizontalAdvance(s);
    }
    out.lines.push_back({s.toStdString(), w});
    out.size.width = std::max(out.size.width, w);
  }
  if (out.lines.empty()) out.lines.push_back({{}, 0});
  out.size.height = static_cast<double>(out.lines.size()) * out.lineHeight;
  return out;
}

}  // namespace kit::qt
