// The product carries the calendar: its extension, its page on "/calendar", the entry actions in their
// order (Google Calendar before Outlook), and the extensions page's cards.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/async/manual_event_loop.h"
#include "src/composition/talvaris_composition_root.h"
#include "src/composition/talvaris_organization_extensions.h"
#include "src/composition/talvaris_product_modules.h"
#include "src/modules/calendar/logic/calendar_contributions.h"
#include "src/modules/calendar/ui/google_calendar_entry_action.h"
#include "src/modules/calendar/ui/outlook_entry_action.h"
#include "src/platform/talvaris_extension.h"
#include "src/workspace/workspace_routes.h"

namespace talvaris {
namespace {

using ActionFunction = kit::ui::WidgetPtr (*)(kit::ui::BuildContext&, const CalendarWindow&,
                                              const CalendarDayEntry&);

TEST(CalendarComposition, TheProductCarriesTheCalendarsExtensionAndPage) {
  const std::vector<TalvarisProductModule> modules = talvarisProductModules();
  const auto calendar = std::find_if(modules.begin(), modules.end(),
                                     [](const TalvarisProductModule& m) { return m.name == "calendar"; });
  ASSERT_NE(calendar, modules.end());
  ASSERT_EQ(calendar->extensions.size(), 1u);
  EXPECT_EQ(calendar->extensions[0]->key().value(), "calendar");
  ASSERT_EQ(calendar->pages.size(), 1u);
  EXPECT_EQ(calendar->pages[0].path, "/calendar");
  EXPECT_NE(workspacePagesOf(modules)->find("/calendar"), nullptr);
}

TEST(CalendarComposition, BindsTheEntryActionsInOrderAndTheCards) {
  kit::ManualEventLoop loop;
  auto root = TalvarisCompositionRoot::create(TalvarisPlatformPorts{});
  kit::ProviderContainer container(talvarisProductProviderOverrides(*root));
  const std::vector<CalendarEntryActionBuilder>& actions =
      container.read(calendarEntryActionBuildersProvider);
  ASSERT_EQ(actions.size(), 2u);
  ASSERT_NE(actions[0].target<ActionFunction>(), nullptr);
  ASSERT_NE(actions[1].target<ActionFunction>(), nullptr);
  EXPECT_EQ(*actions[0].target<ActionFunction>(), &calendar::googleCalendarEntryAction);
  EXPECT_EQ(*actions[1].target<ActionFunction>(), &calendar::outlookEntryAction);
  EXPECT_TRUE(static_cast<bool>(container.read(manualProviderCardProvider)));
  EXPECT_TRUE(static_cast<bool>(container.read(googleCalendarExtensionCardProvider)));
}

}  // namespace
}  // namespace talvaris
