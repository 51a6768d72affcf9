// The strict reader of a recorded cost. The order of the checks decides which message a bad reply gets.
#include "src/modules/costs/model/cost_entry.h"

#include <string_view>

#include "kit/core/errors.h"
#include "src/modules/projects/model/project_values.h"

namespace talvaris::costs {
namespace {

// Accepts a null pointer, so the result of find() can be passed straight in and a missing key
// counts as "not text". The callers rely on this running before asString().
bool isText(const kit::Json* value) {
  return value != nullptr && value->isString();
}

// A missing key and an explicit null mean the same for the optional fields.
bool isAbsentOrNull(const kit::Json* value) {
  return value == nullptr || value->isNull();
}

// Both bounds are inclusive. The kind is tested before asInt(), so text such as "1" is refused and
// not converted.
bool isIntAtLeast(const kit::Json* value, std::int64_t least, std::int64_t most = INT64_MAX) {
  return value != nullptr && value->kind() == kit::Json::Kind::integer && value->asInt() >= least &&
         value->asInt() <= most;
}

bool isUuidText(const kit::Json* value) {
  return isText(value) && isCostUuid(value->asString());
}

// A closed, case-sensitive list: a state that is not in it makes the whole cost unreadable, so a
// new state has to be added here before replies carry it.
bool isSourceState(std::string_view state) {
  for (std::string_view known :
       {"applied", "rate_missing", "integration_disabled", "below_minor_unit", "amount_overflow"}) {
    if (state == known) return true;
  }
  return false;
}

// The timestamp's text parsed (its parser's error for another form); a value of another kind is refused.
kit::DateTime timestampOf(const kit::Json* value) {
  // Also covers a missing key and null, so a caller with an optional timestamp must test for
  // absence first, as archivedAt does.
  if (!isText(value)) throw kit::FormatError("Invalid cost timestamp");
  return kit::parseIso8601(value->asString());
}

}  // namespace

CostTargetRef CostTargetRef::fromJson(const kit::Json& value) {
  // For a value that is not an object both pointers stay null and fall into the same refusal
  // below, so there is one message for every bad shape.
  const kit::Json* ns = value.isObject() ? value.find("namespace") : nullptr;
  const kit::Json* subject = value.isObject() ? value.find("subjectId") : nullptr;
  if (!isText(ns) || !isCostNamespace(ns->asString()) || !isUuidText(subject))
    throw kit::FormatError("Invalid cost target");
  return CostTargetRef{.namespaceName = std::string(ns->asString()),
                       .subjectId = std::string(subject->asString())};
}

kit::Json CostTargetRef::toJson() const {
  return kit::Json{{"namespace", namespaceName}, {"subjectId", subjectId}};
}

// Gives none for a standalone cost and for a snapshot whose label is missing or not text. An entry
// read by fromJson with a target has a label that is not blank; one built by hand may not.
std::optional<std::string> CostEntry::targetLabel() const {
  if (!targetSnapshot) return std::nullopt;
  const kit::Json* label = targetSnapshot->find("label");
  if (!isText(label)) return std::nullopt;
  return std::string(label->asString());
}

CostEntry CostEntry::fromJson(const kit::Json& value) {
  if (!value.isObject()) throw kit::FormatError("Invalid cost");
  // These pointers refer into value and can be null. The chain below tests each before using it,
  // and the entry copies what it keeps.
  const kit::Json* schema = value.find("schemaVersion");
  const kit::Json* costId = value.find("costId");
  const kit::Json* organizationId = value.find("organizationId");
  const kit::Json* revision = value.find("revision");
  const kit::Json* description = value.find("description");
  const kit::Json* amount = value.find("amountMinor");
  const kit::Json* currency = value.find("currency");
  // 1.
  const bool shaped =
      isIntAtLeast(schema, 1, 1) && isUuidText(costId) && isUuidText(organizationId) &&
      isIntAtLeast(revision, 1) && isText(description) && projects::isNonBlank(description->asString()) &&
      projects::fitsUtf16(description->asString(), 4000) && isIntAtLeast(amount, 1, kCostMaxMinor) &&
      isText(currency) && isCostCurrency(currency->asString());
  // All the basic fields share one message: an amountMinor of 0, a revision of 0 or a blank
  // description all end here. It has to come before the entry is built, which dereferences every
  // one of these pointers.
  if (!shaped) throw kit::FormatError("Invalid cost");
  CostEntry entry{.costId = CostId::require(costId->asString()),
                  .organizationId = OrganizationId::require(organizationId->asString()),
                  .description = std::string(description->asString()),
                  .revision = revision->asInt(),
                  .amount = kit::Money::ofMinor(amount->asInt(), costCurrency(currency->asString()))};
  // 2. and 3.
  const kit::Json* target = value.find("targetRef");
  if (!isAbsentOrNull(target)) {
    if (!target->isObject()) throw kit::FormatError("Invalid cost target");
    entry.targetRef = CostTargetRef::fromJson(*target);
  }
  const kit::Json* snapshot = value.find("targetSnapshot");
  if (!isAbsentOrNull(snapshot)) {
    if (!snapshot->isObject()) throw kit::FormatError("Invalid cost target snapshot");
    entry.targetSnapshot = *snapshot;
  }
  // 4.
  if (entry.targetRef.has_value() != entry.targetSnapshot.has_value())
    throw kit::FormatError("Invalid cost target snapshot");
  // Target and snapshot are both present or both absent from here on, so snapshot is a non-null
  // object inside this block. It must repeat the target's namespace and subject exactly; a label
  // recorded for another subject is refused.
  if (entry.targetRef) {
    const kit::Json* ns = snapshot->find("namespace");
    const kit::Json* subject = snapshot->find("subjectId");
    const kit::Json* label = snapshot->find("label");
    if (!isText(ns) || ns->asString() != entry.targetRef->namespaceName || !isText(subject) ||
        subject->asString() != entry.targetRef->subjectId || !isText(label) ||
        !projects::isNonBlank(label->asString()))
      throw kit::FormatError("Invalid cost target snapshot");
  }
  // 5. to 7.
  const kit::Json* category = value.find("category");
  // A missing key is handed over as a JSON null, so the category's own parser decides the outcome
  // and the message.
  entry.category = parseCostCategory(category ? *category : kit::Json(nullptr));
  const kit::Json* basis = value.find("amountBasis");
  // Only a missing key becomes unspecified. A key that is present, even with null, goes to the
  // basis reader.
  entry.amountBasis = basis ? amountBasisFromJsonValue(*basis) : AmountBasis::unspecified;
  const kit::Json* occurredOn = value.find("occurredOn");
  entry.occurredOn = costDate(occurredOn ? *occurredOn : kit::Json(nullptr));
  // 8. and 9.
  const kit::Json* archivedAt = value.find("archivedAt");
  // Optional, unlike the creation and update times read next: those must be present and parse,
  // although their values are not kept.
  if (!isAbsentOrNull(archivedAt)) entry.archivedAt = timestampOf(archivedAt);
  (void)timestampOf(value.find("createdAt"));
  (void)timestampOf(value.find("updatedAt"));
  // 10.
  const kit::Json* source = value.find("sourceRef");
  if (!isAbsentOrNull(source)) {
    // Gives null for a sourceRef that is not an object, so text or a number there ends in the same
    // "Invalid cost source" as a missing member.
    const auto member = [source](const char* key) {
      return source->isObject() ? source->find(key) : nullptr;
    };
    const kit::Json* ns = member("namespace");
    const kit::Json* state = member("state");
    if (!isText(ns) || ns->asString() != "workforce_time" || !isUuidText(member("subjectId")) ||
        !isIntAtLeast(member("sourceRevision"), 1) || !isIntAtLeast(member("costingRevision"), 1) ||
        !isText(state) || !isSourceState(state->asString()))
      throw kit::FormatError("Invalid cost source");
    // The object is kept whole, including members that were not checked above.
    entry.sourceRef = *source;
  }
  return entry;
}

// The returned views point at string literals and stay valid for the whole run.
std::string_view costCommandName(CostCommandKind kind) {
  switch (kind) {
    case CostCommandKind::create:
      return "create";
    case CostCommandKind::update:
      return "update";
    case CostCommandKind::archive:
      return "archive";
    case CostCommandKind::restore:
      return "restore";
  }
  // Reached only by a value outside the four kinds. A new kind needs its own case above, or it
  // would be named "update".
  return "update";
}

}  // namespace talvaris::costs
