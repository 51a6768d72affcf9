// The organization offer surfaces' lists.
#include "src/modules/platform_pricing/logic/organization_offer_lists.h"

#include <algorithm>

#include "src/modules/platform_pricing/logic/offer_readers.h"

namespace talvaris::platform_pricing {

// Sorts organization price families into the lists the offer screens show and finds the family
// that a requested plan or module price should open. offerLists, offerKindOf and offerModuleKeys
// judge a family by its current version, so a newer draft doesn't change where a listed family
// appears. moduleCatalogPrices and forModule then split a list of add-ons further by kind and
// keys. requestedPriceAction looks at the first version instead and uses the published one only to
// detect a conflict.
kit::Json currentOfferVersion(const kit::Json& family) {
  if (std::optional<kit::Json> published = publishedOfferVersion(family)) return *published;
  const std::vector<kit::Json> versions = rowsOf(family["versions"]);
  return versions.empty() ? kit::Json::object() : versions.front();
}

std::string offerKindOf(const kit::Json& family) {
  return textAt(mapOf(currentOfferVersion(family)["definition"]), "kind").value_or("");
}

std::vector<std::string> offerModuleKeys(const kit::Json& family) {
  std::vector<std::string> keys;
  const kit::Json definition = mapOf(currentOfferVersion(family)["definition"]);
  for (const kit::Json& key : definition["moduleKeys"].elements()) {
    if (key.isString()) keys.emplace_back(key.asString());
  }
  return keys;
}

namespace {

// Both the current and the first version must name this intake and organization. If the published
// v1 belongs to one intake and the newer draft v2 to another, the family is listed for neither.
bool belongsToIntake(const kit::Json& family, const LinkedIntake& intake) {
  const auto matches = [&intake](const kit::Json& version) {
    return !version.empty() && textAt(version, "intakeId") == intake.first &&
           textAt(version, "organizationId") == intake.second;
  };
  const std::vector<kit::Json> versions = rowsOf(family["versions"]);
  return matches(currentOfferVersion(family)) && !versions.empty() && matches(versions.front());
}

bool integrationOnly(const kit::Json& family, const PricingData& data) {
  const std::vector<std::string> keys = offerModuleKeys(family);
  // std::all_of is true for an empty range, so without this line a family with no keys would count
  // as an integration.
  if (keys.empty()) return false;
  return std::all_of(keys.begin(), keys.end(), [&data](const std::string& key) {
    auto type = data.moduleTypes.find(key);
    // A key with no known type makes the whole family a non-integration, and so does one ordinary
    // module in a bundle; such families go to the modules surface.
    return type != data.moduleTypes.end() && type->second == "integration";
  });
}

}  // namespace

OfferLists offerLists(const PricingData& data, PersonalCommerceSurface surface,
                      const std::optional<LinkedIntake>& linkedIntake) {
  OfferLists lists;
  for (const kit::Json& family : rowsOf(data.administration["organizationPriceFamilies"])) {
    const std::string kind = offerKindOf(family);
    if (kind == "individual" && (!linkedIntake || belongsToIntake(family, *linkedIntake))) {
      lists.individual.push_back(family);
    } else if (kind == "module" || kind == "bundle") {
      const bool integration = integrationOnly(family, data);
      if (surface == PersonalCommerceSurface::organizationIntegrations && !integration) continue;
      if (surface == PersonalCommerceSurface::organizationModules && integration) continue;
      lists.addons.push_back(family);
    } else if (kind == "preset_variant") {
      const std::string preset = textAt(currentOfferVersion(family), "presetVersionId").value_or("");
      // A linear search over a vector keeps the groups in the order of their first family, which a
      // sorted map would lose.
      auto group = std::find_if(lists.variantGroups.begin(), lists.variantGroups.end(),
                                [&preset](const auto& entry) { return entry.first == preset; });
      if (group == lists.variantGroups.end()) {
        lists.variantGroups.push_back({preset, {family}});
      } else {
        group->second.push_back(family);
      }
    }
  }
  return lists;
}

std::vector<kit::Json> ModuleCatalogPrices::forModule(const std::vector<kit::Json>& addons,
                                                      const std::string& key) const {
  std::vector<kit::Json> found;
  for (const kit::Json& family : addons) {
    // The whole list is compared, so a module family with keys a and b is found for neither a nor
    // b; moduleCatalogPrices puts it under `unlisted`.
    if (offerKindOf(family) == "module" && offerModuleKeys(family) == std::vector<std::string>{key}) {
      found.push_back(family);
    }
  }
  return found;
}

ModuleCatalogPrices moduleCatalogPrices(const PricingData& data, const std::vector<kit::Json>& addons,
                                        bool integrations) {
  ModuleCatalogPrices prices;
  std::vector<std::string> listed;
  for (const PlatformOwnerModuleCatalogItem& item : data.moduleCatalog) {
    const std::string type = item.technicalModuleType.value_or(item.moduleType);
    // The last test keeps only integrations when `integrations` is true and only the other types
    // when it is false.
    if (!item.isModule || item.isPreset || (type == "integration") != integrations) continue;
    prices.items.push_back(item);
    listed.push_back(item.key);
  }
  for (const kit::Json& family : addons) {
    const std::string kind = offerKindOf(family);
    const std::vector<std::string> keys = offerModuleKeys(family);
    if (kind == "bundle") {
      prices.bundles.push_back(family);
    } else if (kind == "module" &&
               (keys.size() != 1 || std::find(listed.begin(), listed.end(), keys.front()) == listed.end())) {
      prices.unlisted.push_back(family);
    }
  }
  return prices;
}

std::optional<RequestedPriceAction> requestedPriceAction(const kit::Json& administration,
                                                         const RequestedPrice& request) {
  if (!request.presetVersionId && !request.moduleKey) return std::nullopt;
  // A module key wins when the request also carries a preset version.
  const std::string kind = request.moduleKey ? "module" : "preset_variant";
  const auto matching = [&request](const kit::Json& version) {
    const kit::Json definition = mapOf(version["definition"]);
    if (request.moduleKey) {
      if (textAt(definition, "kind") != "module") return false;
      for (const kit::Json& key : definition["moduleKeys"].elements()) {
        if (key.isString() && key.asString() == *request.moduleKey) return true;
      }
      return false;
    }
    // The optionals are compared as they are: a request without a base plan matches only versions
    // that have none either.
    return textAt(version, "presetVersionId") == request.presetVersionId &&
           textAt(version, "basePlanId") == request.basePlanId;
  };
  std::vector<kit::Json> candidates;
  bool publishedMatch = false;
  for (const kit::Json& family : rowsOf(administration["organizationPriceFamilies"])) {
    const std::vector<kit::Json> versions = rowsOf(family["versions"]);
    // The kind is checked again because `matching` looks at it only for a module request.
    if (!versions.empty() && matching(versions.front()) &&
        textAt(mapOf(versions.front()["definition"]), "kind") == kind) {
      candidates.push_back(family);
    }
    if (std::optional<kit::Json> published = publishedOfferVersion(family)) {
      publishedMatch = publishedMatch || matching(*published);
    }
  }
  RequestedPriceAction action{.kind = kind};
  // A family whose published v1 matches but whose newer draft v2 doesn't gives no candidate. It
  // must be flagged, since an action without a family otherwise means a new one.
  action.ambiguous = candidates.size() > 1 || (candidates.empty() && publishedMatch);
  if (candidates.size() == 1) action.family = candidates.front();
  return action;
}

}  // namespace talvaris::platform_pricing
