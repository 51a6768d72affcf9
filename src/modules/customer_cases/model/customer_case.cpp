// The strict readers of customer case values.
#include "src/modules/customer_cases/model/customer_case.h"

#include "kit/json/readers.h"
#include "kit/text/trim.h"
#include "kit/text/uuid_text.h"
#include "kit/time/date_time.h"

namespace talvaris::customer_cases {
namespace {

// Turns JSON into typed case, detail, target and document values, and throws on the first rule
// that is broken. The fromJson functions check that the value is an object, read the ids, then
// test the remaining fields, so a caller gets a fully checked value or an exception. CaseDetail
// reads its case through CustomerCase, which in turn reads a target through CaseTarget. Cases and
// targets keep their JSON, and later accessors rely on the checks made here.
[[noreturn]] void fail(const char* message) {
  throw kit::FormatError(message);
}

// Treats a JSON null like an absent key, so optional fields may be sent either way.
const kit::Json* member(const kit::Json& object, std::string_view key) {
  const kit::Json* value = object.find(key);
  return value != nullptr && !value->isNull() ? value : nullptr;
}

// A text of blanks alone fails, since it is trimmed before the test.
bool isTextNotBlank(const kit::Json* value) {
  return value != nullptr && value->isString() && !kit::text::trim(value->asString()).empty();
}

bool isIntegerAtLeast(const kit::Json* value, std::int64_t least) {
  // Integers past the signed 64-bit range cannot be a revision this client sends back.
  return value != nullptr && kit::json::intIfWithin(*value, least).has_value();
}

bool isOneOf(const kit::Json* value, std::initializer_list<std::string_view> choices) {
  if (value == nullptr || !value->isString()) return false;
  for (std::string_view choice : choices) {
    if (value->asString() == choice) return true;
  }
  return false;
}

// A text that parses as an ISO-8601 date-time; the parser's own error otherwise.
void requireDateTime(const kit::Json& object, std::string_view key, const char* message) {
  // A missing, null or non-text value fails with the caller's message. The parsed time is
  // discarded, as only its validity matters here.
  const kit::Json* value = member(object, key);
  if (value == nullptr || !value->isString()) fail(message);
  (void)kit::parseIso8601(value->asString());
}

// Requires exactly 64 characters in lower case; a digest with "A" to "F" is refused.
bool isLowerSha256(const kit::Json* value) {
  if (value == nullptr || !value->isString() || value->asString().size() != 64) return false;
  for (char c : value->asString()) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

bool isCaseUuid(std::string_view text) {
  return kit::isVersionedUuid(text);
}

kit::Json caseObject(const kit::Json& value) {
  if (!value.isObject()) fail("Invalid case response");
  return value;
}

// The common check for ids, so a wrong type and a malformed UUID give the same message.
std::string caseUuidText(const kit::Json& value) {
  if (!value.isString() || !isCaseUuid(value.asString())) fail("Invalid case identity");
  return std::string(value.asString());
}

CaseTarget CaseTarget::fromJson(const kit::Json& value) {
  const kit::Json object = caseObject(value);
  ProjectId id = caseId<ProjectId>(object["id"]);
  const kit::Json* type = object.find("type");
  const kit::Json* revision = object.find("revision");
  const kit::Json* title = object.find("title");
  const kit::Json* number = object.find("number");
  // Five members are required and checked by name, and the size test then refuses any further one.
  // The null tests stand before the reads of each pointer.
  if (type == nullptr || !type->isString() || type->asString() != "projects" ||
      !isIntegerAtLeast(revision, 1) || title == nullptr || !title->isString() || number == nullptr ||
      !number->isString() || object.size() != 5) {
    fail("Invalid shared target");
  }
  return CaseTarget(object, std::move(id), revision->asInt());
}

// Reads number and title without testing them, because fromJson has already required both as text.
// Number "P-7" and title "Roof" give "P-7 · Roof".
std::string CaseTarget::label() const {
  return std::string(json_["number"].asString()) + " · " + std::string(json_["title"].asString());
}

CustomerCase CustomerCase::fromJson(const kit::Json& value) {
  const kit::Json object = caseObject(value);
  // The ids are read before the other fields, so a bad id is reported as an identity error even
  // when more is wrong.
  CustomerCase item(caseId<CustomerCaseId>(object["caseId"]),
                    caseId<OrganizationId>(object["organizationId"]),
                    caseId<CustomerId>(object["customerId"]));
  const kit::Json* schema = object.find("schemaVersion");
  const kit::Json* revision = object.find("revision");
  const bool valid = schema != nullptr && kit::json::intIfWithin(*schema) == 1 &&
                     isIntegerAtLeast(revision, 1) &&
                     isOneOf(object.find("kind"), {"inquiry", "order", "complaint"}) &&
                     isOneOf(object.find("state"), {"submitted", "under_review", "change_requested",
                                                    "accepted", "rejected", "closed", "cancelled"}) &&
                     isOneOf(object.find("source"), {"portal", "organization"}) &&
                     isTextNotBlank(object.find("subject")) && isTextNotBlank(object.find("description")) &&
                     isTextNotBlank(object.find("number")) && isTextNotBlank(object.find("customerName"));
  if (!valid) fail("Invalid customer case");
  item.revision_ = revision->asInt();
  if (const kit::Json* target = member(object, "target")) item.target_ = CaseTarget::fromJson(*target);
  const bool complaint = object["kind"].asString() == "complaint";
  // Compares two booleans, so the target must be present exactly when the kind is "complaint": a
  // complaint without one fails, and so does an order with one.
  if (complaint != item.target_.has_value()) fail("Invalid case target");
  // Optional, but a value that is present must be a UUID; it is only checked here.
  if (const kit::Json* project = member(object, "projectId")) (void)caseUuidText(*project);
  requireDateTime(object, "createdAt", "Invalid customer case");
  requireDateTime(object, "updatedAt", "Invalid customer case");
  // Kept once every check has passed; text() reads from it later.
  item.json_ = object;
  return item;
}

// A missing key and a value that is not text both give an empty string, so a caller cannot tell
// them apart.
std::string CustomerCase::text(std::string_view key) const {
  const kit::Json* value = json_.find(key);
  return value != nullptr && value->isString() ? std::string(value->asString()) : std::string();
}

// The other accepted states, "submitted", "under_review", "change_requested" and "accepted", are
// not terminal.
bool isTerminalCaseState(std::string_view state) {
  return state == "closed" || state == "rejected" || state == "cancelled";
}

CaseDetail CaseDetail::fromJson(const kit::Json& value) {
  const kit::Json object = caseObject(value);
  const kit::Json* item = object.find("case");
  // An absent case is passed on as a default Json, so CustomerCase::fromJson refuses it and no
  // null pointer is dereferenced.
  CaseDetail detail{.item = CustomerCase::fromJson(item == nullptr ? kit::Json() : *item)};
  const kit::Json* canManage = object.find("canManage");
  const kit::Json* canWrite = object.find("canWrite");
  const kit::Json* messages = object.find("messages");
  // Both permissions must be real booleans, with no default for a missing one, and a page holds at
  // most 50 messages.
  if (canManage == nullptr || !canManage->isBool() || canWrite == nullptr || !canWrite->isBool() ||
      messages == nullptr || !messages->isArray() || messages->size() > 50) {
    fail("Invalid case detail");
  }
  detail.canManage = canManage->asBool();
  detail.canWrite = canWrite->asBool();
  for (const kit::Json& message : messages->elements()) {
    if (!message.isObject()) fail("Invalid message");
    (void)caseUuidText(message["messageId"]);
    const kit::Json* body = message.find("body");
    // The body has to be text but may be empty, unlike a case's subject and description.
    if (body == nullptr || !body->isString() ||
        !isOneOf(message.find("authorKind"), {"customer", "organization"})) {
      fail("Invalid message");
    }
    requireDateTime(message, "createdAt", "Invalid message");
    detail.messages.push_back(message);
  }
  if (const kit::Json* cursor = member(object, "nextMessageCursor")) {
    const std::string next = caseUuidText(*cursor);
    // The cursor must be the id of the last message on this page: after messages A and B only B is
    // accepted. A cursor with no messages is refused, and testing for that first keeps back() off
    // an empty list.
    if (detail.messages.empty() || detail.messages.back()["messageId"] != kit::Json(next))
      fail("Invalid message cursor");
    detail.nextCursor = CaseMessageId::require(next);
  }
  return detail;
}

CaseDocument CaseDocument::fromJson(const kit::Json& value) {
  const kit::Json object = caseObject(value);
  CaseDocument document{.id = caseId<CaseDocumentId>(object["documentId"]),
                        .organizationId = caseId<OrganizationId>(object["organizationId"]),
                        .caseIdValue = caseId<CustomerCaseId>(object["caseId"])};
  // Without a current version, versionId is not set and the name comes from the title, if that is
  // text.
  if (const kit::Json* version = member(object, "currentVersion")) {
    const kit::Json current = caseObject(*version);
    document.versionId = caseId<DocumentVersionId>(current["versionId"]);
    const kit::Json* state = current.find("state");
    const kit::Json* name = current.find("safeFileName");
    const kit::Json* size = current.find("byteSize");
    const kit::Json* sha = current.find("sha256");
    const kit::Json* mime = current.find("mimeType");
    // Only a verified version of at least one byte is accepted. The kind of the size is tested
    // before asInt reads it, so text or a fraction is refused.
    if (state == nullptr || !state->isString() || state->asString() != "verified" || name == nullptr ||
        !name->isString() || size == nullptr || size->kind() != kit::Json::Kind::integer ||
        size->asInt() < 1 || !isLowerSha256(sha) || mime == nullptr || !mime->isString()) {
      fail("Invalid document");
    }
    document.name = std::string(name->asString());
    document.mime = std::string(mime->asString());
    document.byteSize = size->asInt();
    document.sha256 = std::string(sha->asString());
  } else if (const kit::Json* title = member(object, "title"); title != nullptr && title->isString()) {
    document.name = std::string(title->asString());
  }
  return document;
}

}  // namespace talvaris::customer_cases
