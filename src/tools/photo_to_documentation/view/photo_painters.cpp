// The photo scene's painters.
#include "src/tools/photo_to_documentation/view/photo_painters.h"

#include <algorithm>
#include <string>

#include "kit/json/readers.h"
#include "kit/paint/canvas.h"
#include "kit/paint/path.h"

namespace talvaris::photo_to_documentation {

namespace {

using kit::Json;
using kit::ui::Color;
using kit::ui::Offset;
using kit::ui::Paint;
using kit::ui::PaintStyle;

// Maps stored coordinates to canvas positions and issues the draw commands for the photo's marks
// and for the calibrated contours. The overlay scales x and y separately, from working-image
// pixels to the painted size, and draws boxes first, then the point sets over them. The contour
// preview walks the entities twice: once to find the bounds of all vertices, once to draw them
// with a single scale. Both methods are const and work from data handed over at construction.
constexpr Color kOrange = Color::fromRgb(0xFF, 0x8C, 0x00);
constexpr Color kCyan = Color::fromRgb(0x00, 0xBC, 0xD4);
constexpr Color kBlue = Color::fromRgb(0x1E, 0x63, 0xE9);
constexpr Color kGreen = Color::fromRgb(0x2E, 0x9D, 0x44);
constexpr Color kRed = Color::fromRgb(0xE5, 0x39, 0x35);

Paint stroke(Color color, double width) {
  return Paint{.color = color, .style = PaintStyle::stroke, .strokeWidth = width};
}

}  // namespace

void PhotoSourceOverlay::paint(kit::ui::Canvas& canvas, kit::ui::Size size) const {
  // A 200 × 100 image painted at 400 × 200 gives factors of 2, so the point (100, 50) lands at
  // (200, 100). The lower bound of 1 keeps a zero image size from dividing by zero.
  const double sx = size.width / std::max(1, marks_.width);
  const double sy = size.height / std::max(1, marks_.height);
  for (const Json& object : marks_.objects) {
    const Json& b = object["boundsPx"];
    if (!b.isArray() || b.size() != 4) continue;
    const double left = b[0].asDouble() * sx, top = b[1].asDouble() * sy;
    // The match is by the object's own "index" field, not its place in the list. Without a chosen
    // index no box is highlighted.
    const bool chosen = marks_.chosenIndex && kit::json::intIfWithin(object["index"]) == *marks_.chosenIndex;
    canvas.drawRect(kit::ui::Rect::fromLTWH(left, top, b[2].asDouble() * sx, b[3].asDouble() * sy),
                    chosen ? stroke(kOrange, 4) : stroke(kCyan, 1));
  }
  const std::pair<const std::vector<PhotoPoint>*, Color> sets[] = {
      {&marks_.reference, kBlue}, {&marks_.check, kGreen}, {&marks_.crop, kRed}};
  for (const auto& [points, color] : sets) {
    std::vector<Offset> mapped;
    // Numbering restarts at 1 in each set, so the colour tells equal numbers apart.
    for (std::size_t i = 0; i < points->size(); ++i) {
      const Offset at{(*points)[i].x * sx, (*points)[i].y * sy};
      mapped.push_back(at);
      canvas.drawCircle(at, 5, Paint{.color = color});
      // A dark backing keeps the white number legible on a light photo.
      const std::string number = std::to_string(i + 1);
      // The backing widens by 7 for each digit: 11 for "1", 18 for "10".
      canvas.drawRRect(
          kit::ui::RRect{
              kit::ui::Rect::fromLTWH(at.dx + 5, at.dy - 9, 4 + 7.0 * static_cast<double>(number.size()), 17),
              kit::ui::BorderRadius::circular(3)},
          Paint{.color = Color::black().withAlpha(0x99)});
      canvas.drawText(number, Offset{at.dx + 7, at.dy - 7},
                      kit::ui::TextStyle{.fontSize = 12, .color = Color::white()});
    }
    if (mapped.size() < 2) continue;
    kit::ui::Path line;
    line.addPolygon(mapped, false);
    canvas.drawPath(line, stroke(color, 2));
  }
}

void PhotoContourPreview::paint(kit::ui::Canvas& canvas, kit::ui::Size size) const {
  const Json& entities = document_["entities"];
  if (!entities.isArray()) return;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  // Lets the first vertex set all four bounds. Starting from the zeros instead would stretch a
  // part lying at x 100 to 200 back to x 0.
  bool any = false;
  for (const Json& entity : entities.elements()) {
    const Json& vertices = entity["geometry"]["vertices"];
    if (!vertices.isArray()) continue;  // not a polyline: nothing to draw
    for (const Json& v : vertices.elements()) {
      const double x = v[0].asDouble(), y = v[1].asDouble();
      minX = any ? std::min(minX, x) : x, maxX = any ? std::max(maxX, x) : x;
      minY = any ? std::min(minY, y) : y, maxY = any ? std::max(maxY, y) : y;
      any = true;
    }
  }
  if (!any) return;
  // The margin is 12 on each side, hence 24. Taking the smaller factor keeps the proportions, and
  // the floor of 1.0 on each span avoids dividing by zero for a flat contour.
  const double scale = std::min((size.width - 24) / std::max(maxX - minX, 1.0),
                                (size.height - 24) / std::max(maxY - minY, 1.0));
  for (const Json& entity : entities.elements()) {
    const Json& vertices = entity["geometry"]["vertices"];
    if (!vertices.isArray() || vertices.empty()) continue;
    std::vector<Offset> mapped;
    // Canvas y grows downwards, so the lowest vertex is placed 12 above the bottom edge and larger
    // y values move up from there.
    for (const Json& v : vertices.elements())
      mapped.push_back(
          {12 + (v[0].asDouble() - minX) * scale, size.height - 12 - (v[1].asDouble() - minY) * scale});
    kit::ui::Path outline;
    outline.addPolygon(mapped, true);
    canvas.drawPath(outline, stroke(entity["role"] == Json("hole") ? kOrange : kBlue, 2));
  }
}

bool PhotoContourPreview::shouldRepaint(const CustomPainter& old) const {
  // A painter of another type has no hash to compare, so it counts as changed.
  const auto* previous = dynamic_cast<const PhotoContourPreview*>(&old);
  return previous == nullptr || previous->document_["documentHash"] != document_["documentHash"];
}

}  // namespace talvaris::photo_to_documentation
