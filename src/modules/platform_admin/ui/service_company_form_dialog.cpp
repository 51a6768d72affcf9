// The organization form dialog.
#include "src/modules/platform_admin/ui/service_company_form_dialog.h"

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text_editing.h"
#include "src/modules/platform_admin/logic/organization_form.h"
#include "src/modules/platform_admin/texts/platform_admin_texts.h"
#include "src/modules/platform_admin/ui/operator_context.h"
#include "src/modules/platform_admin/ui/operator_form_parts.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/controls/section_parts.h"
#include "src/shared/dialogs/app_dialog.h"

namespace talvaris::platform_admin {
namespace {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

// Holds the form's values between builds and carries one submit at a time. initState() fills the
// fields, build() derives from saving_ which controls respond, save() validates and takes a copy
// of the values, and run() waits for the opener's callback and either closes the dialog or unlocks
// it. Whether the widget has an organization decides between editing and creating throughout.
class ServiceCompanyFormDialogState final : public kit::ui::State<ServiceCompanyFormDialog> {
 public:
  // The start values are taken once. Later builds reuse the same controllers, so a rebuild, for
  // example after a failed submit, keeps what the operator typed.
  void initState() override {
    const OrganizationFormEntries start = organizationFormEntriesOf(widget().organization);
    name_ = std::make_shared<kit::ui::TextEditingController>(start.name);
    taxNumber_ = std::make_shared<kit::ui::TextEditingController>(start.taxNumber);
    email_ = std::make_shared<kit::ui::TextEditingController>(start.email);
    phone_ = std::make_shared<kit::ui::TextEditingController>(start.phone);
    isDemo_ = start.isDemo;
    createMode_ = start.createMode;
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const PlatformAdminTexts texts = PlatformAdminTexts::of(context);
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    const bool editing = widget().organization.has_value();
    // Passes saving_ on with each text field, so the fields follow the same lock as the buttons.
    auto field = [this](const char* key, std::shared_ptr<kit::ui::TextEditingController> controller,
                        std::string label, controls::AppTextFieldOptions options) {
      return operatorTextField(key, std::move(controller), std::move(label), std::move(options), saving_);
    };
    WidgetList fields{field("organization-form-name", name_, t("adminOrgName"),
                            {.validator = controls::requiredText(t("adminOrgFormRequired"))})};
    // The choice of whose organization it becomes exists for a new one only; an edit keeps the
    // createMode_ that initState() set.
    if (!editing) {
      const auto modeTile = [&](const char* key, PlatformOrganizationCreateMode mode, const char* title,
                                const char* help) {
        // An empty function stands for "locked". The tile's onTap, its enabled flag and the
        // radio's onChanged follow from it, so a tap on the row and one on the circle act alike
        // and lock together.
        std::function<void()> choose;
        if (!saving_) choose = [this, mode] { setState([this, mode] { createMode_ = mode; }); };
        material::RadioOptions<PlatformOrganizationCreateMode> radio{.groupValue = createMode_};
        if (choose) radio.onChanged = [choose](const PlatformOrganizationCreateMode&) { choose(); };
        return kit::ui::keyed<material::ListTile>(
            Key(key),
            material::ListTileOptions{
                .leading = make<material::Radio<PlatformOrganizationCreateMode>>(mode, std::move(radio)),
                .title = t(title),
                .subtitle = t(help),
                .onTap = choose,
                .enabled = static_cast<bool>(choose),
                .semanticsIdentifier = key});
      };
      fields.push_back(make<kit::ui::Column>(
          WidgetList{modeTile("create-as-my-organization", PlatformOrganizationCreateMode::forCurrentOwner,
                              "adminOrgFormMyOrganization", "adminOrgFormMyOrganizationHelp"),
                     modeTile("create-for-another-owner", PlatformOrganizationCreateMode::forAnotherOwner,
                              "adminOrgFormOtherOwner", "adminOrgFormOtherOwnerHelp")},
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                               .mainAxisSize = kit::ui::MainAxisSize::min}));
    }
    fields.push_back(field("organization-form-tax-number", taxNumber_, t("adminOrgTaxNumber"),
                           {.keyboardType = kit::ui::TextInputType::number}));
    fields.push_back(field("organization-form-email", email_, t("columnEmail"),
                           {.keyboardType = kit::ui::TextInputType::emailAddress}));
    fields.push_back(field("organization-form-phone", phone_, t("adminOrgPhone"),
                           {.keyboardType = kit::ui::TextInputType::phone}));
    material::SwitchOptions demo{.value = isDemo_, .semanticsIdentifier = "organization-form-demo"};
    // Without onChanged the switch shows its value but cannot be moved. That holds during a save
    // and for an organization whose demo flag organizationDemoSwitchLocked() reports as fixed.
    if (!saving_ && !organizationDemoSwitchLocked(widget().organization))
      demo.onChanged = [this](bool on) { setState([this, on] { isDemo_ = on; }); };
    fields.push_back(kit::ui::keyed<material::SwitchListTile>(
        Key("organization-form-demo"), t("adminOrgFormDemo"), std::move(demo), t("adminOrgFormDemoHelp")));
    WidgetPtr section = make<controls::AppSection>(
        controls::AppSectionOptions{.title = t("adminOrgData"), .icon = "apartment"},
        make<kit::ui::Column>(kit::ui::withVerticalGaps(std::move(fields), 12),
                              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                   .mainAxisSize = kit::ui::MainAxisSize::min}));
    // Left empty while saving, so neither button has an action and the dialog is not cancelled by
    // its button during a submit.
    std::function<void()> onCancel;
    std::function<void()> onSave;
    if (!saving_) {
      onCancel = [this] { material::Navigator::of(this->context()).pop(); };
      onSave = [this] { save(); };
    }
    return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
        .title = t(editing ? "orgEdit" : "orgAdd"),
        .content = make<material::Form>(std::move(section), material::FormOptions{.controller = form_}),
        .actions = operatorDialogActions("organization-form", t("cancel"), onCancel,
                                         t(saving_ ? "adminOrgFormSaving" : "save"), onSave),
        .icon = "business",
        .maxWidth = 480});
  }

 private:
  // Checks saving_ itself although the button loses its action too: the callback of an earlier
  // build may still be called before the next build replaces it. The check comes first, so a
  // running submit is not validated again.
  void save() {
    if (saving_ || !form_->validate()) return;
    // The values are copied before the coroutine starts, so the submission does not depend on the
    // controllers later on.
    const OrganizationFormEntries entries{.name = name_->text(),
                                          .taxNumber = taxNumber_->text(),
                                          .email = email_->text(),
                                          .phone = phone_->text(),
                                          .isDemo = isDemo_,
                                          .createMode = createMode_};
    // Set before the submit is started, so a second call of save() already finds the lock.
    setState([this] { saving_ = true; });
    kit::spawn(run(organizationSubmission(entries, widget().organization.has_value())));
  }

  // Runs the opener's callback and turns any exception into the "unconfirmed" message, because a
  // failed reply does not prove that nothing was stored. The form stays open then, with its
  // values.
  kit::Future<void> run(OrganizationSubmission submission) {
    // Keeps this state object alive across the await; mounted() below is called on it even if the
    // dialog has closed meanwhile.
    auto self = retain();
    const bool editing = widget().organization.has_value();
    bool failed = false;
    try {
      // The call is inside the try as well, so a callback that throws before it returns a future
      // is handled like a failed one.
      kit::Future<void> submitting = widget().submit(std::move(submission));
      co_await std::move(submitting);
    } catch (...) {
      failed = true;
    }
    // Has to precede setState() and context(), which need a dialog that is still on screen.
    if (!mounted()) co_return;
    setState([this] { saving_ = false; });
    if (!failed) {
      // The value true tells the opener that the submit succeeded; the cancel button pops without
      // a value.
      material::Navigator::of(context()).pop(true);
      co_return;
    }
    showOperatorMessage(context(),
                        editing ? "adminOrgFormUpdateUnconfirmed" : "adminOrgFormCreateUnconfirmed");
  }

  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  std::shared_ptr<kit::ui::TextEditingController> name_, taxNumber_, email_, phone_;
  bool saving_ = false;
  bool isDemo_ = false;
  // The initial value is replaced in initState() by the one from the start entries.
  PlatformOrganizationCreateMode createMode_ = PlatformOrganizationCreateMode::forCurrentOwner;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> ServiceCompanyFormDialog::createState() const {
  return std::make_unique<ServiceCompanyFormDialogState>();
}

}  // namespace talvaris::platform_admin
