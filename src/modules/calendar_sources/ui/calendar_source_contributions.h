// The product's calendar contributions: the sources the calendar lists, each with its presentation and
// opener, in this order: workforce, projects, rentals (only while the rentals module is allowed),
// maintenance, service requests. Every source gets the reader handle (talvarisCalendarReaderRefProvider),
// never the Ref of the provider that builds the list; the list watches the rights and module decisions, so
// a change rebuilds it with new source objects, which the calendar reads again.
//
//   calendarSourceContributionsProvider.overrideWith(
//       [](kit::Ref& ref) { return buildTalvarisCalendarContributions(ref); });
#pragma once

#include <vector>

#include "kit/state/provider.h"
#include "src/modules/calendar/logic/calendar_contributions.h"

namespace talvaris::calendar_sources {

using calendar::CalendarEntryPresentation;
using calendar::CalendarSourceContribution;

std::vector<CalendarSourceContribution> buildTalvarisCalendarContributions(kit::Ref& ref);

// Workforce entries: the assignment icon and the status's text; any other entry the calendar's default.
CalendarEntryPresentation talvarisCalendarEntryPresentation(kit::ui::BuildContext& context,
                                                            const CalendarDayEntry& entry);
// Project deadlines: the kind's icon and text (with the project's or the task's status).
CalendarEntryPresentation projectCalendarEntryPresentation(kit::ui::BuildContext& context,
                                                           const CalendarDayEntry& entry);

CalendarSourceContribution projectCalendarContribution(kit::Ref& ref);
CalendarSourceContribution rentalCalendarContribution(kit::Ref& ref);
// Maintenance, then service requests.
std::vector<CalendarSourceContribution> buildTalvarisDueCalendarContributions(kit::Ref& ref);

}  // namespace talvaris::calendar_sources
