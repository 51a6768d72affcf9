// The strict readers of the work plan. The order of the checks decides which message a bad object gets.
#include "src/modules/projects/model/project_work_item.h"

#include "kit/core/errors.h"
#include "src/modules/projects/model/project_values.h"

namespace talvaris::projects {
namespace {

// Turns the JSON of the work plan into typed values and throws at the first broken rule. The
// object test comes first, then members are looked up as pointers that are null when absent, and a
// value is read only after its presence and JSON type are known. The item reader hands the status,
// stage reference and due date to their own readers, so their messages reach the caller unchanged.
// The readers keep no mutable state between calls.
constexpr const char* kItem = "Invalid work plan item";

// Treats a missing member and a JSON null alike, so a sender may leave an optional member out or
// send null.
bool workAbsentOrNull(const kit::Json* value) {
  return value == nullptr || value->isNull();
}

// Tests the JSON kind, not the value, so 1.5 is refused. Callers put it before asInt() in the same
// && chain.
bool isWorkInt(const kit::Json* value) {
  return value != nullptr && value->kind() == kit::Json::Kind::integer;
}

bool isWorkId(const kit::Json* value) {
  return value != nullptr && value->isString() && isProjectUuid(value->asString());
}

// Lets a reader that takes a reference accept an absent member. The null is static, so the
// reference stays valid after the return; otherwise it lives only as long as the object the
// pointer came from.
const kit::Json& workOrNull(const kit::Json* value) {
  static const kit::Json null;
  return value == nullptr ? null : *value;
}

// A missing or non-text value gets the item's message, while a text that does not parse gets the
// date-time reader's own error.
kit::DateTime workTimestamp(const kit::Json* value) {
  if (value == nullptr || !value->isString()) throw kit::FormatError(kItem);
  return kit::parseIso8601(value->asString());
}

}  // namespace

std::string_view wireValue(ProjectWorkKind kind) {
  return kind == ProjectWorkKind::stage ? "stage" : "task";
}

// Returns a copy. Callers keep it in a local variable, because the pointers they get from find()
// refer into that object and would dangle if it were a temporary.
kit::Json workObject(const kit::Json& value) {
  if (!value.isObject()) throw kit::FormatError("Invalid work plan object");
  return value;
}

ProjectStageRef ProjectStageRef::fromJson(const kit::Json& value) {
  const kit::Json object = workObject(value);
  const kit::Json* itemId = object.find("itemId");
  const kit::Json* title = object.find("title");
  const kit::Json* archived = object.find("archived");
  // The pointer tests come before each dereference. The title is only tested for blankness here;
  // the 240-unit limit applies to an item's own title.
  if (!isWorkId(itemId) || title == nullptr || !title->isString() || !isNonBlank(title->asString()) ||
      archived == nullptr || !archived->isBool())
    throw kit::FormatError("Invalid stage reference");
  return ProjectStageRef{.itemId = ProjectWorkItemId::require(itemId->asString(), "itemId"),
                         .title = std::string(title->asString()),
                         .archived = archived->asBool()};
}

ProjectWorkItem ProjectWorkItem::fromJson(const kit::Json& value) {
  // 1.
  const kit::Json object = workObject(value);
  const kit::Json* schema = object.find("schemaVersion");
  const kit::Json* itemId = object.find("itemId");
  const kit::Json* organizationId = object.find("organizationId");
  const kit::Json* projectId = object.find("projectId");
  const kit::Json* kind = object.find("kind");
  const kit::Json* revision = object.find("revision");
  const kit::Json* title = object.find("title");
  const kit::Json* sortOrder = object.find("sortOrder");
  const kit::Json* description = object.find("description");
  const kit::Json* status = object.find("status");
  const kit::Json* stageRef = object.find("stageRef");
  const kit::Json* dueOn = object.find("dueOn");
  const kit::Json* archivedAt = object.find("archivedAt");
  const kit::Json* createdAt = object.find("createdAt");
  const kit::Json* updatedAt = object.find("updatedAt");

  // 2. - 8.
  const bool kindKnown =
      kind != nullptr && kind->isString() && (kind->asString() == "stage" || kind->asString() == "task");
  // One chain, one message: whichever part fails, the caller sees kItem. Order inside it still
  // matters, since each null or kind test guards the asInt() or asString() after it. The bounds
  // are inclusive: a sort order of 999,999,999 passes and 1,000,000,000 does not.
  const bool shaped = isWorkInt(schema) && schema->asInt() == 1 && isWorkId(itemId) &&
                      isWorkId(organizationId) && isWorkId(projectId) && kindKnown && isWorkInt(revision) &&
                      revision->asInt() >= 1 && title != nullptr && title->isString() &&
                      isNonBlank(title->asString()) && fitsUtf16(title->asString(), 240) &&
                      isWorkInt(sortOrder) && sortOrder->asInt() >= -kWorkSortOrderLimit &&
                      sortOrder->asInt() <= kWorkSortOrderLimit &&
                      (workAbsentOrNull(description) ||
                       (description->isString() && fitsUtf16(description->asString(), 8000)));
  if (!shaped) throw kit::FormatError(kItem);

  ProjectWorkItem item{
      .itemId = ProjectWorkItemId::require(itemId->asString(), "itemId"),
      .organizationId = OrganizationId::require(organizationId->asString(), "organizationId"),
      .projectId = ProjectId::require(projectId->asString(), "projectId")};
  item.title = std::string(title->asString());
  item.kind = kind->asString() == "stage" ? ProjectWorkKind::stage : ProjectWorkKind::task;
  item.revision = revision->asInt();
  item.sortOrder = sortOrder->asInt();
  // An empty text is stored as an empty description, which differs from none.
  if (!workAbsentOrNull(description)) item.description = std::string(description->asString());
  // 9.
  if (!workAbsentOrNull(status)) item.status = parseProjectTaskStatus(*status);
  // 10.
  if (!workAbsentOrNull(stageRef)) item.stageRef = ProjectStageRef::fromJson(*stageRef);
  // 11.
  const bool stage = item.kind == ProjectWorkKind::stage;
  // Runs after the status and stage readers, so a malformed status is reported as such and not as
  // a relation error. It refuses a stage with a status or a parent stage, a task without a status,
  // and an item filed under its own id.
  if ((stage && (item.status || item.stageRef)) || (!stage && !item.status) ||
      (item.stageRef && item.stageRef->itemId == item.itemId))
    throw kit::FormatError("Invalid work plan relation");
  // 12.
  item.dueOn = parseProjectDate(workOrNull(dueOn));
  if (!workAbsentOrNull(archivedAt)) item.archivedAt = workTimestamp(archivedAt);
  (void)workTimestamp(createdAt);
  (void)workTimestamp(updatedAt);
  // createdAt and updatedAt are parsed above but not stored: a missing or unreadable one still
  // refuses the whole item.
  return item;
}

ProjectWorkSummary ProjectWorkSummary::fromJson(const kit::Json& value) {
  const kit::Json object = workObject(value);
  const kit::Json* tasks = object.find("taskCount");
  const kit::Json* done = object.find("doneCount");
  const kit::Json* blocked = object.find("blockedCount");
  const kit::Json* stages = object.find("stageCount");
  const auto count = [](const kit::Json* v) { return isWorkInt(v) && v->asInt() >= 0; };
  // The counts are known to be non-negative before the subtraction, so it cannot overflow, as done
  // + blocked could. With 3 tasks and 2 blocked, 3 - 2 = 1, so 2 done is refused; with 4 tasks, 2
  // done just fits.
  if (!count(tasks) || !count(done) || !count(blocked) || !count(stages) ||
      done->asInt() > tasks->asInt() - blocked->asInt())
    throw kit::FormatError("Invalid work plan summary");
  return ProjectWorkSummary{.taskCount = tasks->asInt(), .doneCount = done->asInt()};
}

}  // namespace talvaris::projects
