// DevicesPage: the workspace's device list at /devices, all devices, the company's own ("owned") or the
// customers' ("customers"); active or archived, searchable, with add, edit, archive and restore for the
// people allowed to. Constructible without arguments inside a provider scope.
//
//   make<DevicesPage>("owned");
#pragma once

#include <functional>
#include <string>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "kit/ui/consumer.h"

namespace talvaris::devices {

class DevicesPage final : public kit::ui::ConsumerWidget {
 public:
  explicit DevicesPage(std::string ownership = "all") : ownership(std::move(ownership)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const std::string ownership;
};

// Opens a location above the page and completes when that page closes: appPushLocationUntilClosedProvider
// unless a test binds its own.
extern const kit::Provider<std::function<kit::Future<void>(const std::string&)>> devicesPushLocationProvider;

}  // namespace talvaris::devices
