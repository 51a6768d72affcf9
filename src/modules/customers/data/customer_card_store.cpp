// The customer card store's backend adapter and its strict reply readers.
#include "src/modules/customers/data/customer_card_store.h"

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "kit/json/readers.h"
#include "kit/time/date_time.h"

namespace talvaris::customers {
namespace {

using kit::Json;

constexpr const char* kInvalidResponse = "Invalid customer card response";
// Upper bounds on what a reply may hold, not sizes sent with the request: a page of 50 rows is
// accepted and one of 51 is refused as a whole.
constexpr std::size_t kPageLimit = 50;
constexpr std::size_t kDuplicateLimit = 10;

// Being noreturn lets the readers treat a check as final: after a failed one no later line runs,
// so values are read without testing their kind again.
[[noreturn]] void fail(const char* message) {
  throw kit::FormatError(message);
}

// Returns its argument unchanged, so the result is valid only as long as the caller's value lives.
const Json& object(const Json& value) {
  if (!value.isObject()) fail(kInvalidResponse);
  return value;
}

// A missing key and an explicit null look the same to callers. The static null gives the returned
// reference something lasting to point at when the key is absent. Code that must tell the two
// apart uses find directly, as the write receipt does.
const Json& member(const Json& object, std::string_view key) {
  static const Json null;
  const Json* found = object.find(key);
  return found ? *found : null;
}

// A required text member; a missing one or one of another kind rejects the reply.
std::string text(const Json& object, std::string_view key) {
  const Json& value = member(object, key);
  if (!value.isString()) fail(kInvalidResponse);
  return std::string(value.asString());
}

// Missing or null means no value, while a member of any other kind than text refuses the reply. An
// empty string is kept as a present value.
std::optional<std::string> optionalText(const Json& object, std::string_view key) {
  const Json& value = member(object, key);
  if (value.isNull()) return std::nullopt;
  if (!value.isString()) fail(kInvalidResponse);
  return std::string(value.asString());
}

// A parse error is turned into the same failure as a wrong kind, so callers see one kind of error
// for a malformed reply, whichever check found it.
kit::DateTime time(const Json& object, std::string_view key) {
  const std::string value = text(object, key);
  try {
    return kit::parseIso8601(value);
  } catch (const kit::Error&) {
    fail(kInvalidResponse);
  }
}

// Only absence is tolerated: a member that is present must be a valid time, or the reply is
// refused.
std::optional<kit::DateTime> optionalTime(const Json& object, std::string_view key) {
  if (member(object, key).isNull()) return std::nullopt;
  return time(object, key);
}

// The lower bound is 1, so a revision of 0 or below is refused along with values that are not
// integers.
bool isPositiveInteger(const Json& value) {
  return kit::json::intIfWithin(value, 1).has_value();
}

// Returns a copy, so the record built from it does not depend on the reply staying alive.
std::optional<Json> optionalObject(const Json& object, std::string_view key) {
  const Json& value = member(object, key);
  if (value.isNull()) return std::nullopt;
  if (!value.isObject()) fail(kInvalidResponse);
  return value;
}

Json nullable(const std::optional<std::string>& value) {
  return value ? Json(*value) : Json();
}

Json nullable(const std::optional<CustomerCardEntryId>& id) {
  return id ? Json(id->value()) : Json();
}

}  // namespace

// These names are both sent as kind_input and compared with record_kind in the reply, so changing
// one changes the contract in both directions. The switch has no default, and the final return
// serves a value outside the enumeration.
std::string_view customerCardRecordKindName(CustomerCardRecordKind kind) {
  switch (kind) {
    case CustomerCardRecordKind::contact:
      return "contact";
    case CustomerCardRecordKind::address:
      return "address";
    case CustomerCardRecordKind::activity:
      return "activity";
    case CustomerCardRecordKind::history:
      return "history";
  }
  return "contact";
}

std::string customerCardRecordKindText(CustomerCardRecordKind kind) {
  return "CustomerCardRecordKind." + std::string(customerCardRecordKindName(kind));
}

// The checks run from the outside in: schema and scope first, then the access flags, the party
// binding and the single fields. Any failure throws, so a caller gets either a complete card or
// none.
CustomerCardRead readCustomerCardReply(const Json& reply, const CustomerId& customerId,
                                       const OrganizationId& organizationId) {
  const Json& card = object(reply);
  const Json& customer = object(member(card, "customer"));
  const Json& schema = member(card, "schemaVersion");
  const Json& revision = member(customer, "revision");
  // The reply must be schema version 1 and must name the very customer and organization that were
  // asked for. Each isString stands before its asString so that && stops before reading a wrong
  // kind. The four isBool checks are what permit the asBool calls below.
  const bool scoped =
      kit::json::intIfWithin(schema) == 1 && member(customer, "id").isString() &&
      member(customer, "id").asString() == customerId && member(customer, "service_company_id").isString() &&
      member(customer, "service_company_id").asString() == organizationId && isPositiveInteger(revision) &&
      member(card, "canManage").isBool() && member(card, "canArchive").isBool() &&
      member(card, "canEditParty").isBool() && member(card, "readOnly").isBool();
  if (!scoped) fail("Customer scope mismatch");
  const bool canManage = member(card, "canManage").asBool();
  const bool canArchive = member(card, "canArchive").asBool();
  const bool canEditParty = member(card, "canEditParty").asBool();
  const bool readOnly = member(card, "readOnly").asBool();
  // The flags must agree with each other: readOnly together with, say, canManage is a
  // contradiction and is refused, not resolved in favour of one of them.
  if (readOnly && (canManage || canArchive || canEditParty)) fail("Inconsistent customer access projection");
  PartyProjection party = PartyProjection::fromJson(object(member(card, "party")));
  // The party comes as a separate object, so its id is compared with the customer's party_id;
  // otherwise the card could show one customer with the details of another party.
  if (!member(customer, "party_id").isString() ||
      party.ref.id().value() != member(customer, "party_id").asString())
    fail("Party binding mismatch");
  CustomerCardRead read{.customer = {.id = customerId, .serviceCompanyId = organizationId},
                        .party = std::move(party)};
  read.canManage = canManage;
  read.canArchive = canArchive;
  read.canEditParty = canEditParty;
  read.readOnly = readOnly;
  // Already known to be an integer of at least 1 from the scope check.
  read.revision = revision.asInt();
  read.customer.name = text(customer, "name");
  read.customer.nip = optionalText(customer, "nip");
  read.customer.email = optionalText(customer, "email");
  read.customer.phone = optionalText(customer, "phone");
  read.customer.address = optionalText(customer, "address");
  (void)time(customer, "created_at");
  // created_at above is parsed only to check it and is not kept, so a reply without a valid one is
  // refused as well.
  read.customer.updatedAt = time(customer, "updated_at");
  read.localAlias = optionalText(customer, "local_alias");
  // Only presence matters here: null or missing means not archived, and text means archived. The
  // time itself is not read.
  const Json& archivedAt = member(customer, "archived_at");
  if (!archivedAt.isNull() && !archivedAt.isString()) fail(kInvalidResponse);
  read.archived = !archivedAt.isNull();
  return read;
}

// The query is needed to judge the reply: it tells which customer, organization and kind the rows
// must belong to and which of the two cursors applies. One bad row refuses the whole page.
CustomerCardRecordsPage readCustomerCardRecordsReply(const Json& reply,
                                                     const CustomerCardRecordsQuery& query) {
  const Json& page = object(reply);
  const Json& rows = member(page, "records");
  const Json& hasMore = member(page, "hasMore");
  if (!rows.isArray() || rows.size() > kPageLimit || !hasMore.isBool()) fail("Invalid customer page");
  const bool history = query.kind == CustomerCardRecordKind::history;
  const std::string_view kindName = customerCardRecordKindName(query.kind);
  CustomerCardRecordsPage result;
  result.hasMore = hasMore.asBool();
  for (const Json& element : rows.elements()) {
    const Json& row = object(element);
    const Json& kind = member(row, "record_kind");
    // An entry row must have the kind that was asked for. A history row may have any kind, since
    // it describes a change to a record of some other kind; its customer and organization are
    // still checked.
    const bool inScope = member(row, "customer_id").isString() &&
                         member(row, "customer_id").asString() == query.customerId &&
                         member(row, "organization_id").isString() &&
                         member(row, "organization_id").asString() == query.organizationId &&
                         kind.isString() && (history || kind.asString() == kindName);
    if (!inScope) fail("Customer record scope mismatch");
    // state is where the record's contents are read from: the row itself for an entry, or the
    // stored snapshot for a history row. The id, the author and the creation time still come from
    // the row.
    const Json* state = &row;
    if (history) {
      const Json& after = member(row, "after_record");
      // The snapshot after the change is preferred, with the one before it used when there is
      // none. If neither is an object, the check on the next line refuses the reply.
      state = after.isNull() ? &member(row, "before_record") : &after;
      object(*state);
    }
    // A blank entry id names no entry: the reply is refused.
    std::optional<CustomerCardEntryId> id =
        CustomerCardEntryId::from(text(row, history ? "record_id" : "id"));
    if (!id) fail(kInvalidResponse);
    CustomerCardRecord record{.id = std::move(*id)};
    record.createdAt = time(row, history ? "recorded_at" : "created_at");
    record.recordKind = std::string(kind.asString());
    // A missing revision counts as 1, the lowest value the cards and receipts accept.
    record.revision =
        kit::json::optionalInt(*state, "revision", kit::json::refuseWith(kInvalidResponse)).value_or(1);
    if (history) {
      // A snapshot may keep its contents under "fields" or directly at its top level; in the
      // second case the whole snapshot is taken. An entry row has no such choice and must carry a
      // fields object.
      const Json& fields = member(*state, "fields");
      record.fields = fields.isObject() ? fields : *state;
    } else {
      record.fields = object(member(row, "fields"));
    }
    // More lenient than the other members: a missing or non-boolean value reads as false and does
    // not refuse the reply.
    const Json& primary = member(*state, "is_primary");
    record.isPrimary = primary.isBool() && primary.asBool();
    // A history row is a single event, so its recorded_at serves as both times and no updated_at
    // is expected.
    record.updatedAt = history ? record.createdAt : time(row, "updated_at");
    record.occurredAt = optionalTime(*state, "occurred_at");
    if (std::optional<std::string> author = optionalText(row, history ? "actor_id" : "created_by"))
      record.authorId = ProfileId::from(*author);
    // Both snapshots are kept on the record, although its fields come from just one of them, so a
    // change can be shown from old to new.
    record.before = optionalObject(row, "before_record");
    record.after = optionalObject(row, "after_record");
    result.records.push_back(std::move(record));
  }
  // An entry page's cursor is its last entry; history pages page by nextHistoryId alone.
  const std::optional<std::string> nextId = optionalText(page, "nextId");
  // The cursor has to equal the id of the last row: for rows a, b, c only "c" passes. A cursor on
  // an empty page is refused, and testing for empty first keeps back() from being called without a
  // row.
  if (nextId && !history) {
    if (result.records.empty() || result.records.back().id != *nextId) fail("Invalid customer page cursor");
    result.nextId = result.records.back().id;
  }
  // The history cursor may arrive as text or as an integer and is always kept as text, so 42
  // becomes "42". Any other kind except null is refused.
  const Json& nextHistory = member(page, "nextHistoryId");
  if (nextHistory.isString()) {
    result.nextHistoryId = std::string(nextHistory.asString());
  } else if (const std::optional<std::int64_t> number = kit::json::intIfWithin(nextHistory)) {
    result.nextHistoryId = std::to_string(*number);
  } else if (!nextHistory.isNull()) {
    fail(kInvalidResponse);
  }
  // A page that promises more must carry the cursor of its own kind, or the caller could not ask
  // for the next one. The opposite is allowed: a cursor with hasMore false is kept.
  if (result.hasMore && !(history ? result.nextHistoryId.has_value() : result.nextId.has_value()))
    fail("Missing customer page cursor");
  return result;
}

CustomerCardWriteResult readCustomerCardWriteReceipt(const Json& reply) {
  const Json& receipt = object(reply);
  const Json& customerId = member(receipt, "customerId");
  const Json& revision = member(receipt, "revision");
  // find returns a null pointer for an absent key, which keeps absent apart from null.
  // existingRelation and archived may be left out but must be booleans when present, so an
  // explicit null refuses them; recordId may also be null.
  const Json* existing = receipt.find("existingRelation");
  const Json* archived = receipt.find("archived");
  const Json* recordId = receipt.find("recordId");
  const bool valid = customerId.isString() && isPositiveInteger(revision) &&
                     (!existing || existing->isBool()) && (!archived || archived->isBool()) &&
                     (!recordId || recordId->isString() || recordId->isNull());
  // The id is read only after the kinds were checked, and a text that makes no valid CustomerId
  // ends in the same failure.
  std::optional<CustomerId> id = valid ? CustomerId::from(customerId.asString()) : std::nullopt;
  if (!id) fail("Invalid customer write receipt");
  // Flags that were left out count as false. recordId was checked but is not part of the result.
  return CustomerCardWriteResult{.customerId = std::move(*id),
                                 .revision = revision.asInt(),
                                 .existingRelation = existing && existing->asBool(),
                                 .archived = archived && archived->asBool()};
}

std::vector<CustomerDuplicateCandidate> readCustomerDuplicateCandidates(const Json& reply) {
  // An empty array is a normal answer and gives an empty list; more than ten rows refuse the
  // reply.
  if (!reply.isArray() || reply.size() > kDuplicateLimit) fail("Invalid duplicate candidates");
  std::vector<CustomerDuplicateCandidate> candidates;
  for (const Json& element : reply.elements()) {
    const Json& row = object(element);
    const Json& archivedAt = member(row, "archived_at");
    std::optional<CustomerId> id = CustomerId::from(text(row, "id"));
    std::optional<PartyId> party = PartyId::from(text(row, "party_id"));
    if (!id || !party) fail(kInvalidResponse);
    candidates.push_back({.archived = !archivedAt.isNull(),
                          .customerId = std::move(*id),
                          .name = text(row, "name"),
                          .partyId = std::move(*party)});
  }
  return candidates;
}

// The ids are taken by value because they are used again after the co_await, when a caller's
// originals may be gone; the coroutine keeps its own copies to check the reply against.
kit::Future<CustomerCardRead> SupabaseCustomerCardStore::read(CustomerId customerId,
                                                              OrganizationId organizationId) {
  kit::JsonObjectBuilder params;
  params.set("customer_id_input", customerId.value());
  params.set("organization_id_input", organizationId.value());
  kit::Future<Json> call = client_->rpc("get_my_customer_card", std::move(params).build());
  const Json reply = co_await std::move(call);
  co_return readCustomerCardReply(reply, customerId, organizationId);
}

kit::Future<CustomerCardRecordsPage> SupabaseCustomerCardStore::records(CustomerCardRecordsQuery query) {
  kit::JsonObjectBuilder params;
  params.set("customer_id_input", query.customerId.value());
  params.set("organization_id_input", query.organizationId.value());
  params.set("kind_input", std::string(customerCardRecordKindName(query.kind)));
  // Both cursors and the filter are set for every kind; those without a value are sent as JSON
  // null.
  params.set("after_id_input", nullable(query.afterId));
  params.set("history_before_id_input", nullable(query.historyBeforeId));
  params.set("filter_input", nullable(query.filter));
  kit::Future<Json> call = client_->rpc("get_my_customer_card_records", std::move(params).build());
  const Json reply = co_await std::move(call);
  co_return readCustomerCardRecordsReply(reply, query);
}

kit::Future<CustomerCardWriteResult> SupabaseCustomerCardStore::command(CustomerCardCommand command) {
  kit::JsonObjectBuilder params;
  params.set("customer_id_input", command.customerId.value());
  params.set("organization_id_input", command.organizationId.value());
  // The revision the caller last saw goes along with the command, so the backend is able to
  // compare it with the current one.
  params.set("expected_revision_input", command.expectedRevision);
  params.set("command_input", command.command);
  params.set("payload_input", command.payload);
  params.set("request_id_input", command.requestId);
  kit::Future<Json> call = client_->rpc("apply_my_customer_card_command", std::move(params).build());
  const Json reply = co_await std::move(call);
  CustomerCardWriteResult result = readCustomerCardWriteReceipt(reply);
  // The receipt must name the customer the command was for. This is thrown after the backend has
  // answered, so it does not show that the command was left unapplied.
  if (result.customerId != command.customerId) throw kit::FormatError("Customer receipt mismatch");
  co_return result;
}

kit::Future<std::vector<CustomerDuplicateCandidate>> SupabaseCustomerCardStore::duplicates(
    OrganizationId organizationId, Json query) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("query_input", query);
  // Always null, so this search asks for no customer to be left out.
  params.set("exclude_customer_id_input", Json());
  kit::Future<Json> call = client_->rpc("find_my_customer_duplicate_candidates", std::move(params).build());
  const Json reply = co_await std::move(call);
  co_return readCustomerDuplicateCandidates(reply);
}

kit::Future<CustomerCardWriteResult> SupabaseCustomerCardStore::create(CustomerCardCreate create) {
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", create.organizationId.value());
  params.set("request_id_input", create.requestId);
  // The party id and its expected revision are sent together or are both null, never one without
  // the other.
  params.set("party_id_input", create.existingParty ? Json(create.existingParty->id().value()) : Json());
  params.set("expected_party_revision_input",
             create.existingParty ? Json(create.existingParty->revision()) : Json());
  params.set("kind_input", create.kind ? Json(std::string(partyKindName(*create.kind))) : Json());
  params.set("party_fields_input", create.manualFields ? *create.manualFields : Json());
  params.set("alias_input", nullable(create.localAlias));
  params.set("email_input", nullable(create.email));
  params.set("phone_input", nullable(create.phone));
  params.set("address_input", Json());
  kit::Future<Json> call = client_->rpc("create_my_customer_relation", std::move(params).build());
  const Json reply = co_await std::move(call);
  // Unlike command, there is no known customer id to compare with: the id in the receipt is the
  // one the caller learns from here.
  co_return readCustomerCardWriteReceipt(reply);
}

const kit::Provider<std::shared_ptr<CustomerCardStore>> customerCardStoreProvider =
    kit::Provider<std::shared_ptr<CustomerCardStore>>([](kit::Ref&) -> std::shared_ptr<CustomerCardStore> {
      // The provider has no usable default. The customers module entry overrides it with the
      // backend store, and a test has to supply its own.
      throw kit::StateError("CustomerCardStore requires composition binding");
    }).named("customerCardStoreProvider");

// Rethrowing is how the type behind an exception_ptr is found out. The pointer must hold an
// exception, as std::rethrow_exception requires. Anything other than a BackendError gives no code,
// so callers need a general message for that case.
std::optional<std::string> customerCardFailureCode(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const kit::backend::BackendError& e) {
    return e.code();
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace talvaris::customers
