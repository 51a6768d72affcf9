// The workforce repository over the backend.
#include "src/modules/workforce/data/supabase_workforce_repository.h"

#include <set>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/modules/workforce/model/workforce_failure.h"

namespace talvaris::workforce {
namespace {

// One RPC: an object reply, refusals by the workforce table; the reply's checks run after this.
kit::Future<kit::Json> callWorkforceRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                        kit::Json params) {
  // This local carries the mapped code out of the handler, so the WorkforceFailure is thrown only
  // after the handler has ended and the backend error is released.
  std::string code;
  try {
    const kit::Json reply = co_await client->rpc(std::move(name), std::move(params));
    // An array, string, number or null ends here, so the callers can use find on the reply without
    // testing its kind first.
    if (!reply.isObject()) throw WorkforceFailure("workforce.unavailable");
    co_return reply;
  } catch (const kit::backend::BackendError& error) {
    // Only BackendError is translated; any other exception passes through this coroutine as it was
    // thrown. A refusal with "40001" leaves as "workforce.revision_conflict", while a code without
    // a row, such as "PGRST205", leaves as the table's fallback, "workforce.unavailable".
    code = workforceRefusalCodes().map(error.code());
  }
  throw WorkforceFailure(code);
}

// Parses one worker and then holds it to the request. The organization must always match; the
// worker id is compared only when the caller has one. list and a command without a worker id pass
// nullopt, since they cannot know the id in advance.
OrganizationWorker workerInScope(const kit::Json& value, const OrganizationId& organizationId,
                                 const std::optional<WorkerId>& workerId) {
  OrganizationWorker worker = OrganizationWorker::fromJson(value);
  if (worker.organizationId != organizationId || (workerId && worker.workerId != *workerId))
    throw kit::FormatError("Invalid Workforce scope");
  return worker;
}

// A command's reply: {"worker": the worker after the command}.
WorkerWriteResult writeResultOf(const kit::Json& reply, const OrganizationId& organizationId,
                                const std::optional<WorkerId>& workerId) {
  // Other members beside "worker" are ignored. A missing "worker" and one that is not an object
  // give the same error, and both are caught before fromJson sees the value.
  const kit::Json* worker = reply.find("worker");
  if (worker == nullptr || !worker->isObject()) throw kit::FormatError("Invalid Workforce response");
  return WorkerWriteResult{.worker = workerInScope(*worker, organizationId, workerId)};
}

}  // namespace

// The table is a function-local static: built on the first call, safely even under concurrent
// first calls, then shared, so the returned reference stays valid for callers to keep.
const RefusalCodeTable& workforceRefusalCodes() {
  static const RefusalCodeTable table({{{"42501", "PGRST301"}, "workforce.access_denied"},
                                       {{"40001"}, "workforce.revision_conflict"},
                                       {{"23505"}, "workforce.already_exists"},
                                       {{"22023", "22P02", "23514"}, "workforce.invalid_input"}},
                                      "workforce.unavailable");
  return table;
}

// Every argument is taken by value because this is a coroutine: its frame then owns
// organizationId, which is read again after the co_await. A reference to a caller's temporary
// could dangle by then.
kit::Future<WorkforcePageResult> SupabaseWorkforceRepository::list(std::optional<WorkerId> afterId,
                                                                   bool includeArchived,
                                                                   OrganizationId organizationId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("include_archived_input", includeArchived);
  params.set("after_id_input", idOrNull(afterId));
  // The same constant is the limit sent and the bound checked on the reply, so the two must change
  // together.
  params.set("limit_input", static_cast<std::int64_t>(kWorkforcePageLimit));
  const kit::Json reply = co_await callWorkforceRpc(client_, "list_my_organization_workers", params.build());

  const kit::Json* schema = reply.find("schemaVersion");
  const kit::Json* organization = reply.find("organizationId");
  const kit::Json* workers = reply.find("workers");
  const kit::Json* cursor = reply.find("nextCursor");
  // The order matters: each pointer is tested for null before it is read. The cursor alone may be
  // absent or null, which both mean no cursor; a number there is refused.
  if (schema == nullptr || schema->kind() != kit::Json::Kind::integer || schema->asInt() != 1 ||
      organization == nullptr || !organization->isString() ||
      organization->asString() != organizationId.value() || workers == nullptr || !workers->isArray() ||
      (cursor != nullptr && !cursor->isNull() && !cursor->isString()))
    throw kit::FormatError("Invalid Workforce page");
  WorkforcePageResult page;
  page.workers.reserve(workers->size());
  for (const kit::Json& item : workers->elements()) {
    if (!item.isObject()) throw kit::FormatError("Invalid Workforce response");
    page.workers.push_back(workerInScope(item, organizationId, std::nullopt));
  }
  // The set drops repeated ids, so two entries for one worker give 1 id against 2 workers and the
  // page is refused.
  std::set<WorkerId> ids;
  for (const OrganizationWorker& worker : page.workers) ids.insert(worker.workerId);
  bool sound = page.workers.size() <= kWorkforcePageLimit && ids.size() == page.workers.size();
  if (cursor != nullptr && cursor->isString()) {
    // A cursor is accepted only on a full page and only if it names the last worker: 50 workers
    // with the 50th id pass, 49 workers with the 49th id do not. The size test comes before
    // back(), which must not run on an empty page. A full page without a cursor is still valid.
    sound = sound && isWorkforceId(cursor->asString()) && page.workers.size() == kWorkforcePageLimit &&
            page.workers.back().workerId == cursor->asString();
    if (sound) page.nextCursor = page.workers.back().workerId;
  }
  if (!sound) throw kit::FormatError("Invalid Workforce page identity");
  co_return page;
}

kit::Future<OrganizationWorker> SupabaseWorkforceRepository::get(OrganizationId organizationId,
                                                                 WorkerId workerId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("worker_id_input", workerId.value());
  const kit::Json reply = co_await callWorkforceRpc(client_, "get_my_organization_worker", params.build());
  // The reply is the worker itself, with no "worker" wrapper as in the command replies.
  co_return workerInScope(reply, organizationId, workerId);
}

kit::Future<WorkerWriteResult> SupabaseWorkforceRepository::command(std::string command,
                                                                    std::int64_t expectedRevision,
                                                                    OrganizationId organizationId,
                                                                    kit::Json payload, std::string requestId,
                                                                    std::optional<WorkerId> workerId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  // Without a worker id the backend gets an explicit null, and writeResultOf then accepts
  // whichever worker id comes back, as for a create.
  params.set("worker_id_input", idOrNull(workerId));
  params.set("expected_revision_input", expectedRevision);
  params.set("command_input", command);
  params.set("payload_input", payload);
  params.set("request_id_input", requestId);
  const kit::Json reply =
      co_await callWorkforceRpc(client_, "apply_my_organization_worker_command", params.build());
  co_return writeResultOf(reply, organizationId, workerId);
}

kit::Future<WorkerWriteResult> SupabaseWorkforceRepository::bindInvitation(std::int64_t expectedRevision,
                                                                           InvitationId invitationId,
                                                                           OrganizationId organizationId,
                                                                           std::string requestId,
                                                                           WorkerId workerId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("worker_id_input", workerId.value());
  params.set("expected_revision_input", expectedRevision);
  params.set("invitation_id_input", invitationId.value());
  params.set("request_id_input", requestId);
  const kit::Json reply = co_await callWorkforceRpc(client_, "bind_my_worker_invitation", params.build());
  // The returned worker must be the one asked for; the invitation id is sent but not compared with
  // the reply.
  co_return writeResultOf(reply, organizationId, workerId);
}

}  // namespace talvaris::workforce
