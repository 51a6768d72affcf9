// The strict material readers. The order of the checks decides which message a bad reply gets.
#include "src/modules/project_finance/model/project_material.h"

#include <algorithm>
#include <set>

#include "kit/core/errors.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "src/modules/projects/model/project_values.h"

namespace talvaris::project_finance {
namespace {

// Turns JSON replies into materials, material events and the pages that hold them, and throws
// kit::FormatError at the first broken rule, so a half-checked object never reaches a caller.
// Small helpers each check one kind of field and own its message; the fromJson methods call them
// in a fixed sequence and then compare fields with each other. Materials, events and history
// entries keep the JSON they were read from. The history page builds on both readers and ties each
// event to the material beside it.
constexpr const char* kIdentity = "Invalid material identity";
constexpr const char* kRevision = "Invalid material revision";
constexpr const char* kText = "Invalid material text";
constexpr const char* kTimestamp = "Invalid material timestamp";
constexpr const char* kSummary = "Invalid material summary";

// A missing key and an explicit null count as the same thing.
bool materialAbsent(const kit::Json* value) {
  return value == nullptr || value->isNull();
}

// Lets a missing key go to readers that take a reference. The null is static because the reference
// returned has to outlive this call.
const kit::Json& materialOrNull(const kit::Json* value) {
  static const kit::Json null;
  return value == nullptr ? null : *value;
}

// A UUID-shaped id, exactly as sent (no padding).
template <class Id>
Id materialIdOf(const kit::Json* value) {
  // The kind is tested before asString is called, and a missing id gets the same message as a
  // malformed one.
  if (value == nullptr || !value->isString() || !projects::isProjectUuid(value->asString()))
    throw kit::FormatError(kIdentity);
  return Id::require(value->asString());
}

// Accepts 1 up to kMaxMaterialRevision, both included. Text such as "3" is refused, and asInt is
// reached only for integers.
std::int64_t materialRevision(const kit::Json* value) {
  if (value == nullptr || value->kind() != kit::Json::Kind::integer || value->asInt() < 1 ||
      value->asInt() > kMaxMaterialRevision)
    throw kit::FormatError(kRevision);
  return value->asInt();
}

// The limit counts code points, not bytes, so a Polish "ż" counts once although it takes two bytes
// in UTF-8. With required set, the result is never empty, and callers may dereference it directly.
std::optional<std::string> materialText(const kit::Json* value, std::size_t limit, bool required = false) {
  if (materialAbsent(value)) {
    if (required) throw kit::FormatError(kText);
    return std::nullopt;
  }
  if (!value->isString() || kit::text::codePointLength(value->asString()) > limit ||
      (required && kit::text::trim(value->asString()).empty()))
    throw kit::FormatError(kText);
  // Trimming above only tests for blank text; the value keeps its outer blanks. An optional text
  // that is blank comes back as text, not as missing.
  return std::string(value->asString());
}

kit::DateTime materialTimestamp(const kit::Json* value) {
  if (value == nullptr || !value->isString()) throw kit::FormatError(kTimestamp);
  try {
    return kit::parseIso8601(value->asString());
  } catch (const kit::Error&) {
    // Replaces the parser's own message, so a bad time reads the same whatever was wrong with it.
    // Exceptions that do not derive from kit::Error pass through.
    throw kit::FormatError(kTimestamp);
  }
}

bool isMaterialSchemaOne(const kit::Json* value) {
  return value != nullptr && value->kind() == kit::Json::Kind::integer && value->asInt() == 1;
}

// A true result also promises that the pointer is set and holds text, which callers use to
// dereference it without another check.
bool isMaterialWord(const kit::Json* value, std::initializer_list<std::string_view> options) {
  return value != nullptr && value->isString() &&
         std::find(options.begin(), options.end(), value->asString()) != options.end();
}

// The page rule over the item ids.
template <class Id>
void checkMaterialPage(const std::vector<Id>& ids, const std::optional<Id>& cursor) {
  // The set is smaller than the list exactly when an id occurs twice.
  const std::set<Id> distinct(ids.begin(), ids.end());
  if (ids.size() > kMaterialPageLimit || distinct.size() != ids.size())
    throw kit::FormatError("Invalid material page");
  // Without a cursor the page may be empty; only the size and the repeats count.
  if (!cursor) return;
  if (!projects::isProjectUuid(cursor->value())) throw kit::FormatError(kIdentity);
  // The cursor has to be the last id: for items A, B the cursor B passes and A is refused. The
  // test for an empty list comes first, since back() on it is undefined.
  if (ids.empty() || ids.back() != *cursor) throw kit::FormatError("Invalid material page");
}

}  // namespace

bool isMaterialHistoryCommand(std::string_view command) {
  for (std::string_view known :
       {"create", "update", "archive", "restore", "delivery", "consumption", "correct"})
    if (command == known) return true;
  return false;
}

// Returns a copy. Callers keep it in a local, so pointers from find stay valid while they read.
kit::Json materialObject(const kit::Json& value) {
  if (!value.isObject()) throw kit::FormatError("Invalid material object");
  return value;
}

// Reads identity and revision first, then texts, words and quantities, and compares the quantities
// only once all six are known.
ProjectMaterial ProjectMaterial::fromJson(const kit::Json& value) {
  // 1. - 2.
  const kit::Json object = materialObject(value);
  if (!isMaterialSchemaOne(object.find("schemaVersion"))) throw kit::FormatError("Invalid material schema");
  // 3. - 4.
  ProjectMaterial m{.json = object,
                    .materialId = materialIdOf<ProjectMaterialId>(object.find("materialId")),
                    .organizationId = materialIdOf<OrganizationId>(object.find("organizationId")),
                    .projectId = materialIdOf<ProjectId>(object.find("projectId")),
                    .revision = materialRevision(object.find("revision"))};
  // From here on the fields are read from the copy kept in the result, and unit and source below
  // point into it.
  const kit::Json& o = m.json;
  // 5.
  m.name = *materialText(o.find("name"), 240, true);
  m.specification = materialText(o.find("specification"), 8000);
  m.notes = materialText(o.find("notes"), 4000);
  // 6.
  const kit::Json* unit = o.find("unitKey");
  const kit::Json* source = o.find("sourceKind");
  if (!isMaterialWord(unit, {"piece", "m", "m2", "kg"}) ||
      !isMaterialWord(source, {"purchase", "own_stock", "customer"}))
    throw kit::FormatError("Invalid material unit or source");
  // Dereferencing is fine here because isMaterialWord has already turned down missing and non-text
  // values.
  m.unitKey = std::string(unit->asString());
  m.sourceKind = std::string(source->asString());
  // 7. - 8.
  m.required = MaterialQuantity::read(materialOrNull(o.find("requiredQuantity")));
  m.delivered = MaterialQuantity::read(materialOrNull(o.find("deliveredQuantity")));
  m.consumed = MaterialQuantity::read(materialOrNull(o.find("consumedQuantity")));
  m.available = MaterialQuantity::read(materialOrNull(o.find("availableQuantity")));
  m.shortage = MaterialQuantity::read(materialOrNull(o.find("shortageQuantity")));
  m.overrun = MaterialQuantity::read(materialOrNull(o.find("overrunQuantity")));
  (void)MaterialQuantity::parseInput(m.required.canonical(), {.whole = m.isPiece()});
  // 9. - 10.
  if (m.isPiece()) {
    // Pieces cannot be split, so the derived quantities have to be whole as well, not just the
    // required one.
    for (const MaterialQuantity* q :
         {&m.required, &m.delivered, &m.consumed, &m.available, &m.shortage, &m.overrun})
      if (!q->isWhole()) throw kit::FormatError(kSummary);
  }
  // Consumed above delivered is ruled out first, so the subtraction that follows cannot go below
  // zero. With required 10, delivered 15 and consumed 12, the reply must say available 3, shortage
  // 0 and overrun 2. With delivered 6 and consumed 4 it must say 2, 4 and 0.
  if (m.consumed > m.delivered || m.available != m.delivered - m.consumed ||
      m.shortage != m.required.subtractFloorZero(m.delivered) ||
      m.overrun != m.consumed.subtractFloorZero(m.required))
    throw kit::FormatError(kSummary);
  // 11. - 12.
  m.needOn = projects::parseProjectDate(materialOrNull(o.find("needOn")));
  (void)materialTimestamp(o.find("createdAt"));
  (void)materialTimestamp(o.find("updatedAt"));
  // The only one of the three times that gets a field; the other two are checked and remain in the
  // JSON.
  if (!materialAbsent(o.find("archivedAt"))) m.archivedAt = materialTimestamp(o.find("archivedAt"));
  return m;
}

// The revision steers later checks: allowZero is set only from revision 2 on, so a correction may
// bring a quantity down to zero while a first entry may not.
ProjectMaterialEvent ProjectMaterialEvent::fromJson(const kit::Json& value) {
  const kit::Json object = materialObject(value);
  // 2.
  const kit::Json* kind = object.find("kind");
  if (!isMaterialSchemaOne(object.find("schemaVersion")) ||
      !isMaterialWord(kind, {"delivery", "consumption"}))
    throw kit::FormatError("Invalid material event");
  // 3. - 4.
  ProjectMaterialEvent e{.json = object,
                         .kind = std::string(kind->asString()),
                         .eventId = materialIdOf<ProjectMaterialEventId>(object.find("eventId")),
                         .materialId = materialIdOf<ProjectMaterialId>(object.find("materialId")),
                         .organizationId = materialIdOf<OrganizationId>(object.find("organizationId")),
                         .projectId = materialIdOf<ProjectId>(object.find("projectId")),
                         .revision = materialRevision(object.find("revision"))};
  const kit::Json& o = e.json;
  // 5.
  e.quantity = MaterialQuantity::read(materialOrNull(o.find("quantity")));
  (void)MaterialQuantity::parseInput(e.quantity.canonical(), {.allowZero = e.revision > 1});
  // 6.
  const kit::Json* reason = o.find("correctionReason");
  // A first revision corrects nothing and may carry no reason; each later one needs a reason that
  // is not blank.
  if (e.revision == 1) {
    if (!materialAbsent(reason)) throw kit::FormatError("Invalid event correction");
  } else {
    e.correctionReason = materialText(reason, 2000, true);
  }
  // 7. - 9.
  e.notes = materialText(o.find("notes"), 4000);
  const std::optional<kit::Date> day = projects::parseProjectDate(materialOrNull(o.find("happenedOn")));
  // Unlike needOn of a material, the day of an event may not be missing.
  if (!day) throw kit::FormatError("Missing event date");
  e.happenedOn = *day;
  (void)materialTimestamp(o.find("createdAt"));
  (void)materialTimestamp(o.find("updatedAt"));
  return e;
}

void ProjectMaterialEvent::requireParent(const ProjectMaterial& material) const {
  if (materialId != material.materialId || organizationId != material.organizationId ||
      projectId != material.projectId || (material.isPiece() && !quantity.isWhole()))
    throw kit::FormatError("Invalid material event parent");
}

ProjectMaterialPage::ProjectMaterialPage(std::vector<ProjectMaterial> pageItems,
                                         std::optional<ProjectMaterialId> cursor)
    : items(std::move(pageItems)), nextCursor(std::move(cursor)) {
  // Collected from items, because pageItems has been moved from by now. The order is kept, as the
  // cursor is compared with the last id.
  std::vector<ProjectMaterialId> ids;
  for (const ProjectMaterial& item : items) ids.push_back(item.materialId);
  checkMaterialPage(ids, nextCursor);
}

ProjectMaterialEventPage::ProjectMaterialEventPage(std::vector<ProjectMaterialEvent> pageItems,
                                                   std::optional<ProjectMaterialEventId> cursor)
    : items(std::move(pageItems)), nextCursor(std::move(cursor)) {
  // The same page rule over event ids. No material is at hand here, so requireParent is left to
  // the caller.
  std::vector<ProjectMaterialEventId> ids;
  for (const ProjectMaterialEvent& item : items) ids.push_back(item.eventId);
  checkMaterialPage(ids, nextCursor);
}

ProjectMaterialHistoryPage::ProjectMaterialHistoryPage(std::optional<std::int64_t> next,
                                                       const std::vector<kit::Json>& values)
    : nextRevision(next) {
  // Checked before the loop, so an oversized list is refused without reading its entries.
  if (values.size() > kMaterialPageLimit) throw kit::FormatError("Material history too large");
  for (const kit::Json& value : values) {
    const kit::Json entry = materialObject(value);
    const std::int64_t revision = materialRevision(entry.find("revision"));
    const kit::Json* snapshot = entry.find("snapshot");
    if (snapshot == nullptr || !snapshot->isObject()) throw kit::FormatError("Invalid material object");
    ProjectMaterial material = ProjectMaterial::fromJson(*snapshot);
    const kit::DateTime createdAt = materialTimestamp(entry.find("createdAt"));
    const kit::Json* command = entry.find("command");
    // Revisions have to fall strictly: 5, 3, 2 passes, while 5, 5 or 3, 5 is refused. Gaps are
    // allowed. The snapshot must also carry the revision of its entry.
    if (material.revision != revision || (!entries.empty() && revision >= entries.back().revision) ||
        command == nullptr || !command->isString() || !isMaterialHistoryCommand(command->asString()))
      throw kit::FormatError("Invalid material history");
    std::optional<ProjectMaterialEvent> event;
    const kit::Json* eventJson = entry.find("event");
    if (!materialAbsent(eventJson)) {
      event = ProjectMaterialEvent::fromJson(materialObject(*eventJson));
      // Has to run before the snapshot is moved into the entry below.
      event->requireParent(material);
    }
    entries.push_back(ProjectMaterialHistoryEntry{.json = entry,
                                                  .revision = revision,
                                                  .command = std::string(command->asString()),
                                                  .snapshot = std::move(material),
                                                  .event = std::move(event),
                                                  .createdAt = createdAt});
  }
  // The cursor repeats the revision of the last entry, so an empty page cannot have one.
  if (nextRevision && (entries.empty() || *nextRevision != entries.back().revision))
    throw kit::FormatError("Invalid history cursor");
}

}  // namespace talvaris::project_finance
