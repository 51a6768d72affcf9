// The costs ports over the backend's four cost RPCs.
#include "src/modules/costs/data/supabase_costs_store.h"

#include <set>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/json/document.h"
#include "kit/time/date_time.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/modules/costs/model/costs_failure.h"

namespace talvaris::costs {
namespace {

// Builds the parameters of the four cost RPCs and turns the JSON replies into typed values. Each
// operation awaits callCostsRpc and then compares the reply with its own arguments before
// returning it. Backend errors leave as CostsFailure, while a reply that fails a check leaves as
// kit::FormatError. Single costs, page rows and history snapshots go through entryOf, so the
// organization rule for a cost sits in one place. Nothing is remembered between calls except the
// client, so a caller continues a list or history by passing the returned cursor back.
constexpr std::int64_t kPageLimit = 50;

// The kind is tested before asInt, so a missing version, the text "1" and the number 2 are all
// refused without reading a wrong type.
bool isSchemaOne(const kit::Json* value) {
  return value != nullptr && value->kind() == kit::Json::Kind::integer && value->asInt() == 1;
}

// A null pointer stands for an absent key and counts as a mismatch.
bool isText(const kit::Json* value, const std::string& expected) {
  return value != nullptr && value->isString() && value->asString() == expected;
}

// Both keys are sent even without a target, as explicit nulls, so the namespace and the id are
// either both set or both null.
void setTarget(kit::JsonObjectBuilder& params, const std::optional<CostTargetRef>& target) {
  params.set("target_namespace_input", target ? kit::Json(target->namespaceName) : kit::Json(nullptr));
  params.set("target_id_input", target ? kit::Json(target->subjectId) : kit::Json(nullptr));
}

// One RPC: an object reply, refusals by the costs table.
kit::Future<kit::Json> callCostsRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                    kit::Json params) {
  // Declared outside the try block because the throw after the handler needs it.
  std::string code;
  try {
    // The client is a by-value parameter, so the coroutine frame holds its own reference while the
    // call is suspended.
    const kit::Json reply = co_await client->rpc(std::move(name), std::move(params));
    co_return adapterObject(reply, "Invalid Costs response");
  } catch (const kit::backend::BackendError& error) {
    // Only BackendError is translated. The FormatError for a reply that is no object passes this
    // handler with its message intact.
    code = costsRefusalCodes().map(error.code());
  }
  // Reached only through the handler, since the try block returns on success.
  throw CostsFailure(code);
}

// One cost of the organization (and of the cost asked for, when one was).
CostEntry entryOf(const kit::Json& reply, const OrganizationId& organizationId,
                  const std::optional<CostId>& costId) {
  CostEntry entry = CostEntry::fromJson(adapterObject(reply, "Invalid Costs response"));
  // Without a costId only the organization is compared, which is what a page row or a newly
  // created cost needs.
  if (entry.organizationId != organizationId || (costId && entry.costId != *costId))
    throw kit::FormatError("Invalid Costs scope");
  return entry;
}

}  // namespace

// The table is built on the first call and then shared, so the returned reference stays valid for
// later callers.
const RefusalCodeTable& costsRefusalCodes() {
  static const RefusalCodeTable table(
      {{{"42501", "PGRST301"}, "costs.access_denied"},
       {{"40001"}, "costs.revision_conflict"},
       {{"22023", "22P02", "22007", "22008", "23514", "23505"}, "costs.invalid_input"}},
      "costs.unavailable");
  return table;
}

kit::Future<CostsSummary> SupabaseCostsStore::summary(OrganizationId organization,
                                                      std::optional<CostTargetRef> target) {
  const std::string organizationId = organization.value();
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId);
  setTarget(params, target);
  const kit::Json reply = co_await callCostsRpc(client_, "get_my_organization_cost_summary", params.build());
  CostsSummary summary = CostsSummary::fromJson(reply);
  // The optionals are compared whole: a request without a target refuses a project's summary, and
  // a request for a project refuses the organization-wide one.
  if (summary.organizationId != organizationId || summary.targetRef != target)
    throw kit::FormatError("Invalid Costs summary scope");
  co_return summary;
}

kit::Future<CostsPageResult> SupabaseCostsStore::list(OrganizationId organization,
                                                      std::optional<CostTargetRef> target,
                                                      bool includeArchived, std::optional<CostId> afterId) {
  const std::string organizationId = organization.value();
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId);
  setTarget(params, target);
  params.set("include_archived_input", includeArchived);
  params.set("after_id_input", idOrNull(afterId));
  params.set("limit_input", kPageLimit);
  const kit::Json reply = co_await callCostsRpc(client_, "list_my_organization_costs", params.build());

  const kit::Json* costs = reply.find("costs");
  const kit::Json* cursor = reply.find("nextCursor");
  // The nextCursor key must be present even on the last page, where it is null. A missing key is
  // refused, so it can't pass for the end of the list.
  if (!isSchemaOne(reply.find("schemaVersion")) || !isText(reply.find("organizationId"), organizationId) ||
      costs == nullptr || !costs->isArray() || cursor == nullptr || !(cursor->isNull() || cursor->isString()))
    throw kit::FormatError("Invalid Costs page");
  CostsPageResult page;
  page.items.reserve(costs->size());
  // The empty costId lets a row be any cost of the organization.
  for (const kit::Json& value : costs->elements()) page.items.push_back(entryOf(value, organization, {}));
  const auto refuse = [] { return kit::FormatError("Invalid Costs page identity"); };
  // Exactly 50 rows pass and 51 are refused, whatever the cursor says.
  if (page.items.size() > static_cast<std::size_t>(kPageLimit)) throw refuse();
  std::set<std::string> ids;
  for (const CostEntry& entry : page.items) {
    // insert reports false in second when the id is already there, so a repeated cost refuses the
    // whole page.
    if (!ids.insert(entry.costId.value()).second) throw refuse();
    // Without a target, rows are not compared, so costs of different targets may share a page.
    if (target && entry.targetRef != target) throw refuse();
  }
  // The cursor has to repeat the last row's id: after rows 1 to 50 only the id of 50 passes. A
  // null cursor leaves nextCursor unset, even on a full page.
  if (cursor->isString()) {
    const std::string next(cursor->asString());
    if (!isCostUuid(next) || page.items.empty() || page.items.back().costId != next) throw refuse();
    page.nextCursor = page.items.back().costId;
  }
  co_return page;
}

kit::Future<CostsHistoryResult> SupabaseCostsStore::history(OrganizationId organization, CostId costId,
                                                            std::optional<std::int64_t> beforeRevision) {
  const std::string organizationId = organization.value();
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId);
  params.set("cost_id_input", costId.value());
  // Null asks for the history from its newest revision; a number asks for revisions below it.
  params.set("before_revision_input", beforeRevision ? kit::Json(*beforeRevision) : kit::Json(nullptr));
  params.set("limit_input", kPageLimit);
  const kit::Json reply = co_await callCostsRpc(client_, "get_my_organization_cost_history", params.build());

  const kit::Json* revisions = reply.find("revisions");
  const kit::Json* next = reply.find("nextRevision");
  // The header names the cost as well, so an empty history of another cost is refused although it
  // has no snapshot to compare.
  if (!isSchemaOne(reply.find("schemaVersion")) || !isText(reply.find("organizationId"), organizationId) ||
      !isText(reply.find("costId"), costId.value()) || revisions == nullptr || !revisions->isArray() ||
      next == nullptr || !(next->isNull() || next->kind() == kit::Json::Kind::integer))
    throw kit::FormatError("Invalid Costs history");
  CostsHistoryResult history;
  history.items.reserve(revisions->size());
  for (const kit::Json& value : revisions->elements()) {
    if (!value.isObject()) throw kit::FormatError("Invalid Costs response");
    const kit::Json* snapshot = value.find("snapshot");
    // A missing snapshot becomes JSON null and fails in entryOf like any other value that is no
    // object.
    CostEntry entry = entryOf(snapshot ? *snapshot : kit::Json(nullptr), organization, costId);
    const kit::Json* revision = value.find("revision");
    const kit::Json* command = value.find("command");
    const bool known = command != nullptr && command->isString() &&
                       (command->asString() == "create" || command->asString() == "update" ||
                        command->asString() == "archive" || command->asString() == "restore");
    // The bound is exclusive: with beforeRevision 5, revision 4 passes and 5 is refused. The row's
    // number must also equal the one inside its snapshot.
    if (revision == nullptr || revision->kind() != kit::Json::Kind::integer ||
        revision->asInt() != entry.revision || !known ||
        (beforeRevision && revision->asInt() >= *beforeRevision))
      throw kit::FormatError("Invalid Costs revision");
    // The time is parsed only to refuse malformed text; the parsed value is dropped.
    const kit::Json* recordedAt = value.find("recordedAt");
    if (recordedAt == nullptr || !recordedAt->isString()) throw kit::FormatError("Invalid Costs revision");
    (void)kit::parseIso8601(recordedAt->asString());
    history.items.push_back(CostRevision{.revision = revision->asInt(),
                                         .command = std::string(command->asString()),
                                         .snapshot = std::move(entry)});
  }
  // Duplicates shrink the set: 5, 4, 4 gives two numbers for three rows and is refused here,
  // before the order check runs.
  std::set<std::int64_t> numbers;
  for (const CostRevision& item : history.items) numbers.insert(item.revision);
  if (history.items.size() > static_cast<std::size_t>(kPageLimit) || numbers.size() != history.items.size())
    throw kit::FormatError("Invalid Costs history cursor");
  if (!next->isNull()) {
    // The next page starts below the last row, so for rows 5, 4 only 4 is a valid cursor.
    if (history.items.empty() || next->asInt() != history.items.back().revision)
      throw kit::FormatError("Invalid Costs history cursor");
    history.nextRevision = next->asInt();
  }
  // Revisions must fall strictly, but gaps are accepted: 5, 3 passes. Starting at 1 skips empty
  // and single-row histories.
  for (std::size_t i = 1; i < history.items.size(); ++i) {
    if (history.items[i].revision >= history.items[i - 1].revision)
      throw kit::FormatError("Invalid Costs history order");
  }
  co_return history;
}

kit::Future<CostEntry> SupabaseCostsStore::command(OrganizationId organization, std::optional<CostId> costId,
                                                   std::int64_t expectedRevision, CostCommandKind command,
                                                   kit::Json payload, std::string requestId) {
  const std::string organizationId = organization.value();
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId);
  params.set("cost_id_input", idOrNull(costId));
  params.set("expected_revision_input", expectedRevision);
  params.set("command_input", std::string(costCommandName(command)));
  params.set("payload_input", std::move(payload));
  params.set("request_id_input", requestId);
  const kit::Json reply =
      co_await callCostsRpc(client_, "apply_my_organization_cost_command", params.build());
  // For a create there is no costId to compare, so the reply may carry any id. For the other
  // commands it must be the cost that was sent.
  co_return entryOf(reply, organization, costId);
}

}  // namespace talvaris::costs
