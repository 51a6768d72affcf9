// The sign-in page.
#include "src/app/auth/login_page.h"

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/core/errors.h"
#include "kit/core/weak_ref.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/app/auth/auth_screen_scaffold.h"
#include "src/app/auth/google_sign_in_button.h"
#include "src/app/auth/login_presentation.h"
#include "src/app/auth/password_reset_dialog.h"
#include "src/app/auth/registration_page.h"
#include "src/app/auth/texts/auth_keyed_texts.h"
#include "src/identity/session_providers.h"
#include "src/l10n/localization_scope.h"
#include "src/shared/controls/app_logo.h"
#include "src/shared/controls/app_surfaces.h"

namespace talvaris {

using namespace kit::ui;
using namespace kit::ui::material;
using shared::controls::AppCard;
using shared::controls::AppLogo;
using shared::controls::AppLogoOptions;

namespace {

// Shows the sign-in form and runs the password sign-in, next to a Google button that runs its own
// flow. The two ways exclude each other through submitting_ and googleBusy_: either flag disables
// the page's actions and shows the progress bar. A submission passes from the button or the
// password field through submit(), which validates, to runSignIn(), which waits for the session
// controller and shows its message, if there is one. The text and form controllers belong to this
// state, so input survives the rebuilds that each setState causes.
class LoginPageState final : public ConsumerState<LoginPage> {
 public:
  // Outdates the ticket of a sign-in still under way, so that its late answer is dropped in
  // runSignIn().
  void dispose() override {
    clock_.invalidate();
    State::dispose();
  }

  // The window's width decides the card's padding and the note under it; the page fills the window.
  WidgetPtr build(BuildContext&) override {
    return make<LayoutBuilder>([this](BuildContext& context, const BoxConstraints& constraints) {
      return page(context, constraints.maxWidth);
    });
  }

 private:
  // Builds the whole page anew on each change of state or width. The width is the one offered by
  // the layout, not that of the card.
  WidgetPtr page(BuildContext& context, double width) {
    const AuthTexts strings = AuthTexts::ofScope(context);
    // Captures strings by reference and may be used only during this call. The validators below
    // copy strings instead, because the form calls them after page() has returned.
    auto text = [&strings](std::string_view key) { return std::string(strings.textOrKey(key)); };
    // The Google button is disabled by this flag too, even while its own flow is what set it. That
    // does not stop the flow, since the button looks at its enabled option only when starting.
    const bool busy = submitting_ || googleBusy_;
    const ThemeData& theme = Theme::of(context);
    TextStyle welcome = theme.textTheme.headlineSmall;
    welcome.fontWeight = 700;
    WidgetList children{
        make<Center>(make<AppLogo>(AppLogoOptions{.size = 42})),
        make<SizedBox>(-1, 16),
        make<Text>(loginCopy(context, "welcome"), TextOptions{.style = welcome, .align = TextAlign::center}),
        make<SizedBox>(-1, 4),
        make<Text>(text("signYourAccount"), TextOptions{.align = TextAlign::center}),
        make<SizedBox>(-1, 20),
        make<GoogleSignInButton>(GoogleSignInButtonOptions{
            .enabled = !busy,
            .onBusyChanged = [this](bool value) { setState([this, value] { googleBusy_ = value; }); }}),
        make<SizedBox>(-1, 16),
        make<Row>(WidgetList{make<Expanded>(make<Divider>()),
                             make<Padding>(EdgeInsets::symmetric(0, 12),
                                           make<Text>(loginCopy(context, "email"),
                                                      TextOptions{.style = theme.textTheme.bodySmall})),
                             make<Expanded>(make<Divider>())},
                  FlexOptions{.crossAxisAlignment = CrossAxisAlignment::center}),
        make<SizedBox>(-1, 16),
        keyed<TextFormField>(
            Key("login-email"),
            TextFormFieldOptions{.field = {.controller = email_,
                                           .decoration = {.labelText = text("email"), .prefixIcon = "mail"},
                                           .keyboardType = TextInputType::emailAddress,
                                           .textInputAction = TextInputAction::next},
                                 .validator = [strings](const std::string& v) -> std::optional<std::string> {
                                   // The validator's result is itself the key for the lookup, so
                                   // the Polish sentence it returns is turned into the text for
                                   // the page's language here. An empty result means the value is
                                   // accepted.
                                   auto key = validateLoginEmail(v);
                                   if (!key) return std::nullopt;
                                   return std::string(strings.textOrKey(*key));
                                 }}),
        make<SizedBox>(-1, 12),
        keyed<TextFormField>(
            Key("login-password"),
            TextFormFieldOptions{
                .field = {.controller = password_,
                          .decoration = {.labelText = text("password"),
                                         .prefixIcon = "lock",
                                         .suffixIcon =
                                             make<IconButton>(
                                                 passwordHidden_ ? "visibility" : "visibility_off",
                                                 IconButtonOptions{.onPressed =
                                                                       [this] {
                                                                         // One flag drives the masking, the icon and the
                                                                         // tooltip, so the three cannot disagree after a tap.
                                                                         setState([this] {
                                                                           passwordHidden_ = !passwordHidden_;
                                                                         });
                                                                       },
                                                                   .tooltip = text(passwordHidden_
                                                                                       ? "showPassword"
                                                                                       : "hidePassword")})},
                          .obscureText = passwordHidden_,
                          .onSubmitted = [this](const std::string&) { submit(); }},
                .validator = [strings](const std::string& v) -> std::optional<std::string> {
                  auto key = validateLoginPassword(v);
                  if (!key) return std::nullopt;
                  return std::string(strings.textOrKey(*key));
                }}),
        make<Align>(keyed<TextButton>(
                        Key("login-forgot-password"), text("forgotYourPassword"),
                        ButtonOptions{
                            .onPressed =
                                busy ? std::function<void()>()
                                     : [this] { showPasswordResetDialog(this->context(), email_->text()); }}),
                    Alignment::centerRight()),
        make<SizedBox>(-1, 12),
        make<SizedBox>(-1, 48,
                       keyed<FilledButton>(
                           Key("login-submit"), text("sign"),
                           ButtonOptions{.onPressed = busy ? std::function<void()>() : [this] { submit(); },
                                         .icon = make<Icon>("login", IconOptions{.size = 18})})),
    };
    if (busy) {
      children.push_back(make<SizedBox>(-1, 12));
      children.push_back(make<LinearProgressIndicator>());
    }
    children.push_back(make<SizedBox>(-1, 16));
    children.push_back(make<Wrap>(
        WidgetList{make<Text>(loginCopy(context, "account")),
                   keyed<TextButton>(Key("login-create-account"), text("createAccount"),
                                     ButtonOptions{.onPressed = busy ? std::function<void()>()
                                                                     : [this] { openRegistration(); }})},
        WrapOptions{.spacing = 4,
                    .alignment = WrapAlignment::center,
                    .crossAxisAlignment = WrapCrossAlignment::center}));
    // The controller ties the fields' validators to submit(), which runs them all through
    // form_->validate().
    auto form = make<Form>(
        make<Column>(std::move(children), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                      .mainAxisSize = MainAxisSize::min}),
        FormOptions{.controller = form_});
    // Narrow windows give up padding in favour of the fields: at 400 the card has 28 on every
    // side, at 399 only 16.
    WidgetList column{make<AppCard>(form, EdgeInsets::all(width >= 400 ? 28 : 16))};
    // The comparison is strict, so at exactly kLoginIdentityNoteWidth the note is already left
    // out.
    if (width < kLoginIdentityNoteWidth) {
      column.push_back(make<SizedBox>(-1, 16));
      column.push_back(
          keyed<Text>(Key("login-identity-note"), loginCopy(context, "identity"),
                      TextOptions{.style = theme.textTheme.bodySmall, .align = TextAlign::center}));
    }
    column.push_back(make<SizedBox>(-1, 12));
    column.push_back(make<AuthLegalLinks>(!busy));
    return keyed<AuthScreenScaffold>(
        Key("login-page"),
        make<LoginPresentation>(
            make<Column>(std::move(column), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                        .mainAxisSize = MainAxisSize::min})));
  }

  // Opens registration above this page, which stays beneath with its input, and hands the new page
  // a callback that pops it again. Capturing navigator by reference outlasts this call because the
  // variable is itself a reference: the closures refer to the NavigatorState, not to a local.
  void openRegistration() {
    NavigatorState& navigator = Navigator::of(context());
    kit::spawn(navigator.push(pageRoute(
        [&navigator](BuildContext&) { return make<RegistrationPage>([&navigator] { navigator.pop(); }); })));
  }

  // Reached from the button and from the password field's submit action. The field is not switched
  // off while the page is busy, so the flags have to be tested here as well. They come before
  // validate(), so pressing Enter during a running sign-in does not run the validators either.
  void submit() {
    if (submitting_ || googleBusy_ || !form_->validate()) return;
    // Set before the coroutine is spawned, so a second submission is already refused by the check
    // above.
    setState([this] { submitting_ = true; });
    // The coroutine gets its own copies of both texts; editing the fields during the wait does not
    // alter the attempt.
    kit::spawn(runSignIn(clock_.begin(), email_->text(), password_->text()));
  }

  // Ends without touching the page when the state is gone, unmounted or its ticket is outdated.
  // Otherwise it releases the form and shows the controller's message. Without a message it does
  // nothing more: this method does not navigate.
  kit::Future<void> runSignIn(kit::RequestClock<>::Ticket generation, std::string email,
                              std::string password) {
    // Held as a shared pointer across the wait, so the controller outlives the call even if this
    // page is removed meanwhile.
    std::shared_ptr<SessionController> session = ref().read(sessionControllerProvider.notifier());
    kit::WeakRef<LoginPageState> self = weak_.get();
    std::optional<std::string> message = co_await session->signInWithPassword(email, password);
    // The weak reference is tested first, because mounted() and clock_ are members and may be read
    // only while the state exists.
    if (self.get() == nullptr || !mounted() || !clock_.isLatest(generation)) co_return;
    // Cleared before the message is shown, so the form can be used again while the snack bar is
    // visible.
    setState([this] { submitting_ = false; });
    if (message) {
      // The context is asked for after the wait, so messenger and language are those in force when
      // the answer arrives.
      ScaffoldMessenger::of(context()).showSnackBar(
          {.content = std::string(AuthTexts::ofScope(context()).textOrKey(*message))});
    }
  }

  std::shared_ptr<FormController> form_ = std::make_shared<FormController>();
  // Also read when the password reset is opened, which starts with the address typed so far.
  std::shared_ptr<TextEditingController> email_ = std::make_shared<TextEditingController>();
  std::shared_ptr<TextEditingController> password_ = std::make_shared<TextEditingController>();
  bool submitting_ = false;
  // Written only by the Google button's onBusyChanged: true when its flow starts, false when it
  // ends.
  bool googleBusy_ = false;
  bool passwordHidden_ = true;
  kit::RequestClock<> clock_;
  kit::WeakFactory<LoginPageState> weak_{this};
};

}  // namespace

std::unique_ptr<StateBase> LoginPage::createState() const {
  return std::make_unique<LoginPageState>();
}

// A deliberately loose check that only catches obvious slips. Blanks alone count as missing, "ala"
// is refused for lack of an @, and "ala@" passes. Trimming serves the check alone and leaves the
// caller's text as it is.
std::optional<std::string> validateLoginEmail(const std::string& value) {
  std::string_view trimmed = kit::text::trim(value);
  if (trimmed.empty()) return "E-mail jest wymagany.";
  if (trimmed.find('@') == std::string_view::npos) return "Podaj poprawny adres e-mail.";
  return std::nullopt;
}

// Nothing is trimmed here, since blanks can be part of a password: three spaces pass and only an
// empty field is refused.
std::optional<std::string> validateLoginPassword(const std::string& value) {
  if (value.empty()) return polishText(authKeyedTextTable(), "passwordRequired");
  return std::nullopt;
}

// Leaves the login page as the only route. It is pushed before the others are removed, so the
// navigator is at no point without a route: from A, B it goes to A, B, login and ends with login
// alone.
void showLoginPageAlone(BuildContext& context) {
  NavigatorState& navigator = Navigator::of(context);
  navigator.push(pageRoute([](BuildContext&) { return make<LoginPage>(); }));
  // Has to be read right after the push, while the current route is still the new login page; the
  // loop uses it to tell which route to keep.
  const RoutePtr login = navigator.currentRoute();
  // The loop walks its own copy of the list, because removeRoute() changes the navigator's routes
  // along the way.
  const std::vector<RoutePtr> beneath = navigator.routes();
  for (const RoutePtr& route : beneath) {
    if (route != login) navigator.removeRoute(route);
  }
}

}  // namespace talvaris
