// The organization settings' entry: the settings page at "/settings" (its hosted sections bound by their
// modules' entries), the account settings repository, the file budget action and the text tables of the
// settings page, the organization setup and the module switch.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::organization_settings {

ModuleEntry moduleEntry();

}  // namespace talvaris::organization_settings
