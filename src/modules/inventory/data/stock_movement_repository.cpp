// StockMovementRepository over its RPC.
#include "src/modules/inventory/data/stock_movement_repository.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/query.h"
#include "kit/core/errors.h"
#include "src/backend_adapters/row_reader.h"
#include "src/core/read_failure.h"
#include "src/modules/inventory/data/inventory_rows.h"

namespace talvaris::inventory {

// Reads stock movements in two ways: the full list comes from an RPC that takes the organization
// id, the yes-or-no question from a direct query on the table. The list read hides backend errors
// behind one ReadFailure key, while the query lets them through.
kit::Future<std::vector<StockMovement>> StockMovementRepository::getForOrganization(
    OrganizationId organizationId) const {
  auto client = client_;
  const std::string id = organizationId.value();
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", id);
  kit::Json reply;
  try {
    reply = co_await client->rpc("get_inventory_stock_movements_for_organization", params.build());
  } catch (const kit::backend::BackendError&) {
    throw ReadFailure("stockMovementsUnreadable");
  }
  // Conversion stands outside the try, so a malformed row keeps its own error instead of becoming
  // "stockMovementsUnreadable".
  co_return rowsOf(
      reply, "get_inventory_stock_movements_for_organization",
      [](const kit::Json& row, const std::string& context) { return stockMovementFromRow(row, context); });
}

kit::Future<bool> StockMovementRepository::hasMovementForPart(PartId partId,
                                                              OrganizationId organizationId) const {
  auto client = client_;
  const std::string id = organizationId.value();
  kit::backend::FilterBuilder query = client->from("inventory_stock_movements").select("id");
  query.eq("part_id", partId.value()).eq("service_company_id", id).limit(1);
  const kit::backend::QueryResult result = co_await query.execute();
  // The answer is drawn from emptiness alone, so a reply of another shape must fail here rather
  // than pass for yes or no.
  if (!result.data.isArray()) throw kit::FormatError("inventory_stock_movements: expected a list of rows");
  co_return !result.data.empty();
}

}  // namespace talvaris::inventory
