// The project part adapter.
#include "src/modules/project_parts/data/supabase_project_part_store.h"

#include <set>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/model/project_values.h"

namespace talvaris::project_parts {
namespace {

// Not sent with the request: it is a bound on the reply. A page of 50 parts is accepted and one of
// 51 is refused as a whole, not cut short.
constexpr std::size_t kPartPageLimit = 50;
constexpr std::size_t kHistoryLimit = 100;

// Makes the failure without throwing it. Its address is handed to the shared download and compare
// helpers, so that they raise this module's failure type.
std::exception_ptr partFailure(std::string code) {
  return std::make_exception_ptr(projects::ProjectFailure(std::move(code)));
}

// Takes its arguments by value because it is a coroutine: the frame has to own them while the call
// is suspended.
kit::Future<kit::Json> callPartRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                   kit::Json params) {
  // Outlives the try block so that the throw can stand after the handler. That throw is reached
  // through the catch alone, as a good reply returns from inside the try.
  std::string code;
  try {
    const kit::Json reply = co_await client->rpc(std::move(name), std::move(params));
    co_return adapterObject(reply, "Invalid part response");
  } catch (const kit::backend::BackendError& error) {
    // BackendError is the one type caught here. The FormatError for a reply that is no object
    // passes through unchanged and is not turned into a refusal.
    code = projectPartRefusalCodes().map(error.code());
  }
  throw projects::ProjectFailure(code);
}

// The part of a reply, of the asked organization and project (and part).
ProjectPart scopedPart(const kit::Json& value, const OrganizationId& organizationId,
                       const ProjectId& projectId, const std::optional<ProjectPartId>& partId) {
  // Parsing comes first, so a malformed part fails with the model's own message before any scope
  // is compared. Without a `partId`, as for a list item or a create command, any part of the
  // organization and project will do.
  ProjectPart part = ProjectPart::fromJson(adapterObject(value, "Invalid part response"));
  if (part.organizationId() != organizationId || part.projectId() != projectId ||
      (partId && part.partId() != *partId))
    throw kit::FormatError("Invalid part scope");
  return part;
}

// The kind is tested before asInt, so the text "1" is refused instead of being read as a number.
bool isSchemaOne(const kit::Json& value) {
  return value.kind() == kit::Json::Kind::integer && value.asInt() == 1;
}
bool isText(const kit::Json& value, const std::string& expected) {
  return value.isString() && value.asString() == expected;
}

}  // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. A code that is not listed, such as 23505, gives the last argument, projects.unavailable.
const RefusalCodeTable& projectPartRefusalCodes() {
  static const RefusalCodeTable table({{{"42501", "PGRST301"}, "projects.access_denied"},
                                       {{"40001", "PT409"}, "projects.revision_conflict"},
                                       {{"P5175"}, "parts.quota_unconfigured"},
                                       {{"P5176"}, "parts.quota_exceeded"},
                                       {{"P5180"}, "parts.cad_invalid_report"},
                                       {{"P5181"}, "parts.cad_blocked"},
                                       {{"P5182"}, "parts.cad_stale"},
                                       {{"22023", "22P02", "23514"}, "projects.invalid_input"}},
                                      "projects.unavailable");
  return table;
}

kit::Future<ProjectPartPage> SupabaseProjectPartStore::list(OrganizationId organizationId,
                                                            ProjectId projectId,
                                                            std::optional<ProjectPartId> afterId,
                                                            bool includeArchived) {
  const kit::Json params{{"organization_id_input", organizationId.value()},
                         {"project_id_input", projectId.value()},
                         {"after_id_input", idOrNull(afterId)},
                         {"include_archived_input", includeArchived}};
  const kit::Json reply = co_await callPartRpc(client_, "list_my_project_parts", params);
  // A reference into `reply`, which lives in the coroutine frame until the function ends.
  const kit::Json& parts = reply["parts"];
  if (!isSchemaOne(reply["schemaVersion"]) || !isText(reply["organizationId"], organizationId.value()) ||
      !isText(reply["projectId"], projectId.value()) || !parts.isArray())
    throw kit::FormatError("Invalid parts page");
  ProjectPartPage page;
  // Collects the ids to find repeats: part 1 sent twice gives two items but one id, and the sizes
  // differ below.
  std::set<ProjectPartId> ids;
  for (const kit::Json& item : parts.elements()) {
    page.items.push_back(scopedPart(item, organizationId, projectId, std::nullopt));
    ids.insert(page.items.back().partId());
  }
  const kit::Json& cursor = reply["nextCursor"];
  if (!cursor.isNull()) {
    // The order matters: emptiness is tested before back() is used. For a page of parts 1 and 2
    // the cursor must be part 2; part 1 would make the next request return to part 2.
    if (!cursor.isString() || !projects::isProjectUuid(cursor.asString()) || page.items.empty() ||
        cursor.asString() != page.items.back().partId())
      throw kit::FormatError("Invalid parts cursor");
    page.nextCursor = page.items.back().partId();
  }
  // Checked for a page with or without a cursor; both breaches are reported under the cursor's
  // message.
  if (page.items.size() > kPartPageLimit || ids.size() != page.items.size())
    throw kit::FormatError("Invalid parts cursor");
  co_return page;
}

kit::Future<ProjectPart> SupabaseProjectPartStore::command(ProjectPartCommand command) {
  // A missing part id is sent as null, and a payload that is no object as {}, so the RPC gets each
  // parameter in every case.
  const kit::Json params{
      {"organization_id_input", command.organizationId.value()},
      {"project_id_input", command.projectId.value()},
      {"part_id_input", idOrNull(command.partId)},
      {"expected_revision_input", command.expectedRevision},
      {"command_input", command.command},
      {"payload_input", command.payload.isObject() ? command.payload : kit::Json::object()},
      {"request_id_input", command.requestId}};
  const kit::Json reply = co_await callPartRpc(client_, "apply_my_project_part_command", params);
  // For a create command `partId` is empty, so the new part's id is accepted as it comes;
  // otherwise the reply must be the part that was named.
  co_return scopedPart(reply, command.organizationId, command.projectId, command.partId);
}

kit::Future<std::vector<ProjectPartVersion>> SupabaseProjectPartStore::history(OrganizationId organizationId,
                                                                               ProjectId projectId,
                                                                               ProjectPartId partId) {
  const kit::Json params{{"organization_id_input", organizationId.value()},
                         {"project_id_input", projectId.value()},
                         {"part_id_input", partId.value()}};
  const kit::Json reply = co_await callPartRpc(client_, "get_my_project_part_history", params);
  const kit::Json& versions = reply["versions"];
  // The length is tested before any version is read. One malformed version then fails the whole
  // history, so no partial list is returned.
  if (!isSchemaOne(reply["schemaVersion"]) || !isText(reply["partId"], partId.value()) ||
      !versions.isArray() || versions.size() > kHistoryLimit)
    throw kit::FormatError("Invalid part history");
  std::vector<ProjectPartVersion> read;
  for (const kit::Json& version : versions.elements())
    read.push_back(ProjectPartVersion::fromJson(adapterObject(version, "Invalid part response")));
  co_return read;
}

kit::Future<ProjectPartFile> SupabaseProjectPartStore::download(ProjectPartDownload download) {
  return downloadPartResult(client_, std::move(download), &partFailure);
}

kit::Future<ProjectCadReport> SupabaseProjectPartStore::compareCad(ProjectCadComparison comparison) {
  // The namespace is needed: a bare compareCad would find this member function first and not the
  // shared helper.
  return talvaris::compareCad(client_, std::move(comparison), &partFailure);
}

}  // namespace talvaris::project_parts
