// The work plan, activity and deadline adapters.
#include "src/modules/projects/data/supabase_project_work_store.h"

#include <set>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/model/project_values.h"

namespace talvaris::projects {
namespace {

// Bounds both a page of work items and a page of history versions. Exactly 50 pass and 51 are
// refused.
constexpr std::size_t kWorkPageLimit = 50;
// More than a maximum: a deadline page may carry a next cursor only when it holds exactly this
// many entries.
constexpr std::size_t kDeadlinePageLimit = 100;

// Only an absent value becomes null; an empty text is still sent as text.
kit::Json workTextOrNull(const std::optional<std::string>& value) {
  return value ? kit::Json(*value) : kit::Json(nullptr);
}

// The kind is tested before the number is read, so a missing version, a null or the text "1" gives
// false and the caller can answer with its own message.
bool isWorkSchemaOne(const kit::Json* value) {
  return value != nullptr && value->kind() == kit::Json::Kind::integer && value->asInt() == 1;
}

// Compares exactly, with no trimming or change of case. A missing member and one of another type
// count as a mismatch, so callers need no separate checks.
bool isWorkText(const kit::Json* value, std::string_view expected) {
  return value != nullptr && value->isString() && value->asString() == expected;
}

// The work plan's RPC: an object reply, refusals by the work table.
kit::Future<kit::Json> callWorkRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                   kit::Json params) {
  // Filled only in the catch block. Success returns from inside the try, so the throw at the end
  // is reached only with a mapped code. Errors that are not a BackendError pass through as they
  // are.
  std::string code;
  try {
    const kit::Json reply = co_await client->rpc(std::move(name), std::move(params));
    co_return workObject(reply);
  } catch (const kit::backend::BackendError& error) {
    code = projectWorkRefusalCodes().map(error.code());
  }
  throw ProjectFailure(code);
}

// The activities' RPC: the raw reply, refusals by the activity table.
kit::Future<kit::Json> callSpecialtyRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                        kit::Json params) {
  // Works as callWorkRpc does, but throws ProjectSpecialtyFailure and leaves the shape of the
  // reply to the caller. Both users pass it through adapterObject before reading members.
  std::string code;
  try {
    co_return co_await client->rpc(std::move(name), std::move(params));
  } catch (const kit::backend::BackendError& error) {
    code = projectSpecialtyRefusalCodes().map(error.code());
  }
  throw ProjectSpecialtyFailure(code);
}

// Parses first, then compares the scope. The item id is compared only when one was asked for: a
// list, or a command without an id, passes nullopt and accepts any item of the right organization
// and project.
ProjectWorkItem workItemOf(const kit::Json& value, const OrganizationId& organizationId,
                           const ProjectId& projectId, const std::optional<ProjectWorkItemId>& itemId) {
  ProjectWorkItem item = ProjectWorkItem::fromJson(value);
  if (item.organizationId != organizationId || item.projectId != projectId ||
      (itemId && item.itemId != *itemId))
    throw kit::FormatError("Invalid work item scope");
  return item;
}

// The counterpart of workItemOf for specialties. It must check for an object itself, since
// callSpecialtyRpc hands over the raw reply.
ProjectSpecialty specialtyOf(const kit::Json& value, const OrganizationId& organizationId,
                             const ProjectId& projectId,
                             const std::optional<ProjectSpecialtyId>& specialtyId) {
  const kit::Json object = adapterObject(value, "Invalid specialty object");
  ProjectSpecialty specialty = ProjectSpecialty::fromJson(object);
  if (specialty.organizationId != organizationId || specialty.projectId != projectId ||
      (specialtyId && specialty.specialtyId != *specialtyId))
    throw kit::FormatError("Invalid specialty response");
  return specialty;
}

// Looks at every field down to the microsecond, so 00:00:00.000001 is not midnight.
bool isMidnight(const kit::DateTime& time) {
  const kit::CivilTime fields = time.fields();
  return fields.hour == 0 && fields.minute == 0 && fields.second == 0 && fields.microsecond == 0;
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. A code that is not listed becomes projects.unavailable. P5186 is known only to this
// table of the three here.
const RefusalCodeTable& projectWorkRefusalCodes() {
  static const RefusalCodeTable table(
      {{{"42501", "PGRST301"}, "projects.access_denied"},
       {{"40001"}, "projects.revision_conflict"},
       {{"P5186"}, "projects.stage_has_tasks"},
       {{"22023", "22P02", "22007", "22008", "23514", "23505"}, "projects.invalid_input"}},
      "projects.unavailable");
  return table;
}

// These codes are bare words without the projects prefix, and they belong in
// ProjectSpecialtyFailure. The date codes 22007 and 22008 are not listed, so they end as
// unconfirmed and not as invalid.
const RefusalCodeTable& projectSpecialtyRefusalCodes() {
  static const RefusalCodeTable table(
      {{{"42501", "PGRST301"}, "denied"}, {{"40001"}, "changed"}, {{"22023", "22P02", "23505"}, "invalid"}},
      "unconfirmed");
  return table;
}

// Serves a single read, and has no entry for revision conflicts: 40001 would come out as
// projects.unavailable.
const RefusalCodeTable& projectDeadlineRefusalCodes() {
  static const RefusalCodeTable table({{{"42501", "PGRST301"}, "projects.access_denied"},
                                       {{"22023", "22P02", "22007", "22008"}, "projects.invalid_input"}},
                                      "projects.unavailable");
  return table;
}

// The query is taken by value, so the coroutine owns it and can still compare the reply with it
// after the wait.
kit::Future<ProjectWorkPage> SupabaseProjectWorkStore::list(ProjectWorkListQuery query) {
  const std::string_view kind = wireValue(query.kind);
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", query.organizationId.value());
  params.set("project_id_input", query.projectId.value());
  params.set("kind_input", std::string(kind));
  // No screen sets a stage or the ungrouped flag; the backend gets its defaults.
  params.set("stage_id_input", nullptr);
  params.set("ungrouped_input", false);
  params.set("status_input",
             query.status ? kit::Json(std::string(wireValue(*query.status))) : kit::Json(nullptr));
  params.set("include_archived_input", query.includeArchived);
  params.set("after_id_input", idOrNull(query.afterId));
  const kit::Json reply = co_await callWorkRpc(client_, "list_my_project_work_items", params.build());

  // The pointers from find refer into reply, which therefore has to stay alive and unchanged until
  // the page is built.
  const kit::Json* items = reply.find("items");
  if (!isWorkSchemaOne(reply.find("schemaVersion")) ||
      !isWorkText(reply.find("organizationId"), query.organizationId.value()) ||
      !isWorkText(reply.find("projectId"), query.projectId.value()) ||
      !isWorkText(reply.find("kind"), kind) || items == nullptr || !items->isArray())
    throw kit::FormatError("Invalid work page");
  ProjectWorkPage page;
  page.items.reserve(items->elements().size());
  for (const kit::Json& value : items->elements())
    page.items.push_back(workItemOf(value, query.organizationId, query.projectId, std::nullopt));

  // These are views of the ids held by page.items, so that vector must not grow or lose items
  // before checkPageIds has run.
  std::vector<std::string_view> ids;
  ids.reserve(page.items.size());
  for (const ProjectWorkItem& item : page.items) {
    // The reply's own kind was checked above; this catches a single item of another kind. It is
    // reported with the cursor message, not the scope one.
    if (item.kind != query.kind) throw kit::FormatError("Invalid work page cursor");
    ids.push_back(item.itemId.value());
  }
  const kit::Json* cursor = reply.find("nextCursor");
  std::optional<std::string_view> next;
  // A missing cursor and a null one both mean that there is no further page.
  if (cursor != nullptr && !cursor->isNull()) {
    if (!cursor->isString() || !isProjectUuid(cursor->asString()))
      throw kit::FormatError("Invalid work page cursor");
    next = cursor->asString();
  }
  if (ids.size() > kWorkPageLimit) throw kit::FormatError("Invalid work page cursor");
  // Refuses repeated ids and any cursor other than the last id. For ids A, B, C only C will do.
  checkPageIds(
      ids, next,
      PageRules{.distinctIds = true, .cursorIsLastId = true, .cursorMessage = "Invalid work page cursor"});
  // Taking back() relies on the check above having tied the cursor to the last item of the page.
  if (next) page.nextCursor = page.items.back().itemId;
  // Gives fromJson something to refer to when the reply has no summary, so a missing summary is
  // treated like a null one.
  static const kit::Json null;
  const kit::Json* summary = reply.find("summary");
  page.summary = ProjectWorkSummary::fromJson(summary == nullptr ? null : *summary);
  co_return page;
}

// One RPC carries all work item commands. With an item id the reply must be that same item;
// without one, any item in the project is accepted and its id is learned from the reply.
kit::Future<ProjectWorkItem> SupabaseProjectWorkStore::command(ProjectWorkCommand command) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", command.organizationId.value());
  params.set("project_id_input", command.projectId.value());
  params.set("item_id_input", idOrNull(command.itemId));
  params.set("expected_revision_input", command.expectedRevision);
  params.set("command_input", command.command);
  params.set("payload_input", command.payload);
  params.set("request_id_input", command.requestId);
  const kit::Json reply = co_await callWorkRpc(client_, "apply_my_project_work_item_command", params.build());
  co_return workItemOf(reply, command.organizationId, command.projectId, command.itemId);
}

// The versions are returned as JSON, not as work items, but each one is checked in full before the
// page leaves.
kit::Future<ProjectWorkHistoryPage> SupabaseProjectWorkStore::history(
    std::optional<std::int64_t> beforeRevision, ProjectWorkItemId itemId, OrganizationId organizationId,
    ProjectId projectId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("project_id_input", projectId.value());
  params.set("item_id_input", itemId.value());
  params.set("before_revision_input", beforeRevision ? kit::Json(*beforeRevision) : kit::Json(nullptr));
  const kit::Json reply = co_await callWorkRpc(client_, "get_my_project_work_item_history", params.build());

  const kit::Json* versions = reply.find("versions");
  if (!isWorkSchemaOne(reply.find("schemaVersion")) ||
      !isWorkText(reply.find("organizationId"), organizationId.value()) ||
      !isWorkText(reply.find("projectId"), projectId.value()) ||
      !isWorkText(reply.find("itemId"), itemId.value()) || versions == nullptr || !versions->isArray() ||
      versions->elements().size() > kWorkPageLimit)
    throw kit::FormatError("Invalid work history");
  ProjectWorkHistoryPage page;
  page.items.reserve(versions->elements().size());
  for (const kit::Json& value : versions->elements()) page.items.push_back(workObject(value));
  static const kit::Json null;
  // Parses each snapshot only to check it: it must be the item asked for, and its revision must
  // equal that of the version around it. Version 7 with a snapshot of revision 6 is refused. A
  // missing snapshot goes in as null.
  for (const kit::Json& version : page.items) {
    const kit::Json* snapshot = version.find("snapshot");
    const ProjectWorkItem item =
        workItemOf(snapshot == nullptr ? null : *snapshot, organizationId, projectId, itemId);
    const kit::Json* revision = version.find("revision");
    const kit::Json* command = version.find("command");
    const kit::Json* recordedAt = version.find("recordedAt");
    if (revision == nullptr || revision->kind() != kit::Json::Kind::integer ||
        revision->asInt() != item.revision || command == nullptr || !command->isString() ||
        recordedAt == nullptr || !recordedAt->isString())
      throw kit::FormatError("Invalid work revision");
  }
  const kit::Json* next = reply.find("nextRevision");
  if (next != nullptr && !next->isNull()) {
    // The next revision must repeat that of the last version: after versions 9, 8 and 7 only 7 is
    // accepted. Testing for an empty page first keeps back() valid, and the loop above has already
    // shown that its revision is an integer.
    if (next->kind() != kit::Json::Kind::integer || next->asInt() < 1 || page.items.empty() ||
        page.items.back()["revision"].asInt() != next->asInt())
      throw kit::FormatError("Invalid history cursor");
    page.nextRevision = next->asInt();
  }
  co_return page;
}

// The reply is taken as the whole list, with no cursor to follow. One specialty out of scope fails
// the entire call, so a caller never gets a partial list.
kit::Future<std::vector<ProjectSpecialty>> SupabaseProjectSpecialtyStore::list(OrganizationId organizationId,
                                                                               ProjectId projectId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("project_id_input", projectId.value());
  const kit::Json raw = co_await callSpecialtyRpc(client_, "list_my_project_specialties_v1", params.build());
  const kit::Json reply = adapterObject(raw, "Invalid specialty object");
  const kit::Json* specialties = reply.find("specialties");
  if (!isWorkText(reply.find("organizationId"), organizationId.value()) ||
      !isWorkText(reply.find("projectId"), projectId.value()) || specialties == nullptr ||
      !specialties->isArray())
    throw kit::FormatError("Invalid specialties response");
  std::vector<ProjectSpecialty> list;
  list.reserve(specialties->elements().size());
  for (const kit::Json& value : specialties->elements())
    list.push_back(specialtyOf(value, organizationId, projectId, std::nullopt));
  co_return list;
}

// The reply is the specialty after the command. Its id is compared only if the command named one.
kit::Future<ProjectSpecialty> SupabaseProjectSpecialtyStore::command(ProjectSpecialtyCommand command) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", command.organizationId.value());
  params.set("project_id_input", command.projectId.value());
  params.set("specialty_id_input", idOrNull(command.specialtyId));
  params.set("expected_revision_input", command.expectedRevision);
  params.set("command_input", command.command);
  params.set("payload_input", command.payload);
  params.set("request_id_input", command.requestId);
  const kit::Json reply =
      co_await callSpecialtyRpc(client_, "apply_my_project_specialty_command_v1", params.build());
  co_return specialtyOf(reply, command.organizationId, command.projectId, command.specialtyId);
}

// The window includes from and excludes until. All arguments are checked before anything is sent,
// so a bad range or cursor costs no request.
kit::Future<ProjectDeadlinePage> SupabaseProjectDeadlineStore::list(std::optional<std::string> afterCursor,
                                                                    kit::DateTime from,
                                                                    OrganizationId organization,
                                                                    kit::DateTime until) {
  const std::string& organizationId = organization.value();
  // Calendar days between the two local dates, so that a window across a daylight-saving change counts
  // its days and not its hours.
  const std::int64_t days = kit::daysBetween(from.date(), until.date());
  bool cursorValid = true;
  // The validator can say no in two ways, by returning false or by throwing. Both end in the same
  // range error below, so the caller has one message to handle.
  if (afterCursor) {
    try {
      cursorValid = validProjectDeadlineCursor(*afterCursor);
    } catch (const kit::FormatError&) {
      cursorValid = false;
    }
  }
  // From 1 March to 1 April is 31 days and passes; to 2 April is 32 and fails. The same day twice
  // gives 0 and fails too, as does a reversed range.
  if (!isProjectUuid(organizationId) || !isMidnight(from) || !isMidnight(until) || days < 1 || days > 31 ||
      !cursorValid)
    throw kit::FormatError("Invalid project deadline range");
  // The same two texts are sent, compared with the echo in the reply and used as bounds for each
  // entry.
  const std::string fromText = projectDateValue(from.date());
  const std::string untilText = projectDateValue(until.date());
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId);
  params.set("from_input", fromText);
  params.set("until_input", untilText);
  params.set("after_cursor_input", workTextOrNull(afterCursor));
  std::string code;
  kit::Json reply;
  try {
    reply = co_await client_->rpc("list_my_project_deadlines", params.build());
  } catch (const kit::backend::BackendError& error) {
    code = projectDeadlineRefusalCodes().map(error.code());
  }
  // An empty code means that the RPC succeeded. This works because every code in the deadline
  // table, its fallback included, is non-empty.
  if (!code.empty()) throw ProjectFailure(code);
  reply = workObject(reply);

  const kit::Json* entries = reply.find("entries");
  if (!isWorkSchemaOne(reply.find("schemaVersion")) ||
      !isWorkText(reply.find("organizationId"), organizationId) ||
      !isWorkText(reply.find("from"), fromText) || !isWorkText(reply.find("until"), untilText) ||
      entries == nullptr || !entries->isArray() || entries->elements().size() > kDeadlinePageLimit)
    throw kit::FormatError("Invalid deadline page envelope");
  ProjectDeadlinePage page;
  page.items.reserve(entries->elements().size());
  for (const kit::Json& value : entries->elements()) page.items.push_back(ProjectDeadline::fromJson(value));
  // Order is checked from the caller's cursor on, so the first entry of a later page must come
  // after the last one already seen.
  std::string previous = afterCursor.value_or("");
  for (const ProjectDeadline& deadline : page.items) {
    const std::string day = projectDateValue(deadline.day);
    const std::string key = deadline.cursor();
    // For a window from 1 March to 8 March an entry on the 8th is refused. Days and keys are
    // compared as text, so this depends on projectDateValue writing dates that sort in calendar
    // order. Using <= for the key also refuses a repeated entry.
    if (deadline.organizationId != organizationId || day < fromText || day >= untilText || key <= previous)
      throw kit::FormatError("Invalid deadline page scope/order");
    previous = key;
  }
  const kit::Json* next = reply.find("nextCursor");
  if (next != nullptr && !next->isNull()) {
    bool valid = next->isString();
    if (valid) {
      try {
        valid = validProjectDeadlineCursor(next->asString());
      } catch (const kit::FormatError&) {
        valid = false;
      }
    }
    // A cursor is accepted only on a page of exactly 100 entries and only if it equals the last
    // entry's cursor; with 99 entries any cursor fails. The size is tested before back(), so an
    // empty page never reaches it.
    if (!valid || page.items.size() != kDeadlinePageLimit || next->asString() != page.items.back().cursor())
      throw kit::FormatError("Invalid deadline cursor");
    page.nextCursor = std::string(next->asString());
  }
  co_return page;
}

}  // namespace talvaris::projects
