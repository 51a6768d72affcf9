// The workforce operations store over the backend.
#include "src/modules/workforce/data/supabase_workforce_operations_store.h"

#include <set>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/modules/workforce/model/workforce_failure.h"

namespace talvaris::workforce {
namespace {

// One RPC: refusals by the operations table; a reply that is not an object is a format error.
kit::Future<kit::Json> call(std::shared_ptr<kit::backend::Client> client, std::string name,
                            kit::Json params) {
  // Set in the handler and thrown after it, so the WorkforceFailure starts outside the catch
  // block. Only BackendError is translated; a FormatError about the reply's shape reaches the
  // caller unchanged, so the two kinds of failure stay apart.
  std::string code;
  try {
    kit::Json reply = co_await client->rpc(std::move(name), std::move(params));
    co_return kit::Json(workforceObject(reply));
  } catch (const kit::backend::BackendError& error) {
    code = workforceOperationsRefusalCodes().map(error.code());
  }
  throw WorkforceFailure(code);
}

// Checks the envelope before a caller trusts the rest of the reply: schema version 1 and the
// organization asked for. The tests run left to right, so a missing field is caught before it is
// dereferenced and the kind before the value is read; a version sent as the text "1" is refused.
void requireScope(const kit::Json& reply, const OrganizationId& organizationId) {
  const kit::Json* schema = reply.find("schemaVersion");
  const kit::Json* organization = reply.find("organizationId");
  if (schema == nullptr || schema->kind() != kit::Json::Kind::integer || schema->asInt() != 1 ||
      organization == nullptr || !organization->isString() || organization->asString() != organizationId)
    throw kit::FormatError("Workforce response scope mismatch");
}

// Builds the eight parameters both lists share; each list then adds one of its own. An open filter
// is sent as an explicit null, not left out: a query with just an organization sends six nulls
// beside the organization id and the limit.
kit::Json filterOf(const WorkforceOperationsQuery& query) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", query.organizationId.value());
  params.set("worker_id_input", idOrNull(query.workerId));
  // The target travels as two parameters, set together or null together.
  params.set("target_namespace_input", query.target ? kit::Json(query.target->ns) : kit::Json(nullptr));
  params.set("target_id_input", query.target ? kit::Json(query.target->subjectId) : kit::Json(nullptr));
  params.set("from_input", textOrNull(query.from));
  params.set("until_input", textOrNull(query.until));
  params.set("after_id_input", textOrNull(query.afterId));
  params.set("limit_input", static_cast<std::int64_t>(kWorkforceOperationsPageLimit));
  return params.build();
}

// Turns a list reply into a page, or throws: one bad item fails the whole page. `idOf` gives an
// item's id for the duplicate and cursor checks, and `fits` tells whether the item answers the
// query. With the limit of 50, fifty items and the 50th id as cursor pass, while 49 items with a
// cursor are refused.
template <class T, class Id, class Fits>
WorkforceOperationsPage<T> pageOf(const kit::Json& reply, const OrganizationId& organizationId,
                                  const char* itemsKey, Id idOf, Fits fits) {
  requireScope(reply, organizationId);
  const kit::Json* items = reply.find(itemsKey);
  if (items == nullptr || !items->isArray()) throw kit::FormatError("Invalid Workforce page");
  WorkforceOperationsPage<T> page;
  for (const kit::Json& element : items->elements()) page.items.push_back(T::fromJson(element));
  std::set<std::string> ids;
  bool sound = page.items.size() <= kWorkforceOperationsPageLimit;
  // insert().second is false for an id already seen, so a repeated item makes the page unsound.
  // Once `sound` is false, the && skips the checks on the items after it.
  for (const T& item : page.items) sound = sound && ids.insert(idOf(item).value()).second && fits(item);
  const kit::Json* cursor = reply.find("nextCursor");
  // A missing or null cursor means there is no next page, and a full page may end that way too.
  if (cursor != nullptr && !cursor->isNull()) {
    // A cursor must be the id of the last item on a full page. The order matters: the string test
    // comes before the text is read, and the size test before back(), which is undefined on an
    // empty vector.
    sound = sound && cursor->isString() && isWorkforceId(cursor->asString()) &&
            page.items.size() == kWorkforceOperationsPageLimit &&
            idOf(page.items.back()) == cursor->asString();
    if (sound) page.nextCursor = std::string(cursor->asString());
  }
  // The item limit, duplicates, the filter and the cursor all end in this one error, so the
  // message does not tell which of them failed.
  if (!sound) throw kit::FormatError("Invalid Workforce page identity");
  return page;
}

// Compares an item with the query's organization, worker and target. An open worker or target
// filter accepts any value; with a target set, an item that has no target does not fit.
template <class T>
bool fitsQuery(const T& item, const WorkforceOperationsQuery& query) {
  return item.organizationId == query.organizationId &&
         (!query.workerId || item.workerId == *query.workerId) &&
         (!query.target || (item.targetRef && *item.targetRef == *query.target));
}

// Builds the six parameters of a write. The two commands differ only in `idKey`, and an empty id
// is sent as null, which is how a create goes out. The request id is passed on exactly as given,
// so a caller who resends with the same id is sending the same request.
template <class Id>
kit::Json commandParams(const OrganizationId& organizationId, const char* idKey, const std::optional<Id>& id,
                        std::int64_t expectedRevision, const std::string& command, kit::Json payload,
                        const std::string& requestId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set(idKey, idOrNull(id));
  params.set("expected_revision_input", expectedRevision);
  params.set("command_input", command);
  params.set("payload_input", std::move(payload));
  params.set("request_id_input", requestId);
  return params.build();
}

}  // namespace

// 23505 stays "unavailable", not "already exists": a replayed request id may mean the command was applied,
// so the editor shows it as unconfirmed and resends the same request.
const RefusalCodeTable& workforceOperationsRefusalCodes() {
  // Built once, on the first call, and kept, so the returned reference stays valid for later
  // callers. The last argument is the answer for a code in none of the rows, such as P0001 or an
  // empty code.
  static const RefusalCodeTable table({{{"42501", "PGRST301"}, "workforce.access_denied"},
                                       {{"40001"}, "workforce.revision_conflict"},
                                       {{"22023", "22P02", "23514"}, "workforce.invalid_input"}},
                                      "workforce.unavailable");
  return table;
}

// Sends no worker id: the card returned is for whichever worker the reply names. An empty result
// means the reply said there is none.
kit::Future<std::optional<WorkerRoleCard>> SupabaseWorkforceOperationsStore::self(
    OrganizationId organizationId) {
  kit::Json params{{"organization_id_input", organizationId.value()}};
  const kit::Json reply = co_await call(client_, "get_my_workforce_self", std::move(params));
  // Comes before the look at `worker`, so a null worker in another organization's reply is an
  // error and not "no card".
  requireScope(reply, organizationId);
  const kit::Json* worker = reply.find("worker");
  // Only an explicit null means there is no worker. A missing field goes on to the card reader
  // together with the rest of the reply.
  if (worker != nullptr && worker->isNull()) co_return std::nullopt;
  co_return WorkerRoleCard::fromJson(reply, organizationId);
}

// Makes no requireScope call: the organization and worker ids go to the card reader, which reports
// a mismatch as "Invalid worker role scope".
kit::Future<WorkerRoleCard> SupabaseWorkforceOperationsStore::roleCard(OrganizationId organizationId,
                                                                       WorkerId workerId) {
  kit::Json params{{"organization_id_input", organizationId.value()}, {"worker_id_input", workerId.value()}};
  const kit::Json reply = co_await call(client_, "get_my_workforce_role_card", std::move(params));
  co_return WorkerRoleCard::fromJson(reply, organizationId, workerId);
}

kit::Future<WorkforceOperationsPage<WorkforceAssignment>> SupabaseWorkforceOperationsStore::assignments(
    WorkforceOperationsQuery query) {
  kit::JsonObjectBuilder params(filterOf(query));
  params.set("include_archived_input", query.includeArchived);
  const kit::Json reply = co_await call(client_, "list_my_workforce_assignments", params.build());
  // `query` was taken by value, so it lives in the coroutine across the await. pageOf calls the
  // lambda before it returns, which makes the capture by reference enough.
  co_return pageOf<WorkforceAssignment>(
      reply, query.organizationId, "assignments", [](const WorkforceAssignment& a) { return a.assignmentId; },
      [&query](const WorkforceAssignment& a) { return fitsQuery(a, query); });
}

kit::Future<WorkforceOperationsPage<WorkforceTimeEntry>> SupabaseWorkforceOperationsStore::timeEntries(
    WorkforceOperationsQuery query) {
  kit::JsonObjectBuilder params(filterOf(query));
  params.set("status_input", textOrNull(query.status));
  const kit::Json reply = co_await call(client_, "list_my_workforce_time_entries", params.build());
  co_return pageOf<WorkforceTimeEntry>(
      reply, query.organizationId, "timeEntries", [](const WorkforceTimeEntry& e) { return e.timeEntryId; },
      [&query](const WorkforceTimeEntry& e) {
        // The status filter is checked again on the reply: an "approved" entry in answer to a
        // "pending" query fails the page.
        return fitsQuery(e, query) && (!query.status || e.status == *query.status);
      });
}

// Returns the history as one list, without a cursor. The entry id is used twice, in the request
// and in readTimeHistory, so the history of another entry is refused.
kit::Future<std::vector<WorkforceTimeHistoryItem>> SupabaseWorkforceOperationsStore::timeHistory(
    OrganizationId organizationId, WorkforceTimeEntryId timeEntryId) {
  kit::Json params{{"organization_id_input", organizationId.value()},
                   {"time_entry_id_input", timeEntryId.value()}};
  const kit::Json reply = co_await call(client_, "get_my_workforce_time_history", std::move(params));
  requireScope(reply, organizationId);
  co_return readTimeHistory(reply, organizationId, timeEntryId);
}

// Sends one write and returns the record from its receipt. An empty `assignmentId` stands for a
// create. The checks below run after the backend has answered, so a FormatError from them does not
// mean that the command was not applied.
kit::Future<WorkforceAssignment> SupabaseWorkforceOperationsStore::assignmentCommand(
    std::optional<WorkforceAssignmentId> assignmentId, std::string command, std::int64_t expectedRevision,
    OrganizationId organizationId, kit::Json payload, std::string requestId) {
  const kit::Json reply =
      co_await call(client_, "apply_my_workforce_assignment_command",
                    commandParams(organizationId, "assignment_id_input", assignmentId, expectedRevision,
                                  command, std::move(payload), requestId));
  requireScope(reply, organizationId);
  const kit::Json* record = reply.find("assignment");
  // Catches a missing field only; a null one goes on to fromJson.
  if (record == nullptr) throw kit::FormatError("Invalid assignment receipt");
  WorkforceAssignment assignment = WorkforceAssignment::fromJson(*record);
  // The record's own organization is checked besides the envelope's. The id is compared only if
  // one was sent, since a create cannot know the new id beforehand.
  if (assignment.organizationId != organizationId ||
      (assignmentId && assignment.assignmentId != *assignmentId))
    throw kit::FormatError("Invalid assignment receipt");
  co_return assignment;
}

// The time entry twin of assignmentCommand, with the same checks but another parameter order: the
// command comes first and the optional id last.
kit::Future<WorkforceTimeEntry> SupabaseWorkforceOperationsStore::timeCommand(
    std::string command, std::int64_t expectedRevision, OrganizationId organizationId, kit::Json payload,
    std::string requestId, std::optional<WorkforceTimeEntryId> timeEntryId) {
  const kit::Json reply =
      co_await call(client_, "apply_my_workforce_time_command",
                    commandParams(organizationId, "time_entry_id_input", timeEntryId, expectedRevision,
                                  command, std::move(payload), requestId));
  requireScope(reply, organizationId);
  const kit::Json* record = reply.find("timeEntry");
  if (record == nullptr) throw kit::FormatError("Invalid time receipt");
  WorkforceTimeEntry entry = WorkforceTimeEntry::fromJson(*record);
  // An approve for entry 2 answered with entry 1 is refused, while a create with no id accepts the
  // id it is given.
  if (entry.organizationId != organizationId || (timeEntryId && entry.timeEntryId != *timeEntryId))
    throw kit::FormatError("Invalid time receipt");
  co_return entry;
}

}  // namespace talvaris::workforce
