// PlatformOwnerHomePage: the platform operator's home, shown for the platform administration surface. Its
// gate checks the "platform_owner" role once more ("Brak dostępu" otherwise); the panel is the signed-in app
// bar titled "Administracja Talvaris" over six tabs (organizations, offer, platform operations, settings,
// the supplier and product catalogue, personal accounts), opened on the tab the person's landing names.
//
//   make<talvaris::PlatformOwnerHomePage>();
#pragma once

#include "kit/ui/consumer.h"
#include "src/app/platform_administration_landing.h"
#include "src/platform/resolved_platform_context_state.h"

namespace talvaris {

// Only a resolved context whose identity holds "platform_owner".
bool platformOwnerHomeAccessAllowed(const ResolvedPlatformContextState& state);

// The tab the home opens on: the landing's section when it applies to the resolved identity, else the
// organizations tab (0).
int platformOwnerHomeInitialTab(const ResolvedPlatformContextState& state,
                                const std::optional<PlatformAdministrationLanding>& landing);

class PlatformOwnerHomePage final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

}  // namespace talvaris
