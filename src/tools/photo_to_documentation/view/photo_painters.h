// The photo scene's two painters: the source overlay over the working photo (the analysed objects' boxes,
// the chosen one in orange, the reference, check and crop points numbered and joined) and the contour
// preview of a calibrated document (its polylines fitted into the box, y up, holes in orange).
//
//   make<kit::ui::CustomPaint>(std::make_shared<PhotoContourPreview>(document), kit::ui::Size{w, 260});
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "kit/ui/custom_paint.h"

namespace talvaris::photo_to_documentation {

struct PhotoPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const PhotoPoint&, const PhotoPoint&) = default;
};

class PhotoSourceOverlay final : public kit::ui::CustomPainter {
 public:
  struct Marks {
    int width = 1;  // the working image, pixels
    int height = 1;
    std::vector<PhotoPoint> reference;
    std::vector<PhotoPoint> check;
    std::vector<PhotoPoint> crop;
    std::vector<kit::Json> objects;  // {"index", "boundsPx": [x, y, w, h]}
    std::optional<std::int64_t> chosenIndex;
  };
  explicit PhotoSourceOverlay(Marks marks) : marks_(std::move(marks)) {}
  void paint(kit::ui::Canvas& canvas, kit::ui::Size size) const override;
  // The scene rebuilds it with every change.
  bool shouldRepaint(const CustomPainter&) const override { return true; }

 private:
  Marks marks_;
};

class PhotoContourPreview final : public kit::ui::CustomPainter {
 public:
  explicit PhotoContourPreview(kit::Json document) : document_(std::move(document)) {}
  void paint(kit::ui::Canvas& canvas, kit::ui::Size size) const override;
  // Only another document hash changes the picture.
  bool shouldRepaint(const CustomPainter& old) const override;

 private:
  kit::Json document_;
};

}  // namespace talvaris::photo_to_documentation
