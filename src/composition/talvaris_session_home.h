// TalvarisSessionHome: the signed-in home in the person's own appearance: the theme mode and the interface
// language of the settings state (`serviceCompanySettingsControllerProvider`), applied to every surface.
//
//   authenticatedSessionHomeProvider.overrideWithValue(AuthenticatedHomeBuilder(
//       [](const std::string&) { return kit::ui::make<talvaris::TalvarisSessionHome>(); }));
#pragma once

#include "kit/ui/consumer.h"

namespace talvaris {

class TalvarisSessionHome final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

}  // namespace talvaris
