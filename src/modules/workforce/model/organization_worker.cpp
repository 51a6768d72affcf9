// The strict reader of a worker. The order of the checks decides which message a bad object gets.
#include "src/modules/workforce/model/organization_worker.h"

#include <algorithm>

#include "kit/core/errors.h"
#include "kit/json/readers.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "kit/time/date_time.h"
#include "src/core/kernel_argument_error.h"
#include "src/modules/projects/model/project_values.h"

namespace talvaris::workforce {
namespace {

// The message for a wrong shape or for members that contradict each other; persons, job functions,
// timestamps and role details have messages of their own.
constexpr const char* kProjection = "Invalid Workforce projection";

// A missing member and a JSON null count as the same thing throughout this reader.
bool isAbsentOrNull(const kit::Json* value) {
  return value == nullptr || value->isNull();
}

// The kind is tested before the text is read, so a number or an object is refused as an id rather
// than read as text.
bool isId(const kit::Json* value) {
  return value != nullptr && value->isString() && isWorkforceId(value->asString());
}

bool isOptionalId(const kit::Json* value) {
  return isAbsentOrNull(value) || isId(value);
}

// A value that passed isOptionalId: none, or a never blank id.
std::optional<InvitationId> invitationOf(const kit::Json* value) {
  if (isAbsentOrNull(value)) return std::nullopt;
  return InvitationId::require(value->asString(), "invitationId");
}

// The match is exact: "Pending" with a capital is refused.
bool isInvitationState(std::string_view state) {
  return state == "pending" || state == "accepted" || state == "revoked" || state == "expired";
}

// A timestamp member: a text that reads as ISO-8601; a missing or non-text member is refused too.
void requireTimestamp(const kit::Json* value) {
  if (value == nullptr || !value->isString()) throw kit::FormatError("Invalid Workforce timestamp");
  (void)kit::parseIso8601(value->asString());
}

}  // namespace

// Workforce ids follow the same rule as project ids, so a change to that rule changes what this
// reader accepts.
bool isWorkforceId(std::string_view text) {
  return projects::isProjectUuid(text);
}

// Trims and lowers before testing: " Lead_Tech " becomes "lead_tech", while "lead tech" fails on
// its inner space.
std::string normalizeWorkforceKey(std::string_view key) {
  std::string normalized = kit::text::toLower(kit::text::trim(key));
  // The empty test is needed because all_of is true for an empty text.
  const bool valid = !normalized.empty() && std::all_of(normalized.begin(), normalized.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
  // Carries the key as it was given, not the normalized one.
  if (!valid) throw KernelArgumentError("key", std::string(key), "must have the format [a-z0-9_]+");
  return normalized;
}

// Fixes the shape to YYYY-MM-DD before the date is parsed. Because the width is fixed and
// zero-padded, comparing two accepted days as text also orders them by date, which the role
// details rely on.
bool validWorkforceDay(std::string_view text) {
  // The length is tested first, which keeps the indexes here and in the loop within the text.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  // These are all positions except the two dashes at 4 and 7.
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return kit::json::parseIsoDate(text).has_value();
}

// An exact match against the offered list. WorkerRoleDetails::fromJson does not apply it, so a
// worker with a form outside the list can still be read.
bool isOfferedEmploymentForm(std::string_view form) {
  return std::find(std::begin(kEmploymentForms), std::end(kEmploymentForms), form) !=
         std::end(kEmploymentForms);
}

// Missing or null details give an object with no field set, not an error.
WorkerRoleDetails WorkerRoleDetails::fromJson(const kit::Json* value) {
  if (isAbsentOrNull(value)) return {};
  if (!value->isObject()) throw kit::FormatError("Invalid worker role details");
  // Tells an absent field, which gives none, from a wrong one, which throws. An empty text is kept
  // as it is.
  const auto field = [value](const char* key, std::size_t limit) -> std::optional<std::string> {
    const kit::Json* member = value->find(key);
    if (isAbsentOrNull(member)) return std::nullopt;
    // The limit counts UTF-16 units, so a character outside the basic plane, such as most emoji,
    // counts as two.
    if (!member->isString() || kit::text::utf16Length(member->asString()) > limit)
      throw kit::FormatError("Invalid worker role field");
    return std::string(member->asString());
  };
  WorkerRoleDetails details;
  // Ten is the length of YYYY-MM-DD. A longer text fails here as a field, a shorter one below as a
  // date.
  details.startsOn = field("startsOn", 10);
  details.endsOn = field("endsOn", 10);
  for (const std::optional<std::string>* day : {&details.startsOn, &details.endsOn}) {
    // An empty text counts as present here, so it is refused as a date, unlike an empty contact
    // field.
    if (*day && !validWorkforceDay(**day)) throw kit::FormatError("Invalid worker role date");
  }
  // Compared as text, which is valid only after both days passed the loop above. Equal days are
  // allowed, and a range open at either end is not compared.
  if (details.startsOn && details.endsOn && *details.endsOn < *details.startsOn)
    throw kit::FormatError("Invalid employment dates");
  details.contactEmail = field("contactEmail", 320);
  details.contactPhone = field("contactPhone", 100);
  details.employmentForm = field("employmentForm", 200);
  return details;
}

kit::Json WorkerRoleDetails::toJson() const {
  // An empty text is written as null, so an empty contact field that was read does not come back
  // as an empty text.
  const auto textOrNull = [](const std::optional<std::string>& text) {
    return text && !text->empty() ? kit::Json(*text) : kit::Json(nullptr);
  };
  kit::JsonObjectBuilder json;
  json.set("contactEmail", textOrNull(contactEmail));
  json.set("contactPhone", textOrNull(contactPhone));
  json.set("employmentForm", textOrNull(employmentForm));
  json.set("startsOn", textOrNull(startsOn));
  json.set("endsOn", textOrNull(endsOn));
  return json.build();
}

// Reads the members first, then judges them step by step. The pointers point into value, so
// nothing of them may outlive this call; the result is built from copies.
OrganizationWorker OrganizationWorker::fromJson(const kit::Json& value) {
  if (!value.isObject()) throw kit::FormatError(kProjection);
  // 1.
  const kit::Json* schema = value.find("schemaVersion");
  const kit::Json* workerId = value.find("workerId");
  const kit::Json* organizationId = value.find("organizationId");
  const kit::Json* revision = value.find("revision");
  const kit::Json* party = value.find("party");
  const kit::Json* jobs = value.find("jobFunctions");
  const kit::Json* profileId = value.find("profileId");
  const kit::Json* accountLinked = value.find("accountLinked");
  const kit::Json* invitationId = value.find("invitationId");
  const kit::Json* invitationState = value.find("invitationState");
  const kit::Json* collaboration = value.find("collaborationType");
  const kit::Json* notes = value.find("localNotes");

  // 2.
  const bool shaped = schema != nullptr && schema->kind() == kit::Json::Kind::integer &&
                      schema->asInt() == 1 && isId(workerId) && isId(organizationId) && revision != nullptr &&
                      revision->kind() == kit::Json::Kind::integer && revision->asInt() > 0 &&
                      party != nullptr && party->isObject() && jobs != nullptr && jobs->isArray() &&
                      jobs->size() <= static_cast<std::size_t>(kMaxJobFunctions);
  // The chain tests for null and for the kind before it reads a number or a size, so its order
  // must stay. Revision 0 is refused, and exactly kMaxJobFunctions jobs still pass.
  if (!shaped) throw kit::FormatError(kProjection);

  // 3.
  if (!isOptionalId(profileId)) throw kit::FormatError(kProjection);
  const bool hasProfile = !isAbsentOrNull(profileId);
  // The flag must agree with the id: accountLinked true with a null profileId is refused, and so
  // is false with an id.
  if (accountLinked == nullptr || !accountLinked->isBool() || accountLinked->asBool() != hasProfile)
    throw kit::FormatError(kProjection);
  if (!isOptionalId(invitationId)) throw kit::FormatError(kProjection);
  if (!isAbsentOrNull(invitationState) &&
      (!invitationState->isString() || !isInvitationState(invitationState->asString())))
    throw kit::FormatError(kProjection);
  // An invitation has both an id and a state, or neither.
  if (isAbsentOrNull(invitationId) != isAbsentOrNull(invitationState)) throw kit::FormatError(kProjection);
  // A missing or non-text member becomes none here, so the one test below refuses it together with
  // a name that gives no type.
  const std::optional<OrganizationCollaborationType> type =
      collaboration != nullptr && collaboration->isString()
          ? organizationCollaborationTypeFromName(collaboration->asString())
          : std::nullopt;
  if (!type) throw kit::FormatError(kProjection);
  if (!isAbsentOrNull(notes) && !notes->isString()) throw kit::FormatError(kProjection);

  // 4.
  PartyProjection person = PartyProjection::fromJson(*party);
  // With the test of accountLinked above, this makes the party, the flag and the profile id tell
  // the same story.
  if (person.kind != PartyKind::person || person.accountLinked != hasProfile)
    throw kit::FormatError("Invalid Workforce person");

  // 5.
  std::vector<JobFunction> functions;
  functions.reserve(jobs->size());
  for (const kit::Json& item : jobs->elements()) {
    // An item that is not an object gives null pointers, so the test below refuses it without a
    // branch of its own.
    const kit::Json* key = item.isObject() ? item.find("key") : nullptr;
    const kit::Json* name = item.isObject() ? item.find("displayName") : nullptr;
    if (key == nullptr || !key->isString() || name == nullptr || !name->isString() ||
        kit::text::trim(name->asString()).empty())
      throw kit::FormatError("Invalid Workforce job function");
    // Stored in normalized form, so that the duplicate test compares cleaned values: " Lead " and
    // "lead" with the same name are one job.
    JobFunction job{.key = normalizeWorkforceKey(key->asString()),
                    .displayName = std::string(kit::text::trim(name->asString()))};
    // A linear search is enough, as the list was limited to kMaxJobFunctions above.
    if (std::find(functions.begin(), functions.end(), job) != functions.end())
      throw kit::FormatError("Duplicate Workforce job function");
    functions.push_back(std::move(job));
  }

  // 6.
  const kit::Json* archivedAt = value.find("archivedAt");
  // Optional, unlike the two timestamps below; its absence is what makes the worker active in the
  // result.
  if (!isAbsentOrNull(archivedAt)) requireTimestamp(archivedAt);
  WorkerRoleDetails details = WorkerRoleDetails::fromJson(value.find("roleDetails"));
  // createdAt and updatedAt are required and tested, but the result does not keep them.
  requireTimestamp(value.find("createdAt"));
  requireTimestamp(value.find("updatedAt"));

  // 7.
  std::string displayName = person.displayName;
  // The ids passed isId: never blank.
  const std::optional<std::string> profile = kit::json::textIfText(profileId);
  // The fields are initialized in this order and person is moved into party early, which is why
  // the display name was copied beforehand.
  return OrganizationWorker{
      .workerId = WorkerId::require(workerId->asString(), "workerId"),
      .party = std::move(person),
      .organizationId = OrganizationId::require(organizationId->asString(), "organizationId"),
      .profileId = profile ? std::optional<ProfileId>(ProfileId::require(*profile)) : std::nullopt,
      .displayName = std::move(displayName),
      .active = isAbsentOrNull(archivedAt),
      .revision = revision->asInt(),
      .collaborationType = *type,
      .jobFunctions = std::move(functions),
      .localNotes = kit::json::textIfText(notes),
      .invitationId = invitationOf(invitationId),
      .invitationState = kit::json::textIfText(invitationState),
      .roleDetails = std::move(details)};
}

}  // namespace talvaris::workforce
