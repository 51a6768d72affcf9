// The geometry binding editor.
#include "src/tools/drawing_to_dxf/view/geometry_binding_editor.h"

#include <cmath>
#include <memory>

#include "kit/json/readers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/state.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/tools/drawing_to_dxf/reconstruction_executor.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/geometry_value_inspection.h"
#include "src/tools/drawing_to_dxf/view/review_parts.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::drawing_to_dxf {

namespace {

using namespace screen_names;

// Turns picked anchors and form entries into a bindGeometry request. GeometryBindingState indexes
// the document's readings by key in its constructor, takes edits through its setters, and checks
// and assembles the payload in apply(). The widget's state owns one such object, draws the form
// from it on each build, and passes edits through changed(), which also drops the shown error. A
// press of the button asks apply() for a payload or a refusal key; an accepted payload goes out
// through onSubmit, and the generation noted at that moment keeps the button disabled until the
// widget arrives with another one.
std::vector<std::string> parametersOfKind(const std::string& kind, const Json& options) {
  if (kind == "line") return {"x1", "y1", "x2", "y2", "length", "angle"};
  if (kind == "rectangle") return {"x", "y", "width", "height"};
  if (kind == "circle" || kind == "hole") return {"x", "y", "radius", "diameter"};
  if (kind == "ellipse") return {"x", "y", "majorRadius", "minorRadius", "rotation"};
  if (kind == "arc") return {"x", "y", "radius", "diameter", "startAngle", "endAngle"};
  if (kind == "slot") return {"x", "y", "length", "width", "rotation"};
  if (kind == "cutout") return {"width", "depth", "offset"};
  if (kind == "chamfer") return {"distanceA", "distanceB"};
  if (kind == "fillet") return {"radius"};
  std::vector<std::string> out;
  // A polygon without a usable vertex count, or with zero or fewer, falls through to the empty
  // list, as an unlisted kind does. A count of 3 gives x0, y0, x1, y1, x2, y2.
  const std::optional<std::int64_t> vertices = kit::json::intIfWithin(options["vertexCount"]);
  if (kind == "polygon" && vertices) {
    for (std::int64_t i = 0; i < *vertices; ++i) {
      out.push_back("x" + std::to_string(i));
      out.push_back("y" + std::to_string(i));
    }
  }
  return out;
}

// A deviation or value field: a finite number, none for blank, NaN for anything else.
std::optional<double> bindingNumber(const std::string& text, bool& blank) {
  // The flag is written on every call, so the caller can tell an empty field from text that failed
  // to read; neither passes bindingFinite.
  blank = text.find_first_not_of(" \t\r\n") == std::string::npos;
  if (blank) return std::nullopt;
  return reviewDecimal(text);
}

// Guards each dereference in apply(): false for a blank field as well as for NaN or infinity.
bool bindingFinite(const std::optional<double>& value) {
  return value && std::isfinite(*value);
}

}  // namespace

GeometryBindingState::GeometryBindingState(Json document, std::vector<GeometryPreviewAnchor> anchors)
    : document_(std::move(document)), anchors_(std::move(anchors)) {
  // A repeated key replaces the earlier entry in place: the last record wins but keeps the first
  // one's position. Keys therefore stay unique, which the lookups by key and the dropdown items
  // built from them rely on.
  const auto put = [this](std::string key, Json entry) {
    for (auto& [k, v] : sources_) {
      if (k == key) {
        v = std::move(entry);
        return;
      }
    }
    sources_.emplace_back(std::move(key), std::move(entry));
  };
  for (const Json& f : document_["features"].elements()) {
    for (const kit::JsonMember& p : f["parameters"].members()) {
      // A parameter that is not an object has no record id to build a key from, and a rejected
      // reading must not be offered as a source.
      if (!p.value.isObject() || p.value["reviewStatus"] == Json("rejected")) continue;
      // The reading is wrapped in the shape of a dimension, with featureId, parameter and value at
      // the top, so the form can label both sorts with the same code. The wrapper has no
      // tolerance, so choosing such a source leaves the deviations empty.
      put("value:" + reviewJsonText(p.value["id"]),
          Json::object({{"featureId", f["id"]}, {"parameter", p.key}, {"value", p.value}}));
    }
  }
  // Dimensions are stored as they stand, so their own id is at the top level, while a wrapped
  // reading's id sits under "value". apply() depends on this difference.
  for (const Json& d : document_["dimensions"].elements()) put("dimension:" + reviewJsonText(d["id"]), d);
}

// Decides two things that must agree: whether apply() demands a typed number from a manual source,
// and whether the form shows the value and unit fields.
bool GeometryBindingState::valueKind(std::string_view kind) {
  return kind == "dimension" || kind == "distance" || kind == "position" || kind == "sum" ||
         kind == "symmetric";
}

// Picks the unit of the tolerance in apply(): degrees for these names, millimetres for the rest.
bool GeometryBindingState::angular(std::string_view parameter) {
  return parameter == "angle" || parameter == "rotation" || parameter == "startAngle" ||
         parameter == "endAngle";
}

// The first anchor alone decides the shape; further anchors add nothing but their ids to the
// payload. When no feature matches, the null result leads to an empty parameter list, so apply()
// refuses before it uses the feature's id.
const Json& GeometryBindingState::target() const {
  if (anchors_.empty()) return reviewNull();
  for (const Json& f : document_["features"].elements()) {
    if (f["id"] == Json(anchors_.front().featureId)) return f;
  }
  return reviewNull();
}

std::vector<std::string> GeometryBindingState::parameters() const {
  return parametersOfKind(reviewJsonText(target()["kind"]), target()["options"]);
}

// The stored choice is checked against the offered names on each call, so a name the shape doesn't
// have falls back to the first. A hole with nothing chosen yields "x"; a shape without parameters
// yields none, which apply() refuses.
std::optional<std::string> GeometryBindingState::parameter() const {
  const std::vector<std::string> offered = parameters();
  if (offered.empty()) return std::nullopt;
  for (const std::string& name : offered) {
    if (parameter_ && name == *parameter_) return name;
  }
  return offered.front();
}

// The source list is shown for dimensions and the constraint list for the other kinds, so a choice
// left over from the other form would be sent without being visible. The typed value, the
// deviations and the unit are kept.
void GeometryBindingState::chooseKind(const std::string& kind) {
  kind_ = kind;
  source_ = "manual";
  constraintId_.reset();
  confirmed_ = false;
}

void GeometryBindingState::chooseSource(const std::string& key) {
  source_ = key;
  confirmed_ = false;
  // Stays null for "manual" or an unknown key; the reads below then fall back to empty deviations
  // and "mm".
  const Json* entry = nullptr;
  for (const auto& [k, v] : sources_) {
    if (k == key) entry = &v;
  }
  const Json& tolerance = entry != nullptr ? (*entry)["tolerance"] : reviewNull();
  // A missing or non-numeric side becomes empty text, which apply() later reads as blank. A stored
  // -0.05 becomes "-0.05", the same form a user could type.
  const auto deviation = [&](const char* side) {
    const Json& v = tolerance[side];
    return v.isNumber() ? geometryPlainNumber(v) : std::string();
  };
  minus_ = deviation("minus");
  plus_ = deviation("plus");
  const Json& unit = entry != nullptr ? (*entry)["value"]["unit"] : reviewNull();
  unit_ = unit.isString() ? std::string(unit.asString()) : "mm";
}

// Changes nothing, so it can be called again after a refusal. Exactly one member of the result is
// set. The missing-entry check comes before the tolerance check, so with both at fault
// "bindingRequired" is reported.
GeometryBindingState::Applied GeometryBindingState::apply() const {
  const std::optional<std::string> name = parameter();
  bool valueBlank = false, minusBlank = false, plusBlank = false;
  const std::optional<double> value = bindingNumber(value_, valueBlank);
  const std::optional<double> minus = bindingNumber(minus_, minusBlank);
  const std::optional<double> plus = bindingNumber(plus_, plusBlank);
  const bool manual = source_ == "manual";
  // A number is demanded only when a value kind has no source to take it from: "distance" needs
  // one, while "parallel" or a dimension taken from a reading passes without.
  if (!name || !confirmed_ || (valueKind(kind_) && manual && !bindingFinite(value)))
    return {std::nullopt, "bindingRequired"};
  const bool dimension = kind_ == "dimension";
  // Filling one deviation is enough to ask for a tolerance, and the other is then required too.
  // Both blank means none. Deviations left over from a dimension are ignored for other kinds.
  const bool tolerance = dimension && !(minusBlank && plusBlank);
  // The range must include zero: -0.1 and 0.2 pass, 0 and 1 pass, but 0.1 and 0.2 are refused. The
  // finite checks must stand first, because a blank side holds no value to dereference.
  if (tolerance && !(bindingFinite(minus) && bindingFinite(plus) && *minus <= 0 && *plus >= 0))
    return {std::nullopt, "bindingToleranceInvalid"};
  kit::JsonArrayBuilder anchorIds;
  for (const GeometryPreviewAnchor& a : anchors_) anchorIds.push(a.id);
  kit::JsonObjectBuilder payload;
  payload.set("document", document_).set("anchorIds", std::move(anchorIds).build());
  payload.set("featureId", target()["id"])
      .set("parameter", *name)
      .set("kind", kind_)
      .set("confirmValue", true);
  // A dimension carries the tolerance key even without a tolerance, then as null; other kinds
  // leave the key out. Its unit follows the parameter and not the chosen unit, so a rotation
  // entered with "in" still gets "deg".
  if (dimension) {
    payload.set("tolerance",
                tolerance ? Json::object(
                                {{"minus", *minus}, {"plus", *plus}, {"unit", angular(*name) ? "deg" : "mm"}})
                          : Json());
  }
  if (constraintId_) payload.set("constraintId", *constraintId_);
  const Json* entry = nullptr;
  for (const auto& [k, v] : sources_) {
    if (k == source_) entry = &v;
  }
  // The key's prefix tells which field names the source and where its id lies: at the top of a
  // dimension, under "value" for a wrapped reading.
  if (entry != nullptr && source_.starts_with("dimension:")) payload.set("dimensionId", (*entry)["id"]);
  if (entry != nullptr && source_.starts_with("value:"))
    payload.set("sourceValueId", (*entry)["value"]["id"]);
  // With a manual source the key is present even when no finite number was typed, then as null; a
  // binding taken from a source leaves it out.
  if (manual) payload.set("value", bindingFinite(value) ? Json(*value) : Json());
  payload.set("unit", unit_);
  return {std::move(payload).build(), std::nullopt};
}

namespace {

// Holds what must outlive a rebuild: the binding data, the text controllers, the last refusal and
// the generation of the last save. Typed text flows from the controllers into state_; the reverse
// happens just when a source fills the deviations.
class GeometryBindingEditorState final : public ui::State<GeometryBindingEditor> {
 public:
  // Runs once per element, so later rebuilds keep the user's entries instead of starting over from
  // the inputs.
  void initState() override {
    state_ = std::make_unique<GeometryBindingState>(widget().in.document.document(), widget().in.anchors);
  }

  ui::WidgetPtr build(ui::BuildContext& context) override {
    const material::ThemeData& theme = material::Theme::of(context);
    const std::string& locale = widget().in.locale;
    const auto t = [&](std::string_view key) { return reconstructionText(key, locale); };
    // Derived on each build, so nothing has to reset it: after a save at generation 4 the form is
    // busy while the widget still says 4, and free once it says 5.
    const bool busy = sentAt_ && *sentAt_ == widget().in.bindingGeneration;
    const bool valueKind = GeometryBindingState::valueKind(state_->kind());
    ui::WidgetList children;
    children.push_back(
        make<ui::Text>(t("bindingTitle"), ui::TextOptions{.style = theme.textTheme.titleSmall}));
    children.push_back(make<ui::Text>(t("bindingHelp"), ui::TextOptions{.style = theme.textTheme.bodySmall}));
    std::vector<material::DropdownMenuItem<std::string>> kinds;
    // The text key is built from the kind, so an entry added to kBindingKinds also needs a
    // "binding_" text; the units below work the same way with "unit_".
    for (const char* k : kBindingKinds) kinds.push_back({k, t(std::string("binding_") + k)});
    children.push_back(ui::SizedBox::ofHeight(12));
    children.push_back(dropdown("geometry-binding-kind", t("bindingKind"), std::move(kinds), state_->kind(),
                                [this](const std::string& k) { state_->chooseKind(k); }));
    std::vector<material::DropdownMenuItem<std::string>> names;
    for (const std::string& name : state_->parameters())
      names.push_back({name, geometryParameterLabel(name, locale)});
    children.push_back(ui::SizedBox::ofHeight(12));
    children.push_back(dropdown("geometry-binding-parameter", t("bindingParameter"), std::move(names),
                                state_->parameter(),
                                [this](const std::string& p) { state_->chooseParameter(p); }));
    children.push_back(ui::SizedBox::ofHeight(12));
    if (state_->kind() == "dimension") {
      std::vector<material::DropdownMenuItem<std::string>> sources{{"manual", t("bindingNewNominal")}};
      for (const auto& [key, entry] : state_->sources()) {
        // A width reading of 100 mm on "plate" is listed in English as "Width: 100.0 mm · plate".
        // Without a unit, the space before it is dropped too.
        const Json& value = entry["value"];
        const std::string unit = reviewJsonText(value["unit"]);
        sources.push_back({key, geometryParameterLabel(reviewJsonText(entry["parameter"]), locale) + ": " +
                                    geometryPreviewNumber(value["value"], locale) +
                                    (unit.empty() ? "" : " " + unit) + " \u00b7 " +
                                    reviewJsonText(entry["featureId"])});
      }
      children.push_back(dropdown("geometry-binding-source", t("bindingSource"), std::move(sources),
                                  state_->source(), [this](const std::string& key) {
                                    // Must run before the two setText calls, which copy the
                                    // deviations it has just loaded. Without them the fields would
                                    // show the old text while apply() used the new.
                                    state_->chooseSource(key);
                                    minus_->setText(state_->minus());
                                    plus_->setText(state_->plus());
                                  }));
    } else {
      // The first entry, a new constraint, has no id: "" stands for it in the list.
      std::vector<material::DropdownMenuItem<std::string>> constraints{{"", t("bindingNewConstraint")}};
      for (const Json& c : widget().in.document.document()["constraints"].elements()) {
        std::string targets;
        for (const Json& target : c["targets"].elements())
          targets += (targets.empty() ? "" : ", ") + reviewJsonText(target);
        constraints.push_back(
            {reviewJsonText(c["id"]), t("binding_" + reviewJsonText(c["kind"])) + " \u00b7 " + targets});
      }
      children.push_back(dropdown("geometry-binding-constraint", t("bindingReplaceConstraint"),
                                  std::move(constraints), state_->constraintId().value_or(""),
                                  [this](const std::string& id) {
                                    // apply() sends whatever id is set, even an empty one, so the
                                    // list's "" has to become no id here.
                                    state_->chooseConstraint(id.empty() ? std::nullopt : std::optional(id));
                                  }));
    }
    // The same condition under which apply() demands a number, so the field is visible whenever it
    // is required.
    if (state_->source() == "manual" && valueKind) {
      children.push_back(ui::SizedBox::ofHeight(12));
      children.push_back(field("geometry-binding-value", value_, t("bindingValue"),
                               [this](const std::string& text) { state_->typeValue(text); }));
    }
    if (valueKind) {
      std::vector<material::DropdownMenuItem<std::string>> units;
      for (const char* u : kBindingUnits) units.push_back({u, t(std::string("unit_") + u)});
      children.push_back(ui::SizedBox::ofHeight(12));
      children.push_back(dropdown("geometry-binding-unit", t("unit"), std::move(units), state_->unit(),
                                  [this](const std::string& u) { state_->chooseUnit(u); }));
    }
    if (state_->kind() == "dimension") {
      children.push_back(ui::SizedBox::ofHeight(12));
      children.push_back(
          make<ui::Text>(t("bindingToleranceHelp"), ui::TextOptions{.style = theme.textTheme.bodySmall}));
      children.push_back(ui::SizedBox::ofHeight(8));
      children.push_back(field("geometry-binding-minus", minus_, t("bindingToleranceMinus"),
                               [this](const std::string& text) { state_->typeMinus(text); }));
      children.push_back(ui::SizedBox::ofHeight(8));
      children.push_back(field("geometry-binding-plus", plus_, t("bindingTolerancePlus"),
                               [this](const std::string& text) { state_->typePlus(text); }));
    }
    children.push_back(ui::keyed<material::CheckboxListTile>(
        Key("geometry-binding-confirm"),
        t(state_->source() == "manual" ? "bindingConfirmNominal" : "bindingConfirmSource"),
        material::CheckboxOptions{.value = state_->confirmed(), .onChanged = [this](std::optional<bool> on) {
                                    // The checkbox reports an optional value; an unset one counts
                                    // as not ticked.
                                    changed([&] { state_->confirm(on == true); });
                                  }}));
    if (error_) {
      ui::TextStyle style = theme.textTheme.bodyMedium;
      style.color = theme.colorScheme.error;
      children.push_back(
          ui::keyed<ui::Text>(Key("geometry-binding-error"), t(*error_), ui::TextOptions{.style = style}));
    }
    ui::WidgetPtr icon =
        busy ? ui::WidgetPtr(make<ui::SizedBox>(
                   18, 18,
                   make<material::CircularProgressIndicator>(
                       std::nullopt, material::ProgressOptions{.strokeWidth = 2, .size = 18})))
             : ui::WidgetPtr(make<ui::Icon>("link", ui::IconOptions{.size = 18}));
    children.push_back(ui::SizedBox::ofHeight(8));
    // An empty onPressed disables the button, which stops a second press from sending the same
    // binding again while busy.
    children.push_back(make<ui::Align>(
        ui::keyed<material::FilledButton>(
            Key("geometry-binding-apply"), t("bindingApply"),
            material::ButtonOptions{
                .onPressed = busy ? std::function<void()>() : std::function<void()>([this] { apply(); }),
                .icon = std::move(icon)}),
        ui::Alignment::centerLeft()));
    return ui::keyed<ui::Column>(Key("geometry-binding-editor"), std::move(children),
                                 ui::FlexOptions{.crossAxisAlignment = ui::CrossAxisAlignment::stretch,
                                                 .mainAxisSize = ui::MainAxisSize::min});
  }

 private:
  // The common path for user edits: the update and the clearing of the error share one setState,
  // and the owner is told afterwards, when the state already holds the new values.
  template <class F>
  void changed(F&& update) {
    setState([&] {
      update();
      error_.reset();
    });
    if (widget().in.onChanged) widget().in.onChanged();
  }

  ui::WidgetPtr dropdown(const char* key, std::string label,
                         std::vector<material::DropdownMenuItem<std::string>> items,
                         std::optional<std::string> value, std::function<void(const std::string&)> apply) {
    return ui::keyed<material::DropdownButton<std::string>>(
        Key(key), material::DropdownOptions<std::string>{
                      .items = std::move(items),
                      .value = std::move(value),
                      .onChanged = [this, apply = std::move(apply)](
                                       const std::string& v) { changed([&] { apply(v); }); },
                      .decoration = material::InputDecoration{.labelText = std::move(label)}});
  }

  ui::WidgetPtr field(const char* key, const std::shared_ptr<ui::TextEditingController>& controller,
                      std::string label, std::function<void(const std::string&)> apply) {
    return ui::keyed<material::TextField>(
        Key(key),
        material::TextFieldOptions{.controller = controller,
                                   .decoration = {.labelText = std::move(label)},
                                   .keyboardType = ui::TextInputType::decimal,
                                   .onChanged = [this, apply = std::move(apply)](const std::string& text) {
                                     changed([&] { apply(text); });
                                   }});
  }

  void apply() {
    const GeometryBindingState::Applied applied = state_->apply();
    if (applied.errorKey) {
      // Uses setState directly and not changed(), which would wipe the error at once and report a
      // refusal as an edit.
      setState([&] { error_ = applied.errorKey; });
      return;
    }
    // With nobody to send to, the generation is not noted, as the editor would then wait for a
    // change that no request had caused.
    if (!widget().in.onSubmit) return;
    // Noted before the callback runs: if the callback moved the generation on at once, noting it
    // afterwards would record the new number and leave the button busy.
    setState([&] { sentAt_ = widget().in.bindingGeneration; });
    widget().in.onSubmit(drawingRequest("bindGeometry", *applied.payload));
  }

  std::unique_ptr<GeometryBindingState> state_;
  std::shared_ptr<ui::TextEditingController> value_ = std::make_shared<ui::TextEditingController>();
  std::shared_ptr<ui::TextEditingController> minus_ = std::make_shared<ui::TextEditingController>();
  std::shared_ptr<ui::TextEditingController> plus_ = std::make_shared<ui::TextEditingController>();
  // A text key, not the text itself: it is looked up on each build in the locale then current.
  std::optional<std::string> error_;
  // The bindingGeneration at the last save; unset until the first one, so a new editor is not
  // busy.
  std::optional<std::int64_t> sentAt_;
};

}  // namespace

std::unique_ptr<ui::StateBase> GeometryBindingEditor::createState() const {
  return std::make_unique<GeometryBindingEditorState>();
}

}  // namespace talvaris::drawing_to_dxf
