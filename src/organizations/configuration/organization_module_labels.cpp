// Reason and status texts of module rows.
#include "src/organizations/configuration/organization_module_labels.h"

#include <algorithm>
#include <vector>

#include "src/organizations/configuration/texts/organization_configuration_strings.h"

namespace talvaris {
namespace {

// The row of `key` in the configuration table: Polish for "pl", English for "en", German otherwise.
std::string pickModuleLabel(std::string_view language, std::string_view key) {
  // key must name a row of the table, because the found entry is dereferenced directly; the
  // callers in this file pass literals only.
  const TextTableEntry& text = *findTextEntry(organizationConfigurationTextTable(), key);
  if (language == "pl") return std::string(text.pl);
  if (language == "en") return std::string(text.en);
  return std::string(text.de);
}

}  // namespace

// Every reason but a missing dependency maps to one fixed text and returns inside the switch. The
// missing dependency breaks out of it, and its text is put together from the names that nameOf
// gives. assignmentKind matters only for an available row.
std::string organizationModuleReasonLabel(std::string_view languageCode,
                                          const OrganizationModuleConfigurationItem& row,
                                          OrganizationModuleAssignmentKind assignmentKind,
                                          const std::function<std::string(const ModuleKey&)>& nameOf) {
  switch (row.availabilityReason) {
    case OrganizationModuleAvailabilityReason::available:
      // Comes before the preference check, so an internally enabled row of an internal assignment
      // gets this text even when its preference is recorded.
      if (assignmentKind == OrganizationModuleAssignmentKind::internal && row.internallyEnabled) {
        return pickModuleLabel(languageCode, "moduleInInternalSet");
      }
      return pickModuleLabel(languageCode, row.preferenceRecorded ? "moduleOnRecorded" : "moduleOnByDefault");
    case OrganizationModuleAvailabilityReason::notInConfiguration:
      return pickModuleLabel(languageCode, "moduleNotInConfiguration");
    case OrganizationModuleAvailabilityReason::commercialBlock:
      return pickModuleLabel(languageCode, "moduleInInternalSet");
    case OrganizationModuleAvailabilityReason::preferenceOff:
      return pickModuleLabel(languageCode, "modulePreferenceOff");
    case OrganizationModuleAvailabilityReason::missingMandatoryDependency:
      break;
  }
  std::vector<std::string> names;
  for (const ModuleKey& key : row.missingDependencies) names.push_back(nameOf(key));
  // Sorts by the shown name, not by module key, so the order can differ between languages. The
  // comparison is by bytes, which puts a name starting with a non-ASCII letter after the ASCII
  // ones.
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  // Nothing is inserted between label and names, so the table text has to bring its own colon and
  // space, as in "Brak obowiązkowej zależności: Klienci, Zlecenia."
  return pickModuleLabel(languageCode, "moduleMissingDependency") + joined + ".";
}

// Depends on effective alone; a row that is switched on but blocked reads as unavailable.
std::string organizationModuleStatusLabel(std::string_view languageCode,
                                          const OrganizationModuleConfigurationItem& row) {
  return pickModuleLabel(languageCode, row.effective ? "moduleAvailable" : "moduleUnavailable");
}

}  // namespace talvaris
