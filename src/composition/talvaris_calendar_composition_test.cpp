// The product carries the calendar: its module, its page on "/calendar" with the header's extensions
// shortcut, the entry actions in their order (Google Calendar before Outlook), the extensions page's
// cards and the contributed sources.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/async/manual_event_loop.h"
#include "src/composition/talvaris_composition_root.h"
#include "src/composition/talvaris_product_modules.h"
#include "src/modules/calendar/logic/calendar_contributions.h"
#include "src/modules/calendar/ui/calendar_route.h"
#include "src/modules/calendar/ui/google_calendar_entry_action.h"
#include "src/modules/calendar/ui/outlook_entry_action.h"
#include "src/modules/organization_extensions/ui/talvaris_organization_extensions.h"
#include "src/platform/talvaris_extension.h"
#include "src/workspace/workspace_routes.h"

namespace talvaris {
namespace {

using ActionFunction = kit::ui::WidgetPtr (*)(kit::ui::BuildContext&, const CalendarWindow&,
                                              const CalendarDayEntry&);

// Works on the module list alone, without a root or container. It checks the route both in the
// module's own entry and through the page registry that workspacePagesOf makes from the whole
// list.
TEST(CalendarComposition, TheProductCarriesTheCalendarsModuleAndPage) {
  const std::vector<ModuleEntry> modules = talvarisProductModules();
  const auto calendar =
      std::find_if(modules.begin(), modules.end(), [](const ModuleEntry& m) { return m.name == "calendar"; });
  ASSERT_NE(calendar, modules.end());
  ASSERT_NE(calendar->module, nullptr);
  EXPECT_EQ(calendar->module->key().value(), "calendar");
  ASSERT_EQ(calendar->routes.size(), 1u);
  EXPECT_EQ(calendar->routes[0].route.path, "/calendar");
  // The gate is optional, so its presence is asserted before its value is read.
  ASSERT_TRUE(calendar->routes[0].route.gate.has_value());
  EXPECT_EQ(calendar->routes[0].route.gate->value(), "calendar");
  EXPECT_NE(workspacePagesOf(modules)->find("/calendar"), nullptr);
  // The page comes with the header's shortcut to the extensions page.
  const kit::ui::WidgetPtr page =
      calendar->routes[0].page(WorkspaceRouteArguments{.location = "/calendar", .values = {}});
  EXPECT_NE(dynamic_cast<const calendar::CalendarRoute*>(page.get()), nullptr);
}

// The root gets no ports at all, so these bindings have to be in place without a backend. The
// functions are compared by address, which also proves their order.
TEST(CalendarComposition, BindsTheEntryActionsInOrderAndTheCards) {
  // Declared first and so destroyed last, after the root and the container that may still use it.
  kit::ManualEventLoop loop;
  auto root = TalvarisCompositionRoot::create(TalvarisPlatformPorts{});
  kit::ProviderContainer container(talvarisProductProviderOverrides(*root));
  const std::vector<CalendarEntryActionBuilder>& actions =
      container.read(calendarEntryActionBuildersProvider);
  // Asserted before indexing, and exact: a third entry action has to be added to this test too.
  ASSERT_EQ(actions.size(), 2u);
  // std::function::target returns null unless the stored callable has exactly the requested type.
  // An action must be bound as the plain function itself, since a lambda that wraps it would fail
  // here even if it did the same thing.
  ASSERT_NE(actions[0].target<ActionFunction>(), nullptr);
  ASSERT_NE(actions[1].target<ActionFunction>(), nullptr);
  EXPECT_EQ(*actions[0].target<ActionFunction>(), &calendar::googleCalendarEntryAction);
  EXPECT_EQ(*actions[1].target<ActionFunction>(), &calendar::outlookEntryAction);
  // The cards are checked for being set, not for which function they hold.
  EXPECT_TRUE(static_cast<bool>(container.read(organization_extensions::manualProviderCardProvider)));
  // The header's shortcut to the extensions page.
  const auto* header =
      container.read(calendar::calendarHeaderActionProvider).target<kit::ui::WidgetPtr (*)()>();
  // The same rule applies to the header action: null here means nothing is bound or the callable
  // has another type.
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(*header, &organization_extensions::talvarisCalendarHeaderAction);
  EXPECT_TRUE(
      static_cast<bool>(container.read(organization_extensions::googleCalendarExtensionCardProvider)));
}

// Compares the full list of keys, so a source that is missing, added or moved fails the test.
TEST(CalendarComposition, TheCalendarListsTheProductsSourcesInOrder) {
  kit::ManualEventLoop loop;
  auto root = TalvarisCompositionRoot::create(TalvarisPlatformPorts{});
  kit::ProviderContainer container(talvarisProductProviderOverrides(*root));
  // The callback ignores its values. The subscription is there to have the provider listened to
  // while the loop runs, and the variable holds it until the end of the test.
  auto listening =
      container.listen(calendar::calendarSourceContributionsProvider, [](const auto*, const auto&) {});
  // Runs the queued work before the read, so the list is taken after pending updates have settled.
  loop.runUntilIdle();
  std::vector<std::string> keys;
  for (const calendar::CalendarSourceContribution& contribution :
       container.read(calendar::calendarSourceContributionsProvider)) {
    keys.push_back(contribution.source->key());
  }
  // Signed out, the rentals decision is not allowed: its source is left out.
  EXPECT_EQ(keys, (std::vector<std::string>{"workforce", "projects", "maintenance", "service_requests"}));
}

}  // namespace
}  // namespace talvaris
