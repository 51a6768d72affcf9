// The rentals store over the backend's four rental RPCs.
#include "src/modules/rentals/data/supabase_rentals_store.h"

#include <array>
#include <utility>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/json/document.h"
#include "kit/json/member_readers.h"
#include "src/backend_adapters/row_reader.h"

namespace talvaris::rentals {
namespace {

// A record of a reply: a status naming none is a malformed reply, not the caller's argument.
RentalRecord recordOfReply(const kit::Json& value) {
  // Only ArgumentError is translated; other exceptions from fromJson pass through unchanged.
  try {
    return RentalRecord::fromJson(value);
  } catch (const kit::ArgumentError& error) {
    throw kit::FormatError(std::string("Rental reply: ") + error.what());
  }
}

// The refusal codes and their kinds; any other code is "unavailable".
constexpr std::array<std::pair<std::string_view, WriteOutcome>, 12> kRefusalCodes = {{
    {"28000", WriteOutcome::denied},
    {"42501", WriteOutcome::denied},
    {"PT403", WriteOutcome::denied},
    {"40001", WriteOutcome::conflict},
    {"23P01", WriteOutcome::conflict},
    {"23505", WriteOutcome::conflict},
    {"55000", WriteOutcome::conflict},
    {"PT409", WriteOutcome::conflict},
    {"22023", WriteOutcome::invalid},
    {"23514", WriteOutcome::invalid},
    {"22P02", WriteOutcome::invalid},
    {"PT428", WriteOutcome::mfaRequired},
}};

// The parameters of one call: the organization first, then the operation's own.
kit::JsonObjectBuilder paramsOf(const std::string& organizationId) {
  // Returned by value, so each operation adds its own parameters to a fresh builder.
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId);
  return params;
}

// One RPC; the reply must be an object of the requested organization.
kit::Future<kit::Json> callRentalRpc(std::shared_ptr<kit::backend::Client> client, std::string name,
                                     std::string organizationId, kit::Json params) {
  // The refusal is noted in the handler and thrown after it, so WriteFailure leaves once the
  // BackendError has been dealt with. Callers see two kinds of failure from here: WriteFailure
  // when the backend refused, and FormatError when it answered with something unusable.
  std::optional<WriteOutcome> refused;
  kit::Json reply;
  try {
    // The function takes its arguments by value because it suspends here: the coroutine keeps its
    // own copies, and its shared pointer keeps the client alive even if the store is gone before
    // the reply comes.
    reply = co_await client->rpc(name, std::move(params));
  } catch (const kit::backend::BackendError& error) {
    // Only backend errors are turned into a refusal kind; anything else thrown by the call goes
    // straight to the caller.
    refused = rentalRefusalKind(error.code());
  }
  if (refused) throw WriteFailure(*refused);
  if (!reply.isObject()) throw kit::FormatError("Rental reply is not an object");
  // A missing organizationId, one that isn't text and one that differs all end in the same error,
  // so no caller goes on to read a reply meant for another organization.
  const kit::Json* organization = reply.find("organizationId");
  if (organization == nullptr || !organization->isString() || organization->asString() != organizationId)
    throw kit::FormatError("Rental organization mismatch");
  co_return reply;
}

// The result refers into the reply, so the reply has to stay alive while the list is read; callers
// keep it in a local variable. The handler throws, so a broken member doesn't yield a list.
const kit::Json& requiredList(const kit::Json& reply, std::string_view key) {
  return kit::json::requiredArrayMember(reply, key, [](std::string_view column, kit::json::Broken) {
    throw kit::FormatError("Rental reply: " + std::string(column) + " must be a list");
  });
}

}  // namespace

// Codes are compared exactly, in table order. "PT409" gives conflict and "42501" gives denied,
// while a code not in the table, such as "57014", falls through to unavailable.
WriteOutcome rentalRefusalKind(std::string_view code) {
  for (const auto& [known, kind] : kRefusalCodes) {
    if (known == code) return kind;
  }
  return WriteOutcome::unavailable;
}

// Reads one page. Everything is checked before the page is returned, so one bad record or flag
// fails the whole page and no partial list reaches the caller.
kit::Future<RentalPage> SupabaseRentalsStore::list(OrganizationId organization,
                                                   std::optional<RentalId> afterId) {
  const std::string organizationId = organization.value();
  kit::JsonObjectBuilder params = paramsOf(organizationId);
  // Left out for the first page; later pages pass the nextCursor of the page before.
  if (afterId) params.set("after_id_input", afterId->value());
  const kit::Json reply = co_await callRentalRpc(client_, "list_my_rentals", organizationId, params.build());
  RentalPage page;
  const kit::Json& records = requiredList(reply, "records");
  page.records.reserve(records.size());
  for (const kit::Json& value : records.elements()) {
    if (!value.isObject()) throw kit::FormatError("Rental reply: records must hold objects");
    page.records.push_back(recordOfReply(value));
  }
  // callRentalRpc has checked only the organization named on the reply itself. Each record carries
  // its own, and one foreign record rejects the page.
  for (const RentalRecord& record : page.records) {
    if (record.organizationId != organizationId)
      throw kit::FormatError("Rental records organization mismatch");
  }
  // Absent and null both mean there are no more pages. With records a, b and c the only cursor
  // accepted is c; a cursor of b would repeat c on the next page, and a cursor on an empty page is
  // refused because there is no last record to match.
  const kit::Json* cursor = reply.find("nextCursor");
  if (cursor != nullptr && !cursor->isNull()) {
    if (!cursor->isString()) throw kit::FormatError("Rental reply: nextCursor must be text or null");
    // The next page starts after the last record shown, so the cursor must name it exactly.
    if (page.records.empty() || page.records.back().id != cursor->asString())
      throw kit::FormatError("Rental reply: nextCursor must be the last record's id");
    page.nextCursor = page.records.back().id;
  }
  // Required, with no default: guessing false for a missing flag would present a read-only list as
  // writable.
  const kit::Json* readOnly = reply.find("readOnly");
  if (readOnly == nullptr || !readOnly->isBool())
    throw kit::FormatError("Rental reply: readOnly must be a boolean");
  page.readOnly = readOnly->asBool();
  co_return page;
}

// Returns the choices for one lookup kind, in the order of the reply. The kind and the query are
// sent as given, without checks here.
kit::Future<std::vector<RentalOption>> SupabaseRentalsStore::options(OrganizationId organization,
                                                                     std::string kind, std::string query,
                                                                     std::optional<ResourceId> resourceId) {
  const std::string organizationId = organization.value();
  kit::JsonObjectBuilder params = paramsOf(organizationId);
  params.set("lookup_kind_input", kind);
  params.set("query_input", query);
  // Sent only when the caller has a resource; otherwise the parameter is absent, not null.
  if (resourceId) params.set("resource_id_input", resourceId->value());
  const kit::Json reply =
      co_await callRentalRpc(client_, "list_my_rental_options", organizationId, params.build());
  std::vector<RentalOption> options;
  for (const kit::Json& value : requiredList(reply, "options").elements()) {
    // The id (of a resource, customer or document version) trimmed; a blank one names nothing.
    const kit::Json* id = value.isObject() ? value.find("id") : nullptr;
    // An entry that isn't an object leaves both pointers null, so it ends in the same error below
    // as an entry with no label.
    const kit::Json* label = value.isObject() ? value.find("label") : nullptr;
    std::optional<std::string> text = trimmedTextIfAny(id);
    if (!text || label == nullptr || !label->isString())
      throw kit::FormatError("Rental reply: an option needs a text id and label");
    // Only the id is trimmed; the label is kept exactly as it came.
    options.push_back(RentalOption{.id = std::move(*text), .label = std::string(label->asString())});
  }
  co_return options;
}

// Sends one change and returns the record from the reply. The rental and the expected revision are
// optional and are left out of the call when unset.
kit::Future<RentalRecord> SupabaseRentalsStore::command(OrganizationId organization, RentalCommand command) {
  const std::string organizationId = organization.value();
  kit::JsonObjectBuilder params = paramsOf(organizationId);
  params.set("operation_input", command.operation);
  // The same id can later be given to isCommandConfirmed, so the caller should keep it in case the
  // reply to this call is lost.
  params.set("request_id_input", command.requestId);
  // Changes that aren't an object, such as null, are sent as an empty object, so the parameter is
  // always an object.
  params.set("changes_input", command.changes.isObject() ? command.changes : kit::Json::object());
  if (command.rentalId) params.set("rental_id_input", command.rentalId->value());
  if (command.expectedRevision) params.set("expected_revision_input", *command.expectedRevision);
  const kit::Json reply =
      co_await callRentalRpc(client_, "apply_my_rental_command", organizationId, params.build());
  // The reply itself is the record, so callRentalRpc has already matched its organization and no
  // second check is needed, unlike in list. A FormatError here comes after the backend has
  // answered, so it doesn't mean the command was not applied.
  co_return recordOfReply(reply);
}

// Asks after a command by its request id, for a caller that doesn't know how its command ended. It
// sends no change itself.
kit::Future<bool> SupabaseRentalsStore::isCommandConfirmed(OrganizationId organization,
                                                           std::string requestId) {
  const std::string organizationId = organization.value();
  kit::JsonObjectBuilder params = paramsOf(organizationId);
  params.set("request_id_input", requestId);
  const kit::Json reply =
      co_await callRentalRpc(client_, "get_my_rental_command_receipt_v1", organizationId, params.build());
  // A missing or non-boolean answer is an error, not false: a caller told false could take the
  // command as not done and send it again.
  const kit::Json* confirmed = reply.find("confirmed");
  if (confirmed == nullptr || !confirmed->isBool())
    throw kit::FormatError("Rental reply: confirmed must be a boolean");
  co_return confirmed->asBool();
}

}  // namespace talvaris::rentals
