// The strict readers of the contract tool's documents.
#include "src/tools/contracts_b2b/contract_model.h"

#include <algorithm>
#include <set>

#include "kit/crypto/sha256.h"
#include "kit/json/readers.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "kit/time/date_time.h"
#include "src/tools/contracts_b2b/contract_template.h"
#include "src/tools/platform/sdk/immutable_json.h"
#include "src/tools/platform/sdk/json_canonicalizer.h"
#include "src/tools/platform/sdk/tool_ids.h"

namespace talvaris::contracts_b2b {

namespace {

using kit::Json;

// Reports a broken rule under a stable key: refuse("party_kind") throws with the text
// "contracts.party_kind". It does not return, so code after a refused check may rely on what was
// checked.
[[noreturn]] void refuse(std::string_view key) {
  throw kit::FormatError("contracts." + std::string(key));
}

// Used where a value has the wrong JSON kind, as opposed to the right kind with content that is
// not allowed.
[[noreturn]] void misshapen(std::string_view what) {
  throw ContractShapeError(std::string(what));
}

// The member, or null when absent (or when `object` is no object).
const Json& at(const Json& object, std::string_view key) {
  // Static, so the returned reference stays valid after the call. An absent member and a written
  // null look the same to callers; where the difference matters, contains() has to be asked as
  // well. A member that is found refers into `object`, which must outlive the result.
  static const Json none;
  const Json* value = object.isObject() ? object.find(key) : nullptr;
  return value == nullptr ? none : *value;
}

bool isText(const Json& value, std::string_view expected) {
  return value.isString() && value.asString() == expected;
}

// An integer written without fraction or exponent.
bool isWholeNumber(const Json& value) {
  return value.kind() == Json::Kind::integer;
}

bool isIntegerIn(const Json& value, std::int64_t min, std::int64_t max) {
  // The kind is tested first so that asInt() runs only on integers. Both bounds are included.
  return isWholeNumber(value) && value.asInt() >= min && value.asInt() <= max;
}

bool isOneOf(const Json& value, std::initializer_list<std::string_view> allowed) {
  return value.isString() && std::find(allowed.begin(), allowed.end(), value.asString()) != allowed.end();
}

// A text, not blank once trimmed, of at most `max` UTF-16 units (untrimmed).
bool isNonBlank(const Json& value, std::size_t max) {
  // Trimming decides only whether the text is blank. The length counts the text as written, so " a
  // " counts as 3, and a character outside the basic plane counts as 2.
  return value.isString() && !kit::text::trim(value.asString()).empty() &&
         kit::text::utf16Length(value.asString()) <= max;
}

// Absent, null or "" pass; else a non-blank text of at most `max`.
bool isOptionalText(const Json& value, std::size_t max) {
  // Only a truly empty text passes as none: three spaces are refused like any other blank text.
  return value.isNull() || (value.isString() && value.asString().empty()) || isNonBlank(value, max);
}

// A text checked against a pattern: absent counts as "", another kind is a shape failure.
std::string_view patternText(const Json& value, std::string_view what) {
  // An absent amount, currency or hash reads as "" and then fails its own pattern, so the caller's
  // key is reported; a number in its place ends in a shape failure instead. The view refers into
  // `value`.
  if (value.isNull()) return {};
  if (!value.isString()) misshapen(std::string(what) + " must be a text");
  return value.asString();
}

const Json& section(const Json& object, std::string_view key) {
  const Json& value = at(object, key);
  // A missing section reads as null and so fails here too, which lets callers treat the result as
  // an object without asking again.
  if (!value.isObject()) misshapen(std::string(key) + " must be an object");
  return value;
}

const Json& list(const Json& object, std::string_view key) {
  const Json& value = at(object, key);
  if (!value.isArray()) misshapen(std::string(key) + " must be a list");
  return value;
}

bool isDigits(std::string_view text, std::size_t from, std::size_t count) {
  // The caller must make sure that `from + count` lies within the text. A count of 0 is true, so
  // callers that need at least one digit test for emptiness themselves.
  return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                     text.begin() + static_cast<std::ptrdiff_t>(from + count),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// ^\d{4}-\d{2}-\d{2}$ naming a real day.
bool isStrictDate(const Json& value) {
  if (!value.isString()) return false;
  const std::string_view text = value.asString();
  // The size test comes first and makes the fixed positions below it valid to read. The digit
  // pattern alone would let "2027-02-30" through; the parse at the end is what ties the text to
  // the calendar.
  return text.size() == 10 && isDigits(text, 0, 4) && text[4] == '-' && isDigits(text, 5, 2) &&
         text[7] == '-' && isDigits(text, 8, 2) && kit::json::parseIsoDate(text).has_value();
}

// An ISO-8601 date, or date and time with an optional fraction and zone.
bool isDateTimeText(const Json& value) {
  if (!value.isString()) return false;
  const std::string_view text = value.asString();
  return isStrictDate(value) || kit::tryParseIso8601(text).has_value();
}

// ^[0-9]{1,12}(?:\.[0-9]{1,4})?$
bool isAmount(std::string_view text) {
  // Without a point the position is npos and `whole` is the entire text. "12.50" splits into "12"
  // and "50"; "12." fails on its empty fraction, and "1.2.3" fails because the rest, "2.3", is not
  // all digits.
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  if (whole.empty() || whole.size() > 12 || !isDigits(whole, 0, whole.size())) return false;
  if (point == std::string_view::npos) return true;
  const std::string_view fraction = text.substr(point + 1);
  return !fraction.empty() && fraction.size() <= 4 && isDigits(fraction, 0, fraction.size());
}

bool isUpperLetters(std::string_view text, std::size_t count) {
  // Nothing is converted here: "pln" is refused, so writers must send capitals.
  return text.size() == count &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

void checkTemplate(const Json& draft) {
  const Json& tmpl = section(draft, "template");
  // The order picks the key that is reported: a blank id or version is an invalid draft, while a
  // readable template with another status, hash or version is an unavailable one.
  for (const char* key : {"id", "version", "language", "jurisdiction"}) {
    if (!isNonBlank(at(tmpl, key), 100)) refuse("invalid_draft");
  }
  if (!isOneOf(at(tmpl, "status"), {"test_only", "approved"})) refuse("template_unavailable");
  if (!isSha256Hex(patternText(at(tmpl, "sha256"), "template.sha256"))) refuse("template_unavailable");
  const Json builtIn = builtInContractTemplate();
  // Each member of the built-in template must be equal, not merely well formed. A draft that names
  // another id, version or hash is refused even when it passed the checks above.
  for (const kit::JsonMember& expected : builtIn.members()) {
    if (at(tmpl, expected.key) != expected.value) refuse("template_unavailable");
  }
}

void checkParty(const Json& parties, std::string_view role) {
  const Json& party = section(parties, role);
  if (!isOneOf(at(party, "kind"), {"person", "organization"})) refuse("party_kind");
  if (!isNonBlank(at(party, "displayName"), 256)) refuse("invalid_draft");
  // The import is optional. A party typed by hand has none, and it may still carry a party id of
  // its own.
  const Json& imported = at(party, "canonicalImport");
  if (!imported.isNull()) {
    const ContractIdentityImport identity = ContractIdentityImport::parse(imported);
    const Json& snapshot = identity.identity().json();
    // The party must repeat the id and kind of the card it was imported from. The comparison is
    // exact, so a null id beside an import is refused, and so is the same id in other letter case.
    if (snapshot["partyId"] != at(party, "partyId")) refuse("identity_unavailable");
    if (snapshot["kind"] != at(party, "kind")) refuse("identity_unavailable");
  }
  const Json& lines = list(party, "addressLines");
  // No line at all and more than five both count as a missing address; a blank line within the
  // range is reported as an invalid draft instead.
  if (lines.size() < 1 || lines.size() > 5) refuse("address_required");
  for (const Json& line : lines.elements()) {
    if (!isNonBlank(line, 256)) refuse("invalid_draft");
  }
  for (const char* key : {"registrationIdentifier", "contact", "partyId"}) {
    if (!isOptionalText(at(party, key), 256)) refuse("invalid_draft");
  }
}

// Zero is allowed, and 365 is the last value that passes. The caller's key tells payment days from
// acceptance days in the message.
void checkDays(const Json& value, std::string_view key) {
  if (!isIntegerIn(value, 0, 365)) refuse(key);
}

// Half a mebibyte for the whole encoded draft. The limits of the single texts do not ensure it:
// 100 services with two texts of 4000 units each already come to 800000 units.
constexpr std::int64_t kDraftByteLimit = 524288;

}  // namespace

bool isContractUuid(std::string_view text) {
  // Only this copy is put in lower case, letter by letter for ASCII and independent of the locale.
  // Ids in capitals therefore pass, but they are stored and returned as written, so code that
  // compares ids has to fold the case itself.
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return isToolUuid(lower);
}

// Lower-case digits only: the same hash written in capitals is refused.
bool isSha256Hex(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// checkTemplate compares drafts with these values when they are parsed. Changing one of the
// constants therefore makes drafts written with the earlier value unreadable.
Json builtInContractTemplate() {
  return kit::JsonObjectBuilder()
      .set("id", kContractTemplateId)
      .set("version", kContractTemplateVersion)
      .set("sha256", kContractTemplateSha256)
      .set("language", "pl")
      .set("jurisdiction", "PL")
      .set("status", "test_only")
      .build();
}

ContractDraft ContractDraft::parse(const Json& json) {
  // All checks run on this copy, and the same copy goes into the result, so what was checked is
  // what is kept. The first rule that fails decides the key, so moving checks changes what is
  // reported for a draft with several faults.
  const Json draft = immutableJsonObject(json);
  if (!draft.isObject()) misshapen("a draft must be an object");
  if (!isNonBlank(at(draft, "draftId"), 100)) refuse("invalid_draft");
  if (!isText(at(draft, "schemaId"), "talvaris.contract_draft")) refuse("invalid_draft");
  if (!isIntegerIn(at(draft, "schemaVersion"), 1, 1)) refuse("invalid_draft");
  const Json& revision = at(draft, "revision");
  if (!isWholeNumber(revision) || revision.asInt() < 0) refuse("invalid_draft");
  // Revision 0 has no parent, and any later revision names the one directly before it: revision 3
  // passes only with parent 2. Equal bounds turn the range check into an equality test that also
  // demands an integer.
  const Json& parent = at(draft, "parentRevision");
  if (revision.asInt() == 0 ? !parent.isNull()
                            : !isIntegerIn(parent, revision.asInt() - 1, revision.asInt() - 1))
    refuse("invalid_draft");

  checkTemplate(draft);

  const Json& parties = section(draft, "parties");
  checkParty(parties, "provider");
  checkParty(parties, "customer");

  const Json& services = list(draft, "services");
  // An empty list and one of more than 100 entries give the same key; the form header keeps the
  // same limit in kContractServiceLimit.
  if (services.size() < 1 || services.size() > 100) refuse("scope_required");
  for (const Json& service : services.elements()) {
    if (!service.isObject()) misshapen("a service must be an object");
    if (!isNonBlank(at(service, "description"), 4000)) refuse("invalid_draft");
    if (!isNonBlank(at(service, "deliverable"), 4000)) refuse("invalid_draft");
  }

  const Json& term = section(draft, "term");
  if (!isStrictDate(at(term, "startDate"))) refuse("invalid_term");
  const Json& indefinite = at(term, "indefinite");
  if (!indefinite.isBool()) refuse("invalid_term");
  // The end date is null exactly when the term is indefinite. Otherwise both dates have passed the
  // strict pattern by the time they are compared, and with fixed-width year, month and day the
  // order of the texts is the order of the days. A term that ends on the day it starts passes.
  const Json& end = at(term, "endDate");
  if (indefinite.asBool()) {
    if (!end.isNull()) refuse("invalid_term");
  } else if (!isStrictDate(end) || end.asString() < at(term, "startDate").asString()) {
    refuse("invalid_term");
  }

  const Json& money = section(draft, "remuneration");
  // The amount is a text, so its digits stay as written; a JSON number here is a shape failure.
  if (!isAmount(patternText(at(money, "amountDecimal"), "remuneration.amountDecimal")))
    refuse("invalid_remuneration");
  if (!isUpperLetters(patternText(at(money, "currency"), "remuneration.currency"), 3))
    refuse("invalid_remuneration");
  if (!isNonBlank(at(money, "taxFacts"), 2000)) refuse("invalid_draft");
  if (!isNonBlank(at(money, "paymentMethod"), 256)) refuse("invalid_draft");
  checkDays(at(money, "paymentDays"), "invalid_payment_days");

  const Json& acceptance = section(draft, "acceptance");
  if (!isNonBlank(at(acceptance, "criterion"), 2000)) refuse("invalid_draft");
  checkDays(at(acceptance, "days"), "invalid_acceptance_days");

  const Json& options = section(draft, "options");
  // Both options may be left out, but no other name is accepted, and one that is present must be
  // true or false. An empty object passes; a missing one does not.
  for (const kit::JsonMember& option : options.members()) {
    if (option.key != "confidentiality" && option.key != "termination") refuse("invalid_draft");
  }
  for (const kit::JsonMember& option : options.members()) {
    if (!option.value.isBool()) refuse("invalid_draft");
  }

  // A new draft needs an empty list, since an absent history reads as null and is refused. Entries
  // are limited in number to 1000, but their content is not looked at here.
  const Json& history = at(draft, "history");
  if (!history.isArray() || history.size() > 1000) refuse("invalid_draft");
  // Measured on the whole draft, history included, so a draft can reach the limit by its history
  // while its texts stay short.
  if (encodedJsonBytes(draft) > kDraftByteLimit) refuse("invalid_draft");

  // Notes may consist of spaces, unlike the optional texts of a party: only the kind and the
  // length are checked.
  const Json& notes = at(draft, "notes");
  if (!notes.isNull() && !(notes.isString() && kit::text::utf16Length(notes.asString()) <= 4000))
    refuse("invalid_draft");
  return ContractDraft(draft);
}

std::string ContractDraft::id() const {
  // Read without a check because parse() has shown the id to be a non-blank text; the other
  // accessors in this file rely on their own parse() in the same way.
  return std::string(json_["draftId"].asString());
}

std::int64_t ContractDraft::revision() const {
  return json_["revision"].asInt();
}

// Parsing demands the status of the built-in template, which is "test_only", so this holds for
// every draft that parse() accepts as long as that constant stands.
bool ContractDraft::testOnly() const {
  return isText(json_["template"]["status"], "test_only");
}

ContractIdentity ContractIdentity::parse(const Json& json) {
  if (!json.isObject()) refuse("identity_unavailable");
  const Json snapshot = immutableJsonObject(json);
  // Gathers the rules of a card under one key, so callers learn that the identity cannot be used
  // but not which member failed. A pattern text of the wrong kind is the exception: it ends as a
  // shape failure.
  const auto require = [](bool holds) {
    if (!holds) refuse("identity_unavailable");
  };
  require(isIntegerIn(at(snapshot, "schemaVersion"), 1, 1));
  require(isContractUuid(patternText(at(snapshot, "partyId"), "partyId")));
  const Json& revision = at(snapshot, "revision");
  require(isWholeNumber(revision));
  // Cards count from 1, unlike drafts, which start at revision 0.
  require(revision.asInt() >= 1);
  require(isOneOf(at(snapshot, "kind"), {"person", "organization"}));
  require(isOneOf(at(snapshot, "source"), {"manual", "legacy", "profile", "billing_profile", "registry"}));
  require(isOneOf(at(snapshot, "state"), {"provisional", "verified", "stale", "conflict"}));
  require(at(snapshot, "accountLinked").isBool());
  require(isSha256Hex(patternText(at(snapshot, "contentSha256"), "contentSha256")));
  require(at(snapshot, "observedAt").isString());
  require(isDateTimeText(at(snapshot, "observedAt")));
  const Json& fields = at(snapshot, "fields");
  require(fields.isObject());
  const Json& authority = at(snapshot, "fieldAuthority");
  require(authority.isObject());
  // The keys are free; only the values must be texts.
  for (const kit::JsonMember& entry : authority.members()) require(entry.value.isString());
  const Json& name = at(fields, "displayName");
  require(name.isString());
  require(isNonBlank(name, 300));
  const Json& identifiers = at(fields, "identifiers");
  require(identifiers.isArray());
  // The effective date may be absent, while the observation date above is required.
  const Json& effective = at(snapshot, "effectiveAt");
  require(effective.isNull() || isDateTimeText(effective));
  // The names of the address members are not restricted, but each value must be a text or null.
  // addressLines() depends on this when it reads null as an empty part.
  const Json& address = at(fields, "registeredAddress");
  if (!address.isNull()) {
    require(address.isObject());
    for (const kit::JsonMember& line : address.members())
      require(line.value.isString() || line.value.isNull());
  }
  const Json& country = at(fields, "countryCode");
  require(country.isNull() || (country.isString() && isUpperLetters(country.asString(), 2)));
  // An empty list passes: a card without identifiers is valid. Within an entry the value must not
  // be blank, while the namespace and role need only be texts.
  for (const Json& identifier : identifiers.elements()) {
    require(identifier.isObject());
    require(at(identifier, "namespace").isString() && at(identifier, "role").isString() &&
            at(identifier, "value").isString());
    require(!kit::text::trim(at(identifier, "value").asString()).empty());
    require(at(identifier, "verified").isBool());
  }
  return ContractIdentity(snapshot);
}

std::string ContractIdentity::name() const {
  return std::string(json_["fields"]["displayName"].asString());
}

std::string ContractIdentity::source() const {
  return std::string(json_["source"].asString());
}

std::string ContractIdentity::partyId() const {
  return std::string(json_["partyId"].asString());
}

std::int64_t ContractIdentity::revision() const {
  return json_["revision"].asInt();
}

// Gives one text for each identifier in the card's order, such as "NIP: 5250001009".
std::vector<std::string> ContractIdentity::identifiers() const {
  std::vector<std::string> texts;
  for (const Json& identifier : json_["fields"]["identifiers"].elements()) {
    texts.push_back(std::string(identifier["namespace"].asString()) + ": " +
                    std::string(identifier["value"].asString()));
  }
  return texts;
}

std::vector<std::string> ContractIdentity::addressLines() const {
  const Json& address = at(fields(), "registeredAddress");
  // Null and absent parts become "", so the code below only has to ask whether a part is empty.
  const auto text = [](const Json& value) {
    return value.isString() ? std::string(value.asString()) : std::string();
  };
  std::string country = text(at(address, "country"));
  // The country of the address wins. The card's country code stands in only for sources other than
  // the registry, so a registry card whose address names no country shows no country line.
  if (country.empty() && source() != "registry") country = text(at(fields(), "countryCode"));
  std::vector<std::string> lines;
  if (address.isObject()) {
    for (const char* key : {"line1", "line2"}) {
      if (!text(address[key]).empty()) lines.push_back(text(address[key]));
    }
    // Postal code and city share a line: "80-001" and "Gdańsk" give "80-001 Gdańsk", and either
    // one alone stands without a stray space.
    const std::string postal = text(address["postalCode"]);
    const std::string city = text(address["city"]);
    if (!postal.empty() || !city.empty())
      lines.push_back(postal.empty() ? city : city.empty() ? postal : postal + " " + city);
  }
  // The country comes last and is added even when there is no address. At most four lines result,
  // within the five a party may have; a card without any of these parts gives an empty list, which
  // a party may not have.
  if (!country.empty()) lines.push_back(country);
  return lines;
}

ContractIdentityImport ContractIdentityImport::parse(const Json& json) {
  const auto require = [](bool holds) {
    if (!holds) refuse("identity_unavailable");
  };
  require(json.isObject());
  require(isText(at(json, "schemaId"), "talvaris.party_import"));
  require(isIntegerIn(at(json, "schemaVersion"), 1, 1));
  require(isContractUuid(patternText(at(json, "importId"), "importId")));
  require(isSha256Hex(patternText(at(json, "projectionSha256"), "projectionSha256")));
  require(at(json, "capturedAt").isString());
  require(isDateTimeText(at(json, "capturedAt")));
  // The wrapper is closed: a member outside this list is refused, so a new one has to be added
  // here before imports that carry it can be read.
  for (const kit::JsonMember& member : json.members()) {
    require(isOneOf(Json(member.key), {"schemaId", "schemaVersion", "importId", "projectionSha256",
                                       "capturedAt", "partySnapshot"}));
  }
  const Json copy = immutableJsonObject(json);
  // A missing snapshot reads as null and is refused by the card's own check. The result keeps both
  // the whole import and the parsed card, taken from the same copy.
  ContractIdentity identity = ContractIdentity::parse(at(copy, "partySnapshot"));
  return ContractIdentityImport(copy, std::move(identity));
}

std::string ContractIdentityImport::importId() const {
  return std::string(json_["importId"].asString());
}

CreatorDocument CreatorDocument::parse(const Json& json) {
  // As with cards, broken rules share one key, here "contracts.invalid_document".
  const auto require = [](bool holds) {
    if (!holds) refuse("invalid_document");
  };
  require(json.isObject());
  const Json document = immutableJsonObject(json);
  // Exactly version 2, while drafts, cards and imports in this file are at version 1.
  require(isIntegerIn(at(document, "schemaVersion"), 2, 2));
  require(at(document, "documentId").isString());
  const Json& revision = at(document, "revision");
  require(isWholeNumber(revision));
  require(revision.asInt() >= 0);
  require(at(document, "contractTypeId").isString());
  require(isOneOf(at(document, "mode"), {"blank", "draft", "finalization"}));
  require(isOneOf(at(document, "lifecycle"), {"draft", "prepared_for_signature"}));
  const Json& owner = at(document, "ownerScope");
  require(owner.isObject());
  require(isOneOf(at(owner, "kind"), {"person", "organization", "ephemeral"}));
  require(at(owner, "id").isString());
  require(isText(at(document, "documentLanguage"), "pl"));
  require(isText(at(document, "jurisdiction"), "PL"));
  const Json& ref = at(document, "templateRef");
  require(ref.isObject());
  require(at(ref, "templateId").isString());
  require(at(ref, "version").isString());
  require(isSha256Hex(patternText(at(ref, "sha256"), "templateRef.sha256")));
  const Json& fields = at(document, "fields");
  require(fields.isObject());
  // These must be present as lists, if only empty ones; their entries are not examined here.
  for (const char* key : {"clauseSelections", "attachmentRefs", "entityLinks"})
    require(at(document, key).isArray());
  for (const kit::JsonMember& field : fields.members()) {
    // Emptiness is tested first because front() on an empty text is undefined.
    require(!field.key.empty() && field.key.front() == '/');
    require(field.value.isObject());
    require(
        isOneOf(at(field.value, "state"), {"provided", "derived", "estimated", "unknown", "not_applicable"}));
    require(at(field.value, "confirmed").isBool());
    require(at(field.value, "provenance").isObject());
  }
  return CreatorDocument(document);
}

std::string CreatorDocument::id() const {
  return std::string(json_["documentId"].asString());
}

std::int64_t CreatorDocument::revision() const {
  return json_["revision"].asInt();
}

ContractIdentityPage ContractIdentityPage::parse(const Json& json) {
  const auto require = [](bool holds) {
    if (!holds) refuse("identity_unavailable");
  };
  require(json.isObject());
  require(isIntegerIn(at(json, "schemaVersion"), 1, 1));
  const Json& parties = at(json, "parties");
  // A page with more than 30 cards is refused as a whole, not cut short.
  require(parties.isArray() && parties.size() <= 30);
  ContractIdentityPage page;
  std::set<std::string> seen;
  for (const Json& party : parties.elements()) {
    // One unreadable card fails the entire page, so callers never get a page with cards silently
    // dropped.
    try {
      page.parties.push_back(ContractIdentity::parse(party));
    } catch (const kit::FormatError&) {
      refuse("identity_unavailable");
    }
    // Ids are accepted in either letter case, so duplicates are looked for on a lower-case copy;
    // the card keeps its id as written.
    std::string id = page.parties.back().partyId();
    std::transform(id.begin(), id.end(), id.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    require(seen.insert(id).second);
  }
  const Json& more = at(json, "hasMore");
  require(more.isBool());
  // Asked separately because an absent member would read as null and pass for the end of the list.
  // The last page has to write "nextId" as null.
  require(json.contains("nextId"));
  const Json& next = json["nextId"];
  if (more.asBool()) {
    // The next id must be that of the last card on this page, in the same letter case. An empty
    // page cannot announce more, and testing that first keeps back() off an empty list.
    require(!page.parties.empty() && next.isString() && next.asString() == page.parties.back().partyId());
    page.nextId = std::string(next.asString());
  } else {
    require(next.isNull());
  }
  return page;
}

// Records, for each imported party, which card it came from and a hash of what the draft now says
// about it. The provider comes before the customer; a party typed by hand adds nothing, so the
// list has zero to two entries.
std::vector<Json> contractIdentityBases(const Json& draft) {
  std::vector<Json> bases;
  for (const char* role : {"provider", "customer"}) {
    const Json& party = draft["parties"][role];
    // A party that is no object is treated as a mistake of the caller, since a parsed draft cannot
    // have one.
    if (!party.isObject()) throw kit::ArgumentError("contractIdentityBases: a party must be an object");
    const Json& imported = party["canonicalImport"];
    if (!imported.isObject()) continue;
    // These are the party's own entries in the draft, not those of the card. Editing the contact,
    // for example, changes documentFieldsSha256 while projectionSha256 stays as imported. The list
    // of keys is part of the hash: adding or removing one changes it for parties nobody edited.
    kit::JsonObjectBuilder fields;
    for (const char* key : {"kind", "displayName", "addressLines", "registrationIdentifier", "contact"})
      fields.set(key, party[key]);
    // The fields are put in canonical form before hashing, so equal content gives an equal hash
    // however its keys are ordered.
    bases.push_back(
        kit::JsonObjectBuilder()
            .set("role", role)
            .set("importId", imported["importId"])
            .set("partyId", imported["partySnapshot"]["partyId"])
            .set("revision", imported["partySnapshot"]["revision"])
            .set("projectionSha256", imported["projectionSha256"])
            .set("documentFieldsSha256", kit::sha256Hex(std::string_view(canonicalize(fields.build()))))
            .build());
  }
  return bases;
}

}  // namespace talvaris::contracts_b2b
