// The sheet designer's painters: SheetPainter draws the flat part (the part filled with its holes open,
// every contour outlined, the selection emphasised, a selected hole's position from the part's left and
// bottom edges, the picked vertex or edge, an outline being drawn and the part's size) and owns the 2D fit
// and the hit test; SheetSolidPainter draws the outline extruded by the thickness, turned by the view angle,
// far walls first. Both read a SheetPreview: the specification with its contours, made once per draft
// revision.
//
//   auto preview = SheetPreview::of(draft.data());
//   SheetPainter(preview, {.selection = "cut_1"}).paint(canvas, size);
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "kit/paint/canvas.h"
#include "kit/ui/custom_paint.h"
#include "src/tools/sheet_metal/sheet_live_dimensions.h"
#include "src/tools/sheet_metal/sheet_profile_view.h"

namespace talvaris::sheet_metal {

// A specification and its drawing contours and bounds, computed once; each contour's path is the polygon
// of its sampled points (12 per radian of arc, 64 per circle).
class SheetPreview {
 public:
  static std::shared_ptr<const SheetPreview> of(kit::Json specification);
  const kit::Json& specification() const { return specification_; }
  const std::vector<SheetContour>& contours() const { return contours_; }
  // The outer's bounds (sheetBounds).
  const kit::ui::Rect& bounds() const { return bounds_; }
  // Every contour in one even-odd path: the part with its holes open.
  const kit::ui::Path& partPath() const { return partPath_; }

  explicit SheetPreview(kit::Json specification);

 private:
  kit::Json specification_;
  std::vector<SheetContour> contours_;
  kit::ui::Rect bounds_;
  kit::ui::Path partPath_;
};

// The 2D fit: pixels per millimetre, sheet to canvas and back (20 px left, 25 px bottom margin, y up).
struct SheetCanvasMapping {
  kit::ui::Rect bounds;
  double scale = 1;
  double height = 0;

  static SheetCanvasMapping fit(const kit::ui::Rect& bounds, kit::ui::Size size);
  kit::ui::Offset toCanvas(kit::ui::Offset sheet) const;
  kit::ui::Offset toSheet(kit::ui::Offset canvas) const;
};

struct SheetPaintOptions {
  // A contour id, or "pattern:" and a pattern id (all its members).
  std::optional<std::string> selection{};
  // Position dimensions to the selected contour's lower-left corner instead of its centre.
  bool edgeReference = false;
  // An outline being drawn, in sheet millimetres.
  std::vector<kit::ui::Offset> outline{};
  // The live dimensions of a constructed part (sheet millimetres), drawn instead of a selected hole's
  // position; a leader runs thin from `leaderFrom` to the line's start.
  std::optional<std::vector<SheetDimension>> dimensions{};
  // The picked vertex (a ring) or edge (its segment traced, a dot at the picked point).
  std::optional<SheetCanvasPick> pick{};
  // The language of the sizes written on the drawing.
  std::string language = "en";
};

class SheetPainter final : public kit::ui::CustomPainter {
 public:
  SheetPainter(std::shared_ptr<const SheetPreview> preview, SheetPaintOptions options = {})
      : preview_(std::move(preview)), options_(std::move(options)) {}
  void paint(kit::ui::Canvas& canvas, kit::ui::Size size) const override;
  bool shouldRepaint(const kit::ui::CustomPainter&) const override { return true; }
  // The id of the last contour whose path holds the canvas point; none outside every contour.
  std::optional<std::string> hit(kit::ui::Offset point, kit::ui::Size size) const;
  SheetCanvasMapping mapping(kit::ui::Size size) const;

 private:
  bool isSelected(const std::string& id) const;
  std::shared_ptr<const SheetPreview> preview_;
  SheetPaintOptions options_;
};

// One wall of the extruded outline: its screen quadrilateral and depth.
struct SheetWall {
  std::array<kit::ui::Offset, 4> corners;
  double depth = 0;
  bool hole = false;
};

class SheetSolidPainter final : public kit::ui::CustomPainter {
 public:
  SheetSolidPainter(std::shared_ptr<const SheetPreview> preview, double angle)
      : preview_(std::move(preview)), angle_(angle) {}
  void paint(kit::ui::Canvas& canvas, kit::ui::Size size) const override;
  bool shouldRepaint(const kit::ui::CustomPainter&) const override { return true; }
  // The walls in drawing order (far first); empty without contours or a positive thickness.
  std::vector<SheetWall> walls(kit::ui::Size size) const;

 private:
  std::shared_ptr<const SheetPreview> preview_;
  double angle_;
};

// Draws walls as they are (the reference of the 3D repaint's benchmark).
void paintSheetWalls(kit::ui::Canvas& canvas, const std::vector<SheetWall>& walls);

// "12.50": a length with exactly two decimals in the language's figures ("12,50" in Polish and German).
std::string sheetTwoDecimals(double value, std::string_view language);

}  // namespace talvaris::sheet_metal
