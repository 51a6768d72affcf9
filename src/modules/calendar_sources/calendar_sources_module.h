// The calendar sources' entry: the product's calendar contributions (workforce, projects, rentals,
// maintenance, service requests) bound into the calendar's source list.
//
//   modules.push_back(talvaris::calendar_sources::moduleEntry());
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::calendar_sources {

ModuleEntry moduleEntry();

}  // namespace talvaris::calendar_sources
