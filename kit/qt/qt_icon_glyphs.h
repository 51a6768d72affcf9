// Icons drawn as the icon font's glyphs: each name is shaped once (the font's ligature turns it into one
// glyph), and each size is a copy of one font engine. Qt would shape the name at every draw and set up a new
// engine for every size, each with a font-configuration match of its own.
//
//   kit::qt::QtIconGlyphs icons;                       // one per host, used while its QApplication lives
//   kit::qt::QPainterCanvas canvas(painter, &icons);   // icons on this canvas are drawn from it
#pragma once

#include <QGlyphRun>
#include <QRawFont>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "kit/qt/qt_icon_ligatures.h"

namespace kit::qt {

// Needs a QGuiApplication and the main thread.
class QtIconGlyphs {
 public:
  struct Glyph {
    QGlyphRun run;  // the one glyph, at the baseline's origin
    double ascent = 0;
    double descent = 0;
  };

  // `name` at the pixel size Qt loads the icon font of `pixelSize` logical pixels at on a device of `dpi`;
  // none when the icon font is not available or does not make the name one glyph of its own.
  std::optional<Glyph> glyph(const std::string& name, double pixelSize, int dpi);

 private:
  const QRawFont* base();
  std::optional<quint32> shape(const std::string& name);

  std::optional<QRawFont> base_;  // an invalid font once the icon font was found missing
  std::optional<IconLigatures> ligatures_;
  std::map<double, QRawFont> sizes_;
  std::unordered_map<std::string, std::optional<quint32>> names_;
};

// The pixel size Qt's font database makes a font of `points` points at `dpi` with.
double fontEnginePixelSize(double points, int dpi);

}  // namespace kit::qt
