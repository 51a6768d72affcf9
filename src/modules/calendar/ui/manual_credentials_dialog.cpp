// The manual provider credentials dialog.
#include "src/modules/calendar/ui/manual_credentials_dialog.h"

#include <map>
#include <memory>

#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/state.h"
#include "kit/ui/text_editing.h"
#include "src/modules/calendar/texts/calendar_keyed_texts.h"
#include "src/modules/calendar/texts/manual_provider_strings.h"
#include "src/shared/controls/section_parts.h"

namespace talvaris::calendar {

using namespace kit::ui;
namespace material = kit::ui::material;

// Asks for a manual provider's credentials and answers them as key and text pairs. The field table
// drives everything: build makes one controller and one required text field per row, and verify()
// reads the controllers back in the same order. The dialog sends nothing itself; it pops the pairs
// to whoever opened it. The tables are static, so the returned reference stays valid for the rest
// of the program.
const std::vector<ManualCredentialField>& manualCredentialFields(ManualProviderKind kind) {
  // Each row is the key, whether the text is hidden, and the maximum length. The key serves as the
  // text lookup, the widget key and the name in the answer, so renaming one changes all three.
  static const std::vector<ManualCredentialField> autenti = {
      {"clientId", false, 0}, {"secret", true, 0},        {"signer", false, 0},
      {"subject", false, 0},  {"name", false, 0},         {"audience", false, 0},
      {"kid", false, 0},      {"privateJwk", true, 2700}, {"document", false, 0}};
  static const std::vector<ManualCredentialField> outlook = {
      {"tenant", false, 0}, {"clientId", false, 0}, {"secret", true, 0}, {"mailbox", false, 0}};
  // Any kind other than autenti gets the Outlook list.
  return kind == ManualProviderKind::autenti ? autenti : outlook;
}

namespace {

// Holds the typed texts for as long as the dialog is open; they leave it only through verify().
class ManualCredentialsDialogState final : public State<ManualCredentialsDialog> {
 public:
  // The controllers are shared with the text fields, so dropping the list alone might leave the
  // texts alive in them. Each is therefore cleared first.
  void dispose() override {
    // Typed secrets do not outlive the dialog.
    for (auto& [key, controller] : fields_) controller->clear();
    fields_.clear();
    State<ManualCredentialsDialog>::dispose();
  }

  WidgetPtr build(BuildContext& context) override {
    const ManualProviderStrings strings = ManualProviderStrings::of(context);
    const ManualProviderKind kind = widget().kind;
    // Runs on the first build only. Later builds, such as the one after a change of environment,
    // reuse the controllers and so keep what was typed.
    if (fields_.empty()) {
      for (const ManualCredentialField& field : manualCredentialFields(kind)) {
        fields_.emplace_back(field.key, std::make_shared<TextEditingController>());
      }
    }
    const std::string invalid(strings.text("MANUAL_INVALID"));
    WidgetList children;
    // Only Autenti has an environment. It is kept in environment_ and not in a controller, so it
    // needs no row in the table.
    if (kind == ManualProviderKind::autenti) {
      children.push_back(keyed<material::DropdownButton<std::string>>(
          Key("manual-environment"),
          material::DropdownOptions<std::string>{
              .items = {{"test", std::string(strings.test())},
                        {"production", std::string(strings.production())}},
              .value = environment_,
              .onChanged = [this](const std::string& value) { setState([&] { environment_ = value; }); },
              .decoration = material::InputDecoration{.labelText = std::string(strings.environment())}}));
      children.push_back(make<SizedBox>(-1, 8));
    }
    const std::vector<ManualCredentialField>& definitions = manualCredentialFields(kind);
    // fields_ was filled from this same table, so index i names the same credential in both. For
    // Outlook, i = 2 is "secret" in each.
    for (std::size_t i = 0; i < definitions.size(); ++i) {
      const ManualCredentialField& field = definitions[i];
      material::TextFieldOptions options{
          .controller = fields_[i].second,
          .decoration = material::InputDecoration{.labelText = std::string(strings.text(field.key))},
          .obscureText = field.hidden,
          .semanticsIdentifier = std::string("manual-") + field.key};
      // 0 means no limit and must not be passed on as one; among the rows above only privateJwk
      // sets a limit, 2700.
      if (field.maxLength > 0) options.maxLength = field.maxLength;
      children.push_back(keyed<material::TextFormField>(
          Key(std::string("manual-") + field.key),
          material::TextFormFieldOptions{.field = std::move(options),
                                         .validator = shared::controls::requiredText(invalid)}));
      children.push_back(make<SizedBox>(-1, 8));
    }
    // form_ ties the fields' validators to verify(), which runs them all in one call.
    WidgetPtr form = make<material::Form>(
        make<Column>(std::move(children), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                      .mainAxisSize = MainAxisSize::min}),
        material::FormOptions{.controller = form_});
    // Cancel pops without a value, so the opener gets an empty optional; verify pops the pairs.
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = std::string(strings.text(manualProviderKindName(kind))),
        .content = make<SizedBox>(480, -1, form),
        .actions = {keyed<material::TextButton>(
                        Key("manual-cancel"), std::string(CalendarTexts::ofScope(context).text("cancel")),
                        material::ButtonOptions{
                            .onPressed = [this] { material::Navigator::of(this->context()).pop(); }}),
                    keyed<material::FilledButton>(
                        Key("manual-verify"), std::string(strings.verify()),
                        material::ButtonOptions{.onPressed = [this] { verify(); }})},
        .scrollable = true});
  }

 private:
  // Closes the dialog only when every field passes its validator; otherwise it stays open with the
  // texts kept.
  void verify() {
    if (!form_->validate()) return;
    ManualCredentials typed;
    // Whitespace around a text is removed, as it easily comes along when a credential is pasted.
    for (const auto& [key, controller] : fields_)
      typed.emplace_back(key, std::string(kit::text::trim(controller->text())));
    // Added after the fields, so Autenti answers ten pairs (nine fields and the environment) and
    // Outlook four.
    if (widget().kind == ManualProviderKind::autenti) typed.emplace_back("environment", environment_);
    material::Navigator::of(context()).pop(typed);
  }

  // Pairs of field key and controller in table order; a map would lose the order that build and
  // verify() rely on.
  std::vector<std::pair<std::string, std::shared_ptr<TextEditingController>>> fields_;
  // The preselected environment is "test", so production has to be chosen on purpose.
  std::string environment_ = "test";
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
};

}  // namespace

std::unique_ptr<StateBase> ManualCredentialsDialog::createState() const {
  return std::make_unique<ManualCredentialsDialogState>();
}

}  // namespace talvaris::calendar
