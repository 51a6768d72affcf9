// The signed-in home bound to the person's settings.
#include "src/composition/talvaris_session_home.h"

#include "src/modules/organization_settings/ui/service_company_settings_controller.h"
#include "src/workspace/authenticated_session_home.h"

namespace talvaris {

namespace {

// Light and dark map one to one. System leaves the switch and shares the final return, which also
// gives a defined result for a value outside the enumerators.
kit::ui::material::ThemeMode themeModeOf(AccountThemeMode mode) {
  switch (mode) {
    case AccountThemeMode::light:
      return kit::ui::material::ThemeMode::light;
    case AccountThemeMode::dark:
      return kit::ui::material::ThemeMode::dark;
    case AccountThemeMode::system:
      break;
  }
  return kit::ui::material::ThemeMode::system;
}

}  // namespace

kit::ui::WidgetPtr TalvarisSessionHome::build(kit::ui::BuildContext&, kit::ui::WidgetRef& ref) const {
  // Watching, rather than reading once, rebuilds the home when the settings change, so a new
  // language or theme reaches the whole signed-in surface through the two arguments below.
  const organization_settings::ServiceCompanySettingsState& settings =
      ref.watch(organization_settings::serviceCompanySettingsControllerProvider);
  return kit::ui::make<AuthenticatedSessionHome>(std::string(settings.locale.languageCode()),
                                                 themeModeOf(settings.themeMode));
}

}  // namespace talvaris
