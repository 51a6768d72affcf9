// The service requests' contribution to the customer card: the "new general request" action, which opens
// the form pre-assigned to the card's customer, and the records section fed by the RPC
// get_service_requests_customer_records. The card's contribution registry is not part of the product yet,
// so this is a value ready to register: the card reads its fields and calls `open` and `fetch`.
//
//   const ServiceRequestsCustomerContribution& action = serviceRequestsCustomerContribution();
//   kit::spawn(action.open(context, {customer, fingerprint, snapshot, authEpoch}));
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/ui/consumer.h"
#include "src/modules/customers/model/customer.h"
#include "src/modules/customers/model/customer_ref.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/platform/active_organization_context_fingerprint.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_key_catalog.h"
#include "src/platform/module_keys.h"

namespace kit::backend {
class Client;
}  // namespace kit::backend

namespace talvaris {
class AppLocalizations;
}  // namespace talvaris

namespace talvaris::customers {
class CustomerModuleAction;
class CustomerModuleRecordsSpec;
}  // namespace talvaris::customers

namespace talvaris::service_requests {

struct ServiceRequestsCustomerRecordsSpec {
  ModuleKey sourceModule = module_keys::serviceRequests();
  std::string requiredReadCapability;
  std::string titleKey;
  std::optional<std::string> hintKey;
  std::vector<std::string> allowedStatuses;  // the stored values of the request statuses
  std::set<MembershipRole> roles;
  // One page: the first without a cursor, the next with the previous page's nextId.
  std::function<kit::Future<kit::Json>(std::shared_ptr<kit::backend::Client>, customers::CustomerRef,
                                       std::optional<std::string> afterId)>
      fetch;
  // serviceRequestDetailsLocation of the trimmed id; the list for a blank one.
  std::function<std::string(const std::string& sourceRecordId)> routeOf;
  // None for no status or one that is not a request status.
  std::function<std::optional<std::string>(const std::optional<std::string>& status, const AppLocalizations&)>
      statusLabel;
};

// What `open` receives from the card.
struct ServiceRequestsCustomerOpening {
  customers::Customer customer;
  ActiveOrganizationContextFingerprint openedFingerprint;
  ActiveOrganizationContextSnapshot openedSnapshot;
  int authEpoch = 0;
};

struct ServiceRequestsCustomerContribution {
  std::string key;
  ModuleKey requiredModule = module_keys::serviceRequests();
  std::string displayNameKey;
  std::string iconKey;
  int sortOrder = 0;
  std::string requiredReadCapability;
  std::string requiredActionCapability;
  bool requiresWrite = true;
  std::set<MembershipRole> allowedRoles;
  ServiceRequestsCustomerRecordsSpec records{};
  // Shows the guarded general-request dialog (not closed by a tap outside); completes when it closes.
  std::function<kit::Future<void>(kit::ui::BuildContext&, ServiceRequestsCustomerOpening)> open{};
};

const ServiceRequestsCustomerContribution& serviceRequestsCustomerContribution();

// The requests' records on the card, read through `client`; a page is read with
// CustomerModuleRecordsSpec::parse (another organization's or customer's page is refused).
std::shared_ptr<const customers::CustomerModuleRecordsSpec> serviceRequestsCustomerRecordsSpec(
    std::shared_ptr<kit::backend::Client> client);
// The contribution above as the card's action: its button, and its records section fed through `client`.
std::shared_ptr<const customers::CustomerModuleAction> serviceRequestsCustomerAction(
    std::shared_ptr<kit::backend::Client> client);

// The content of the general request dialog: the form for one customer while the card's context holds,
// the unavailable dialog otherwise, a progress or failure dialog over the kept form while the module
// access or capability reads are not settled.
class ServiceRequestCustomerGeneralRequest final : public kit::ui::ConsumerStatefulWidget {
 public:
  ServiceRequestCustomerGeneralRequest(customers::Customer customer,
                                       ActiveOrganizationContextSnapshot openedSnapshot, int authEpoch)
      : customer(std::move(customer)), openedSnapshot(std::move(openedSnapshot)), authEpoch(authEpoch) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const customers::Customer customer;
  const ActiveOrganizationContextSnapshot openedSnapshot;
  const int authEpoch;
};

}  // namespace talvaris::service_requests
