// The data side of the review's editors, as plain values the editors' elements build on:
// - DrawingPlacementState: where a hole sits (axis, edge, centre or edge reference, distance), the engine's
//   placement readings offered for it, and the DrawingPlacementPreview it publishes;
// - DrawingQuestionState: whether a question asks an angle, which readings of the drawing may answer it and
//   what the editor proposes when first shown;
// - DrawingMetadataState: the part's facts (material, thickness and unit, quantity, export formats) with
//   the rule that a changed thickness must be declared a new nominal value.
//
//   DrawingPlacementState placement(document, question, initialPreview);
//   if (auto preview = placement.preview()) onPreview(*preview);
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "src/tools/drawing_to_dxf/view/drawing_dimension_overlay.h"

namespace talvaris::drawing_to_dxf {

class DrawingPlacementState {
 public:
  // The first-display steps: the question's axis (fixed when it has one) with its first edge, a single
  // offered reading adopted, an initial preview winning over both.
  DrawingPlacementState(kit::Json document, kit::Json question,
                        const std::optional<DrawingPlacementPreview>& initial = std::nullopt);

  kit::Json relation() const;
  kit::Json mapping() const;
  std::vector<kit::Json> readings() const;
  std::optional<kit::Json> selectedReading() const;
  bool readingMatches() const;
  bool centering() const;
  // What the editor publishes now; none while the axis or edge is open or the centre question shows.
  std::optional<DrawingPlacementPreview> preview() const;

  void selectReading(const kit::Json& reading);
  void chooseAxis(const std::string& axis);
  void chooseEdge(const std::string& edge) { edge_ = edge; }
  void chooseReference(const std::string& reference) { reference_ = reference; }
  void typeDistance(std::string text);
  void enterDistance() { explicit_ = true; }

  const std::string& axis() const { return axis_; }
  const std::string& edge() const { return edge_; }
  const std::string& reference() const { return reference_; }
  const std::string& distance() const { return distance_; }
  const std::optional<std::string>& readingId() const { return readingId_; }
  bool readingChosen() const { return readingChosen_; }
  bool isExplicit() const { return explicit_; }
  bool axisFixed() const { return axisFixed_; }

 private:
  kit::Json document_;
  kit::Json question_;
  std::string axis_;
  std::string edge_;
  std::string reference_ = "center";
  std::string distance_;
  std::optional<std::string> readingId_;
  bool readingChosen_ = false;
  bool explicit_ = false;
  bool axisFixed_ = false;
};

class DrawingQuestionState {
 public:
  // The first-display steps: a single readable, compatible prefill candidate fills the answer and unit
  // (and is selected when offered); the feature's kind among the choices is preselected.
  DrawingQuestionState(kit::Json document, kit::Json question, std::string locale);

  std::string parameter() const;
  bool intentAngle() const;
  std::vector<std::string> choices() const;
  const kit::Json& proposed() const;
  kit::Json intentReading() const;
  bool angular() const;
  static bool readable(const kit::Json& record);
  bool compatibleReading(const kit::Json& record) const;
  std::vector<kit::Json> annotations() const;

  const std::string& answer() const { return answer_; }
  const std::optional<std::string>& selectedChoice() const { return selectedChoice_; }
  const std::optional<std::string>& selectedReadingId() const { return selectedReadingId_; }
  const std::optional<std::string>& unit() const { return unit_; }

 private:
  std::vector<kit::Json> offered(const std::vector<kit::Json>& candidates) const;
  kit::Json document_;
  kit::Json question_;
  std::string locale_;
  std::string answer_;
  std::optional<std::string> selectedChoice_;
  std::optional<std::string> selectedReadingId_;
  std::optional<std::string> unit_;
};

inline constexpr const char* kDrawingExportFormats[] = {"dxf_2d", "pdf", "svg", "step", "stl", "dxf_3d"};

class DrawingMetadataState {
 public:
  // The start values of the document: material, the stored thickness with its unit ("mm" without one),
  // the quantity or its proposal, the export formats ("dxf_2d" alone without any).
  explicit DrawingMetadataState(kit::Json document);

  // The options of the first outer feature without a base; null without one.
  const kit::Json& primaryOptions() const;
  const kit::Json& oldThickness() const;
  std::optional<double> enteredThickness() const;
  bool thicknessChanged() const;
  bool confirmSource() const;
  bool showConfirmation() const;
  // "metadataConfirmSource" or "metadataNewNominal": the confirmation box's text key.
  std::string confirmationKey() const;
  // A technical note asks to check the quantity read beside its label.
  bool quantityReview() const;

  // Edits: thickness and unit clear the confirmation; a unit of "" is ignored; dxf_2d cannot be toggled.
  void setMaterial(std::string text) { material_ = std::move(text); }
  void setThickness(std::string text);
  void setUnit(const std::string& unit);
  void setQuantity(std::string text) { quantity_ = std::move(text); }
  void setConfirmed(bool ticked) { confirmed_ = ticked; }
  void toggleFormat(const std::string& id, bool on);

  // The setMetadata payload of what changed ({document} alone: nothing to save); none with the error key
  // "metadataInvalid" for a material over 256 characters, a thickness that is not above 0, a quantity
  // that is not a whole number above 0, or a changed thickness not confirmed.
  std::optional<kit::Json> savePayload(bool partFields) const;

  const std::string& material() const { return material_; }
  const std::string& thickness() const { return thickness_; }
  const std::string& unit() const { return unit_; }
  const std::string& quantity() const { return quantity_; }
  bool confirmed() const { return confirmed_; }
  const std::set<std::string>& formats() const { return formats_; }

 private:
  kit::Json document_;
  std::string material_;
  std::string thickness_;
  std::string unit_ = "mm";
  std::string quantity_;
  std::set<std::string> formats_;
  std::set<std::string> startFormats_;
  bool confirmed_ = false;
};

}  // namespace talvaris::drawing_to_dxf
