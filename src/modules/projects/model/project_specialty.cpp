// The strict reader of an activity.
#include "src/modules/projects/model/project_specialty.h"

#include "kit/text/utf8.h"
#include "src/modules/projects/model/project_values.h"

namespace talvaris::projects {

// Reads an activity in a fixed order of checks, so an entry with several faults reports the first
// one: name and brief, then the three ids, the revision and the archive time. The ids are needed
// to create the object, and the other fields are filled in as their checks pass. No partly filled
// activity can leave the function, since each refusal is an exception.
ProjectSpecialty ProjectSpecialty::fromJson(const kit::Json& value) {
  if (!value.isObject()) throw kit::FormatError("Invalid specialty");
  const kit::Json* specialtyId = value.find("specialtyId");
  const kit::Json* organizationId = value.find("organizationId");
  const kit::Json* projectId = value.find("projectId");
  const kit::Json* name = value.find("name");
  const kit::Json* brief = value.find("brief");
  const kit::Json* revision = value.find("revision");
  const kit::Json* archivedAt = value.find("archivedAt");

  if (name == nullptr || !name->isString() || !isNonBlank(name->asString()) ||
      kit::text::codePointLength(name->asString()) > kSpecialtyNameLimit || brief == nullptr ||
      !brief->isString() || kit::text::codePointLength(brief->asString()) > kSpecialtyBriefLimit)
    throw kit::FormatError("Invalid specialty");
  // Tests the id text before require sees it, so a missing, non-string or malformed id gives the
  // same identity message for all three fields. The returned view points into the reply, which
  // outlives its use here.
  const auto id = [](const kit::Json* v) -> std::string_view {
    if (v == nullptr || !v->isString() || !isProjectUuid(v->asString()))
      throw kit::FormatError("Invalid specialty identity");
    return v->asString();
  };
  ProjectSpecialty specialty{.specialtyId = ProjectSpecialtyId::require(id(specialtyId), "specialtyId"),
                             .organizationId = OrganizationId::require(id(organizationId), "organizationId"),
                             .projectId = ProjectId::require(id(projectId), "projectId")};
  if (revision == nullptr || revision->kind() != kit::Json::Kind::integer || revision->asInt() < 1)
    throw kit::FormatError("Invalid specialty revision");
  specialty.revision = revision->asInt();
  // An absent member and an explicit null both mean that the activity is not archived. Text that
  // is no date-time fails with the error of parseIso8601 and not with the message used here.
  if (archivedAt != nullptr && !archivedAt->isNull()) {
    if (!archivedAt->isString()) throw kit::FormatError("Invalid specialty date");
    specialty.archivedAt = kit::parseIso8601(archivedAt->asString());
  }
  // Blanks around the name are kept, and they have counted towards the limit above: 99 letters
  // with a blank on each side make 101 and are refused.
  specialty.name = std::string(name->asString());
  specialty.brief = std::string(brief->asString());
  return specialty;
}

}  // namespace talvaris::projects
