// Test rasters and the drawing fixture.
#include "src/tools/drawing_to_dxf/testing/drawing_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"

namespace talvaris::drawing_to_dxf::testing {

// Turns an ink test on pixel coordinates into RGBA bytes, wraps such bytes into JSON inputs and
// draws one large fixed test drawing. The drawing starts as one bit per pixel in a Canvas:
// makeFixture sets and clears shapes on it in order, and fixture() keeps the finished canvas for
// the rest of the run. drawingFixtureRgba passes that canvas through rasterOf, while
// drawingFixtureInkPixels counts its bits directly, so both answers come from the same pixels. The
// canvas, its readers and the byte layout share one row-major order.
std::string rasterOf(int width, int height, const std::function<bool(int x, int y)>& ink) {
  std::string rgba(static_cast<std::size_t>(width) * height * 4, '\0');
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const char value = ink(x, y) ? '\0' : '\xFF';
      const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
      rgba[at] = rgba[at + 1] = rgba[at + 2] = value;
      rgba[at + 3] = '\xFF';
    }
  }
  return rgba;
}

kit::Json artifactJson(const std::string& id, const std::string& name, const std::string& mime,
                       const std::string& bytes) {
  return kit::Json::object({{"artifactId", id},
                            {"safeFileName", name},
                            {"mimeType", mime},
                            {"sha256", kit::sha256Hex(std::string_view(bytes))},
                            {"byteLength", static_cast<std::int64_t>(bytes.size())}});
}

// Width and height go into both the raster and the source map, so the two agree. The caller keeps
// rgba at width * height * 4 bytes, as rasterOf returns it.
kit::Json traceInput(int width, int height, const std::string& rgba, const TraceOptions& options) {
  kit::JsonObjectBuilder input;
  input
      .set("raster",
           kit::Json::object({{"width", width}, {"height", height}, {"rgbaBase64", kit::base64Encode(rgba)}}))
      .set("threshold", options.threshold)
      .set("simplificationPx", options.simplificationPx)
      .set("source",
           kit::Json::object(
               {{"sha256", std::string(64, 'a')}, {"format", "png"}, {"width", width}, {"height", height}}));
  // An option that does not apply leaves its key out, rather than writing false or null.
  if (options.unitless) input.set("unitless", true);
  if (!options.calibration.isNull()) input.set("calibration", options.calibration);
  return input.build();
}

namespace {

// 5 x 7 block letters, one row of bits per line (the high bit leftmost).
struct Glyph {
  char letter;
  std::uint8_t rows[7];
};
// Holds just the characters that makeFixture letters; new wording may need new glyphs.
constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}}, {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}}, {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}}, {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}};

class Canvas {
 public:
  Canvas() : ink_(static_cast<std::size_t>(kFixtureSide) * kFixtureSide, false) {}
  void set(int x, int y, bool value) {
    // Clips at the border, so shapes may overhang; without it x = -1 would land in the row above.
    if (x >= 0 && y >= 0 && x < kFixtureSide && y < kFixtureSide)
      ink_[static_cast<std::size_t>(y) * kFixtureSide + x] = value;
  }
  // The far edges are exclusive: box(120, 140, 900, 760) fills 780 x 620 pixels, and boxes that
  // share an edge neither overlap nor leave a gap.
  void box(int x0, int y0, int x1, int y1, bool value = true) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) set(x, y, value);
    }
  }
  void disc(double cx, double cy, double r, bool value) {
    // The extra pixel on each side makes up for the cast's truncation; the distance test below
    // picks the real pixels, measured at their centres.
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y) {
      for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
        if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r) set(x, y, value);
      }
    }
  }
  // A straight stroke of the given width from (x0, y0) to (x1, y1).
  void line(double x0, double y0, double x1, double y1, double width) {
    const double length = std::hypot(x1 - x0, y1 - y0);
    // Stamps overlapping discs half a pixel apart, which gives round ends that reach width / 2
    // past both points. The points must differ, since length is a divisor.
    for (double t = 0; t <= length; t += 0.5) {
      disc(x0 + (x1 - x0) * t / length, y0 + (y1 - y0) * t / length, width / 2, true);
    }
  }
  void text(int x, int y, int cell, std::string_view letters) {
    for (char letter : letters) {
      for (const Glyph& glyph : kGlyphs) {
        if (glyph.letter != letter) continue;
        for (int row = 0; row < 7; ++row) {
          for (int column = 0; column < 5; ++column) {
            // Column 0 reads bit 4: 0x12 is 10010, so columns 0 and 3 are inked.
            if ((glyph.rows[row] >> (4 - column)) & 1)
              box(x + column * cell, y + row * cell, x + (column + 1) * cell, y + (row + 1) * cell);
          }
        }
      }
      // Five columns plus one blank. A character with no glyph, such as the space, still advances.
      x += 6 * cell;
    }
  }
  bool at(std::size_t pixel) const { return ink_[pixel]; }

 private:
  std::vector<bool> ink_;
};

Canvas makeFixture() {
  // Order matters: a later shape overwrites earlier pixels, so each hole is cut after its plate is
  // filled.
  Canvas canvas;
  // Three plates with holes: a plate with a bolt circle, a flange with slots, a bracket with a square cut.
  canvas.box(120, 140, 900, 760);
  canvas.disc(510, 450, 140, false);
  // Eight holes, 45 degrees apart on a radius of 230; the first is centred at (740, 450).
  for (int k = 0; k < 8; ++k) {
    const double angle = k * 3.14159265358979 / 4;
    canvas.disc(510 + 230 * std::cos(angle), 450 + 230 * std::sin(angle), 28, false);
  }
  canvas.box(1100, 160, 1900, 560);
  for (int k = 0; k < 4; ++k) {
    // A slot is a cleared box with a disc at each end: the first spans x 1140 to 1280, and the
    // next starts at 1320.
    canvas.box(1160 + k * 180, 260, 1260 + k * 180, 300, false);
    canvas.disc(1160 + k * 180, 280, 20, false);
    canvas.disc(1260 + k * 180, 280, 20, false);
  }
  canvas.disc(1500, 440, 60, false);
  canvas.box(1100, 700, 1500, 1300);
  canvas.box(1500, 1100, 1900, 1300);
  canvas.box(1220, 820, 1380, 980, false);
  canvas.disc(1800, 1200, 40, false);
  // An outline drawn as lines (its strokes have two outlines), and lines of several widths and angles.
  canvas.line(140, 900, 900, 900, 6);
  canvas.line(900, 900, 900, 1500, 6);
  canvas.line(900, 1500, 140, 1500, 6);
  canvas.line(140, 1500, 140, 900, 6);
  canvas.line(200, 960, 840, 1440, 3);
  canvas.line(200, 1440, 840, 960, 9);
  // Widths run from 2 to 7 and the slope changes with k: the end lies 40 - 10 * k below the start,
  // so k = 4 is level and k = 5 rises.
  for (int k = 0; k < 6; ++k) canvas.line(160, 1600 + k * 40, 1000 + k * 120, 1640 + k * 30, 2 + k);
  // Lettering of two sizes.
  canvas.text(140, 1880, 12, "PLATE A-2048");
  canvas.text(1100, 1400, 8, "BRACKET 40");
  canvas.text(1100, 1520, 4, "SLOTS 4 - DO NOT SCALE");
  return canvas;
}

// Drawn on the first call and then shared, read-only, by both public functions.
const Canvas& fixture() {
  static const Canvas canvas = makeFixture();
  return canvas;
}

}  // namespace

const std::string& drawingFixtureRgba() {
  static const std::string rgba = rasterOf(kFixtureSide, kFixtureSide, [](int x, int y) {
    return fixture().at(static_cast<std::size_t>(y) * kFixtureSide + x);
  });
  return rgba;
}

std::size_t drawingFixtureInkPixels() {
  std::size_t count = 0;
  for (std::size_t p = 0; p < static_cast<std::size_t>(kFixtureSide) * kFixtureSide; ++p)
    count += fixture().at(p) ? 1 : 0;
  return count;
}

}  // namespace talvaris::drawing_to_dxf::testing
