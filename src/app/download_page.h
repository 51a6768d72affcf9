// DownloadPage: the public page with the Windows and Android editions and the current release's
// information, read from latestAppReleaseProvider; a card whose address is absent offers a disabled
// button with the fixed "in preparation" text.
//
//   make<talvaris::DownloadPage>();   // opens addresses through appUrlLauncherProvider
#pragma once

#include <memory>

#include "kit/state/provider.h"
#include "kit/ui/consumer.h"

namespace talvaris {

class DownloadPage final : public kit::ui::ConsumerWidget {
 public:
  DownloadPage() = default;
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

}  // namespace talvaris
