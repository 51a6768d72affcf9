// The question editor and its derived values.
#include "src/tools/drawing_to_dxf/view/drawing_question_editor.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/state.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/core/text_table.h"
#include "src/tools/drawing_to_dxf/drawing_review_flow.h"
#include "src/tools/drawing_to_dxf/reconstruction_executor.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/drawing_placement_editor.h"
#include "src/tools/drawing_to_dxf/view/end_shape_diagram.h"
#include "src/tools/drawing_to_dxf/view/geometry_preview.h"
#include "src/tools/drawing_to_dxf/view/review_parts.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::drawing_to_dxf {

namespace {

using kit::Json;

bool textStarts(const std::string& text, std::string_view prefix) {
  return text.starts_with(prefix);
}

}  // namespace

// Works out once what the editor needs from the document and the question. Members are initialised
// in the order they are declared, so document_, question_ and locale_ must be declared before
// parameter_ and state_, which read them.
DrawingQuestionReadings::DrawingQuestionReadings(Json document, Json question, std::string locale)
    : document_(std::move(document)),
      question_(std::move(question)),
      locale_(std::move(locale)),
      parameter_(reviewJsonText(question_["parameter"])),
      state_(document_, question_, locale_) {
  annotations_ = state_.annotations();
  // Maps an id to its place in annotations_. emplace keeps the first entry, so when an id occurs
  // twice the earlier reading is the one found.
  for (std::size_t i = 0; i < annotations_.size(); ++i)
    annotationIndex_.emplace(reviewJsonText(annotations_[i]["id"]), i);
  const Json& proposed = state_.proposed();
  // The feature already has a number for this parameter. A typed value would then replace a
  // reading, so the editor offers the new-nominal tick and save() marks the value as declared only
  // when it is set.
  replacesReading_ = proposed["parameters"][parameter_]["value"].isNumber();
  const Json& code = question_["code"];
  // For these three codes the editor shows an explanation without a value field or a save button,
  // and save() returns at once.
  unsupported_ = code == Json("drawing.reconstruct.unsupported_topology") ||
                 code == Json("drawing.reconstruct.unsupported_parameter_system") ||
                 code == Json("drawing.reconstruct.unsupported_relation");
  // The rotation of a slot gets two direct buttons, 0 and 90 degrees, ahead of the value field.
  slotRotation_ = parameter_ == "rotation" && proposed["kind"] == Json("slot");
  const std::vector<std::string> choices = state_.choices();
  // When "reject" is the single choice left for a reading, a list would be pointless, so the
  // editor shows one discard button.
  discardOnly_ = textStarts(parameter_, "annotationTarget:") && choices == std::vector<std::string>{"reject"};
  if (textStarts(parameter_, "intentAnnotation:")) {
    // The prefix is 17 characters long, so "intentAnnotation:r7" leaves the id "r7".
    const Json id(parameter_.substr(17));
    for (const char* list : {"unassignedStrokeReadings", "unassignedAngleReadings"}) {
      for (const Json& entry : proposed["options"][list].elements()) {
        // The first match wins, and the stroke readings are searched before the angle readings.
        if (pendingReading_.isNull() && entry["id"] == id) pendingReading_ = entry;
      }
    }
  }
  if (textStarts(parameter_, "annotationTarget:")) {
    // This prefix also has 17 characters. What follows it is the id of a dimension, looked up in
    // the document with the first match kept.
    const Json id(parameter_.substr(17));
    for (const Json& dimension : document_["dimensions"].elements()) {
      if (unassignedDimension_.isNull() && dimension["id"] == id) unassignedDimension_ = dimension;
    }
  }
  // Quick readings: the ids the feature, its dimensions and every reading pool give, then the annotations
  // with a unit among them.
  std::set<std::string> ids;
  if (const Json& own = proposed["parameters"][parameter_]["id"]; own.isString()) ids.emplace(own.asString());
  for (const Json& dimension : document_["dimensions"].elements()) {
    if (dimension["featureId"] == question_["featureId"] &&
        dimension["parameter"] == question_["parameter"] && dimension["value"]["id"].isString())
      ids.emplace(dimension["value"]["id"].asString());
  }
  // The pools of all features are searched, not just that of the feature in question, so a reading
  // recognised elsewhere in the drawing can be offered as well.
  for (const Json& feature : document_["features"].elements()) {
    for (const Json& entry : feature["options"]["recognition"]["dimensionReadingPool"].elements()) {
      if (entry.isObject() && entry["value"]["id"].isString()) ids.emplace(entry["value"]["id"].asString());
    }
  }
  // Goes through the annotations and not through the id set, so the readings keep the annotations'
  // order. At most six are taken, and a reading without a unit is passed over.
  for (const Json& reading : annotations_) {
    if (quickReadings_.size() == 6) break;
    if (reading["unit"].isString() && ids.contains(reviewJsonText(reading["id"])))
      quickReadings_.push_back(reading);
  }
  // Conflict evidence: dimensions before constraints, each id once.
  std::set<std::string> related;
  for (const Json& id : question_["relatedIds"].elements()) {
    if (id.isString()) related.emplace(id.asString());
  }
  std::set<std::string> taken;
  // insert() reports whether the id is new, so an item reached twice, by its parameter and by
  // relatedIds, is listed once. The set is shared by both loops below.
  const auto take = [&](const Json& item) {
    if (taken.insert(reviewJsonText(item["id"])).second) conflictEvidence_.push_back(item);
  };
  for (const Json& dimension : document_["dimensions"].elements()) {
    if ((dimension["featureId"] == question_["featureId"] &&
         dimension["parameter"] == question_["parameter"]) ||
        related.contains(reviewJsonText(dimension["id"])))
      take(dimension);
  }
  // A constraint belongs to the conflict when the question's parameter is its id or when
  // relatedIds names it. The check for an empty id keeps a constraint without one from matching an
  // empty parameter.
  for (const Json& constraint : document_["constraints"].elements()) {
    const std::string id = reviewJsonText(constraint["id"]);
    if ((!id.empty() && id == parameter_) || related.contains(id)) take(constraint);
  }
}

std::string DrawingQuestionReadings::t(std::string_view key) const {
  return reconstructionText(key, locale_);
}

std::optional<double> DrawingQuestionReadings::enteredNumber(const std::string& text) {
  return reviewDecimal(text);
}

// Gives null both when nothing is selected and when the id is unknown. The pointer leads into
// annotations_, so it must not outlive this object.
const Json* DrawingQuestionReadings::selectedRecord(const std::optional<std::string>& sourceId) const {
  if (!sourceId) return nullptr;
  const auto found = annotationIndex_.find(*sourceId);
  return found == annotationIndex_.end() ? nullptr : &annotations_[found->second];
}

// Tells whether the text still stands for the selected reading. The numbers must be exactly equal:
// changing 12 to 13 breaks the link, and typing 12 again restores it, because the selection itself
// is kept.
bool DrawingQuestionReadings::usesSource(const std::string& text,
                                         const std::optional<std::string>& sourceId) const {
  const Json* record = selectedRecord(sourceId);
  const std::optional<double> number = enteredNumber(text);
  return record != nullptr && number && std::isfinite(*number) && reviewFinite((*record)["value"]) &&
         *number == (*record)["value"].asDouble();
}

// The unit of the selected reading comes first, then the unit set by hand, then degrees or
// millimetres by the kind of question. The reading counts even after its number was edited, so a
// corrected value in inches stays in inches.
std::string DrawingQuestionReadings::answerUnit(const std::optional<std::string>& sourceId,
                                                const std::optional<std::string>& unit) const {
  if (const Json* record = selectedRecord(sourceId); record != nullptr && (*record)["unit"].isString())
    return std::string((*record)["unit"].asString());
  if (unit) return *unit;
  return state_.angular() ? "deg" : "mm";
}

// The prefixes are tested first, because such a parameter carries an id that has no text of its
// own. A name without a text ends as the general word for a constraint.
std::string DrawingQuestionReadings::parameterLabel(const std::string& p) const {
  if (textStarts(p, "annotationTarget:") || textStarts(p, "intentAnnotation:")) return t("assignReading");
  if (textStarts(p, "intentTangent:")) return t("tangentConnection");
  if (textStarts(p, "intentAngle:")) return t("angleBetween");
  if (p == "sourceTopology") return t("joinedSketch");
  // Numbered coordinates are split into letter and number: "x12" gives the text for "x" followed
  // by " 12". A bare "x" is too short for this and takes the normal lookup at the end.
  if (p.size() > 1 && (p[0] == 'x' || p[0] == 'y') &&
      std::all_of(p.begin() + 1, p.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return t(p.substr(0, 1)) + " " + p.substr(1);
  if (textStarts(p, "relation:")) return t("sourceRelation");
  if (textStarts(p, "note:")) return t("technicalNote");
  return reconstructionHasText(p) ? t(p) : t("constraint");
}

// The number is the feature's place among all features, starting at 1, not among those of its
// kind. A circle at index 2 is therefore numbered 3.
std::string DrawingQuestionReadings::featureLabel(const std::string& id) const {
  const auto features = document_["features"].elements();
  for (std::size_t i = 0; i < features.size(); ++i) {
    if (features[i]["id"] == Json(id))
      return t(reviewJsonText(features[i]["kind"])) + " " + std::to_string(i + 1);
  }
  return t("constraint");
}

// A choice is "ignore", the id of an angle between two features, or otherwise a feature id. The
// angle entry is matched by the whole choice, prefix included, and labelled with its two features.
std::string DrawingQuestionReadings::choiceLabel(const std::string& choice) const {
  if (choice == "ignore") return t("ignoreReading");
  if (textStarts(choice, "intent-angle:")) {
    for (const Json& entry : state_.proposed()["options"]["intentAngles"].elements()) {
      if (entry["id"] == Json(choice))
        return featureLabel(reviewJsonText(entry["first"])) + " \u2013 " +
               featureLabel(reviewJsonText(entry["second"]));
    }
    return t("angleBetween");
  }
  return featureLabel(choice);
}

// A target with a dot names a parameter, and the part after the last dot is labelled: "f1.width"
// gives the label for "width". Without a dot it is a feature id and gives the text for that
// feature's kind.
std::string DrawingQuestionReadings::targetLabel(const std::string& target) const {
  if (const auto dot = target.rfind('.'); dot != std::string::npos)
    return parameterLabel(target.substr(dot + 1));
  const Json& feature = drawingFeatureById(document_, Json(target));
  return feature.isNull() ? t("constraint") : t(reviewJsonText(feature["kind"]));
}

// Puts a label together from a heading, the targets and the value, leaving out the parts the item
// lacks. A distance of 40 mm between "a.x1" and "a.x2" reads as heading, then x 2 − x 1, then = 40
// mm.
std::string DrawingQuestionReadings::conflictEvidenceLabel(const Json& item) const {
  const std::string kind = reviewJsonText(item["kind"]);
  std::vector<std::string> targets;
  for (const Json& target : item["targets"].elements()) {
    if (target.isString()) targets.emplace_back(target.asString());
  }
  // A distance is written as a subtraction only with exactly two targets. With another number of
  // targets it falls through to the heading for its kind and a plain list.
  const bool difference = kind == "distance" && targets.size() == 2;
  std::string head;
  // A dimension from the document is recognised by having no kind, and is headed by its parameter
  // instead.
  if (!item["kind"].isString())
    head = t("previewDimension") + ": " + parameterLabel(reviewJsonText(item["parameter"]));
  else if (kind == "sum")
    head = t("conflictSum");
  else if (difference)
    head = t("conflictDifference");
  else
    head = reconstructionHasText("binding_" + kind) ? t("binding_" + kind) : t("constraint");
  std::string joined;
  if (difference) {
    // The second target comes first, because the distance is measured from the first target to the
    // second.
    joined = targetLabel(targets[1]) + " \u2212 " + targetLabel(targets[0]);
  } else {
    for (const std::string& target : targets) {
      if (!joined.empty()) joined += kind == "sum" ? " + " : " \u00b7 ";
      joined += targetLabel(target);
    }
  }
  std::string value;
  if (const Json& v = item["value"]; v.isObject()) {
    value = " = " + geometryPreviewNumber(v["value"], locale_);
    if (v["unit"].isString())
      value += " " + (v["unit"] == Json("deg") ? std::string("\u00b0") : std::string(v["unit"].asString()));
  }
  return head + (joined.empty() ? "" : ": " + joined) + value;
}

namespace {

// Pairs the error code of a refused answer with the key of the text shown for it. Several codes
// share a text, since the user corrects them in the same way.
constexpr std::pair<std::string_view, std::string_view> kAnswerFailures[] = {
    {"drawing.reconstruct.incompatible_unit", "answerUnitMismatch"},
    {"drawing.reconstruct.unknown_unit", "answerUnitMismatch"},
    {"drawing.reconstruct.invalid_dimension", "answerInvalidNumber"},
    {"drawing.reconstruct.invalid_answer", "answerInvalidNumber"},
    {"drawing.reconstruct.stale_binding", "bindingStale"}};

}  // namespace

// The table covers the codes specific to these answers. What becomes of any other error is decided
// by drawingAnswerFailureKey.
std::string drawingQuestionFailureKey(std::exception_ptr error) {
  return drawingAnswerFailureKey(std::move(error), kAnswerFailures);
}

namespace {

using namespace screen_names;

// Holds what the user has entered but not yet sent, while readings_ holds what follows from the
// document. Controls change the fields through setState, save() turns them into an answer, and
// submitAnswer() sends it.
class QuestionEditorState final : public ui::State<DrawingQuestionEditor> {
 public:
  // Starts the fields from the values the question already proposes. The readings are built here
  // and not in didUpdateWidget, so they stay with the document and question this state began with.
  void initState() override {
    const auto& in = widget().in;
    readings_ = std::make_unique<DrawingQuestionReadings>(in.document, in.question, in.locale);
    const DrawingQuestionState& s = readings_->state();
    controller_->setText(s.answer());
    choice_ = s.selectedChoice();
    sourceId_ = s.selectedReadingId();
    unit_ = s.unit();
  }

  // After a successful answer nothing else clears saving_. The host must raise bindingGeneration,
  // or this state keeps its controls disabled.
  void didUpdateWidget(const DrawingQuestionEditor& old) override {
    if (old.in.bindingGeneration != widget().in.bindingGeneration) saving_ = false;
  }

  ui::WidgetPtr build(ui::BuildContext& context) override;

 private:
  std::string t(std::string_view key) const { return reconstructionText(key, widget().in.locale); }
  std::string number(const Json& value) const { return geometryPreviewNumber(value, widget().in.locale); }
  // Without onSubmit the editor is read-only. While an answer is on its way it is locked as well.
  bool enabled() const { return static_cast<bool>(widget().in.onSubmit) && !saving_; }
  // Decides at build time: a disabled editor hands its buttons an empty callback. Code that
  // changes saving_ must therefore go through setState, so that the buttons are built again.
  std::function<void()> act(std::function<void()> f) const {
    return enabled() ? std::move(f) : std::function<void()>();
  }
  // Stores the text in id_ so that a reference can be returned. A reference to the temporary
  // string would dangle. The value is refreshed on every call, so it follows the current widget.
  const std::string& id() const { return id_ = reviewJsonText(widget().in.question["id"]); }
  bool conflict() const { return widget().in.question["kind"] == Json("conflict"); }
  bool intentAngle() const { return readings_->state().intentAngle(); }
  bool uses() const { return readings_->usesSource(controller_->text(), sourceId_); }
  std::string unit() const { return readings_->answerUnit(sourceId_, unit_); }

  // showError is set for the control that takes the answer, so that a failure appears beside it
  // and not under the other fields as well.
  material::InputDecoration decoration(std::string label, std::optional<std::string> helper = std::nullopt,
                                       bool showError = false) const {
    material::InputDecoration d{.labelText = std::move(label)};
    if (helper) d.helperText = *helper;
    if (showError && error_) {
      d.errorText = t(*error_);
      d.errorMaxLines = 3;
    }
    return d;
  }

  void focus() {
    if (widget().in.onFocus) widget().in.onFocus();
  }
  // An edit makes the last error out of date, so it is removed before the host is told.
  void changed() {
    setState([&] { error_.reset(); });
    if (widget().in.onChanged) widget().in.onChanged();
  }

  // Takes over a reading together with its unit and number, or clears all three for a new value
  // when the id is empty. The tick for a new nominal is dropped, since it belonged to the earlier
  // input.
  void selectAnnotation(const std::optional<std::string>& readingId) {
    const Json* record = readings_->selectedRecord(readingId);
    setState([&] {
      sourceId_ = readingId;
      unit_ = record != nullptr && (*record)["unit"].isString()
                  ? std::optional(std::string((*record)["unit"].asString()))
                  : std::nullopt;
      newNominal_ = false;
      error_.reset();
      controller_->setText(record != nullptr ? number((*record)["value"]) : "");
    });
    if (widget().in.onChanged) widget().in.onChanged();
    focus();
    // Passes on the first evidence entry that is a string. The callback also runs with an empty
    // value, so the host learns that the new selection has no evidence.
    if (widget().in.onEvidence) {
      std::optional<std::string> evidence;
      if (record != nullptr) {
        for (const Json& e : (*record)["evidence"].elements()) {
          if (e.isString() && !evidence) evidence = std::string(e.asString());
        }
      }
      widget().in.onEvidence(evidence);
    }
  }

  // Fills in the angle as though it had been typed and lets go of any selected reading. Setting
  // newNominal_ makes save() declare the value even where it replaces a reading. Nothing is sent
  // yet; the user still has to save.
  void chooseRotation(int angle) {
    setState([&] {
      sourceId_.reset();
      unit_ = "deg";
      controller_->setText(std::to_string(angle));
      newNominal_ = true;
      error_.reset();
    });
    if (widget().in.onChanged) widget().in.onChanged();
    focus();
  }

  kit::Future<void> save();
  kit::Future<void> submitAnswer(Json answer);
  ui::WidgetPtr valueArea(const material::ThemeData& theme);
  ui::WidgetPtr endDiagram(const std::string& kind, bool live);
  std::string choiceEntryLabel(const std::string& choice) const;

  std::unique_ptr<DrawingQuestionReadings> readings_;
  // Shared with the text field. The state writes to it when a reading or an angle is picked, and
  // reads it back in save().
  std::shared_ptr<ui::TextEditingController> controller_ = std::make_shared<ui::TextEditingController>();
  std::optional<std::string> choice_;
  std::optional<std::string> error_;
  // Stays set after the number is edited, so that the unit and the correction hint survive. Ask
  // uses() whether the reading is still what will be sent.
  std::optional<std::string> sourceId_;
  std::optional<std::string> unit_;
  // Empty until the user picks a side. There is no default, and save() refuses an angle between
  // features without it.
  std::optional<std::string> angleSide_;
  // The user's statement that a typed value is a new nominal and not a correction of the reading.
  bool newNominal_ = false;
  bool saving_ = false;
  mutable std::string id_;
};

// Units and the small counts are shown as they are, without a lookup. The other choices go through
// the texts, with a few parameters that need a wording of their own.
std::string QuestionEditorState::choiceEntryLabel(const std::string& choice) const {
  static const char* kPlain[] = {"mm", "cm", "in", "m", "0", "1", "2", "3"};
  if (std::any_of(std::begin(kPlain), std::end(kPlain), [&](const char* p) { return choice == p; }))
    return choice;
  const std::string& p = readings_->parameter();
  const Json& candidates = readings_->state().proposed()["options"]["directionCandidates"];
  // Adds the measured angle to each direction, so that the user can tell the candidates apart by
  // number.
  if (p == "lineDirection" && candidates.isObject())
    return t(choice) + " (" + number(candidates[choice]) + "\u00b0)";
  if (p.starts_with("intentTangent:") && choice == "manual") return t("differentAngle");
  if (p.starts_with("intentAnnotation:")) return readings_->choiceLabel(choice);
  if (p.starts_with("relation:") && choice == "manual") return t("manualBinding");
  return t(choice);
}

// With live off the diagram just illustrates the kind, with its end on the right. With live on it
// follows the text field and the proposed feature.
ui::WidgetPtr QuestionEditorState::endDiagram(const std::string& kind, bool live) {
  const Json& proposed = readings_->state().proposed();
  const Json& options = proposed["options"];
  EndShapeDiagram::Inputs diagram{.kind = kind, .edge = "right", .locale = widget().in.locale};
  if (live) {
    const std::optional<double> entered = DrawingQuestionReadings::enteredNumber(controller_->text());
    const Json& proposal = options["arcRadiusProposal"];
    // A typed number takes precedence over the estimate, in the unit the answer would have. While
    // the field is empty or unreadable the estimate is drawn instead.
    const Json source = entered ? Json::object({{"value", *entered}, {"unit", unit()}}) : proposal["value"];
    diagram.radiusMm = endPreviewMillimetres(source);
    diagram.widthMm = endPreviewSize(widget().in.document, proposed, "width");
    diagram.heightMm = endPreviewSize(widget().in.document, proposed, "height");
    if (options["roundedEndCandidate"]["edge"].isString())
      diagram.edge = std::string(options["roundedEndCandidate"]["edge"].asString());
    // Marked as an estimate just when the drawn radius comes from the proposal and not from the
    // user.
    diagram.radiusEstimated = !entered && proposal.isObject();
    diagram.candidateStrokePx = options["candidateStrokePx"];
    diagram.candidateBoundsPx = options["candidateBoundsPx"];
  }
  return ui::keyed<EndShapeDiagram>(Key("drawing-question-diagram:" + id()), std::move(diagram));
}

// Builds the controls for a question answered with a number: direction buttons, quick readings,
// source list, value field, angle side and tick, each where it applies.
ui::WidgetPtr QuestionEditorState::valueArea(const material::ThemeData& theme) {
  const DrawingQuestionReadings& r = *readings_;
  const std::string& p = r.parameter();
  ui::WidgetList children;
  if (r.slotRotation()) {
    children.push_back(make<ui::Text>(t("slotDirectionPrompt")));
    children.push_back(make<ui::Wrap>(
        ui::WidgetList{ui::keyed<material::OutlinedButton>(
                           Key("drawing-slot-direction:0"), t("slotHorizontal"),
                           material::ButtonOptions{.onPressed = act([this] { chooseRotation(0); })}),
                       ui::keyed<material::OutlinedButton>(
                           Key("drawing-slot-direction:90"), t("slotVertical"),
                           material::ButtonOptions{.onPressed = act([this] { chooseRotation(90); })})},
        ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    children.push_back(
        make<ui::Text>(t("slotOtherAngleHelp"), ui::TextOptions{.style = theme.textTheme.bodySmall}));
  }
  // Worked out once for this build, so that the source list, the hint and the tick agree on
  // whether the reading is still in use.
  const bool uses = this->uses();
  if (!r.annotations().empty()) {
    if (!r.quickReadings().empty()) {
      children.push_back(
          make<ui::Text>(t("quickReadingsHelp"), ui::TextOptions{.style = theme.textTheme.bodySmall}));
      ui::WidgetList chips;
      for (const Json& reading : r.quickReadings()) {
        const std::string readingId = reviewJsonText(reading["id"]);
        std::function<void()> use;
        // A chip selects and saves in one tap. An angle between features also needs a side, which
        // a chip cannot give, so its chips have no action.
        if (enabled() && !intentAngle()) {
          use = [this, readingId] {
            // Has to come before save(), which reads the selected id and the text that this call
            // sets.
            selectAnnotation(readingId);
            kit::spawn(save());
          };
        }
        chips.push_back(ui::keyed<material::ActionChip>(
            Key("drawing-use-reading:" + readingId),
            t("useReading") + " " + number(reading["value"]) + " " + reviewJsonText(reading["unit"]),
            material::ChipOptions{.onPressed = std::move(use), .avatarIcon = "check"}));
      }
      children.push_back(make<ui::Wrap>(std::move(chips), ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    }
    // The empty string stands for "new value" in this list and is turned back into an empty
    // optional when chosen.
    std::vector<material::DropdownMenuItem<std::string>> entries{{"", t("answerNewValue")}};
    for (const Json& reading : r.annotations()) {
      const Json& origin = reading["origin"];
      // An origin that is none of the three named here, or is missing, is described as an
      // annotation in the source drawing.
      const char* originKey = origin == Json("photo_measurement")       ? "previewPhotoMeasurement"
                              : origin == Json("user_input")            ? "previewUserInput"
                              : origin == Json("constraint_derivation") ? "previewDerived"
                                                                        : "previewSourceAnnotation";
      entries.push_back(
          {reviewJsonText(reading["id"]),
           number(reading["value"]) + " " + reviewJsonText(reading["unit"]) + " \u00b7 " + t(originKey)});
    }
    // Once the number differs from the reading, the list goes back to "new value" although
    // sourceId_ is still set.
    const std::string shown = uses ? sourceId_.value_or("") : "";
    material::DropdownOptions<std::string> source{
        .items = std::move(entries), .value = shown, .decoration = decoration(t("answerSource"))};
    if (enabled()) {
      source.onChanged = [this](const std::string& v) {
        selectAnnotation(v.empty() ? std::nullopt : std::optional(v));
      };
    }
    // Made anew whenever the shown entry changes.
    children.push_back(ui::keyed<material::DropdownButton<std::string>>(
        Key("drawing-question-source:" + id() + ":" + shown), std::move(source)));
  }
  const std::string answerUnit = unit();
  // The label shows the unit the answer will carry. The hint appears when a reading was selected
  // and its number then changed, so the user sees that this is now a correction.
  children.push_back(ui::keyed<material::TextField>(
      Key("drawing-question-value:" + id()),
      material::TextFieldOptions{
          .controller = controller_,
          .decoration = decoration(
              r.parameterLabel(p) + " (" + (answerUnit == "deg" ? std::string("\u00b0") : answerUnit) + ")",
              sourceId_ && !uses ? std::optional(t("reviewCorrectionHint")) : std::nullopt, true),
          .keyboardType = ui::TextInputType::decimal,
          .enabled = enabled(),
          .onChanged = [this](const std::string&) { changed(); },
          .onSubmitted = [this](const std::string&) { kit::spawn(save()); },
          .onTap = [this] { focus(); }}));
  // The same angle can be measured to either side, so the question is not complete until one is
  // picked.
  if (intentAngle()) {
    material::DropdownOptions<std::string> side{
        .items = {{"ccw", t("angleSide_ccw")}, {"cw", t("angleSide_cw")}},
        .value = angleSide_.value_or(""),
        .decoration = decoration(t("angleSide"), std::nullopt, true)};
    if (enabled()) {
      side.onChanged = [this](const std::string& v) {
        setState([&] { angleSide_ = v; });
        changed();
      };
    }
    children.push_back(
        ui::keyed<material::DropdownButton<std::string>>(Key("drawing-angle-side"), std::move(side)));
  }
  // Offered when a typed number needs a statement about its meaning. It disappears again when the
  // text matches the selected reading.
  if (!uses && (r.replacesReading() || intentAngle())) {
    children.push_back(ui::keyed<material::CheckboxListTile>(
        Key("drawing-question-new-nominal:" + id()), t("newNominal"),
        material::CheckboxOptions{
            .value = newNominal_,
            .onChanged = enabled() ? std::function<void(std::optional<bool>)>([this](std::optional<bool> on) {
              // The checkbox may report no value at all, which counts as not ticked.
              setState([&] { newNominal_ = on == true; });
              changed();
            })
                                   : std::function<void(std::optional<bool>)>()}));
  }
  if (!r.annotations().empty()) {
    children.push_back(make<material::ExpansionTile>(
        t("answerSourceDetails"),
        ui::WidgetList{
            make<ui::Text>(t("answerSourceHelp"), ui::TextOptions{.style = theme.textTheme.bodySmall})}));
  }
  // Puts a gap of 8 between neighbours, with none before the first or after the last child.
  ui::WidgetList spaced;
  for (ui::WidgetPtr& child : children) {
    if (!spaced.empty()) spaced.push_back(ui::SizedBox::ofHeight(8));
    spaced.push_back(std::move(child));
  }
  return reviewColumn(std::move(spaced));
}

// Shows the explanations that fit the question, then one kind of answer area, then the save button
// or the evidence of a conflict.
ui::WidgetPtr QuestionEditorState::build(ui::BuildContext& context) {
  const auto& in = widget().in;
  // Placement questions have an editor of their own, which receives the host's callbacks and
  // generation directly. This state's fields and its save() play no part in them.
  if (drawingPlacementQuestion(in.document, in.question)) {
    return make<DrawingPlacementEditor>(
        DrawingPlacementEditor::Inputs{.document = in.document,
                                       .question = in.question,
                                       .locale = in.locale,
                                       .onSubmit = in.onSubmit,
                                       .onChanged = in.onChanged,
                                       .onFocus = in.onFocus,
                                       .placementPreview = in.placementPreview,
                                       .onPlacementPreviewChanged = in.onPlacementPreviewChanged,
                                       .onPlacementPick = in.onPlacementPick,
                                       .bindingGeneration = in.bindingGeneration});
  }
  const material::ThemeData& theme = material::Theme::of(context);
  const DrawingQuestionReadings& r = *readings_;
  const std::string& p = r.parameter();
  const Json& code = in.question["code"];
  const Json& proposed = r.state().proposed();
  const std::vector<std::string> choices = r.state().choices();
  ui::WidgetList items;
  const auto line = [&](std::string text) {
    items.push_back(make<ui::Text>(std::move(text), ui::TextOptions{.style = theme.textTheme.bodyMedium}));
  };
  // For the forms without an input whose decoration could carry the error.
  const auto errorLine = [&] {
    if (!error_) return;
    ui::TextStyle style = theme.textTheme.bodyMedium;
    style.color = theme.colorScheme.error;
    items.push_back(ui::keyed<ui::Text>(Key("drawing-question-error:" + id()), t(*error_),
                                        ui::TextOptions{.style = style}));
  };
  items.push_back(make<ui::Text>(conflict() ? t("conflict") : r.parameterLabel(p),
                                 ui::TextOptions{.style = theme.textTheme.titleSmall}));
  if (p.starts_with("note:")) {
    // "note:" has five characters and the rest is the id of the note, whose own text is shown to
    // the user.
    for (const Json& note : proposed["options"]["technicalNotes"].elements()) {
      if (note["id"] == Json(p.substr(5)) && note["text"].isString())
        line(std::string(note["text"].asString()));
    }
  }
  if (code == Json("drawing.reconstruct.assign_dimension_target")) line(t("assignDimensionTarget"));
  if (r.discardOnly() && r.unassignedDimension().isObject()) {
    const Json& value = r.unassignedDimension()["value"];
    line(t("previewDimension") + ": " + number(value["value"]) + " " + reviewJsonText(value["unit"]));
  }
  if (code == Json("drawing.reconstruct.ambiguous_direction")) line(t("ambiguousDirection"));
  if (code == Json("drawing.reconstruct.confirm_source_relation")) line(t("confirmSourceRelation"));
  if (code == Json("drawing.reconstruct.ambiguous_source_binding")) line(t("ambiguousSourceBinding"));
  if (r.unsupported()) line(t("parameterSystemUnsupported"));
  if (code == Json("drawing.reconstruct.hole_pattern_mismatch")) line(t("holePatternMismatch"));
  if (proposed["role"] == Json("outer") &&
      (proposed["kind"] == Json("fillet") || proposed["kind"] == Json("chamfer")))
    line(t("cornerPartOfOutline"));
  if (p == "interpretation" && proposed.isObject()) {
    const std::string kind = reviewJsonText(proposed["kind"]);
    // A rectangle with a possible rounded end is called the base rectangle, because the end is a
    // separate matter and the shape as a whole is not a plain rectangle.
    line(t("proposedShape") + ": " +
         t(kind == "rectangle" && proposed["options"]["roundedEndCandidate"].isObject() ? "baseRectangle"
                                                                                        : kind));
    if (kind == "circle" || kind == "hole" || kind == "slot") line(t("regularShapeHelp"));
  }
  if (p.starts_with("intentAnnotation:") && r.pendingReading().isObject()) {
    const Json& value = r.pendingReading()["value"];
    line(fillPlaceholder(fillPlaceholder(t("assignReadingHelp"), "value", number(value["value"])), "unit",
                         reviewJsonText(value["unit"])));
  }
  if (p == "sourcePrimitive") line(t("sourcePrimitiveHelp"));
  if (p == "sourceTopology") line(t("joinedSketchHelp"));
  if (p.starts_with("intentAngle:")) line(t("angleBetweenHelp"));
  if (p.starts_with("intentTangent:")) line(t("tangentConnectionHelp"));
  if (p == "roundedEndInterpretation") {
    line(t("roundedEndHelp"));
    // Waits for a choice, since the diagram needs to know which kind of end to draw.
    if (choice_) items.push_back(endDiagram(*choice_, false));
  }
  const Json& proposal = proposed["options"]["arcRadiusProposal"];
  if (p == "endArcRadius") {
    line(t("edgeArcRadiusHelp"));
    if (proposed.isObject()) items.push_back(endDiagram("circular_arc", true));
    // The button sends just a flag. The radius and tolerance in its label are formatted for
    // reading and are not sent back, so their rounding does not reach the answer.
    if (proposal.isObject()) {
      line(t("arcEstimateHelp"));
      const Json& value = proposal["value"];
      items.push_back(make<ui::Align>(
          ui::keyed<material::OutlinedButton>(
              Key("drawing-accept-arc-estimate"),
              t("arcEstimateApply") + ": R \u2248 " + number(value["value"]) + " \u00b1 " +
                  number(value["uncertainty"]["absolute"]) + " mm",
              material::ButtonOptions{.onPressed = act([this] {
                                        kit::spawn(submitAnswer(Json::object({{"acceptArcEstimate", true}})));
                                      })}),
          ui::Alignment::centerLeft()));
    }
  }
  // The general request for a dimension is left out where a more exact prompt is already shown:
  // the slot's direction buttons or the arc estimate.
  if (code == Json("drawing.reconstruct.unread_dimension") && !r.slotRotation() &&
      !(p == "endArcRadius" && proposal.isObject()))
    line(t(in.pointsHighlighted ? "dimensionMissingAB" : "dimensionMissing"));
  if (code == Json("drawing.reconstruct.confirm_dimension_reading")) line(t("dimensionReadingReview"));
  if (conflict()) {
    line(t(in.question["relatedIds"].isArray() && !in.question["relatedIds"].empty() ? "parameters"
                                                                                     : "serviceError"));
  }
  // The answer area.
  bool valueShown = false;
  // The first of three exclusive forms: confirm or reject, a list of choices, or the value field.
  // A conflict without choices, an unsupported question and a reading that can just be discarded
  // match none of them.
  if (p == "sourceDetails") {
    items.push_back(make<ui::Wrap>(
        ui::WidgetList{
            ui::keyed<material::FilledButton>(
                Key("drawing-confirm-source-details"), t(saving_ ? "reviewSaving" : "sourceDetailsConfirm"),
                material::ButtonOptions{.onPressed = act([this] {
                                          kit::spawn(submitAnswer(Json::object({{"choice", "confirm"}})));
                                        })}),
            ui::keyed<material::OutlinedButton>(
                Key("drawing-reject-source-details"), t("sourceDetailsReject"),
                material::ButtonOptions{.onPressed = act([this] {
                                          kit::spawn(submitAnswer(Json::object({{"choice", "reject"}})));
                                        })})},
        ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    errorLine();
  } else if (!choices.empty() && !r.discardOnly()) {
    std::vector<material::DropdownMenuItem<std::string>> entries;
    for (const std::string& choice : choices) entries.push_back({choice, choiceEntryLabel(choice)});
    material::DropdownOptions<std::string> list{
        .items = std::move(entries),
        .value = choice_.value_or(""),
        .decoration = decoration(r.parameterLabel(p), std::nullopt, true)};
    if (enabled()) {
      list.onChanged = [this](const std::string& v) {
        setState([&] { choice_ = v; });
        changed();
        focus();
      };
    }
    items.push_back(ui::keyed<material::DropdownButton<std::string>>(
        Key("drawing-question-choice-list:" + id()), std::move(list)));
  } else if (choices.empty() && !conflict() && !r.unsupported()) {
    items.push_back(valueArea(theme));
    valueShown = true;
  }
  if (r.unsupported()) line(t("unsupportedTopology"));
  // Left for conflicts and unsupported questions without choices. A refused rejection of evidence,
  // for example, reports its failure here.
  if (p != "sourceDetails" && choices.empty() && !valueShown && !r.discardOnly()) errorLine();
  // Discarding sends the same "reject" choice a list would have sent, but needs no selection
  // first.
  if (r.discardOnly()) {
    errorLine();
    items.push_back(make<ui::Align>(
        ui::keyed<material::OutlinedButton>(
            Key("drawing-question-discard:" + id()), t(saving_ ? "reviewSaving" : "ignoreReading"),
            material::ButtonOptions{.onPressed = act([this] {
                                      kit::spawn(submitAnswer(Json::object({{"choice", "reject"}})));
                                    })}),
        ui::Alignment::centerLeft()));
  }
  // The excluded forms bring their own buttons or have nothing to save.
  if (!conflict() && !r.unsupported() && !r.discardOnly() && p != "sourceDetails") {
    ui::WidgetPtr icon = make<ui::Icon>("check", ui::IconOptions{.size = 18});
    if (saving_)
      icon = make<material::CircularProgressIndicator>(
          std::nullopt, material::ProgressOptions{.strokeWidth = 2, .size = 18});
    items.push_back(make<ui::Align>(
        ui::keyed<material::FilledButton>(
            Key("drawing-question-save:" + id()), t(saving_ ? "reviewSaving" : "reviewSaveAndContinue"),
            material::ButtonOptions{.onPressed = act([this] { kit::spawn(save()); }),
                                    .icon = std::move(icon)}),
        ui::Alignment::centerLeft()));
  }
  if (conflict()) {
    line(t("correctBelow"));
    // Each item gets a button that rejects it, which is how a conflict is answered. The id is
    // copied into the callback because the loop's variable is gone by the time of a tap.
    for (const Json& item : r.conflictEvidence()) {
      const std::string evidenceId = reviewJsonText(item["id"]);
      items.push_back(make<ui::Align>(
          ui::keyed<material::OutlinedButton>(
              Key("drawing-conflict-reject:" + evidenceId),
              t("rejectEvidence") + " " + r.conflictEvidenceLabel(item),
              material::ButtonOptions{.onPressed = act([this, evidenceId] {
                                        kit::spawn(submitAnswer(Json::object({{"rejectId", evidenceId}})));
                                      })}),
          ui::Alignment::centerLeft()));
    }
  }
  ui::WidgetList spaced;
  for (ui::WidgetPtr& item : items) {
    if (!spaced.empty()) spaced.push_back(ui::SizedBox::ofHeight(8));
    spaced.push_back(std::move(item));
  }
  // A tap anywhere on the card focuses the question; its controls keep their own taps.
  return make<ui::GestureDetector>(
      ui::GestureDetector::Callbacks{.onTap = [this] { focus(); }},
      ui::keyed<material::Card>(Key("drawing-question-editor:" + id()), reviewColumn(std::move(spaced)),
                                material::CardOptions{.padding = ui::EdgeInsets::all(12)}),
      ui::HitTestBehavior::opaque);
}

// Checks the input, builds the answer for the kind of question and passes it to submitAnswer().
// When a check fails, an error is set and nothing is sent.
kit::Future<void> QuestionEditorState::save() {
  // Holds on to this state while the coroutine is suspended, as the widget may be removed before
  // the answer returns.
  auto self = retain();
  const DrawingQuestionReadings& r = *readings_;
  // Repeated here because the text field's submit action and the quick readings call save()
  // without going through act().
  if (!widget().in.onSubmit || saving_ || r.unsupported() || conflict()) co_return;
  const std::string text = controller_->text();
  const std::vector<std::string> choices = r.state().choices();
  const std::optional<double> entered = DrawingQuestionReadings::enteredNumber(text);
  const bool uses = this->uses();
  const std::string answerUnit = unit();
  const auto fail = [&](const char* key) { setState([&] { error_ = key; }); };
  // An angle between features needs a side, and its number must either be that of a selected
  // reading or be declared as new.
  if (intentAngle() && (!angleSide_ || (!uses && !newNominal_))) co_return fail("required");
  // With choices one must be picked and the text is ignored. Without them the text must be a
  // finite number.
  if ((!choices.empty() && !choice_) || (choices.empty() && (!entered || !std::isfinite(*entered))))
    co_return fail("required");
  // Stops a length unit from being sent for an angle, for example when the selected reading was in
  // millimetres. The user sees the unit error without a round trip.
  if (r.state().angular() && answerUnit != "deg" && answerUnit != "rad") co_return fail("answerUnitMismatch");
  focus();
  kit::JsonObjectBuilder answer;
  if (!choices.empty()) {
    // The question about the drawing's units expects its answer under another name than the other
    // choices.
    answer.set(r.parameter() == "units" ? "unit" : "choice", *choice_);
  } else if (uses) {
    // Sends the id of the reading and not its number, so the answer stays tied to its source. uses
    // is true only with a selected record, so sourceId_ has a value here.
    answer.set("annotationValueId", *sourceId_).set("unit", answerUnit);
  } else {
    answer.set("value", reviewTypedNumber(text, *entered)).set("unit", answerUnit);
    // A value is declared nominal when the user ticked it or when there is no reading to replace.
    // Otherwise it is sent without a kind, as a correction of the existing reading.
    if (newNominal_ || (!r.replacesReading() && !intentAngle()))
      answer.set("valueKind", "nominal_declared").set("uncertainty", Json());
  }
  if (intentAngle()) answer.set("angleSide", *angleSide_);
  co_await submitAnswer(answer.build());
}

// The way out for every answer of this editor, whether from save() or straight from a button. It
// locks the editor, sends the request and unlocks it only on failure.
kit::Future<void> QuestionEditorState::submitAnswer(Json answer) {
  auto self = retain();
  // Checked again because several buttons come here directly. A second tap before the next build
  // finds saving_ set and is dropped.
  if (!widget().in.onSubmit || saving_) co_return;
  // Set before the request is awaited, so that the controls are locked for the whole time it
  // takes.
  setState([&] {
    saving_ = true;
    error_.reset();
  });
  // This reference belongs to the current widget, which may be replaced during the wait. It is
  // used up to the call below and not after it.
  const auto& in = widget().in;
  const Json request = drawingRequest(
      "applyAnswer",
      Json::object({{"document", in.document}, {"questionId", in.question["id"]}, {"answer", answer}}));
  // A failure comes back as a value and is not thrown, so the lines after the wait run in both
  // cases.
  const std::exception_ptr failure = co_await drawingAnswerSent(in.onSubmit, request);
  // A sent answer keeps the editor busy until the next binding; a failure frees it with its text.
  if (failure && mounted()) {
    // The typed text and the selections are left alone, so the user can correct the answer and
    // send it again.
    setState([&] {
      error_ = drawingQuestionFailureKey(failure);
      saving_ = false;
    });
  }
}

}  // namespace

std::unique_ptr<ui::StateBase> DrawingQuestionEditor::createState() const {
  return std::make_unique<QuestionEditorState>();
}

}  // namespace talvaris::drawing_to_dxf
