// The workforce costs integration's entry: the cost store over the backend client, and the worker page's
// "worker_costs" section (costs slot, order 300, module costs): the rate, its editor and the approved time
// costs, editable while the worker is not archived.
#pragma once

#include "src/module_entry/module_entry.h"
#include "src/modules/workforce/ui/worker_details_sections.h"

namespace talvaris::workforce_costs {

ModuleEntry moduleEntry();

// The section this integration adds to the worker page.
workforce::WorkerDetailsSection workerCostsSection();

}  // namespace talvaris::workforce_costs
