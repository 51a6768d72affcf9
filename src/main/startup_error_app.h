// StartupErrorApp: the stand-alone screen start-up shows instead of the application when the backend
// configuration is missing or the sign-in service cannot be initialised. Nothing on it leads further. It
// stands above any localisation scope, so it speaks the operating system's language.
//
//   app.setRootWidget(kit::ui::make<talvaris::StartupErrorApp>(/*configurationMissing=*/true));
#pragma once

#include "kit/ui/widget.h"

namespace talvaris {

class StartupErrorApp final : public kit::ui::StatelessWidget {
 public:
  // True: the configuration is missing; false: the sign-in service is unavailable.
  explicit StartupErrorApp(bool configurationMissing) : configurationMissing(configurationMissing) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const bool configurationMissing;
};

}  // namespace talvaris
