// GlobalInventoryPartRepository over `global_inventory_parts` and its organization RPC.
#include "src/modules/inventory/data/global_inventory_part_repository.h"

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "src/backend_adapters/row_reader.h"
#include "src/modules/inventory/data/catalog_rows.h"

namespace talvaris::inventory {
namespace {

// Reads and writes the global parts table through the backend client, and asks an RPC for the
// parts active in one organization. Both reads go through globalPartsOf, which turns a reply into
// models or fails on a bad row. Update and archive share updateConfirmedGlobalPart, which asks for
// the changed row back and throws when there is none; add only waits for the insert.
constexpr const char* kGlobalPartsTable = "global_inventory_parts";

// The context becomes the start of an error message, with the row's index added, as in
// "global_inventory_parts[0]: catalog_number is required".
std::vector<GlobalInventoryPart> globalPartsOf(const kit::Json& rows, const std::string& context) {
  return rowsOf(rows, context, [](const kit::Json& row, const std::string& rowContext) {
    return globalInventoryPartFromRow(row, rowContext);
  });
}

kit::Future<void> updateConfirmedGlobalPart(std::shared_ptr<kit::backend::Client> client, kit::Json values,
                                            const GlobalPartId& partId, const char* refusal) {
  kit::backend::QueryResult result = co_await client->from(kGlobalPartsTable)
                                         .update(values)
                                         .eq("id", partId.value())
                                         .select()
                                         .maybeSingle()
                                         .execute();
  // An id that matches no row, such as g-404, is no error for the backend; the empty reply is the
  // only sign of it.
  if (result.data.isNull()) throw kit::StateError(refusal);
}

}  // namespace

kit::Future<std::vector<GlobalInventoryPart>> GlobalInventoryPartRepository::getAllForPlatformOwner() const {
  // The coroutine keeps its own reference to the client, so it does not need the repository after
  // the await.
  auto client = client_;
  kit::backend::FilterBuilder query = client->from(kGlobalPartsTable).select();
  query.order("name", {.ascending = false, .nullsFirst = false});
  kit::backend::QueryResult result = co_await query.execute();
  co_return globalPartsOf(result.data, kGlobalPartsTable);
}

kit::Future<std::vector<GlobalInventoryPart>> GlobalInventoryPartRepository::getActivePartsForOrganization(
    OrganizationId organizationId) const {
  auto client = client_;
  const std::string id = organizationId.value();
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", id);
  // The name is used twice: for the call and as the context of row errors.
  const std::string rpc = "get_active_global_inventory_parts_for_organization";
  const kit::Json reply = co_await client->rpc(rpc, params.build());
  co_return globalPartsOf(reply, rpc);
}

kit::Future<void> GlobalInventoryPartRepository::add(NewGlobalInventoryPart part) const {
  auto client = client_;
  co_await client->from(kGlobalPartsTable).insert(globalInventoryPartRecord(part)).execute();
}

kit::Future<void> GlobalInventoryPartRepository::update(GlobalInventoryPart part) const {
  return updateConfirmedGlobalPart(client_, globalInventoryPartRecord(part), part.id,
                                   "Global part update not confirmed");
}

// Sends the archive time alone, so the other columns keep their values. Archiving a part again
// writes a new time.
kit::Future<void> GlobalInventoryPartRepository::archive(GlobalPartId partId) const {
  kit::JsonObjectBuilder values;
  values.set("archived_at", archiveTimestampNow());
  return updateConfirmedGlobalPart(client_, values.build(), partId, "Global part archive not confirmed");
}

}  // namespace talvaris::inventory
