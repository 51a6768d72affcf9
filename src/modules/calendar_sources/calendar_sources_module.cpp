// The calendar sources' entry.
#include "src/modules/calendar_sources/calendar_sources_module.h"

#include "src/modules/calendar/logic/calendar_contributions.h"
#include "src/modules/calendar_sources/texts/calendar_source_strings.h"
#include "src/modules/calendar_sources/ui/calendar_source_contributions.h"

namespace talvaris::calendar_sources {

// Binds the calendar's source list to buildTalvarisCalendarContributions through a root override
// and registers the module's texts. The override holds a function of Ref, so the list is built
// when the provider is evaluated, not when moduleEntry runs, and can depend on other providers.
ModuleEntry moduleEntry() {
  return ModuleEntry{
      .name = "calendar_sources",
      .rootOverrides =
          [](const ModuleContext&) {
            return std::vector<kit::Override>{calendar::calendarSourceContributionsProvider.overrideWith(
                [](kit::Ref& ref) { return buildTalvarisCalendarContributions(ref); })};
          },
      .texts = {{.file = "src/modules/calendar_sources/texts/calendar_sources_texts.inc",
                 .rows = calendarSourceTextTable()}}};
}

}  // namespace talvaris::calendar_sources
