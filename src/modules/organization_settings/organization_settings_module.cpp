// The organization settings' entry.
#include "src/modules/organization_settings/organization_settings_module.h"

#include "src/modules/organization_settings/texts/organization_modules_strings.h"
#include "src/modules/organization_settings/texts/organization_settings_keyed_texts.h"

namespace talvaris::organization_settings {

ModuleEntry moduleEntry() {
  return ModuleEntry{
      .name = "organization_settings",
      .texts = {{.file = "src/modules/organization_settings/texts/organization_modules_texts.inc",
                 .rows = organizationModulesTextTable()},
                {.file = "src/modules/organization_settings/texts/organization_settings_keyed_texts.inc",
                 .rows = organizationSettingsKeyedTextTable(),
                 .sentenceKeys = OrganizationSettingsTexts("en").table().sentenceKeys}}};
}

}  // namespace talvaris::organization_settings
