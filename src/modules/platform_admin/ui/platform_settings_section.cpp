// The platform settings hub, its panes and the operator data form.
#include "src/modules/platform_admin/ui/platform_settings_section.h"

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/legal/platform_settings_store.h"
#include "src/modules/platform_admin/texts/platform_admin_texts.h"
#include "src/modules/platform_admin/ui/legal_documents_section.h"
#include "src/modules/platform_admin/ui/operator_context.h"
#include "src/modules/platform_admin/ui/operator_form_parts.h"
#include "src/modules/platform_admin/ui/operator_profile_form.h"
#include "src/modules/platform_admin/ui/privacy_cookies_section.h"
#include "src/shared/address/postal_address_draft.h"
#include "src/shared/address/postal_address_fields.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/dialogs/app_dialog.h"
#include "src/workspace/texts/workspace_keyed_texts.h"

namespace talvaris::platform_admin {
namespace {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

// The style arrives by value, so the weight changes on a copy and the theme's own text style stays
// as it is for other readers.
kit::ui::TextStyle boldStyle(kit::ui::TextStyle style) {
  style.fontWeight = 700;
  return style;
}

// Builds one hub card. The same string becomes both the widget key and the semantics identifier,
// so renaming a card changes both at once, and the tests that tap it by that string have to
// follow.
WidgetPtr settingsCard(const char* key, std::string title, std::string help, std::function<void()> onTap,
                       const material::ThemeData& theme) {
  return kit::ui::keyed<material::Card>(
      Key(key),
      make<kit::ui::Column>(
          WidgetList{
              make<kit::ui::Text>(std::move(title),
                                  kit::ui::TextOptions{.style = boldStyle(theme.textTheme.titleMedium)}),
              kit::ui::SizedBox::ofHeight(4), make<kit::ui::Text>(std::move(help))},
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                               .mainAxisSize = kit::ui::MainAxisSize::min}),
      material::CardOptions{
          .padding = kit::ui::EdgeInsets::all(16), .onTap = std::move(onTap), .semanticsIdentifier = key});
}

// Holds which pane is on screen. pane_ selects between the hub's cards and one pane, and every
// switch goes through setState. The operator pane is the special case: its form reports unsaved
// edits into operatorDirty_, and its way back runs through leaveOperatorPane(), which may stop to
// ask.
class PlatformSettingsSectionState final : public kit::ui::ConsumerState<PlatformSettingsSection> {
 public:
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const WorkspaceTexts texts = WorkspaceTexts::of(context);
    // Returns an owned string but captures texts by reference, so it may be used only while
    // build() runs and must not be kept in a tap callback.
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    const material::ThemeData& theme = material::Theme::of(context);
    const kit::ui::TextStyle headline = boldStyle(theme.textTheme.headlineSmall);
    WidgetList column;
    if (pane_ == PlatformSettingsPane::hub) {
      column.push_back(make<kit::ui::Text>(t("adminSettingsTitle"), kit::ui::TextOptions{.style = headline}));
      // Makes the tap handler for one card. The inner lambda copies pane, because it runs after
      // build() has returned and the argument here is long gone.
      const auto open = [this](PlatformSettingsPane pane) {
        return [this, pane] { setState([&] { pane_ = pane; }); };
      };
      column.push_back(kit::ui::SizedBox::ofHeight(12));
      column.push_back(settingsCard("settings-operator-data", t("adminSettingsOperator"),
                                    t("adminSettingsOperatorHelp"), open(PlatformSettingsPane::operatorData),
                                    theme));
      column.push_back(kit::ui::SizedBox::ofHeight(12));
      column.push_back(settingsCard("settings-legal-documents", t("adminSettingsLegal"),
                                    t("adminSettingsLegalHelp"), open(PlatformSettingsPane::legal), theme));
      column.push_back(kit::ui::SizedBox::ofHeight(12));
      column.push_back(settingsCard("settings-privacy-cookies", t("adminSettingsPrivacy"),
                                    t("adminSettingsPrivacyHelp"), open(PlatformSettingsPane::privacy),
                                    theme));
    } else {
      // The pane titles reuse the text keys of the hub cards, so a card and the pane it opens
      // carry the same words. Privacy is the last arm without a test of its own, so a new pane
      // value would get the privacy title until it has an arm here.
      const char* title = pane_ == PlatformSettingsPane::operatorData ? "adminSettingsOperator"
                          : pane_ == PlatformSettingsPane::legal      ? "adminSettingsLegal"
                                                                      : "adminSettingsPrivacy";
      // The operator pane leaves through a coroutine because it may have to wait for an answer;
      // the other two switch at once. Both lambdas are wrapped in std::function because they have
      // different types and the conditional operator needs a common one.
      std::function<void()> back =
          pane_ == PlatformSettingsPane::operatorData
              ? std::function<void()>([this] { kit::spawn(leaveOperatorPane()); })
              : std::function<void()>([this] { setState([&] { pane_ = PlatformSettingsPane::hub; }); });
      // The back button is labelled with the hub's title, so it names the place it leads to.
      column.push_back(
          make<kit::ui::Align>(kit::ui::keyed<material::TextButton>(
                                   Key("settings-back"), t("adminSettingsTitle"),
                                   material::ButtonOptions{.onPressed = std::move(back),
                                                           .icon = make<kit::ui::Icon>("arrow_back")}),
                               kit::ui::Alignment::centerLeft()));
      column.push_back(make<kit::ui::Text>(t(title), kit::ui::TextOptions{.style = headline}));
      column.push_back(kit::ui::SizedBox::ofHeight(12));
      column.push_back(paneContent());
    }
    return kit::ui::keyed<kit::ui::Padding>(
        Key("platform-settings"), kit::ui::EdgeInsets::all(16),
        make<kit::ui::Column>(std::move(column),
                              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                   .mainAxisSize = kit::ui::MainAxisSize::min}));
  }

 private:
  // Builds the body for the current pane. A new enum value needs a case here and a title in
  // build().
  WidgetPtr paneContent() {
    switch (pane_) {
      case PlatformSettingsPane::operatorData:
        // Receives true on the form's first edit, and false after a load or a save has filled the
        // form. The flag is read when the back button is pressed, so no redraw is needed when it
        // changes.
        return make<PlatformOperatorDataSection>([this](bool dirty) { operatorDirty_ = dirty; });
      case PlatformSettingsPane::legal:
        return make<LegalDocumentsSection>();
      case PlatformSettingsPane::privacy:
        return make<PrivacyCookiesSection>();
      case PlatformSettingsPane::hub:
        // build() calls this for the other panes only; the case keeps the switch complete and
        // falls through to an empty widget.
        break;
    }
    return kit::ui::SizedBox::shrink();
  }

  // Goes back to the hub, asking first when the form has unsaved edits. Example: after an edit,
  // Cancel gives false, so the pane and operatorDirty_ both stay as they are and the next press
  // asks again; Confirm gives true and the hub appears.
  kit::Future<void> leaveOperatorPane() {
    // Stays in the coroutine frame until the end, across the wait for the dialog.
    auto self = retain();
    if (operatorDirty_) {
      const WorkspaceTexts texts = WorkspaceTexts::of(context());
      const PlatformAdminTexts admin = PlatformAdminTexts::of(context());
      kit::Future<std::optional<bool>> asking = material::showDialog<bool>(
          context(), make<shared::dialogs::AppConfirmDialog>(shared::dialogs::AppConfirmDialogOptions{
                         .title = std::string(texts.text("adminLegalUnsaved")),
                         .message = std::string(texts.text("adminSettingsDiscardOperatorQuestion")),
                         .confirmLabel = std::string(texts.text("adminLegalDiscard")),
                         .cancelLabel = std::string(admin.text("cancel"))}));
      const std::optional<bool> answer = co_await std::move(asking);
      // The answer is optional: a dialog that closes without a value yields an empty one.
      // Comparing with true treats empty and false alike, so edits are dropped only on an explicit
      // yes.
      if (answer != true) co_return;
    }
    // The section may have left the tree while the dialog was open, and setState is for a mounted
    // state.
    if (!mounted()) co_return;
    setState([this] {
      // The edits are gone with the form, so the flag goes too. If it stayed true and the next
      // load of the form failed, no report of false would come and leaving would ask about edits
      // that do not exist.
      operatorDirty_ = false;
      pane_ = PlatformSettingsPane::hub;
    });
  }

  PlatformSettingsPane pane_ = PlatformSettingsPane::hub;
  bool operatorDirty_ = false;  // written by the form without a rebuild
};

// The twelve text fields in the form's order, with their keys and labels.
struct OperatorField {
  // Key of the text field widget; build() also compares it to pick the label of a row whose label
  // is empty.
  const char* key;
  const char* label;  // a WorkspaceTexts key, or a PlatformAdminTexts key when `adminText`
  bool adminText;
  // Pointer to the member this row edits. texts() reads and apply() writes through it, so one row
  // ties a field to its value in both directions.
  std::string OperatorProfileTexts::*text;
  // Selects the e-mail keyboard; the entered text is not checked here.
  bool email;
};

// The row index is also the index into controllers_, whose size follows this table. An empty label
// means a fixed one chosen in build(): NIP for operator-nip, REGON for any other such row.
constexpr OperatorField kOperatorFields[] = {
    {"operator-legal-name", "fullLegalEntityName", false, &OperatorProfileTexts::legalName, false},
    {"operator-trade-name", "tradingName", false, &OperatorProfileTexts::tradeName, false},
    {"operator-legal-form", "legalForm", false, &OperatorProfileTexts::legalForm, false},
    {"operator-postal-code", "adminOperatorPostalCode", true, &OperatorProfileTexts::postalCode, false},
    {"operator-city", "city", false, &OperatorProfileTexts::city, false},
    {"operator-country", "adminOperatorCountry", true, &OperatorProfileTexts::country, false},
    {"operator-nip", "", false, &OperatorProfileTexts::nip, false},
    {"operator-regon", "", false, &OperatorProfileTexts::regon, false},
    {"operator-krs", "krsPolishCourtRegister", false, &OperatorProfileTexts::krs, false},
    {"operator-contact-email", "contactEmail", false, &OperatorProfileTexts::contactEmail, true},
    {"operator-privacy-email", "privacyGdprEmail", false, &OperatorProfileTexts::privacyEmail, true},
    {"operator-support-email", "complaintsSupportEmail", false, &OperatorProfileTexts::supportEmail, true},
};
// An index into the table: rows 0 to 2 are the two names and the legal form, and the address block
// is drawn before row 3, the postal code. Adding or removing a row above it means changing this
// number.
constexpr std::size_t kAddressAfter = 3;  // the address fields follow the legal form

// Loads the operator profile into text controllers and an address draft, lets the user edit them
// and sends them back. load() and save() both end in apply() and clearDirty() on success; edits
// arrive at markDirty() from the controllers' listeners and from the address fields. The flags
// below decide what build() shows and which changes count as edits.
class PlatformOperatorDataSectionState final : public kit::ui::ConsumerState<PlatformOperatorDataSection> {
 public:
  void initState() override {
    for (std::size_t i = 0; i < std::size(kOperatorFields); ++i) {
      controllers_[i] = std::make_shared<kit::ui::TextEditingController>();
      // The listener also fires for text set by apply(), not just for typing; markDirty() sorts
      // the two apart.
      controllers_[i]->addListener([this] { markDirty(); });
    }
    kit::spawn(load());
  }
  // After this the controllers are null, so nothing may call texts() or apply(). load() and save()
  // check mounted() when they resume and stop there.
  void dispose() override {
    for (auto& controller : controllers_) controller.reset();
    address_->dispose();
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const WorkspaceTexts texts = WorkspaceTexts::of(context);
    const PlatformAdminTexts admin = PlatformAdminTexts::of(context);
    const auto t = [&texts](std::string_view key) { return std::string(texts.text(key)); };
    // Tested before loadFailed_, so a retry shows the progress indicator in place of the error.
    if (loading_) {
      return kit::ui::keyed<kit::ui::Center>(Key("operator-profile-loading"),
                                             make<material::CircularProgressIndicator>());
    }
    if (loadFailed_) {
      return make<kit::ui::Column>(
          WidgetList{
              kit::ui::keyed<kit::ui::Text>(Key("operator-profile-load-failed"), t("operatorLoadFailed")),
              kit::ui::SizedBox::ofHeight(12),
              kit::ui::keyed<controls::AppButton>(
                  Key("operator-profile-retry"), t("retry"),
                  controls::AppButtonOptions{.onPressed = [this] { kit::spawn(load()); },
                                             .icon = "refresh",
                                             .semanticsIdentifier = "operator-profile-retry"})},
          kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start,
                               .mainAxisSize = kit::ui::MainAxisSize::min});
    }
    WidgetList fields;
    for (std::size_t i = 0; i < std::size(kOperatorFields); ++i) {
      const OperatorField& field = kOperatorFields[i];
      if (i == kAddressAfter) {
        // Postal code, city and country are left out of this list because they are rows of
        // kOperatorFields and would otherwise appear twice.
        fields.push_back(make<PostalAddressFields>(PostalAddressFieldsOptions{
            .draft = address_,
            .onChanged = [this] { markDirty(); },
            .fields = std::vector<std::string>{"street", "buildingNumber", "unitNumber", "region", "line2"},
            .enabled = !saving_}));
        fields.push_back(kit::ui::SizedBox::ofHeight(12));
      }
      // Three sources, in this order: the fixed abbreviation for an empty label, the admin texts
      // when adminText is set, else the workspace texts. The string_view makes the key comparison
      // one of characters, not of pointers.
      std::string label = field.label[0] == '\0'
                              ? std::string(field.key == std::string_view("operator-nip") ? "NIP" : "REGON")
                          : field.adminText ? std::string(admin.text(field.label))
                                            : t(field.label);
      fields.push_back(operatorTextField(
          field.key, controllers_[i], std::move(label),
          controls::AppTextFieldOptions{.keyboardType = field.email ? kit::ui::TextInputType::emailAddress
                                                                    : kit::ui::TextInputType::text},
          false));
      fields.push_back(kit::ui::SizedBox::ofHeight(12));
    }
    fields.push_back(kit::ui::SizedBox::ofHeight(4));
    // While saving_ is set the button shows the saving text and has an empty handler, so a second
    // tap has no save to start.
    fields.push_back(make<kit::ui::Align>(
        kit::ui::keyed<controls::AppButton>(
            Key("save-operator-profile"),
            saving_ ? std::string(admin.text("adminOrgFormSaving")) : t("savePlatformDetails"),
            controls::AppButtonOptions{
                .onPressed =
                    saving_ ? std::function<void()>() : std::function<void()>([this] { kit::spawn(save()); }),
                .icon = "save",
                .semanticsIdentifier = "save-operator-profile"}),
        kit::ui::Alignment::centerLeft()));
    return kit::ui::keyed<kit::ui::Column>(
        Key("operator-profile-form"), std::move(fields),
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                             .mainAxisSize = kit::ui::MainAxisSize::min});
  }

 private:
  // Reports the change from clean to dirty once; further edits return early until clearDirty().
  // applying_ covers the writes apply() makes itself, which would otherwise look like typing.
  void markDirty() {
    if (loading_ || applying_ || dirty_) return;
    dirty_ = true;
    if (widget().onDirtyChanged) widget().onDirtyChanged(true);
  }
  // Reports false even if the form was clean already, so the parent's flag agrees with the form
  // after each successful load or save.
  void clearDirty() {
    dirty_ = false;
    if (widget().onDirtyChanged) widget().onDirtyChanged(false);
  }

  // Collects the raw field contents, untrimmed; operatorProfileToSave() turns them into the
  // profile to send.
  OperatorProfileTexts texts() const {
    OperatorProfileTexts out;
    for (std::size_t i = 0; i < std::size(kOperatorFields); ++i)
      out.*kOperatorFields[i].text = controllers_[i]->text();
    return out;
  }

  // Fills the form from a profile. Each setText may call a listener, so applying_ must be set
  // before the first write and cleared after the last one, the address included.
  void apply(const PlatformOperatorProfile& profile) {
    applying_ = true;
    const OperatorProfileTexts shown = operatorProfileTexts(profile);
    for (std::size_t i = 0; i < std::size(kOperatorFields); ++i)
      controllers_[i]->setText(shown.*kOperatorFields[i].text);
    // The draft gets both the structured components and the plain address line, since a profile
    // may hold just the line.
    address_->reset(profile.addressComponents, profile.addressLine);
    applying_ = false;
  }

  // A failed load shows its text with a retry; the form is not shown, so nothing empty is saved.
  kit::Future<void> load() {
    auto self = retain();
    // The first load comes from initState() with loading_ still true from its initializer and
    // skips this. A retry comes with false and has to bring the progress indicator back.
    if (mounted() && !loading_)
      setState([this] {
        loading_ = true;
        loadFailed_ = false;
      });
    const std::shared_ptr<PlatformSettingsStore> store = ref().read(platformSettingsStoreProvider);
    std::optional<PlatformOperatorProfile> profile;
    try {
      kit::Future<PlatformOperatorProfile> reading = store->getOperatorProfile();
      profile = co_await std::move(reading);
    } catch (...) {
      // Any exception leaves the optional empty, and from here on empty means failed.
      profile.reset();
    }
    if (!mounted()) co_return;
    // Fill the controllers while loading_ is still true, so the form's first build already has the
    // values.
    if (profile) apply(*profile);
    setState([&] {
      loading_ = false;
      loadFailed_ = !profile;
    });
    if (profile) clearDirty();
  }

  // Sends the form and shows what the store returns. On failure the texts and dirty_ are left
  // untouched, so the user can try again and leaving still asks.
  kit::Future<void> save() {
    auto self = retain();
    setState([this] { saving_ = true; });
    // Taken before the wait, so later changes to the controllers do not alter what is being sent;
    // the copy lives in the coroutine frame until the call is done.
    const PlatformOperatorProfile profile = operatorProfileToSave(texts(), *address_);
    const std::shared_ptr<PlatformSettingsStore> store = ref().read(platformSettingsStoreProvider);
    std::optional<PlatformOperatorProfile> saved;
    try {
      kit::Future<PlatformOperatorProfile> saving = store->saveOperatorProfile(profile);
      saved = co_await std::move(saving);
    } catch (...) {
      saved.reset();
    }
    if (!mounted()) co_return;
    if (saved) {
      // Shows the store's values, not the typed ones: a number typed with dashes appears as plain
      // digits if the store returns it that way.
      apply(*saved);
      clearDirty();
    }
    setState([this] { saving_ = false; });
    if (saved) {
      showWorkspaceMessage("platformDetailsSaved");
    } else {
      // An exception does not tell whether the write reached the backend, so the message speaks of
      // an unconfirmed save.
      showWorkspaceMessage("operatorSaveUnconfirmed");
    }
  }

  // Looks its texts and messenger up through context(), so callers check mounted() after their
  // wait first.
  void showWorkspaceMessage(const char* key) {
    material::ScaffoldMessenger::of(context()).showSnackBar(
        {.content = std::string(WorkspaceTexts::of(context()).text(key))});
  }

  std::array<std::shared_ptr<kit::ui::TextEditingController>, std::size(kOperatorFields)> controllers_{};
  // Shared with PostalAddressFields, which edits this same draft; save() reads the result from
  // here.
  std::shared_ptr<PostalAddressDraft> address_ = std::make_shared<PostalAddressDraft>();
  // Starts true, so the first build shows progress and not an empty form.
  bool loading_ = true;
  bool loadFailed_ = false;
  bool saving_ = false;
  bool dirty_ = false;
  bool applying_ = false;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> PlatformSettingsSection::createState() const {
  return std::make_unique<PlatformSettingsSectionState>();
}

std::unique_ptr<kit::ui::StateBase> PlatformOperatorDataSection::createState() const {
  return std::make_unique<PlatformOperatorDataSectionState>();
}

}  // namespace talvaris::platform_admin
