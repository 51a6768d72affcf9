// Everything the calendar module gives the product: its extension (module and navigation item), the
// "/calendar" page, the cards of the extensions page and its root-scope bindings (the Google Calendar
// adapter over the backend client, the entry actions Google then Outlook, the signed-PDF saver over the
// native save dialog). The composition root lists this entry.
//
//   const talvaris::calendar::CalendarModuleEntry entry = talvaris::calendar::calendarModuleEntry();
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/state/provider_container.h"
#include "kit/ui/widget.h"
#include "src/modules/calendar/data/manual_provider_client.h"
#include "src/modules/calendar/model/calendar_dates.h"
#include "src/platform/talvaris_extension.h"

namespace talvaris::calendar {

struct CalendarModuleEntry {
  std::shared_ptr<const TalvarisExtension> extension;
  std::string pagePath = "/calendar";
  // The page with the header's action (the extensions shortcut).
  std::function<kit::ui::WidgetPtr(kit::ui::WidgetPtr headerAction)> page;
  std::function<kit::ui::WidgetPtr(ManualProviderKind kind)> manualProviderCard;
  std::function<kit::ui::WidgetPtr(const CalendarScope& scope, bool authorizationReturned)>
      googleCalendarCard;
  std::vector<kit::Override> overrides;
};

CalendarModuleEntry calendarModuleEntry();

}  // namespace talvaris::calendar
