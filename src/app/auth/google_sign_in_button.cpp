// The Google sign-in button.
#include "src/app/auth/google_sign_in_button.h"

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/core/weak_ref.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "src/app/auth/google_auth_strings.h"
#include "src/app/auth/google_oauth.h"
#include "src/core/app_settings_providers.h"
#include "src/core/web_address.h"
#include "src/identity/session_state_providers.h"

namespace talvaris {

using namespace kit::ui;
using namespace kit::ui::material;

namespace {

// The refusal the provider sent back in the entry address: "cancelled" for access_denied.
std::optional<std::string> googleReturnStatus(const std::string& entryAddress) {
  std::optional<WebAddress> entry = WebAddress::parse(entryAddress);
  if (!entry) return std::nullopt;
  // The error_code values win, and error is read only when there is no error_code. For
  // ?error_code=server_error&error=access_denied the result is therefore "unavailable", while
  // ?error=access_denied alone gives "cancelled". When a parameter is repeated, its first value
  // decides.
  std::vector<std::string> values = entry->queryValues("error_code");
  if (values.empty()) values = entry->queryValues("error");
  if (values.empty()) return std::nullopt;
  return values.front() == "access_denied" ? "cancelled" : "unavailable";
}

TextStyle googleMarkStyle() {
  TextStyle style;
  style.fontSize = 16;
  style.fontWeight = 700;
  return style;
}

// Joins three sources into one button: the availability check, the refusal found in the entry
// address, and the outcome of the flow this button started itself. build() derives everything
// shown from them; start() and run() change only busy_ and statusKey_, through setState, so each
// change leads to a rebuild.
class GoogleSignInButtonState final : public ConsumerState<GoogleSignInButton> {
 public:
  // The clock is invalidated before the base class is torn down, so a flow that is still waiting
  // finds its ticket outdated in isCurrent().
  void dispose() override {
    clock_.invalidate();
    State::dispose();
  }

  WidgetPtr build(BuildContext& context) override {
    WidgetRef& r = ref();
    const GoogleAuthStrings strings(GoogleAuthStrings::languageOf(context), r.watch(webAppHostProvider));
    const kit::AsyncValue<GoogleOAuthAvailability> availability = r.watch(googleOAuthAvailabilityProvider);
    const std::string entry = r.watch(googleOAuthEntryUriProvider);
    // True only while there is neither an answer nor an error yet. A repeated check that still
    // carries its previous result keeps the "continue" label, although the button is disabled
    // meanwhile.
    const bool checking = availability.isLoading() && !availability.hasValue() && !availability.hasError();
    const bool failed = !availability.isLoading() && availability.hasError();
    // An earlier value does not count while a check is running: known stays null, so the button
    // cannot be pressed on an outdated answer.
    const GoogleOAuthAvailability* known = availability.isLoading() ? nullptr : availability.valueOrNull();

    // The first source that has something to say wins: this button's own flow, then the refusal in
    // the entry address, then a failed check, then an availability other than enabled. An entry
    // with error=access_denied thus shows "cancelled" even where the check succeeded.
    std::optional<std::string> status = statusKey_;
    if (!status) status = googleReturnStatus(entry);
    if (!status && failed) status = "unavailable";
    if (!status && known && *known != GoogleOAuthAvailability::enabled) {
      status = *known == GoogleOAuthAvailability::notConfigured ? "notConfigured"
               : *known == GoogleOAuthAvailability::unsupported ? "unsupported"
                                                                : "unavailable";
    }

    // The status text plays no part here, so after a refusal by the provider the user can try
    // again at once.
    const bool enabled =
        widget().options.enabled && !busy_ && known && *known == GoogleOAuthAvailability::enabled;
    WidgetPtr mark =
        busy_ ? WidgetPtr(make<SizedBox>(18, 18,
                                         make<CircularProgressIndicator>(
                                             std::nullopt, ProgressOptions{.strokeWidth = 2, .size = 18})))
              : WidgetPtr(make<Text>("G", TextOptions{.style = googleMarkStyle()}));
    WidgetList children{make<SizedBox>(
        -1, 48,
        keyed<OutlinedButton>(Key("google-sign-in"), strings.text(checking ? "checking" : "continue"),
                              ButtonOptions{.onPressed = enabled ? std::function<void()>([this] { start(); })
                                                                 : std::function<void()>(),
                                            .icon = mark,
                                            .semanticsIdentifier = "google-sign-in"}))};
    const ThemeData& theme = Theme::of(context);
    if (widget().options.showAccountHint) {
      children.push_back(make<SizedBox>(-1, 6));
      children.push_back(
          make<Text>(strings.text("accountHint"),
                     TextOptions{.style = theme.textTheme.bodySmall, .align = TextAlign::center}));
    }
    if (status) {
      children.push_back(make<SizedBox>(-1, 6));
      children.push_back(
          keyed<Text>(Key("google-sign-in-status"), strings.text(*status),
                      TextOptions{.style = theme.textTheme.bodySmall, .align = TextAlign::center}));
    }
    // An unsupported deployment gets no retry, because asking the backend again would not change
    // where the application runs.
    const bool offerRetry = failed || (known && (*known == GoogleOAuthAvailability::unavailable ||
                                                 *known == GoogleOAuthAvailability::notConfigured));
    if (offerRetry) {
      // While a flow runs or the owner has disabled the button, the retry button stays in place
      // with an empty handler.
      std::function<void()> retry;
      if (widget().options.enabled && !busy_) {
        retry = [this] {
          // The stored status has to go first, since it outranks the check: an "unavailable" left
          // by a failed flow would otherwise hide the new answer.
          setState([this] { statusKey_.reset(); });
          ref().invalidate(googleOAuthAvailabilityProvider);
        };
      }
      children.push_back(keyed<TextButton>(Key("google-sign-in-retry"), strings.text("retry"),
                                           ButtonOptions{.onPressed = retry}));
    }
    return make<Column>(std::move(children), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                         .mainAxisSize = MainAxisSize::min});
  }

 private:
  // Runs from the tap handler and repeats the conditions of the build that created it, as they may
  // have changed since. Without a return address nothing starts and busy_ stays false.
  void start() {
    if (busy_ || !widget().options.enabled) return;
    std::optional<std::string> redirect = ref().read(googleOAuthRedirectProvider);
    if (!redirect) return;
    // The epoch is taken before the flow begins, so that isCurrent() can notice a change of
    // session during any later wait.
    const int epoch = ref().read(sessionAuthEpochProvider);
    setState([this] {
      busy_ = true;
      statusKey_.reset();
    });
    // Reported before the coroutine is spawned, so the owner receives true ahead of the false that
    // ends run().
    if (widget().options.onBusyChanged) widget().options.onBusyChanged(true);
    kit::spawn(run(clock_.begin(), epoch, *redirect));
  }

  // The order matters: mounted() comes first, so ref() is not used for a state that has left the
  // tree. A different return address ends the flow's validity just as a changed session does.
  bool isCurrent(kit::RequestClock<>::Ticket generation, int epoch, const std::string& redirect) {
    return mounted() && clock_.isLatest(generation) && sessionEpochIsCurrent(ref(), epoch) &&
           ref().read(googleOAuthRedirectProvider) == redirect;
  }

  // Parameters are taken by value because they must live in the coroutine's frame across the wait.
  // The state itself may be destroyed in that time, so after the wait self is tested before any
  // member is touched.
  kit::Future<void> run(kit::RequestClock<>::Ticket generation, int epoch, std::string redirect) {
    kit::WeakRef<GoogleSignInButtonState> self = weak_.get();
    // The local shared pointer keeps the gateway alive until the flow ends, even if the provider
    // drops it.
    std::shared_ptr<GoogleOAuthGateway> gateway = ref().read(googleOAuthGatewayProvider);
    // The gateway may call this after the button is gone, so it captures the weak reference
    // instead of this.
    std::function<bool()> current = [self, generation, epoch, redirect] {
      return self.get() != nullptr && self.get()->isCurrent(generation, epoch, redirect);
    };
    std::optional<std::string> status;
    try {
      GoogleOAuthStart result = co_await gateway->start(current, redirect);
      if (self.get() == nullptr) co_return;
      // An outdated flow leaves status empty. If the session changes midway, the gateway ends in
      // sessionChanged, current() is false, and the button is released without a text.
      if (current()) status = std::string(googleOAuthStartKey(result));
    } catch (...) {
      if (self.get() == nullptr) co_return;
      if (current()) status = "unavailable";
    }
    if (!mounted()) co_return;
    // busy_ is cleared even for an outdated flow, or the button would stay locked. This cannot
    // release a newer flow, because start() refuses to begin one while busy_ is set.
    setState([this, &status] {
      busy_ = false;
      if (status) statusKey_ = status;
    });
    if (widget().options.onBusyChanged) widget().options.onBusyChanged(false);
  }

  bool busy_ = false;
  // A GoogleAuthStrings key left by the last flow; empty before the first flow, while one runs and
  // after a retry.
  std::optional<std::string> statusKey_;
  kit::RequestClock<> clock_;
  kit::WeakFactory<GoogleSignInButtonState> weak_{this};
};

}  // namespace

std::unique_ptr<StateBase> GoogleSignInButton::createState() const {
  return std::make_unique<GoogleSignInButtonState>();
}

}  // namespace talvaris
