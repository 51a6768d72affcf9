// The Google Calendar card and the extension's failure texts.
#include "src/modules/calendar/ui/google_calendar_card.h"

#include <optional>

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/l10n/app_localizations.h"
#include "src/l10n/supported_app_locale.h"
#include "src/modules/calendar/logic/calendar_scope.h"
#include "src/modules/calendar/logic/google_calendar_status.h"
#include "src/modules/calendar/texts/calendar_strings.h"
#include "src/modules/calendar/texts/google_calendar_strings.h"
#include "src/organizations/scoped_module_load.h"

namespace talvaris::calendar {

using namespace kit::ui;
namespace material = kit::ui::material;

// Shows the Google Calendar connection of one scope and lets the person end it or check it again.
// Each build turns the watched access flag and status into one status line plus the notes and
// buttons that fit it. A disconnect sets busy_, runs in a free coroutine that reaches the card
// through a weak reference, and reports back through finish(), which invalidates the status so
// that it is read anew. Failures become text by their code here; the exception_ptr must not be
// null, as std::rethrow_exception requires.
std::string googleCalendarFailureText(BuildContext& context, std::exception_ptr error) {
  const GoogleCalendarStrings strings = GoogleCalendarStrings::of(context);
  try {
    std::rethrow_exception(error);
  } catch (const GoogleCalendarFailure& failure) {
    const std::string& code = failure.code();
    if (code == "GOOGLE_CALENDAR_TIME_ZONE_REQUIRED")
      return std::string(CalendarStrings::of(context).zoneRequired());
    if (code == "GOOGLE_CALENDAR_SOURCE_UNAVAILABLE") {
      return std::string(CalendarStrings::of(context).sourceNotInstalled());
    }
    if (code == "GOOGLE_CALENDAR_PROVISION_UNCERTAIN") return std::string(strings.provisionUncertain());
    if (code == "GOOGLE_CALENDAR_BUSY") return std::string(strings.busy());
    if (code == "GOOGLE_CALENDAR_RECONNECT_REQUIRED") return std::string(strings.reconnectRequired());
  } catch (...) {
  }
  // Reached by a GoogleCalendarFailure with a code not listed above and by any other exception,
  // which the empty handler swallows.
  return std::string(strings.failed());
}

// Maps the interface's locale name through SupportedAppLocale, so the result is one of that type's
// language codes rather than the raw locale name.
std::string calendarLocaleCode(BuildContext& context) {
  return std::string(
      SupportedAppLocale::fromLanguageCode(std::string(AppLocalizations::of(context).localeName()))
          .languageCode());
}

namespace {

// Declared ahead because the state's disconnect() starts the coroutine, while the coroutine's body
// needs the complete class.
class GoogleCalendarCardState;
kit::Future<void> disconnectGoogleCalendar(kit::WeakRef<GoogleCalendarCardState> card,
                                           std::shared_ptr<GoogleCalendarConnection> connection,
                                           OrganizationId organizationId, std::string failedText);

class GoogleCalendarCardState final : public ConsumerState<GoogleCalendarExtensionCard> {
 public:
  WidgetPtr build(BuildContext& context) override {
    const GoogleCalendarStrings strings = GoogleCalendarStrings::of(context);
    const bool access = ref().watch(googleCalendarAccessProvider);
    const kit::AsyncValue<GoogleCalendarStatus>& status =
        ref().watch(googleCalendarStatusProvider(widget().scope));
    // Null while loading or after an error, so the disconnect button and the web note disappear
    // during a re-check.
    const GoogleCalendarStatus* value =
        status.isLoading() || status.hasError() ? nullptr : status.valueOrNull();
    // The order of the cases matters: "connected" is tested before access, so a person who has
    // lost access still sees the connection and, below, the button to end it.
    std::string line;
    if (status.isLoading()) {
      line = strings.checking();
    } else if (status.hasError()) {
      line = googleCalendarFailureText(context, status.error());
    } else if (value != nullptr && value->connected) {
      line = strings.connected();
    } else if (!access) {
      line = strings.requiresCalendar();
    } else if (value == nullptr || !value->available) {
      line = strings.unavailable();
    } else {
      line = strings.notConnected();
    }
    const material::ThemeData& theme = material::Theme::of(context);
    WidgetList column{
        make<Row>(
            WidgetList{make<Icon>("calendar_month"), make<SizedBox>(12, -1),
                       make<Text>("Google Calendar", TextOptions{.style = theme.textTheme.titleMedium})}),
        make<SizedBox>(-1, 8), make<Text>(std::string(strings.description())), make<SizedBox>(-1, 8),
        keyed<Text>(Key("google-calendar-status"), line, TextOptions{.style = theme.textTheme.titleSmall})};
    if (widget().authorizationReturned) {
      column.push_back(make<SizedBox>(-1, 8));
      column.push_back(keyed<Text>(Key("google-calendar-authorization-incomplete"),
                                   std::string(strings.authorizationIncomplete())));
    }
    // The same conditions that lead to the notConnected line above, so the two appear together.
    if (access && value != nullptr && value->available && !value->connected) {
      column.push_back(make<SizedBox>(-1, 8));
      column.push_back(keyed<Text>(Key("google-calendar-web-required"), std::string(strings.webRequired())));
    }
    // Stays through re-checks; the next disconnect clears it when it starts.
    if (message_) {
      column.push_back(make<SizedBox>(-1, 8));
      column.push_back(
          keyed<Text>(Key("google-calendar-message"), *message_,
                      TextOptions{.style = withColor(theme.textTheme.bodyMedium, theme.colorScheme.error)}));
    }
    WidgetList buttons;
    // An empty callback while busy_ leaves the button in place without an action.
    if (value != nullptr && value->connected) {
      buttons.push_back(keyed<material::OutlinedButton>(
          Key("google-calendar-disconnect"), std::string(strings.disconnect()),
          material::ButtonOptions{.onPressed = busy_ ? std::function<void()>() : [this] { disconnect(); }}));
    }
    buttons.push_back(keyed<material::TextButton>(
        Key("google-calendar-check"), std::string(strings.check()),
        material::ButtonOptions{.onPressed = busy_ || status.isLoading() ? std::function<void()>() : [this] {
          ref().invalidate(googleCalendarStatusProvider(widget().scope));
        }}));
    column.push_back(make<SizedBox>(-1, 12));
    column.push_back(make<Wrap>(std::move(buttons), WrapOptions{.spacing = 8, .runSpacing = 8}));
    return keyed<material::Card>(
        Key("google-calendar-card"),
        make<Column>(std::move(column), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                    .mainAxisSize = MainAxisSize::min}),
        material::CardOptions{.padding = EdgeInsets::all(20)});
  }

  // Tells async code whether its result still belongs here: the card is mounted and the active
  // scope is the one it was built for. It uses read, not watch, because it runs outside build.
  bool current() { return mounted() && ref().read(googleCalendarScopeProvider) == widget().scope; }

  // Runs after success and failure alike, so the status line comes from a fresh read and not from
  // an assumption about what the disconnect achieved.
  void finish(std::optional<std::string> message) {
    if (message) message_ = std::move(message);
    ref().invalidate(googleCalendarStatusProvider(widget().scope));
    setState([&] { busy_ = false; });
  }

 private:
  static kit::ui::TextStyle withColor(kit::ui::TextStyle style, kit::ui::Color color) {
    style.color = color;
    return style;
  }

  // Returns without touching busy_ when a disconnect is running, the scope has changed or the
  // snapshot has no fingerprint. The organization is taken from the scope only after these checks.
  void disconnect() {
    if (busy_ || !current()) return;
    if (!widget().scope.snapshot.fingerprint) return;
    const OrganizationId organizationId = scopeOrganization(widget().scope);
    // busy_ is set before the coroutine starts, so a second press returns at the check above.
    setState([&] {
      busy_ = true;
      message_.reset();
    });
    // The connection is read now and handed over as a shared_ptr, which keeps it alive for the
    // whole request even if the card goes away.
    kit::spawn(disconnectGoogleCalendar(weak_.get(), ref().read(googleCalendarConnectionProvider),
                                        organizationId, std::string()));
  }

  bool busy_ = false;
  std::optional<std::string> message_;
  // Source of the weak references given to the coroutine; they yield null once the state is gone.
  kit::WeakFactory<GoogleCalendarCardState> weak_{this};
};

// Keeps no state pointer across the await. The exception is stored instead of being turned into
// text at once, because the text needs the card's context, which may be used only after the checks
// below.
kit::Future<void> disconnectGoogleCalendar(kit::WeakRef<GoogleCalendarCardState> card,
                                           std::shared_ptr<GoogleCalendarConnection> connection,
                                           OrganizationId organizationId, std::string) {
  std::exception_ptr failure;
  try {
    co_await connection->disconnect(std::move(organizationId));
  } catch (...) {
    failure = std::current_exception();
  }
  GoogleCalendarCardState* state = card.get();
  // The null test must come first, as current() is called on the state itself. If the card is gone
  // or shows another scope, the outcome is dropped without a message.
  if (state == nullptr || !state->current()) co_return;
  std::optional<std::string> message;
  if (failure) message = googleCalendarFailureText(state->context(), failure);
  state->finish(std::move(message));
}

}  // namespace

std::unique_ptr<StateBase> GoogleCalendarExtensionCard::createState() const {
  return std::make_unique<GoogleCalendarCardState>();
}

}  // namespace talvaris::calendar
