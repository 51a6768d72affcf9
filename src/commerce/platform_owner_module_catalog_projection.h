// The operator's module catalogue: the product's modules and presets, the commercial definitions, the
// server's mirror of the technical registry and the definitions' distribution targets joined into one
// sorted list of flagged and grouped items, the view's filter, and the fallback names and lifecycle labels
// (Polish; the operator screens show them through CommerceTexts).
//
//   talvaris::PlatformOwnerModuleCatalogSnapshot snapshot =
//   talvaris::PlatformOwnerModuleCatalogProjection{}.project(
//       organizations, definitions, *modules, *presets, targets, mirror);
//   auto shown = snapshot.filter(nameOf, PlatformOwnerCatalogDistributionFilter::all,
//                                PlatformOwnerCatalogKindFilter::drafts, std::nullopt, "kalendarz");
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/commerce/commercial_configuration_rows.h"

namespace talvaris {

class ModuleRegistry;
class ModulePresetRegistry;
struct ServiceCompany;

enum class PlatformOwnerCatalogGroup {
  readyGeneralModules,
  individualModules,
  draftsWithoutImplementation,
  technicalWithoutCommercial,
  technicalPresets,
};
enum class PlatformOwnerCatalogKindFilter { all, modules, integrations, custom, drafts };
enum class PlatformOwnerCatalogDistributionFilter { all, originOnly, selectedOrganizations, publicCatalog };

struct PlatformOwnerModuleCatalogItem {
  std::string key;
  std::string displayName;
  PlatformOwnerCatalogGroup group = PlatformOwnerCatalogGroup::draftsWithoutImplementation;
  bool isModule = false;
  bool isPreset = false;
  bool isImplemented = false;
  bool hasCommercialDefinition = false;
  bool isDraft = false;
  bool isCompliant = false;
  bool isTechnicallyReady = false;
  bool mirrorMissing = false;
  bool mirrorRetired = false;
  bool mirrorKindMismatch = false;
  bool mirrorTypeMismatch = false;
  bool commercialTypeMismatch = false;
  bool codeWithoutDefinition = false;
  std::string moduleType = "standard";
  std::optional<std::string> technicalModuleType{};
  std::optional<std::string> lifecycleStatus{};
  std::optional<std::string> visibility{};
  bool isFree = false;
  std::int64_t displayOrder = 0;
  std::vector<OrganizationId> targetOrganizationIds{};
  std::vector<std::string> targetOrganizationNames{};
  std::optional<CommercialModuleDefinition> definition{};
  std::optional<std::string> originOrganizationName{};

  // A definition in beta or active, not archived, technically ready and of the technical type.
  bool isWorkingOffer() const;
};

class PlatformOwnerModuleCatalogSnapshot {
 public:
  explicit PlatformOwnerModuleCatalogSnapshot(std::vector<PlatformOwnerModuleCatalogItem> items)
      : items_(std::move(items)) {}
  const std::vector<PlatformOwnerModuleCatalogItem>& items() const { return items_; }

  // The items that pass the search (over the display name, key and shown name), the distribution, the
  // kind and the lifecycle (exact, when given and not empty), in snapshot order.
  std::vector<PlatformOwnerModuleCatalogItem> filter(
      const std::function<std::string(const PlatformOwnerModuleCatalogItem&)>& shownName,
      PlatformOwnerCatalogDistributionFilter distribution, PlatformOwnerCatalogKindFilter kind,
      const std::optional<std::string>& lifecycleStatus, std::string_view search) const;

 private:
  std::vector<PlatformOwnerModuleCatalogItem> items_;
};

class PlatformOwnerModuleCatalogProjection {
 public:
  // Sorted by display order, then key (byte order); the first definition of a key and the last mirror
  // entry of a key win.
  PlatformOwnerModuleCatalogSnapshot project(
      const std::vector<ServiceCompany>& organizations,
      const std::vector<CommercialModuleDefinition>& definitions, const ModuleRegistry& modules,
      const ModulePresetRegistry& presets, const std::vector<PlatformModuleDistributionTarget>& targets,
      const std::vector<PlatformTechnicalCatalogRegistryEntry>& mirror) const;
};

// Definition id to its targets in input order; keys in order of first appearance.
std::vector<std::pair<CatalogModuleId, std::vector<PlatformModuleDistributionTarget>>>
groupPlatformModuleDistributionTargets(const std::vector<PlatformModuleDistributionTarget>& targets);

// "Klienci", "Urządzenia", ... for the product's keys; "Szkic <key>" for any other.
std::string platformOwnerCatalogFallbackName(std::string_view key);
// "Planowany", "Wewnętrzny", "Beta", "Aktywny", "Zarchiwizowany"; "Brak cyklu" for none, else "Nieznany
// cykl".
std::string platformOwnerCatalogLifecycleLabel(const std::optional<std::string>& status);

}  // namespace talvaris
