// The pages a calendar entry opens, each guarded for as long as it is open: it follows the organization
// context, the session and the person's rights and turns into a no-access page as soon as they differ from
// the ones the entry was tapped under (and back when they return).
// ProjectCalendarDestination: the project's page while the snapshot and the auth epoch noted at the tap
// hold, else the projects' "denied" text. DueCalendarDestination: the device's or the service request's
// page while the noted scope holds, the person may still see the source ("calendar.view" and its rights)
// and both modules are allowed, else "You do not have access to the calendar.".
//
//   push(make<ProjectCalendarDestination>(scope, entry));
#pragma once

#include <functional>

#include "kit/ui/consumer.h"
#include "src/modules/calendar/model/calendar_dates.h"
#include "src/modules/calendar/model/calendar_day_entry.h"
#include "src/modules/calendar_sources/logic/due_calendar_source.h"
#include "src/platform/active_organization_context_fingerprint.h"

namespace talvaris::calendar_sources {

class ProjectCalendarDestination final : public kit::ui::ConsumerWidget {
 public:
  ProjectCalendarDestination(ScopeRecord noted, CalendarDayEntry entry)
      : noted(std::move(noted)), entry(std::move(entry)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const ScopeRecord noted;
  const CalendarDayEntry entry;
};

// The page of a due entry's target for the fingerprint it was tapped under.
using DueDestinationPage = std::function<kit::ui::WidgetPtr(const std::string& targetId,
                                                            const ActiveOrganizationContextFingerprint&)>;

class DueCalendarDestination final : public kit::ui::ConsumerWidget {
 public:
  DueCalendarDestination(DueCalendarSourceConfig config, ScopeRecord noted, std::string targetId,
                         DueDestinationPage page)
      : config(std::move(config)),
        noted(std::move(noted)),
        targetId(std::move(targetId)),
        page(std::move(page)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const DueCalendarSourceConfig config;
  const ScopeRecord noted;  // with a fingerprint
  const std::string targetId;
  const DueDestinationPage page;
};

}  // namespace talvaris::calendar_sources
