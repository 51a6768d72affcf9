// The review's geometry inspection.
#include "src/tools/drawing_to_dxf/view/geometry_inspection.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/custom_paint.h"
#include "kit/ui/focus.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/semantics.h"
#include "kit/ui/text.h"
#include "kit/ui/visibility.h"
#include "kit/ui/wrap.h"
#include "kit/ui/zoom_pan_viewer.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/geometry_inspection_model.h"
#include "src/tools/drawing_to_dxf/view/review_parts.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::drawing_to_dxf {

namespace {

using namespace screen_names;

// Shows the inspection panel as a stateful widget whose rules live in a GeometryInspectionModel.
// build() reads the offered, chosen and picked anchors from the model; taps, arrow keys and
// buttons change the model inside setState, so the next build shows the result. The selected
// feature is not changed here: it is reported through onFeatureSelected and takes effect when the
// owner passes it back as selectedFeatureId, which didUpdateWidget hands to the model. Zoom and
// pan live in a controller shared by the canvas, the tap handler and the Fit button.
ui::WidgetPtr smallText(const std::string& text, const material::ThemeData& theme) {
  return make<ui::Text>(text, ui::TextOptions{.style = theme.textTheme.bodySmall});
}

class GeometryInspectionState final : public ui::State<GeometryInspection> {
 protected:
  // The model needs its document before the first build, as it offers no anchors without one.
  void initState() override { model_.update(widget().in.document, widget().in.selectedFeatureId); }

  void didUpdateWidget(const GeometryInspection& old) override {
    // Only another document hash resets zoom and pan, so choosing another feature keeps the view.
    // The model drops its own zoom to 1 on the same condition.
    if (old.in.document.documentHash() != widget().in.document.documentHash()) controller_->reset();
    model_.update(widget().in.document, widget().in.selectedFeatureId);
  }

  ui::WidgetPtr build(ui::BuildContext& context) override {
    const GeometryInspection::Inputs& in = widget().in;
    const material::ThemeData& theme = material::Theme::of(context);
    const auto t = [&](std::string_view key) { return reconstructionText(key, in.locale); };
    const std::vector<GeometryPreviewAnchor> offered = model_.anchors();
    const std::optional<GeometryPreviewAnchor> selected = model_.selected();

    ui::WidgetList children;
    children.push_back(make<ui::Text>(t("previewHelp")));
    children.push_back(ui::SizedBox::ofHeight(8));
    children.push_back(featureField(in));
    children.push_back(ui::SizedBox::ofHeight(8));
    children.push_back(canvas(in, theme, selected));
    // Without onSubmit the bind button, the chips and the editor are all left out. Points already
    // picked stay in the model and show again if onSubmit comes back for the same document hash.
    if (in.onSubmit) {
      children.push_back(ui::SizedBox::ofHeight(8));
      // The callback is empty while canBind() is false: no anchor is chosen, or 200 points are
      // already picked.
      children.push_back(ui::keyed<material::OutlinedButton>(
          Key("geometry-anchor-bind"), t("bindingSelect"),
          material::ButtonOptions{.onPressed = model_.canBind() ? std::function<void()>([this] { bind(); })
                                                                : std::function<void()>(),
                                  .icon = make<ui::Icon>("add_link", ui::IconOptions{.size = 18})}));
      ui::WidgetList chips;
      std::string ids;
      for (const GeometryPreviewAnchor& anchor : model_.picked()) {
        // Joins the picked ids in order for the editor's key: "a1" then "a2" gives "a1|a2". Adding
        // or removing a point changes the key; binding the same anchor again does not, so the
        // editor then keeps its state.
        ids += (ids.empty() ? "" : "|") + anchor.id;
        // The callback holds its own copy of the id, because anchor refers to an element of the
        // list that unbind() erases from.
        chips.push_back(ui::keyed<material::InputChip>(
            Key("geometry-anchor-chip:" + anchor.id), t(anchor.label) + " \u00b7 " + anchor.featureId,
            material::ChipOptions{.onDeleted = [this, id = anchor.id] { unbind(id); }}));
      }
      if (!chips.empty()) {
        children.push_back(ui::SizedBox::ofHeight(8));
        children.push_back(make<ui::Wrap>(std::move(chips), ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
      }
      if (!model_.picked().empty() && in.bindingEditor) {
        // The editor gets a copy of onChanged rather than a reference to these inputs, so its
        // callback stays usable after this widget is replaced. A null result adds nothing below
        // the chips.
        ui::WidgetPtr editor = in.bindingEditor(GeometryInspection::BindingEditorInputs{
            in.document, model_.picked(), in.locale, in.onSubmit, [onChanged = in.onChanged] {
              if (onChanged) onChanged("geometry");
            }});
        if (editor) {
          children.push_back(ui::SizedBox::ofHeight(8));
          // A new key (another document hash or other points) starts the editor afresh.
          children.push_back(ui::keyed<ui::SizedBox>(
              Key("geometry-binding-editor:" + std::string(in.document.documentHash()) + ":" + ids), -1, -1,
              editor));
        }
      }
    }
    if (offered.empty()) {
      children.push_back(ui::SizedBox::ofHeight(8));
      children.push_back(ui::keyed<ui::Text>(Key("geometry-no-anchors"), t("previewNoGeometry")));
    }
    const Json& units = in.document.document()["units"];
    // Units count as confirmed only when they are a string. geometryAnchorSelectionText makes the
    // same test, so this note appears exactly when the coordinates carry no unit.
    if (!units.isString()) {
      children.push_back(ui::SizedBox::ofHeight(8));
      children.push_back(ui::keyed<ui::Text>(Key("geometry-unit-unconfirmed"), t("previewUnitUnconfirmed")));
    }
    children.push_back(ui::SizedBox::ofHeight(8));
    // With nothing offered, both step buttons get no callback.
    const bool any = !offered.empty();
    ui::WidgetList buttons;
    buttons.push_back(ui::keyed<material::OutlinedButton>(
        Key("geometry-anchor-previous"), t("previewPrevious"),
        material::ButtonOptions{.onPressed = any ? std::function<void()>([this] { advance(-1); }) : nullptr,
                                .icon = make<ui::Icon>("navigate_before", ui::IconOptions{.size = 18})}));
    buttons.push_back(ui::keyed<material::OutlinedButton>(
        Key("geometry-anchor-next"), t("previewNext"),
        material::ButtonOptions{.onPressed = any ? std::function<void()>([this] { advance(+1); }) : nullptr,
                                .icon = make<ui::Icon>("navigate_next", ui::IconOptions{.size = 18})}));
    buttons.push_back(ui::keyed<material::TextButton>(
        Key("geometry-fit"), t("previewFit"),
        material::ButtonOptions{.onPressed = [this] { setState([&] { controller_->reset(); }); },
                                .icon = make<ui::Icon>("fit_screen", ui::IconOptions{.size = 18})}));
    children.push_back(make<ui::Wrap>(
        std::move(buttons),
        ui::WrapOptions{
            .spacing = 8, .runSpacing = 8, .crossAxisAlignment = ui::WrapCrossAlignment::center}));
    if (selected) {
      children.push_back(ui::SizedBox::ofHeight(8));
      // The live region lets assistive technology announce the new coordinates as the user steps
      // from point to point.
      children.push_back(ui::keyed<ui::Semantics>(
          Key("geometry-anchor-selection"), ui::SemanticsProperties{.liveRegion = true},
          make<material::SelectableText>(geometryAnchorSelectionText(*selected, units, in.locale))));
    }
    children.push_back(ui::SizedBox::ofHeight(8));
    children.push_back(smallText(t("previewReadOnly"), theme));
    return reviewColumn(std::move(children));
  }

 private:
  // The drop-down's start value: the selected feature when it is listed.
  static std::optional<std::string> startValue(const GeometryInspection::Inputs& in) {
    // Yields nothing for a feature the document lacks, such as "f9" when only "f1" and "f2" are
    // listed, so the drop-down's value is one of its items. The painter is given the same result.
    if (!in.selectedFeatureId) return std::nullopt;
    for (const Json& feature : in.document.document()["features"].elements()) {
      if (feature["id"] == Json(*in.selectedFeatureId)) return in.selectedFeatureId;
    }
    return std::nullopt;
  }

  ui::WidgetPtr featureField(const GeometryInspection::Inputs& in) {
    material::DropdownOptions<std::string> options;
    std::size_t n = 0;
    for (const Json& feature : in.document.document()["features"].elements()) {
      // Numbers run from 1 over the whole list, not per kind: a circle after two lines is labelled
      // 3.
      options.items.push_back(
          {reviewJsonText(feature["id"]), geometryFeatureItemLabel(feature, ++n, in.locale)});
    }
    const std::optional<std::string> start = startValue(in);
    options.value = start;
    options.decoration =
        material::InputDecoration{.labelText = reconstructionText("previewFeature", in.locale)};
    // Clears the chosen anchor before reporting the feature, so the next step starts at the first
    // anchor of the new selection. The callback is read from widget() at the time of the change
    // and so belongs to the current inputs.
    options.onChanged = [this](const std::string& id) {
      setState([&] { model_.clearChoice(); });
      if (widget().in.onFeatureSelected) widget().in.onFeatureSelected(id);
    };
    // The start value is part of the key, so a feature chosen on the canvas gives the field a new
    // key and it starts afresh at that feature.
    return ui::keyed<material::DropdownButton<std::string>>(
        Key("geometry-feature:" + std::string(in.document.documentId()) + ":" +
            std::to_string(in.document.revision()) + ":" + start.value_or("")),
        std::move(options));
  }

  ui::WidgetPtr canvas(const GeometryInspection::Inputs& in, const material::ThemeData& theme,
                       const std::optional<GeometryPreviewAnchor>& selected) {
    // An arrow key counts as handled even when no anchor is offered and advance() changes nothing.
    // A false result leaves the key to others.
    ui::Focus::Options focus{.node = focusNode_, .onKeyEvent = [this](const ui::KeyEvent& event) {
                               const std::optional<int> step = geometryInspectionKeyStep(event);
                               if (!step) return false;
                               advance(*step);
                               return true;
                             }};
    // A tap anywhere on the canvas focuses it (the tap area over the geometry does so itself).
    ui::GestureDetector::Callbacks focusTap;
    focusTap.onTap = [this] { focusNode_->requestFocus(); };
    const kit::ui::Color accent = theme.colorScheme.tertiary;
    // The builder runs after canvas() has returned, so it captures the inputs, theme and chosen
    // anchor by value.
    auto area = make<ui::LayoutBuilder>(
        [this, in, theme, accent, selected](ui::BuildContext&,
                                            const ui::BoxConstraints& constraints) -> ui::WidgetPtr {
          // The width is known only here. The tap handler and the painter share this one layout,
          // so taps are matched against the same positions that are drawn.
          const GeometryPreviewLayout layout(in.document, {constraints.maxWidth, kInspectionCanvasHeight});
          // An invalid layout shows a text in place of the canvas: one for a document without
          // entities, another for entities that cannot be laid out.
          if (!layout.valid()) {
            const char* key =
                in.document.entities().size() == 0 ? "previewAwaitingGeometry" : "previewDisplayUnavailable";
            return ui::keyed<ui::Center>(
                Key(std::string("geometry-canvas-text:") + key),
                make<ui::Padding>(ui::EdgeInsets::all(16),
                                  make<ui::Text>(reconstructionText(key, in.locale),
                                                 ui::TextOptions{.align = ui::TextAlign::center})));
          }
          ui::GestureDetector::Callbacks tap;
          tap.onTapUp = [this, layout](ui::Offset p) {
            focusNode_->requestFocus();
            // The current scale must reach the model before tap(), which divides its radius by it;
            // otherwise the zoom of an earlier tap would be used.
            model_.setZoom(controller_->scale());
            if (auto anchor = model_.tap(layout, p)) choose(*anchor);
          };
          auto painter = std::make_shared<GeometryPainter>(in.document, layout, theme.colorScheme.primary,
                                                           accent, startValue(in), selected);
          // The gesture detector sits inside the viewer, so tap positions arrive in the unzoomed
          // coordinates that the layout uses. Clipping keeps an enlarged drawing within the canvas
          // area.
          return make<ui::ClipRect>(make<ui::ZoomPanViewer>(
              ui::keyed<ui::GestureDetector>(Key("geometry-preview-canvas"), std::move(tap),
                                             make<ui::CustomPaint>(std::move(painter)),
                                             ui::HitTestBehavior::opaque),
              ui::ZoomPanOptions{.maxScale = kInspectionMaxZoom}, controller_));
        });
    return make<ui::Semantics>(
        ui::SemanticsProperties{.label = reconstructionText("previewCanvas", in.locale)},
        make<ui::Focus>(
            ui::keyed<ui::GestureDetector>(Key("geometry-canvas-area"), std::move(focusTap),
                                           make<ui::SizedBox>(-1, kInspectionCanvasHeight, std::move(area)),
                                           ui::HitTestBehavior::opaque),
            std::move(focus)));
  }

  // Stores the anchor before reporting its feature. When the owner passes that feature back,
  // update() finds the anchor among those offered and keeps it.
  void choose(const GeometryPreviewAnchor& anchor) {
    std::string featureId;
    setState([&] { featureId = model_.choose(anchor); });
    if (widget().in.onFeatureSelected) widget().in.onFeatureSelected(featureId);
  }

  void advance(int step) {
    std::optional<std::string> featureId;
    setState([&] { featureId = model_.advance(step); });
    // No feature id means nothing was offered, and the owner is not told.
    if (featureId && widget().in.onFeatureSelected) widget().in.onFeatureSelected(*featureId);
  }

  void bind() {
    bool changed = false;
    setState([&] { changed = model_.bind(); });
    // Reports only when a point was stored, which includes replacing one already picked under the
    // same id.
    if (changed && widget().in.onChanged) widget().in.onChanged("geometry");
  }

  // Called from the chip of a picked point, so a removal is reported without checking that the
  // list changed.
  void unbind(const std::string& id) {
    setState([&] { model_.unbind(id); });
    if (widget().in.onChanged) widget().in.onChanged("geometry");
  }

  GeometryInspectionModel model_;
  std::shared_ptr<ui::FocusNode> focusNode_ = std::make_shared<ui::FocusNode>("geometry-preview");
  // Kept in the state so that zoom and pan survive rebuilds. It has the same upper limit as the
  // viewer it is passed to.
  std::shared_ptr<ui::ZoomPanController> controller_ =
      std::make_shared<ui::ZoomPanController>(kInspectionMaxZoom);
};

}  // namespace

// The kind and role values from the document serve as the text keys; index is printed as given, so
// the caller must count from 1.
std::string geometryFeatureItemLabel(const Json& feature, std::size_t index, const std::string& locale) {
  return reconstructionText(reviewJsonText(feature["kind"]), locale) + " " + std::to_string(index) +
         " \u00b7 " + reconstructionText(reviewJsonText(feature["role"]), locale);
}

std::string geometryAnchorSelectionText(const GeometryPreviewAnchor& anchor, const Json& units,
                                        const std::string& locale) {
  // The unit carries its own leading space, so the text ends right after the Y number when there
  // is none. It is written once, after Y, and holds for both coordinates.
  const std::string unit = units.isString() ? " " + std::string(units.asString()) : std::string();
  return reconstructionText(anchor.label, locale) + " \u00b7 " + anchor.entityId + "\n" +
         reconstructionText("previewX", locale) + ": " +
         geometryPreviewNumber(Json(anchor.point.dx), locale) + " \u00b7 " +
         reconstructionText("previewY", locale) + ": " +
         geometryPreviewNumber(Json(anchor.point.dy), locale) + unit;
}

std::unique_ptr<ui::StateBase> GeometryInspection::createState() const {
  return std::make_unique<GeometryInspectionState>();
}

}  // namespace talvaris::drawing_to_dxf
