// The registration page.
#include "src/app/auth/registration_page.h"

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/core/weak_ref.h"
#include "kit/os/url_launcher.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/media_query.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/app/auth/account_registration.h"
#include "src/app/auth/auth_screen_scaffold.h"
#include "src/app/auth/google_sign_in_button.h"
#include "src/app/auth/login_presentation.h"
#include "src/app/auth/texts/auth_keyed_texts.h"
#include "src/core/app_settings_providers.h"
#include "src/core/platform_port_providers.h"
#include "src/l10n/localization_scope.h"
#include "src/shared/controls/app_logo.h"
#include "src/shared/controls/app_surfaces.h"

namespace talvaris {

using namespace kit::ui;
using namespace kit::ui::material;

namespace {

// Builds the sign-up form, checks its fields, sends the request and reports the outcome. submit()
// guards against a second start, validates, works out the mail's redirect address and spawns
// run(), which awaits the submitter. A technical failure puts a message above the fields; any
// other outcome opens the inbox dialog and then leads back to sign-in. Two flags, one for this
// form and one for the Google button, together lock the page's actions. After each await the code
// checks that the page still exists before touching it.
bool isRegistrationFailureText(const std::string& message) {
  return message == kRegistrationSendFailure || message == kRegistrationTooManyAttempts ||
         message == kRegistrationCreationFailure;
}

class RegistrationPageState final : public ConsumerState<RegistrationPage> {
 public:
  void dispose() override {
    // Makes the ticket of a request still under way out of date.
    clock_.invalidate();
    State::dispose();
  }

  WidgetPtr build(BuildContext& context) override {
    const AuthTexts strings = AuthTexts::ofScope(context);
    auto text = [&strings](std::string_view key) { return std::string(strings.textOrKey(key)); };
    const ThemeData& theme = Theme::of(context);
    // Either kind of sign-up locks the buttons and links of both, so the two cannot be started
    // side by side from here.
    const bool busy = submitting_ || googleBusy_;
    // Turns a plain rule into a form validator: no answer means the value passes, and an answer is
    // looked up in the texts before it is shown. The returned closure runs after build has ended,
    // so it holds its own copy of strings.
    auto validated = [strings](std::optional<std::string> (*rule)(const std::string&)) {
      return [strings, rule](const std::string& v) -> std::optional<std::string> {
        std::optional<std::string> key = rule(v);
        if (!key) return std::nullopt;
        return std::string(strings.textOrKey(*key));
      };
    };
    // Serves the two name fields only. E-mail and password are written out below because they need
    // a keyboard type, hidden text or a submit action. It captures by reference and must not
    // outlive build.
    auto field = [&](const char* key, const std::shared_ptr<TextEditingController>& controller,
                     const char* label, const char* icon,
                     std::optional<std::string> (*rule)(const std::string&)) {
      return keyed<TextFormField>(
          Key(key),
          TextFormFieldOptions{.field = {.controller = controller,
                                         .decoration = {.labelText = text(label), .prefixIcon = icon},
                                         .textInputAction = TextInputAction::next},
                               .validator = validated(rule)});
    };
    TextStyle heading = theme.textTheme.headlineSmall;
    heading.fontWeight = 700;
    WidgetList children{
        make<Center>(make<shared::controls::AppLogo>(shared::controls::AppLogoOptions{.size = 54})),
        make<SizedBox>(-1, 16),
        make<Text>(text("createAccount"), TextOptions{.style = heading, .align = TextAlign::center}),
        make<SizedBox>(-1, 6),
        make<Text>(text("accountGlobalYouAddOrganization"), TextOptions{.align = TextAlign::center}),
        make<SizedBox>(-1, 20),
    };
    if (failure_) {
      // Only the three known failure messages are shown as they are; any other is replaced by the
      // general send failure, so an unexpected text from the submitter never reaches the page.
      const std::string shown = isRegistrationFailureText(*failure_) ? *failure_ : kRegistrationSendFailure;
      TextStyle error = theme.textTheme.bodyMedium;
      error.color = theme.colorScheme.error;
      children.push_back(keyed<Text>(Key("registration-failure"), text(shown),
                                     TextOptions{.style = error, .align = TextAlign::center}));
      children.push_back(make<SizedBox>(-1, 12));
    }
    children.push_back(
        field("registration-first-name", firstName_, "firstName", "person", validateRegistrationName));
    children.push_back(make<SizedBox>(-1, 12));
    children.push_back(
        field("registration-last-name", lastName_, "lastName", "person", validateRegistrationName));
    children.push_back(make<SizedBox>(-1, 12));
    children.push_back(keyed<TextFormField>(
        Key("registration-email"),
        TextFormFieldOptions{.field = {.controller = email_,
                                       .decoration = {.labelText = text("email"), .prefixIcon = "mail"},
                                       .keyboardType = TextInputType::emailAddress,
                                       .textInputAction = TextInputAction::next},
                             .validator = validated(validateRegistrationEmail)}));
    children.push_back(make<SizedBox>(-1, 12));
    children.push_back(keyed<TextFormField>(
        Key("registration-password"),
        TextFormFieldOptions{.field = {.controller = password_,
                                       .decoration = {.labelText = text("password"), .prefixIcon = "lock"},
                                       .textInputAction = TextInputAction::done,
                                       .obscureText = true,
                                       .onSubmitted = [this](const std::string&) { submit(); }},
                             .validator = validated(validateRegistrationPassword)}));
    children.push_back(make<SizedBox>(-1, 20));
    children.push_back(make<SizedBox>(
        -1, 48,
        keyed<FilledButton>(Key("registration-submit"),
                            text(submitting_ ? "creatingAccount" : "createAccount"),
                            ButtonOptions{.onPressed = busy ? std::function<void()>() : [this] { submit(); },
                                          .icon = make<Icon>("person_add", IconOptions{.size = 18})})));
    children.push_back(make<SizedBox>(-1, 16));
    // The button reports its busy state back here, and through googleBusy_ that also locks the
    // form, the links and the way back.
    children.push_back(make<GoogleSignInButton>(GoogleSignInButtonOptions{
        .enabled = !busy,
        .onBusyChanged = [this](bool value) { setState([this, value] { googleBusy_ = value; }); },
        .showAccountHint = true}));
    children.push_back(make<SizedBox>(-1, 16));
    children.push_back(legalLine(context, strings, busy));
    children.push_back(make<SizedBox>(-1, 8));
    std::function<void()> back;
    if (!busy)
      back = [this] {
        if (widget().onBackToSignIn) widget().onBackToSignIn();
      };
    children.push_back(make<Center>(keyed<TextButton>(Key("registration-back-to-sign-in"), text("backSign"),
                                                      ButtonOptions{.onPressed = back})));
    auto form = make<Form>(
        make<Column>(std::move(children), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                      .mainAxisSize = MainAxisSize::min}),
        FormOptions{.controller = form_});
    return keyed<AuthScreenScaffold>(
        Key("registration-page"),
        make<ConstrainedBox>(BoxConstraints{.maxWidth = 500},
                             make<shared::controls::AppCard>(form, EdgeInsets::all(24))));
  }

 private:
  // The links open the documents on the web application's host, as the sign-in page's do.
  WidgetPtr legalLine(BuildContext& context, const AuthTexts& strings, bool busy) {
    const std::string host = ref().watch(webAppHostProvider);
    // The canonical language code goes into the document address, so the link follows the language
    // of the page.
    const std::string language = canonicalLanguageCode(LocaleScope::of(context));
    std::shared_ptr<kit::UrlLauncher> launcher = ref().read(appUrlLauncherProvider);
    auto link = [&](const char* key, const char* label, std::string_view path) {
      std::function<void()> open;
      std::optional<std::string> address = authLegalDocumentAddress(host, path, language);
      // A link without an address, or on a busy page, is still drawn but has no action, so the
      // sentence keeps its wording.
      if (!busy && address) {
        // The closure owns the launcher and its own copy of the address, as it runs long after
        // this method has returned.
        open = [launcher, url = *address] {
          kit::spawn(launcher->launch(url, kit::LaunchTarget::newWindow));
        };
      }
      return keyed<TextButton>(
          Key(key), std::string(strings.textOrKey(label)),
          ButtonOptions{.onPressed = open, .style = compactAuthLinkStyle(Theme::of(context), 2)});
    };
    TextStyle small = Theme::of(context).textTheme.bodySmall;
    return make<Wrap>(
        WidgetList{
            make<Text>(std::string(strings.text("beforeCreatingAccount")), TextOptions{.style = small}),
            link("registration-terms-link", "termsService", "/regulamin"),
            make<Text>(std::string(strings.text("and")), TextOptions{.style = small}),
            // The full stop wraps with the link it ends.
            make<Row>(WidgetList{link("registration-privacy-link", "privacyPolicy", "/polityka-prywatnosci"),
                                 make<Text>(".", TextOptions{.style = small})},
                      FlexOptions{.mainAxisSize = MainAxisSize::min})},
        WrapOptions{.alignment = WrapAlignment::center, .crossAxisAlignment = WrapCrossAlignment::center});
  }

  void submit() {
    // The order matters: validate() runs only when nothing is under way. Past this line all the
    // field rules hold.
    if (submitting_ || googleBusy_ || !form_->validate()) return;
    setState([this] {
      submitting_ = true;
      failure_.reset();
    });
    std::optional<std::string> redirect;
    // Working out the redirect may throw. submitting_ is already true here, so the catch has to
    // clear it as well as set the message; otherwise the page would stay locked. Nothing has been
    // sent at that point.
    try {
      const AppSettings settings = ref().read(appSettingsProvider);
      redirect = registrationEmailRedirectUrl(settings.appWebUrl, settings.environmentFileLoaded);
    } catch (...) {
      setState([this] {
        failure_ = kRegistrationSendFailure;
        submitting_ = false;
      });
      return;
    }
    // The fields are copied into the request, so typing during the wait does not change what is
    // sent. The texts go as typed; the name and e-mail rules trim only for their own test.
    AccountRegistrationRequest request{.firstName = firstName_->text(),
                                       .lastName = lastName_->text(),
                                       .email = email_->text(),
                                       .password = password_->text(),
                                       .emailRedirectTo = redirect,
                                       .uiLanguage = canonicalLanguageCode(LocaleScope::of(context()))};
    // Each submission takes a new ticket, which run() compares after its wait.
    kit::spawn(run(clock_.begin(), std::move(request)));
  }

  // The weak reference and the submitter are fetched before the first co_await, because the page
  // may be gone after it. The shared pointer in the coroutine keeps the submitter alive for the
  // whole call.
  kit::Future<void> run(kit::RequestClock<>::Ticket generation, AccountRegistrationRequest request) {
    kit::WeakRef<RegistrationPageState> self = weak_.get();
    std::shared_ptr<const AccountRegistrationSubmitter> submitter =
        ref().read(accountRegistrationSubmitterProvider);
    AccountRegistrationOutcome outcome = co_await submitter->submit(std::move(request));
    // The weak reference must be tested first: mounted() and clock_ belong to the state and may
    // not be touched once it is destroyed.
    if (self.get() == nullptr || !mounted() || !clock_.isLatest(generation)) co_return;
    // Only this alternative counts as a failure. The pointer leads into outcome, which lives in
    // the coroutine until it ends. The typed values stay in their controllers, so the user can try
    // again.
    if (const auto* failure = std::get_if<AccountRegistrationTechnicalFailure>(&outcome)) {
      setState([this, failure] {
        failure_ = failure->message;
        submitting_ = false;
      });
      co_return;
    }
    // Unlocks the page before the dialog opens, so it is not left busy while the dialog waits.
    setState([this] { submitting_ = false; });
    const AuthTexts strings = AuthTexts::ofScope(context());
    std::string title(strings.text("checkYourInbox"));
    std::string body(strings.text("ifAddressUsedYouReceive"));
    std::string understood(strings.text("got"));
    // Title, body and button text are captured by value, so the builder needs nothing from the
    // page. They are the same for every outcome that is not a technical failure.
    Route::Builder builder = [title, body, understood](BuildContext& dialog) {
      return make<AlertDialog>(
          AlertDialogOptions{.title = title,
                             .content = make<Text>(body),
                             .actions = {keyed<FilledButton>(
                                 Key("registration-understood"), understood,
                                 ButtonOptions{.onPressed = [&dialog] { Navigator::of(dialog).pop(); }})},
                             .layout = {.semanticsIdentifier = "registration-check-inbox"}});
    };
    DialogOptions options;
    // Waits until the dialog closes and ignores its result, so closing it in any way leads back to
    // sign-in.
    co_await showDialog<bool>(context(), std::move(builder), std::move(options));
    // The page may have been removed while the dialog was open, so the check is repeated before
    // widget() is used.
    if (self.get() == nullptr || !mounted()) co_return;
    if (widget().onBackToSignIn) widget().onBackToSignIn();
  }

  // The form and text controllers belong to the state, not to a build, so the typed text survives
  // each rebuild.
  std::shared_ptr<FormController> form_ = std::make_shared<FormController>();
  std::shared_ptr<TextEditingController> firstName_ = std::make_shared<TextEditingController>();
  std::shared_ptr<TextEditingController> lastName_ = std::make_shared<TextEditingController>();
  std::shared_ptr<TextEditingController> email_ = std::make_shared<TextEditingController>();
  std::shared_ptr<TextEditingController> password_ = std::make_shared<TextEditingController>();
  bool submitting_ = false;
  bool googleBusy_ = false;
  // The last failure's message, empty when there is none; cleared at the start of each submission
  // that passes validation.
  std::optional<std::string> failure_;
  kit::RequestClock<> clock_;
  kit::WeakFactory<RegistrationPageState> weak_{this};
};

}  // namespace

std::unique_ptr<StateBase> RegistrationPage::createState() const {
  return std::make_unique<RegistrationPageState>();
}

// A value of spaces only counts as empty; "  " fails and " Ala " passes.
std::optional<std::string> validateRegistrationName(const std::string& value) {
  if (kit::text::trim(value).empty()) return "Pole jest wymagane.";
  return std::nullopt;
}

// Asks only for an "@" somewhere in the trimmed value: "a@b" passes, "ala.nowak" does not.
std::optional<std::string> validateRegistrationEmail(const std::string& value) {
  std::string_view trimmed = kit::text::trim(value);
  if (trimmed.empty() || trimmed.find('@') == std::string_view::npos) return "Podaj poprawny adres e-mail.";
  return std::nullopt;
}

std::optional<std::string> validateRegistrationPassword(const std::string& value) {
  // Counts UTF-16 units, not bytes: "zażółci" takes 10 bytes in UTF-8 but has 7 units and is
  // refused. A character outside the basic plane counts as two. Spaces count too, as nothing is
  // trimmed.
  if (kit::text::utf16Length(value) < 8) return polishText(authKeyedTextTable(), "passwordMustContainLeast");
  return std::nullopt;
}

}  // namespace talvaris
