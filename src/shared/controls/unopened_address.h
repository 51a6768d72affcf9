// Outside addresses the platform could not open (no browser here): the launcher that notices it, and the
// dialog that shows the address with a copy button and says why, above whatever screen asked.
//
//   appUrlLauncherProvider.overrideWith([inner](kit::Ref& ref) { return reportingUrlLauncher(inner, ref); })
//   make<UnopenedAddressNotice>(screen)   // around every screen (AppUpdateNotice does it)
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/os/url_launcher.h"
#include "kit/state/notifier_provider.h"
#include "kit/ui/consumer.h"

namespace talvaris::shared::controls {

// The last address the platform refused to open, until its dialog shows it.
extern const kit::StateProvider<std::optional<std::string>> unopenedAddressProvider;

// Launches through `inner`; an address it refuses (false or a failure other than a refused address) is told
// to `refused`. The answer is `inner`'s.
class ReportingUrlLauncher final : public kit::UrlLauncher {
 public:
  ReportingUrlLauncher(std::shared_ptr<kit::UrlLauncher> inner,
                       std::function<void(const std::string&)> refused)
      : inner_(std::move(inner)), refused_(std::move(refused)) {}
  kit::Future<bool> launch(const std::string& url, kit::LaunchTarget target) override;

 private:
  std::shared_ptr<kit::UrlLauncher> inner_;
  std::function<void(const std::string&)> refused_;
};

// `inner` reporting its refusals to unopenedAddressProvider of `ref`'s container.
std::shared_ptr<kit::UrlLauncher> reportingUrlLauncher(std::shared_ptr<kit::UrlLauncher> inner,
                                                       kit::Ref& ref);

// The screen; when an address could not be opened, a dialog with the address, "Copy address" and "Close".
class UnopenedAddressNotice final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit UnopenedAddressNotice(kit::ui::WidgetPtr child) : child(std::move(child)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const kit::ui::WidgetPtr child;
};

}  // namespace talvaris::shared::controls
