// The customer card's locations: the gate that re-checks the context and the locations module, the
// dialog that lists one customer's sites with add, edit, delete and links to the maps service, and the
// link rule. Everything goes through CustomerLocationController; a lost context shows the fixed notice.
//
//   CustomerLocationsOpening opening{customer, fingerprint, snapshot, authEpoch};
//   co_await showCustomerLocations(context, std::move(opening));
//   std::optional<std::string> link = googleMapsLocationUri("ul. Długa 5, Gdańsk", LocationMapAction::map);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "kit/ui/consumer.h"
#include "src/modules/customers/model/customer.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/platform/active_organization_context_fingerprint.h"

namespace talvaris::customers {

enum class LocationMapAction { map, directions };

// https://www.google.com/maps/search/?api=1&query=... (or /maps/dir/ with destination=) for the address
// with its white space runs made single blanks; none for a blank address or a link over 2048 characters.
std::optional<std::string> googleMapsLocationUri(const std::optional<std::string>& address,
                                                 LocationMapAction action);

// Opens a link in the system's browser; answers whether it was opened.
extern const kit::Provider<std::function<kit::Future<bool>(const std::string&)>> locationMapLaunchProvider;
// True only while the locations module is allowed (settled, no error) and the person may manage locations.
extern const kit::Provider<std::function<bool()>> locationMapCanOpenProvider;

struct CustomerLocationsOpening {
  Customer customer;
  ActiveOrganizationContextFingerprint openedFingerprint;
  ActiveOrganizationContextSnapshot openedSnapshot{};
  std::int64_t authEpoch = 0;
};

// The dialog's content: the locations dialog while the opened context, snapshot, epoch, module access and
// capability all hold and the customer belongs to the organization; the notice otherwise.
class LocationsCustomerModuleActionGate final : public kit::ui::ConsumerWidget {
 public:
  explicit LocationsCustomerModuleActionGate(CustomerLocationsOpening opening)
      : opening(std::move(opening)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const CustomerLocationsOpening opening;
};

class CustomerLocationsDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit CustomerLocationsDialog(CustomerLocationsOpening opening) : opening(std::move(opening)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const CustomerLocationsOpening opening;
};

// Shows the gate as a modal dialog; completes when it closes.
kit::Future<void> showCustomerLocations(kit::ui::BuildContext& context, CustomerLocationsOpening opening);

}  // namespace talvaris::customers
