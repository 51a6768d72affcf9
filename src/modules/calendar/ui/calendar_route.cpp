// The "/calendar" route and its extensions shortcut.
#include "src/modules/calendar/ui/calendar_route.h"

#include <string>

#include "kit/ui/basic_layout.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "src/l10n/b5_strings.h"
#include "src/modules/calendar/logic/calendar_scope.h"
#include "src/modules/calendar/ui/calendar_page.h"
#include "src/shared/controls/shared_navigation.h"

namespace talvaris::calendar {

using namespace kit::ui;

WidgetPtr CalendarExtensionsAction::build(BuildContext& context, WidgetRef& ref) const {
  if (!ref.watch(googleCalendarAccessProvider)) return SizedBox::shrink();
  return keyed<material::IconButton>(
      Key("calendar-extensions-action"), "extension",
      material::IconButtonOptions{
          .onPressed = onPressed,
          .tooltip = std::string(B5Strings::of(context).text("offerCategoryExtensions"))});
}

WidgetPtr CalendarRoute::build(BuildContext&, WidgetRef& ref) const {
  std::function<void(const std::string&)> push = ref.read(appPushLocationProvider);
  return make<CalendarPage>(make<CalendarExtensionsAction>([push] {
    if (push) push("/extensions");
  }));
}

}  // namespace talvaris::calendar
