// The organization settings' entry: the text tables of the settings page, the organization setup and the
// module switch. The routes ("/settings", "/organization-setup") and the stores' bindings are the
// composition root's: the page hosts the personal account's data requests and the people section, and the
// personal account uses this module's settings controller.
#pragma once

#include "src/module_entry/module_entry.h"

namespace talvaris::organization_settings {

ModuleEntry moduleEntry();

}  // namespace talvaris::organization_settings
