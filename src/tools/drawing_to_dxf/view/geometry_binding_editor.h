// The binding editor under the geometry inspection: points or edges picked on the preview tied to a
// parameter of the first picked point's shape, as a dimension (a typed nominal value or a reading or drawn
// dimension of the document, with an optional tolerance) or as a constraint (new, or correcting one of the
// document's). Saving sends one bindGeometry request; the editor stays busy until the binding changes.
// GeometryBindingState is its data.
//
//   GeometryBindingState s(document, anchors);
//   s.chooseParameter("radius"); s.typeValue("12,5"); s.confirm(true);
//   const GeometryBindingState::Applied a = s.apply();  // a.payload, or a.errorKey
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/json/json.h"
#include "kit/ui/widget.h"
#include "src/tools/drawing_to_dxf/view/geometry_preview.h"
#include "src/tools/geometry/geometry_document.h"

namespace talvaris::drawing_to_dxf {

inline constexpr const char* kBindingKinds[] = {"dimension",     "equal",      "distance", "position",
                                                "sum",           "horizontal", "vertical", "parallel",
                                                "perpendicular", "concentric", "symmetric"};
inline constexpr const char* kBindingUnits[] = {"mm", "cm", "m", "in", "deg", "rad", "ratio"};

class GeometryBindingState {
 public:
  GeometryBindingState(kit::Json document, std::vector<GeometryPreviewAnchor> anchors);

  // Dimension, distance, position, sum and symmetric carry a value and a unit.
  static bool valueKind(std::string_view kind);
  static bool angular(std::string_view parameter);

  // The first feature of the first anchor's feature id; null without one.
  const kit::Json& target() const;
  // The target's parameter names by its kind (a polygon's x0, y0... by its vertex count).
  std::vector<std::string> parameters() const;
  // The readings a dimension can take its value from, in order: "value:" + a record id (a feature
  // parameter that is not rejected) and "dimension:" + a dimension id.
  const std::vector<std::pair<std::string, kit::Json>>& sources() const { return sources_; }
  // The parameter shown: the chosen one when offered, else the first.
  std::optional<std::string> parameter() const;

  // A new kind clears the source, the corrected constraint and the confirmation.
  void chooseKind(const std::string& kind);
  void chooseParameter(const std::string& name) { parameter_ = name; }
  // A source brings its tolerance and unit ("manual": empty deviations, mm); the confirmation clears.
  void chooseSource(const std::string& key);
  void chooseConstraint(std::optional<std::string> id) { constraintId_ = std::move(id); }
  void chooseUnit(const std::string& unit) { unit_ = unit; }
  void confirm(bool ticked) { confirmed_ = ticked; }
  void typeValue(std::string text) { value_ = std::move(text); }
  void typeMinus(std::string text) { minus_ = std::move(text); }
  void typePlus(std::string text) { plus_ = std::move(text); }

  // The bindGeometry payload, or the refusal's text key ("bindingRequired", "bindingToleranceInvalid").
  struct Applied {
    std::optional<kit::Json> payload;
    std::optional<std::string> errorKey;
  };
  Applied apply() const;

  const std::string& kind() const { return kind_; }
  const std::string& source() const { return source_; }
  const std::string& unit() const { return unit_; }
  const std::optional<std::string>& constraintId() const { return constraintId_; }
  bool confirmed() const { return confirmed_; }
  const std::string& value() const { return value_; }
  const std::string& minus() const { return minus_; }
  const std::string& plus() const { return plus_; }

 private:
  kit::Json document_;
  std::vector<GeometryPreviewAnchor> anchors_;
  std::vector<std::pair<std::string, kit::Json>> sources_;
  std::string kind_ = "dimension";
  std::string source_ = "manual";
  std::string unit_ = "mm";
  std::optional<std::string> parameter_;
  std::optional<std::string> constraintId_;
  bool confirmed_ = false;
  std::string value_, minus_, plus_;
};

class GeometryBindingEditor final : public kit::ui::StatefulWidget {
 public:
  struct Inputs {
    geometry::GeometryDocument document;
    std::vector<GeometryPreviewAnchor> anchors;
    std::string locale;
    std::function<void(const kit::Json& envelope)> onSubmit;
    std::function<void()> onChanged;
    // The screen's binding counter: a save keeps the editor busy until it moves.
    std::int64_t bindingGeneration = 0;
  };
  explicit GeometryBindingEditor(Inputs inputs) : in(std::move(inputs)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const Inputs in;
};

}  // namespace talvaris::drawing_to_dxf
