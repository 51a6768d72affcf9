// The e-mail change confirmation page.
#include "src/app/auth/email_change_confirmed_page.h"

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "src/app/auth/login_page.h"
#include "src/app/auth/texts/auth_keyed_texts.h"
#include "src/identity/session_providers.h"
#include "src/shared/controls/app_logo.h"
#include "src/shared/controls/app_surfaces.h"

namespace talvaris {

using namespace kit::ui;
using namespace kit::ui::material;

namespace {

// Shows the confirmation card and takes the person from it to the sign-in page. The button calls
// leave(), which sets leaving_ and spawns run(); run() awaits the logout and then replaces the
// page, whether or not the logout succeeded. build() derives both the button's label and its
// action from leaving_.
class EmailChangeConfirmedPageState final : public ConsumerState<EmailChangeConfirmedPage> {
 public:
  WidgetPtr build(BuildContext& context) override {
    const AuthTexts strings = AuthTexts::ofScope(context);
    // Captures the texts by reference, so it must not be stored in a callback that outlives
    // build().
    auto text = [&strings](std::string_view key) { return std::string(strings.textOrKey(key)); };
    TextStyle heading = Theme::of(context).textTheme.headlineSmall;
    heading.fontWeight = 700;
    WidgetList children{
        make<Center>(make<shared::controls::AppLogo>(shared::controls::AppLogoOptions{.size = 52})),
        make<SizedBox>(-1, 16),
        make<Text>(text("emailAddressChangeHandled"),
                   TextOptions{.style = heading, .align = TextAlign::center}),
        make<SizedBox>(-1, 8),
        make<Text>(text("ifChangeConfirmedCorrectly"), TextOptions{.align = TextAlign::center}),
        make<SizedBox>(-1, 20),
        make<SizedBox>(
            -1, 48,
            keyed<FilledButton>(
                Key("email-change-go-to-login"), text(leaving_ ? "redirecting" : "goSign"),
                ButtonOptions{.onPressed = leaving_ ? std::function<void()>() : [this] { leave(); },
                              .icon = make<Icon>("login", IconOptions{.size = 18})})),
    };
    auto card = make<shared::controls::AppCard>(
        make<Column>(std::move(children), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                      .mainAxisSize = MainAxisSize::min}),
        EdgeInsets::all(18));
    return keyed<Scaffold>(
        Key("email-change-confirmed-page"),
        ScaffoldOptions{
            .body = make<Center>(make<Padding>(
                EdgeInsets::all(24), make<ConstrainedBox>(BoxConstraints{.maxWidth = 460}, card)))});
  }

 private:
  void leave() {
    // A second tap can arrive before the rebuild has removed the button's action; this check keeps
    // it from starting another logout.
    if (leaving_) return;
    setState([this] { leaving_ = true; });
    kit::spawn(run());
  }

  kit::Future<void> run() {
    // Taken before the first suspension, because the page may be closed and this state destroyed
    // while the logout is running.
    kit::WeakRef<EmailChangeConfirmedPageState> self = weak_.get();
    // The coroutine holds the controller itself, so the logout does not depend on this state
    // staying alive.
    std::shared_ptr<SessionController> session = ref().read(sessionControllerProvider.notifier());
    try {
      co_await session->logout();
    } catch (...) {
      // Leaving does not wait for the backend's agreement.
    }
    // The order matters: mounted() reads this object and may be called only once the weak
    // reference has shown that it still exists.
    if (self.get() == nullptr || !mounted()) co_return;
    showLoginPageAlone(context());
  }

  // Never set back to false, since a failed logout goes on to the sign-in page too.
  bool leaving_ = false;
  // Declared last so that it is destroyed before the other members.
  kit::WeakFactory<EmailChangeConfirmedPageState> weak_{this};
};

}  // namespace

std::unique_ptr<StateBase> EmailChangeConfirmedPage::createState() const {
  return std::make_unique<EmailChangeConfirmedPageState>();
}

}  // namespace talvaris
