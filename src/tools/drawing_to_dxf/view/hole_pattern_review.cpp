// The hole-pattern review: its data, its diagram and its element.
#include "src/tools/drawing_to_dxf/view/hole_pattern_review.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "kit/async/helpers.h"
#include "kit/json/readers.h"
#include "kit/json/shortest_decimal.h"
#include "kit/paint/label_estimate.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/popup_menu.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/state.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/tools/drawing_to_dxf/reconstruction_executor.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/review_parts.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::drawing_to_dxf {

namespace {

namespace ui = kit::ui;
using kit::Json;
using ui::Offset;

bool isMap(const Json& value) {
  return value.isObject();
}

// The first feature of role "hole".
const Json& firstHole(const Json& document) {
  for (const Json& feature : document["features"].elements()) {
    if (feature["role"] == Json("hole")) return feature;
  }
  return reviewNull();
}

// A number's text as the document holds it: 120 and 120.0 differ.
std::string valueText(const Json& value) {
  // Serves as the value half of the duplicate key in choices. Whole numbers are written as
  // integers, other numbers by the shortest decimal, and anything else gives empty text.
  if (const std::optional<std::int64_t> whole = kit::json::intIfWithin(value)) return std::to_string(*whole);
  if (!value.isNumber()) return "";
  std::string out;
  kit::json::appendShortestDecimal(out, value.asDouble(), kit::json::kJsonDecimalLayout);
  return out;
}

// For labels in the diagram only: 12.34 becomes "12.3". Fields and requests keep the full value
// through patternDecimal. The buffer size bounds what snprintf writes.
std::string oneDecimal(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// Refuses a missing, infinite, NaN, zero or negative size. The painter relies on this before it
// divides by the width and height.
bool usable(const std::optional<double>& v) {
  return v && std::isfinite(*v) && *v > 0;
}

}  // namespace

// Text that goes into the fields and is later read back by number(), so it carries the value
// without rounding to a fixed number of places.
std::string patternDecimal(double value) {
  std::string out;
  kit::json::appendShortestDecimal(out, value, kit::json::kJsonDecimalLayout);
  return out;
}

// Looks at the first feature only, the one outer() returns. Anything but a map comes back as null,
// so callers can index the result directly.
Json HolePatternState::proposal(const Json& document) {
  const Json& features = document["features"];
  if (!features.isArray() || features.empty()) return Json();
  const Json& found = features[0]["options"]["recognition"]["holePatternProposal"];
  return isMap(found) ? found : Json();
}

// Converts a reading to millimetres: 2.5 cm gives 25 and 1 in gives 25.4. An unknown unit gives no
// value instead of being taken for millimetres.
std::optional<double> HolePatternState::mm(const Json& record) {
  const Json& value = record["value"];
  if (!value.isNumber() || !std::isfinite(value.asDouble())) return std::nullopt;
  const Json& unit = record["unit"];
  // Zero is no real factor here; it marks a unit outside the four.
  const double factor = unit == Json("mm")   ? 1
                        : unit == Json("cm") ? 10
                        : unit == Json("m")  ? 1000
                        : unit == Json("in") ? 25.4
                                             : 0;
  if (factor == 0) return std::nullopt;
  return value.asDouble() * factor;
}

std::optional<double> HolePatternState::parseNumber(const std::string& text) {
  return reviewDecimal(text);
}

// Fills a text and a selection for each pattern parameter, which is what lets number, showsReading
// and applyRequest use at() on them later. The body reads document_ through outer() and choices(),
// because the argument has already been moved from.
HolePatternState::HolePatternState(Json document) : document_(std::move(document)) {
  const Json& pattern = outer()["options"]["recognition"]["holePattern"];
  for (const char* parameter : kPatternParameters) {
    const std::string name(parameter);
    const std::vector<Json> offered = choices(name);
    Json current;
    // With a pattern in place, each size is read from where it is kept: the pitches in the pattern
    // itself, the diameter on the first hole, and the width and height on the outer feature.
    if (isMap(pattern)) {
      if (name == "pitchX" || name == "pitchY")
        current = pattern[name];
      else if (name == "diameter")
        current = firstHole(document_)["parameters"]["diameter"];
      else
        current = outer()["parameters"][name];
    }
    // A single candidate is filled in directly. With two or more the field starts empty, so the
    // choice is left to the user.
    if (!isMap(current) && offered.size() == 1) current = offered[0];
    const std::optional<double> value = isMap(current) ? mm(current) : std::nullopt;
    texts_[name] = value ? patternDecimal(*value) : "";
    // Only an annotation with a text id is remembered as a reading. Any other value is still
    // shown, but applyRequest then sends it as a plain number.
    selected_[name] =
        isMap(current) && current["origin"] == Json("document_annotation") && current["id"].isString()
            ? std::optional<std::string>(std::string(current["id"].asString()))
            : std::nullopt;
  }
}

// Every lookup on the plate goes through here. With no features it yields a null, and the lookups
// chained on it then find nothing.
const Json& HolePatternState::outer() const {
  const Json& features = document_["features"];
  return features.isArray() && !features.empty() ? features[0] : reviewNull();
}

bool HolePatternState::applied() const {
  return isMap(outer()["options"]["recognition"]["holePattern"]);
}

// Strictly compares with true, so a missing flag raises no warning. An outer feature that is
// already a rectangle needs none either.
bool HolePatternState::rectangleWarning() const {
  return proposal(document_)["requiresRectangleReview"] == Json(true) && outer()["kind"] != Json("rectangle");
}

// Collects candidates in order of closeness, values already bound before notes and dimensions,
// then filters them in one place. The order matters because the first of two equal readings is the
// one kept.
std::vector<Json> HolePatternState::choices(const std::string& parameter) const {
  std::vector<Json> candidates;
  const Json& options = outer()["options"];
  const Json& pattern = options["recognition"]["holePattern"];
  const auto notes = options["technicalNotes"].elements();
  if (parameter == "pitchX" || parameter == "pitchY") {
    if (isMap(pattern)) candidates.push_back(pattern[parameter]);
    for (const Json& note : notes) {
      if (note["kind"] == Json("holePitch") && isMap(note[parameter])) candidates.push_back(note[parameter]);
    }
  } else if (parameter == "diameter") {
    // The hole's own diameter counts only once a pattern exists; before that, only the hole
    // specification notes are offered.
    const Json& diameter = firstHole(document_)["parameters"]["diameter"];
    if (isMap(pattern) && isMap(diameter)) candidates.push_back(diameter);
    for (const Json& note : notes) {
      if (note["kind"] == Json("holeSpecification") && isMap(note["value"]))
        candidates.push_back(note["value"]);
    }
  } else {
    // The width and height branch. Besides the plate's own parameter and its dimensions, it offers
    // pool entries that carry no parameter; these are tied to neither size, so the same entry can
    // appear under both.
    if (isMap(outer()["parameters"][parameter])) candidates.push_back(outer()["parameters"][parameter]);
    for (const Json& dimension : document_["dimensions"].elements()) {
      if (dimension["featureId"] == outer()["id"] && dimension["parameter"] == Json(parameter))
        candidates.push_back(dimension["value"]);
    }
    for (const Json& entry : options["recognition"]["dimensionReadingPool"].elements()) {
      if (isMap(entry) && !entry.contains("parameter")) candidates.push_back(entry["value"]);
    }
  }
  std::vector<Json> out;
  std::set<std::string> seen;
  for (const Json& record : candidates) {
    // Only declared nominal values from the drawing's annotation pass, and rejected ones are
    // dropped. A value typed earlier has no such origin and is therefore not offered as a reading.
    if (!isMap(record) || record["origin"] != Json("document_annotation") ||
        record["reviewStatus"] == Json("rejected") || record["valueKind"] != Json("nominal_declared"))
      continue;
    const std::optional<double> value = mm(record);
    if (!value || !(*value > 0)) continue;
    // Duplicates are judged by number and unit as written, not by length: 10 mm found twice is
    // listed once, while 10 mm and 1 cm both stay.
    if (seen.insert(valueText(record["value"]) + ":" + reviewJsonText(record["unit"])).second)
      out.push_back(record);
  }
  return out;
}

// Parsed from the text on each call, so the number can't drift from what the field shows. A name
// outside the pattern parameters makes at() throw.
std::optional<double> HolePatternState::number(const std::string& parameter) const {
  return parseNumber(texts_.at(parameter));
}

// The order of kPatternParameters has to be width, height, diameter, pitchX, pitchY, because the
// values are unpacked by position below.
bool HolePatternState::valid() const {
  std::array<double, 5> v{};
  for (std::size_t i = 0; i < v.size(); ++i) {
    // Each size must parse, be finite and lie above 0 and at most 100000.
    const std::optional<double> n = number(std::string(kPatternParameters[i]));
    if (!n || !std::isfinite(*n) || !(*n > 0) || *n > 100000) return false;
    v[i] = *n;
  }
  const auto [w, h, d, px, py] = v;
  // Two holes a pitch apart span pitch plus diameter, which must stay inside the plate; the
  // diameter must also be below both pitches so that neighbours don't meet. For a 120 by 80 plate
  // with 10 mm holes at 90 and 50: 100 < 120, 60 < 80, 10 < 90 and 10 < 50, so it is valid. Equal
  // values are refused.
  return px + d < w && py + d < h && d < px && d < py;
}

// A remembered id alone is not enough: the constructor can take one from a bound value that
// choices() filters out, for instance a rejected reading.
bool HolePatternState::showsReading(const std::string& parameter) const {
  const std::optional<std::string>& id = selected_.at(parameter);
  if (!id) return false;
  for (const Json& choice : choices(parameter)) {
    if (choice["id"] == Json(*id)) return true;
  }
  return false;
}

// Typing breaks the link to a reading, even if the number stays the same, and withdraws the
// confirmation, which was given for the earlier values.
void HolePatternState::type(const std::string& parameter, std::string text) {
  texts_[parameter] = std::move(text);
  selected_[parameter].reset();
  confirmed_ = false;
  active_ = parameter;
}

// Links the field to the reading and shows it in millimetres, so a reading of 1 in puts "25.4" in
// the text. The confirmation is withdrawn here too.
void HolePatternState::pick(const std::string& parameter, const Json& reading) {
  selected_[parameter] = reviewJsonText(reading["id"]);
  const std::optional<double> value = mm(reading);
  texts_[parameter] = value ? patternDecimal(*value) : "";
  confirmed_ = false;
  active_ = parameter;
}

// A field linked to a reading sends only that reading's id, not its number; a typed field sends
// its number in mm. Text that does not parse would go out as a null value, so callers should check
// valid() first.
Json HolePatternState::applyRequest() const {
  kit::JsonObjectBuilder values;
  for (const char* parameter : kPatternParameters) {
    const std::string name(parameter);
    if (const std::optional<std::string>& id = selected_.at(name)) {
      values.set(name, Json::object({{"sourceValueId", *id}}));
    } else {
      const std::optional<double> n = number(name);
      values.set(name, Json::object({{"value", n ? Json(*n) : Json()}, {"unit", "mm"}}));
    }
  }
  // Both confirmations are sent as true regardless of this object's state. The element enables its
  // apply button only while confirmed() holds, and that is what backs them.
  return drawingRequest("bindGeometry", Json::object({{"document", document_},
                                                      {"kind", "holePattern"},
                                                      {"featureId", outer()["id"]},
                                                      {"values", values.build()},
                                                      {"confirmPattern", true},
                                                      {"confirmRectangle", true}}));
}

// Names only the plate and carries no values, so it can be sent while the fields are empty or
// invalid.
Json HolePatternState::dismissRequest() const {
  return drawingRequest(
      "bindGeometry",
      Json::object({{"document", document_}, {"kind", "dismissHolePattern"}, {"featureId", outer()["id"]}}));
}

// Yields the feature, the parameter and the evidence to mark in the drawing. The plate is the
// default feature; the diameter points to the first hole of the proposal when there is one.
std::tuple<std::string, std::string, std::optional<std::string>> HolePatternState::highlight(
    const std::string& parameter, const std::optional<Json>& reading) const {
  std::string feature = reviewJsonText(outer()["id"]);
  if (parameter == "diameter") {
    const Json& ids = proposal(document_)["featureIds"];
    if (ids.isArray() && !ids.empty()) feature = reviewJsonText(ids[0]);
  }
  std::optional<std::string> evidence;
  if (reading) {
    // The first text entry is used; without a reading, or without such an entry, the evidence
    // stays empty.
    for (const Json& item : (*reading)["evidence"].elements()) {
      if (item.isString()) {
        evidence = std::string(item.asString());
        break;
      }
    }
  }
  return {feature, parameter, evidence};
}

// Draws a dimension line with an open head at both ends and its value near the middle. The active
// parameter gets a red, thicker line; its label keeps the normal colour.
void HolePatternPainter::arrow(ui::Canvas& canvas, ui::Size size, const std::string& name, Offset a,
                               Offset b) const {
  const bool active = name == in_.active;
  const ui::Paint paint =
      reviewStroke(active ? ui::Color::fromRgb(211, 47, 47) : in_.color, active ? 2.5 : 1.2);
  canvas.drawLine(a, b, paint);
  const Offset d = b - a;
  const double length = std::hypot(d.dx, d.dy);
  // Unit vector along the line, with `n` at right angles to it. A line of zero length gets a fixed
  // direction, which avoids dividing by zero.
  const Offset u = length > 0 ? Offset{d.dx / length, d.dy / length} : Offset{1, 0};
  const Offset n{-u.dy, u.dx};
  // Each head stroke runs 7 along the line and 3 to the side. From (0, 0) to (100, 0) the strokes
  // end at (7, 3) and (7, -3), and at the far end at (93, 3) and (93, -3).
  canvas.drawLine(a, a + u * 7 + n * 3, paint);
  canvas.drawLine(a, a + u * 7 - n * 3, paint);
  canvas.drawLine(b, b - u * 7 + n * 3, paint);
  canvas.drawLine(b, b - u * 7 - n * 3, paint);
  const auto value = in_.values.find(name);
  const std::string label = std::string(name == "diameter" ? "\u00d8 " : "") +
                            (value != in_.values.end() && value->second ? oneDecimal(*value->second) : "") +
                            " mm";
  ui::TextStyle style = in_.labelStyle;
  style.color = in_.color;
  style.fontSize = 12;
  // The estimated width is capped at the canvas, and the clamp below keeps the label's left edge
  // between 0 and the room that remains. Only the horizontal position is held inside.
  const double width = std::min(ui::estimatedLineSize(label, 12).width, size.width);
  const Offset at = (a + b) * 0.5 + Offset{4, -18};
  canvas.drawText(label, {std::clamp(at.dx, 0.0, std::max(0.0, size.width - width)), at.dy}, style);
}

// Draws in two stages, so a half-filled form still shows something: the plate needs only width and
// height, the holes need all five values.
void HolePatternPainter::paint(ui::Canvas& canvas, ui::Size size) const {
  const auto value = [&](const char* name) {
    const auto found = in_.values.find(name);
    return found == in_.values.end() ? std::optional<double>() : found->second;
  };
  const std::optional<double> w = value("width"), h = value("height"), d = value("diameter"),
                              px = value("pitchX"), py = value("pitchY");
  if (!usable(w) || !usable(h)) return;
  // One scale for both directions keeps the proportions, with 70 across and 65 down reserved for
  // arrows and labels. On a 370 by 300 canvas, a 120 by 80 plate gives min(300/120, 235/80) = 2.5,
  // so it spans 35 to 335 across and 30 to 230 down. The lower bound of 1 keeps the scale positive
  // on a tiny canvas.
  const double s = std::min(std::max(size.width - 70, 1.0) / *w, std::max(size.height - 65, 1.0) / *h);
  const double left = (size.width - *w * s) / 2, top = 30, right = left + *w * s, bottom = 30 + *h * s;
  const ui::Paint outline = reviewStroke(in_.color, 2);
  canvas.drawRect(ui::Rect{left, top, right, bottom}, outline);
  // These two arrows lie outside the outline, 12 above its top edge and 18 left of its left edge.
  arrow(canvas, size, "width", {left, 18}, {right, 18});
  arrow(canvas, size, "height", {left - 18, 30}, {left - 18, bottom});
  // Holes that would reach the plate's edge are not drawn, and the outline stays alone. Unlike
  // valid(), this does not compare the diameter with the pitches.
  if (!usable(px) || !usable(py) || !usable(d) || !(*w > *px + *d) || !(*h > *py + *d)) return;
  const Offset c{(left + right) / 2, 30 + (bottom - 30) / 2};
  // Half pitches and radius on the canvas. At scale 2.5, pitches of 90 and 50 with 10 mm holes
  // give 112.5, 62.5 and 12.5.
  const double hx = *px * s / 2, hy = *py * s / 2, r = *d * s / 2;
  // Clockwise from the top left. The arrows below rely on this order: 0 to 1 is the top pair, 1 to
  // 2 the right pair, and 3 the bottom left hole that carries the diameter.
  const std::array<Offset, 4> holes{c + Offset{-hx, -hy}, c + Offset{hx, -hy}, c + Offset{hx, hy},
                                    c + Offset{-hx, hy}};
  for (const Offset& hole : holes) {
    canvas.drawCircle(hole, r, outline);
    canvas.drawLine(hole - Offset{4, 0}, hole + Offset{4, 0}, outline);
    canvas.drawLine(hole - Offset{0, 4}, hole + Offset{0, 4}, outline);
  }
  arrow(canvas, size, "pitchX", holes[0], holes[1]);
  arrow(canvas, size, "pitchY", holes[1], holes[2]);
  arrow(canvas, size, "diameter", holes[3] - Offset{r, 0}, holes[3] + Offset{r, 0});
  ui::TextStyle style = in_.labelStyle;
  style.color = in_.color;
  style.fontSize = 12;
  canvas.drawText("4 \u00d7 \u00d8" + oneDecimal(*d) + " mm", {left, bottom + 8}, style);
}

// Compares the inputs by content, because each build makes a new painter. A painter of another
// type always leads to a repaint.
bool HolePatternPainter::shouldRepaint(const ui::CustomPainter& old) const {
  const auto* before = dynamic_cast<const HolePatternPainter*>(&old);
  if (before == nullptr) return true;
  const auto texts = [](const Inputs& in) {
    std::string out;
    // A missing value is written as "-", so clearing a field counts as a change.
    for (const auto& [name, v] : in.values) out += name + "=" + (v ? patternDecimal(*v) : "-") + ";";
    return out;
  };
  return texts(before->in_) != texts(in_) || before->in_.active != in_.active ||
         before->in_.color != in_.color || !(before->in_.labelStyle == in_.labelStyle);
}

}  // namespace talvaris::drawing_to_dxf

// --- the element ---

namespace talvaris::drawing_to_dxf {

namespace {

using namespace screen_names;

// Connects HolePatternState, which holds texts, selections and the confirmation, to the widgets.
// Edits change it inside setState, and the next build derives the diagram, the limits message and
// the buttons from it again.
class HolePatternReviewState final : public ui::State<DrawingHolePatternReview> {
 public:
  void initState() override {
    // The state has to exist before the controllers, since they start from the texts its
    // constructor filled in. The document is taken once, here.
    state_ = std::make_unique<HolePatternState>(widget().in.document);
    for (const char* parameter : kPatternParameters)
      controllers_[parameter] = std::make_shared<ui::TextEditingController>(state_->text(parameter));
  }

  ui::WidgetPtr build(ui::BuildContext& context) override {
    const material::ThemeData& theme = material::Theme::of(context);
    const auto t = [&](std::string_view key) { return reconstructionText(key, widget().in.locale); };
    // Without a submit handler, or while a request is running, all controls are switched off.
    const bool enabled = static_cast<bool>(widget().in.submit) && !saving_;
    ui::TextStyle error = theme.textTheme.bodyMedium;
    error.color = theme.colorScheme.error;
    ui::WidgetList children;
    children.push_back(
        make<ui::Text>(t("patternTitle"), ui::TextOptions{.style = theme.textTheme.titleMedium}));
    children.push_back(ui::SizedBox::ofHeight(4));
    children.push_back(make<ui::Text>(t("patternHelp"), ui::TextOptions{.style = theme.textTheme.bodySmall}));
    if (state_->rectangleWarning()) {
      children.push_back(ui::SizedBox::ofHeight(8));
      children.push_back(ui::keyed<ui::Text>(Key("hole-pattern-rectangle"), t("patternRectangleReview"),
                                             ui::TextOptions{.style = error}));
    }
    children.push_back(ui::SizedBox::ofHeight(12));
    children.push_back(
        make<ui::Text>(t("patternPreview"), ui::TextOptions{.style = theme.textTheme.labelLarge}));
    // Read from the current texts on each build, so the diagram follows the typing; a text that
    // does not parse leaves its size out.
    std::map<std::string, std::optional<double>> values;
    for (const char* parameter : kPatternParameters)
      values[parameter] = state_->number(std::string(parameter));
    children.push_back(
        ui::keyed<ui::CustomPaint>(Key("hole-pattern-diagram"),
                                   std::make_shared<HolePatternPainter>(
                                       HolePatternPainter::Inputs{.values = std::move(values),
                                                                  .active = state_->active(),
                                                                  .color = theme.colorScheme.primary,
                                                                  .labelStyle = theme.textTheme.labelSmall}),
                                   ui::Size{0, 300}));
    for (const char* parameter : kPatternParameters) children.push_back(editor(parameter, enabled, theme));
    if (!state_->valid()) {
      children.push_back(ui::SizedBox::ofHeight(8));
      children.push_back(ui::keyed<ui::Text>(Key("hole-pattern-limits"), t("patternLimits"),
                                             ui::TextOptions{.style = error}));
    }
    children.push_back(ui::keyed<material::CheckboxListTile>(
        Key("hole-pattern-confirm"), t("patternConfirm"),
        material::CheckboxOptions{
            .value = state_->confirmed(),
            .onChanged = enabled ? std::function<void(std::optional<bool>)>([this](std::optional<bool> v) {
              // The box may report no value; that counts as not confirmed, just as false does.
              setState([&] { state_->setConfirmed(v == true); });
              changed();
            })
                                 : std::function<void(std::optional<bool>)>()}));
    // Dismissing makes sense only for a proposal, so the button goes once a pattern is in place.
    if (!state_->applied()) {
      children.push_back(ui::keyed<material::TextButton>(
          Key("hole-pattern-dismiss"), t("patternDismiss"),
          material::ButtonOptions{.onPressed = enabled ? std::function<void()>([this] {
                                    kit::spawn(send(state_->dismissRequest()));
                                  })
                                                       : std::function<void()>()}));
    }
    if (errorKey_) {
      children.push_back(
          ui::keyed<ui::Text>(Key("hole-pattern-error"), t(*errorKey_), ui::TextOptions{.style = error}));
    }
    // applyRequest sends its confirmations as true without checking, so this condition must keep
    // both valid() and confirmed().
    const bool canApply = enabled && state_->valid() && state_->confirmed();
    ui::WidgetPtr icon;
    if (saving_) {
      icon = make<ui::SizedBox>(18, 18,
                                make<material::CircularProgressIndicator>(
                                    std::nullopt, material::ProgressOptions{.strokeWidth = 2, .size = 18}));
    } else {
      icon = make<ui::Icon>("check", ui::IconOptions{.size = 18});
    }
    children.push_back(ui::SizedBox::ofHeight(8));
    children.push_back(ui::keyed<material::FilledButton>(
        Key("hole-pattern-apply"), t(saving_ ? "reviewSaving" : "patternApply"),
        material::ButtonOptions{.onPressed = canApply ? std::function<void()>([this] {
                                  kit::spawn(send(state_->applyRequest()));
                                })
                                                      : std::function<void()>(),
                                .icon = std::move(icon)}));
    return ui::keyed<ui::Padding>(Key("drawing-hole-pattern-review"), ui::EdgeInsets::all(16),
                                  reviewColumn(std::move(children)));
  }

 private:
  void changed() const {
    if (widget().in.onChanged) widget().in.onChanged();
  }
  void highlight(const std::string& parameter, const std::optional<Json>& reading) const {
    if (!widget().in.onHighlight) return;
    const auto [feature, name, evidence] = state_->highlight(parameter, reading);
    widget().in.onHighlight(feature, name, evidence);
  }

  // Builds one size's field and, when the drawing offers readings for it, a menu to take one over.
  // The hint tells whether the shown number comes from a reading or is new.
  ui::WidgetPtr editor(const std::string& parameter, bool enabled, const material::ThemeData& theme) {
    const auto t = [&](std::string_view key) { return reconstructionText(key, widget().in.locale); };
    const std::vector<Json> choices = state_->choices(parameter);
    ui::WidgetList children;
    children.push_back(ui::SizedBox::ofHeight(12));
    children.push_back(ui::keyed<material::TextField>(
        Key("hole-pattern-" + parameter),
        material::TextFieldOptions{
            .controller = controllers_.at(parameter),
            .decoration = {.labelText = t("pattern" + parameter),
                           .hintText =
                               t(state_->showsReading(parameter) ? "patternSourceValue" : "patternNewValue"),
                           .suffixText = "mm"},
            .keyboardType = ui::TextInputType::decimal,
            .enabled = enabled,
            .onChanged =
                [this, parameter](const std::string& text) {
                  // The controller already holds the typed text, so only the state is updated
                  // here; picking a reading has to set both.
                  setState([&] { state_->type(parameter, text); });
                  changed();
                },
            .onTap =
                [this, parameter] {
                  setState([&] { state_->activate(parameter); });
                  std::optional<Json> reading;
                  // A tap marks the linked reading as well. When the field has none, or it is no
                  // longer among the choices, the highlight goes out without evidence.
                  for (const Json& choice : state_->choices(parameter)) {
                    if (state_->selected(parameter) && choice["id"] == Json(*state_->selected(parameter)))
                      reading = choice;
                  }
                  highlight(parameter, reading);
                }}));
    if (!choices.empty()) {
      std::vector<material::PopupMenuItem<std::string>> items;
      for (const Json& choice : choices) {
        const std::optional<double> value = HolePatternState::mm(choice);
        // Labels are in millimetres whatever unit the reading was written in, matching the field's
        // suffix.
        items.push_back(
            {std::string(choice["id"].asString()), (value ? patternDecimal(*value) : "") + " mm"});
      }
      ui::TextStyle primary = theme.textTheme.labelLarge;
      primary.color = theme.colorScheme.primary;
      material::PopupMenuOptions<std::string> menu{.items = std::move(items), .icon = "list"};
      if (enabled) {
        // `choices` is captured by value because the vector is local to this build while the
        // callback runs later.
        menu.onSelected = [this, parameter, choices](const std::string& id) {
          for (const Json& choice : choices) {
            if (choice["id"] != Json(id)) continue;
            setState([&] {
              state_->pick(parameter, choice);
              // The state is updated first, and its new text is then copied into the controller;
              // without this the field would go on showing the old text.
              controllers_.at(parameter)->setText(state_->text(parameter));
            });
            changed();
            highlight(parameter, choice);
          }
        };
      }
      children.push_back(ui::keyed<ui::Row>(
          Key("hole-pattern-readings-" + parameter),
          ui::WidgetList{make<ui::Expanded>(make<ui::Text>(
                             t("patternReadings") + " (" + std::to_string(choices.size()) + ")",
                             ui::TextOptions{.style = primary})),
                         make<material::PopupMenuButton<std::string>>(std::move(menu))}));
    }
    return reviewColumn(std::move(children));
  }

  // Takes the request by value so that it lives in the coroutine across the wait. `self` is held
  // until the end for the same reason, since the code after the wait still uses members.
  kit::Future<void> send(Json request) {
    auto self = retain();
    // A second press while a request is running ends here, so at most one is under way.
    if (!widget().in.submit || saving_) co_return;
    // Set before the wait, so the controls are off and the previous error is gone while the
    // request runs.
    setState([&] {
      saving_ = true;
      errorKey_.reset();
    });
    try {
      co_await widget().in.submit(request);
    } catch (...) {
      // The element may have been removed during the wait, so the mounted check comes before
      // setState. Catching everything also makes sure that the line resetting `saving_` is reached
      // after a failure.
      if (mounted()) setState([&] { errorKey_ = "serviceError"; });
    }
    if (mounted()) setState([&] { saving_ = false; });
  }

  std::unique_ptr<HolePatternState> state_;
  std::map<std::string, std::shared_ptr<ui::TextEditingController>> controllers_;
  bool saving_ = false;
  // Holds the text's key, not the text, so the message is looked up in the current locale at each
  // build.
  std::optional<std::string> errorKey_;
};

}  // namespace

std::unique_ptr<ui::StateBase> DrawingHolePatternReview::createState() const {
  return std::make_unique<HolePatternReviewState>();
}

}  // namespace talvaris::drawing_to_dxf
