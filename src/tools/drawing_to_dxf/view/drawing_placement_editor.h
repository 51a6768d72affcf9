// The hole-placement editor of the reconstruction review: where a hole lies on its rectangular base, as a
// distance along one axis from one edge of the outline, to the hole's centre or edge. The distance comes
// from a proposed reading, is typed, or is picked on the drawing (the review hands the pick back as
// `placementPreview`); a hole the drawing centres is confirmed with one button. Sends "bindGeometry" kind
// "placement" (or "applyAnswer" "confirm" for the centring) through `onSubmit`, and publishes every choice
// as a DrawingPlacementPreview, which the review draws.
//
//   make<DrawingPlacementEditor>(DrawingPlacementEditor::Inputs{.document = doc, .question = q,
//                                                             .locale = "en", .onSubmit = submit});
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/ui/widget.h"
#include "src/tools/drawing_to_dxf/view/drawing_dimension_overlay.h"

namespace talvaris::drawing_to_dxf {

using DrawingFailureKeys = std::span<const std::pair<std::string_view, std::string_view>>;
// The text key of a failed answer: the key of the last issue of a ToolExecutionFailure whose code `keys`
// lists, else "serviceError" (any other failure, or no listed code).
std::string drawingAnswerFailureKey(std::exception_ptr error, DrawingFailureKeys keys);
// The placement editor's text of a failed request ("placementNeedsGeometry", "required", "bindingStale",
// else "serviceError").
std::string drawingPlacementFailureKey(std::exception_ptr error);
// Sends an editor's request through `submit`; the failure it ended with, or none.
kit::Future<std::exception_ptr> drawingAnswerSent(std::function<kit::Future<void>(const kit::Json&)> submit,
                                                  kit::Json request);

class DrawingPlacementEditor final : public kit::ui::StatefulWidget {
 public:
  struct Inputs {
    kit::Json document;  // the review's current document map
    kit::Json question;
    std::string locale;
    // None: read-only, every control disabled and nothing sent.
    std::function<kit::Future<void>(const kit::Json& envelope)> onSubmit;
    std::function<void()> onChanged;
    std::function<void()> onFocus;
    std::optional<DrawingPlacementPreview> placementPreview;
    std::function<void(const DrawingPlacementPreview&)> onPlacementPreviewChanged;
    std::function<void()> onPlacementPick;
    // Raised by every binding the host hands over: a sent request keeps the editor busy until it changes.
    std::int64_t bindingGeneration = 0;
  };
  explicit DrawingPlacementEditor(Inputs inputs) : in(std::move(inputs)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const Inputs in;
};

}  // namespace talvaris::drawing_to_dxf
