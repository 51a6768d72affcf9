// The organization extensions page's entry: the route "/extensions" with its five cards (the finance
// module's connections, the calendar's manual providers, the time-zone card and the Google Calendar card)
// and the calendar header's shortcut to it.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::organization_extensions {

ModuleEntry moduleEntry();

}  // namespace talvaris::organization_extensions
