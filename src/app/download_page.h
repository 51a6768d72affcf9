// DownloadPage: the public page with the Windows and Android editions and the current release's
// information, read from latestAppReleaseProvider; a card whose address is absent offers a disabled
// button with the fixed "in preparation" text.
//
//   make<talvaris::DownloadPage>();   // needs appDownloadUrlLauncherProvider bound to open addresses
#pragma once

#include <memory>

#include "kit/state/provider.h"
#include "kit/ui/consumer.h"

namespace kit {
class UrlLauncher;
}  // namespace kit

namespace talvaris {

// Opens a download address in the system browser; the composition root binds it.
extern const kit::Provider<std::shared_ptr<kit::UrlLauncher>> appDownloadUrlLauncherProvider;

class DownloadPage final : public kit::ui::ConsumerWidget {
 public:
  DownloadPage() = default;
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

}  // namespace talvaris
