// StartupErrorApp: the stand-alone screen start-up shows instead of the application when the backend
// configuration is missing, the sign-in service cannot be initialised or the product's composition is
// broken (a compiled tool that left its release). Nothing on it leads further. It stands above any
// localisation scope, so it speaks the operating system's language.
//
//   app.setRootWidget(kit::ui::make<talvaris::StartupErrorApp>(talvaris::StartupFailure::configurationMissing));
#pragma once

#include "kit/ui/widget.h"

namespace talvaris {

enum class StartupFailure { configurationMissing, signInUnavailable, compositionBroken };

class StartupErrorApp final : public kit::ui::StatelessWidget {
 public:
  explicit StartupErrorApp(StartupFailure failure) : failure(failure) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const StartupFailure failure;
};

}  // namespace talvaris
