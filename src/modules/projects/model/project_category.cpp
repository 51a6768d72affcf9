// The strict reader of a project category.
#include "src/modules/projects/model/project_category.h"

#include "kit/core/errors.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "src/modules/projects/model/project_values.h"

namespace talvaris::projects {

ProjectCategory ProjectCategory::fromJson(const kit::Json& value) {
  return fromJson(value, {});
}

ProjectCategory ProjectCategory::fromJson(const kit::Json& value, std::string_view knownOrganization) {
  const auto refuse = [] { return kit::FormatError("Invalid project category"); };
  if (!value.isObject()) throw refuse();
  const kit::Json* id = value.find("id");
  const kit::Json* organization = value.find("organizationId");
  const kit::Json* name = value.find("name");
  const kit::Json* revision = value.find("revision");
  if (id == nullptr || !id->isString() || !isProjectUuid(id->asString())) throw refuse();
  if (organization == nullptr || !organization->isString() ||
      (knownOrganization.empty() || organization->asString() != knownOrganization
           ? !isProjectUuid(organization->asString())
           : false))
    throw refuse();
  if (name == nullptr || !name->isString() || !isNonBlank(name->asString()) ||
      !fitsUtf16(name->asString(), 120))
    throw refuse();
  if (revision == nullptr || revision->kind() != kit::Json::Kind::integer || revision->asInt() < 1)
    throw refuse();
  return ProjectCategory{.id = kit::SharedText::of(*id),
                         .organizationId = kit::SharedText::of(*organization),
                         .name = kit::SharedText::of(*name)};
}

}  // namespace talvaris::projects
