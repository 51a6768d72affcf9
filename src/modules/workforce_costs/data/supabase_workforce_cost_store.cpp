// The workforce cost port over the backend's four RPCs.
#include "src/modules/workforce_costs/data/supabase_workforce_cost_store.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/json/document.h"
#include "kit/json/readers.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/modules/costs/model/costs_failure.h"

namespace talvaris::workforce_costs {
namespace {

// Whether the reply names the text sent under `key` (nothing sent: it does).
bool sameText(const kit::Json& reply, const char* key, const kit::Json* sent) {
  // A null pointer means the call had no such parameter: a status call sends no worker_id_input,
  // so workerId is not compared. A sent value that is not text never matches, and neither does a
  // reply without the member.
  return sent == nullptr || (sent->isString() && kit::json::textMemberIfText(reply, key) == sent->asString());
}

// One call: an object reply of schema 1 that names the organization and the subject sent.
kit::Future<kit::Json> callCostingRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                      kit::Json params) {
  // Carries the mapped refusal out of the catch block, so that CostsFailure is thrown after the
  // backend error has been handled.
  std::string code;
  try {
    // The client is a by-value parameter, so the coroutine itself keeps it alive while suspended.
    // The parameters are passed without a move because the scope check below reads them again.
    const kit::Json reply = co_await client->rpc(std::move(name), params);
    const kit::Json object = adapterObject(reply, "Invalid workforce costing response");
    const kit::Json* schema = object.find("schemaVersion");
    // The kind is tested before asInt, so a missing version or the text "1" is refused as a wrong
    // scope and not converted.
    const bool scoped = schema != nullptr && schema->kind() == kit::Json::Kind::integer &&
                        schema->asInt() == 1 &&
                        sameText(object, "organizationId", params.find("organization_id_input")) &&
                        sameText(object, "workerId", params.find("worker_id_input")) &&
                        sameText(object, "timeEntryId", params.find("time_entry_id_input"));
    // This is no BackendError, so it passes the catch below and reaches the caller as a format
    // error, not as a refusal code.
    if (!scoped) throw kit::FormatError("Invalid workforce costing scope");
    co_return object;
  } catch (const kit::backend::BackendError& error) {
    // For example, 40001 becomes "costs.revision_conflict", while a code with no row becomes
    // "costs.unconfirmed".
    code = workforceCostRefusalCodes().map(error.code());
  }
  throw costs::CostsFailure(code);
}

}  // namespace

const RefusalCodeTable& workforceCostRefusalCodes() {
  // Built once on first use and kept until the program ends, so the returned reference stays
  // valid.
  static const RefusalCodeTable table(
      {{{"42501", "PGRST301"}, "costs.access_denied"}, {{"40001"}, "costs.revision_conflict"}},
      "costs.unconfirmed");
  return table;
}

kit::Future<WorkforceCostStatus> SupabaseWorkforceCostStore::status(
    OrganizationId organization, workforce::WorkforceTimeEntryId timeEntryId) {
  const std::string organizationId = organization.value();
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId);
  params.set("time_entry_id_input", timeEntryId.value());
  const kit::Json reply =
      co_await callCostingRpc(client_, "get_my_workforce_time_cost_status", params.build());
  // A reply without costStatus passes the scope check and is refused here by the record reader.
  co_return workforceCostStatusFromJson(reply["costStatus"]);
}

// A worker with no rate yet is a normal answer: the record reads as unconfigured at revision 0,
// not as a failure.
kit::Future<WorkforceCostRate> SupabaseWorkforceCostStore::rate(OrganizationId organization,
                                                                workforce::WorkerId workerId) {
  const std::string organizationId = organization.value();
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId);
  params.set("worker_id_input", workerId.value());
  const kit::Json reply = co_await callCostingRpc(client_, "get_my_workforce_cost_rate", params.build());
  co_return workforceCostRateFromJson(reply["rate"]);
}

// The amount is in minor units, so 4550 with "EUR" is 45.50 EUR. The result is read from the
// reply, not from the arguments, and so carries the revision the backend reports.
kit::Future<WorkforceCostRate> SupabaseWorkforceCostStore::setRate(
    OrganizationId organizationId, workforce::WorkerId workerId, std::int64_t expectedRevision,
    std::int64_t rateMinor, std::string currency, AmountBasis basis, std::string reason,
    std::string requestId) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("worker_id_input", workerId.value());
  params.set("expected_revision_input", expectedRevision);
  params.set("rate_minor_input", rateMinor);
  params.set("currency_input", currency);
  // Sent as the wire text, for example "not_applicable" for AmountBasis::notApplicable.
  params.set("amount_basis_input", std::string(amountBasisWire(basis)));
  params.set("reason_input", reason);
  params.set("request_id_input", requestId);
  const kit::Json reply = co_await callCostingRpc(client_, "set_my_workforce_cost_rate", params.build());
  co_return workforceCostRateFromJson(reply["rate"]);
}

// Takes two revisions that must not be swapped: expectedRevision goes out as
// expected_revision_input and rateRevision as rate_revision_input. Both are 64-bit integers, so
// the compiler would accept them in either order.
kit::Future<WorkforceCostStatus> SupabaseWorkforceCostStore::reconcile(
    OrganizationId organization, workforce::WorkforceTimeEntryId timeEntryId, std::int64_t expectedRevision,
    std::int64_t rateRevision, std::string requestId) {
  const std::string organizationId = organization.value();
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId);
  params.set("time_entry_id_input", timeEntryId.value());
  params.set("expected_revision_input", expectedRevision);
  params.set("rate_revision_input", rateRevision);
  params.set("request_id_input", requestId);
  const kit::Json reply =
      co_await callCostingRpc(client_, "reconcile_my_workforce_time_cost", params.build());
  co_return workforceCostStatusFromJson(reply["costStatus"]);
}

}  // namespace talvaris::workforce_costs
