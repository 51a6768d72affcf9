// The painters on a recording canvas: boxes and point sets of the overlay, the chosen object by its index,
// one point without a line, two crop points as a line; the contour fitted with its one-millimetre spans,
// holes in orange, non-polyline entities skipped, and repaints by document hash.
#include "src/tools/photo_to_documentation/view/photo_painters.h"

#include <gtest/gtest.h>

#include "kit/paint/recording_canvas.h"
#include "src/tools/photo_to_documentation/photo_test_support.h"

namespace talvaris::photo_to_documentation {
namespace {

using kit::Json;
using kit::ui::CanvasCommand;
using kit::ui::RecordingCanvas;

std::vector<const CanvasCommand*> ofKind(const RecordingCanvas& canvas, CanvasCommand::Kind kind) {
  std::vector<const CanvasCommand*> found;
  for (const CanvasCommand& command : canvas.commands()) {
    if (command.kind == kind) found.push_back(&command);
  }
  return found;
}

TEST(PhotoSourceOverlay, DrawsBoxesAndNumberedPointSets) {
  PhotoSourceOverlay::Marks marks{
      .width = 200,
      .height = 100,
      .reference = {{100, 50}},
      .check = {},
      .crop = {{0, 0}, {200, 100}},
      .objects = {Json{{"index", 9}, {"boundsPx", Json::array({20, 10, 40, 20})}},
                  Json{{"index", 0}, {"boundsPx", Json::array({100, 50, 50, 25})}}},
      .chosenIndex = 0};
  RecordingCanvas canvas;
  PhotoSourceOverlay(marks).paint(canvas, {400, 200});
  const auto boxes = ofKind(canvas, CanvasCommand::Kind::rect);
  ASSERT_EQ(boxes.size(), 2u);
  // The chosen object is the one of index 0, second in the list.
  EXPECT_EQ(boxes[0]->paint.strokeWidth, 1);
  EXPECT_EQ(boxes[1]->paint.strokeWidth, 4);
  EXPECT_DOUBLE_EQ(boxes[1]->rect.left, 200);
  EXPECT_DOUBLE_EQ(boxes[1]->rect.top, 100);
  EXPECT_DOUBLE_EQ(boxes[1]->rect.right, 300);
  EXPECT_DOUBLE_EQ(boxes[1]->rect.bottom, 150);
  EXPECT_EQ(canvas.texts(), (std::vector<std::string>{"1", "1", "2"}));
  const auto dots = ofKind(canvas, CanvasCommand::Kind::oval);
  ASSERT_EQ(dots.size(), 3u);
  EXPECT_DOUBLE_EQ(dots[0]->rect.left, 195);  // radius 5 round (200, 100)
  // One reference point: no line; two crop points: one open line between them.
  const auto lines = ofKind(canvas, CanvasCommand::Kind::path);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->paint.strokeWidth, 2);
  EXPECT_EQ(lines[0]->paint.color, dots[1]->paint.color);
  // Each number on its dark backing.
  EXPECT_EQ(ofKind(canvas, CanvasCommand::Kind::rrect).size(), 3u);
  const auto text = ofKind(canvas, CanvasCommand::Kind::text);
  EXPECT_DOUBLE_EQ(text[0]->rect.left, 207);
  EXPECT_DOUBLE_EQ(text[0]->rect.top, 93);
}

Json documentWith(const Json& entities, const std::string& hash = "h") {
  return Json{{"entities", entities}, {"documentHash", hash}};
}

Json polyline(const char* role, std::initializer_list<std::pair<double, double>> points) {
  kit::JsonArrayBuilder vertices;
  for (const auto& [x, y] : points) vertices.push(Json::array({x, y}));
  return Json{{"role", role}, {"geometry", Json{{"vertices", std::move(vertices).build()}}}};
}

TEST(PhotoContourPreview, FitsTheContoursWithOneScaleAndTheirRoles) {
  struct Case {
    const char* name;
    Json document;
    std::size_t paths;
    double right;   // of the first path
    double bottom;  // of the first path
  };
  const std::vector<Case> cases = {
      // (300 - 24) / 100 and (200 - 24) / 50: the smaller, 2.76.
      {"a plate with a hole",
       documentWith(Json::array({polyline("outer", {{0, 0}, {100, 0}, {100, 50}, {0, 50}}),
                                 polyline("hole", {{40, 20}, {60, 20}, {60, 30}})})),
       2, 12 + 100 * 2.76, 188},
      // A y span of 0 counts as 1 mm: the scale is (300 - 24) / 100 against (200 - 24) / 1.
      {"all on one line", documentWith(Json::array({polyline("outer", {{0, 5}, {50, 5}, {100, 5}})})), 1, 288,
       188},
      // Spans under 1 mm: 176 px per millimetre, not blown up to the box.
      {"a tiny part", documentWith(Json::array({polyline("outer", {{0, 0}, {0.5, 0}, {0.5, 0.25}})})), 1,
       12 + 0.5 * 176, 188},
      {"a circle entity is skipped",
       documentWith(Json::array({Json{{"role", "hole"}, {"geometry", Json{{"center", Json::array({1, 1})}}}},
                                 polyline("outer", {{0, 0}, {10, 0}, {10, 10}})})),
       1, 12 + 10 * 17.6, 188},
      {"no entities", documentWith(Json::array()), 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingCanvas canvas;
    PhotoContourPreview(c.document).paint(canvas, {300, 200});
    const auto paths = ofKind(canvas, CanvasCommand::Kind::path);
    ASSERT_EQ(paths.size(), c.paths);
    if (paths.empty()) continue;
    EXPECT_NEAR(paths[0]->rect.right, c.right, 1e-9);
    EXPECT_NEAR(paths[0]->rect.bottom, c.bottom, 1e-9);
    if (c.paths == 2) EXPECT_NE(paths[0]->paint.color, paths[1]->paint.color);
  }
}

TEST(PhotoContourPreview, RepaintsOnlyForAnotherDocumentHash) {
  const Json entities = Json::array({polyline("outer", {{0, 0}, {1, 0}, {1, 1}})});
  const PhotoContourPreview first(documentWith(entities, "a"));
  EXPECT_FALSE(PhotoContourPreview(documentWith(Json::array(), "a")).shouldRepaint(first));
  EXPECT_TRUE(PhotoContourPreview(documentWith(entities, "b")).shouldRepaint(first));
  EXPECT_TRUE(PhotoSourceOverlay({}).shouldRepaint(PhotoSourceOverlay({})));
}

}  // namespace
}  // namespace talvaris::photo_to_documentation
