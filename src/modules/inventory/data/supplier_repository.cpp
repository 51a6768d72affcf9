// SupplierRepository over `global_inventory_suppliers` and its organization RPC.
#include "src/modules/inventory/data/supplier_repository.h"

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "src/backend_adapters/row_reader.h"
#include "src/modules/inventory/data/catalog_rows.h"

namespace talvaris::inventory {
namespace {

// Serves the supplier catalogue by two routes: the full list and the writes go straight to the
// table, while an organization's reads go through an RPC that activeSuppliers wraps. Both routes
// turn rows into suppliers through suppliersOf. Backend errors are not translated here, so callers
// receive them as thrown. Updating and archiving treat a missing returned row as a failed write.
constexpr const char* kSuppliersTable = "global_inventory_suppliers";
constexpr const char* kActiveSuppliersRpc = "get_active_global_inventory_suppliers_for_organization";

// `context` names the table or RPC the rows came from and is handed on to the row reader.
std::vector<Supplier> suppliersOf(const kit::Json& rows, const std::string& context) {
  return rowsOf(rows, context, [](const kit::Json& row, const std::string& rowContext) {
    return supplierFromRow(row, rowContext);
  });
}

// One call serves both organization reads: without a supplier id it asks for the list, with one
// for that supplier.
kit::Future<std::vector<Supplier>> activeSuppliers(std::shared_ptr<kit::backend::Client> client,
                                                   OrganizationId organizationId,
                                                   std::optional<SupplierId> supplierId) {
  const std::string id = organizationId.value();
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", id);
  // The parameter is set in both cases; without a supplier id it carries a default Json value
  // instead of being left out.
  params.set("supplier_id_input", supplierId ? kit::Json(supplierId->value()) : kit::Json());
  const kit::Json reply = co_await client->rpc(kActiveSuppliersRpc, params.build());
  co_return suppliersOf(reply, kActiveSuppliersRpc);
}

}  // namespace

kit::Future<std::vector<Supplier>> SupplierRepository::getAllForPlatformOwner() const {
  auto client = client_;
  kit::backend::FilterBuilder query = client->from(kSuppliersTable).select();
  query.order("name", {.ascending = false, .nullsFirst = false});
  kit::backend::QueryResult result = co_await query.execute();
  co_return suppliersOf(result.data, kSuppliersTable);
}

kit::Future<std::vector<Supplier>> SupplierRepository::getActiveSuppliersForOrganization(
    OrganizationId organizationId) const {
  return activeSuppliers(client_, std::move(organizationId), std::nullopt);
}

kit::Future<std::optional<Supplier>> SupplierRepository::getByIdForCompany(
    SupplierId supplierId, OrganizationId organizationId) const {
  const std::vector<Supplier> found = co_await activeSuppliers(client_, organizationId, supplierId);
  if (found.empty()) co_return std::nullopt;
  // The RPC replies with a list even for one id, so uniqueness is checked here; taking the first
  // of several would hide an ambiguous reply.
  if (found.size() > 1) throw kit::StateError("Supplier lookup returned more than one supplier");
  co_return found.front();
}

kit::Future<void> SupplierRepository::addSupplier(NewSupplier supplier) const {
  auto client = client_;
  co_await client->from(kSuppliersTable).insert(supplierRecord(supplier)).execute();
}

kit::Future<void> SupplierRepository::updateSupplier(Supplier supplier) const {
  auto client = client_;
  kit::backend::QueryResult result = co_await client->from(kSuppliersTable)
                                         .update(supplierRecord(supplier))
                                         .eq("id", supplier.id.value())
                                         .eq("updated_at", versionStamp(supplier.updatedAt))
                                         .select()
                                         .maybeSingle()
                                         .execute();
  if (result.data.isNull()) throw kit::StateError("Supplier update not confirmed");
}

kit::Future<void> SupplierRepository::deleteSupplier(SupplierId supplierId) const {
  auto client = client_;
  kit::JsonObjectBuilder values;
  values.set("archived_at", archiveTimestampNow());
  kit::backend::QueryResult result = co_await client->from(kSuppliersTable)
                                         .update(values.build())
                                         .eq("id", supplierId.value())
                                         .select()
                                         .maybeSingle()
                                         .execute();
  if (result.data.isNull()) throw kit::StateError("Supplier archive not confirmed");
}

}  // namespace talvaris::inventory
