// The customer portal's entry: its module definition, its own section ("My requests") in the portal's
// slot and its bindings. No workspace page: the signed-in home shows the portal for a customer membership.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::customer_portal {

ModuleEntry moduleEntry();

}  // namespace talvaris::customer_portal
