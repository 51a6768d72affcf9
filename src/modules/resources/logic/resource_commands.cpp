// The pure rules of the resource screens.
#include "src/modules/resources/logic/resource_commands.h"

#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/router/location.h"
#include "kit/text/trim.h"
#include "kit/text/uuid_text.h"
#include "kit/time/date.h"

namespace talvaris::resources {
namespace {

// A missing key and a text that trims to nothing both become JSON null, so a blank input is sent
// as an explicit null and not as an empty string; " X1 " becomes "X1".
kit::Json trimmedOrNull(const std::map<std::string, std::string>& texts, const std::string& key) {
  const auto found = texts.find(key);
  if (found == texts.end()) return nullptr;
  const std::string_view trimmed = kit::text::trim(found->second);
  if (trimmed.empty()) return nullptr;
  return kit::Json(std::string(trimmed));
}

std::string trimmedText(const std::map<std::string, std::string>& texts, const std::string& key) {
  const auto found = texts.find(key);
  return found == texts.end() ? std::string() : std::string(kit::text::trim(found->second));
}

}  // namespace

kit::Json resourceFormChanges(const ResourceForm& form) {
  kit::JsonObjectBuilder changes;
  changes.set("name", std::string(kit::text::trim(form.name)));
  changes.set("kind", resourceKindName(form.kind));
  changes.set("tenure", resourceTenureName(form.tenure));
  changes.set("status", form.status);
  changes.set("placeId", form.placeId ? kit::Json(form.placeId->value()) : kit::Json(nullptr));
  const bool property = form.kind == ResourceKind::property;
  // The key has three outcomes for a property: the components when the form has an address, null
  // when only the record had one, and no key when neither did. Other kinds never send it.
  if (property && (form.address || form.recordHadAddress))
    changes.set("addressComponents", form.address ? form.address->toJson() : kit::Json(nullptr));
  kit::JsonObjectBuilder attributes;
  for (std::string_view key : resourceAttributeKeys(form.kind)) {
    // This attribute is taken from formattedAddress and not from the texts map, so an entry under
    // "address" in texts is ignored here.
    if (key == "address") {
      attributes.set("address",
                     form.formattedAddress ? kit::Json(*form.formattedAddress) : kit::Json(nullptr));
      continue;
    }
    attributes.set(key, trimmedOrNull(form.texts, std::string(key)));
  }
  changes.set("attributes", attributes.build());
  // These texts go at the top level of the payload, beside "attributes" and not inside it.
  for (const char* key : {"manufacturer", "model", "serialNumber", "inventoryNumber", "notes"})
    changes.set(key, trimmedOrNull(form.texts, key));
  if (form.creating) changes.set("serviceSpecialization", form.serviceFlag);
  // Removal has to come after every set above, because a later set would put the key back. The
  // status goes too, while name, kind, tenure and notes are still sent.
  if (form.recordServiceSpecialized) {
    for (const char* key : {"manufacturer", "model", "serialNumber", "status"}) changes.remove(key);
  }
  return changes.build();
}

// Returns keys in a fixed order, and an empty result means nothing is missing. The three device
// texts are required only when creating with serviceFlag set: a blank name and model then give
// "name", "model", while an edit can report only "name".
std::vector<std::string> missingResourceFields(const ResourceForm& form) {
  std::vector<std::string> missing;
  if (kit::text::trim(form.name).empty()) missing.push_back("name");
  if (form.creating && form.serviceFlag) {
    for (const char* key : {"manufacturer", "model", "serialNumber"}) {
      if (trimmedText(form.texts, key).empty()) missing.push_back(key);
    }
  }
  return missing;
}

PayloadRequestId::PayloadRequestId(std::function<std::string()> makeId) : makeId_(std::move(makeId)) {}

// Repeating the same payload returns the same id, so a resend keeps its identity, and a changed
// payload gets a new one. Only the latest payload is remembered: A, A, B, A calls makeId_ three
// times. The returned reference points at the member, so its text changes with the next different
// payload.
const std::string& PayloadRequestId::forPayload(const std::string& payload) {
  // The unset optional makes the first call create an id even when the payload is an empty string.
  if (!payload_ || *payload_ != payload) {
    payload_ = payload;
    requestId_ = makeId_();
  }
  return requestId_;
}

std::vector<ResourceReading> resourceReadingsOf(const kit::Json& history) {
  std::vector<ResourceReading> readings;
  const kit::Json* list = history.isObject() ? history.find("readings") : nullptr;
  if (list == nullptr || !list->isArray()) return readings;
  // A missing or non-string member reads as empty text, so a numeric value of 12 yields "" and not
  // "12".
  const auto text = [](const kit::Json& row, const char* key) {
    const kit::Json* value = row.find(key);
    return value != nullptr && value->isString() ? std::string(value->asString()) : std::string();
  };
  for (const kit::Json& row : list->elements()) {
    if (!row.isObject()) continue;
    std::optional<ResourceReadingId> id = ResourceReadingId::from(text(row, "id"));
    // A row without a usable id is dropped on its own; the remaining rows are still read, in their
    // order.
    if (!id) continue;
    readings.push_back(ResourceReading{.id = std::move(*id),
                                       .value = text(row, "value"),
                                       .unit = text(row, "unit"),
                                       .recordedOn = text(row, "recorded_on"),
                                       .supersedesId = ResourceReadingId::from(text(row, "supersedes_id"))});
  }
  return readings;
}

// Only the end of a correction chain qualifies: if B supersedes A, A gives false and B gives true.
// The answer depends on the list passed in, so it needs the full history.
bool isReadingCorrectable(const ResourceReading& reading, const std::vector<ResourceReading>& readings) {
  for (const ResourceReading& other : readings) {
    if (other.supersedesId == reading.id) return false;
  }
  return true;
}

bool isResourceDateField(std::string_view key) {
  return key == "inspectionOn" || key == "insuranceUntil";
}

// The parsed date is discarded, as only success matters. Exceptions other than FormatError pass
// through to the caller.
bool isRealIsoDay(std::string_view text) {
  try {
    (void)kit::parseIsoDate(text);
    return true;
  } catch (const kit::FormatError&) {
    return false;
  }
}

// Order matters: initialReadingUnit takes the first entry as the default, so the list must stay
// non-empty.
const std::vector<std::string>& resourceReadingUnits() {
  static const std::vector<std::string> units{"km", "h", "m3", "kWh"};
  return units;
}

// A correction starts from the unit of the reading it replaces, even if that unit is not in the
// list.
std::string initialReadingUnit(const std::optional<ResourceReading>& corrected) {
  return corrected ? corrected->unit : resourceReadingUnits().front();
}

kit::Json readingChanges(const std::string& value, const std::string& recordedOn, const std::string& unit,
                         const std::optional<ResourceReading>& corrected, const std::string& reason) {
  kit::JsonObjectBuilder changes;
  changes.set("value", std::string(kit::text::trim(value)));
  changes.set("recordedOn", std::string(kit::text::trim(recordedOn)));
  changes.set("unit", unit);
  // The reason is sent only together with the id of the corrected reading; for a new reading the
  // argument is ignored.
  if (corrected) {
    changes.set("supersedesId", corrected->id.value());
    changes.set("reason", std::string(kit::text::trim(reason)));
  }
  return changes.build();
}

// An id that is not a UUID gives nullopt, so callers must handle having no location.
std::optional<std::string> resourceLocation(const ResourceId& resourceId) {
  if (!kit::isUuid(resourceId.value())) return std::nullopt;
  return kit::router::Location({"resources", resourceId.value()}, {}).toString();
}

std::optional<std::string> projectLocation(const ProjectId& projectId, const OrganizationId& organizationId) {
  // Both ids must be UUIDs, since one becomes a path segment and the other the query parameter.
  if (!kit::isUuid(projectId.value()) || !kit::isUuid(organizationId.value())) return std::nullopt;
  kit::router::QueryParameters query;
  query.set("organizationId", organizationId.value());
  return kit::router::Location({"projects", projectId.value()}, std::move(query)).toString();
}

}  // namespace talvaris::resources
