// The strict reader of a project. The order of the checks decides which message a bad object gets.
#include "src/modules/projects/model/organization_project.h"

#include <functional>

#include "kit/core/errors.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"

namespace talvaris::projects {
namespace {

// Turns a JSON object into an OrganizationProject or throws, so a caller never gets a partly
// filled one. The members are first looked up as pointers, where a null pointer means absent, and
// the small predicates below accept such pointers. The numbered steps then check them, and a
// pointer or optional is dereferenced only after a step has proved it. Nested values go to their
// own readers, which throw their own messages. Equality and hash rest on the organization and
// project ids.
constexpr const char* kProjection = "Invalid project projection";

bool isText(const kit::Json* value) {
  return value != nullptr && value->isString();
}

// An absent member and a JSON null count as the same thing throughout the reader.
bool isAbsentOrNull(const kit::Json* value) {
  return value == nullptr || value->isNull();
}

bool isNonBlankText(const kit::Json* value) {
  return isText(value) && isNonBlank(value->asString());
}

// The limit counts UTF-16 units and not bytes: a letter such as ł takes two bytes in UTF-8 but
// counts as one. Unlike a title, an optional text may be blank.
bool isOptionalTextUpTo(const kit::Json* value, std::size_t limit) {
  return isAbsentOrNull(value) || (value->isString() && fitsUtf16(value->asString(), limit));
}

// The kind is tested before asInt() is called, so the text "1" is refused, as is 0.
bool isPositiveInt(const kit::Json* value) {
  return value != nullptr && value->kind() == kit::Json::Kind::integer && value->asInt() > 0;
}

std::optional<kit::SharedText> optionalText(const kit::Json* value) {
  if (isAbsentOrNull(value)) return std::nullopt;
  return kit::SharedText::of(*value);
}

// Lets a parser that takes a reference see a missing member as JSON null and decide for itself: a
// missing address is accepted, a missing status is refused. The null is static because the
// returned reference must outlive the call.
const kit::Json& orNull(const kit::Json* value) {
  static const kit::Json null;
  return value == nullptr ? null : *value;
}

}  // namespace

ProjectCustomerRef ProjectCustomerRef::fromJson(const kit::Json& value) {
  const auto refuse = [] { return kit::FormatError("Invalid project customer reference"); };
  if (!value.isObject()) throw refuse();
  std::optional<CustomerSharedId> id = readProjectUuid<CustomerSharedId>(value.find("customerId"));
  const kit::Json* name = value.find("displayName");
  const kit::Json* revision = value.find("revision");
  // The return below dereferences both id and name, which relies on this check and the next.
  if (!id) throw refuse();
  if (!isNonBlankText(name)) throw refuse();
  if (!isAbsentOrNull(revision) && !isPositiveInt(revision)) throw refuse();
  return ProjectCustomerRef{.customerId = std::move(*id), .displayName = kit::SharedText::of(*name)};
}

OrganizationProject OrganizationProject::fromJson(const kit::Json& value) {
  if (!value.isObject()) throw kit::FormatError(kProjection);
  // The members are looked up in the order the backend sends them (each look-up then finds the next
  // member first); the checks below keep their own order.
  const kit::Json* schema = value.find("schemaVersion");
  // A missing or malformed id gives an empty optional here instead of an exception. It is refused
  // in step 2, so an unknown purpose still gets its message first.
  std::optional<ProjectSharedId> projectId = readProjectUuid<ProjectSharedId>(value.find("projectId"));
  std::optional<OrganizationSharedId> organizationId =
      readProjectUuid<OrganizationSharedId>(value.find("organizationId"));
  const kit::Json* number = value.find("number");
  const kit::Json* title = value.find("title");
  const kit::Json* revision = value.find("revision");
  const kit::Json* status = value.find("status");
  const kit::Json* description = value.find("description");
  const kit::Json* purposeValue = value.find("purpose");
  const kit::Json* siteAddress = value.find("siteAddress");
  const kit::Json* siteAddressComponents = value.find("siteAddressComponents");
  const kit::Json* customer = value.find("customerRef");
  const kit::Json* category = value.find("categoryRef");
  const kit::Json* startsOn = value.find("startsOn");
  const kit::Json* dueOn = value.find("dueOn");
  const kit::Json* archivedAt = value.find("archivedAt");
  const kit::Json* createdAt = value.find("createdAt");
  const kit::Json* updatedAt = value.find("updatedAt");

  // 1. The purpose first, so that an unknown purpose is named even when more is wrong.
  const std::optional<ProjectPurpose> purpose = parseProjectPurpose(purposeValue);

  // 2. The envelope and the plain fields.
  const bool shaped = schema != nullptr && schema->kind() == kit::Json::Kind::integer &&
                      schema->asInt() == 1 && projectId && organizationId && isNonBlankText(number) &&
                      isPositiveInt(revision) && isNonBlankText(title) && fitsUtf16(title->asString(), 240) &&
                      isOptionalTextUpTo(description, 8000) && isOptionalTextUpTo(siteAddress, 1000) &&
                      !(purpose == ProjectPurpose::internalProject && !isAbsentOrNull(customer));
  // Past this line both ids hold a value, and number, title and revision are non-null and of the
  // right kind. Within the condition the order counts too: title->asString() is reached only after
  // isNonBlankText(title). An internal project may carry a null customer, but any other customer
  // value ends here.
  if (!shaped) throw kit::FormatError(kProjection);
  // 3.
  if (!isAbsentOrNull(customer) && !customer->isObject()) throw kit::FormatError(kProjection);
  // 4.
  if (!isText(createdAt) || !isText(updatedAt) || (!isAbsentOrNull(archivedAt) && !archivedAt->isString()))
    throw kit::FormatError(kProjection);

  // The ids are moved out of the local optionals, so the steps below must read the organization
  // from project.organizationId.
  OrganizationProject project{.projectId = std::move(*projectId),
                              .organizationId = std::move(*organizationId),
                              .number = kit::SharedText::of(*number),
                              .title = kit::SharedText::of(*title),
                              .revision = revision->asInt()};
  project.description = optionalText(description);
  project.siteAddress = optionalText(siteAddress);
  project.purpose = purpose;
  // 5.
  if (!isAbsentOrNull(category)) {
    // The category is read before its scope is compared: a malformed one gets the category
    // reader's message, a well-formed one of another organization gets the scope message.
    project.categoryRef = ProjectCategory::fromJson(*category, project.organizationId);
    if (project.categoryRef->organizationId != project.organizationId)
      throw kit::FormatError("Invalid project category scope");
  }
  // 6.
  project.startsOn = parseProjectDate(orNull(startsOn));
  project.dueOn = parseProjectDate(orNull(dueOn));
  // Compared only when both dates are present. Equal days pass: a start and due date of 2025-05-10
  // is accepted, a due date of 2025-05-09 is not.
  if (project.startsOn && project.dueOn && *project.dueOn < *project.startsOn)
    throw kit::FormatError("Invalid project date range");
  // 7.
  project.siteAddressComponents = PostalAddress::fromJson(orNull(siteAddressComponents));
  // 8.
  project.status = parseProjectStatus(orNull(status));
  // 9.
  if (!isAbsentOrNull(customer)) project.customerRef = ProjectCustomerRef::fromJson(*customer);
  // 10.
  if (!isAbsentOrNull(archivedAt)) project.archivedAt = kit::parseIso8601(archivedAt->asString());
  // Step 4 only proved that the times are texts. Whether they parse is decided here, after the
  // status and the customer.
  project.createdAt = kit::parseIso8601(createdAt->asString());
  project.updatedAt = kit::parseIso8601(updatedAt->asString());
  return project;
}

// Uses just the ids that operator== compares, so two revisions of a project hash alike. The shifts
// of a make the mix depend on which id is which; a plain XOR would give 0 whenever both ids had
// the same hash. Unsigned overflow wraps and is harmless here.
std::size_t OrganizationProjectHash::operator()(const OrganizationProject& project) const {
  const std::size_t a = std::hash<OrganizationSharedId>{}(project.organizationId);
  return a ^ (std::hash<ProjectSharedId>{}(project.projectId) + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
}

}  // namespace talvaris::projects
