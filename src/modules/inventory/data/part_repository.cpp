// PartRepository over the table `parts`.
#include "src/modules/inventory/data/part_repository.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "src/backend_adapters/row_reader.h"
#include "src/core/write_failure.h"
#include "src/modules/inventory/data/inventory_rows.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"

namespace talvaris::inventory {
namespace {

// Reads and writes an organization's parts through one shared backend client. The two single-part
// lookups differ only in the column and archive filter they give readOnePart, and both they and
// the list read turn rows into parts through partOfOrganization. Adding and updating hand backend
// errors to throwPartWriteFailure, while reads and archiving let them pass through unchanged. An
// update or archive asks for the changed row back and takes its absence as failure; an insert
// counts as done when no error is thrown.
constexpr const char* kPartsContext = "parts";

// The queries already filter by organization; this checks the reply as well, so a query that lost
// its filter would fail here instead of handing another organization's part to the caller.
Part partOfOrganization(const kit::Json& row, const std::string& context,
                        const OrganizationId& organizationId) {
  Part part = partFromRow(row, context);
  requireRowOrganization(part.serviceCompanyId, organizationId, context);
  return part;
}

// The parameters are taken by value because the coroutine frame must own them across the co_await;
// references to a caller's temporaries would dangle. `column` must be a column of `parts` that
// picks out one row together with the organization and the archive filter.
kit::Future<std::optional<Part>> readOnePart(std::shared_ptr<kit::backend::Client> client, std::string column,
                                             std::string value, OrganizationId organizationId,
                                             ArchiveFilter archive) {
  kit::backend::FilterBuilder query =
      client->from("parts").select().eq(column, value).eq("service_company_id", organizationId.value());
  applyArchiveFilter(query, archive);
  kit::backend::QueryResult result = co_await query.maybeSingle().execute();
  // No match is a normal answer and must be caught before conversion, since partFromRow needs a
  // row.
  if (result.data.isNull()) co_return std::nullopt;
  co_return partOfOrganization(result.data, kPartsContext, organizationId);
}

// A refused part write, keyed by the row its screen shows: a duplicate code's, else the write's own
// `fallbackKey`; the backend's own refusal about a supplier or a global part names no row of ours.
[[noreturn]] void throwPartWriteFailure(const kit::backend::BackendError& error, const char* fallbackKey) {
  const std::string& message = error.message();
  const bool duplicate = message.find("duplicate") != std::string::npos || error.code() == "23505";
  // polish-wire: words of the backend's own refusals
  const bool ownText =
      message.find("globalna") != std::string::npos || message.find("Dostawca") != std::string::npos;
  std::optional<std::string> key;
  // Duplicate is tested first, so a message that holds both "duplicate" and "Dostawca" still gets
  // the duplicate key.
  if (duplicate) {
    key = "partDuplicateCode";
  } else if (!ownText) {
    key = fallbackKey;
  }
  // Denial outranks the other outcomes but keeps the key chosen above: code "42501" with
  // "globalna" in the message is a denial without a key, not an invalid write.
  if (error.code() == "42501" || error.code() == "PGRST301")
    throw OrganizationWriteDeniedFailure(std::move(key));
  if (duplicate) throw WriteFailure(WriteOutcome::conflict, std::move(key));
  throw WriteFailure(ownText ? WriteOutcome::invalid : WriteOutcome::unavailable, std::move(key));
}

}  // namespace

kit::Future<std::vector<Part>> PartRepository::getForOrganization(OrganizationId organizationId) const {
  // The local copy keeps the client alive across the co_await; from here on the coroutine no
  // longer touches `this`. The other methods that copy client_ rely on the same.
  auto client = client_;
  kit::backend::FilterBuilder query =
      client->from("parts").select().eq("service_company_id", organizationId.value());
  applyArchiveFilter(query, ArchiveFilter::active);
  query.order("name", {.ascending = false, .nullsFirst = false});
  kit::backend::QueryResult result = co_await query.execute();
  co_return rowsOf(result.data, kPartsContext,
                   [&organizationId](const kit::Json& row, const std::string& context) {
                     return partOfOrganization(row, context, organizationId);
                   });
}

kit::Future<std::optional<Part>> PartRepository::getByIdForOrganization(PartId partId,
                                                                        OrganizationId organizationId) const {
  return readOnePart(client_, "id", partId.value(), std::move(organizationId), ArchiveFilter::any);
}

kit::Future<std::optional<Part>> PartRepository::getByGlobalPartIdForOrganization(
    GlobalPartId globalPartId, OrganizationId organizationId) const {
  return readOnePart(client_, "global_part_id", globalPartId.value(), std::move(organizationId),
                     ArchiveFilter::active);
}

kit::Future<void> PartRepository::addPart(OrganizationId organizationId, NewPart part) const {
  auto client = client_;
  // The organization comes from the argument, not from the new part.
  const kit::Json record = partInsertRecord(part, organizationId);
  try {
    co_await client->from("parts").insert(record).execute();
  } catch (const kit::backend::BackendError& error) {
    throwPartWriteFailure(error, "partCouldNotAddedInventory");
  }
}

kit::Future<void> PartRepository::updatePart(Part part) const {
  auto client = client_;
  const std::string id = part.serviceCompanyId.value();
  // Declared outside the try so that the confirmation check can follow the catch, apart from the
  // translation of backend errors.
  kit::backend::QueryResult result;
  try {
    result = co_await client->from("parts")
                 .update(partUpdateRecord(part))
                 .eq("id", part.id.value())
                 .eq("service_company_id", id)
                 .select()
                 .maybeSingle()
                 .execute();
  } catch (const kit::backend::BackendError& error) {
    throwPartWriteFailure(error, "partCouldNotSaved");
  }
  if (result.data.isNull()) throw kit::StateError("Part update not confirmed");
}

kit::Future<void> PartRepository::archivePart(PartId partId, OrganizationId organizationId) const {
  auto client = client_;
  const std::string id = organizationId.value();
  kit::JsonObjectBuilder values;
  // Archiving only stamps the row, which stays in the table: getForOrganization then leaves it
  // out, while getByIdForOrganization still finds it.
  values.set("archived_at", archiveTimestampNow());
  kit::backend::QueryResult result = co_await client->from("parts")
                                         .update(values.build())
                                         .eq("id", partId.value())
                                         .eq("service_company_id", id)
                                         .select()
                                         .maybeSingle()
                                         .execute();
  if (result.data.isNull()) throw kit::StateError("Part archive not confirmed");
}

}  // namespace talvaris::inventory
