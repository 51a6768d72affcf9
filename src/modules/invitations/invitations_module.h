// The invitations' entry: the root view's entry gate of "/activate" and the invitation screens' text table.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::invitations {

ModuleEntry moduleEntry();

}  // namespace talvaris::invitations
