// The name, security and appearance sections of the account settings page.
#include "src/modules/personal_account/ui/personal_account_sections.h"

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/app/auth/password_reset_dialog.h"
#include "src/identity/session_providers.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/organization_settings/ui/service_company_settings_controller.h"
#include "src/modules/personal_account/texts/account_screens_keyed_texts.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/workspace/authenticated_session_home.h"

namespace talvaris::personal_account {

using namespace kit::ui;
using namespace kit::ui::material;
using namespace shared::controls::button_names;
using shared::controls::AppSection;
using shared::controls::AppSectionOptions;

// Builds three account settings sections, each a widget state for its own part: the name, the
// password and login e-mail, and the theme and language. The rule functions answer with a text for
// the problem or with nothing, and translated() makes form validators of them. Name and security
// changes take one path: refuse while busy, validate, capture the user and the clock tickets, call
// the account settings repository in a coroutine, then apply the result if the section still
// concerns the same user. Appearance keeps no state of its own and hands each choice to the shared
// settings controller it watches.
std::optional<std::string> personalRequiredNameProblem(const std::string& value) {
  if (kit::text::trim(value).empty()) return "requiredField";
  return std::nullopt;
}

// Counts UTF-16 units, not bytes or visible characters: seven letters "ł" take 14 bytes in UTF-8
// but are 7 units and are refused, while four emoji of two units each make 8 and pass. Nothing is
// trimmed, so spaces count.
std::optional<std::string> personalNewPasswordProblem(const std::string& value) {
  if (kit::text::utf16Length(value) < 8) return "passwordTooShort";
  return std::nullopt;
}

// Compares exactly, including case and outer spaces, because the password is sent as typed.
std::optional<std::string> personalRepeatedPasswordProblem(const std::string& value,
                                                           const std::string& password) {
  if (value != password) return "passwordMismatch";
  return std::nullopt;
}

std::optional<std::string> personalNewEmailProblem(const std::string& value,
                                                   const std::string& currentEmail) {
  const std::string trimmed(kit::text::trim(value));
  if (trimmed.empty() || trimmed.find('@') == std::string::npos) return "Podaj poprawny adres e-mail.";
  if (kit::text::toLower(trimmed) == kit::text::toLower(std::string(kit::text::trim(currentEmail))))
    return "differentEmail";
  return std::nullopt;
}

namespace {

// The texts and the rule are copied into the closure, since the form keeps the validator after
// build() has returned. An empty answer from the rule means the value is accepted.
Validator translated(const AccountScreensTexts& strings,
                     std::function<std::optional<std::string>(const std::string&)> rule) {
  return [strings, rule](const std::string& value) -> std::optional<std::string> {
    std::optional<std::string> key = rule(value);
    if (!key) return std::nullopt;
    return std::string(strings.textOrKey(*key));
  };
}

// Puts a spacer of 12 before each child but the first, so three children give five entries and
// none stands at either end. The children are moved out of the list.
WidgetPtr formColumn(WidgetList children) {
  WidgetList out;
  for (WidgetPtr& child : children) {
    if (!out.empty()) out.push_back(SizedBox::ofHeight(12));
    out.push_back(std::move(child));
  }
  return make<Column>(std::move(out), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                  .mainAxisSize = MainAxisSize::min});
}

// Buttons that don't fit beside each other go to another line with the same gap of 8, and the
// group keeps to the right.
WidgetPtr buttonRow(WidgetList buttons) {
  return make<Align>(make<Wrap>(std::move(buttons), WrapOptions{.spacing = 8, .runSpacing = 8}),
                     Alignment::centerRight());
}

// Takes both the messenger and the language from the context, so the coroutines call it only after
// checking that their state is still mounted.
void showSectionBrief(BuildContext& context, std::string_view key) {
  ScaffoldMessenger::of(context).showSnackBar(
      {.content = std::string(AccountScreensTexts::ofScope(context).textOrKey(key))});
}

// --- Name section ---

class NameSectionState final : public ConsumerState<PersonalAccountSettingsSection> {
 public:
  // The controllers start with the names of the widget's user, so they are made here, where
  // widget() is available, and not in the field declarations.
  void initState() override {
    first_ = std::make_shared<TextEditingController>(widget().user.firstName);
    last_ = std::make_shared<TextEditingController>(widget().user.lastName);
  }

  void didUpdateWidget(const PersonalAccountSettingsSection& old) override {
    const AppUser& user = widget().user;
    if (user.id != old.user.id) {
      // Another user: nothing typed or under way may carry over. Invalidating makes a save in
      // flight drop its result, and since that save then returns without clearing saving_, the
      // flag is cleared here.
      binding_.invalidate();
      form_->reset();
      first_->setText(user.firstName);
      last_->setText(user.lastName);
      saving_ = false;
      confirmed_ = false;
      // Otherwise a message about the former user's save could stay on screen for the new one.
      ScaffoldMessenger::of(context()).clearSnackBars();
      return;
    }
    if (user.firstName == old.user.firstName && user.lastName == old.user.lastName) return;
    // A name changed elsewhere is taken over only if the person has typed nothing, judged against
    // the old names. With "Ala" stored and still in the field, a new "Alicja" replaces it; with
    // "Alina" typed, the field keeps "Alina". During a save the fields are left alone too.
    const bool untouched = first_->text() == old.user.firstName && last_->text() == old.user.lastName;
    if (untouched && !saving_) {
      first_->setText(user.firstName);
      last_->setText(user.lastName);
    }
  }

  // Outdates the tickets first, so a save that finishes later finds itself no longer current and
  // touches nothing here.
  void dispose() override {
    binding_.invalidate();
    saves_.invalidate();
    State::dispose();
  }

  WidgetPtr build(BuildContext& context) override {
    const AccountScreensTexts strings = AccountScreensTexts::ofScope(context);
    // Borrows the texts by reference, so it may be called during this build only; callbacks must
    // take finished strings instead.
    auto text = [&strings](std::string_view key) { return std::string(strings.textOrKey(key)); };
    WidgetList children{
        keyed<TextFormField>(
            Key("personal-account-first-name"),
            TextFormFieldOptions{.field = {.controller = first_,
                                           .decoration = {.labelText = text("firstName")},
                                           .textInputAction = TextInputAction::next},
                                 .validator = translated(strings, personalRequiredNameProblem)}),
        keyed<TextFormField>(
            Key("personal-account-last-name"),
            TextFormFieldOptions{.field = {.controller = last_,
                                           .decoration = {.labelText = text("lastName")},
                                           .textInputAction = TextInputAction::done,
                                           .onSubmitted = [this](const std::string&) { save(); }},
                                 .validator = translated(strings, personalRequiredNameProblem)}),
        make<Text>(text("loginEmail") + ": " + widget().user.email),
        make<Text>(text("yourNameBelongsYourAccount"),
                   TextOptions{.style = Theme::of(context).textTheme.bodySmall})};
    // Stays until the next save, a cancel or a change of user; typing doesn't remove it.
    if (confirmed_) children.push_back(keyed<Text>(Key("personal-account-confirmed"), text("saveConfirmed")));
    // During a save both buttons get an empty handler, so the person can neither save again nor
    // put the old names back in the middle of it.
    children.push_back(
        buttonRow({keyed<AppButton>(
                       Key("personal-account-cancel"), text("cancel"),
                       AppButtonOptions{.onPressed = saving_ ? std::function<void()>() : [this] { reset(); },
                                        .variant = AppButtonVariant::secondary}),
                   keyed<AppButton>(
                       Key("personal-account-save"), text(saving_ ? "saving" : "saveChanges"),
                       AppButtonOptions{.onPressed = saving_ ? std::function<void()>() : [this] { save(); },
                                        .icon = "save"})}));
    return make<AppSection>(AppSectionOptions{.title = text("myAccount"), .icon = "person"},
                            make<Form>(formColumn(std::move(children)), FormOptions{.controller = form_}));
  }

 private:
  using Self = std::shared_ptr<NameSectionState>;

  // Goes back to the names the widget holds now, which after a refreshed profile may differ from
  // those first shown.
  void reset() {
    setState([&] {
      // The form is reset before the names are set, so whatever that does to the fields, they end
      // with the user's names.
      form_->reset();
      first_->setText(widget().user.firstName);
      last_->setText(widget().user.lastName);
      confirmed_ = false;
    });
  }

  void save() {
    // Pressing Enter in the last name field comes here without passing the button, so the busy
    // flag has to be tested here as well.
    if (saving_ || !form_->validate()) return;
    const std::string userId = widget().user.id.value();
    // binding_ is only read, because it moves with the user shown, while saves_ begins a ticket
    // that outdates earlier saves. Both are taken before the coroutine starts, so its later checks
    // compare with the moment of the tap.
    const kit::RequestClock<>::Ticket binding = binding_.current();
    const kit::RequestClock<>::Ticket serial = saves_.begin();
    setState([&] {
      saving_ = true;
      confirmed_ = false;
    });
    // The names go along as copies; typing during the request doesn't change what is sent.
    kit::spawn(runSave(std::static_pointer_cast<NameSectionState>(retain()), userId, binding, serial,
                       first_->text(), last_->text()));
  }

  // Tests mounted() first, before the widget is looked at. The ticket adds to the id check: if the
  // section goes from one user to another and back, the id matches again but the ticket is
  // outdated.
  bool isCurrentSave(const std::string& userId, const kit::RequestClock<>::Ticket& binding,
                     const kit::RequestClock<>::Ticket& serial) {
    return mounted() && widget().user.id.value() == userId && binding_.isLatest(binding) &&
           saves_.isLatest(serial);
  }

  // Asks for the session's user, a separate value from the user this widget was given, so the two
  // can differ for a while.
  bool currentUserIs(const std::string& userId) {
    const std::optional<AppUser> user = ref().read(currentUserProvider);
    return user && user->id.value() == userId;
  }

  // Holds the state through self and must ask isCurrentSave() again after each await, since the
  // user, the section or the session may have changed meanwhile. The outcome is reported only for
  // a save that is still current.
  static kit::Future<void> runSave(Self self, std::string userId, kit::RequestClock<>::Ticket binding,
                                   kit::RequestClock<>::Ticket serial, std::string first, std::string last) {
    std::shared_ptr<const AccountSettingsRepository> repository =
        self->ref().read(organization_settings::accountSettingsRepositoryProvider);
    bool failed = false;
    try {
      co_await repository->updateCurrentUserName(first, last);
      if (!self->isCurrentSave(userId, binding, serial)) co_return;
      // The refresh acts on whoever is signed in, so it runs only while that is still the person
      // whose name was saved.
      if (self->currentUserIs(userId)) {
        co_await self->ref().read(sessionControllerProvider.notifier())->refreshCurrentProfile();
        if (!self->isCurrentSave(userId, binding, serial)) co_return;
        if (self->currentUserIs(userId)) {
          // Set after the refresh and a second look at the session, not directly after the update.
          self->setState([&] { self->confirmed_ = true; });
          showSectionBrief(self->context(), "accountDetailsSaved");
        }
      }
    } catch (...) {
      // Only noted here; whether the message is shown depends on the check that follows.
      failed = true;
    }
    // An outdated save must leave saving_ alone: after a switch to another user the flag may
    // already stand for that user's save, and clearing it would enable the buttons too early.
    if (!self->isCurrentSave(userId, binding, serial)) co_return;
    if (failed) showSectionBrief(self->context(), "couldNotSaveAccountDetails");
    self->setState([&] { self->saving_ = false; });
  }

  std::shared_ptr<FormController> form_ = std::make_shared<FormController>();
  std::shared_ptr<TextEditingController> first_;
  std::shared_ptr<TextEditingController> last_;
  bool saving_ = false;
  bool confirmed_ = false;
  kit::RequestClock<> binding_;  // moves on when the section shows another user
  // Moves on with each save and when the section is disposed.
  kit::RequestClock<> saves_;
};

// --- Security section ---

enum class SecurityOperation { password, email };

// Runs the password and e-mail changes side by side: each has its own form controller and busy
// flag, so one can be started while the other waits for its answer, and validating one form leaves
// the other alone. Both share the ticket that follows the user shown.
class SecuritySectionState final : public ConsumerState<PersonalAccountSecuritySection> {
 public:
  void didUpdateWidget(const PersonalAccountSecuritySection& old) override {
    // For the same user a new widget changes nothing here, so text being typed survives a rebuild
    // by the parent.
    if (widget().user.id == old.user.id) return;
    // Passwords or an address typed for one user must not be sent for the next, so the fields are
    // emptied. The busy flags are cleared too, because an outdated operation returns before it
    // would clear its own.
    binding_.invalidate();
    password_->clear();
    repeat_->clear();
    email_->clear();
    changingPassword_ = false;
    changingEmail_ = false;
  }

  void dispose() override {
    binding_.invalidate();
    State::dispose();
  }

  WidgetPtr build(BuildContext& context) override {
    const AccountScreensTexts strings = AccountScreensTexts::ofScope(context);
    auto text = [&strings](std::string_view key) { return std::string(strings.textOrKey(key)); };
    const std::string email = widget().user.email;
    WidgetPtr passwordForm = make<Form>(
        formColumn({keyed<TextFormField>(
                        Key("personal-account-new-password"),
                        TextFormFieldOptions{.field = {.controller = password_,
                                                       .decoration = {.labelText = text("newPassword")},
                                                       .textInputAction = TextInputAction::next,
                                                       .obscureText = true},
                                             .validator = translated(strings, personalNewPasswordProblem)}),
                    keyed<TextFormField>(
                        Key("personal-account-repeat-password"),
                        TextFormFieldOptions{
                            .field = {.controller = repeat_,
                                      .decoration = {.labelText = text("repeatNewPassword")},
                                      .textInputAction = TextInputAction::done,
                                      .obscureText = true,
                                      .onSubmitted =
                                          [this](const std::string&) { run(SecurityOperation::password); }},
                            .validator = translated(strings,
                                                    [password = password_](const std::string& v) {
                                                      // Reads the first field through the shared
                                                      // controller when validation runs. Text captured
                                                      // during the build would be out of date after
                                                      // further typing.
                                                      return personalRepeatedPasswordProblem(
                                                          v, password->text());
                                                    })}),
                    buttonRow(
                        {make<Builder>([label = text("sendPasswordResetLink"), email](BuildContext& inner) {
                           return keyed<AppButton>(
                               Key("personal-account-reset-link"), label,
                               AppButtonOptions{
                                   .onPressed = [&inner, email] { showPasswordResetDialog(inner, email); },
                                   .icon = "lock_reset",
                                   .variant = AppButtonVariant::secondary});
                         }),
                         keyed<AppButton>(
                             Key("personal-account-change-password"),
                             text(changingPassword_ ? "saving" : "changePassword"),
                             AppButtonOptions{.onPressed = changingPassword_
                                                               ? std::function<void()>()
                                                               : [this] { run(SecurityOperation::password); },
                                              .icon = "password"})})}),
        FormOptions{.controller = passwordFormController_});
    WidgetPtr emailForm = make<Form>(
        formColumn({make<Text>(text("currentEmail") + ": " + email),
                    keyed<TextFormField>(
                        Key("personal-account-new-email"),
                        TextFormFieldOptions{
                            .field = {.controller = email_,
                                      .decoration = {.labelText = text("newEmailAddress")},
                                      .keyboardType = TextInputType::emailAddress,
                                      .textInputAction = TextInputAction::done,
                                      .onSubmitted = [this](const std::string&) { run(SecurityOperation::email); }},
                            .validator = translated(strings,
                                                    [email](const std::string& v) {
                                                      // Compares with the address this build was given; a
                                                      // rebuild with another address brings a new
                                                      // validator.
                                                      return personalNewEmailProblem(v, email);
                                                    })}),
                    buttonRow({keyed<AppButton>(Key("personal-account-cancel-email"), text("cancel"),
                                                AppButtonOptions{.onPressed = changingEmail_
                                                                                  ? std::function<void()>()
                                                                                  : [this] {
                                                                                      email_->clear();
                                                                                      emailFormController_->reset();
                                                                                    },
                                                                 .variant = AppButtonVariant::secondary}),
                               keyed<AppButton>(Key("personal-account-change-email"),
                                                text(changingEmail_ ? "sending" : "changeEmail"),
                                                AppButtonOptions{.onPressed = changingEmail_
                                                                                  ? std::function<void()>()
                                                                                  : [this] { run(SecurityOperation::email); },
                                                                 .icon = "mark_email_unread"})}),
                    make<Text>(text("newAddressUsedLoginAfter"),
                               TextOptions{.style = Theme::of(context).textTheme.bodySmall})}),
        FormOptions{.controller = emailFormController_});
    return make<Column>(
        WidgetList{make<AppSection>(AppSectionOptions{.title = text("securityLabel"), .icon = "lock"},
                                    std::move(passwordForm)),
                   SizedBox::ofHeight(16),
                   make<AppSection>(AppSectionOptions{.title = text("loginEmail"), .icon = "email"},
                                    std::move(emailForm))},
        FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch, .mainAxisSize = MainAxisSize::min});
  }

 private:
  using Self = std::shared_ptr<SecuritySectionState>;

  // Returns a reference, so callers both test and set the flag of an operation through it.
  bool& busy(SecurityOperation operation) {
    return operation == SecurityOperation::password ? changingPassword_ : changingEmail_;
  }

  void run(SecurityOperation operation) {
    // The fields' Enter key calls run() directly, so the disabled button alone would not prevent a
    // second request.
    if (busy(operation)) return;
    FormController& form =
        operation == SecurityOperation::password ? *passwordFormController_ : *emailFormController_;
    if (!form.validate()) return;
    const int epoch = ref().read(sessionAuthEpochProvider);
    const std::string userId = widget().user.id.value();
    // Taken after validation and passed on as a copy, so what is sent is what was checked.
    const std::string value = operation == SecurityOperation::password ? password_->text() : email_->text();
    setState([&] { busy(operation) = true; });
    // The ticket is read with current() and no new one is begun: binding_ serves both operations,
    // and a new ticket for the password would outdate an e-mail change still waiting.
    kit::spawn(runOperation(std::static_pointer_cast<SecuritySectionState>(retain()), operation, epoch,
                            userId, binding_.current(), value));
  }

  // Stricter than the name section's check, as it also wants the same session epoch: a person who
  // signs out and in again keeps the user id, yet the answer belongs to the earlier session.
  bool isCurrent(int epoch, const std::string& userId, const kit::RequestClock<>::Ticket& binding) {
    return mounted() && binding_.isLatest(binding) && widget().user.id.value() == userId &&
           sessionEpochIsCurrent(ref(), epoch);
  }

  // One path for both operations; the repository call, the fields cleared and the message are what
  // differs. Exceptions become a flag, so the check for currency comes before any message, on
  // failure as on success.
  static kit::Future<void> runOperation(Self self, SecurityOperation operation, int epoch, std::string userId,
                                        kit::RequestClock<>::Ticket binding, std::string value) {
    std::shared_ptr<const AccountSettingsRepository> repository =
        self->ref().read(organization_settings::accountSettingsRepositoryProvider);
    bool failed = false;
    try {
      if (operation == SecurityOperation::password) {
        co_await repository->updatePassword(value);
      } else {
        co_await repository->requestLoginEmailChange(value);
      }
    } catch (...) {
      failed = true;
    }
    // Ends the handling of the answer, not the request: what the repository has done by then
    // stands.
    if (!self->isCurrent(epoch, userId, binding)) co_return;
    if (failed) {
      // The fields keep their text after a failure, so the person can try again without typing it
      // anew.
      showSectionBrief(self->context(), "operationFailed");
    } else if (operation == SecurityOperation::password) {
      self->password_->clear();
      self->repeat_->clear();
      showSectionBrief(self->context(), "passwordChanged");
    } else {
      // Empties the entry field only. The current address on screen comes from the widget's user
      // and isn't changed here.
      self->email_->clear();
      showSectionBrief(self->context(), "newAddressUsedLoginAfter");
    }
    self->setState([&] { self->busy(operation) = false; });
  }

  std::shared_ptr<FormController> passwordFormController_ = std::make_shared<FormController>();
  std::shared_ptr<FormController> emailFormController_ = std::make_shared<FormController>();
  std::shared_ptr<TextEditingController> password_ = std::make_shared<TextEditingController>();
  std::shared_ptr<TextEditingController> repeat_ = std::make_shared<TextEditingController>();
  std::shared_ptr<TextEditingController> email_ = std::make_shared<TextEditingController>();
  bool changingPassword_ = false;
  bool changingEmail_ = false;
  kit::RequestClock<> binding_;  // moves on when the section shows another user
};

// --- Appearance section ---

class AppearanceSectionState final : public ConsumerState<PersonalAccountAppearanceSection> {
 public:
  WidgetPtr build(BuildContext& context) override {
    const AccountScreensTexts strings = AccountScreensTexts::ofScope(context);
    auto text = [&strings](std::string_view key) { return std::string(strings.textOrKey(key)); };
    // Watched, so the section rebuilds when the settings change or finish loading, and the
    // selected theme and language come straight from them.
    const organization_settings::ServiceCompanySettingsState settings =
        ref().watch(organization_settings::serviceCompanySettingsControllerProvider);
    // Left empty while the settings load, so no choice is passed on before the stored ones are
    // known; the language handler follows the same rule.
    std::function<void(const std::set<AccountThemeMode>&)> onTheme;
    if (!settings.isLoading) {
      onTheme = [this](const std::set<AccountThemeMode>& chosen) {
        // The selection arrives as a set. An empty one is ignored, so there is no mode to apply;
        // otherwise its first member is the mode.
        if (!chosen.empty()) choose(*chosen.begin());
      };
    }
    std::function<void(const SupportedAppLocale::Value&)> onLocale;
    if (!settings.isLoading) {
      onLocale = [this](const SupportedAppLocale::Value& locale) { chooseLocale(locale); };
    }
    WidgetPtr themes = keyed<SegmentedButton<AccountThemeMode>>(
        Key("personal-theme"), SegmentedOptions<AccountThemeMode>{
                                   .segments = {{AccountThemeMode::system, text("system"), "brightness_auto"},
                                                {AccountThemeMode::light, text("light"), "light_mode"},
                                                {AccountThemeMode::dark, text("dark"), "dark_mode"}},
                                   .selected = {settings.themeMode},
                                   .onSelectionChanged = onTheme});
    // The language names are fixed texts in their own language and are not translated, so each can
    // be recognised whatever language is set.
    WidgetPtr language = keyed<DropdownButton<SupportedAppLocale::Value>>(
        Key("personal-language"),
        DropdownOptions<SupportedAppLocale::Value>{
            .items = {{SupportedAppLocale::polish, "Polski"},
                      {SupportedAppLocale::english, "English"},
                      {SupportedAppLocale::german, "Deutsch"}},
            .value = settings.locale.value(),
            .onChanged = onLocale,
            .decoration = shared::controls::appDropdownDecoration(text("language"))});
    return make<AppSection>(
        AppSectionOptions{.title = text("appearance"), .icon = "palette"},
        make<Column>(
            WidgetList{make<Align>(std::move(themes), Alignment::centerLeft()), SizedBox::ofHeight(16),
                       make<Align>(make<ConstrainedBox>(BoxConstraints{.maxWidth = 320}, std::move(language)),
                                   Alignment::centerLeft(), std::nullopt, 1.0)},
            FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                        .mainAxisSize = MainAxisSize::min}));
  }

 private:
  using Self = std::shared_ptr<AppearanceSectionState>;

  // Reads the controller now and hands it to the coroutine, which then needs no ref() after its
  // await, when the section may be gone.
  void choose(AccountThemeMode mode) {
    kit::spawn(applyTheme(
        std::static_pointer_cast<AppearanceSectionState>(retain()),
        ref().read(organization_settings::serviceCompanySettingsControllerProvider.notifier()), mode));
  }
  void chooseLocale(SupportedAppLocale locale) {
    kit::spawn(applyLocale(
        std::static_pointer_cast<AppearanceSectionState>(retain()),
        ref().read(organization_settings::serviceCompanySettingsControllerProvider.notifier()), locale));
  }

  static kit::Future<void> applyTheme(
      Self self, std::shared_ptr<organization_settings::ServiceCompanySettingsController> controller,
      AccountThemeMode mode) {
    bool failed = false;
    try {
      co_await controller->setThemeMode(mode);
    } catch (...) {
      failed = true;
    }
    // The change itself goes through the controller, and the section is needed only to report a
    // failure. Success shows no message, since the watched settings drive the selection.
    if (failed && self->mounted()) showSectionBrief(self->context(), "operationFailed");
  }

  static kit::Future<void> applyLocale(
      Self self, std::shared_ptr<organization_settings::ServiceCompanySettingsController> controller,
      SupportedAppLocale locale) {
    bool failed = false;
    try {
      co_await controller->setLocale(locale);
    } catch (...) {
      failed = true;
    }
    // A failed language change has its own text, unlike the theme's general one, so merging the
    // two coroutines would have to keep the keys apart.
    if (failed && self->mounted()) showSectionBrief(self->context(), "languageDeviceOnly");
  }
};

}  // namespace

std::unique_ptr<StateBase> PersonalAccountSettingsSection::createState() const {
  return std::make_unique<NameSectionState>();
}
std::unique_ptr<StateBase> PersonalAccountSecuritySection::createState() const {
  return std::make_unique<SecuritySectionState>();
}
std::unique_ptr<StateBase> PersonalAccountAppearanceSection::createState() const {
  return std::make_unique<AppearanceSectionState>();
}

}  // namespace talvaris::personal_account
