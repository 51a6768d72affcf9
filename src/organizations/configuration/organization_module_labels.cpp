// Reason and status texts of module rows.
#include "src/organizations/configuration/organization_module_labels.h"

#include <algorithm>
#include <vector>

namespace talvaris {
namespace {

struct ModuleLabelText {
  const char* pl;
  const char* en;
  const char* de;
};

std::string pickModuleLabel(std::string_view language, const ModuleLabelText& text) {
  if (language == "pl") return text.pl;
  if (language == "en") return text.en;
  return text.de;
}

constexpr ModuleLabelText kInternalSet{
    "W zestawie bez płatnego dostępu. Możesz włączyć lub wyłączyć ten obszar.",
    "In the set without paid access. You can turn this area on or off.",
    "Im Satz ohne bezahlten Zugang. Sie können diesen Bereich ein- oder ausschalten."};
constexpr ModuleLabelText kOnRecorded{
    "Włączony w firmie. Wyłączenie nie usuwa istniejących danych.",
    "On in the company. Turning it off does not delete existing data.",
    "In der Firma eingeschaltet. Das Ausschalten löscht vorhandene Daten nicht."};
constexpr ModuleLabelText kOnByDefault{
    "Włączony domyślnie — brak osobnego zapisu preferencji. Wyłączenie nie usuwa istniejących danych.",
    "On by default — no separate preference record. Turning it off does not delete existing data.",
    "Standardmäßig eingeschaltet — kein eigener Präferenzsatz. Das Ausschalten löscht vorhandene Daten "
    "nicht."};
constexpr ModuleLabelText kNotInConfiguration{
    "Nie jest w skonfigurowanym zestawie. Przypisanie zestawu jest w Administracji → Oferta.",
    "It is not in the configured set. Assigning a set is in Administration → Offer.",
    "Nicht im konfigurierten Satz. Die Zuweisung erfolgt unter Administration → Angebot."};
constexpr ModuleLabelText kPreferenceOff{
    "Wyłączony w firmie. Dane i historyczne powiązania pozostają.",
    "Off in the company. Data and historical links remain.",
    "In der Firma ausgeschaltet. Daten und historische Verknüpfungen bleiben."};
constexpr ModuleLabelText kMissingDependency{
    "Brak obowiązkowej zależności: ", "A required dependency is missing: ",
    "Eine erforderliche Abhängigkeit fehlt: "};
constexpr ModuleLabelText kAvailable{"Dostępny w tej organizacji", "Available in this organization",
                                     "In dieser Organisation verfügbar"};
constexpr ModuleLabelText kUnavailable{"Niedostępny w tej organizacji", "Not available in this organization",
                                       "In dieser Organisation nicht verfügbar"};

}  // namespace

std::string organizationModuleReasonLabel(std::string_view languageCode,
                                          const OrganizationModuleConfigurationItem& row,
                                          OrganizationModuleAssignmentKind assignmentKind,
                                          const std::function<std::string(const ModuleKey&)>& nameOf) {
  switch (row.availabilityReason) {
    case OrganizationModuleAvailabilityReason::available:
      if (assignmentKind == OrganizationModuleAssignmentKind::internal && row.internallyEnabled) {
        return pickModuleLabel(languageCode, kInternalSet);
      }
      return pickModuleLabel(languageCode, row.preferenceRecorded ? kOnRecorded : kOnByDefault);
    case OrganizationModuleAvailabilityReason::notInConfiguration:
      return pickModuleLabel(languageCode, kNotInConfiguration);
    case OrganizationModuleAvailabilityReason::commercialBlock:
      return pickModuleLabel(languageCode, kInternalSet);
    case OrganizationModuleAvailabilityReason::preferenceOff:
      return pickModuleLabel(languageCode, kPreferenceOff);
    case OrganizationModuleAvailabilityReason::missingMandatoryDependency:
      break;
  }
  std::vector<std::string> names;
  for (const ModuleKey& key : row.missingDependencies) names.push_back(nameOf(key));
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return pickModuleLabel(languageCode, kMissingDependency) + joined + ".";
}

std::string organizationModuleStatusLabel(std::string_view languageCode,
                                          const OrganizationModuleConfigurationItem& row) {
  return pickModuleLabel(languageCode, row.effective ? kAvailable : kUnavailable);
}

}  // namespace talvaris
