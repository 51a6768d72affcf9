// The metadata editor.
#include "src/tools/drawing_to_dxf/view/drawing_metadata_editor.h"

#include <map>
#include <memory>
#include <optional>

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/state.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/tools/drawing_to_dxf/reconstruction_executor.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/drawing_editor_states.h"
#include "src/tools/drawing_to_dxf/view/review_parts.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::drawing_to_dxf {

namespace {

using namespace screen_names;

// Shows a form for part data and export formats and sends the changes as one request. Edits go
// from the controls through one helper into a shared editing state, which also builds the payload
// when saving. The text controllers hold what is typed, while the editing state holds what will be
// sent. Saving checks the payload, locks the controls, waits for the submit callback and unlocks
// them again, and a failure is shown as a message above the save button.
class DrawingMetadataEditorState final : public ui::State<DrawingMetadataEditor> {
 public:
  void initState() override {
    // Must come first, since the controllers take their starting text from it. The document is
    // read once here, so rebuilding the widget does not overwrite what the user has typed.
    state_ = std::make_unique<DrawingMetadataState>(widget().in.document);
    material_ = std::make_shared<ui::TextEditingController>(state_->material());
    thickness_ = std::make_shared<ui::TextEditingController>(state_->thickness());
    quantity_ = std::make_shared<ui::TextEditingController>(state_->quantity());
  }

  ui::WidgetPtr build(ui::BuildContext& context) override {
    const material::ThemeData& theme = material::Theme::of(context);
    const auto t = [&](std::string_view key) { return reconstructionText(key, widget().in.locale); };
    // Without a submit callback the whole form is read-only; during a save it is locked so that
    // the values cannot change while the request is under way.
    const bool enabled = static_cast<bool>(widget().in.submit) && !saving_;
    ui::WidgetList children;
    if (widget().in.partFields) {
      children.push_back(
          make<ui::Text>(t("metadataHelp"), ui::TextOptions{.style = theme.textTheme.bodySmall}));
      children.push_back(ui::SizedBox::ofHeight(12));
      children.push_back(field("metadata-material", material_, t("metadataMaterial"), ui::TextInputType::text,
                               enabled, [this](const std::string& text) { state_->setMaterial(text); }));
      children.push_back(ui::SizedBox::ofHeight(12));
      children.push_back(field("sheet-thickness-input", thickness_, t("metadataThickness"),
                               ui::TextInputType::decimal, enabled,
                               [this](const std::string& text) { state_->setThickness(text); }));
      children.push_back(ui::SizedBox::ofHeight(12));
      std::vector<material::DropdownMenuItem<std::string>> units;
      for (const char* unit : {"mm", "cm", "m", "in"})
        units.push_back({unit, t(std::string("unit_") + unit)});
      material::DropdownOptions<std::string> unit{
          .items = std::move(units),
          .value = state_->unit(),
          .decoration = material::InputDecoration{.labelText = t("unit")}};
      // The handler stays unset while the form is locked, so a choice cannot reach the editing
      // state.
      if (enabled) unit.onChanged = [this](const std::string& u) { edit([&] { state_->setUnit(u); }); };
      children.push_back(
          ui::keyed<material::DropdownButton<std::string>>(Key("metadata-unit"), std::move(unit)));
      if (state_->showConfirmation()) {
        children.push_back(ui::keyed<material::CheckboxListTile>(
            Key("confirm-sheet-thickness"), t(state_->confirmationKey()),
            material::CheckboxOptions{
                .value = state_->confirmed(),
                .onChanged = toggle(enabled, [this](bool on) { state_->setConfirmed(on); })}));
      }
      if (state_->quantityReview()) {
        children.push_back(ui::SizedBox::ofHeight(8));
        children.push_back(ui::keyed<ui::Text>(Key("quantity-ocr-review"), t("metadataQuantityReview"),
                                               ui::TextOptions{.style = theme.textTheme.bodyMedium}));
      }
      children.push_back(ui::SizedBox::ofHeight(12));
      children.push_back(field("metadata-quantity", quantity_, t("metadataQuantity"),
                               ui::TextInputType::number, enabled,
                               [this](const std::string& text) { state_->setQuantity(text); }));
    }
    if (widget().in.formats) {
      children.push_back(ui::SizedBox::ofHeight(12));
      children.push_back(make<material::Divider>());
      children.push_back(
          make<ui::Text>(t("formatsTitle"), ui::TextOptions{.style = theme.textTheme.titleSmall}));
      children.push_back(
          make<ui::Text>(t("formatsHelp"), ui::TextOptions{.style = theme.textTheme.bodySmall}));
      for (const char* id : kDrawingExportFormats) {
        const std::string format(id);
        // The key and the text key both derive from the format's id: "dxf_2d" gives
        // "export-format-dxf_2d" and "format_dxf_2d".
        children.push_back(ui::keyed<material::CheckboxListTile>(
            Key("export-format-" + format), t("format_" + format),
            material::CheckboxOptions{
                .value = state_->formats().contains(format),
                .onChanged = toggle(enabled && format != "dxf_2d",
                                    [this, format](bool on) { state_->toggleFormat(format, on); })}));
      }
    }
    // The error is held as a text key and translated on each build, so it follows the current
    // locale.
    if (errorKey_) {
      ui::TextStyle error = theme.textTheme.bodyMedium;
      error.color = theme.colorScheme.error;
      children.push_back(ui::SizedBox::ofHeight(8));
      children.push_back(
          ui::keyed<ui::Text>(Key("metadata-error"), t(*errorKey_), ui::TextOptions{.style = error}));
    }
    ui::WidgetPtr icon;
    if (saving_) {
      icon = make<ui::SizedBox>(18, 18,
                                make<material::CircularProgressIndicator>(
                                    std::nullopt, material::ProgressOptions{.strokeWidth = 2, .size = 18}));
    } else {
      icon = make<ui::Icon>("check", ui::IconOptions{.size = 18});
    }
    children.push_back(ui::SizedBox::ofHeight(12));
    // The press handler cannot wait for a coroutine, so the save is started on its own and reports
    // its outcome through the state.
    children.push_back(ui::keyed<material::FilledButton>(
        Key("save-part-metadata"), t("metadataSave"),
        material::ButtonOptions{.onPressed = enabled ? std::function<void()>([this] { kit::spawn(save()); })
                                                     : std::function<void()>(),
                                .icon = std::move(icon)}));
    return make<ui::Padding>(ui::EdgeInsets::all(16), reviewColumn(std::move(children)));
  }

 private:
  // Each user change passes through here. The change and the removal of the old error share one
  // setState, so they appear together; the owner is told afterwards, when the editing state
  // already holds the new value.
  template <class F>
  void edit(F&& change) {
    setState([&] {
      change();
      errorKey_.reset();
    });
    if (widget().in.onChanged) widget().in.onChanged();
  }

  // An empty function stands for a locked checkbox. A checkbox value may be absent, and comparing
  // with true makes that count as off: true gives on, false and nullopt both give off.
  std::function<void(std::optional<bool>)> toggle(bool enabled, std::function<void(bool)> apply) {
    if (!enabled) return {};
    return [this, apply = std::move(apply)](std::optional<bool> on) { edit([&] { apply(on == true); }); };
  }

  // Typed text is applied on every change rather than at save time, so the payload can be built
  // from the editing state without reading the controllers.
  ui::WidgetPtr field(const std::string& key, std::shared_ptr<ui::TextEditingController> controller,
                      std::string label, ui::TextInputType type, bool enabled,
                      std::function<void(const std::string&)> apply) {
    return ui::keyed<material::TextField>(
        Key(key),
        material::TextFieldOptions{.controller = std::move(controller),
                                   .decoration = {.labelText = std::move(label)},
                                   .keyboardType = type,
                                   .enabled = enabled,
                                   .onChanged = [this, apply = std::move(apply)](const std::string& text) {
                                     edit([&] { apply(text); });
                                   }});
  }

  kit::Future<void> save() {
    // Keeps this state object alive across the wait below, even if the widget is removed
    // meanwhile. Being alive does not mean being shown, so the later steps still ask mounted()
    // before calling setState.
    auto self = retain();
    // Repeats the button's condition because a second press can arrive before the rebuild that
    // disables it; without this check the same data would be sent twice.
    if (!widget().in.submit || saving_) co_return;
    const std::optional<Json> payload = state_->savePayload(widget().in.partFields);
    // No payload means the entries could not be turned into a request. The form stays editable and
    // nothing is sent.
    if (!payload) {
      setState([&] { errorKey_ = "metadataInvalid"; });
      co_return;
    }
    // A payload with a single member is treated as having no changes: the owner is told, no
    // request is sent and the controls are never locked.
    if (payload->size() == 1) {
      if (widget().in.onNothingToSave) widget().in.onNothingToSave();
      co_return;
    }
    // Set before the wait, so that the lock and the progress indicator are in place while the
    // request runs.
    setState([&] {
      saving_ = true;
      errorKey_.reset();
    });
    Json request = drawingRequest("setMetadata", *payload);
    try {
      co_await widget().in.submit(request);
    } catch (...) {
      // Every kind of failure ends in the same message. Catching it here also lets control reach
      // the next line, which unlocks the form after success and failure alike; the typed values
      // stay for another try.
      if (mounted()) setState([&] { errorKey_ = "serviceError"; });
    }
    if (mounted()) setState([&] { saving_ = false; });
  }

  std::unique_ptr<DrawingMetadataState> state_;
  std::shared_ptr<ui::TextEditingController> material_, thickness_, quantity_;
  bool saving_ = false;
  std::optional<std::string> errorKey_;
};

}  // namespace

std::unique_ptr<ui::StateBase> DrawingMetadataEditor::createState() const {
  return std::make_unique<DrawingMetadataEditorState>();
}

}  // namespace talvaris::drawing_to_dxf
