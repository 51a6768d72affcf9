// The part fields form.
#include "src/modules/project_parts/ui/part_fields_form.h"

#include <map>
#include <memory>

#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/state.h"
#include "kit/ui/text_editing.h"
#include "src/modules/project_parts/logic/part_fields.h"
#include "src/modules/project_parts/texts/project_part_strings.h"
#include "src/modules/projects/ui/project_ui_support.h"

namespace talvaris::project_parts {
namespace {

using namespace kit::ui::widget_names;

// Shows a part's fields in a dialog and hands the entered values back through the navigator. kRows
// sets the order, labels and limits of the inputs; build makes one input for each row and takes
// its text controller from a map, so typed text survives rebuilds. Saving runs the field
// validators, gathers the controllers' text into one input, checks that input as a whole and
// closes with the payload made from it.
struct FieldRow {
  std::string_view key;
  const char* label;
  // True when label is a key of the projects texts, false when it is a key of this module's texts.
  bool projectsLabel;
  kit::ui::TextInputType keyboard;
  // Empty for no length limit.
  std::optional<int> maxLength;
  // The most lines the input may take; it starts from one.
  int lines;
};

// key names the field in the widget keys, the validation and the input, while label only picks the
// caption: notes appears under the text "description".
constexpr FieldRow kRows[] = {
    {"name", "name", true, kit::ui::TextInputType::text, 160, 1},
    {"quantity", "quantity", false, kit::ui::TextInputType::decimal, std::nullopt, 1},
    {"material", "material", false, kit::ui::TextInputType::text, 120, 1},
    {"thickness", "thickness", false, kit::ui::TextInputType::decimal, std::nullopt, 1},
    {"notes", "description", true, kit::ui::TextInputType::multiline, 8000, 3},
};

class PartFieldsFormState final : public kit::ui::State<PartFieldsForm> {
 public:
  // Fills a field from the existing part or the initial values when it is first asked for, and
  // returns the same controller afterwards. Rebuilds therefore do not overwrite typed text, and
  // changed options or another language no longer reach a field that exists.
  std::shared_ptr<kit::ui::TextEditingController> controller(kit::ui::BuildContext& context,
                                                             std::string_view key) {
    auto found = controllers_.find(std::string(key));
    if (found != controllers_.end()) return found->second;
    const PartFieldsFormOptions& o = widget().options;
    auto made = std::make_shared<kit::ui::TextEditingController>(
        partFieldText(key, o.existing, o.initialValues, projects::languageOf(context)));
    controllers_.emplace(std::string(key), made);
    return made;
  }

  // Reads the controllers made so far, so it depends on build having run, which asks for one for
  // every row.
  PartFieldsInput input() const {
    PartFieldsInput in;
    for (const auto& [key, controller] : controllers_) in.field(key) = controller->text();
    return in;
  }

  void submit(kit::ui::BuildContext& context) {
    // The form checks field by field and shows the messages. The check of the whole input follows,
    // and if that refuses, the dialog stays open.
    if (!form_->validate()) return;
    const PartFieldsInput in = input();
    if (!partFieldsValid(in)) return;
    // The output reference goes into the payload with the fields, so the caller gets both in one
    // value.
    material::Navigator::of(context).pop(partFieldsPayload(in, widget().options.outputReference));
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PartFieldsFormOptions& o = widget().options;
    // Looked up now and copied into each validator, because the validators run later and receive
    // only the text.
    const std::string invalid = projects::projectText(context, "invalid");
    WidgetList content;
    if (o.header) content.push_back(o.header);
    for (const FieldRow& row : kRows) {
      const std::string key(row.key);
      const std::string label =
          row.projectsLabel ? projects::projectText(context, row.label) : partText(context, row.label);
      content.push_back(kit::ui::keyed<material::TextFormField>(
          kit::ui::Key("part-field-" + key),
          material::TextFormFieldOptions{
              .field = {.controller = controller(context, row.key),
                        .decoration = {.labelText = label, .errorMaxLines = 3},
                        .keyboardType = row.keyboard,
                        .maxLines = row.lines,
                        .minLines = 1,
                        .maxLength = row.maxLength,
                        .semanticsIdentifier = "part-field-" + key},
              .validator = [key, invalid](const std::string& text) -> std::optional<std::string> {
                if (partFieldError(key, text)) return invalid;
                return std::nullopt;
              }}));
    }
    // The button callbacks run after build has returned, so they keep the address of the context
    // and look up the navigator when pressed.
    kit::ui::BuildContext* at = &context;
    WidgetList actions;
    // Going back only calls the given action; nothing is popped here.
    if (o.back)
      actions.push_back(kit::ui::keyed<material::TextButton>(kit::ui::Key("part-fields-back"),
                                                             partText(context, "backResults"),
                                                             material::ButtonOptions{.onPressed = o.back}));
    actions.push_back(kit::ui::keyed<material::TextButton>(
        kit::ui::Key("part-fields-cancel"), projects::projectText(context, "cancel"),
        material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(); }}));
    actions.push_back(kit::ui::keyed<material::FilledButton>(
        kit::ui::Key("part-fields-save"),
        o.outputReference ? partText(context, "shareAttach") : projects::projectText(context, "save"),
        material::ButtonOptions{.onPressed = projects::enabledIf(o.canSubmit, [this, at] { submit(*at); })}));
    // An output reference takes precedence over an existing part: with both given, the title is
    // "resultPreview" and the button reads "shareAttach".
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = partText(context, o.outputReference ? "resultPreview" : (o.existing ? "editPart" : "add")),
        .content = make<material::Form>(projects::spacedColumn(std::move(content), 12),
                                        material::FormOptions{.controller = form_}),
        .actions = std::move(actions),
        .layout = {.width = 460, .maxHeightFactor = 0.9, .semanticsIdentifier = "part-fields"},
        .scrollable = true});
  }

 private:
  // The same controller goes into the Form on each build, which is how submit reaches the
  // validators of the fields shown.
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  // By row key; after the first build it holds one controller for each row of kRows.
  std::map<std::string, std::shared_ptr<kit::ui::TextEditingController>> controllers_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> PartFieldsForm::createState() const {
  return std::make_unique<PartFieldsFormState>();
}

}  // namespace talvaris::project_parts
