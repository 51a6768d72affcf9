// The personal account's entry: the signed-in home's personal surface (the account shell with its home,
// organizations, industrial network, tools, invitations and settings destinations) and its text table.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::personal_account {

ModuleEntry moduleEntry();

}  // namespace talvaris::personal_account
