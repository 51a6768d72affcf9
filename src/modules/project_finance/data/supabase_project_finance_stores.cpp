// The finance and materials adapters.
#include "src/modules/project_finance/data/supabase_project_finance_stores.h"

#include <set>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/time/date_time.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/model/project_values.h"

namespace talvaris::project_finance {
namespace {

using projects::ProjectFailure;

// A missing member arrives as a null pointer and fails here like a wrong value. The kind is tested
// before asInt, so the string "1" is refused too.
bool isAdapterSchemaOne(const kit::Json* value) {
  return value != nullptr && value->kind() == kit::Json::Kind::integer && value->asInt() == 1;
}

// The match is exact text with no case folding or trimming, so an id must come back spelled as
// OrganizationId or ProjectId spells it. A missing member or a non-string fails.
bool isAdapterText(const kit::Json* value, std::string_view expected) {
  return value != nullptr && value->isString() && value->asString() == expected;
}

// An absent member and an explicit JSON null mean the same to the callers: no next page, or no
// event in a history version. After a false result the pointer can be dereferenced.
bool isAdapterNull(const kit::Json* value) {
  return value == nullptr || value->isNull();
}

// An absent cursor is still sent, as an explicit null, so the parameter set of the RPC has the
// same names on the first page and on later ones.
kit::Json revisionOrNull(const std::optional<std::int64_t>& value) {
  return value ? kit::Json(*value) : kit::Json(nullptr);
}

// An object reply; refusals by the finance table.
kit::Future<kit::Json> callFinanceRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                      kit::Json params) {
  // Declared outside the try so that the mapped code survives the handler and the failure is
  // raised after the backend error has been dropped.
  std::string code;
  try {
    const kit::Json reply = co_await client->rpc(std::move(name), std::move(params));
    // A reply that is not an object fails as a FormatError, which the handler below does not
    // catch. Malformed replies therefore stay distinct from refusals, which become ProjectFailure.
    co_return financeObject(reply);
  } catch (const kit::backend::BackendError& error) {
    // The table turns the backend's code into one of the project codes, for example 40001 into
    // projects.revision_conflict. An unlisted code becomes projects.unavailable, so callers do not
    // meet raw backend codes here.
    code = projectFinanceRefusalCodes().map(error.code());
  }
  // Reached only through the handler, because the success path has already returned.
  throw ProjectFailure(code);
}

// Same flow as callFinanceRpc but with the material table. The choice matters for P5181 and P5182,
// which have their own materials codes here and would fall to projects.unavailable in the finance
// table.
kit::Future<kit::Json> callMaterialRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                       kit::Json params) {
  std::string code;
  try {
    const kit::Json reply = co_await client->rpc(std::move(name), std::move(params));
    co_return adapterObject(reply, "Invalid material response");
  } catch (const kit::backend::BackendError& error) {
    code = projectMaterialRefusalCodes().map(error.code());
  }
  throw ProjectFailure(code);
}

// Both ids must match the request. A reply for another organization or project is a format error
// and not a refusal, since the backend did answer.
void requireFinanceScope(const ProjectFinanceTerms& terms, const OrganizationId& organizationId,
                         const ProjectId& projectId) {
  if (terms.organizationId != organizationId || terms.projectId != projectId)
    throw kit::FormatError("Finance scope mismatch");
}

// Checks the envelope around a material reply; the items inside are checked one by one by
// scopedMaterial and scopedEvent. Passing nullopt as the material id leaves out that one
// comparison, for replies whose envelope is not tied to a single material.
void requireMaterialPageScope(const kit::Json& reply, const OrganizationId& organizationId,
                              const ProjectId& projectId,
                              const std::optional<ProjectMaterialId>& materialId) {
  if (!isAdapterSchemaOne(reply.find("schemaVersion")) ||
      !isAdapterText(reply.find("organizationId"), organizationId.value()) ||
      !isAdapterText(reply.find("projectId"), projectId.value()) ||
      (materialId && !isAdapterText(reply.find("materialId"), materialId->value())))
    throw kit::FormatError("Invalid material page scope");
}

// Parses one material and ties it to the request. With nullopt as the id, any material of the
// right organization and project passes, which is what a list needs, or a command sent without a
// material id.
ProjectMaterial scopedMaterial(const kit::Json& value, const OrganizationId& organizationId,
                               const ProjectId& projectId,
                               const std::optional<ProjectMaterialId>& materialId) {
  // Parsing comes first, so a malformed material is reported by its own parse error before its
  // scope is looked at.
  ProjectMaterial material = ProjectMaterial::fromJson(materialObject(value));
  if (material.organizationId != organizationId || material.projectId != projectId ||
      (materialId && material.materialId != *materialId))
    throw kit::FormatError("Invalid material scope");
  return material;
}

// The material id is compared on each call, while the event id is optional: lists pass nullopt,
// and a command that names an event gets that same event back or fails.
ProjectMaterialEvent scopedEvent(const kit::Json& value, const OrganizationId& organizationId,
                                 const ProjectId& projectId, const ProjectMaterialId& materialId,
                                 const std::optional<ProjectMaterialEventId>& eventId) {
  ProjectMaterialEvent event = ProjectMaterialEvent::fromJson(materialObject(value));
  if (event.organizationId != organizationId || event.projectId != projectId ||
      event.materialId != materialId || (eventId && event.eventId != *eventId))
    throw kit::FormatError("Invalid material event scope");
  return event;
}

// The cursor is the last item's id, exactly as sent.
template <class Id>
std::optional<Id> materialCursor(const kit::Json& reply, const std::vector<Id>& ids) {
  // A set drops repeats, so a size difference reveals a duplicate: ids 1, 1 give a set of one
  // against a list of two, and the page is refused.
  const std::set<Id> distinct(ids.begin(), ids.end());
  const kit::Json* next = reply.find("nextCursor");
  // This runs before the null cursor is accepted, so the last page is held to the size limit and
  // to distinct ids as well. A page of exactly kMaterialPageLimit items passes.
  if (ids.size() > kMaterialPageLimit || distinct.size() != ids.size())
    throw kit::FormatError("Invalid material page cursor");
  // No cursor means that the listing ends with this page.
  if (isAdapterNull(next)) return std::nullopt;
  // The order of the tests matters: isString guards asString, and ids.empty() guards back(), which
  // is undefined on an empty vector. For items 1, 2 the cursor 2 passes and the cursor 1 fails,
  // since paging on from 1 would repeat item 2.
  if (!next->isString() || !projects::isProjectUuid(next->asString()) || ids.empty() ||
      ids.back() != next->asString())
    throw kit::FormatError("Invalid material page cursor");
  return ids.back();
}

}  // namespace

// The table is a function-local static, built once on first use and shared by later calls, so the
// returned reference stays valid. The codes are PostgreSQL SQLSTATEs, apart from PGRST301, which
// comes from PostgREST.
const RefusalCodeTable& projectFinanceRefusalCodes() {
  static const RefusalCodeTable table({{{"42501", "PGRST301"}, "projects.access_denied"},
                                       {{"40001"}, "projects.revision_conflict"},
                                       {{"22023", "22P02", "23514"}, "projects.invalid_input"}},
                                      "projects.unavailable");
  return table;
}

// Beyond the finance table this one knows P5181 and P5182, and it counts the PostgreSQL date
// errors 22007 and 22008 as invalid input. The same date errors in a finance call end as
// projects.unavailable.
const RefusalCodeTable& projectMaterialRefusalCodes() {
  static const RefusalCodeTable table(
      {{{"42501", "PGRST301"}, "projects.access_denied"},
       {{"40001"}, "projects.revision_conflict"},
       {{"P5181"}, "materials.insufficient_quantity"},
       {{"P5182"}, "materials.unit_locked"},
       {{"22023", "22P02", "22007", "22008", "23514"}, "projects.invalid_input"}},
      "projects.unavailable");
  return table;
}

// Reads the overview and returns it once the terms inside it are shown to belong to the requested
// organization and project.
kit::Future<ProjectFinanceOverview> SupabaseProjectFinanceStore::overview(OrganizationId organizationId,
                                                                          ProjectId projectId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("project_id_input", projectId.value());
  kit::Json request = params.build();
  const kit::Json reply =
      co_await callFinanceRpc(client_, "get_my_project_finance_overview", std::move(request));
  ProjectFinanceOverview overview = ProjectFinanceOverview::fromJson(reply);
  requireFinanceScope(overview.terms, organizationId, projectId);
  co_return overview;
}

// Writes new terms against the revision the caller last saw; 0 stands for a project without terms
// yet, so the first save has to come back as revision 1.
kit::Future<ProjectFinanceTerms> SupabaseProjectFinanceStore::setTerms(std::int64_t expectedRevision,
                                                                       OrganizationId organizationId,
                                                                       kit::Json payload, ProjectId projectId,
                                                                       std::string requestId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("project_id_input", projectId.value());
  params.set("expected_revision_input", expectedRevision);
  // The payload is moved into the request and is empty-handed from here on; nothing below may read
  // it.
  params.set("payload_input", std::move(payload));
  params.set("request_id_input", std::move(requestId));
  kit::Json request = params.build();
  const kit::Json reply =
      co_await callFinanceRpc(client_, "apply_my_project_finance_terms", std::move(request));
  ProjectFinanceTerms terms = ProjectFinanceTerms::fromJson(reply);
  requireFinanceScope(terms, organizationId, projectId);
  // A successful save advances the revision by exactly one. With 3 expected, a reply of 4 is
  // accepted and a reply of 5 is refused, because it would not be the version this call produced.
  if (terms.revision != expectedRevision + 1) throw kit::FormatError("Finance revision mismatch");
  co_return terms;
}

// Fetches one page of terms, newest first, strictly below beforeRevision; nullopt starts at the
// newest version.
kit::Future<ProjectFinanceHistory> SupabaseProjectFinanceStore::history(
    std::optional<std::int64_t> beforeRevision, OrganizationId organizationId, ProjectId projectId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("project_id_input", projectId.value());
  params.set("before_revision_input", revisionOrNull(beforeRevision));
  kit::Json request = params.build();
  const kit::Json reply =
      co_await callFinanceRpc(client_, "get_my_project_finance_history", std::move(request));
  // The pointer refers into reply, so reply has to stay alive until the loop below is done.
  const kit::Json* versions = reply.find("versions");
  // The finance envelope is checked here in one go, with the null and array tests last, so that
  // the loop may use versions without further guards.
  if (!isAdapterSchemaOne(reply.find("schemaVersion")) ||
      !isAdapterText(reply.find("organizationId"), organizationId.value()) ||
      !isAdapterText(reply.find("projectId"), projectId.value()) || versions == nullptr ||
      !versions->isArray())
    throw kit::FormatError("Invalid finance history");
  ProjectFinanceHistory page;
  // Seeding with the request's cursor makes the cursor itself an exclusive upper bound: after a
  // request before 7, a first version of 7 fails and 6 passes.
  std::optional<std::int64_t> previous = beforeRevision;
  for (const kit::Json& value : versions->elements()) {
    ProjectFinanceTerms terms = ProjectFinanceTerms::fromJson(financeObject(value));
    requireFinanceScope(terms, organizationId, projectId);
    // Revisions must be positive and strictly falling, so neither gaps in order nor repeats slip
    // in: 7, 6, 6 fails on the third item. Without a cursor the first item has no upper bound.
    if (terms.revision < 1 || (previous && terms.revision >= *previous))
      throw kit::FormatError("Invalid finance history order");
    previous = terms.revision;
    page.items.push_back(std::move(terms));
  }
  // Counted after the loop, so a bad version on an oversized page is reported ahead of the size.
  if (page.items.size() > kMaterialPageLimit) throw kit::FormatError("Invalid finance cursor");
  const kit::Json* next = reply.find("nextRevision");
  if (!isAdapterNull(next)) {
    // The cursor has to be the revision of the last item: after 7, 6 only 6 is accepted. The
    // emptiness test must precede back(), and a cursor on an empty page is refused by it.
    if (next->kind() != kit::Json::Kind::integer || page.items.empty() ||
        next->asInt() != page.items.back().revision)
      throw kit::FormatError("Invalid finance cursor");
    // Handed back as beforeRevision, this value makes the next page start below the last item
    // shown here.
    page.nextRevision = next->asInt();
  }
  co_return page;
}

// Fetches one page of materials after query.afterId, and checks envelope, items, purchase filter
// and cursor in that order; the first broken rule decides the error.
kit::Future<ProjectMaterialPage> SupabaseProjectMaterialStore::list(ProjectMaterialListQuery query) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", query.organizationId.value());
  params.set("project_id_input", query.projectId.value());
  params.set("after_id_input", idOrNull(query.afterId));
  params.set("include_archived_input", query.includeArchived);
  params.set("purchase_only_input", query.purchaseOnly);
  kit::Json request = params.build();
  const kit::Json reply = co_await callMaterialRpc(client_, "list_my_project_materials", std::move(request));
  requireMaterialPageScope(reply, query.organizationId, query.projectId, std::nullopt);
  const kit::Json* items = reply.find("items");
  if (items == nullptr || !items->isArray()) throw kit::FormatError("Invalid materials page");
  std::vector<ProjectMaterial> materials;
  // Collected next to the materials so that materialCursor can check order and duplicates by id
  // alone, for materials and events alike.
  std::vector<ProjectMaterialId> ids;
  for (const kit::Json& value : items->elements()) {
    materials.push_back(scopedMaterial(value, query.organizationId, query.projectId, std::nullopt));
    ids.push_back(materials.back().materialId);
  }
  // The purchase filter is checked again on the reply: each item must be a purchase, not archived,
  // and still short of something. An archived item fails here even when the query also set
  // includeArchived.
  if (query.purchaseOnly)
    for (const ProjectMaterial& material : materials)
      if (material.sourceKind != "purchase" || material.isArchived() || material.shortage.isZero())
        throw kit::FormatError("Invalid purchase filter response");
  std::optional<ProjectMaterialId> cursor = materialCursor(reply, ids);
  co_return ProjectMaterialPage(std::move(materials), std::move(cursor));
}

// The reply is the material itself, with no envelope around it, so scopedMaterial does the whole
// scope check, including the id.
kit::Future<ProjectMaterial> SupabaseProjectMaterialStore::get(ProjectMaterialId materialId,
                                                               OrganizationId organizationId,
                                                               ProjectId projectId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("project_id_input", projectId.value());
  params.set("material_id_input", materialId.value());
  kit::Json request = params.build();
  const kit::Json reply = co_await callMaterialRpc(client_, "get_my_project_material", std::move(request));
  co_return scopedMaterial(reply, organizationId, projectId, materialId);
}

// Sends one change to a material and returns the state the backend reports afterwards.
kit::Future<ProjectMaterial> SupabaseProjectMaterialStore::command(ProjectMaterialCommand command) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", command.organizationId.value());
  params.set("project_id_input", command.projectId.value());
  // Null when the command names no material. The final check then gets the same empty optional and
  // accepts whichever id the reply carries.
  params.set("material_id_input", idOrNull(command.materialId));
  params.set("expected_revision_input", command.expectedRevision);
  params.set("command_input", command.command);
  params.set("payload_input", command.payload);
  params.set("request_id_input", command.requestId);
  kit::Json request = params.build();
  const kit::Json reply =
      co_await callMaterialRpc(client_, "apply_my_project_material_command", std::move(request));
  co_return scopedMaterial(reply, command.organizationId, command.projectId, command.materialId);
}

// Lists the events of one material. Both the envelope and each event must name that material, so a
// page cannot mix in events of another.
kit::Future<ProjectMaterialEventPage> SupabaseProjectMaterialStore::events(
    std::optional<ProjectMaterialEventId> afterId, ProjectMaterialId materialId,
    OrganizationId organizationId, ProjectId projectId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("project_id_input", projectId.value());
  params.set("material_id_input", materialId.value());
  params.set("after_id_input", idOrNull(afterId));
  kit::Json request = params.build();
  const kit::Json reply =
      co_await callMaterialRpc(client_, "list_my_project_material_events", std::move(request));
  requireMaterialPageScope(reply, organizationId, projectId, materialId);
  const kit::Json* items = reply.find("items");
  if (items == nullptr || !items->isArray()) throw kit::FormatError("Invalid material events");
  std::vector<ProjectMaterialEvent> events;
  std::vector<ProjectMaterialEventId> ids;
  for (const kit::Json& value : items->elements()) {
    events.push_back(scopedEvent(value, organizationId, projectId, materialId, std::nullopt));
    ids.push_back(events.back().eventId);
  }
  std::optional<ProjectMaterialEventId> cursor = materialCursor(reply, ids);
  co_return ProjectMaterialEventPage(std::move(events), std::move(cursor));
}

// Applies a command to an event and returns the event together with its material, both taken from
// the same reply.
kit::Future<ProjectMaterialEventResult> SupabaseProjectMaterialStore::eventCommand(
    ProjectMaterialEventCommand command) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", command.organizationId.value());
  params.set("project_id_input", command.projectId.value());
  params.set("material_id_input", command.materialId.value());
  params.set("expected_revision_input", command.expectedRevision);
  params.set("event_id_input", idOrNull(command.eventId));
  params.set("command_input", command.command);
  params.set("payload_input", command.payload);
  params.set("request_id_input", command.requestId);
  kit::Json request = params.build();
  const kit::Json reply =
      co_await callMaterialRpc(client_, "apply_my_project_material_event_command", std::move(request));
  // The envelope is checked without a material id; the nested material and event are each compared
  // with command.materialId below.
  requireMaterialPageScope(reply, command.organizationId, command.projectId, std::nullopt);
  ProjectMaterial material =
      scopedMaterial(reply["material"], command.organizationId, command.projectId, command.materialId);
  // When the command names an event, the reply must carry that event. Without an event id, any
  // event of this material is accepted.
  ProjectMaterialEvent event = scopedEvent(reply["event"], command.organizationId, command.projectId,
                                           command.materialId, command.eventId);
  // Checks the pair against each other after each has passed alone, for example a quantity of 0.5
  // for a material counted in pieces. It must come before the moves below, which empty both
  // objects.
  event.requireParent(material);
  co_return ProjectMaterialEventResult{.material = std::move(material), .event = std::move(event)};
}

// Pages backwards through a material's versions under the same falling-revision rule as the
// finance history, but hands the entries on as JSON after checking them.
kit::Future<ProjectMaterialHistoryPage> SupabaseProjectMaterialStore::history(
    std::optional<std::int64_t> beforeRevision, ProjectMaterialId materialId, OrganizationId organizationId,
    ProjectId projectId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("project_id_input", projectId.value());
  params.set("material_id_input", materialId.value());
  params.set("before_revision_input", revisionOrNull(beforeRevision));
  kit::Json request = params.build();
  const kit::Json reply =
      co_await callMaterialRpc(client_, "get_my_project_material_history", std::move(request));
  requireMaterialPageScope(reply, organizationId, projectId, materialId);
  const kit::Json* versions = reply.find("versions");
  // The size is tested before the loop, so an oversized page is refused without parsing its
  // versions.
  if (versions == nullptr || !versions->isArray() || versions->elements().size() > kMaterialPageLimit)
    throw kit::FormatError("Invalid material history");
  std::vector<kit::Json> entries;
  std::optional<std::int64_t> previous = beforeRevision;
  for (const kit::Json& value : versions->elements()) {
    const kit::Json version = adapterObject(value, "Invalid material response");
    const kit::Json* revision = version.find("revision");
    const kit::Json* command = version.find("command");
    const kit::Json* createdAt = version.find("createdAt");
    // The chain stops at the first failure, so each pointer is tested before it is read. With
    // previous at 4, a version 4 or 5 makes the entry misshapen, and so does a command that
    // isMaterialHistoryCommand does not know.
    bool shaped =
        revision != nullptr && revision->kind() == kit::Json::Kind::integer && revision->asInt() > 0 &&
        (!previous || revision->asInt() < *previous) && command != nullptr && command->isString() &&
        isMaterialHistoryCommand(command->asString()) && createdAt != nullptr && createdAt->isString();
    if (shaped) {
      // The time is parsed only to prove that it can be; the value is dropped. A parse error is
      // turned into the same failure as any other misshapen field.
      try {
        (void)kit::parseIso8601(createdAt->asString());
      } catch (const kit::Error&) {
        shaped = false;
      }
    }
    if (!shaped) throw kit::FormatError("Invalid material history revision");
    previous = revision->asInt();
    // The snapshot is parsed for its checks and then dropped, because the page keeps the version's
    // JSON.
    const ProjectMaterial snapshot =
        scopedMaterial(version["snapshot"], organizationId, projectId, materialId);
    // The revision stands both on the version and in its snapshot, and the two must agree: version
    // 4 with a snapshot of revision 3 is refused.
    if (snapshot.revision != revision->asInt()) throw kit::FormatError("Invalid history snapshot");
    const kit::Json* event = version.find("event");
    // A version may have no event. If it has one, the event must parse and belong to this
    // material, though its parsed form is not kept.
    if (!isAdapterNull(event)) (void)scopedEvent(*event, organizationId, projectId, materialId, std::nullopt);
    entries.push_back(version);
  }
  std::optional<std::int64_t> nextRevision;
  const kit::Json* next = reply.find("nextRevision");
  if (!isAdapterNull(next)) {
    // As in the finance history, the cursor must repeat the last revision: after 4, 2 the cursor 2
    // passes and 4 fails. The emptiness test guards back().
    if (next->kind() != kit::Json::Kind::integer || next->asInt() < 1 || entries.empty() ||
        next->asInt() != entries.back()["revision"].asInt())
      throw kit::FormatError("Invalid material history cursor");
    nextRevision = next->asInt();
  }
  co_return ProjectMaterialHistoryPage(nextRevision, entries);
}

}  // namespace talvaris::project_finance
