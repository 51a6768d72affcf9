// The organization form's values.
#include "src/modules/platform_admin/logic/organization_form.h"

#include "kit/text/trim.h"

namespace talvaris::platform_admin {

// Converts between a stored organization, the form's plain texts and the submission. Absent texts
// become empty on the way in and blank ones become absent on the way out, so an untouched field
// keeps its meaning.
OrganizationFormEntries organizationFormEntriesOf(const std::optional<ServiceCompany>& edited) {
  if (!edited) return {};
  // The create mode is not set here and keeps its default; organizationSubmission ignores it when
  // editing is true.
  return OrganizationFormEntries{.name = edited->name,
                                 .taxNumber = edited->taxNumber.value_or(""),
                                 .email = edited->email.value_or(""),
                                 .phone = edited->phone.value_or(""),
                                 .isDemo = edited->isDemo};
}

OrganizationSubmission organizationSubmission(const OrganizationFormEntries& entries, bool editing) {
  return OrganizationSubmission{
      .name = std::string(kit::text::trim(entries.name)),
      .taxNumber = kit::text::trimmedOrNone(entries.taxNumber),
      .email = kit::text::trimmedOrNone(entries.email),
      .phone = kit::text::trimmedOrNone(entries.phone),
      .isDemo = entries.isDemo,
      .createMode = editing ? PlatformOrganizationCreateMode::forAnotherOwner : entries.createMode};
}

bool organizationNameMissing(const std::string& name) {
  return kit::text::trim(name).empty();
}

bool organizationDemoSwitchLocked(const std::optional<ServiceCompany>& edited) {
  // The first test guards the second, as an empty optional must not be read through. For a new
  // organization the switch is therefore free.
  return edited && edited->demoSeededAt.has_value();
}

}  // namespace talvaris::platform_admin
