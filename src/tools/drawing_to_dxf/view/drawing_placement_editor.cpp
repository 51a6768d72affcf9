// The hole-placement editor.
#include "src/tools/drawing_to_dxf/view/drawing_placement_editor.h"

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/frame_scheduler.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/state.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/ui_root.h"
#include "kit/ui/wrap.h"
#include "src/tools/drawing_to_dxf/reconstruction_executor.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/drawing_editor_states.h"
#include "src/tools/drawing_to_dxf/view/geometry_preview.h"
#include "src/tools/drawing_to_dxf/view/review_parts.h"
#include "src/tools/platform/sdk/tool_validation.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::drawing_to_dxf {

// Lets the user say where a hole lies along one axis of its base and sends that choice to the
// host. The editor's state keeps the axis, edge, reference, reading and distance in one
// DrawingPlacementState. The choice controls change that state first and then notify the host, so
// the published preview already holds the new choice. save() checks the entry and builds the
// payload; send() marks the editor busy and awaits onSubmit, and the centring button calls it
// directly. A failure comes back as an exception pointer, is mapped to a text key and unlocks the
// form; after a success, a new binding generation does that.
std::string drawingAnswerFailureKey(std::exception_ptr error, DrawingFailureKeys keys) {
  std::string key = "serviceError";
  try {
    // A null error throws nothing, so the key stays "serviceError".
    if (error) std::rethrow_exception(error);
  } catch (const ToolExecutionFailure& failure) {
    // There is no early exit, so a later listed issue overwrites an earlier one: the issues' order
    // decides, not the order of `keys`. Unlisted codes leave the key as it was.
    for (const ToolValidationIssue& issue : failure.issues()) {
      for (const auto& [code, text] : keys) {
        if (issue.failureCode == code) key = std::string(text);
      }
    }
  } catch (...) {
  }
  return key;
}

namespace {

// Failure code first, text key second. The table has static storage, so the span made from it
// stays valid for the whole call.
constexpr std::pair<std::string_view, std::string_view> kPlacementFailures[] = {
    {"drawing.reconstruct.placement_geometry_required", "placementNeedsGeometry"},
    {"drawing.reconstruct.invalid_dimension", "required"},
    {"drawing.reconstruct.stale_binding", "bindingStale"}};

}  // namespace

std::string drawingPlacementFailureKey(std::exception_ptr error) {
  return drawingAnswerFailureKey(std::move(error), kPlacementFailures);
}

// Both arguments are taken by value and so live in the coroutine frame; `submit` receives the
// request by reference and may still use it while suspended.
kit::Future<std::exception_ptr> drawingAnswerSent(std::function<kit::Future<void>(const kit::Json&)> submit,
                                                  kit::Json request) {
  try {
    // The call itself is inside the try, so a `submit` that throws before it returns a future is
    // reported like a future that fails later.
    co_await submit(request);
  } catch (...) {
    co_return std::current_exception();
  }
  co_return nullptr;
}

namespace {

using namespace screen_names;

// `state_` is built once, from the first inputs, and holds the user's choices across rebuilds. The
// document, the question's ids and the callbacks are read from the widget when they are needed, so
// a request carries the document of the latest rebuild.
class PlacementEditorState final : public ui::State<DrawingPlacementEditor> {
 public:
  void initState() override {
    const auto& in = widget().in;
    state_ = std::make_unique<DrawingPlacementState>(in.document, in.question, in.placementPreview);
    distance_->setText(state_->distance());
    auto self = retain();
    // The first preview waits until the first frame is over, so the host is not called back while
    // this widget is still being built. `self` keeps the state alive until then, and mounted()
    // skips an editor removed in the meantime.
    ui::frameSchedulerOf(context()).addPostFrameCallback([this, self](kit::Duration) {
      if (mounted()) publish();
    });
  }

  void didUpdateWidget(const DrawingPlacementEditor& old) override {
    // A rebuild with the same generation must not unlock the editor, because the host may rebuild
    // it while a request is still running. The error text is left alone here.
    if (old.in.bindingGeneration != widget().in.bindingGeneration) saving_ = false;
  }

  ui::WidgetPtr build(ui::BuildContext& context) override {
    const material::ThemeData& theme = material::Theme::of(context);
    DrawingPlacementState& s = *state_;
    const bool on = enabled();
    // Gives a button its handler, or an empty function when the editor is read-only or busy; an
    // empty handler is what disables the button.
    const auto act = [on](std::function<void()> f) { return on ? std::move(f) : std::function<void()>(); };
    ui::WidgetList children{
        make<ui::Text>(t("placementTitle"), ui::TextOptions{.style = theme.textTheme.titleSmall}),
        ui::SizedBox::ofHeight(8),
        make<ui::Align>(
            ui::keyed<material::OutlinedButton>(
                Key("drawing-placement-pick"), t("placementPick"),
                material::ButtonOptions{.onPressed = act([this] {
                                          if (widget().in.onPlacementPick) widget().in.onPlacementPick();
                                        }),
                                        .icon = make<ui::Icon>("straighten", ui::IconOptions{.size = 18})}),
            ui::Alignment::centerLeft()),
        ui::SizedBox::ofHeight(8)};
    // A centring question is put as a yes-or-manual choice until the user asks to enter a
    // distance. From then on isExplicit() keeps the distance form in place.
    if (s.centering() && !s.isExplicit()) {
      children.push_back(
          make<ui::Text>(t(s.axis() == "x" ? "placementCenterXQuestion" : "placementCenterYQuestion")));
      children.push_back(ui::SizedBox::ofHeight(8));
      children.push_back(make<ui::Wrap>(
          ui::WidgetList{
              ui::keyed<material::FilledButton>(Key("drawing-placement-center"), t("placementConfirmCenter"),
                                                material::ButtonOptions{.onPressed = act([this] {
                                                                          // The request is built when the button is pressed,
                                                                          // not when it is drawn. It skips save() because a
                                                                          // confirmation has no distance to check.
                                                                          kit::spawn(send(drawingRequest(
                                                                              "applyAnswer", centring())));
                                                                        })}),
              ui::keyed<material::TextButton>(Key("drawing-placement-manual"), t("placementEnterDistance"),
                                              material::ButtonOptions{.onPressed = act([this] {
                                                                        // The state has to change before publish(), which
                                                                        // reads the preview from it; while the centring is
                                                                        // being asked there is no preview to publish.
                                                                        setState(
                                                                            [&] { state_->enterDistance(); });
                                                                        publish();
                                                                      })})},
          ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
      children.push_back(ui::SizedBox::ofHeight(8));
      children.push_back(
          make<ui::Text>(t("placementBaseDependency"), ui::TextOptions{.style = theme.textTheme.bodySmall}));
    } else {
      distanceForm(children, theme);
    }
    // Stands below both forms, so a failed centring confirmation shows its text as well as a
    // failed save.
    if (error_) {
      ui::TextStyle style = theme.textTheme.bodyMedium;
      style.color = theme.colorScheme.error;
      children.push_back(ui::SizedBox::ofHeight(8));
      children.push_back(
          ui::keyed<ui::Text>(Key("drawing-placement-error"), t(*error_), ui::TextOptions{.style = style}));
    }
    return reviewColumn(std::move(children));
  }

 private:
  std::string t(std::string_view key) const { return reconstructionText(key, widget().in.locale); }
  bool enabled() const { return static_cast<bool>(widget().in.onSubmit) && !saving_; }

  ui::WidgetPtr list(const std::string& key, std::string label,
                     std::vector<std::pair<std::string, std::string>> items, const std::string& value,
                     std::function<void(const std::string&)> apply) {
    std::vector<material::DropdownMenuItem<std::string>> entries;
    for (auto& [v, text] : items) entries.push_back({v, text});
    material::DropdownOptions<std::string> options{
        .items = std::move(entries),
        .value = value,
        .decoration = material::InputDecoration{.labelText = std::move(label)}};
    // Without onChanged the dropdown is disabled but still shows its value.
    if (enabled()) options.onChanged = std::move(apply);
    return ui::keyed<material::DropdownButton<std::string>>(Key(key), std::move(options));
  }

  void distanceForm(ui::WidgetList& children, const material::ThemeData& theme) {
    DrawingPlacementState& s = *state_;
    const std::vector<Json> readings = s.readings();
    if (!readings.empty()) {
      std::vector<std::pair<std::string, std::string>> items;
      for (const Json& r : readings) {
        // The reading's own text is preferred; a reading without a string "text" is labelled with
        // its number formatted for the locale. The item's value is the reading's id, which the
        // handler below looks up again.
        const std::string number = r["text"].isString()
                                       ? std::string(r["text"].asString())
                                       : geometryPreviewNumber(r["value"]["value"], widget().in.locale);
        items.emplace_back(reviewJsonText(r["id"]),
                           number + " \u00b7 " + t("placementEdge_" + reviewJsonText(r["edge"])));
      }
      // With no reading selected this is the empty string. The id is part of the widget's key, so
      // another selection yields a dropdown with a new key instead of an update of the old one.
      const std::string shown = s.readingId().value_or("");
      children.push_back(list("drawing-placement-reading:" + shown, t("placementSourceReading"),
                              std::move(items), shown, [this](const std::string& id) {
                                for (const Json& r : state_->readings()) {
                                  if (r["id"] == Json(id)) {
                                    setState([&] {
                                      state_->selectReading(r);
                                      // Selecting a reading also sets the distance, so the text
                                      // field has to be refilled from the state: a reading of 2 cm
                                      // puts "20" there, in millimetres.
                                      distance_->setText(state_->distance());
                                    });
                                  }
                                }
                                changed();
                              }));
      children.push_back(ui::SizedBox::ofHeight(4));
      children.push_back(ui::keyed<ui::Text>(
          Key("drawing-placement-hint"),
          t(s.readingChosen() && s.readingMatches() ? "placementSourceProposal" : "placementNewValue"),
          ui::TextOptions{.style = theme.textTheme.bodySmall}));
      children.push_back(ui::SizedBox::ofHeight(12));
    }
    const std::string axisText = s.axis() == "x"   ? t("placementAlongX")
                                 : s.axis() == "y" ? t("placementAlongY")
                                                   : "";
    // The axis can be chosen only when the question leaves it open; a fixed one is shown as plain
    // text.
    if (!s.axisFixed()) {
      children.push_back(list("drawing-placement-axis", t("placementAxis"),
                              {{"x", t("placementAlongX")}, {"y", t("placementAlongY")}}, s.axis(),
                              [this](const std::string& axis) {
                                setState([&] {
                                  state_->chooseAxis(axis);
                                  // The new axis may bring another distance or none. Going from x
                                  // to y with only an x reading empties the field.
                                  distance_->setText(state_->distance());
                                });
                                changed();
                              }));
    } else {
      children.push_back(ui::keyed<ui::Text>(Key("drawing-placement-axis-text"), axisText));
    }
    children.push_back(ui::SizedBox::ofHeight(8));
    ui::WidgetList chips;
    for (const char* reference : {"center", "edge"}) {
      chips.push_back(ui::keyed<material::ChoiceChip>(
          Key(std::string("drawing-placement-reference:") + reference),
          t(std::string(reference) == "center" ? "placementCenterEdge" : "placementEdgeEdge"),
          material::ChipOptions{.selected = s.reference() == reference,
                                .onSelected = enabled() ? std::function<void(bool)>([this, reference](bool) {
                                  // The distance is not touched: 20 to the hole's centre becomes
                                  // 20 to its edge. `reference` points to a string literal, so the
                                  // captured pointer outlives this loop.
                                  setState([&] { state_->chooseReference(reference); });
                                  changed();
                                })
                                                        : std::function<void(bool)>()}));
    }
    children.push_back(make<ui::Wrap>(std::move(chips), ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    // The edges depend on the axis, x running between left and right and y between bottom and top,
    // so there is no edge list until an axis is known. The axis is in the key for the same reason.
    if (!s.axis().empty()) {
      const bool x = s.axis() == "x";
      std::vector<std::pair<std::string, std::string>> edges;
      for (const char* edge : x ? std::initializer_list<const char*>{"left", "right"}
                                : std::initializer_list<const char*>{"bottom", "top"})
        edges.emplace_back(edge, t(std::string("placementEdge_") + edge));
      children.push_back(ui::SizedBox::ofHeight(8));
      children.push_back(list("drawing-placement-edge:" + s.axis(), t("placementPartEdge"), std::move(edges),
                              s.edge(), [this](const std::string& edge) {
                                setState([&] { state_->chooseEdge(edge); });
                                changed();
                              }));
    }
    children.push_back(ui::SizedBox::ofHeight(8));
    children.push_back(
        make<ui::Text>(t("placementAxisHelp"), ui::TextOptions{.style = theme.textTheme.bodySmall}));
    children.push_back(ui::SizedBox::ofHeight(8));
    children.push_back(ui::keyed<material::TextField>(
        Key("drawing-placement-distance"),
        material::TextFieldOptions{
            .controller = distance_,
            .decoration = material::InputDecoration{.labelText = t("placementDistance")},
            .keyboardType = ui::TextInputType::decimal,
            .enabled = enabled(),
            .onChanged =
                [this](const std::string& text) {
                  // The field already holds this text, so unlike the dropdown handlers nothing is
                  // written back to it. The old error goes as soon as the user types.
                  setState([&] { state_->typeDistance(text); });
                  changed();
                  if (error_) setState([&] { error_.reset(); });
                },
            .onSubmitted = [this](const std::string&) { kit::spawn(save()); }}));
    children.push_back(ui::SizedBox::ofHeight(12));
    children.push_back(make<ui::Align>(
        ui::keyed<material::FilledButton>(
            Key("drawing-placement-save"), t(saving_ ? "reviewSaving" : "placementSave"),
            material::ButtonOptions{.onPressed = enabled()
                                                     ? std::function<void()>([this] { kit::spawn(save()); })
                                                     : std::function<void()>(),
                                    .icon = make<ui::Icon>("check", ui::IconOptions{.size = 18})}),
        ui::Alignment::centerLeft()));
  }

  void publish() {
    // Without a preview the host is not called at all; it gets no signal to clear one.
    if (const std::optional<DrawingPlacementPreview> preview = state_->preview();
        preview && widget().in.onPlacementPreviewChanged)
      widget().in.onPlacementPreviewChanged(*preview);
  }

  // Call this after the state has changed, since publish() reads the new choice from it.
  void changed() {
    if (widget().in.onChanged) widget().in.onChanged();
    publish();
  }

  Json centring() const {
    const auto& in = widget().in;
    return Json::object({{"document", in.document},
                         {"questionId", in.question["id"]},
                         {"answer", Json::object({{"choice", "confirm"}})}});
  }

  kit::Future<void> save() {
    auto self = retain();
    if (!enabled()) co_return;
    const DrawingPlacementState& s = *state_;
    const std::string text = distance_->text();
    const std::optional<double> distance = reviewDecimal(text);
    // Zero is a valid distance; negative, unparsable and non-finite ones are refused, as is a
    // missing axis or edge. isfinite() is also needed for NaN, which `< 0` would let through.
    if (s.axis().empty() || s.edge().empty() || !distance || !std::isfinite(*distance) || *distance < 0) {
      setState([&] { error_ = "required"; });
      co_return;
    }
    // `matches` means that axis, edge and reference are still those of the reading; `fromReading`
    // also requires that its number was not typed over.
    const bool matches = s.readingMatches();
    const bool fromReading = s.readingChosen() && matches;
    kit::JsonObjectBuilder payload;
    payload.set("document", widget().in.document)
        .set("kind", "placement")
        .set("featureId", widget().in.question["featureId"])
        .set("axis", s.axis())
        .set("edge", s.edge())
        .set("reference", s.reference());
    // An untouched reading is sent by id alone. A typed-over one keeps the id but adds the value,
    // so "12,5" goes as 12.5 with "mm" and the reading's id; one that no longer matches goes as a
    // value without an id.
    if (!fromReading) payload.set("value", reviewTypedNumber(text, *distance));
    const Json& readingUnit = fromReading ? (*s.selectedReading())["value"]["unit"] : reviewNull();
    // A distance from the form is in millimetres, while an untouched reading keeps its own unit,
    // so 2 cm shown as "20" is sent with "cm". A reading without a string unit falls back to "mm".
    payload.set("unit", readingUnit.isString() ? readingUnit : Json("mm"));
    if (matches) payload.set("readingId", *s.readingId());
    payload.set("confirmValue", true).set("replacePosition", true);
    // Present only when the question is about a relation that has a string id.
    if (const Json relation = s.relation(); relation.isObject() && relation["id"].isString())
      payload.set("relationId", relation["id"]);
    co_await send(drawingRequest("bindGeometry", payload.build()));
  }

  kit::Future<void> send(Json request) {
    auto self = retain();
    // Checked again because the centring button comes here directly and a second press can arrive
    // before the rebuild disables it. `saving_` is set before the first suspension, so that press
    // ends here.
    if (!widget().in.onSubmit || saving_) co_return;
    setState([&] {
      saving_ = true;
      error_.reset();
    });
    if (widget().in.onFocus) widget().in.onFocus();
    const std::exception_ptr failure = co_await drawingAnswerSent(widget().in.onSubmit, std::move(request));
    // A sent request keeps the editor busy until the next binding; a failure frees it with its text.
    if (failure && mounted()) {
      setState([&] {
        error_ = drawingPlacementFailureKey(failure);
        saving_ = false;
      });
    }
  }

  std::unique_ptr<DrawingPlacementState> state_;
  std::shared_ptr<ui::TextEditingController> distance_ = std::make_shared<ui::TextEditingController>();
  bool saving_ = false;
  // A text key, not the text itself: build() translates it, so it follows a change of locale.
  std::optional<std::string> error_;
};

}  // namespace

std::unique_ptr<ui::StateBase> DrawingPlacementEditor::createState() const {
  return std::make_unique<PlacementEditorState>();
}

}  // namespace talvaris::drawing_to_dxf
