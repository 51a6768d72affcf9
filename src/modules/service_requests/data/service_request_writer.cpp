// The service-request writer: the three RPCs, the outcome row and the code table.
#include "src/modules/service_requests/data/service_request_writer.h"

#include <cstdio>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/json/member_readers.h"
#include "kit/json/readers.h"
#include "kit/text/trim.h"
#include "kit/text/uuid_text.h"

namespace talvaris::service_requests {

namespace {

// Returns an owned copy rather than a view, because the caller tests the trimmed text for
// emptiness and then sends that same text. " Pump " becomes "Pump", and "   " becomes "".
std::string trimmedParam(std::string_view text) {
  return std::string(kit::text::trim(text));
}

// An absent id still yields a value, so its key is always set in the parameters; an update without
// a customer sends customer_id_input with a default-built Json instead of leaving the key out.
template <class Id>
kit::Json optionalIdParam(const std::optional<Id>& id) {
  return id ? kit::Json(id->value()) : kit::Json();
}

kit::Json optionalDueDateParam(const std::optional<kit::DateTime>& date) {
  return date ? kit::Json(serviceRequestDueDateText(*date)) : kit::Json();
}

// The string check must come first: asString() is reached only for a string value. Surrounding
// whitespace does not disqualify an id.
bool isUuidText(const kit::Json& value) {
  return value.isString() && kit::isUuid(kit::text::trim(value.asString()));
}

// Returns the whole variant instead of the bare failure, so that it can stand beside a success in
// the conditional expressions below, where both arms need one type.
ServiceRequestWriteResult writeFailure(WriteOutcome code) {
  return ServiceRequestWriteFailure{code};
}

// The reply of one RPC, or the failure code its refusal maps to.
struct RpcOutcome {
  // Set only once the RPC has answered. While it is empty, code holds the reason; when it is set,
  // code still has its default and must be ignored.
  std::optional<kit::Json> reply;
  WriteOutcome code = WriteOutcome::unavailable;
};

// Turns every exception of the call into a code, so the coroutines built on it branch on the reply
// and need no try block. The client, name and parameters are taken by value, since a coroutine's
// reference parameters could dangle once it suspends.
kit::Future<RpcOutcome> invoke(std::shared_ptr<kit::backend::Client> client, std::string name,
                               kit::Json params) {
  RpcOutcome outcome;
  try {
    kit::Future<kit::Json> call = client->rpc(std::move(name), std::move(params));
    // Starting the call and awaiting it share one try block, so a throw from rpc() itself is
    // mapped the same way as a failed future.
    outcome.reply = co_await std::move(call);
  } catch (const kit::backend::BackendError& e) {
    outcome.code = serviceRequestWriteFailureCodeFor(e.code());
  } catch (...) {
    // An exception that is not a BackendError has no code to look up, so it counts as unavailable.
    outcome.code = WriteOutcome::unavailable;
  }
  co_return outcome;
}

// Shared by update and cancel, whose replies differ only in the name of the flag member. flagKey
// is an owned string because it is read after the co_await, when a view of the caller's text might
// no longer be valid.
kit::Future<ServiceRequestWriteResult> invokeMutation(std::shared_ptr<kit::backend::Client> client,
                                                      std::string name, kit::Json params,
                                                      std::string flagKey) {
  kit::Future<RpcOutcome> call = invoke(std::move(client), std::move(name), std::move(params));
  RpcOutcome outcome = co_await std::move(call);
  ServiceRequestWriteResult result =
      outcome.reply ? serviceRequestMutationOutcome(*outcome.reply, flagKey) : writeFailure(outcome.code);
  co_return result;
}

// The reply of a create is the new request's id: a UUID is success, any other reply unavailable.
kit::Future<ServiceRequestWriteResult> invokeCreate(std::shared_ptr<kit::backend::Client> client,
                                                    kit::Json params) {
  std::string name = "create_service_request_for_organization";
  kit::Future<RpcOutcome> call = invoke(std::move(client), std::move(name), std::move(params));
  RpcOutcome outcome = co_await std::move(call);
  // Starts from the failure code and is replaced only when a reply arrived, so a refused call
  // keeps its mapped code, such as denied.
  ServiceRequestWriteResult result = writeFailure(outcome.code);
  if (outcome.reply) {
    result = isUuidText(*outcome.reply) ? ServiceRequestWriteResult(ServiceRequestWriteSuccess())
                                        : writeFailure(WriteOutcome::unavailable);
  }
  co_return result;
}

// The fields a create and an update both send after the ids; false when the title or description is blank.
template <class Command>
bool setEditableParams(kit::JsonObjectBuilder& params, const Command& command) {
  const std::string title = trimmedParam(command.title);
  const std::string description = trimmedParam(command.description);
  // Tests the trimmed copies, so a title of three spaces is refused just like an empty one.
  if (title.empty() || description.empty()) return false;
  params.set("customer_id_input", optionalIdParam(command.customerId));
  params.set("device_id_input", optionalIdParam(command.deviceId));
  params.set("title_input", title);
  params.set("description_input", description);
  params.set("priority_input", std::string(serviceRequestPriorityWire(command.priority)));
  params.set("due_date_input", optionalDueDateParam(command.dueDate));
  return true;
}

}  // namespace

// The comparison is exact, without trimming or case folding. All three RPCs reach this table
// through invoke(), so a code added here changes create, update and cancel together.
WriteOutcome serviceRequestWriteFailureCodeFor(std::string_view backendCode) {
  if (backendCode == "22023") return WriteOutcome::invalid;
  if (backendCode == "42501" || backendCode == "PGRST301") return WriteOutcome::denied;
  if (backendCode == "40001") return WriteOutcome::conflict;
  return WriteOutcome::unavailable;
}

// Expects text that is already trimmed, as serviceRequestMutationOutcome passes it. An unfamiliar
// code is kept as unknown rather than dropped, so the caller still learns that the write was
// blocked.
ServiceRequestWriteBlockerCode serviceRequestWriteBlockerCodeFor(std::string_view text) {
  if (text == "active_machine_service_work_order")
    return ServiceRequestWriteBlockerCode::activeMachineServiceWorkOrder;
  if (text == "linked_machine_service_work_order")
    return ServiceRequestWriteBlockerCode::linkedMachineServiceWorkOrder;
  return ServiceRequestWriteBlockerCode::unknown;
}

// Accepts one row holding a boolean flag, a UUID request_id and an array of blocker_codes. With
// flagKey "updated", a true flag and an empty array give success; a false flag with
// ["linked_machine_service_work_order"] gives a blocked result with that one code.
ServiceRequestWriteResult serviceRequestMutationOutcome(const kit::Json& reply, std::string_view flagKey) {
  const auto unavailable = writeFailure(WriteOutcome::unavailable);
  // An empty array and an array of two rows are both refused, so elements()[0] below always exists
  // and is the only row.
  if (!reply.isArray() || reply.size() != 1) return unavailable;
  const kit::Json& row = reply.elements()[0];
  if (!row.isObject()) return unavailable;
  const std::optional<bool> flag = kit::json::boolMemberIfBool(row, flagKey);
  // A missing flag must not be read as false, because false means blocked further down.
  if (!flag) return unavailable;
  const kit::Json* id = row.find("request_id");
  if (id == nullptr || !isUuidText(*id)) return unavailable;
  const kit::Json* codes = row.find("blocker_codes");
  if (codes == nullptr || !codes->isArray()) return unavailable;
  std::vector<ServiceRequestWriteBlockerCode> blockers;
  for (const kit::Json& code : codes->elements()) {
    // A single entry that is not a string discards the whole reply, while an unfamiliar string
    // only becomes unknown.
    if (!code.isString()) return unavailable;
    blockers.push_back(serviceRequestWriteBlockerCodeFor(kit::text::trim(code.asString())));
  }
  // The flag and the blockers must agree. True with blockers and false without any are both
  // contradictions and end as unavailable, so a blocked result always has at least one code.
  if (*flag) return blockers.empty() ? ServiceRequestWriteResult(ServiceRequestWriteSuccess{}) : unavailable;
  if (blockers.empty()) return unavailable;
  return ServiceRequestWriteBlocked{std::move(blockers)};
}

std::string serviceRequestDueDateText(const kit::DateTime& date) {
  // A date such as 2024-03-05 takes ten characters plus the terminator, and snprintf is bounded by
  // the buffer size.
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year(), date.month(), date.day());
  return text;
}

// The fraction is chosen so that no digits are lost: a microsecond() of 250000 leaves remainder 0
// and is written with milliseconds, while 250125 leaves 125 and needs microseconds. Cutting that
// one to milliseconds would name a different instant than the one the caller read.
std::string serviceRequestExpectedVersionText(const kit::DateTime& updatedAt) {
  kit::DateTime utc = updatedAt.toUtc();
  return utc.toIso8601(utc.microsecond() % 1000 == 0 ? kit::IsoFraction::milliseconds
                                                     : kit::IsoFraction::microseconds);
}

OrganizationServiceRequestWriter::~OrganizationServiceRequestWriter() = default;

kit::Future<ServiceRequestWriteResult> SupabaseOrganizationServiceRequestWriter::create(
    CreateServiceRequestCommand command) const {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", command.organizationId.value());
  // Blank text is answered with a ready future, so no RPC is sent and the caller gets invalid
  // through the same channel as any other outcome.
  if (!setEditableParams(params, command))
    return kit::Future<ServiceRequestWriteResult>::ready(writeFailure(WriteOutcome::invalid));
  return invokeCreate(client_, std::move(params).build());
}

// Not a coroutine itself: the parameters are fully built from the command before invokeMutation is
// called, so nothing refers to the command once this returns.
kit::Future<ServiceRequestWriteResult> SupabaseOrganizationServiceRequestWriter::update(
    UpdateServiceRequestCommand command) const {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", command.organizationId.value());
  params.set("request_id_input", command.requestId.value());
  if (!setEditableParams(params, command))
    return kit::Future<ServiceRequestWriteResult>::ready(writeFailure(WriteOutcome::invalid));
  // Sent with the ids so that the RPC can compare it with the stored row; a 40001 refusal then
  // comes back as conflict.
  params.set("expected_updated_at_input", serviceRequestExpectedVersionText(command.expectedUpdatedAt));
  return invokeMutation(client_, "update_service_request_for_organization", std::move(params).build(),
                        "updated");
}

kit::Future<ServiceRequestWriteResult> SupabaseOrganizationServiceRequestWriter::cancel(
    CancelServiceRequestCommand command) const {
  // These references point into the by-value command, which lives until the function returns; the
  // builder is finished by then.
  const std::string& organization = command.organizationId.value();
  const std::string& request = command.requestId.value();
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organization);
  params.set("request_id_input", request);
  params.set("expected_updated_at_input", serviceRequestExpectedVersionText(command.expectedUpdatedAt));
  // A cancel has no text to validate, so it always reaches the RPC. The flag name passed here must
  // match the member in this RPC's row, otherwise every reply would read as unavailable.
  return invokeMutation(client_, "cancel_service_request_for_organization", std::move(params).build(),
                        "cancelled");
}

const kit::Provider<std::shared_ptr<const OrganizationServiceRequestWriter>>
    organizationServiceRequestWriterProvider =
        kit::portProvider<const OrganizationServiceRequestWriter>("OrganizationServiceRequestWriter");

}  // namespace talvaris::service_requests
