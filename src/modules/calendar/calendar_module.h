// The calendar module's entry: its module definition (module `calendar` with its navigation item), the
// route "/calendar", the Google Calendar adapter over the backend client, the entry actions (Google
// Calendar, then Outlook) and the signed-PDF saver over the native save dialog. The extensions page's
// cards (GoogleCalendarExtensionCard, ManualProviderCard) are bound by the page's host.
//
//   modules.push_back(talvaris::calendar::moduleEntry());
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::calendar {

ModuleEntry moduleEntry();

}  // namespace talvaris::calendar
