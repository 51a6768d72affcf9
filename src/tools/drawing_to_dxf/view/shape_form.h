// The shape form of the review: one feature's kind, role, base shape, options and numbers. ShapeFormModel
// holds its values and turns them into the engine request ("createDocument" for the first shape,
// "setFeature" after it); ShapeForm is the element. A press is busy until the review hands over the next
// binding, so a keyboard submit and a click send one request.
//
//   make<ShapeForm>(ShapeForm::Inputs{.document = doc, .feature = f, .existing = true, .locale = "de",
//                                     .onSubmit = send, .onChanged = changed});
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "kit/json/json.h"
#include "kit/ui/widget.h"

namespace talvaris::drawing_to_dxf {

inline constexpr const char* kShapeKinds[] = {"rectangle", "circle", "hole",   "line",    "ellipse", "arc",
                                              "polygon",   "slot",   "cutout", "chamfer", "fillet"};
inline constexpr const char* kShapeRoles[] = {"outer", "hole", "cutout", "construction"};

class ShapeFormModel {
 public:
  // `document` null for the form without one; `feature` null for a new shape.
  ShapeFormModel(kit::Json document, kit::Json feature, bool existing,
                 std::optional<std::string> focusParameter = std::nullopt);

  // The parameter fields shown, in order.
  std::vector<std::string> parameters() const;
  // Some parameter of the feature has a number and no unit.
  bool missingUnit() const;
  // Some parameter is measured, estimated, unknown, from a photo or uncertain.
  bool nominalOffered() const;
  // The feature's parameter map, else the first derivation's value for it; null when none.
  const kit::Json& reading(const std::string& parameter) const;
  static bool isAngle(const std::string& parameter);
  // The field's first text: the reading in the form's unit (mm or degrees; an existing ellipse's radii
  // doubled), in its shortest form ("12", "12.0").
  std::string initialText(const std::string& parameter) const;
  // The field's label key ("width" for an existing ellipse's majorRadius; polygon names stand alone).
  std::string labelKey(const std::string& parameter) const;

  // The request envelope for these field texts, or the text key of what stops it.
  std::variant<kit::Json, std::string> save(const std::map<std::string, std::string>& texts,
                                            const std::string& newFeatureId) const;

  bool existing() const { return existing_; }
  const kit::Json& feature() const { return feature_; }
  const kit::Json& document() const { return document_; }

  std::string kind;
  std::string role;
  std::optional<std::string> parent;
  std::string edge;
  std::string lengthKind;
  int corner = 0;
  int vertexCount = 4;
  std::optional<bool> centered;
  bool nominalConfirmed = false;
  bool unitsConfirmed = false;

 private:
  kit::Json document_;
  kit::Json feature_;
  bool existing_;
  std::optional<std::string> focusParameter_;
  // The parameters the document's questions ask of this feature.
  std::vector<std::string> asked_;
};

class ShapeForm final : public kit::ui::StatefulWidget {
 public:
  struct Inputs {
    kit::Json document;  // null: the first shape
    kit::Json feature;   // null: a new shape
    bool existing = false;
    std::string locale;
    // Takes the engine request envelope; none disables every control.
    std::function<void(const kit::Json& envelope)> onSubmit;
    std::function<void()> onChanged;
    std::function<void(const std::string& parameter)> onFocus;
    std::optional<std::string> focusParameter;
    int focusRequest = 0;
    // A new value (the review's binding generation) ends a press's busy state.
    std::int64_t bindingGeneration = 0;
  };
  explicit ShapeForm(Inputs inputs) : in(std::move(inputs)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const Inputs in;
};

}  // namespace talvaris::drawing_to_dxf
