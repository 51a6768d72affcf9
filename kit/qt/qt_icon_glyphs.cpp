// The icon font's glyphs by name and size.
#include "kit/qt/qt_icon_glyphs.h"

#include <QByteArray>
#include <QFile>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <vector>

#include "kit/paint/text_style.h"
#include "kit/qt/qt_fonts.h"

namespace kit::qt {

namespace {

ui::TextStyle iconStyle(double pixelSize) {
  ui::TextStyle style;
  style.fontFamily = kMaterialIconsFamily;
  style.fontSize = pixelSize;
  return style;
}

// Lower-case letters, digits and underscores: what icon names are made of, none of them a character a shaper
// treats apart (marks, joiners).
bool isPlainName(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// The icon font's file as bytes mapped from the file, which stays mapped for the process: FreeType reads
// only the glyphs and tables it needs, where reading the file would copy all of it onto the heap. Empty
// when the file cannot be mapped.
QByteArray mappedFontFile(const std::string& path) {
  struct Mapped {
    QFile* file = nullptr;  // kept open, never freed: the mapping lives while it does
    QByteArray bytes;
  };
  // Never destroyed, as the mappings it holds are never undone.
  static auto* mapped = new std::map<std::string, Mapped>();
  if (auto known = mapped->find(path); known != mapped->end()) return known->second.bytes;
  Mapped out{.file = new QFile(QString::fromStdString(path)), .bytes = {}};
  if (out.file->open(QIODevice::ReadOnly) && out.file->size() > 0) {
    if (uchar* data = out.file->map(0, out.file->size()))
      out.bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), out.file->size());
  }
  if (out.bytes.isEmpty()) {
    delete out.file;
    out.file = nullptr;
  }
  return mapped->emplace(path, std::move(out)).first->second.bytes;
}

}  // namespace

double fontEnginePixelSize(double points, int dpi) {
  // To a hundredth of a pixel, then to a whole pixel, as QFontDatabase loads a font given in points.
  return std::round(std::floor(points * dpi / 72.0 * 100 + 0.5) / 100);
}

namespace {

struct IconFont {
  QRawFont raw;  // invalid when the file holds no icon font
  std::optional<IconLigatures> ligatures;
};

// Another family standing in for a missing icon font is no icon font.
IconFont readIconFont(QRawFont raw) {
  IconFont out;
  if (!raw.isValid() || raw.familyName() != QString::fromUtf8(kMaterialIconsFamily)) return out;
  out.raw = raw;
  const QByteArray gsub = raw.fontTable("GSUB");
  const QByteArray gpos = raw.fontTable("GPOS");
  out.ligatures =
      IconLigatures::read(std::string_view(gsub.constData(), static_cast<std::size_t>(gsub.size())),
                          std::string_view(gpos.constData(), static_cast<std::size_t>(gpos.size())));
  return out;
}

// The icon font of a mapped file, read once for the process (as the font database keeps its fonts): every
// host made later starts with it. Never destroyed, as the mappings it reads from are never undone.
const IconFont& mappedIconFont(const std::string& file, const QByteArray& bytes) {
  static auto* fonts = new std::map<std::string, IconFont>();
  if (auto known = fonts->find(file); known != fonts->end()) return known->second;
  return fonts->emplace(file, readIconFont(QRawFont(bytes, kIconEngineSize))).first->second;
}

}  // namespace

const QRawFont* QtIconGlyphs::base() {
  if (!base_) {
    // From the icon font's file when it is known: the font database then never reads it (QtFontDatabase
    // would have its character coverage read through fontconfig).
    const std::string file = iconFontFile();
    IconFont font;
    if (file.empty()) {
      font = readIconFont(QRawFont::fromFont(toQFont(iconStyle(kIconEngineSize))));
    } else if (const QByteArray bytes = mappedFontFile(file); !bytes.isEmpty()) {
      font = mappedIconFont(file, bytes);
    } else {
      font = readIconFont(QRawFont(QString::fromStdString(file), kIconEngineSize));
    }
    base_ = font.raw;
    ligatures_ = std::move(font.ligatures);
  }
  return base_->isValid() ? &*base_ : nullptr;
}

std::optional<quint32> QtIconGlyphs::shape(const std::string& name) {
  if (auto known = names_.find(name); known != names_.end()) return known->second;
  std::optional<quint32> glyph;
  if (ligatures_ && isPlainName(name)) {
    const QList<quint32> letters = base_->glyphIndexesForString(QString::fromStdString(name));
    glyph = ligatures_->ligate(std::vector<std::uint32_t>(letters.begin(), letters.end()));
    names_.emplace(name, glyph);
    return glyph;
  }
  // A shaper for what the ligatures cannot tell.
  QTextLayout layout(QString::fromStdString(name), toQFont(iconStyle(kIconEngineSize)));
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid()) line.setLineWidth(1e6);
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  if (runs.size() == 1 && runs.front().glyphIndexes().size() == 1 &&
      runs.front().rawFont().familyName() == base_->familyName())
    glyph = runs.front().glyphIndexes().front();
  names_.emplace(name, glyph);
  return glyph;
}

std::optional<QtIconGlyphs::Glyph> QtIconGlyphs::glyph(const std::string& name, double pixelSize, int dpi) {
  const QRawFont* font = base();
  if (font == nullptr) return std::nullopt;
  const std::optional<quint32> index = shape(name);
  if (!index) return std::nullopt;
  // The size toQFont's point size makes on this device.
  const double size = fontEnginePixelSize(std::max(0.1, pixelSize * 72.0 / dpi), dpi);
  auto sized = sizes_.find(size);
  if (sized == sizes_.end()) {
    QRawFont copy = *font;
    copy.setPixelSize(size);
    sized = sizes_.emplace(size, copy).first;
  }
  Glyph out;
  out.run.setRawFont(sized->second);
  out.run.setGlyphIndexes({*index});
  out.run.setPositions({QPointF(0, 0)});
  out.ascent = sized->second.ascent();
  out.descent = sized->second.descent();
  return out;
}

}  // namespace kit::qt
