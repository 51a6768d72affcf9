// The projects stores over the backend.
#include "src/modules/projects/data/supabase_project_store.h"

#include <set>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/modules/projects/model/project_failure.h"

namespace talvaris::projects {
namespace {

// Both limits are sent with the request and checked again on the reply, so a page of 51 projects
// is refused, not cut.
constexpr std::size_t kPageLimit = 50;
constexpr std::size_t kCustomerLimit = 20;

// Accepts a null pointer so that callers can pass the result of find directly; an absent field
// counts as a mismatch. The text "1" does not pass, because the value must be an integer.
bool isSchemaOne(const kit::Json* value) {
  return value != nullptr && value->kind() == kit::Json::Kind::integer && value->asInt() == 1;
}

bool isText(const kit::Json* value, const std::string& expected) {
  return value != nullptr && value->isString() && value->asString() == expected;
}

// The project RPC: an object reply, refusals by the project table.
kit::Future<kit::Json> callProjectRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                      kit::Json params) {
  // Filled only in the catch, so the throw at the end is reached only after a backend refusal.
  // Other exceptions, such as the kit::FormatError for a malformed reply, pass through
  // untranslated.
  std::string code;
  try {
    const kit::Json reply = co_await client->rpc(std::move(name), std::move(params));
    co_return adapterObject(reply, "Invalid projects response");
  } catch (const kit::backend::BackendError& error) {
    code = projectRefusalCodes().map(error.code());
  }
  throw ProjectFailure(code);
}

// The category RPC: the raw reply, refusals by the category table.
kit::Future<kit::Json> callCategoryRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                       kit::Json params) {
  // The reply's shape is not checked here, so list and create each test for an object before they
  // read fields.
  std::string code;
  try {
    co_return co_await client->rpc(std::move(name), std::move(params));
  } catch (const kit::backend::BackendError& error) {
    code = projectCategoryRefusalCodes().map(error.code());
  }
  throw ProjectFailure(code);
}

// Parses a project and checks that it belongs to the request. The project id is compared only when
// one is given: list rows and a newly created project have no id to expect, so for them the
// organization alone must match.
OrganizationProject projectOf(const kit::Json& reply, const OrganizationId& organizationId,
                              const std::optional<ProjectId>& projectId) {
  OrganizationProject project = OrganizationProject::fromJson(reply);
  if (project.organizationId != organizationId.value() ||
      (projectId && project.projectId != projectId->value()))
    throw kit::FormatError("Invalid projects scope");
  return project;
}

}  // namespace

// Built on the first call and kept for the rest of the program, so the reference stays valid. A
// unique violation (23505) counts as invalid input here, while the category table gives it a code
// of its own.
const RefusalCodeTable& projectRefusalCodes() {
  static const RefusalCodeTable table(
      {{{"42501", "PGRST301"}, "projects.access_denied"},
       {{"40001"}, "projects.revision_conflict"},
       {{"22023", "22P02", "22007", "22008", "23514", "23505"}, "projects.invalid_input"}},
      "projects.unavailable");
  return table;
}

// Shorter than the project table: the date codes 22007 and 22008 and the check violation 23514 are
// not listed, so they fall to "projects.unavailable". 23505 means that the name is taken.
const RefusalCodeTable& projectCategoryRefusalCodes() {
  static const RefusalCodeTable table({{{"42501", "PGRST301"}, "projects.access_denied"},
                                       {{"40001"}, "projects.revision_conflict"},
                                       {{"23505"}, "projects.category_exists"},
                                       {{"22023", "22P02"}, "projects.invalid_input"}},
                                      "projects.unavailable");
  return table;
}

kit::Future<OrganizationProject> SupabaseProjectStore::get(OrganizationId organizationId,
                                                           ProjectId projectId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("project_id_input", projectId.value());
  const kit::Json reply = co_await callProjectRpc(client_, "get_my_organization_project", params.build());
  co_return projectOf(reply, organizationId, projectId);
}

// The reply is checked in stages: the envelope, then each project with its organization, then the
// page as a whole. A fault at any stage refuses the whole page.
kit::Future<ProjectPageResult> SupabaseProjectStore::list(OrganizationId organizationId, ProjectFilter filter,
                                                          std::optional<ProjectId> afterId) {
  kit::JsonObjectBuilder params;
  // Set only for a category filter, since only the category RPC is called with this parameter. The
  // choice of the RPC name below tests the same condition, and the two must stay in step.
  if (filter.categoryId) params.set("category_id_input", filter.categoryId->value());
  params.set("organization_id_input", organizationId.value());
  // An empty search goes out as null, meaning no text filter, and not as an empty string.
  params.set("query_input", filter.searchText.empty() ? kit::Json(nullptr) : kit::Json(filter.searchText));
  params.set("status_input",
             filter.status ? kit::Json(std::string(wireValue(*filter.status))) : kit::Json(nullptr));
  params.set("customer_id_input", idOrNull(filter.customerId));
  params.set("due_from_input", textOrNull(projectDateValue(filter.dueFrom)));
  params.set("due_until_input", textOrNull(projectDateValue(filter.dueUntil)));
  params.set("include_archived_input", filter.includeArchived);
  params.set("after_id_input", idOrNull(afterId));
  params.set("limit_input", static_cast<std::int64_t>(kPageLimit));
  const char* rpc =
      filter.categoryId ? "list_my_organization_projects_in_category" : "list_my_organization_projects";
  const kit::Json reply = co_await callProjectRpc(client_, rpc, params.build());

  // These pointers lead into reply, which lives until the end of the function. The cursor field
  // must be present even on the last page, where it is null; a reply without it is refused.
  const kit::Json* projects = reply.find("projects");
  const kit::Json* cursor = reply.find("nextCursor");
  if (!isSchemaOne(reply.find("schemaVersion")) ||
      !isText(reply.find("organizationId"), organizationId.value()) || projects == nullptr ||
      !projects->isArray() || cursor == nullptr || !(cursor->isNull() || cursor->isString()))
    throw kit::FormatError("Invalid projects page");
  ProjectPageResult page;
  page.projects.reserve(projects->elements().size());
  for (const kit::Json& value : projects->elements())
    page.projects.push_back(projectOf(adapterObject(value, "Invalid projects response"), organizationId, {}));
  // The ids are views into the projects' own strings, so they are collected only once
  // page.projects is complete; adding a project later could move the strings.
  std::vector<std::string_view> ids;
  ids.reserve(page.projects.size());
  for (const OrganizationProject& project : page.projects) ids.push_back(project.projectId.view());
  std::optional<std::string_view> next;
  if (!cursor->isNull()) next = cursor->asString();
  if (ids.size() > kPageLimit || (next && !isProjectUuid(*next)))
    throw kit::FormatError("Invalid projects page identity");
  // The ids must be distinct and a cursor must equal the last one: for projects A, B, C the cursor
  // C passes and B is refused, as the page after B would repeat C.
  checkPageIds(
      ids, next,
      PageRules{
          .distinctIds = true, .cursorIsLastId = true, .cursorMessage = "Invalid projects page identity"});
  // The cursor text equals the last project's id by now, so the typed id is taken from that
  // project and not parsed again.
  if (next) page.nextCursor = page.projects.back().projectId;
  co_return page;
}

kit::Future<ProjectCustomerSearchResult> SupabaseProjectStore::searchCustomers(OrganizationId organizationId,
                                                                               std::string query) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  // The query is sent as it is, even when empty, unlike the search text in list.
  params.set("query_input", query);
  params.set("limit_input", static_cast<std::int64_t>(kCustomerLimit));
  const kit::Json reply =
      co_await callProjectRpc(client_, "search_my_organization_project_customers", params.build());
  const kit::Json* available = reply.find("available");
  const kit::Json* customers = reply.find("customers");
  if (!isSchemaOne(reply.find("schemaVersion")) ||
      !isText(reply.find("organizationId"), organizationId.value()) || available == nullptr ||
      !available->isBool() || customers == nullptr || !customers->isArray())
    throw kit::FormatError("Invalid projects customer projection");
  ProjectCustomerSearchResult result{.available = available->asBool(), .customers = {}};
  // Counts distinct customers: three entries with two different ids give sizes 3 and 2, and the
  // reply is refused below.
  std::set<CustomerSharedId> ids;
  for (const kit::Json& value : customers->elements()) {
    result.customers.push_back(
        ProjectCustomerRef::fromJson(adapterObject(value, "Invalid projects response")));
    ids.insert(result.customers.back().customerId);
  }
  // Customers together with available false contradict each other and are refused. Available true
  // with no customers is valid and means that nothing matched.
  if (result.customers.size() > kCustomerLimit || ids.size() != result.customers.size() ||
      (!result.available && !result.customers.empty()))
    throw kit::FormatError("Invalid projects customer availability");
  co_return result;
}

// One RPC serves all the commands. "create" comes without a project id, so null is sent and the
// reply is checked for its organization only; with an id the reply must be that same project. A
// 40001 refusal surfaces as "projects.revision_conflict".
kit::Future<OrganizationProject> SupabaseProjectStore::command(
    std::string command, std::int64_t expectedRevision, OrganizationId organizationId, kit::Json payload,
    std::optional<ProjectId> projectId, std::string requestId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("project_id_input", idOrNull(projectId));
  params.set("expected_revision_input", expectedRevision);
  params.set("command_input", command);
  params.set("payload_input", payload);
  params.set("request_id_input", requestId);
  const kit::Json reply =
      co_await callProjectRpc(client_, "apply_my_organization_project_command_v2", params.build());
  co_return projectOf(reply, organizationId, projectId);
}

kit::Future<std::vector<ProjectCategory>> SupabaseProjectCategoryStore::list(OrganizationId organizationId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  const kit::Json reply = co_await callCategoryRpc(client_, "list_my_project_categories", params.build());
  // find is used only on an object. Any other reply leaves the pointer null and is refused by the
  // next test.
  const kit::Json* categories = reply.isObject() ? reply.find("categories") : nullptr;
  if (!reply.isObject() || !isText(reply.find("organizationId"), organizationId.value()) ||
      categories == nullptr || !categories->isArray())
    throw kit::FormatError("Invalid category list");
  std::vector<ProjectCategory> list;
  // The categories' own organizations are not compared here; projectCategoriesProvider does.
  for (const kit::Json& value : categories->elements()) {
    // One entry that is not an object refuses the whole list, so a caller does not get a shortened
    // one.
    if (!value.isObject()) throw kit::FormatError("Invalid category list");
    list.push_back(ProjectCategory::fromJson(value));
  }
  co_return list;
}

kit::Future<ProjectCategory> SupabaseProjectCategoryStore::create(std::string name,
                                                                  OrganizationId organizationId,
                                                                  std::string requestId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  // The null id and the revision 0 belong to "create": there is no stored category yet to name or
  // to compare with.
  params.set("category_id_input", nullptr);
  params.set("expected_revision_input", static_cast<std::int64_t>(0));
  params.set("command_input", "create");
  params.set("name_input", name);
  params.set("request_id_input", requestId);
  const kit::Json reply =
      co_await callCategoryRpc(client_, "apply_my_project_category_command", params.build());
  if (!reply.isObject()) throw kit::FormatError("Invalid category scope");
  ProjectCategory category = ProjectCategory::fromJson(reply);
  // A single created category is checked against the requested organization right here, unlike the
  // entries of list.
  if (category.organizationId != organizationId.value()) throw kit::FormatError("Invalid category scope");
  co_return category;
}

// Calls the client directly, so a backend refusal reaches the caller as BackendError and not as
// ProjectFailure. Only the outer shape is tested; the fields are handed on unchecked.
kit::Future<kit::Json> SupabaseProjectCustomerShareStore::read(OrganizationId organizationId,
                                                               ProjectId projectId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("project_id_input", projectId.value());
  const kit::Json reply = co_await client_->rpc("get_my_project_customer_share", params.build());
  if (!reply.isObject()) throw kit::FormatError("Invalid project sharing");
  co_return reply;
}

// Both revisions go to the backend, one for the project and one for its share. The reply's content
// is ignored: returning without an exception is the sign of success.
kit::Future<void> SupabaseProjectCustomerShareStore::save(OrganizationId organizationId, ProjectId projectId,
                                                          std::int64_t expectedProjectRevision,
                                                          std::int64_t expectedRevision, bool enabled,
                                                          std::string title, std::string requestId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("project_id_input", projectId.value());
  params.set("expected_project_revision_input", expectedProjectRevision);
  params.set("expected_revision_input", expectedRevision);
  params.set("enabled_input", enabled);
  params.set("title_input", title);
  params.set("request_id_input", requestId);
  std::string code;
  try {
    (void)co_await client_->rpc("set_my_project_customer_share", params.build());
    co_return;
  } catch (const kit::backend::BackendError& error) {
    // The backend's code is kept as it is, without a refusal table, so a caller compares with
    // "40001" itself and not with a "projects." code.
    code = error.code();
  }
  throw ProjectCustomerShareFailure(code);
}

}  // namespace talvaris::projects
