// The deadline reader and its cursor.
#include "src/modules/projects/model/project_deadline.h"

#include <regex>

#include "kit/core/errors.h"
#include "src/modules/projects/model/project_task_status.h"
#include "src/modules/projects/model/project_values.h"
#include "src/modules/projects/model/project_work_item.h"

namespace talvaris::projects {
namespace {

// Builds a deadline from a reply entry, writes its text cursor and checks cursor texts of the same
// layout. The reader first tests the fields that all kinds share, then lets the kind decide what
// the status may be, and takes the day last. The cursor writer and the cursor test both rely on a
// ten-character date, a kind name and a 36-character id, so a change to the layout or to a kind
// name has to be made in both.
bool isDeadlineId(const kit::Json* value) {
  return value != nullptr && value->isString() && isProjectUuid(value->asString());
}

bool isDeadlineTitle(const kit::Json* value) {
  return value != nullptr && value->isString() && isNonBlank(value->asString()) &&
         fitsUtf16(value->asString(), 240);
}

}  // namespace

std::string_view wireValue(ProjectDeadlineKind kind) {
  switch (kind) {
    case ProjectDeadlineKind::project:
      return "project";
    case ProjectDeadlineKind::stage:
      return "stage";
    case ProjectDeadlineKind::task:
      return "task";
  }
  return "project";
}

// The date part is zero-padded to a fixed width, which lets plain text comparison follow the
// calendar: "2025-03-01" sorts before "2025-10-01".
std::string ProjectDeadline::cursor() const {
  return projectDateValue(day) + "|" + std::string(wireValue(kind)) + "|" + id;
}

ProjectDeadline ProjectDeadline::fromJson(const kit::Json& value) {
  // The pointers found below point into this object, so it has to stay alive until the last field
  // has been read.
  const kit::Json object = workObject(value);
  const kit::Json* id = object.find("id");
  const kit::Json* organizationId = object.find("organizationId");
  const kit::Json* projectId = object.find("projectId");
  const kit::Json* kind = object.find("kind");
  const kit::Json* revision = object.find("revision");
  const kit::Json* title = object.find("title");
  const kit::Json* projectTitle = object.find("projectTitle");
  const kit::Json* status = object.find("status");
  const kit::Json* day = object.find("day");

  // Stays empty for a missing kind, a kind that is not a string and an unknown name such as
  // "milestone", so the check below refuses all three with one message.
  std::optional<ProjectDeadlineKind> parsedKind;
  if (kind != nullptr && kind->isString()) {
    for (ProjectDeadlineKind candidate :
         {ProjectDeadlineKind::project, ProjectDeadlineKind::stage, ProjectDeadlineKind::task})
      if (kind->asString() == wireValue(candidate)) parsedKind = candidate;
  }
  // Everything after this check dereferences these pointers without testing them again. The
  // revision is only checked, as a deadline has no field for it.
  if (!isDeadlineId(id) || !isDeadlineId(organizationId) || !isDeadlineId(projectId) || !parsedKind ||
      revision == nullptr || revision->kind() != kit::Json::Kind::integer || revision->asInt() < 1 ||
      !isDeadlineTitle(title) || !isDeadlineTitle(projectTitle))
    throw kit::FormatError("Invalid project deadline");

  ProjectDeadline deadline{
      .id = std::string(id->asString()),
      .organizationId = OrganizationId::require(organizationId->asString(), "organizationId"),
      .projectId = ProjectId::require(projectId->asString(), "projectId")};
  deadline.title = std::string(title->asString());
  deadline.projectTitle = std::string(projectTitle->asString());
  deadline.kind = *parsedKind;
  // Takes the place of an absent status or day, so a missing member and an explicit null follow
  // the same path. It is static because statusValue may refer to it throughout the switch.
  static const kit::Json null;
  const kit::Json& statusValue = status == nullptr ? null : *status;
  switch (deadline.kind) {
    case ProjectDeadlineKind::project:
      // The identity is compared before the status is parsed, so an entry with both wrong reports
      // the identity.
      if (deadline.id != deadline.projectId) throw kit::FormatError("Invalid project identity");
      deadline.status = std::string(wireValue(parseProjectStatus(statusValue)));
      break;
    case ProjectDeadlineKind::task:
      deadline.status = std::string(wireValue(parseProjectTaskStatus(statusValue)));
      break;
    case ProjectDeadlineKind::stage:
      if (!statusValue.isNull()) throw kit::FormatError("A stage has no task status");
      break;
  }
  // A malformed day already throws inside parseProjectDate; only an absent or null day gets as far
  // as the next line.
  const std::optional<kit::Date> parsedDay = parseProjectDate(day == nullptr ? null : *day);
  if (!parsedDay) throw kit::FormatError("Missing project deadline");
  deadline.day = *parsedDay;
  return deadline;
}

bool validProjectDeadlineCursor(std::string_view text) {
  static const std::regex pattern(R"(^\d{4}-\d{2}-\d{2}\|(project|stage|task)\|[0-9a-f-]{36}$)");
  // The shape has to be settled first: the date is cut from the first ten characters and the id
  // from the last 36, and with a shorter text the subtraction below would wrap around.
  if (!std::regex_match(text.begin(), text.end(), pattern)) return false;
  (void)parseProjectDate(kit::Json(std::string(text.substr(0, 10))));
  // The pattern lets hyphens stand anywhere among the 36 characters and knows nothing of UUID
  // versions, so the id still needs its own test.
  return isProjectUuid(text.substr(text.size() - 36));
}

}  // namespace talvaris::projects
