// The actions row of a calendar entry.
#include "src/modules/calendar/ui/calendar_entry_actions.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/wrap.h"

namespace talvaris::calendar {

// Builders are asked in the provider's order. An empty function or a null widget adds nothing, so
// three builders with one null result give a row of two. Watching the provider builds the row
// again when the list changes.
kit::ui::WidgetPtr CalendarEntryActions::build(kit::ui::BuildContext& context,
                                               kit::ui::WidgetRef& ref) const {
  kit::ui::WidgetList actions;
  for (const CalendarEntryActionBuilder& builder : ref.watch(calendarEntryActionBuildersProvider)) {
    if (!builder) continue;
    if (CalendarWidget action = builder(context, window, entry)) actions.push_back(std::move(action));
  }
  if (actions.empty()) return kit::ui::SizedBox::shrink();
  return kit::ui::make<kit::ui::Wrap>(std::move(actions),
                                      kit::ui::WrapOptions{.spacing = 4, .runSpacing = 4});
}

}  // namespace talvaris::calendar
