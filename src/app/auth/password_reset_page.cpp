// The password reset page.
#include "src/app/auth/password_reset_page.h"

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/backend/auth_client.h"
#include "kit/backend/client.h"
#include "kit/core/weak_ref.h"
#include "kit/text/utf8.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/app/auth/auth_screen_scaffold.h"
#include "src/app/auth/entry_address.h"
#include "src/app/auth/login_page.h"
#include "src/app/auth/texts/auth_keyed_texts.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/human_auth_error.h"
#include "src/identity/password_reset_repository.h"
#include "src/identity/session_providers.h"
#include "src/shared/controls/app_logo.h"
#include "src/shared/controls/app_surfaces.h"

namespace talvaris {

using namespace kit::ui;
using namespace kit::ui::material;
using shared::controls::AppCard;
using shared::controls::AppLogo;
using shared::controls::AppLogoOptions;

namespace {

// Takes the page from an unchecked link to a new password and back to sign-in. initState() starts
// checkLink(), whose result in link_ decides whether build() shows the spinner, the form or the
// unavailable notice. submit() validates and starts save(), which either switches to the completed
// view or returns to the form with a message. Both end views lead through returnToLogin() to
// leave(), which logs out before it opens the login page. Each coroutine checks after its await
// that the state still exists and is mounted before touching it.
class PasswordResetPageState final : public ConsumerState<PasswordResetPage> {
 public:
  void initState() override {
    // The repository and the entry address are read here and handed over, so the link is checked
    // once per state and not again on rebuilds.
    std::shared_ptr<PasswordResetRepository> repository = ref().read(passwordResetRepositoryProvider);
    kit::spawn(checkLink(repository, ref().read(appEntryAddressProvider)));
  }

  void dispose() override {
    // Outdates the ticket of a save still in flight, so that its result is dropped by the
    // isLatest() check.
    clock_.invalidate();
    State::dispose();
  }

  WidgetPtr build(BuildContext& context) override {
    // An empty link_ means the check has not answered yet, which is different from a link that
    // failed.
    if (!link_) {
      return keyed<Scaffold>(Key("password-reset-checking"),
                             ScaffoldOptions{.body = make<Center>(make<CircularProgressIndicator>())});
    }
    // A ready link alone is not enough, because the new password is saved on the strength of a
    // session. With `ready` but no current session the unavailable notice appears instead of a
    // form that could not succeed.
    const bool session = ref().read(backendClientProvider)->auth().currentSession().has_value();
    WidgetPtr content;
    if (*link_ == PasswordRecoveryLinkResult::ready && session) {
      content = passwordChanged_ ? completed(context) : form(context);
    } else {
      // A check that failed gets its own message; the remaining results, including a ready link
      // without a session, share the other one.
      content = unavailable(context, *link_ == PasswordRecoveryLinkResult::error ? "passwordResetLinkCould"
                                                                                 : "passwordResetLinkMay");
    }
    return keyed<AuthScreenScaffold>(
        Key("password-reset-page"),
        make<ConstrainedBox>(BoxConstraints{.maxWidth = 460}, make<AppCard>(content, EdgeInsets::all(24))));
  }

 private:
  static WidgetList header(BuildContext& context, double logoSize, const char* icon) {
    return {make<Center>(make<AppLogo>(AppLogoOptions{.size = logoSize})), make<SizedBox>(-1, 16),
            make<Center>(
                make<Icon>(icon, IconOptions{.size = 40, .color = Theme::of(context).colorScheme.primary})),
            make<SizedBox>(-1, 12)};
  }

  static WidgetPtr column(WidgetList children) {
    return make<Column>(std::move(children), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                         .mainAxisSize = MainAxisSize::min});
  }

  WidgetPtr form(BuildContext& context) {
    const AuthTexts strings = AuthTexts::ofScope(context);
    auto text = [&strings](std::string_view key) { return std::string(strings.textOrKey(key)); };
    // A copy, so that the bold weight does not reach the theme.
    TextStyle title = Theme::of(context).textTheme.headlineSmall;
    title.fontWeight = 700;
    WidgetList children = header(context, 52, "lock_reset");
    children.push_back(
        make<Text>(text("setNewPassword"), TextOptions{.style = title, .align = TextAlign::center}));
    children.push_back(make<SizedBox>(-1, 20));
    // The action key moves on to the repetition here; the second field is the one that submits.
    children.push_back(keyed<TextFormField>(
        Key("password-reset-new"),
        TextFormFieldOptions{.field = {.controller = password_,
                                       .decoration = {.labelText = text("newPassword"), .prefixIcon = "lock"},
                                       .textInputAction = TextInputAction::next,
                                       .obscureText = true},
                             .validator = [strings](const std::string& v) -> std::optional<std::string> {
                               // The validator outlives this build, so it holds its own copy of
                               // `strings`.
                               std::optional<std::string> key = validateNewPassword(v);
                               if (!key) return std::nullopt;
                               return std::string(strings.textOrKey(*key));
                             }}));
    children.push_back(make<SizedBox>(-1, 12));
    children.push_back(keyed<TextFormField>(
        Key("password-reset-repeat"),
        TextFormFieldOptions{
            .field = {.controller = repeat_,
                      .decoration = {.labelText = text("repeatNewPassword"), .prefixIcon = "lock"},
                      .textInputAction = TextInputAction::done,
                      .obscureText = true,
                      .onSubmitted = [this](const std::string&) { submit(); }},
            .validator = [strings, password = password_](const std::string& v) -> std::optional<std::string> {
              // The closure holds the first field's controller, not its text, and so compares
              // against what is there at validation time. If the first field is changed from
              // "abcdefgh" to "abcdefgi" after the repetition was typed, the repetition is
              // refused.
              std::optional<std::string> key = validateRepeatedPassword(v, password->text());
              if (!key) return std::nullopt;
              return std::string(strings.textOrKey(*key));
            }}));
    children.push_back(make<SizedBox>(-1, 20));
    children.push_back(make<SizedBox>(
        -1, 48,
        keyed<FilledButton>(
            Key("password-reset-submit"), text(saving_ ? "saving" : "changePassword"),
            ButtonOptions{.onPressed = saving_ ? std::function<void()>() : [this] { submit(); },
                          .icon = make<Icon>("check_circle", IconOptions{.size = 18})})));
    // The shared controller lets submit() validate both fields with one call.
    return make<Form>(column(std::move(children)), FormOptions{.controller = form_});
  }

  WidgetPtr completed(BuildContext& context) {
    const AuthTexts strings = AuthTexts::ofScope(context);
    WidgetList children = header(context, 48, "check_circle");
    children.push_back(keyed<Text>(Key("password-reset-completed"),
                                   std::string(strings.text("yourPasswordHasBeenChanged")),
                                   TextOptions{.align = TextAlign::center}));
    children.push_back(make<SizedBox>(-1, 20));
    children.push_back(returnButton(strings, "login"));
    return column(std::move(children));
  }

  WidgetPtr unavailable(BuildContext& context, const char* message) {
    const AuthTexts strings = AuthTexts::ofScope(context);
    WidgetList children = header(context, 48, "link_off");
    children.push_back(keyed<Text>(Key("password-reset-unavailable"), std::string(strings.textOrKey(message)),
                                   TextOptions{.align = TextAlign::center}));
    children.push_back(make<SizedBox>(-1, 20));
    children.push_back(returnButton(strings, "arrow_back"));
    return column(std::move(children));
  }

  // Used by the completed and the unavailable view, so leaving either one goes through the same
  // logout.
  WidgetPtr returnButton(const AuthTexts& strings, const char* icon) {
    return make<SizedBox>(
        -1, 48,
        keyed<FilledButton>(Key("password-reset-return"), std::string(strings.text("backSign")),
                            ButtonOptions{.onPressed = [this] { returnToLogin(); },
                                          .icon = make<Icon>(icon, IconOptions{.size = 18})}));
  }

  kit::Future<void> checkLink(std::shared_ptr<PasswordResetRepository> repository, std::string entry) {
    kit::WeakRef<PasswordResetPageState> self = weak_.get();
    // Starts as an error and is set to one again by the catch, so link_ always receives a value
    // from a finished check and the spinner cannot remain after a failure.
    PasswordRecoveryLinkResult result = PasswordRecoveryLinkResult::error;
    try {
      result = co_await repository->initializeRecoveryLink(std::move(entry));
    } catch (...) {
      result = PasswordRecoveryLinkResult::error;
    }
    // The order matters: mounted() may be called only once the weak reference shows that this
    // object still exists.
    if (self.get() == nullptr || !mounted()) co_return;
    setState([this, result] { link_ = result; });
  }

  void submit() {
    // The repeat field submits directly, so the button's empty handler alone would not stop a
    // second save.
    if (saving_ || !form_->validate()) return;
    setState([this] { saving_ = true; });
    // The ticket is drawn and the password copied before the coroutine starts, so later typing
    // does not change what is saved.
    kit::spawn(save(clock_.begin(), password_->text()));
  }

  kit::Future<void> save(kit::RequestClock<>::Ticket generation, std::string password) {
    kit::WeakRef<PasswordResetPageState> self = weak_.get();
    std::shared_ptr<PasswordResetRepository> repository = ref().read(passwordResetRepositoryProvider);
    // Holds the text to show after a refusal; empty means the password was changed.
    std::optional<std::string> failure;
    try {
      co_await repository->updateRecoveryPassword(std::move(password));
    } catch (const std::exception& error) {
      failure = HumanAuthError::passwordReset(error);
    } catch (...) {
      failure = HumanAuthError::passwordResetFallback;
    }
    // The weak reference comes first because both other tests read members of this object. The
    // ticket test then discards a result that dispose() or a newer save has outdated.
    if (self.get() == nullptr || !mounted() || !clock_.isLatest(generation)) co_return;
    // saving_ is cleared on success and failure alike. After a refusal the form comes back with
    // both controllers untouched, so the person can correct the entry and try again.
    setState([this, &failure] {
      saving_ = false;
      if (!failure) passwordChanged_ = true;
    });
    if (failure) {
      ScaffoldMessenger::of(context()).showSnackBar(
          {.content = std::string(AuthTexts::ofScope(context()).textOrKey(*failure))});
    }
  }

  void returnToLogin() {
    // Set until the logout has finished, so repeated presses do not start several logouts and
    // navigations.
    if (leaving_) return;
    leaving_ = true;
    kit::spawn(leave());
  }

  kit::Future<void> leave() {
    kit::WeakRef<PasswordResetPageState> self = weak_.get();
    // The shared pointer in the coroutine's frame keeps the controller alive across the await,
    // even if this page goes away.
    std::shared_ptr<SessionController> session = ref().read(sessionControllerProvider.notifier());
    try {
      co_await session->logout();
    } catch (...) {
      // The recovery session is dropped locally even when the backend cannot be told.
    }
    if (self.get() == nullptr || !mounted()) co_return;
    leaving_ = false;
    // Runs after the logout attempt, whether it succeeded or threw, so the sign-in page is not
    // opened while the recovery session is still being ended.
    showLoginPageAlone(context());
  }

  std::shared_ptr<FormController> form_ = std::make_shared<FormController>();
  std::shared_ptr<TextEditingController> password_ = std::make_shared<TextEditingController>();
  std::shared_ptr<TextEditingController> repeat_ = std::make_shared<TextEditingController>();
  // Empty until checkLink() has finished; build() shows the spinner for exactly that time.
  std::optional<PasswordRecoveryLinkResult> link_;
  bool saving_ = false;
  bool passwordChanged_ = false;
  bool leaving_ = false;
  kit::RequestClock<> clock_;
  // Last member, so it is destroyed first and outstanding weak references expire before the fields
  // above.
  kit::WeakFactory<PasswordResetPageState> weak_{this};
};

}  // namespace

std::unique_ptr<StateBase> PasswordResetPage::createState() const {
  return std::make_unique<PasswordResetPageState>();
}

std::optional<std::string> validateNewPassword(const std::string& value) {
  // Length is counted in UTF-16 units, neither bytes nor visible characters: "Ł" counts as one
  // although it takes two bytes in UTF-8, and four emoji of two units each reach 8.
  if (kit::text::utf16Length(value) < 8) return polishText(authKeyedTextTable(), "passwordMustContainLeast");
  return std::nullopt;
}

std::optional<std::string> validateRepeatedPassword(const std::string& value, const std::string& password) {
  // An exact comparison without trimming, so a trailing space makes the two differ. Two empty
  // values match here; the first field's length rule is what refuses them.
  if (value != password) return polishText(authKeyedTextTable(), "passwordsMustMatch");
  return std::nullopt;
}

}  // namespace talvaris
