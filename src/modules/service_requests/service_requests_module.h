// The service requests' entry: the module definition, the list and the details page, and the bindings of
// the organization side (module availability, the form's option stores, the read store and the writer).
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::service_requests {

ModuleEntry moduleEntry();

}  // namespace talvaris::service_requests
