// The trace result view.
#include "src/tools/drawing_to_dxf/view/drawing_presentation.h"

#include "kit/paint/canvas.h"
#include "kit/paint/path.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/rgba_image.h"
#include "kit/ui/stack.h"
#include "kit/ui/text.h"
#include "kit/ui/visibility.h"
#include "kit/ui/zoom_pan_viewer.h"
#include "src/tools/drawing_to_dxf/drawing_input.h"
#include "src/tools/drawing_to_dxf/drawing_messages.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::drawing_to_dxf {

namespace {

using namespace screen_names;

// Keeps the facts read from the result, so a rebuild for a new language or theme does not parse
// the payload and decode the raster again. The widget still supplies the language and the export
// callback on each build.
class DrawingResultState final : public ui::State<DrawingResultView> {
 protected:
  void initState() override { read(); }
  // Compares the result pointers, not the payloads: a new result object is read again even when
  // its content is equal, and the same object is not.
  void didUpdateWidget(const DrawingResultView& old) override {
    if (old.binding.result != widget().binding.result) read();
  }

  WidgetPtr build(ui::BuildContext& context) override {
    const material::ThemeData& theme = material::Theme::of(context);
    const std::string& language = widget().languageCode;
    const auto text = [&](std::string value,
                          std::optional<kit::ui::TextStyle> style = std::nullopt) -> WidgetPtr {
      return make<ui::Text>(std::move(value), ui::TextOptions{.style = style});
    };
    const auto spaced = [](WidgetPtr child) {
      return make<ui::Padding>(ui::EdgeInsets::only(0, 0, 0, 12), std::move(child));
    };
    ui::WidgetList children;
    children.push_back(spaced(text(drawingMessage("compare", language), theme.textTheme.titleLarge)));
    // The cast keeps the division in doubles. A raster of 40 by 30 gives 1.33, while integer
    // division would give 1 and squash the preview.
    const double aspect = static_cast<double>(facts_.rasterWidth) / facts_.rasterHeight;
    // The box takes the raster's proportions, so the image and the painter stretch x and y by the
    // same factor and stay aligned. Both layers sit inside the viewer and so zoom and pan
    // together, and the clip cuts what the zoom pushes past the box.
    children.push_back(spaced(make<ui::AspectRatio>(
        aspect,
        make<ui::ClipRect>(make<ui::ZoomPanViewer>(
            ui::keyed<ui::GestureDetector>(
                ui::Key("drawing-preview"), ui::GestureDetector::Callbacks{},
                make<ui::Stack>(
                    ui::WidgetList{
                        ui::SizedBox::expand(
                            make<ui::RgbaImage>(facts_.rgba, facts_.rasterWidth, facts_.rasterHeight)),
                        ui::SizedBox::expand(make<ui::CustomPaint>(std::make_shared<DrawingOverlayPainter>(
                            facts_.rasterWidth, facts_.rasterHeight, facts_.contours)))},
                    ui::Alignment::topLeft(), ui::StackFit::expand)),
            ui::ZoomPanOptions{.maxScale = 12})))));
    children.push_back(
        spaced(ui::keyed<ui::Text>(ui::Key("drawing-scale-status"),
                                   drawingMessage(facts_.millimetres ? "mm" : "unitlessResult", language))));
    children.push_back(spaced(text(drawingMessage("warning", language))));
    if (facts_.frameSuspected) {
      kit::ui::TextStyle error = theme.textTheme.bodyMedium;
      error.color = theme.colorScheme.error;
      children.push_back(spaced(ui::keyed<ui::Text>(ui::Key("drawing-frame-warning"),
                                                    drawingMessage("backgroundRisk", language),
                                                    ui::TextOptions{.style = error})));
    }
    if (facts_.simplificationSkipped) {
      children.push_back(spaced(ui::keyed<ui::Text>(ui::Key("drawing-simplification-skipped"),
                                                    drawingMessage("simplificationSkipped", language))));
    }
    // These counts come from the payload's metrics, not from the size of the contours drawn above.
    children.push_back(
        spaced(text(drawingMessage("counts", language) + ": " + std::to_string(facts_.contourCount) + " / " +
                    std::to_string(facts_.vertexCount))));
    children.push_back(
        spaced(text(drawingMessage("duration", language) + ": " + std::to_string(facts_.durationMs))));
    // An empty exportResult is how a host says that it cannot save. The note then takes the
    // button's place, so the view ends with one or the other.
    if (!widget().binding.exportResult) {
      children.push_back(
          ui::keyed<ui::Text>(ui::Key("drawing-no-export"), drawingMessage("noPort", language)));
    } else {
      // The column stretches its children, so Align holds the button at the left. The callback
      // owns a copy of exportResult and does not reach back into the state when it is tapped.
      children.push_back(make<ui::Align>(
          ui::keyed<material::FilledButton>(
              ui::Key("drawing-export"), drawingMessage("download", language),
              material::ButtonOptions{
                  .onPressed = [exportResult = widget().binding.exportResult] { exportResult(); },
                  .icon = make<ui::Icon>("download", ui::IconOptions{.size = 18})}),
          ui::Alignment::centerLeft()));
    }
    return ui::keyed<material::Card>(
        ui::Key("drawing-result"),
        make<ui::Column>(std::move(children),
                         ui::FlexOptions{.crossAxisAlignment = ui::CrossAxisAlignment::stretch,
                                         .mainAxisSize = ui::MainAxisSize::min}),
        material::CardOptions{.padding = ui::EdgeInsets::all(16)});
  }

 private:
  // The binding must hold a result, because the pointer is followed without a check, both on the
  // first build and on an update.
  void read() { facts_ = DrawingResultFacts::of(widget().binding.result->payload()); }
  DrawingResultFacts facts_;
};

}  // namespace

// Undoes the output's scale and its upward y axis to get back to raster pixels, then rebuilds the
// tool's input to recover what the payload does not state directly: the decoded pixels, the frame
// judgement and whether simplification was skipped.
DrawingResultFacts DrawingResultFacts::of(const Json& payload) {
  DrawingResultFacts facts;
  facts.rasterWidth = static_cast<int>(payload["rasterWidth"].asInt());
  facts.rasterHeight = static_cast<int>(payload["rasterHeight"].asInt());
  // Output units per raster pixel. Each coordinate is divided by it below, so it must not be 0.
  const double scale = payload["scale"].asDouble();
  auto contours = std::make_shared<std::vector<Contour>>();
  for (const Json& entry : payload["geometry"].elements()) {
    Contour contour;
    contour.reserve(entry["points"].size());
    for (const Json& point : entry["points"].elements()) {
      // The output counts y from the bottom, the raster from the top. With a scale of 0.5 and a
      // height of 40, the point (5, 18) becomes x = 10 and y = 40 - 36 = 4.
      contour.push_back({point[0].asDouble() / scale, facts.rasterHeight - point[1].asDouble() / scale});
    }
    contours->push_back(std::move(contour));
  }
  facts.contours = std::move(contours);
  // A unit other than "mm" counts as unitless, both for the scale line and for the input rebuilt
  // below.
  facts.millimetres = payload["units"] == Json("mm");
  const Json& parameters = payload["parameters"];
  kit::JsonObjectBuilder input;
  // The threshold and the tolerance sit under "parameters" in the output but at the top level of
  // the input, so they are moved up here.
  input.set("raster", payload["raster"])
      .set("source", payload["source"])
      .set("threshold", parameters["threshold"])
      .set("simplificationPx", parameters["simplificationPx"])
      .set("unitless", !facts.millimetres)
      .set("calibration", payload["calibration"]);
  // One decode serves the frame judgement and the preview.
  const DrawingInput echo = DrawingInput::parse(input.build());
  facts.frameSuspected = echo.backgroundFrameSuspected();
  facts.rgba = echo.rgba;
  facts.contourCount = payload["metrics"]["contours"].asInt();
  facts.vertexCount = payload["metrics"]["vertices"].asInt();
  facts.durationMs = payload["metrics"]["durationMs"].asInt();
  // Worked out from the tolerance and the count. The comparison is strict, so a drawing with
  // exactly the limit is not reported, while 4,004 vertices with a tolerance of 1 are.
  facts.simplificationSkipped =
      echo.simplificationPx > 0 && facts.vertexCount > static_cast<std::int64_t>(kMaxSimplifiedPoints);
  return facts;
}

// Returns before the divisions below when a raster side is 0 or negative, and before following a
// null contour list.
void DrawingOverlayPainter::paint(ui::Canvas& canvas, ui::Size size) const {
  if (rasterWidth_ <= 0 || rasterHeight_ <= 0 || !contours_) return;
  // Box units per raster pixel. In a box 600 wide, a raster of 120 gives 5, so a corner at x = 30
  // is drawn at 150.
  const double sx = size.width / rasterWidth_;
  const double sy = size.height / rasterHeight_;
  ui::Path path;
  // All contours go into one path as separate closed loops and are stroked in a single call. An
  // empty contour is skipped because its first point is read for moveTo.
  for (const Contour& contour : *contours_) {
    if (contour.empty()) continue;
    path.moveTo({contour[0].x * sx, contour[0].y * sy});
    for (std::size_t k = 1; k < contour.size(); ++k) path.lineTo({contour[k].x * sx, contour[k].y * sy});
    path.close();
  }
  canvas.drawPath(
      path,
      ui::Paint{.color = ui::Color::fromRgb(208, 0, 64), .style = ui::PaintStyle::stroke, .strokeWidth = 1});
}

std::unique_ptr<ui::StateBase> DrawingResultView::createState() const {
  return std::make_unique<DrawingResultState>();
}

}  // namespace talvaris::drawing_to_dxf
