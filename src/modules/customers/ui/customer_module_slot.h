// What other modules show on a customer card: CustomerModuleActionSlot (the contributions' buttons and
// sections, each only when its module is allowed and the person may read it, and opened only after that
// is checked again) and CustomerModuleRecordsSection (one module's records of the customer, a page at a
// time). Both act only while the snapshot and the sign-in they were built with are the current ones.
//
//   make<CustomerModuleActionSlot>(customer, fingerprint, snapshot, authEpoch, /*readOnly=*/false);
//   make<CustomerModuleRecordsSection>(spec, CustomerModuleRecordsScope{customerRef, epoch, snapshot});
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/state/async_provider.h"
#include "kit/ui/consumer.h"
#include "src/modules/customers/model/customer.h"
#include "src/modules/customers/ui/customer_module_contracts.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/platform/active_organization_context_fingerprint.h"

namespace talvaris::customers {

class CustomerModuleActionSlot final : public kit::ui::ConsumerStatefulWidget {
 public:
  CustomerModuleActionSlot(Customer customer, ActiveOrganizationContextFingerprint openedFingerprint,
                           ActiveOrganizationContextSnapshot openedSnapshot, std::int64_t authEpoch,
                           bool readOnly)
      : customer(std::move(customer)),
        openedFingerprint(std::move(openedFingerprint)),
        openedSnapshot(std::move(openedSnapshot)),
        authEpoch(authEpoch),
        readOnly(readOnly) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const Customer customer;
  const ActiveOrganizationContextFingerprint openedFingerprint;
  const ActiveOrganizationContextSnapshot openedSnapshot;
  const std::int64_t authEpoch;
  const bool readOnly;
};

struct CustomerModuleRecordsScope {
  CustomerRef customer;
  std::int64_t epoch = 0;
  ActiveOrganizationContextSnapshot snapshot;
  friend bool operator==(const CustomerModuleRecordsScope&, const CustomerModuleRecordsScope&) = default;
};

class CustomerModuleRecordsSection final : public kit::ui::ConsumerStatefulWidget {
 public:
  CustomerModuleRecordsSection(std::shared_ptr<const CustomerModuleRecordsSpec> spec,
                               CustomerModuleRecordsScope scope)
      : spec(std::move(spec)), scope(std::move(scope)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::shared_ptr<const CustomerModuleRecordsSpec> spec;
  const CustomerModuleRecordsScope scope;
};

// The card's records section of `spec` for the section's customer, keyed by `keyPrefix`, the customer and
// the snapshot and sign-in epochs (so a new scope builds a new section).
std::function<std::shared_ptr<const kit::ui::Widget>(const CustomerModuleSectionArguments&)>
customerModuleRecordsSectionBuilder(std::shared_ptr<const CustomerModuleRecordsSpec> spec,
                                    std::string keyPrefix);

struct CustomerModuleRecordsPageKey {
  std::optional<std::string> afterId{};
  CustomerModuleRecordsScope scope;
  std::shared_ptr<const CustomerModuleRecordsSpec> spec;  // compared by identity
  friend bool operator==(const CustomerModuleRecordsPageKey&, const CustomerModuleRecordsPageKey&) = default;
};
struct CustomerModuleRecordsPageKeyHash {
  std::size_t operator()(const CustomerModuleRecordsPageKey& key) const;
};

// One page of the declared module's records; StaleActiveOrganizationContextException when the scope is not
// current, OrganizationOperationAuthorizationDeniedException "Module records unavailable" without the rights.
extern const kit::FutureProvider<CustomerModuleRecordPage>::Family<CustomerModuleRecordsPageKey,
                                                                   CustomerModuleRecordsPageKeyHash>
    customerModuleRecordsPageProvider;

}  // namespace talvaris::customers
