// The product's organization extensions page and the calendar's button that leads to it.
// `buildTalvarisOrganizationExtensions` composes the page's five cards, in order: the accounting-service
// connections, the e-signature (Autenti) card, the Outlook export card, the calendar time-zone card and the
// Google Calendar card. The finance and calendar modules bind the cards they own through the slots below
// (empty functions by default); the page leaves an unbound slot out.
//
//   WidgetPtr page = buildTalvarisOrganizationExtensions([go] { go("/extensions"); },
//   query("googleCalendar")); WidgetPtr action = talvarisCalendarExtensionsAction([push] {
//   push("/extensions"); });
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/state/provider.h"
#include "kit/ui/consumer.h"
#include "src/modules/calendar/data/manual_provider_client.h"
#include "src/modules/calendar/logic/calendar_scope.h"

namespace talvaris::organization_extensions {

using calendar::ManualProviderKind;

// The finance module's card of the accounting-service connections.
using FinanceExtensionConnectionsBuilder = std::function<kit::ui::WidgetPtr()>;
extern const kit::Provider<FinanceExtensionConnectionsBuilder> financeExtensionConnectionsProvider;
// The calendar module's card of one manual provider.
using ManualProviderCardBuilder = std::function<kit::ui::WidgetPtr(ManualProviderKind kind)>;
extern const kit::Provider<ManualProviderCardBuilder> manualProviderCardProvider;
// The calendar module's Google Calendar card for a scope; `returning` when the page was opened by the
// return from Google's authorisation; `onReturnHandled` once the card has dealt with it.
using GoogleCalendarExtensionCardBuilder = std::function<kit::ui::WidgetPtr(
    const ScopeRecord& scope, bool returning, std::function<void()> onReturnHandled)>;
extern const kit::Provider<GoogleCalendarExtensionCardBuilder> googleCalendarExtensionCardProvider;

// Whether the "googleCalendar" query value marks a return from the authorisation: "authorize", "failed" or
// "denied".
bool isGoogleCalendarReturn(const std::optional<std::string>& googleCalendar);

// The extensions page with the five cards; the Google Calendar card's return-handled callback first empties
// the pending authorisation return (googleCalendarWorkspaceReturn), then calls `onReturnHandled`.
kit::ui::WidgetPtr buildTalvarisOrganizationExtensions(std::function<void()> onReturnHandled,
                                                       std::optional<std::string> googleCalendar);

// The route "/extensions": the page above, whose return-handled callback goes to "/extensions" without the
// query (appNavigateToLocationProvider).
class TalvarisOrganizationExtensionsRoute final : public kit::ui::ConsumerWidget {
 public:
  explicit TalvarisOrganizationExtensionsRoute(std::optional<std::string> googleCalendar)
      : googleCalendar(std::move(googleCalendar)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const std::optional<std::string> googleCalendar;
};

// For the calendar page's app bar: an extension icon button (tooltip "Rozszerzenia") that runs `onPressed`
// while googleCalendarAccessProvider holds; otherwise an empty box of no size.
kit::ui::WidgetPtr talvarisCalendarExtensionsAction(std::function<void()> onPressed);

// The calendar page's header action bound by the product (calendarHeaderActionProvider): the shortcut
// above, which pushes "/extensions" (appPushLocationProvider).
kit::ui::WidgetPtr talvarisCalendarHeaderAction();

}  // namespace talvaris::organization_extensions
