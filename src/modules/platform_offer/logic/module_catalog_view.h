// The operator's module catalogue management without screens: the joint load of its three reads under one
// time limit, the quick filters, the visible list and counts, what each card shows (chips, compliance line,
// buttons), the form values handed to the item dialog, and the steps of "add to preset".
//
//   kit::Future<PlatformOwnerModuleCatalogSnapshot> loading =
//       loadModuleCatalog(repository, organizations, modules, presets);   // fails after 20 s
//   CatalogVisibleList shown = visibleCatalogItems(snapshot, filters, nameOf);
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kit/async/future.h"
#include "src/commerce/platform_module_catalog_item_form.h"
#include "src/commerce/platform_owner_module_catalog_projection.h"
#include "src/modules/module_presets/data/module_presets.h"
#include "src/organizations/service_company.h"

namespace talvaris {
class CommercialConfigurationRepository;
class ModuleRegistry;
class ModulePresetRegistry;
}  // namespace talvaris

namespace talvaris::platform_offer {

// One limit for the three reads together.
inline constexpr std::chrono::seconds kModuleCatalogLoadLimit{20};

// The definitions, the technical registry and every definition's targets, started at once; a failure or
// the expiry of the limit fails the whole load.
kit::Future<PlatformOwnerModuleCatalogSnapshot> loadModuleCatalog(
    std::shared_ptr<const CommercialConfigurationRepository> repository,
    std::vector<ServiceCompany> organizations, std::shared_ptr<const ModuleRegistry> modules,
    std::shared_ptr<const ModulePresetRegistry> presets);

enum class CatalogQuickFilter { all, general, individual, drafts };
inline constexpr CatalogQuickFilter kCatalogQuickFilters[] = {
    CatalogQuickFilter::all, CatalogQuickFilter::general, CatalogQuickFilter::individual,
    CatalogQuickFilter::drafts};
std::string_view enumName(CatalogQuickFilter filter);
std::string textForm(CatalogQuickFilter filter);  // "CatalogQuickFilter.all"
// "Wszystkie", "Ogólne", "Indywidualne", "Szkice".
std::string_view quickFilterLabel(CatalogQuickFilter filter);
bool matchesQuickFilter(const PlatformOwnerModuleCatalogItem& item, CatalogQuickFilter filter);

struct CatalogFilters {
  std::string query{};
  CatalogQuickFilter quick = CatalogQuickFilter::all;
  PlatformOwnerCatalogKindFilter kind = PlatformOwnerCatalogKindFilter::all;
  PlatformOwnerCatalogDistributionFilter distribution = PlatformOwnerCatalogDistributionFilter::all;
  std::optional<std::string> lifecycle{};
};

using CatalogNameOf = std::function<std::string(const PlatformOwnerModuleCatalogItem&)>;

// The searched and filtered items without the technical presets, within the quick filter, in order.
std::vector<PlatformOwnerModuleCatalogItem> visibleCatalogItems(
    const PlatformOwnerModuleCatalogSnapshot& snapshot, const CatalogFilters& filters,
    const CatalogNameOf& nameOf);
// Over every item that is not a technical preset, whatever the search and the dropdowns.
std::size_t quickFilterCount(const PlatformOwnerModuleCatalogSnapshot& snapshot, CatalogQuickFilter filter);

// The groups shown, in order (technical presets never).
inline constexpr PlatformOwnerCatalogGroup kShownCatalogGroups[] = {
    PlatformOwnerCatalogGroup::readyGeneralModules, PlatformOwnerCatalogGroup::individualModules,
    PlatformOwnerCatalogGroup::draftsWithoutImplementation,
    PlatformOwnerCatalogGroup::technicalWithoutCommercial};
std::string_view catalogGroupTitle(PlatformOwnerCatalogGroup group);

// The shown name: a definition's projected name as it is; else the fallback name, whose "Szkic <key>" form
// is `draftKey` with {key} filled and any other is looked up through `lookup`.
std::string catalogDisplayName(const PlatformOwnerModuleCatalogItem& item,
                               const std::function<std::string(std::string_view)>& lookup);

// The four chip texts (text keys): kind, type, lifecycle, distribution.
std::vector<std::string> catalogCardChips(const PlatformOwnerModuleCatalogItem& item);
// The compliance line's text key: the first finding that applies.
std::string catalogComplianceLine(const PlatformOwnerModuleCatalogItem& item);

enum class CatalogCardButton { createDefinition, edit, setPrice, archive, addToPreset };
std::vector<CatalogCardButton> catalogCardButtons(const PlatformOwnerModuleCatalogItem& item);

// The keys of every item with a definition, archived ones included.
std::set<std::string> existingCatalogKeys(const PlatformOwnerModuleCatalogSnapshot& snapshot);
PlatformModuleCatalogItemFormValue technicalFormValue(const PlatformOwnerModuleCatalogItem& item,
                                                      std::set<std::string> existingKeys);
// None without a definition.
std::optional<PlatformModuleCatalogItemFormValue> existingFormValue(
    const PlatformOwnerModuleCatalogItem& item, std::set<std::string> existingKeys);

// The state of the preset list "add to preset" reads.
struct CatalogPresetList {
  bool loading = false;
  bool failed = false;
  std::vector<module_presets::DurablePresetCatalogEntry> entries{};  // what the view was given
};
// The message key that stops the flow ("Presety są jeszcze pobierane.", ...), or the editable drafts to
// choose from, in list order.
std::variant<std::string, std::vector<module_presets::DurablePresetCatalogEntry>> addToPresetChoices(
    const CatalogPresetList& list);

}  // namespace talvaris::platform_offer
