// PlatformOwnerHomePage: the platform operator's home, shown for the platform administration surface. Its
// gate checks the "platform_owner" role once more ("Brak dostępu" otherwise); the panel is the signed-in app
// bar titled "Administracja Talvaris" over six tabs (organizations, offer, platform operations, settings,
// the supplier and product catalogue, personal accounts), opened on the tab the person's landing names.
//
//   make<talvaris::PlatformOwnerHomePage>();
//
// A module fills a tab through its entry (`ModuleEntry::platformOwnerTabs`); a tab nobody fills shows "not
// in this build".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/state/provider.h"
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

// The content of one tab, named by the tab's key ("platform-admin-tab-organizations", ...).
struct PlatformOwnerHomeTab {
  std::string tabKey;
  std::function<kit::ui::WidgetPtr()> content;
  // False: the home puts the content in a vertical scroll view; true: it scrolls itself (a lazy table).
  bool scrollsItself = false;
};

// The tabs' contents of the product's modules; the composition root binds them. None by default.
extern const kit::Provider<std::vector<PlatformOwnerHomeTab>> platformOwnerHomeTabsProvider;

class PlatformOwnerHomePage final : public kit::ui::ConsumerWidget {
 public:
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

}  // namespace talvaris
