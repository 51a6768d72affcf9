// The customer portal: CustomerPortalPage (the whole application of a person acting as a customer: the
// header with organization, customer and role, then the devices tab, the contributed sections and the
// maintenance tab), CustomerDeviceDetailsPage (one device of the customer), CustomerPortalAccessDeniedPage,
// and the back rule of portal pages: pop when the navigator can, else start the portal afresh as the
// navigator's only page, named "/customer-portal".
//
//   plainFrame(make<CustomerPortalPage>());
#pragma once

#include <string>

#include "kit/ui/consumer.h"
#include "kit/ui/widget.h"
#include "src/core/ids.h"

namespace kit::ui::material {
class NavigatorState;
}

namespace talvaris::customer_portal {

inline constexpr const char* kCustomerPortalRouteName = "/customer-portal";

class CustomerPortalPage final : public kit::ui::ConsumerWidget {
 public:
  CustomerPortalPage() = default;
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
};

class CustomerPortalAccessDeniedPage final : public kit::ui::StatelessWidget {
 public:
  CustomerPortalAccessDeniedPage() = default;
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
};

class CustomerDeviceDetailsPage final : public kit::ui::ConsumerWidget {
 public:
  explicit CustomerDeviceDetailsPage(DeviceId deviceId) : deviceId(std::move(deviceId)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const DeviceId deviceId;
};

// A page of the portal's frame: the shared back button (with the portal's back rule), an optional title.
kit::ui::WidgetPtr customerPortalSubpage(kit::ui::BuildContext& context, std::string title,
                                         kit::ui::WidgetPtr body);

// The back rule when the navigator cannot pop: every page goes and a fresh portal page, named
// kCustomerPortalRouteName, is the only one.
void restartCustomerPortal(kit::ui::material::NavigatorState& navigator);

}  // namespace talvaris::customer_portal
