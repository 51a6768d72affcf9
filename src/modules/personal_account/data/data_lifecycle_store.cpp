// The data lifecycle store over its RPCs and the data-lifecycle-files function.
#include "src/modules/personal_account/data/data_lifecycle_store.h"

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/json/readers.h"
#include "kit/text/safe_file_name.h"
#include "kit/text/uuid_text.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/core/backend_client_provider.h"

namespace talvaris::personal_account {

namespace {

// Turns each data lifecycle operation into one backend call and checks the reply before handing it
// on. The store's methods build the parameters and pass them with the client to a coroutine in
// this namespace, which awaits the call and reads the reply into cases, organizations, raw rows or
// bytes. The remaining functions list the export domains and turn received records into files to
// save. An absent scope, meaning the personal account, is sent as an explicit null.
kit::Json scopeJson(const DataLifecycleScope& scope) {
  return scope ? kit::Json(scope->value()) : kit::Json(nullptr);
}

// An absent value becomes JSON null instead of being left out, so the parameter is present on a
// first page too.
kit::Json optionalJson(const std::optional<std::string>& text) {
  return text ? kit::Json(*text) : kit::Json(nullptr);
}

// Refuses a reply that is not an array or holds anything but objects, so callers can read members
// without checking the shape again. An empty array gives an empty list.
std::vector<kit::Json> lifecycleObjects(const kit::Json& reply, std::string_view context) {
  kit::json::asArray(reply, context);
  std::vector<kit::Json> rows;
  std::size_t index = 0;
  for (const kit::Json& row : reply.elements()) {
    // The position goes into the error text: a bad third row is reported as "data lifecycle
    // cases[2]".
    kit::json::asObject(row, std::string(context) + "[" + std::to_string(index++) + "]");
    rows.push_back(row);
  }
  return rows;
}

// Like the other coroutines here, takes the client by value: the coroutine's own copy keeps the
// client alive across the await, even if the store is destroyed meanwhile.
kit::Future<std::vector<DataLifecycleOrganization>> lifecycleOrganizationsCall(
    std::shared_ptr<kit::backend::Client> client) {
  const kit::Json reply = co_await client->rpc("list_my_data_lifecycle_organizations", kit::Json::object());
  std::vector<DataLifecycleOrganization> organizations;
  for (const kit::Json& row : lifecycleObjects(reply, "data lifecycle organizations")) {
    constexpr std::string_view context = "data lifecycle organization";
    organizations.push_back({.archived = kit::json::requiredBool(row, "archived", context),
                             .id = rowId<OrganizationId>(row, "id", context),
                             .name = kit::json::requiredText(row, "name", context)});
  }
  co_return organizations;
}

// One unreadable row fails the entire page; no shortened list is returned.
kit::Future<std::vector<DataLifecycleCase>> lifecycleCasesCall(std::shared_ptr<kit::backend::Client> client,
                                                               kit::Json params) {
  const kit::Json reply = co_await client->rpc("list_my_confirmed_data_lifecycle_cases", std::move(params));
  std::vector<DataLifecycleCase> cases;
  for (const kit::Json& row : lifecycleObjects(reply, "data lifecycle cases"))
    cases.push_back(readDataLifecycleCase(row));
  co_return cases;
}

// Shared by prepare and confirm, whose replies are a single case object and not an array.
kit::Future<DataLifecycleCase> lifecycleCaseCall(std::shared_ptr<kit::backend::Client> client,
                                                 std::string name, kit::Json params) {
  const kit::Json reply = co_await client->rpc(std::move(name), std::move(params));
  co_return readDataLifecycleCase(reply);
}

kit::Future<std::vector<kit::Json>> lifecycleRowsCall(std::shared_ptr<kit::backend::Client> client,
                                                      std::string name, kit::Json params) {
  // The name is copied here, not moved, because it is needed again after the await as the context
  // for errors.
  const kit::Json reply = co_await client->rpc(name, std::move(params));
  co_return lifecycleObjects(reply, name);
}

kit::Future<kit::Json> lifecycleExportCall(std::shared_ptr<kit::backend::Client> client, kit::Json params) {
  const kit::Json reply = co_await client->rpc("get_my_data_lifecycle_account_export", std::move(params));
  // Checks the outer shape alone; the members go through as received, since the export is written
  // to a file and not interpreted.
  kit::json::asObject(reply, "data lifecycle account export");
  co_return reply;
}

kit::Future<std::string> lifecycleDownloadCall(std::shared_ptr<kit::backend::Client> client,
                                               kit::backend::FunctionInvokeOptions options) {
  const kit::backend::FunctionResponse response =
      co_await client->invoke("data-lifecycle-files", std::move(options));
  // Without this check a structured answer, such as a JSON message, would be saved as if it were
  // the document.
  if (response.kind != kit::backend::FunctionBodyKind::bytes) {
    throw kit::FormatError("data-lifecycle-files: the answer is not a file");
  }
  co_return response.body;
}

void requireUuidHeader(std::string_view name, const std::string& value) {
  if (!kit::isUuid(value)) throw kit::ArgumentError(std::string(name) + " must be a UUID");
}

}  // namespace

// The wire words must match the kActions table in readDataLifecycleCase, which reads them back.
std::string_view dataLifecycleActionInput(DataLifecycleAction action) {
  return action == DataLifecycleAction::erase ? "erase" : "return";
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The entries hold string views, so new ones must point to text that lives as long, as
// literals do.
const std::vector<DataLifecycleExportDomain>& personalDataLifecycleDomains() {
  static const std::vector<DataLifecycleExportDomain> domains = {
      {"personal-identity", false, "dataLifecycleIdentityHistory"},
      {"personal-drafts", false, "dataLifecyclePersonalDrafts"},
  };
  return domains;
}

// A domain name alone is not unique: the four document domains appear twice, once for their
// history (false) and once for their stored files (true). Look entries up by both values;
// project-documents, for example, has two labels.
const std::vector<DataLifecycleExportDomain>& organizationDataLifecycleDomains() {
  static const std::vector<DataLifecycleExportDomain> domains = {
      {"project-records", false, "dataLifecycleProjectRecords"},
      {"workforce-records", false, "dataLifecycleWorkforceRecords"},
      {"service-records", false, "dataLifecycleServiceRecords"},
      {"inventory-records", false, "dataLifecycleInventoryRecords"},
      {"rental-records", false, "dataLifecycleRentalRecords"},
      {"customer-cards", false, "dataLifecycleCustomerCards"},
      {"customer-cases", false, "dataLifecycleCustomerCases"},
      {"customer-case-messages", false, "dataLifecycleCaseMessages"},
      {"projects", false, "dataLifecycleProjectHistory"},
      {"project-documents", false, "dataLifecycleProjectDocumentHistory"},
      {"customer-case-documents", false, "dataLifecycleCaseDocumentHistory"},
      {"worker-documents", false, "dataLifecycleWorkerDocumentHistory"},
      {"resource-documents", false, "dataLifecycleResourceDocumentHistory"},
      {"project-documents", true, "dataLifecycleProjectFiles"},
      {"customer-case-documents", true, "dataLifecycleCaseFiles"},
      {"worker-documents", true, "dataLifecycleWorkerFiles"},
      {"resource-documents", true, "dataLifecycleResourceFiles"},
  };
  return domains;
}

DataLifecycleCase readDataLifecycleCase(const kit::Json& row) {
  constexpr std::string_view context = "data lifecycle case";
  kit::json::asObject(row, context);
  // An action outside this table is refused, as there is no sensible default between returning and
  // erasing data.
  static constexpr kit::json::WireName<DataLifecycleAction> kActions[] = {
      {"return", DataLifecycleAction::returnData}, {"erase", DataLifecycleAction::erase}};
  DataLifecycleCase dataCase{.id = rowId<DataLifecycleCaseId>(row, "caseId", context)};
  dataCase.revision = kit::json::requiredInt(row, "revision", context);
  dataCase.action = kit::json::enumByWire(row, "action", context, kActions);
  // Kept as text and not matched against a list, so a status unknown to this code does not make
  // the case unreadable.
  dataCase.status = kit::json::requiredText(row, "status", context);
  // A date or null; a row without the member is refused, not read as having no deadline.
  if (!row.contains("dueAt")) throw kit::FormatError(std::string(context) + ": dueAt is required");
  // A null leaves dueAt empty, which means no deadline.
  if (const auto due = kit::json::optionalText(row, "dueAt", context)) {
    try {
      dataCase.dueAt = kit::parseIso8601(*due);
    } catch (const std::exception&) {
      // Whatever the date parser throws becomes a FormatError, so a bad date is reported like the
      // other faults in a row.
      throw kit::FormatError(std::string(context) + ": dueAt must be an ISO-8601 date-time");
    }
  }
  return dataCase;
}

DataLifecycleSavedFile dataLifecycleAccountFile(const kit::Json& exportObject) {
  return {.fileName = "talvaris-account.json", .bytes = kit::json::pretty(exportObject, 2)};
}

DataLifecycleSavedFile dataLifecycleHistoryFile(std::string_view domain,
                                                const std::vector<kit::Json>& records) {
  // Checked first because front() on an empty vector is undefined behaviour.
  if (records.empty()) throw kit::ArgumentError("a history file needs at least one record");
  const kit::Json& first = records.front();
  const kit::Json revision = first["revision"];
  // The first record names the file: domain projects, record r7 and revision 4 end the name in
  // "-projects-r7-4.json". Pages that start at different records therefore get different names,
  // unless the fallback below is used.
  const std::string name = "talvaris-" + std::string(domain) + "-" +
                           std::string(first["recordId"].asString()) + "-" +
                           std::to_string(revision.asInt()) + ".json";
  kit::JsonArrayBuilder list;
  // Records keep the order in which they were received.
  for (const kit::Json& record : records) list.push(record);
  kit::JsonObjectBuilder content;
  content.set("formatVersion", 1);
  content.set("domain", std::string(domain));
  content.set("records", list.build());
  // Built from backend ids: the whole name must be safe, not just its last part.
  return {.fileName = kit::isSafeFileName(name) ? name : std::string("talvaris-history.json"),
          .bytes = kit::json::pretty(content.build(), 2)};
}

DataLifecycleSavedFile dataLifecycleDocumentFile(std::string_view fileName, std::string bytes) {
  return {.fileName = kit::safeFileName(fileName, "document.bin"), .bytes = std::move(bytes)};
}

SupabaseDataLifecycleStore::SupabaseDataLifecycleStore(std::shared_ptr<kit::backend::Client> client)
    : client_(std::move(client)) {}

kit::Future<std::vector<DataLifecycleOrganization>> SupabaseDataLifecycleStore::organizations() {
  return lifecycleOrganizationsCall(client_);
}

kit::Future<std::vector<DataLifecycleCase>> SupabaseDataLifecycleStore::cases(
    DataLifecycleScope scope, std::optional<DataLifecycleCaseId> afterId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", scopeJson(scope));
  // Null asks for the first page; otherwise this is the id of the last case already held.
  params.set("after_id_input", idOrNull(afterId));
  return lifecycleCasesCall(client_, params.build());
}

// The request id comes from the caller and is passed on unchanged. None is generated here, so a
// caller that repeats a request decides whether it keeps the same id.
kit::Future<DataLifecycleCase> SupabaseDataLifecycleStore::prepare(DataLifecycleScope scope,
                                                                   DataLifecycleAction action,
                                                                   std::string requestId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", scopeJson(scope));
  params.set("action_input", std::string(dataLifecycleActionInput(action)));
  params.set("request_id_input", std::move(requestId));
  return lifecycleCaseCall(client_, "prepare_my_data_lifecycle_case", params.build());
}

kit::Future<DataLifecycleCase> SupabaseDataLifecycleStore::confirm(DataLifecycleScope scope,
                                                                   DataLifecycleCase dataCase) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", scopeJson(scope));
  params.set("case_id_input", dataCase.id.value());
  // Sends the revision from the case the caller holds, not a newly read one, so the backend can
  // tell whether the person confirmed what they saw.
  params.set("expected_revision_input", dataCase.revision);
  return lifecycleCaseCall(client_, "confirm_my_data_lifecycle_case", params.build());
}

kit::Future<std::vector<kit::Json>> SupabaseDataLifecycleStore::history(
    DataLifecycleScope scope, DataLifecycleCaseId caseId, std::string domain,
    std::optional<std::string> afterRecordId, std::optional<std::int64_t> afterRevision) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", scopeJson(scope));
  params.set("case_id_input", caseId.value());
  params.set("domain_input", std::move(domain));
  // The two cursor values belong together, since a record can have several revisions: after a page
  // ending at record r7, revision 4, pass both. Both empty starts from the beginning.
  params.set("after_record_id_input", optionalJson(afterRecordId));
  params.set("after_revision_input", afterRevision ? kit::Json(*afterRevision) : kit::Json(nullptr));
  return lifecycleRowsCall(client_, "list_my_data_lifecycle_history", params.build());
}

// Takes an organization id and not a scope, in line with the personal domains, none of which has
// files.
kit::Future<std::vector<kit::Json>> SupabaseDataLifecycleStore::files(
    OrganizationId organizationId, DataLifecycleCaseId caseId, std::string domain,
    std::optional<DataLifecycleFileVersionId> afterVersionId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("case_id_input", caseId.value());
  params.set("domain_input", std::move(domain));
  params.set("after_version_id_input", idOrNull(afterVersionId));
  return lifecycleRowsCall(client_, "list_my_data_lifecycle_files", params.build());
}

// An ordinary function, not a coroutine, so the ids are checked at once and the request starts
// only if they pass.
kit::Future<std::string> SupabaseDataLifecycleStore::downloadFile(OrganizationId organizationId,
                                                                  DataLifecycleCaseId caseId,
                                                                  std::string domain,
                                                                  DataLifecycleFileVersionId versionId) {
  try {
    requireUuidHeader("x-case-id", caseId.value());
    requireUuidHeader("x-version-id", versionId.value());
  } catch (...) {
    // Hands the error back through the future, so callers deal with a bad id and a failed download
    // in the same place.
    return kit::Future<std::string>::failed(std::current_exception());
  }
  // The request is described by its headers alone; no body is set.
  kit::backend::FunctionInvokeOptions options;
  options.method = "POST";
  options.headers.set("x-organization-id", organizationId.value());
  options.headers.set("x-case-id", caseId.value());
  options.headers.set("x-document-domain", domain);
  options.headers.set("x-version-id", versionId.value());
  return lifecycleDownloadCall(client_, std::move(options));
}

// Needs no organization, as the export covers the personal account.
kit::Future<kit::Json> SupabaseDataLifecycleStore::accountExport(DataLifecycleCaseId caseId) {
  return lifecycleExportCall(client_, kit::Json{{"case_id_input", caseId.value()}});
}

// Exposes the store as its interface, so users do not depend on the backend class and another
// implementation can be put in its place. The client is watched, which ties the store to the
// client currently provided.
const kit::Provider<std::shared_ptr<DataLifecycleStore>> dataLifecycleStoreProvider =
    kit::Provider<std::shared_ptr<DataLifecycleStore>>([](kit::Ref& ref) {
      return std::shared_ptr<DataLifecycleStore>(
          std::make_shared<SupabaseDataLifecycleStore>(ref.watch(backendClientProvider)));
    }).named("dataLifecycleStoreProvider");

}  // namespace talvaris::personal_account
