// The question editor of the reconstruction review: one open question of the document explained, with the
// answer controls that fit it (a choice list, confirm and reject, a number with its unit and source
// reading, the slot direction, the side of an angle, discard, reject buttons for conflicting evidence),
// checked and sent as "applyAnswer" through `onSubmit`. A placement question shows the placement editor
// instead. DrawingQuestionReadings is what the editor reads off its question and document.
//
//   make<DrawingQuestionEditor>(DrawingQuestionEditor::Inputs{.document = doc, .question = q,
//                                                           .locale = "de", .onSubmit = submit});
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/ui/widget.h"
#include "src/tools/drawing_to_dxf/view/drawing_dimension_overlay.h"
#include "src/tools/drawing_to_dxf/view/drawing_editor_states.h"

namespace talvaris::drawing_to_dxf {

// The derived values of one question: those of the document alone are read once, when made (the document
// and the question are fixed for an editor's life); those of the entries from the entries passed.
class DrawingQuestionReadings {
 public:
  DrawingQuestionReadings(kit::Json document, kit::Json question, std::string locale);

  const DrawingQuestionState& state() const { return state_; }
  const kit::Json& document() const { return document_; }
  const kit::Json& question() const { return question_; }
  const std::string& parameter() const { return parameter_; }

  // The typed text trimmed, every "," read as "."; none unless all of it reads as a number.
  static std::optional<double> enteredNumber(const std::string& text);
  const kit::Json* selectedRecord(const std::optional<std::string>& sourceId) const;
  // A selected reading whose value the typed number equals (12 equals 12.0).
  bool usesSource(const std::string& text, const std::optional<std::string>& sourceId) const;
  // The selected reading's unit, else the remembered unit, else "deg" (angular) or "mm".
  std::string answerUnit(const std::optional<std::string>& sourceId,
                         const std::optional<std::string>& unit) const;

  const std::vector<kit::Json>& annotations() const { return annotations_; }
  bool replacesReading() const { return replacesReading_; }
  bool unsupported() const { return unsupported_; }
  bool slotRotation() const { return slotRotation_; }
  bool discardOnly() const { return discardOnly_; }
  const kit::Json& pendingReading() const { return pendingReading_; }
  const kit::Json& unassignedDimension() const { return unassignedDimension_; }
  // At most 6: the readings with a unit that the feature, its dimensions or a reading pool give this
  // parameter, in the annotations' order.
  const std::vector<kit::Json>& quickReadings() const { return quickReadings_; }
  // The dimensions of the question's feature and parameter or related, then the related constraints (or the
  // one whose id is the parameter), each id once.
  const std::vector<kit::Json>& conflictEvidence() const { return conflictEvidence_; }

  std::string parameterLabel(const std::string& parameter) const;
  std::string choiceLabel(const std::string& choice) const;
  std::string conflictEvidenceLabel(const kit::Json& item) const;

 private:
  std::string t(std::string_view key) const;
  std::string featureLabel(const std::string& id) const;
  std::string targetLabel(const std::string& target) const;

  kit::Json document_;
  kit::Json question_;
  std::string locale_;
  std::string parameter_;
  DrawingQuestionState state_;
  std::vector<kit::Json> annotations_;
  std::unordered_map<std::string, std::size_t> annotationIndex_;  // first of each id
  bool replacesReading_ = false;
  bool unsupported_ = false;
  bool slotRotation_ = false;
  bool discardOnly_ = false;
  kit::Json pendingReading_;
  kit::Json unassignedDimension_;
  std::vector<kit::Json> quickReadings_;
  std::vector<kit::Json> conflictEvidence_;
};

// The question editor's text of a failed answer ("answerUnitMismatch", "answerInvalidNumber",
// "bindingStale", else "serviceError").
std::string drawingQuestionFailureKey(std::exception_ptr error);

class DrawingQuestionEditor final : public kit::ui::StatefulWidget {
 public:
  struct Inputs {
    kit::Json document;  // the review's current document map
    kit::Json question;
    std::string locale;
    // None: read-only, every control disabled and nothing sent.
    std::function<kit::Future<void>(const kit::Json& envelope)> onSubmit;
    std::function<void()> onFocus;
    std::function<void()> onChanged;
    std::function<void(const std::optional<std::string>& evidenceId)> onEvidence;
    bool pointsHighlighted = false;
    std::optional<DrawingPlacementPreview> placementPreview;
    std::function<void(const DrawingPlacementPreview&)> onPlacementPreviewChanged;
    std::function<void()> onPlacementPick;
    // Raised by every binding the host hands over: a sent answer keeps the editor busy until it changes.
    std::int64_t bindingGeneration = 0;
  };
  explicit DrawingQuestionEditor(Inputs inputs) : in(std::move(inputs)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const Inputs in;
};

}  // namespace talvaris::drawing_to_dxf
