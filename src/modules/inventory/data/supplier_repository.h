// SupplierRepository: the global suppliers catalogue in `global_inventory_suppliers` for the platform
// operator, and its active entries for an organization through an RPC.
//
//   talvaris::inventory::SupplierRepository suppliers(client);
//   co_await suppliers.updateSupplier(edited);  // StateError "Supplier update not confirmed" when stale
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "src/core/ids.h"
#include "src/modules/inventory/model/supplier.h"

namespace kit::backend {
class Client;
}

namespace talvaris::inventory {

class SupplierRepository {
 public:
  explicit SupplierRepository(std::shared_ptr<kit::backend::Client> client) : client_(std::move(client)) {}

  // Archived entries too, by name descending.
  kit::Future<std::vector<Supplier>> getAllForPlatformOwner() const;
  kit::Future<std::vector<Supplier>> getActiveSuppliersForOrganization(OrganizationId organizationId) const;
  // Nothing for an empty reply; more than one supplier is a StateError.
  kit::Future<std::optional<Supplier>> getByIdForCompany(SupplierId supplierId,
                                                         OrganizationId organizationId) const;
  kit::Future<void> addSupplier(NewSupplier supplier) const;
  // Optimistic on the supplier's last-seen updatedAt; no row back: "Supplier update not confirmed".
  kit::Future<void> updateSupplier(Supplier supplier) const;
  // An archive, not a delete; no row back: "Supplier archive not confirmed".
  kit::Future<void> deleteSupplier(SupplierId supplierId) const;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

}  // namespace talvaris::inventory
