// The work plan area of the local stand-in backend: the stages and tasks of the demo projects with their
// revisions, the projects' activities, and the deadlines the calendar reads (the projects' due dates and
// those of their active stages and tasks). Commands carry the expected revision and are replayed under
// their request id. Reads need "projects.view"; work plan writes (archiving included) and activity edits
// "projects.manage"; archiving and restoring an activity "projects.archive"; owners hold every capability.
// An archived project takes no writes; a stage with active tasks is not archived (P5186).
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/uuid.h"
#include "kit/json/json.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "kit/time/date.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/project_rows.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;

constexpr const char* kWorkItems = kProjectWorkItems;
constexpr const char* kWorkRevisions = "project_work_revisions";
// Both command families keep their replies in this one table, so the kept command text starts with
// "work " or "specialty " to tell a plan command from an activity command.
constexpr const char* kWorkCommands = "project_work_commands";
constexpr const char* kSpecialties = "project_specialties";
// Page size of the work item list and of an item's history. Both compute the end of the page from
// it and derive their cursor from the last row shown.
constexpr std::size_t kWorkPage = 50;
constexpr std::size_t kDeadlinePage = 100;
// The bound holds on both sides and is itself accepted: a sort order from -999999999 to 999999999
// passes.
constexpr std::int64_t kWorkSortLimit = 999'999'999;

std::string workDemoProjectId(int n) {
  return demoUuid("b2d4f6a8-0c1e", n);
}
// A task's stage_id and the stage's own id both come from this function, so the same number in the
// demo list gives a reference that resolves.
std::string workDemoItemId(int n) {
  return demoUuid("d4e6f8a0-2c4e", n);
}
std::string workDemoSpecialtyId(int n) {
  return demoUuid("a6c8e0b2-4d6f", n);
}

// Write commands call this for its refusals and drop the returned row. Reads call
// organizationProject directly, which is why the plan of an archived project can still be listed.
Json workWritableProject(const FakeBackend& backend, const std::string& organization,
                         const std::string& projectId) {
  Json project = organizationProject(backend, organization, projectId);
  if (!project["archived_at"].isNull()) refuse("22023", "an archived project takes no changes");
  return project;
}

std::optional<Json> workItemRow(const FakeBackend& backend, const std::string& projectId,
                                const std::string& itemId) {
  // The lookup is tied to the project, so an item id from another project comes back empty, like
  // an unknown one. Archived rows are found too: restore depends on that, and callers test
  // archived_at themselves.
  return rowOf(backend, kWorkItems, itemId, "project_id", projectId);
}

// --- Wire shapes --------------------------------------------------------------------------------------

Json specialtyJsonOf(const Json& row) {
  // Shape shared by the activity list and the command replies. created_at is not sent although it
  // decides the list order, so a reader has to keep the order it receives.
  return Json{{"specialtyId", row["id"]},        {"organizationId", row["organization_id"]},
              {"projectId", row["project_id"]},  {"name", row["name"]},
              {"brief", row["brief"]},           {"revision", row["revision"]},
              {"archivedAt", row["archived_at"]}};
}

// One set serves both the list's status filter and the payload check, so a status added here can
// be stored and filtered for at once.
bool isTaskStatus(const std::string& status) {
  static const std::set<std::string> kStatuses = {"todo", "in_progress", "blocked", "done", "cancelled"};
  return kStatuses.count(status) != 0;
}

// --- Work plan ----------------------------------------------------------------------------------------

Json workSummaryOf(const FakeBackend& backend, const std::string& projectId) {
  // Counts the project's active rows regardless of the filters or page of the list it accompanies.
  // Demo project 1 gives 6 tasks, 2 done, 1 blocked and 3 stages. A cancelled task still adds to
  // taskCount, so done and open tasks need not sum up to it.
  std::int64_t tasks = 0, done = 0, blocked = 0, stages = 0;
  for (const Json& row : selectRows(backend, kWorkItems, [&](const Json& r) {
         return textOf(r, "project_id") == projectId && r["archived_at"].isNull();
       })) {
    if (textOf(row, "kind") == "stage") {
      ++stages;
      continue;
    }
    ++tasks;
    if (textOf(row, "status") == "done") ++done;
    if (textOf(row, "status") == "blocked") ++blocked;
  }
  return Json{{"taskCount", tasks}, {"doneCount", done}, {"blockedCount", blocked}, {"stageCount", stages}};
}

// One page of a project's stages or tasks by list order, then id; after the cursor (an item of the list).
Json listWorkItems(const FakeBackend& backend, const OrganizationCaller& caller, const Json& params) {
  const std::string& organization = caller.organizationId;
  const std::string projectId = requiredTextParam(params, "project_id_input");
  (void)organizationProject(backend, organization, projectId);
  const std::string kind = requiredTextParam(params, "kind_input");
  if (kind != "stage" && kind != "task") refuse("22023", "unknown kind");
  const std::optional<std::string> status = optionalTextParam(params, "status_input");
  // Stages have no status, so a status filter is refused with kind "stage" even when the value is
  // a known one.
  if (status && (kind != "task" || !isTaskStatus(*status))) refuse("22023", "invalid status filter");
  const std::optional<std::string> stage = optionalTextParam(params, "stage_id_input");
  const bool ungrouped = flagParam(params, "ungrouped_input");
  const bool includeArchived = flagParam(params, "include_archived_input");
  const std::optional<std::string> after = optionalTextParam(params, "after_id_input");

  // The filters combine with "and": a non-empty stage id together with ungrouped matches nothing,
  // because one asks for a stage_id and the other for none.
  std::vector<Json> rows = selectRows(backend, kWorkItems, [&](const Json& r) {
    if (textOf(r, "project_id") != projectId || textOf(r, "kind") != kind) return false;
    if (!includeArchived && !r["archived_at"].isNull()) return false;
    if (status && textOf(r, "status") != *status) return false;
    if (stage && textOf(r, "stage_id") != *stage) return false;
    if (ungrouped && !r["stage_id"].isNull()) return false;
    return true;
  });
  // The id breaks ties between equal sort orders. Without it, items sharing a sort order could
  // change places between two calls, and a cursor would skip or repeat them.
  std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
    const std::int64_t sa = a["sort_order"].asInt(), sb = b["sort_order"].asInt();
    return sa != sb ? sa < sb : textOf(a, "id") < textOf(b, "id");
  });
  const std::size_t start = pageStartAfter(rows, after);
  // With 120 matching rows the pages cover indexes 0 to 49, 50 to 99 and 100 to 119. The cursor is
  // the id of the last row shown, and null once the page reaches the end. When rows remain, end is
  // at least 50, so rows[end - 1] exists.
  const std::size_t end = std::min(rows.size(), start + kWorkPage);
  kit::JsonArrayBuilder items;
  for (std::size_t i = start; i < end; ++i) items.push(projectWorkItemJson(backend, rows[i]));
  return Json{{"schemaVersion", 1},
              {"organizationId", organization},
              {"projectId", projectId},
              {"kind", kind},
              {"items", std::move(items).build()},
              {"nextCursor", end < rows.size() ? rows[end - 1]["id"] : Json(nullptr)},
              {"summary", workSummaryOf(backend, projectId)}};
}

// The payload's fields onto the row: every key present (a tick sends only the status).
Json applyWorkPayload(const FakeBackend& backend, const std::string& projectId, Json row, const Json& payload,
                      bool creating) {
  // Works on a copy of the row and leaves storing to the caller, so a refusal halfway through the
  // fields changes nothing in the table. The row must already carry its kind, since that decides
  // which keys are allowed.
  if (!payload.isObject()) refuse("22023", "invalid payload");
  const bool task = textOf(row, "kind") == "task";
  // Presence of the key decides, not its value: an absent key keeps the column, while a
  // description or stageId sent as null clears it.
  const auto has = [&](const char* key) { return payload.contains(key); };
  // A stage is refused as soon as one of these keys is present, even with null. This keeps status
  // and stage_id null on stage rows, so stages cannot be nested.
  if (!task && (has("status") || has("stageId"))) refuse("22023", "a stage has no status or stage");
  // On create the check runs even without a title key, so a missing title is refused here. An
  // update without the key keeps the old title.
  if (creating || has("title")) {
    const Json& title = payload["title"];
    if (!title.isString()) refuse("22023", "invalid title");
    const std::string text = std::string(kit::text::trim(title.asString()));
    // The length is taken after trimming and in UTF-16 units, where a character outside the basic
    // plane counts twice: 120 such emoji make 240 and pass, 121 make 242 and are refused.
    if (text.empty() || kit::text::utf16Length(text) > 240) refuse("22023", "invalid title");
    row = withColumn(std::move(row), "title", text);
  }
  if (has("description")) {
    const Json& description = payload["description"];
    // Null is a valid description and means none. Unlike the title, the text is stored untrimmed,
    // so surrounding blanks count towards the 8000 units.
    if (!description.isNull() &&
        (!description.isString() || kit::text::utf16Length(description.asString()) > 8000))
      refuse("22023", "invalid description");
    row = withColumn(std::move(row), "description", description);
  }
  if (has("dueOn")) row = withColumn(std::move(row), "due_on", dateParam(payload["dueOn"]));
  if (has("sortOrder")) {
    const Json& order = payload["sortOrder"];
    // The kind is tested before asInt, so a fraction or a text is refused instead of converted.
    // 23514 is the PostgreSQL code for a violated check constraint, unlike the 22023 of the other
    // fields.
    if (order.kind() != Json::Kind::integer || order.asInt() < -kWorkSortLimit ||
        order.asInt() > kWorkSortLimit)
      refuse("23514", "invalid list order");
    row = withColumn(std::move(row), "sort_order", order.asInt());
  }
  if (task && (creating || has("status"))) {
    const std::string status = creating && !has("status") ? "todo" : textOf(payload, "status");
    if (!isTaskStatus(status)) refuse("22023", "invalid status");
    row = withColumn(std::move(row), "status", status);
  }
  if (task && has("stageId")) {
    const Json& stageId = payload["stageId"];
    if (!stageId.isNull()) {
      if (!stageId.isString()) refuse("22023", "invalid stage");
      const std::optional<Json> stage = workItemRow(backend, projectId, std::string(stageId.asString()));
      // The stage is looked up inside the same project, so a stage of another project is refused
      // just like a missing one. The kind test stops a task from being grouped under another task.
      if (!stage || textOf(*stage, "kind") != "stage" || textOf(*stage, "id") == textOf(row, "id"))
        refuse("22023", "stage not in project");
    }
    row = withColumn(std::move(row), "stage_id", stageId);
  }
  return row;
}

// Expects the row in its final state, with the new revision and updated_at already set. The
// snapshot is the finished wire shape, including the stage's title at that moment, so renaming the
// stage later leaves older history as it was.
void recordWorkRevision(FakeBackend& backend, const Json& row, const std::string& command) {
  appendRow(backend, kWorkRevisions,
            Json{{"id", kit::uuidV4()},
                 {"item_id", row["id"]},
                 {"revision", row["revision"]},
                 {"command", command},
                 {"snapshot", projectWorkItemJson(backend, row)},
                 {"recorded_at", row["updated_at"]}});
}

// The checks run in a fixed order: capability, command name, replay, project, expected revision,
// then the item itself. Writing starts after the last refusal, and the reply is kept at the very
// end.
Json applyWorkCommand(FakeBackend& backend, const CallContext& context, const Json& params) {
  const std::string organization = requiredTextParam(params, "organization_id_input");
  requireCapability(backend, context, organization, "projects.manage");
  const std::string command = requiredTextParam(params, "command_input");
  // The last branch further down treats whatever is left as a restore. A new command name added
  // here therefore needs its own branch there, or it would restore the item.
  if (command != "create" && command != "update" && command != "archive" && command != "restore")
    refuse("22023", "unknown command");
  const std::string requestId = requiredTextParam(params, "request_id_input");
  // This has to come before the project and revision checks. If an update sent with revision 3
  // succeeded, the row is now at 4, and repeating the same request would otherwise be refused as
  // changed. Returning here also avoids a second row or history entry.
  if (std::optional<Json> reply =
          replayedCommand(backend, kWorkCommands, organization, requestId, "work " + command))
    return *reply;
  const std::string projectId = requiredTextParam(params, "project_id_input");
  (void)workWritableProject(backend, organization, projectId);
  const Json& expected = params["expected_revision_input"];
  // Required for create too, where it has to be the integer 0; leaving it out is refused.
  if (expected.kind() != Json::Kind::integer) refuse("22023", "invalid expected revision");
  const std::optional<std::string> itemId = optionalTextParam(params, "item_id_input");
  const Json& payload = params["payload_input"];

  Json row;
  const std::string now = nowIso();
  if (command == "create") {
    if (itemId || expected.asInt() != 0) refuse("22023", "a new item has no id or revision");
    // A payload that is not an object leaves the kind empty, so on create it is refused as an
    // unknown kind before applyWorkPayload sees it.
    const std::string kind = payload.isObject() ? textOf(payload, "kind") : "";
    if (kind != "stage" && kind != "task") refuse("22023", "unknown kind");
    // The row starts with its kind because applyWorkPayload reads it from there. The payload then
    // fills in the title and, for a task, the status; columns it does not name keep the defaults
    // given here.
    row = applyWorkPayload(backend, projectId,
                           Json{{"id", kit::uuidV4()},
                                {"organization_id", organization},
                                {"project_id", projectId},
                                {"kind", kind},
                                {"revision", 1},
                                {"sort_order", 0},
                                {"description", nullptr},
                                {"status", nullptr},
                                {"stage_id", nullptr},
                                {"due_on", nullptr},
                                {"archived_at", nullptr},
                                {"created_at", now},
                                {"updated_at", now}},
                           payload, true);
    appendRow(backend, kWorkItems, row);
  } else {
    if (!itemId) refuse("22023", "no item named");
    const std::optional<Json> current = workItemRow(backend, projectId, *itemId);
    // An item of another project and one that does not exist get the same answer, so the reply
    // does not tell whether the id is in use elsewhere.
    if (!current) refuse("42501", "item not reachable");
    // Guards against lost updates: two callers read revision 3, the first write makes it 4, and
    // the second, still sending 3, gets 40001 and has to read again.
    if ((*current)["revision"].asInt() != expected.asInt()) refuse("40001", "item changed");
    const bool archived = !(*current)["archived_at"].isNull();
    if (command == "update") {
      if (archived) refuse("22023", "an archived item is not edited");
      // Sending the kind is refused even when it equals the stored one. A kind change would break
      // the rules tied to it, such as tasks pointing at a stage.
      if (payload.isObject() && payload.contains("kind")) refuse("22023", "the kind is not changed");
      row = applyWorkPayload(backend, projectId, *current, payload, false);
    } else if (command == "archive") {
      if (archived) refuse("22023", "already archived");
      // Active means not archived here: a task that is done or cancelled still blocks the stage
      // until it is archived itself. Archived tasks keep their stage_id and do not block.
      if (textOf(*current, "kind") == "stage" && !selectRows(backend, kWorkItems, [&](const Json& r) {
                                                    return textOf(r, "stage_id") == *itemId &&
                                                           r["archived_at"].isNull();
                                                  }).empty())
        refuse("P5186", "the stage has active tasks");
      row = withColumn(*current, "archived_at", now);
    } else {
      if (!archived) refuse("22023", "not archived");
      row = withColumn(*current, "archived_at", nullptr);
    }
    // Update, archive and restore all pass here, so each raises the revision by exactly one. It is
    // derived from the stored row and not from the payload. updated_at uses the same time value as
    // archived_at, so both are equal after an archive.
    row = withColumn(std::move(row), "revision", (*current)["revision"].asInt() + 1);
    row = withColumn(std::move(row), "updated_at", now);
    updateRows(
        backend, kWorkItems, [&](const Json& r) { return textOf(r, "id") == *itemId; },
        [&](Json) { return row; });
  }
  // Runs after the row is stored, for create as well, so the history starts at revision 1 and
  // gains one entry per accepted command.
  recordWorkRevision(backend, row, command);
  const Json reply = projectWorkItemJson(backend, row);
  // A refused command does not get this far and keeps no reply here, so the same request id can be
  // sent again once the cause is gone.
  keepCommandReply(backend, kWorkCommands, organization, requestId, "work " + command, reply);
  return reply;
}

// An item's revisions, newest first, before the given revision; 50 a page.
Json workItemHistory(const FakeBackend& backend, const OrganizationCaller& caller, const Json& params) {
  const std::string& organization = caller.organizationId;
  const std::string projectId = requiredTextParam(params, "project_id_input");
  (void)organizationProject(backend, organization, projectId);
  const std::string itemId = requiredTextParam(params, "item_id_input");
  // Revision rows carry an item id but no project. This lookup is what ties the history to the
  // caller's project; without it, the id of an item elsewhere would be enough to read its
  // snapshots.
  if (!workItemRow(backend, projectId, itemId)) refuse("42501", "item not reachable");
  const Json& before = params["before_revision_input"];
  if (!before.isNull() && before.kind() != Json::Kind::integer) refuse("22023", "invalid cursor");
  std::vector<Json> rows = selectRows(backend, kWorkRevisions, [&](const Json& r) {
    // The cursor itself is excluded, so the last revision of one page is passed back unchanged to
    // get the next.
    return textOf(r, "item_id") == itemId && (before.isNull() || r["revision"].asInt() < before.asInt());
  });
  newestRevisionFirst(rows);
  // With 120 revisions the first page holds 120 down to 71 and gives nextRevision 71, the second
  // 70 down to 21 and gives 21, the third 20 down to 1 and gives null.
  const std::size_t end = std::min(rows.size(), kWorkPage);
  kit::JsonArrayBuilder versions;
  for (std::size_t i = 0; i < end; ++i)
    versions.push(Json{{"revision", rows[i]["revision"]},
                       {"snapshot", rows[i]["snapshot"]},
                       {"command", rows[i]["command"]},
                       {"recordedAt", rows[i]["recorded_at"]}});
  return Json{{"schemaVersion", 1},
              {"organizationId", organization},
              {"projectId", projectId},
              {"itemId", itemId},
              {"versions", std::move(versions).build()},
              {"nextRevision", end < rows.size() ? rows[end - 1]["revision"] : Json(nullptr)}};
}

// --- Activities ---------------------------------------------------------------------------------------

Json listSpecialties(const FakeBackend& backend, const OrganizationCaller& caller, const Json& params) {
  const std::string& organization = caller.organizationId;
  const std::string projectId = requiredTextParam(params, "project_id_input");
  (void)organizationProject(backend, organization, projectId);
  // Archived activities are included, and there is no paging. The limit checked on create is what
  // keeps this list short.
  std::vector<Json> rows =
      selectRows(backend, kSpecialties, [&](const Json& r) { return textOf(r, "project_id") == projectId; });
  // The timestamps are compared as text, which follows time order as long as they share one ISO
  // format. The id settles equal times, so the order stays the same from call to call.
  std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
    return textOf(a, "created_at") != textOf(b, "created_at")
               ? textOf(a, "created_at") < textOf(b, "created_at")
               : textOf(a, "id") < textOf(b, "id");
  });
  kit::JsonArrayBuilder list;
  for (const Json& row : rows) list.push(specialtyJsonOf(row));
  return Json{
      {"organizationId", organization}, {"projectId", projectId}, {"specialties", std::move(list).build()}};
}

// Used by create, update and restore, so the name rule holds on each path by which an activity
// becomes or stays active. Name and brief must both be sent every time; there is no partial update
// as in the work plan.
Json applySpecialtyPayload(const FakeBackend& backend, const std::string& projectId, Json row,
                           const Json& payload) {
  if (!payload.isObject() || !payload["name"].isString() || !payload["brief"].isString())
    refuse("22023", "invalid payload");
  const std::string name = std::string(kit::text::trim(payload["name"].asString()));
  const std::string brief = std::string(kit::text::trim(payload["brief"].asString()));
  // The brief may be empty, the name may not. Lengths are in code points here, so an emoji of one
  // code point counts once, whereas the work plan's UTF-16 limits count it twice.
  if (name.empty() || kit::text::codePointLength(name) > 100 || kit::text::codePointLength(brief) > 4000)
    refuse("22023", "invalid activity");
  const std::string self = textOf(row, "id");
  // Names are compared exactly after trimming, so a different letter case is a different name. The
  // row's own id is left out, or an update that changes just the brief would collide with itself.
  // Archived activities do not hold on to their name.
  if (!selectRows(backend, kSpecialties, [&](const Json& r) {
         return textOf(r, "project_id") == projectId && r["archived_at"].isNull() &&
                textOf(r, "id") != self && textOf(r, "name") == name;
       }).empty())
    refuse("23505", "an active activity has this name");
  return withColumn(withColumn(std::move(row), "name", name), "brief", brief);
}

Json applySpecialtyCommand(FakeBackend& backend, const CallContext& context, const Json& params) {
  // This one call yields the organization, command and request id, and is given both capabilities.
  // The remaining steps follow the same order as applyWorkCommand, with the replay ahead of the
  // project and revision checks.
  const auto [organization, command, archiving, requestId] =
      requireCommandCall(backend, context, params, "projects.manage", "projects.archive");
  if (std::optional<Json> reply =
          replayedCommand(backend, kWorkCommands, organization, requestId, "specialty " + command))
    return *reply;
  const std::string projectId = requiredTextParam(params, "project_id_input");
  (void)workWritableProject(backend, organization, projectId);
  const Json& expected = params["expected_revision_input"];
  if (expected.kind() != Json::Kind::integer) refuse("22023", "invalid expected revision");
  const std::optional<std::string> specialtyId = optionalTextParam(params, "specialty_id_input");
  const Json& payload = params["payload_input"];
  const std::string now = nowIso();
  Json row;
  if (command == "create") {
    if (specialtyId || expected.asInt() != 0) refuse("22023", "a new activity has no id or revision");
    // Archived activities count towards the limit, so archiving makes no room. With 199 rows a
    // create passes and brings the project to 200; the next is refused.
    if (selectRows(backend, kSpecialties, [&](const Json& r) {
          return textOf(r, "project_id") == projectId;
        }).size() >= 200)
      refuse("22023", "too many activities");
    row = applySpecialtyPayload(backend, projectId,
                                Json{{"id", kit::uuidV4()},
                                     {"organization_id", organization},
                                     {"project_id", projectId},
                                     {"revision", 1},
                                     {"archived_at", nullptr},
                                     {"created_at", now}},
                                payload);
    appendRow(backend, kSpecialties, row);
  } else {
    if (!specialtyId) refuse("22023", "no activity named");
    std::optional<Json> current;
    // Archived rows are not filtered out, because restore has to find them. The project is part of
    // the match, so another project's activity is reported as not reachable.
    for (const Json& r : selectRows(backend, kSpecialties, [&](const Json& r) {
           return textOf(r, "id") == *specialtyId && textOf(r, "project_id") == projectId;
         }))
      current = r;
    if (!current) refuse("42501", "activity not reachable");
    if ((*current)["revision"].asInt() != expected.asInt()) refuse("40001", "activity changed");
    const bool archived = !(*current)["archived_at"].isNull();
    if (command == "update") {
      if (archived) refuse("22023", "an archived activity is not edited");
      row = applySpecialtyPayload(backend, projectId, *current, payload);
    } else if (command == "archive") {
      if (archived) refuse("22023", "already archived");
      row = withColumn(*current, "archived_at", now);
    } else {
      if (!archived) refuse("22023", "not archived");
      // Restoring runs the stored name and brief through the payload check again. If "Montaż" was
      // archived and another active activity has taken that name since, the restore is refused
      // with 23505 and the row stays archived.
      row = applySpecialtyPayload(backend, projectId, withColumn(*current, "archived_at", nullptr),
                                  Json{{"name", (*current)["name"]}, {"brief", (*current)["brief"]}});
    }
    // As in the work plan, the revision grows by one on the stored value. Activities have no
    // revision table, so the earlier name and brief are gone once the row is replaced.
    row = withColumn(std::move(row), "revision", (*current)["revision"].asInt() + 1);
    updateRows(
        backend, kSpecialties, [&](const Json& r) { return textOf(r, "id") == *specialtyId; },
        [&](Json) { return row; });
  }
  const Json reply = specialtyJsonOf(row);
  keepCommandReply(backend, kWorkCommands, organization, requestId, "specialty " + command, reply);
  return reply;
}

// --- Deadlines ----------------------------------------------------------------------------------------

struct WorkDeadline {
  // "day|kind|id", for example "2026-12-11|task|" and the item's id. It serves as sort key and as
  // cursor: days come in order, and within a day project, stage and task follow alphabetically.
  std::string key;
  Json entry;
};

// The organization's dated deadlines from `from` up to `until` (excluded), 1 to 31 days: the due dates of
// its active projects and of their active stages and tasks, by "day|kind|id", after the cursor.
Json listProjectDeadlines(const FakeBackend& backend, const OrganizationCaller& caller, const Json& params) {
  const std::string& organization = caller.organizationId;
  const Json from = dateParam(params["from_input"]);
  const Json until = dateParam(params["until_input"]);
  if (from.isNull() || until.isNull()) refuse("22023", "a window needs both days");
  // From 2026-12-01 until 2027-01-01 is 31 days and passes; a deadline on 31 December is in the
  // window, one on 1 January is not. Equal or reversed days give less than 1 and are refused.
  const std::int64_t days =
      kit::daysBetween(kit::parseIsoDate(from.asString()), kit::parseIsoDate(until.asString()));
  if (days < 1 || days > 31) refuse("22023", "invalid window");
  const std::string first(from.asString()), last(until.asString());
  const std::optional<std::string> after = optionalTextParam(params, "after_cursor_input");

  std::map<std::string, Json> projects;
  std::vector<WorkDeadline> deadlines;
  // Days are compared as text, which works because YYYY-MM-DD sorts like the calendar. Rows
  // without a due date have an empty text and drop out.
  const auto inWindow = [&](const std::string& day) { return !day.empty() && day >= first && day < last; };
  for (const Json& project : selectRows(backend, "projects", [&](const Json& r) {
         return textOf(r, "organization_id") == organization && r["archived_at"].isNull();
       })) {
    const std::string id = textOf(project, "id");
    // Stored before the window test on purpose: a project due outside the window, or without a due
    // date, can still have stages and tasks due inside it, and those need it for the filter and
    // the title.
    projects[id] = project;
    const std::string due = textOf(project, "due_on");
    if (!inWindow(due)) continue;
    deadlines.push_back({due + "|project|" + id, Json{{"id", id},
                                                      {"organizationId", organization},
                                                      {"projectId", id},
                                                      {"kind", "project"},
                                                      {"revision", project["revision"]},
                                                      {"title", project["title"]},
                                                      {"projectTitle", project["title"]},
                                                      {"status", project["status"]},
                                                      {"day", due}}});
  }
  // A backend without the work item table still gets the projects' own due dates.
  if (backend.hasTable(kWorkItems)) {
    for (const Json& item : selectRows(backend, kWorkItems, [&](const Json& r) {
           // Membership in the map keeps out items whose project is archived, even though the
           // items themselves are not. It also ensures that the projectTitle lookup further down
           // finds an existing entry.
           return textOf(r, "organization_id") == organization && r["archived_at"].isNull() &&
                  projects.count(textOf(r, "project_id")) != 0 && inWindow(textOf(r, "due_on"));
         })) {
      const std::string kind = textOf(item, "kind");
      const std::string id = textOf(item, "id");
      deadlines.push_back({textOf(item, "due_on") + "|" + kind + "|" + id,
                           Json{{"id", id},
                                {"organizationId", organization},
                                {"projectId", item["project_id"]},
                                {"kind", kind},
                                {"revision", item["revision"]},
                                {"title", item["title"]},
                                {"projectTitle", projects[textOf(item, "project_id")]["title"]},
                                {"status", kind == "task" ? item["status"] : Json(nullptr)},
                                {"day", item["due_on"]}}});
    }
  }
  std::sort(deadlines.begin(), deadlines.end(),
            [](const WorkDeadline& a, const WorkDeadline& b) { return a.key < b.key; });
  kit::JsonArrayBuilder entries;
  std::size_t count = 0;
  bool more = false;
  std::string lastKey;
  for (const WorkDeadline& deadline : deadlines) {
    // The cursor is compared and not searched for, so paging goes on correctly even if the
    // deadline it came from has since been moved or archived.
    if (after && deadline.key <= *after) continue;
    // The page is full at 100, and it takes one further entry to set the flag. With 101 entries
    // left, the cursor is the key of the 100th; with exactly 100 it is null, so no empty page
    // follows.
    if (count == kDeadlinePage) {
      more = true;
      break;
    }
    entries.push(deadline.entry);
    lastKey = deadline.key;
    ++count;
  }
  return Json{{"schemaVersion", 1},
              {"organizationId", organization},
              {"from", first},
              {"until", last},
              {"entries", std::move(entries).build()},
              {"nextCursor", more ? Json(lastKey) : Json(nullptr)}};
}

// --- Demo rows ----------------------------------------------------------------------------------------

struct DemoWorkItem {
  // Small numbers that the workDemo functions turn into ids. They must differ between items,
  // because seeding keys its map by them and a repeated number would overwrite the earlier row.
  int id;
  int project;
  const char* kind;
  const char* title;
  int sortOrder;
  const char* status;  // tasks only
  // The number of a stage in this same list, belonging to the same project as the task.
  int stage;           // 0: none
  const char* dueOn;
  const char* description;
  int revisions;  // the demo history: a create and then updates
};

const std::vector<DemoWorkItem>& demoWorkItems() {
  static const std::vector<DemoWorkItem> items{
      {1, 1, "stage", "Demontaż starych kotłów", 10, nullptr, 0, "2026-11-27", nullptr, 2},
      {2, 1, "stage", "Montaż kotłów", 20, nullptr, 0, "2026-12-18", "Dwa kotły kondensacyjne 120 kW.", 1},
      {3, 1, "stage", "Automatyka i rozruch", 30, nullptr, 0, "2027-01-22", nullptr, 1},
      {11, 1, "task", "Odłączenie instalacji gazowej", 10, "done", 1, "2026-11-06", nullptr, 3},
      {12, 1, "task", "Wywóz złomu", 20, "done", 1, "2026-11-20", nullptr, 2},
      {13, 1, "task", "Posadowienie kotłów", 30, "in_progress", 2, "2026-12-11",
       "Dźwig zamówiony na 9 grudnia.", 2},
      {14, 1, "task", "Próba szczelności", 40, "todo", 2, "2026-12-17", nullptr, 1},
      {15, 1, "task", "Dostawa sterownika pogodowego", 50, "blocked", 3, "2026-12-16",
       "Dostawca przesunął wysyłkę; czekamy na nowy termin.", 2},
      {16, 1, "task", "Szkolenie obsługi", 60, "todo", 0, "2027-01-27", nullptr, 1},
      {21, 7, "task", "Montaż regałów", 10, "in_progress", 0, "2027-01-15", nullptr, 1},
      {22, 7, "task", "Oznakowanie lokalizacji", 20, "todo", 0, "2027-02-05", nullptr, 1},
  };
  return items;
}

// Order matters here: the item table has to be in place before the history is written, since each
// snapshot looks up its stage there, and the revision table has to be set before entries are
// appended.
void seedProjectWork(FakeBackend& backend) {
  const auto& demo = demoWorkItems();
  std::map<int, Json> rows;
  for (const DemoWorkItem& item : demo) {
    char created[40];
    // The day is 1 plus the remainder by 20, so it stays between 1 and 20 and is valid in
    // November: item 11 gives the 12th, item 21 the 2nd.
    std::snprintf(created, sizeof created, "2026-11-%02dT08:00:00.000000Z", 1 + item.id % 20);
    rows[item.id] = Json{{"id", workDemoItemId(item.id)},
                         {"organization_id", demo::kOrganizationId},
                         {"project_id", workDemoProjectId(item.project)},
                         {"kind", item.kind},
                         {"title", item.title},
                         {"revision", item.revisions},
                         {"sort_order", item.sortOrder},
                         {"description", item.description ? Json(item.description) : Json(nullptr)},
                         {"status", item.status ? Json(item.status) : Json(nullptr)},
                         {"stage_id", item.stage ? Json(workDemoItemId(item.stage)) : Json(nullptr)},
                         {"due_on", item.dueOn ? Json(item.dueOn) : Json(nullptr)},
                         {"archived_at", nullptr},
                         {"created_at", created},
                         {"updated_at", created}};
  }
  kit::JsonArrayBuilder items;
  for (const auto& [id, row] : rows) items.push(row);
  backend.setTable(kWorkItems, std::move(items).build());
  backend.setTable(kWorkRevisions, Json::array({}));
  // Each demo item's history: created (a task as "todo"), then updated up to its revision.
  for (const DemoWorkItem& item : demo) {
    for (int revision = 1; revision <= item.revisions; ++revision) {
      Json row = withColumn(rows[item.id], "revision", revision);
      if (item.status && revision < item.revisions) row = withColumn(std::move(row), "status", "todo");
      recordWorkRevision(backend, row, revision == 1 ? "create" : "update");
    }
  }
  const struct {
    int id;
    const char* name;
    const char* brief;
    const char* created;
  } specialties[] = {
      {1, "Montaż", "Posadowienie kotłów, podłączenie hydrauliki i odprowadzenia spalin.", "2026-11-02"},
      {2, "Spawanie", "Spoiny rurociągów wg rysunku wykonawczego; zdjęcia spoin do dokumentacji.",
       "2026-11-03"},
      {3, "Kontrola i odbiór", "", "2026-11-04"},
  };
  kit::JsonArrayBuilder list;
  for (const auto& s : specialties)
    list.push(Json{{"id", workDemoSpecialtyId(s.id)},
                   {"organization_id", demo::kOrganizationId},
                   {"project_id", workDemoProjectId(1)},
                   {"name", s.name},
                   {"brief", s.brief},
                   {"revision", 1},
                   {"archived_at", nullptr},
                   {"created_at", std::string(s.created) + "T08:00:00.000000Z"}});
  backend.setTable(kSpecialties, std::move(list).build());
  // The command table starts empty, so no request id counts as replayed after seeding.
  backend.setTable(kWorkCommands, Json::array({}));
}

// The reads name their capability at registration and receive the resolved caller. The two command
// handlers receive the raw context and do their own check as their first step, since activities
// use a different capability for archiving.
void installProjectWork(FakeBackend& backend) {
  onOrganizationRpc(backend, "list_my_project_work_items", "projects.view", listWorkItems);
  onAreaRpc(backend, "apply_my_project_work_item_command", applyWorkCommand);
  onOrganizationRpc(backend, "get_my_project_work_item_history", "projects.view", workItemHistory);
  onOrganizationRpc(backend, "list_my_project_specialties_v1", "projects.view", listSpecialties);
  onAreaRpc(backend, "apply_my_project_specialty_command_v1", applySpecialtyCommand);
  onOrganizationRpc(backend, "list_my_project_deadlines", "projects.view", listProjectDeadlines);
}

}  // namespace

// Shared by the list, the command replies and the history snapshots, so a change of shape reaches
// all three. The stage is looked up at call time: an archived stage is still named, with archived
// true, while an id without a row gives a null stageRef.
Json projectWorkItemJson(const FakeBackend& backend, const Json& row) {
  Json stageRef(nullptr);
  const std::string stageId = textOf(row, "stage_id");
  if (!stageId.empty()) {
    if (const std::optional<Json> stage = workItemRow(backend, textOf(row, "project_id"), stageId))
      stageRef = Json{{"itemId", (*stage)["id"]},
                      {"title", (*stage)["title"]},
                      {"archived", !(*stage)["archived_at"].isNull()}};
  }
  return Json{{"schemaVersion", 1},
              {"itemId", row["id"]},
              {"organizationId", row["organization_id"]},
              {"projectId", row["project_id"]},
              {"kind", row["kind"]},
              {"revision", row["revision"]},
              {"title", row["title"]},
              {"sortOrder", row["sort_order"]},
              {"description", row["description"]},
              {"status", row["status"]},
              {"stageRef", stageRef},
              {"dueOn", row["due_on"]},
              {"archivedAt", row["archived_at"]},
              {"createdAt", row["created_at"]},
              {"updatedAt", row["updated_at"]}};
}

LocalArea projectWorkArea() {
  return {.name = "project_work", .seed = seedProjectWork, .install = installProjectWork};
}

}  // namespace talvaris::localbackend
