// The strict reader of a project category.
#include "src/modules/projects/model/project_category.h"

#include "kit/core/errors.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "src/modules/projects/model/project_values.h"

namespace talvaris::projects {

namespace {

// Reads a category from a reply and refuses it whole at the first broken rule, so a returned
// category has passed every check. Both public readers end here and differ only in the pointer
// they pass: null means that no organization id has been checked beforehand. A refusal carries the
// same text whichever field is at fault.
ProjectCategory readCategory(const kit::Json& value, const OrganizationSharedId* knownOrganization) {
  const auto refuse = [] { return kit::FormatError("Invalid project category"); };
  if (!value.isObject()) throw refuse();
  const kit::Json* idValue = value.find("id");
  const kit::Json* organization = value.find("organizationId");
  const kit::Json* name = value.find("name");
  const kit::Json* revision = value.find("revision");
  std::optional<ProjectCategorySharedId> id = readProjectUuid<ProjectCategorySharedId>(idValue);
  if (!id) throw refuse();
  std::optional<OrganizationSharedId> organizationId;
  // A different organization id is not refused here. It takes the full id check instead, so a
  // caller that needs a match must compare the ids itself.
  if (organization != nullptr && organization->isString() && knownOrganization != nullptr &&
      *knownOrganization == organization->asString())
    organizationId = *knownOrganization;
  else
    organizationId = readProjectUuid<OrganizationSharedId>(organization);
  if (!organizationId) throw refuse();
  // The limit counts UTF-16 units: sixty emoji of two units each make 120 and fit, sixty-one make
  // 122 and are refused.
  if (name == nullptr || !name->isString() || !isNonBlank(name->asString()) ||
      !fitsUtf16(name->asString(), 120))
    throw refuse();
  if (revision == nullptr || revision->kind() != kit::Json::Kind::integer || revision->asInt() < 1)
    throw refuse();
  return ProjectCategory{
      .id = std::move(*id), .organizationId = std::move(*organizationId), .name = kit::SharedText::of(*name)};
}

}  // namespace

ProjectCategory ProjectCategory::fromJson(const kit::Json& value) {
  return readCategory(value, nullptr);
}

ProjectCategory ProjectCategory::fromJson(const kit::Json& value,
                                          const OrganizationSharedId& knownOrganization) {
  return readCategory(value, &knownOrganization);
}

}  // namespace talvaris::projects
