// Which organization price families each offer surface lists: the individual offers (of the linked intake
// when there is one), the add-ons (integration-only on the extensions surface, the others on the modules
// surface), the plan variants grouped by preset version; the module catalogue view's items, bundles and
// unlisted module prices; and what the section does for a requested plan or module price.
//
//   OfferLists lists = offerLists(data, PersonalCommerceSurface::organizationModules, std::nullopt);
//   for (const kit::Json& family : lists.addons) ...
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/json/json.h"
#include "src/modules/platform_pricing/logic/pricing_section_model.h"

namespace talvaris::platform_pricing {

using LinkedIntake = std::pair<std::string, std::string>;  // intake id, organization id

// The published version, else the first one, else an empty object.
kit::Json currentOfferVersion(const kit::Json& family);
// The current version's definition's kind ("" when none).
std::string offerKindOf(const kit::Json& family);
// The current definition's module keys.
std::vector<std::string> offerModuleKeys(const kit::Json& family);

struct OfferLists {
  std::vector<kit::Json> individual{};
  std::vector<kit::Json> addons{};
  // Preset version id ("" when missing) with its families, groups in the order of their first family.
  std::vector<std::pair<std::string, std::vector<kit::Json>>> variantGroups{};
};
OfferLists offerLists(const PricingData& data, PersonalCommerceSurface surface,
                      const std::optional<LinkedIntake>& linkedIntake);

struct ModuleCatalogPrices {
  std::vector<PlatformOwnerModuleCatalogItem> items{};
  std::vector<kit::Json> bundles{};
  std::vector<kit::Json> unlisted{};
  // The add-on families of one module: kind "module" and exactly that key.
  std::vector<kit::Json> forModule(const std::vector<kit::Json>& addons, const std::string& key) const;
};
ModuleCatalogPrices moduleCatalogPrices(const PricingData& data, const std::vector<kit::Json>& addons,
                                        bool integrations);

struct RequestedPrice {
  std::optional<std::string> presetVersionId{};
  std::optional<std::string> basePlanId{};
  std::optional<std::string> moduleKey{};
};
struct RequestedPriceAction {
  bool ambiguous = false;
  std::optional<kit::Json> family{};  // none: a new family
  std::string kind{};                 // "module" or "preset_variant"
};
// None when nothing was requested.
std::optional<RequestedPriceAction> requestedPriceAction(const kit::Json& administration,
                                                         const RequestedPrice& request);

}  // namespace talvaris::platform_pricing
