// IndustrialNetworkPage: the customer portals the person can enter and the directory of companies on
// the platform, 50 a page, where an owner lists a company under a business category or withdraws it.
//
//   make<IndustrialNetworkPage>()
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/state/async_provider.h"
#include "kit/ui/consumer.h"
#include "src/modules/personal_account/data/industrial_network_directory.h"
#include "src/organizations/active_organization_selector_options.h"

namespace talvaris::personal_account {

// One page of listings by cursor (none: the first page), reloaded with the session; "Active identity
// required" without a signed-in user.
extern const kit::FutureProvider<std::vector<IndustrialNetworkListing>>::Family<std::optional<OrganizationId>>
    industrialNetworkListingsProvider;

// Owned: available, active, role "owner". Portals: available, active, role "customer" with a non-blank
// customer id in the access scope.
std::vector<ActiveOrganizationSelectorOption> industrialNetworkOwnedOrganizations(
    const std::vector<ActiveOrganizationSelectorOption>& options);
std::vector<ActiveOrganizationSelectorOption> industrialNetworkPortalOrganizations(
    const std::vector<ActiveOrganizationSelectorOption>& options);
// 2 to 80 code points after trimming.
bool isValidIndustrialNetworkCategory(const std::string& trimmed);

// The join dialog of the page: one of the owned organizations (the first at the start) and a category of 2
// to 80 code points; it closes with IndustrialNetworkJoinChoice.
struct IndustrialNetworkJoinChoice {
  OrganizationId organizationId;
  std::string category;
};

class IndustrialNetworkJoinDialog final : public kit::ui::StatefulWidget {
 public:
  explicit IndustrialNetworkJoinDialog(std::vector<ActiveOrganizationSelectorOption> owned);
  ~IndustrialNetworkJoinDialog() override;
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::vector<ActiveOrganizationSelectorOption> owned;
};

class IndustrialNetworkPage final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

}  // namespace talvaris::personal_account
