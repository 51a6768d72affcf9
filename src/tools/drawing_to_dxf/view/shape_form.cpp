// The shape form.
#include "src/tools/drawing_to_dxf/view/shape_form.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "kit/crypto/uuid.h"
#include "kit/json/readers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/focus.h"
#include "kit/ui/frame_scheduler.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/reused_widgets.h"
#include "kit/ui/state.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/ui_root.h"
#include "src/tools/drawing_to_dxf/reconstruction_executor.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/review_parts.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::drawing_to_dxf {

namespace {

using namespace screen_names;

constexpr double kDegreesPerRadian = 57.29577951308232;

bool isIn(const std::string& name, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    if (name == n) return true;
  }
  return false;
}

// The polygon's own field names: "x0", "y12".
bool vertexName(const std::string& name) {
  if (name.size() < 2 || (name[0] != 'x' && name[0] != 'y')) return false;
  for (std::size_t i = 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
  }
  return true;
}

std::string textOr(const Json& value, const char* fallback) {
  return value.isString() ? std::string(value.asString()) : std::string(fallback);
}

// The factor that turns a reading's unit into the form's (degrees or millimetres).
double unitFactor(const Json& unit, bool angle) {
  if (angle) return unit == Json("rad") ? kDegreesPerRadian : 1;
  if (unit == Json("cm")) return 10;
  if (unit == Json("m")) return 1000;
  if (unit == Json("in")) return 25.4;
  return 1;
}

// The shortest text that reads back to the number; a real keeps a fraction digit ("12.0").
std::string shortest(const Json& number) {
  if (const std::optional<std::int64_t> whole = kit::json::intIfWithin(number)) return std::to_string(*whole);
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number.asDouble());
  std::string text(buffer, error == std::errc() ? end : buffer);
  if (text.find_first_of(".einn") == std::string::npos) text += ".0";
  return text;
}

}  // namespace

ShapeFormModel::ShapeFormModel(Json document, Json feature, bool existing,
                               std::optional<std::string> focusParameter)
    : document_(std::move(document)),
      feature_(std::move(feature)),
      existing_(existing),
      focusParameter_(std::move(focusParameter)) {
  const Json& options = feature_["options"];
  kind = textOr(feature_["kind"], "rectangle");
  role = textOr(feature_["role"], "outer");
  if (feature_["baseFeatureId"].isString()) parent = std::string(feature_["baseFeatureId"].asString());
  edge = textOr(options["edge"], "bottom");
  lengthKind = textOr(options["slotLengthKind"], "overall");
  if (const std::optional<std::int64_t> at = kit::json::intIfWithin(options["corner"]))
    corner = static_cast<int>(*at);
  if (const std::optional<std::int64_t> count = kit::json::intIfWithin(options["vertexCount"]))
    vertexCount = static_cast<int>(*count);
  if (options["centered"].isBool()) centered = options["centered"].asBool();
  if (existing_) {
    for (const Json& q : document_["questions"].elements()) {
      if (q["featureId"] == feature_["id"] && q["parameter"].isString())
        asked_.emplace_back(q["parameter"].asString());
    }
  }
}

bool ShapeFormModel::isAngle(const std::string& parameter) {
  // A line's "angle" is an angle too: entered and sent in degrees.
  return isIn(parameter, {"rotation", "startAngle", "endAngle", "angle"});
}

std::vector<std::string> ShapeFormModel::parameters() const {
  std::vector<std::string> names;
  if (kind == "rectangle")
    names = {"width", "height", "x", "y"};
  else if (kind == "circle" || kind == "hole")
    names = {"diameter", "x", "y"};
  else if (kind == "line" && existing_)
    names = {"length", "angle"};
  else if (kind == "line")
    names = {"x1", "y1", "x2", "y2"};
  else if (kind == "ellipse")
    names = {"majorRadius", "minorRadius", "rotation", "x", "y"};
  else if (kind == "arc")
    names = {"radius", "startAngle", "endAngle", "x", "y"};
  else if (kind == "slot")
    names = {"width", "length", "rotation", "x", "y"};
  else if (kind == "cutout")
    names = {"width", "depth", "offset"};
  else if (kind == "chamfer")
    names = {"distanceA", "distanceB"};
  else if (kind == "fillet")
    names = {"radius"};
  else if (kind == "polygon") {
    for (int i = 0; i < vertexCount; ++i) {
      names.push_back("x" + std::to_string(i));
      names.push_back("y" + std::to_string(i));
    }
  }
  if (!existing_) return names;
  std::vector<std::string> kept;
  for (const std::string& name : names) {
    bool keep = name == focusParameter_ || !isIn(name, {"x", "y", "rotation"}) ||
                (kind == "hole" && centered != true && isIn(name, {"x", "y"})) || !reading(name).isNull();
    keep = keep || std::find(asked_.begin(), asked_.end(), name) != asked_.end();
    if (keep) kept.push_back(name);
  }
  return kept;
}

const Json& ShapeFormModel::reading(const std::string& parameter) const {
  const Json& own = feature_["parameters"][parameter];
  if (own.isObject()) return own;
  if (feature_["id"].isString() && document_["derivations"].isArray()) {
    const Json target(std::string(feature_["id"].asString()) + "." + parameter);
    for (const Json& derivation : document_["derivations"].elements()) {
      if (derivation["target"] == target)
        return derivation["value"].isObject() ? derivation["value"] : reviewNull();
    }
  }
  return reviewNull();
}

bool ShapeFormModel::missingUnit() const {
  const Json& parameters = feature_["parameters"];
  if (!parameters.isObject()) return false;
  for (const kit::JsonMember& member : parameters.members()) {
    if (member.value.isObject() && member.value["value"].isNumber() && !member.value["unit"].isString())
      return true;
  }
  return false;
}

bool ShapeFormModel::nominalOffered() const {
  const Json& parameters = feature_["parameters"];
  if (!parameters.isObject()) return false;
  for (const kit::JsonMember& member : parameters.members()) {
    const Json& p = member.value;
    if (!p.isObject()) continue;
    const Json& kindOf = p["valueKind"];
    if (kindOf == Json("unknown") || kindOf == Json("measured") || kindOf == Json("estimated") ||
        p["origin"] == Json("photo_measurement") || (p.contains("uncertainty") && !p["uncertainty"].isNull()))
      return true;
  }
  return false;
}

std::string ShapeFormModel::initialText(const std::string& parameter) const {
  const Json& r = reading(parameter);
  const Json& value = r["value"];
  if (!value.isNumber()) return parameter == "rotation" && !existing_ ? "0" : "";
  Json shown = value;
  const bool angle = isAngle(parameter);
  const double factor = unitFactor(r["unit"], angle);
  const bool fractionalFactor = factor != std::floor(factor);
  if (factor != 1) {
    const std::optional<std::int64_t> whole = kit::json::intIfWithin(value);
    shown = whole && !fractionalFactor ? Json(*whole * static_cast<std::int64_t>(factor))
                                       : Json(value.asDouble() * factor);
  }
  if (existing_ && isIn(parameter, {"majorRadius", "minorRadius"})) {
    const std::optional<std::int64_t> whole = kit::json::intIfWithin(shown);
    shown = whole ? Json(*whole * 2) : Json(shown.asDouble() * 2);
  }
  return shortest(shown);
}

std::string ShapeFormModel::labelKey(const std::string& parameter) const {
  if (kind == "polygon" && vertexName(parameter)) return "";
  if (existing_ && parameter == "majorRadius") return "width";
  if (existing_ && parameter == "minorRadius") return "height";
  return parameter;
}

std::variant<Json, std::string> ShapeFormModel::save(const std::map<std::string, std::string>& texts,
                                                     const std::string& newFeatureId) const {
  const std::string featureId =
      feature_["id"].isString() ? std::string(feature_["id"].asString()) : newFeatureId;
  if (missingUnit() && !unitsConfirmed) return std::string("workspaceConfirmUnits");
  const std::vector<std::string> shown = parameters();
  const Json& oldParameters = feature_["parameters"];
  const bool sameKind = feature_["kind"] == Json(kind);
  kit::JsonObjectBuilder params;
  if (sameKind && oldParameters.isObject()) {
    for (const kit::JsonMember& member : oldParameters.members()) {
      if (std::find(shown.begin(), shown.end(), std::string(member.key)) == shown.end())
        params.set(std::string(member.key), member.value);
    }
  }
  const Json& placementDimensions = feature_["options"]["placementDimensions"];
  const std::optional<std::int64_t> revisionNumber = kit::json::intIfWithin(document_["revision"]);
  bool hasX = false, hasY = false;
  for (const std::string& name : shown) {
    const auto found = texts.find(name);
    std::string text = found == texts.end() ? "" : found->second;
    const auto first = text.find_first_not_of(" \t\r\n");
    text = first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    if (text.empty() && existing_) {
      if (oldParameters[name].isObject()) {
        params.set(name, oldParameters[name]);
        hasX = hasX || name == "x";
        hasY = hasY || name == "y";
      }
      continue;
    }
    if (text.empty() && !existing_ && isIn(name, {"x", "y"})) continue;
    std::optional<double> parsed = reviewDecimal(text);
    if (!parsed || !std::isfinite(*parsed)) return std::string("required");
    double value = *parsed;
    Json number = reviewTypedNumber(text, value);
    if (existing_ && isIn(name, {"majorRadius", "minorRadius"})) {
      value /= 2;
      number = Json(value);
    }
    const bool angle = isAngle(name);
    const Json& r = reading(name);
    const bool unchanged = r["value"].isNumber() &&
                           std::abs(r["value"].asDouble() * unitFactor(r["unit"], angle) - value) <= 1e-9;
    if (unchanged && r["origin"] == Json("constraint_derivation") && placementDimensions.isObject() &&
        placementDimensions.contains(name))
      continue;
    if (unchanged && !oldParameters[name].isObject()) continue;  // only derived: not written
    const bool declared = nominalConfirmed || r.isNull();
    kit::JsonObjectBuilder p;
    p.set("id", r["id"].isString() ? r["id"] : Json(featureId + "." + name))
        .set("value", number)
        .set("unit", angle ? "deg" : "mm")
        .set("origin", unchanged && r["origin"].isString() ? r["origin"] : Json("user_input"))
        .set("reviewStatus", "confirmed")
        .set("valueKind", declared ? Json("nominal_declared") : r["valueKind"])
        .set("uncertainty", declared ? Json() : r["uncertainty"])
        .set("parents", r.isNull() ? Json::array()
                                   : Json::array({reviewJsonText(r["id"]) + "@" +
                                                  (revisionNumber ? std::to_string(*revisionNumber) : "")}))
        .set("evidence", unchanged && r["evidence"].isArray() ? r["evidence"] : Json::array());
    params.set(name, p.build());
    hasX = hasX || name == "x";
    hasY = hasY || name == "y";
  }
  kit::JsonObjectBuilder dimensions(placementDimensions.isObject() ? placementDimensions : Json::object());
  Json placed = dimensions.build();
  const Json baseId = feature_["baseFeatureId"];
  const bool sameParent = parent ? baseId == Json(*parent) : !baseId.isString();
  if (!sameKind || !sameParent) {
    placed = Json::object();
  } else {
    kit::JsonObjectBuilder kept;
    for (const kit::JsonMember& member : placed.members()) {
      if ((member.key == "x" && hasX) || (member.key == "y" && hasY)) continue;
      kept.set(std::string(member.key), member.value);
    }
    placed = kept.build();
  }
  kit::JsonObjectBuilder options;
  const Json& oldOptions = feature_["options"];
  if (oldOptions.isObject()) {
    for (const kit::JsonMember& member : oldOptions.members()) {
      if (member.key == "centered" || member.key == "rejected") continue;
      options.set(std::string(member.key), member.value);
    }
  }
  if (oldOptions.isObject() && oldOptions.contains("placementDimensions"))
    options.set("placementDimensions", placed);
  options.set("interpretationConfirmed", true);
  if (kind == "arc") options.set("sweep", "ccw");
  if (kind == "slot") options.set("slotLengthKind", lengthKind);
  if (kind == "cutout") options.set("edge", edge);
  if (kind == "fillet" || kind == "chamfer") options.set("corner", corner);
  if (kind == "polygon") options.set("vertexCount", vertexCount);
  if (kind == "hole" && parent && centered) options.set("centered", *centered);
  const Json featureMap = Json::object({{"id", featureId},
                                        {"kind", kind},
                                        {"role", kind == "hole" ? std::string("hole") : role},
                                        {"baseFeatureId", parent ? Json(*parent) : Json()},
                                        {"parameters", params.build()},
                                        {"options", options.build()}});
  if (document_.isNull())
    return drawingRequest("createDocument",
                          Json::object({{"features", Json::array({featureMap})}, {"units", "mm"}}));
  return drawingRequest("setFeature", Json::object({{"document", document_}, {"feature", featureMap}}));
}

namespace {

class ShapeFormState final : public ui::State<ShapeForm> {
 public:
  void initState() override {
    const ShapeForm::Inputs& in = widget().in;
    model_ = std::make_unique<ShapeFormModel>(in.document, in.feature, in.existing, in.focusParameter);
    newFeatureId_ = kit::uuidV4();
    if (in.focusRequest > 0) focusLater();
  }

  void didUpdateWidget(const ShapeForm& old) override {
    const ShapeForm::Inputs& before = old.in;
    if (before.bindingGeneration != widget().in.bindingGeneration) busy_ = false;
    if (widget().in.focusRequest > 0 && widget().in.focusRequest != before.focusRequest) focusLater();
  }

  void dispose() override {
    for (auto& [name, node] : focusNodes_) node->unfocus();
    focusNodes_.clear();
    controllers_.clear();
  }

  void didChangeDependencies() override { reused_.clear(); }

  ui::WidgetPtr build(ui::BuildContext& context) override {
    reused_.beginBuild();
    const ShapeForm::Inputs& in = widget().in;
    const material::ThemeData& theme = material::Theme::of(context);
    const auto t = [&](const std::string& key) { return reconstructionText(key, in.locale); };
    const bool enabled = static_cast<bool>(in.onSubmit) && !busy_;
    ShapeFormModel& m = *model_;
    ui::WidgetList children;
    const auto dropdown = [&](const char* key, std::string label,
                              std::vector<std::pair<std::string, std::string>> items, std::string value,
                              std::function<void(const std::string&)> apply) {
      std::vector<material::DropdownMenuItem<std::string>> entries;
      for (auto& [v, text] : items) entries.push_back({v, text});
      material::DropdownOptions<std::string> options{
          .items = std::move(entries),
          .value = std::move(value),
          .decoration = material::InputDecoration{.labelText = label}};
      if (enabled)
        options.onChanged = [this, apply = std::move(apply)](const std::string& v) {
          edit([&] { apply(v); });
        };
      return ui::keyed<material::DropdownButton<std::string>>(Key(key), std::move(options));
    };
    const auto choice = [&](const char* key, std::string label,
                            std::vector<std::pair<std::string, std::string>> items, std::string value,
                            std::function<void(const std::string&)> apply) {
      children.push_back(
          dropdown(key, std::move(label), std::move(items), std::move(value), std::move(apply)));
      children.push_back(ui::SizedBox::ofHeight(12));
    };
    if (m.existing()) {
      const std::string heading = t(m.kind) + " \u00b7 " + t(m.role) + " \u2014 " + t("workspaceChangeShape");
      children.push_back(ui::keyed<material::TextButton>(
          Key("drawing-shape-change"), heading,
          material::ButtonOptions{.onPressed = enabled ? std::function<void()>([this] {
                                    setState([&] { changeShape_ = !changeShape_; });
                                  })
                                                       : std::function<void()>(),
                                  .icon = make<ui::Icon>("edit", ui::IconOptions{.size = 18})}));
    }
    if (!m.existing() || changeShape_) {
      std::vector<std::pair<std::string, std::string>> kinds;
      for (const char* k : kShapeKinds) kinds.emplace_back(k, t(k));
      choice("drawing-shape-kind", t("shape"), std::move(kinds), m.kind, [this](const std::string& v) {
        model_->kind = v;
        error_.reset();
      });
    }
    if (!m.existing() && m.document().isObject()) {
      // One entry per feature of the form's document: kept while the choice and its language are.
      const std::string parent = m.parent.value_or("");
      children.push_back(reused_.get(
          "parent", in.locale + "\n" + (enabled ? "+" : "-") + (m.parent ? "=" + parent : ""), [&] {
            std::vector<std::pair<std::string, std::string>> parents{{"", t("none")}};
            int position = 0;
            for (const Json& f : m.document()["features"].elements()) {
              ++position;
              if (f["id"].isString())
                parents.emplace_back(std::string(f["id"].asString()),
                                     t(reviewJsonText(f["kind"])) + " " + std::to_string(position));
            }
            return dropdown("drawing-shape-parent", t("parent"), std::move(parents), parent,
                            [this](const std::string& v) {
                              model_->parent = v.empty() ? std::nullopt : std::optional(v);
                            });
          }));
      children.push_back(ui::SizedBox::ofHeight(12));
    }
    if (!m.existing() || changeShape_) {
      std::vector<std::pair<std::string, std::string>> roles;
      for (const char* r : kShapeRoles) roles.emplace_back(r, t(r));
      choice("drawing-shape-role", t("role"), std::move(roles), m.role,
             [this](const std::string& v) { model_->role = v; });
    }
    if (m.kind == "hole" && m.parent) {
      children.push_back(ui::keyed<material::CheckboxListTile>(
          Key("drawing-shape-centered"), t("centered"),
          material::CheckboxOptions{
              .value = m.centered,
              .onChanged = toggle(enabled, [this](std::optional<bool> on) { model_->centered = on; }),
              .tristate = true}));
    }
    if (m.kind == "polygon") {
      std::vector<std::pair<std::string, std::string>> counts;
      for (int n = 3; n <= 200; ++n) counts.emplace_back(std::to_string(n), std::to_string(n));
      choice("drawing-shape-vertices", t("vertexCount"), std::move(counts), std::to_string(m.vertexCount),
             [this](const std::string& v) { model_->vertexCount = std::stoi(v); });
    }
    const std::string owner =
        m.feature()["id"].isString() ? std::string(m.feature()["id"].asString()) : "new";
    for (const std::string& name : m.parameters()) {
      const std::string key = m.labelKey(name);
      std::string label =
          key.empty() ? std::string(1, static_cast<char>(name[0] - 'a' + 'A')) + name.substr(1) : t(key);
      label += ShapeFormModel::isAngle(name) ? " (\u00b0)" : " (mm)";
      const std::shared_ptr<ui::TextEditingController>& controller = controllerOf(name);
      const bool focused = in.focusParameter == name;
      material::InputDecoration decoration{.labelText = std::move(label)};
      if (m.existing() && controller->text().empty()) decoration.helperText = t("workspaceMissing");
      if (focused) decoration.filled = true;
      ui::WidgetPtr field = ui::keyed<material::TextField>(
          Key("drawing-feature-value:" + owner + ":" + name),
          material::TextFieldOptions{.controller = controller,
                                     .focusNode = focusNodeOf(name),
                                     .decoration = std::move(decoration),
                                     .keyboardType = ui::TextInputType::decimal,
                                     .enabled = enabled,
                                     .onChanged = [this](const std::string&) { edit([] {}); },
                                     .onSubmitted = [this](const std::string&) { save(); },
                                     .onTap =
                                         [this, name] {
                                           if (widget().in.onFocus) widget().in.onFocus(name);
                                         }});
      if (focused && in.focusRequest > 0)
        field = make<material::RevealOnShow>(std::move(field), in.focusRequest);
      children.push_back(std::move(field));
      children.push_back(ui::SizedBox::ofHeight(12));
    }
    if (m.kind == "cutout") {
      std::vector<std::pair<std::string, std::string>> edges;
      for (const char* e : {"bottom", "right", "top", "left"}) edges.emplace_back(e, t(e));
      choice("drawing-shape-edge", t("edge"), std::move(edges), m.edge,
             [this](const std::string& v) { model_->edge = v; });
    }
    if (m.kind == "fillet" || m.kind == "chamfer") {
      std::vector<std::pair<std::string, std::string>> corners;
      for (int c = 0; c < 4; ++c) corners.emplace_back(std::to_string(c), std::to_string(c));
      choice("drawing-shape-corner", t("corner"), std::move(corners), std::to_string(m.corner),
             [this](const std::string& v) { model_->corner = std::stoi(v); });
    }
    if (m.kind == "slot") {
      choice("drawing-shape-length-kind", t("slotLengthKind"),
             {{"overall", t("overall")}, {"centers", t("centers")}}, m.lengthKind,
             [this](const std::string& v) { model_->lengthKind = v; });
    }
    if (m.missingUnit()) {
      children.push_back(ui::keyed<material::CheckboxListTile>(
          Key("drawing-shape-units"), t("workspaceConfirmUnits"),
          material::CheckboxOptions{.value = m.unitsConfirmed,
                                    .onChanged = toggle(enabled, [this](std::optional<bool> on) {
                                      model_->unitsConfirmed = on == true;
                                    })}));
    }
    if (m.nominalOffered()) {
      children.push_back(ui::keyed<material::CheckboxListTile>(
          Key("drawing-shape-nominal"), t("nominal"),
          material::CheckboxOptions{
              .value = m.nominalConfirmed,
              .onChanged =
                  toggle(enabled, [this](std::optional<bool> on) { model_->nominalConfirmed = on == true; })},
          t("estimate")));
    }
    if (error_) {
      ui::TextStyle style = theme.textTheme.bodyMedium;
      style.color = theme.colorScheme.error;
      children.push_back(
          ui::keyed<ui::Text>(Key("drawing-shape-error"), t(*error_), ui::TextOptions{.style = style}));
      children.push_back(ui::SizedBox::ofHeight(8));
    }
    children.push_back(ui::keyed<material::FilledButton>(
        Key("drawing-shape-save"), t(m.existing() ? "workspaceApply" : "add"),
        material::ButtonOptions{.onPressed = enabled ? std::function<void()>([this] { save(); })
                                                     : std::function<void()>()}));
    return reviewColumn(std::move(children));
  }

 private:
  template <class F>
  void edit(F&& change) {
    if (widget().in.onChanged) widget().in.onChanged();
    setState([&] { change(); });
  }

  std::function<void(std::optional<bool>)> toggle(bool enabled,
                                                  std::function<void(std::optional<bool>)> apply) {
    if (!enabled) return {};
    return [this, apply = std::move(apply)](std::optional<bool> on) { edit([&] { apply(on); }); };
  }

  const std::shared_ptr<ui::TextEditingController>& controllerOf(const std::string& name) {
    auto found = controllers_.find(name);
    if (found == controllers_.end())
      found =
          controllers_.emplace(name, std::make_shared<ui::TextEditingController>(model_->initialText(name)))
              .first;
    return found->second;
  }

  const std::shared_ptr<ui::FocusNode>& focusNodeOf(const std::string& name) {
    auto found = focusNodes_.find(name);
    if (found == focusNodes_.end())
      found = focusNodes_.emplace(name, std::make_shared<ui::FocusNode>(name)).first;
    return found->second;
  }

  void focusLater() {
    auto self = retain();
    ui::frameSchedulerOf(context()).addPostFrameCallback([this, self](kit::Duration) {
      if (!mounted() || !widget().in.focusParameter) return;
      const auto found = focusNodes_.find(*widget().in.focusParameter);
      if (found != focusNodes_.end()) found->second->requestFocus();
    });
  }

  void save() {
    const ShapeForm::Inputs& in = widget().in;
    if (!in.onSubmit || busy_) return;
    std::map<std::string, std::string> texts;
    for (const auto& [name, controller] : controllers_) texts[name] = controller->text();
    std::variant<Json, std::string> outcome = model_->save(texts, newFeatureId_);
    if (auto* key = std::get_if<std::string>(&outcome)) {
      setState([&] { error_ = *key; });
      return;
    }
    Json envelope = std::move(std::get<Json>(outcome));
    if (envelope["request"]["operation"] == Json("createDocument")) {
      // The same first shape again is the same request: the engine makes one document of it.
      const std::string hash = toolInputHash(envelope["request"]["payload"]);
      if (created_ && created_->first == hash) {
        envelope =
            kit::JsonObjectBuilder(envelope)
                .set("request",
                     kit::JsonObjectBuilder(envelope["request"]).set("requestId", created_->second).build())
                .build();
      }
      created_ = {hash, std::string(envelope["request"]["requestId"].asString())};
    }
    setState([&] { busy_ = true; });
    in.onSubmit(envelope);
  }

  std::unique_ptr<ShapeFormModel> model_;
  // The parent choice lists every feature of the document: not made again on each keystroke.
  ui::ReusedWidgets reused_;
  std::map<std::string, std::shared_ptr<ui::TextEditingController>> controllers_;
  std::map<std::string, std::shared_ptr<ui::FocusNode>> focusNodes_;
  std::string newFeatureId_;
  std::optional<std::pair<std::string, std::string>> created_;
  std::optional<std::string> error_;
  bool changeShape_ = false;
  bool busy_ = false;
};

}  // namespace

std::unique_ptr<ui::StateBase> ShapeForm::createState() const {
  return std::make_unique<ShapeFormState>();
}

}  // namespace talvaris::drawing_to_dxf
