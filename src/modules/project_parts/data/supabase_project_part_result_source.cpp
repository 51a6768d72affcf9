// The part result source adapter.
#include "src/modules/project_parts/data/supabase_project_part_result_source.h"

#include <set>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/model/project_values.h"

namespace talvaris::project_parts {
namespace {

// Both list and preview apply this test, so a result of any other tool is refused whether it
// arrives in a page or is asked for by id.
bool isReusableTool(std::string_view key) {
  return key == kDrawingToolKey || key == kSheetMetalToolKey;
}

// The stale test comes first, so a changed scope is reported as stale even when it also lacks a
// fingerprint. Callers of the second check may then rely on the scope having an organization.
void requireCurrent(const SupabaseProjectPartResultSource::ScopeTest& isCurrent, const ScopeRecord& scope) {
  if (!isCurrent(scope)) throw StaleActiveOrganizationContextException();
  if (!scope.snapshot.fingerprint) throw projects::ProjectFailure("projects.access_denied");
}

// One call: the scope before and after, the envelope of the asked organization and project.
kit::Future<kit::Json> callSource(std::shared_ptr<kit::backend::Client> client,
                                  SupabaseProjectPartResultSource::ScopeTest isCurrent, std::string name,
                                  ScopeRecord scope, ProjectId project, kit::JsonObjectBuilder own) {
  requireCurrent(isCurrent, scope);
  const std::string& organizationId = scope.organization()->value();  // requireCurrent refused none
  const std::string& projectId = project.value();
  // Both ids are checked before the call, so a malformed one fails here as a format error and is
  // never sent.
  if (!projects::isProjectUuid(organizationId) || !projects::isProjectUuid(projectId))
    throw kit::FormatError("Invalid project source scope");
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId).set("project_id_input", projectId);
  // The caller's own parameters are added to the two scope ids, which every call therefore
  // carries.
  const kit::Json ownParams = own.build();
  for (const kit::JsonMember& member : ownParams.members()) params.set(member.key, member.value);
  // The catch block only keeps the code. The scope is tested again after it, so a scope that
  // changed during a failed call surfaces as stale and not as the backend's refusal.
  std::string code;
  try {
    const kit::Json reply = co_await client->rpc(std::move(name), params.build());
    // Tested before the reply is read: the scope may have changed while the call was suspended,
    // and an answer for the earlier one must not reach the caller.
    requireCurrent(isCurrent, scope);
    const kit::Json object = adapterObject(reply, "Invalid source response");
    // The kind is tested before the value, so a version sent as the string "1" is refused. The ids
    // must match the asked ones exactly, letter case included.
    const kit::Json& schema = object["schemaVersion"];
    if (schema.kind() != kit::Json::Kind::integer || schema.asInt() != 1 ||
        !object["organizationId"].isString() || object["organizationId"].asString() != organizationId ||
        !object["projectId"].isString() || object["projectId"].asString() != projectId)
      throw kit::FormatError("Invalid source response scope");
    co_return object;
  } catch (const kit::backend::BackendError& error) {
    code = error.code();
  }
  requireCurrent(isCurrent, scope);
  throw projects::ProjectFailure(projectPartSourceRefusalCodes().map(code));
}

}  // namespace

const RefusalCodeTable& projectPartSourceRefusalCodes() {
  // Built once on first use and shared by reference afterwards. For example, 22P02, PostgreSQL's
  // code for text it cannot parse as the wanted type, becomes "projects.invalid_input".
  static const RefusalCodeTable table(
      {{{"42501", "PGRST301"}, "projects.access_denied"}, {{"22023", "22P02"}, "projects.invalid_input"}},
      "projects.unavailable");
  return table;
}

kit::Future<ProjectPartCandidatePage> SupabaseProjectPartResultSource::list(
    std::optional<ToolResultId> beforeId, ProjectId projectId, ScopeRecord scope) {
  // No cursor asks for the first page and is sent as null; a cursor that is present must be a
  // well-formed id.
  if (beforeId && !projects::isProjectUuid(beforeId->value()))
    throw kit::FormatError("Invalid source cursor");
  kit::JsonObjectBuilder own;
  own.set("before_id_input", idOrNull(beforeId)).set("limit_input", 50);
  const kit::Json reply = co_await callSource(client_, isCurrent_, "list_my_project_part_result_candidates",
                                              std::move(scope), std::move(projectId), std::move(own));
  const kit::Json& items = reply["items"];
  if (!items.isArray()) throw kit::FormatError("Invalid source page");
  std::vector<ProjectPartCandidate> candidates;
  for (const kit::Json& item : items.elements()) {
    if (!item.isObject()) throw kit::FormatError("Invalid source item");
    candidates.push_back(ProjectPartCandidate::fromJson(item));
  }
  constexpr const char* kIdentity = "Invalid source page identity";
  // insert reports false for an id already seen, so a duplicate refuses the page. One bad row
  // fails the whole page instead of being dropped, which would hide it from the user.
  std::set<ToolResultId> ids;
  for (const ProjectPartCandidate& candidate : candidates)
    if (!isReusableTool(candidate.sourceKey) || candidate.origin != "personal_result" ||
        !ids.insert(candidate.resultId).second)
      throw kit::FormatError(kIdentity);
  const kit::Json& cursor = reply["nextCursor"];
  std::optional<ToolResultId> next;
  // A cursor must equal the id of the last item: a page ending in item C may only continue from C.
  // The empty test stands before back(), which is undefined on an empty vector, so an empty page
  // can only come with a null cursor.
  if (!cursor.isNull()) {
    if (!cursor.isString() || !projects::isProjectUuid(cursor.asString()) || candidates.empty() ||
        candidates.back().resultId != cursor.asString())
      throw kit::FormatError(kIdentity);
    next = candidates.back().resultId;
  }
  // The request's limit is not taken on trust; a longer page is refused even if each of its items
  // passed.
  if (candidates.size() > kCandidatePageLimit) throw kit::FormatError(kIdentity);
  co_return ProjectPartCandidatePage::of(std::move(candidates), std::move(next));
}

kit::Future<ProjectPartReusePreview> SupabaseProjectPartResultSource::preview(ProjectId projectId,
                                                                              ToolResultId result,
                                                                              ScopeRecord scope) {
  const std::string& resultId = result.value();
  if (!projects::isProjectUuid(resultId)) throw kit::FormatError("Invalid source result");
  kit::JsonObjectBuilder own;
  own.set("result_id_input", resultId);
  const kit::Json reply = co_await callSource(client_, isCurrent_, "preview_my_project_part_result",
                                              std::move(scope), std::move(projectId), std::move(own));
  ProjectPartReusePreview preview = ProjectPartReusePreview::fromJson(reply);
  // The envelope check in callSource covers only organization and project, so the result id is
  // compared here. Without it a preview of another result could be shown as the one asked for.
  if (preview.snapshot["resultId"] != kit::Json(resultId) ||
      !isReusableTool(preview.snapshot["sourceKey"].asString()))
    throw kit::FormatError("Invalid result preview identity");
  co_return preview;
}

}  // namespace talvaris::project_parts
