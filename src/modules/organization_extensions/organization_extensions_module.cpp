// The organization extensions page's entry.
#include "src/modules/organization_extensions/organization_extensions_module.h"

#include "src/modules/calendar/ui/calendar_route.h"
#include "src/modules/calendar/ui/google_calendar_card.h"
#include "src/modules/calendar/ui/manual_provider_card.h"
#include "src/modules/finance/ui/finance_connections.h"
#include "src/modules/organization_extensions/texts/organization_extensions_keyed_texts.h"
#include "src/modules/organization_extensions/ui/talvaris_organization_extensions.h"

namespace talvaris::organization_extensions {

// Builds the entry that plugs the extensions page into the product. The route passes its optional
// query value to the page, while the root overrides fill the provider slots that the page and the
// calendar header read. This lets the page show finance and calendar cards whose widget classes it
// never names. The text table is handed over along with its sentence keys.
ModuleEntry moduleEntry() {
  return ModuleEntry{
      .name = "organization_extensions",
      .routes = {moduleRouteAt("/extensions",
                               [](const WorkspaceRouteArguments& a) {
                                 // The value is absent on a plain visit. The page takes authorize,
                                 // failed and denied as a return from the authorisation, and
                                 // treats any other text like a plain visit.
                                 return kit::ui::make<TalvarisOrganizationExtensionsRoute>(
                                     a.optionalValue("googleCalendar"));
                               })},
      // The cards the finance and calendar modules own, and the calendar header's shortcut to the page.
      .rootOverrides =
          [](const ModuleContext&) {
            return std::vector<kit::Override>{
                financeExtensionConnectionsProvider.overrideWithValue(FinanceExtensionConnectionsBuilder(
                    [] { return kit::ui::make<finance::FinanceExtensionConnections>(); })),
                calendar::calendarHeaderActionProvider.overrideWithValue(
                    calendar::CalendarHeaderActionBuilder(&talvarisCalendarHeaderAction)),
                manualProviderCardProvider.overrideWithValue(
                    ManualProviderCardBuilder([](ManualProviderKind kind) {
                      // One builder serves two sections: the page calls it once with autenti and
                      // once with outlook.
                      return kit::ui::make<calendar::ManualProviderCard>(kind);
                    })),
                googleCalendarExtensionCardProvider.overrideWithValue(
                    GoogleCalendarExtensionCardBuilder([](const ScopeRecord& scope, bool returning,
                                                          std::function<void()>) -> kit::ui::WidgetPtr {
                      return kit::ui::make<calendar::GoogleCalendarExtensionCard>(scope, returning);
                    }))};
          },
      .texts = {{.file = "src/modules/organization_extensions/texts/organization_extensions_keyed_texts.inc",
                 .rows = organizationExtensionsKeyedTextTable(),
                 .sentenceKeys = OrganizationExtensionsTexts("en").table().sentenceKeys}}};
}

}  // namespace talvaris::organization_extensions
