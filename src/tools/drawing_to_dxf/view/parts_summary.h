// The parts summary of the review: what the engine found on the source (the candidate regions, the holes
// in each and the quantities read from annotations, with their evidence), read from the first feature's
// recognition source layout. Read-only; nothing without a usable layout (schemaVersion the integer 1).
//
//   make<DrawingPartsSummary>(document.document(), "pl", [this] { chooseRegion(); });
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "kit/ui/widget.h"

namespace talvaris::drawing_to_dxf {

// features[0].options.recognition.sourceLayout when every step has its type and schemaVersion is 1.
std::optional<kit::Json> drawingSourceLayout(const kit::Json& document);
// Four finite numbers, left and top at least 0, width and height above 0.
std::optional<std::array<double, 4>> drawingPreviewBounds(const kit::Json& value);

struct PartsHoles {
  bool known = false;  // false: a list of at most 200 maps was not there
  std::size_t count = 0;
  std::vector<std::string> chips;  // "2 × Circle", by label in first-met order
};
PartsHoles partsHolesSummary(const kit::Json& holes, const std::string& locale);
// "Detected quantity: 2.0 …" or the unknown text for a count that is not a whole 1..10,000.
std::string partsQuantityLine(const kit::Json& proposal, const std::string& locale);
// The first of the first 8 evidence entries "<sourceId>#l,t,w,h" that gives bounds.
std::optional<std::array<double, 4>> partsQuantityEvidence(const kit::Json& proposal,
                                                           const std::string& sourceId);
// The label of a shape or hole kind (eight kinds have one, any other reads previewUnknown).
std::string partsKindLabel(const kit::Json& kind, const std::string& locale);

class DrawingPartsSummary final : public kit::ui::StatelessWidget {
 public:
  DrawingPartsSummary(kit::Json document, std::string locale, std::function<void()> onChooseRegion = {})
      : document(std::move(document)), locale(std::move(locale)), onChooseRegion(std::move(onChooseRegion)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const kit::Json document;
  const std::string locale;
  const std::function<void()> onChooseRegion;
};

}  // namespace talvaris::drawing_to_dxf
