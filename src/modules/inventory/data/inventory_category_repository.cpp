// InventoryCategoryRepository over the table `inventory_categories`.
#include "src/modules/inventory/data/inventory_category_repository.h"

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "src/backend_adapters/row_reader.h"
#include "src/modules/inventory/data/inventory_rows.h"

namespace talvaris::inventory {
namespace {

// Reads and writes one organization's categories through the backend client, with the organization
// id as a filter on reads, updates and archives and as a column on inserts. Rows that come back
// from a read are parsed and then checked again for their organization, so a reply that strays
// from the filter fails instead of reaching the caller. Update and archive share one helper that
// asks for the changed row back and throws when there is none; an insert asks for no row.
constexpr const char* kCategoriesContext = "inventory_categories";

// Parsing comes first because the check needs the typed serviceCompanyId; a row of another
// organization throws here, and one such row fails the whole list read.
InventoryCategory categoryOfOrganization(const kit::Json& row, const std::string& context,
                                         const OrganizationId& organizationId) {
  InventoryCategory category = inventoryCategoryFromRow(row, context);
  requireRowOrganization(category.serviceCompanyId, organizationId, context);
  return category;
}

// The client and ids are taken by value so they live in the coroutine frame across the await. The
// refusal stays a bare pointer, so callers must pass text that outlives the future, such as a
// literal.
kit::Future<void> updateConfirmedCategory(std::shared_ptr<kit::backend::Client> client, kit::Json values,
                                          InventoryCategoryId categoryId, std::string organizationId,
                                          const char* refusal) {
  kit::backend::QueryResult result = co_await client->from("inventory_categories")
                                         .update(values)
                                         .eq("id", categoryId.value())
                                         .eq("service_company_id", organizationId)
                                         .select()
                                         .maybeSingle()
                                         .execute();
  // An update that matches no row is no backend error: it comes back as null, for an unknown id as
  // for an id of another organization.
  if (result.data.isNull()) throw kit::StateError(refusal);
}

}  // namespace

kit::Future<std::vector<InventoryCategory>> InventoryCategoryRepository::getForOrganization(
    OrganizationId organizationId) const {
  // The local copy keeps the client alive through the await even if the repository is destroyed
  // meanwhile.
  auto client = client_;
  kit::backend::FilterBuilder query =
      client->from("inventory_categories").select().eq("service_company_id", organizationId.value());
  applyArchiveFilter(query, ArchiveFilter::active);
  // PostgreSQL puts nulls first in a descending sort unless told otherwise.
  query.order("name", {.ascending = false, .nullsFirst = false});
  kit::backend::QueryResult result = co_await query.execute();
  co_return rowsOf(result.data, kCategoriesContext,
                   [&organizationId](const kit::Json& row, const std::string& context) {
                     return categoryOfOrganization(row, context, organizationId);
                   });
}

kit::Future<std::optional<InventoryCategory>> InventoryCategoryRepository::getByIdForOrganization(
    InventoryCategoryId categoryId, OrganizationId organizationId) const {
  auto client = client_;
  kit::backend::QueryResult result = co_await client->from("inventory_categories")
                                         .select()
                                         .eq("id", categoryId.value())
                                         .eq("service_company_id", organizationId.value())
                                         .maybeSingle()
                                         .execute();
  // No archive filter is set above, so null means no such id in this organization, and an archived
  // category is still returned.
  if (result.data.isNull()) co_return std::nullopt;
  co_return categoryOfOrganization(result.data, kCategoriesContext, organizationId);
}

kit::Future<void> InventoryCategoryRepository::addCategory(OrganizationId organizationId,
                                                           NewInventoryCategory category) const {
  auto client = client_;
  kit::JsonObjectBuilder record;
  record.set("service_company_id", organizationId.value());
  record.set("name", trimmedText(category.name));
  record.set("description", optionalTextForWrite(category.description));
  co_await client->from("inventory_categories").insert(record.build()).execute();
}

kit::Future<void> InventoryCategoryRepository::updateCategory(InventoryCategory category) const {
  // The organization is left out of the values and serves as a filter, so an update can't move a
  // category.
  kit::JsonObjectBuilder record;
  record.set("name", trimmedText(category.name));
  record.set("description", optionalTextForWrite(category.description));
  return updateConfirmedCategory(client_, record.build(), category.id, category.serviceCompanyId.value(),
                                 "Category update not confirmed");
}

kit::Future<void> InventoryCategoryRepository::archiveCategory(InventoryCategoryId categoryId,
                                                               OrganizationId organizationId) const {
  const std::string id = organizationId.value();
  kit::JsonObjectBuilder values;
  values.set("archived_at", archiveTimestampNow());
  return updateConfirmedCategory(client_, values.build(), std::move(categoryId), id,
                                 "Category archive not confirmed");
}

}  // namespace talvaris::inventory
