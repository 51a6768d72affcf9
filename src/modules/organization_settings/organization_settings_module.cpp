// The organization settings' entry.
#include "src/modules/organization_settings/organization_settings_module.h"

#include "src/modules/organization_settings/organization_settings_bindings.h"
#include "src/modules/organization_settings/texts/organization_modules_strings.h"
#include "src/modules/organization_settings/texts/organization_settings_keyed_texts.h"
#include "src/modules/organization_settings/ui/organization_settings_page.h"

namespace talvaris::organization_settings {

// Builds a fresh entry on each call, with one route, the root overrides and two text tables. The
// table rows are fetched while the entry is built, but the page and the overrides are made later,
// when their lambdas run with the route arguments or the module context.
ModuleEntry moduleEntry() {
  return ModuleEntry{
      .name = "organization_settings",
      .routes = {moduleRouteAt("/settings",
                               [](const WorkspaceRouteArguments& a) {
                                 // The section is optional, so "/settings" without it opens the
                                 // page too.
                                 return kit::ui::make<OrganizationSettingsRoute>(a.optionalValue("section"));
                               })},
      .rootOverrides =
          [](const ModuleContext& context) {
            // The HTTP client is known only from the context, so this binding cannot be made with
            // the entry itself.
            return std::vector<kit::Override>{accountSettingsRepositoryBinding(context.ports.http),
                                              organizationFileBudgetConfigureBinding()};
          },
      .texts = {{.file = "src/modules/organization_settings/texts/organization_modules_texts.inc",
                 .rows = organizationModulesTextTable()},
                {.file = "src/modules/organization_settings/texts/organization_settings_keyed_texts.inc",
                 .rows = organizationSettingsKeyedTextTable(),
                 .sentenceKeys = OrganizationSettingsTexts("en").table().sentenceKeys}}};
}

}  // namespace talvaris::organization_settings
