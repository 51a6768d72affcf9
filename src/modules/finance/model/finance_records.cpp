// The finance records' strict readers and accessors.
#include "src/modules/finance/model/finance_records.h"

#include <array>

#include "kit/json/readers.h"

#include "src/parties/model/party_model.h"

namespace talvaris::finance {
namespace {

// Turns backend JSON into finance documents and connections, refusing any object that breaks a
// rule, and answers later questions from the object it kept. Each `fromJson` runs the small
// predicates below in a fixed order, throws `kit::FormatError` at the first broken rule and
// otherwise moves the object into the private constructor. Accessors hold no parsed state: they
// read `json_` again on each call and rely on what the reader has proved, so loosening a reader
// check also affects them. Link targets, provider names and failure matching at the end are
// independent of the readers.
constexpr std::array<std::string_view, 19> kDocumentKeys = {
    "schemaVersion", "documentId", "organizationId", "connectionId",   "revision",  "externalId", "kind",
    "direction",     "number",     "state",          "providerStatus", "issueDate", "currency",   "netTotal",
    "grossTotal",    "paidTotal",  "partyRef",       "fields",         "observedAt"};
// Connections have no message of their own for an unlisted key: it fails together with the other
// rules as "Invalid finance connection".
constexpr std::array<std::string_view, 11> kConnectionKeys = {
    "schemaVersion", "connectionId", "organizationId", "revision", "provider",    "environment",
    "account",       "companyId",    "companyName",    "status",   "capabilities"};
constexpr std::array<std::string_view, 5> kDocumentStates = {"draft", "issuing", "issued", "uncertain",
                                                             "archived"};
constexpr std::array<std::string_view, 2> kDirections = {"sale", "purchase"};
constexpr std::array<std::string_view, 2> kConnectionStatuses = {"active", "disconnected"};
constexpr std::array<std::string_view, 2> kEnvironments = {"test", "production"};

// Compares exactly, so letter case matters: "Draft" is not among the document states.
template <std::size_t N>
bool isOneOf(std::string_view value, const std::array<std::string_view, N>& allowed) {
  for (std::string_view candidate : allowed) {
    if (candidate == value) return true;
  }
  return false;
}

// Whether the member is a text among `allowed`.
template <std::size_t N>
bool isOneOf(const kit::Json& object, std::string_view key, const std::array<std::string_view, N>& allowed) {
  const std::optional<std::string> text = kit::json::textMemberIfText(object, key);
  return text && isOneOf(*text, allowed);
}

// Refuses extra names only. A listed name that is absent passes here, so required members need
// their own checks in the readers.
template <std::size_t N>
bool onlyAllowedKeys(const kit::Json& object, const std::array<std::string_view, N>& allowed) {
  for (const kit::JsonMember& member : object.members()) {
    if (!isOneOf(member.key, allowed)) return false;
  }
  return true;
}

bool isHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Checks shape, version and variant by position. In "6f1c2d3e-4a5b-4c6d-8e7f-0a1b2c3d4e5f" the
// dashes stand at 8, 13, 18 and 23, the version "4" at 14 and the variant "8" at 19.
bool isFinanceUuid(std::string_view text) {
  // The length comes first because the fixed positions read below, up to 23, exist only in a text
  // of full length.
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !isHex(text[i])) return false;
  }
  const char version = text[14];
  // The loop lets through any hex digit here, so this range is what refuses 0, 9 and the letters;
  // an all-zero UUID fails on its version.
  if (version < '1' || version > '8') return false;
  const char variant = text[19];
  return variant == '8' || variant == '9' || variant == 'a' || variant == 'b' || variant == 'A' ||
         variant == 'B';
}

bool isText(const kit::Json& object, std::string_view key) {
  const kit::Json* value = object.find(key);
  return value != nullptr && value->isString();
}

bool isSchemaVersionOne(const kit::Json& object) {
  const kit::Json* value = object.find("schemaVersion");
  // An empty optional never equals 1, so a value that yields no integer is refused along with
  // other versions.
  return value != nullptr && kit::json::intIfWithin(*value) == 1;
}

// Revisions start at 1. `revision()` reads the member with `asInt()` and no check of its own, so
// it depends on this one.
bool isRevision(const kit::Json& object) {
  const kit::Json* value = object.find("revision");
  return value != nullptr && kit::json::intIfWithin(*value, 1).has_value();
}

// Gives an amount only when the text parses and the currency is known, rounded to the currency's
// digits: "12.345" in PLN becomes 12.35.
std::optional<kit::Money> documentAmount(const std::optional<std::string>& text, std::string_view code) {
  const std::optional<kit::Decimal> amount = text ? kit::Decimal::tryParse(*text) : std::nullopt;
  // The reader checks only that the code is three capitals, so a document can be accepted and
  // still have no currency here.
  const std::optional<kit::Currency> currency = kit::Currency::tryOf(code);
  if (!amount || !currency) return std::nullopt;
  try {
    return kit::Money::rounded(*amount, *currency, kit::RoundingMode::halfUp);
  } catch (const kit::ArgumentError&) {
    // An amount too large for Money becomes "none" instead of an error; the text accessors still
    // return it as received.
    return std::nullopt;
  }
}

// Checks the form of the code, not whether such a currency exists: "PLN" passes, "pln" and "PLNX"
// do not.
bool isUpperCurrency(const kit::Json& object) {
  const kit::Json* value = object.find("currency");
  if (value == nullptr || !value->isString()) return false;
  const std::string_view text = value->asString();
  if (text.size() != 3) return false;
  for (char c : text) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

// `^-?[0-9]+(\.[0-9]+)?$`
bool isAmountText(std::string_view text) {
  std::size_t at = 0;
  if (at < text.size() && text[at] == '-') ++at;
  const std::size_t integerStart = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  // Without a digit before the point there is no amount: this refuses "", "-" and ".5".
  if (at == integerStart) return false;
  if (at == text.size()) return true;
  // The digit run stops at the first other character. For "1e3" that is "e" and for "12,50" the
  // comma, and both are refused.
  if (text[at] != '.') return false;
  // Steps over the point and marks where the fraction must begin.
  const std::size_t fractionStart = ++at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  // Needs at least one fraction digit and nothing after the digits: "12." fails the first
  // condition, "1.2.3" the second.
  return at > fractionStart && at == text.size();
}

// An absent id is passed on as a default Json, which is not text, so it fails with the same
// "Invalid finance identity" as a malformed one.
void requireIdentity(const kit::Json& object, std::string_view key) {
  const kit::Json* value = object.find(key);
  requireFinanceId(value == nullptr ? kit::Json() : *value);
}

// The party is optional: absent and null both pass. Otherwise a PartyRef is built and thrown away,
// only so that its constructor applies its own rules.
void checkPartyRef(const kit::Json& object) {
  const kit::Json* value = object.find("partyRef");
  if (value == nullptr || value->isNull()) return;
  const kit::Json ref = finance_contract::financeObject(*value);
  const kit::Json& partyId = ref["partyId"];
  const kit::Json& revision = ref["revision"];
  // Wrong types are reported here as a finance record error; well-typed but bad values, such as
  // revision 0, go on and get "Invalid PartyRef".
  if (!partyId.isString() || !revision.isInteger()) throw kit::FormatError("Invalid finance record");
  // One past the int64 range reaches PartyRef as the largest revision.
  const std::int64_t number = kit::json::intIfWithin(revision).value_or(kit::json::kIntMax);
  (void)PartyRef(std::string(partyId.asString()), number);
}

}  // namespace

namespace finance_contract {
kit::Json financeObject(const kit::Json& value) {
  if (!value.isObject()) throw kit::FormatError("Invalid finance record");
  return value;
}
}  // namespace finance_contract

void requireFinanceId(const kit::Json& value) {
  // The type test must stay first, since the text is read only when the value is a string.
  if (!value.isString() || !isFinanceUuid(value.asString()))
    throw kit::FormatError("Invalid finance identity");
}

// The order of the checks is part of the contract, as callers see only the first failure: ids,
// required members, extra keys, amounts, number, then party.
FinanceDocument FinanceDocument::fromJson(const kit::Json& json) {
  kit::Json object = finance_contract::financeObject(json);
  for (std::string_view key : {"documentId", "organizationId", "connectionId"}) requireIdentity(object, key);
  // `state` and `fields` point into `object`, so they may be used only until it is moved at the
  // end.
  const kit::Json* state = object.find("state");
  const kit::Json* fields = object.find("fields");
  // Each null test precedes the use of its pointer, and short-circuiting keeps a missing member
  // from being dereferenced.
  if (!isSchemaVersionOne(object) || !isRevision(object) || state == nullptr || !state->isString() ||
      !isOneOf(state->asString(), kDocumentStates) || !isOneOf(object, "direction", kDirections) ||
      !isUpperCurrency(object) || fields == nullptr || !fields->isObject())
    throw kit::FormatError("Invalid finance document");
  // Runs before the amounts, so an object with both an extra key and a bad total reports the extra
  // key.
  if (!onlyAllowedKeys(object, kDocumentKeys)) throw kit::FormatError("Unexpected finance field");
  // Absent and null totals both mean "not known". A present one must be decimal text; the JSON
  // number 12.5 is refused.
  for (std::string_view key : {"netTotal", "grossTotal", "paidTotal"}) {
    const kit::Json* amount = object.find(key);
    if (amount == nullptr || amount->isNull()) continue;
    if (!amount->isString() || !isAmountText(amount->asString()))
      throw kit::FormatError("Invalid finance amount");
  }
  const kit::Json* number = object.find("number");
  if (number != nullptr && !number->isNull() && !number->isString())
    throw kit::FormatError("Invalid finance document");
  // Comes last, so a party error appears only when the rest of the document is valid.
  checkPartyRef(object);
  return FinanceDocument(std::move(object));
}

// The readers refused a record without its ids.
FinanceDocumentId FinanceDocument::id() const {
  return financeId<FinanceDocumentId>(json_["documentId"]);
}
OrganizationId FinanceDocument::organizationId() const {
  // The reader refused a record without one.
  return financeId<OrganizationId>(json_["organizationId"]);
}
FinanceConnectionId FinanceDocument::connectionId() const {
  return financeId<FinanceConnectionId>(json_["connectionId"]);
}
std::int64_t FinanceDocument::revision() const {
  return json_["revision"].asInt();
}
std::string FinanceDocument::state() const {
  // The reader requires a state, so the empty fallback is not expected; the same holds for
  // direction and currency.
  return kit::json::textMemberIfText(json_, "state").value_or("");
}
std::string FinanceDocument::direction() const {
  return kit::json::textMemberIfText(json_, "direction").value_or("");
}
std::optional<std::string> FinanceDocument::number() const {
  return kit::json::textMemberIfText(json_, "number");
}
std::string FinanceDocument::currency() const {
  return kit::json::textMemberIfText(json_, "currency").value_or("");
}
std::optional<std::string> FinanceDocument::gross() const {
  return kit::json::textMemberIfText(json_, "grossTotal");
}
std::optional<std::string> FinanceDocument::net() const {
  return kit::json::textMemberIfText(json_, "netTotal");
}
std::optional<std::string> FinanceDocument::paid() const {
  return kit::json::textMemberIfText(json_, "paidTotal");
}
std::optional<kit::Money> FinanceDocument::grossAmount() const {
  // The currency is passed as a view of a temporary string, which lives until the call has
  // returned. `documentAmount` must therefore not keep the view.
  return documentAmount(gross(), currency());
}
std::optional<kit::Money> FinanceDocument::paidAmount() const {
  return documentAmount(paid(), currency());
}
bool FinanceDocument::hasExternalId() const {
  // Any value but null counts, a number such as 991 included, because the reader does not check
  // this member's type.
  const kit::Json* value = json_.find("externalId");
  return value != nullptr && !value->isNull();
}
kit::Json FinanceDocument::fields() const {
  return json_["fields"];
}
kit::Json FinanceDocument::operationRef() const {
  // The revision is the one this object was read with, so a reference built from an older copy
  // carries the older number.
  return kit::JsonObjectBuilder()
      .set("documentId", id().value())
      .set("expectedDocumentRevision", revision())
      .build();
}

// Ids are checked first and have their own message; every later rule shares one.
FinanceConnection FinanceConnection::fromJson(const kit::Json& json) {
  kit::Json object = finance_contract::financeObject(json);
  requireIdentity(object, "connectionId");
  requireIdentity(object, "organizationId");
  const kit::Json* capabilities = object.find("capabilities");
  // `isText` asks only for a string, so an empty company name or account is accepted.
  if (!isSchemaVersionOne(object) || !isRevision(object) || !isText(object, "provider") ||
      !isText(object, "companyName") || !isText(object, "account") || !isText(object, "companyId") ||
      !isOneOf(object, "status", kConnectionStatuses) || !isOneOf(object, "environment", kEnvironments) ||
      capabilities == nullptr || !capabilities->isObject() || !onlyAllowedKeys(object, kConnectionKeys))
    throw kit::FormatError("Invalid finance connection");
  return FinanceConnection(std::move(object));
}

FinanceConnectionId FinanceConnection::id() const {
  return financeId<FinanceConnectionId>(json_["connectionId"]);
}
OrganizationId FinanceConnection::organizationId() const {
  // The reader refused a record without one.
  return financeId<OrganizationId>(json_["organizationId"]);
}
std::int64_t FinanceConnection::revision() const {
  return json_["revision"].asInt();
}
std::string FinanceConnection::provider() const {
  return kit::json::textMemberIfText(json_, "provider").value_or("");
}
std::string FinanceConnection::environment() const {
  return kit::json::textMemberIfText(json_, "environment").value_or("");
}
std::string FinanceConnection::account() const {
  return kit::json::textMemberIfText(json_, "account").value_or("");
}
std::string FinanceConnection::companyId() const {
  return kit::json::textMemberIfText(json_, "companyId").value_or("");
}
std::string FinanceConnection::companyName() const {
  return kit::json::textMemberIfText(json_, "companyName").value_or("");
}
bool FinanceConnection::active() const {
  // Reads the text without a guard because the reader allows only "active" and "disconnected".
  return json_["status"].asString() == "active";
}
bool FinanceConnection::supports(std::string_view capability) const {
  // The reader guarantees that capabilities is an object. A name missing from it means
  // unsupported, as do the text "true" and the number 1.
  const kit::Json* value = json_["capabilities"].find(capability);
  return value != nullptr && value->isBool() && value->asBool();
}
kit::Json FinanceConnection::operationRef() const {
  return kit::JsonObjectBuilder()
      .set("connectionId", id().value())
      .set("expectedConnectionRevision", revision())
      .build();
}

std::string_view FinanceTarget::targetType() const {
  // The entries follow the order of the alternatives in `id`: 0 project, 1 work order, 2 cost.
  // Change both together, or a target gets another kind's name or an index past the array.
  constexpr std::array<std::string_view, 3> kTypes{kFinanceTargetProject, kFinanceTargetWorkOrder,
                                                   kFinanceTargetCost};
  return kTypes[id.index()];
}

const std::string& FinanceTarget::targetId() const {
  // The explicit reference return type prevents a copy; with plain `auto` the function would
  // return a reference to a temporary. The result belongs to this target and must not outlive it.
  return std::visit([](const auto& typed) -> const std::string& { return typed.value(); }, id);
}

kit::Json FinanceTarget::toJson() const {
  return kit::JsonObjectBuilder().set("targetType", targetType()).set("targetId", targetId()).build();
}

std::span<const FinanceConnectionProvider> financeConnectionProviders() {
  // Static storage is needed because the returned span only points at the array.
  static constexpr FinanceConnectionProvider kProviders[] = {FinanceConnectionProvider::saldeo,
                                                             FinanceConnectionProvider::fakturownia};
  return kProviders;
}

std::string_view providerKey(FinanceConnectionProvider provider) {
  // Every value other than saldeo takes the second branch, here and in `providerLabel`, so a new
  // enumerator needs its own case in both.
  return provider == FinanceConnectionProvider::saldeo ? "saldeo" : "fakturownia";
}

std::string_view providerLabel(FinanceConnectionProvider provider) {
  return provider == FinanceConnectionProvider::saldeo ? "SaldeoSMART" : "Fakturownia";
}

std::string toString(FinanceConnectionProvider provider) {
  return "FinanceConnectionProvider." + std::string(providerKey(provider));
}

bool isFinanceFailure(const std::exception_ptr& error, std::string_view code) {
  // Rethrowing a null pointer is undefined behaviour, so "no error" is answered first.
  if (!error) return false;
  try {
    // An `exception_ptr` cannot be inspected directly; rethrowing lets the handlers sort by type.
    // Other exceptions end in the catch-all and give false, even when their message equals the
    // code.
    std::rethrow_exception(error);
  } catch (const FinanceFailure& failure) {
    return failure.code() == code;
  } catch (...) {
  }
  return false;
}

}  // namespace talvaris::finance
