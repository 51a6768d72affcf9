// The value the operator's catalogue item dialog edits: each change keeps lifecycle, visibility,
// availability, module type, origin and targets consistent, `validate` gives the CommerceTexts key of the
// first problem, and `toCatalogValues` is what the repository turns into a write draft. Also the
// CommerceTexts key a failed save shows.
//
//   auto value = talvaris::PlatformModuleCatalogItemFormValue::blank(existingKeys)
//                    .copyWith({.moduleKey = "calendar", .name = "Kalendarz"})
//                    .applyAvailability(talvaris::PlatformModuleAvailability::publicFree);
//   if (std::optional<std::string> problem = value.validate()) show(texts.text(*problem));
#pragma once

#include <exception>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "kit/money/decimal.h"
#include "src/commerce/talvaris_catalog_rules.h"
#include "src/commerce/texts/commerce_keyed_texts.h"

namespace talvaris {

// The CommerceTexts row of a save that failed for a reason no refusal or rule knows.
inline constexpr std::string_view kPlatformModuleCatalogSaveFallbackKey = "couldNotSaveCatalogDefinition";

struct PlatformModuleCatalogItemChanges {
  std::optional<std::string> moduleKey{};
  std::optional<std::string> name{};
  std::optional<std::string> description{};
  std::optional<std::string> moduleType{};
  std::optional<std::string> lifecycleStatus{};
  std::optional<std::string> visibility{};
  std::optional<std::string> reusePolicy{};
  std::optional<OrganizationId> originServiceCompanyId{};
  std::optional<bool> isFree{};
  std::optional<std::vector<OrganizationId>> targetOrganizationIds{};
  bool clearOrigin = false;  // empties the origin, over a given one
};

struct PlatformModuleCatalogItemExisting {
  CatalogModuleId id;
  std::string moduleKey;
  std::string name;
  std::optional<std::string> description{};
  std::string moduleType;
  std::string lifecycleStatus;
  std::string visibility;
  std::string commercialModel;
  std::string reusePolicy;
  std::optional<OrganizationId> originServiceCompanyId{};
  std::optional<kit::Decimal> generalPrice{};
  std::optional<kit::Decimal> implementationCost{};
  std::optional<std::string> currency{};
  std::optional<std::string> billingPeriod{};
  bool isFree = false;
  std::int64_t displayOrder = 0;
};

struct PlatformModuleCatalogItemFormValue {
  std::optional<CatalogModuleId> id{};  // none: a definition not yet stored
  std::string moduleKey{};
  std::string name{};
  std::optional<std::string> description{};
  std::string moduleType = "standard";
  std::string lifecycleStatus = "planned";
  std::string visibility = "selected_organizations";
  std::string commercialModel = "included";
  std::string reusePolicy = "multi_organization";
  std::optional<OrganizationId> originServiceCompanyId{};
  std::optional<kit::Decimal> generalPrice{};
  std::optional<kit::Decimal> implementationCost{};
  std::optional<std::string> currency{};
  std::optional<std::string> billingPeriod{};
  bool isFree = false;
  std::int64_t displayOrder = 0;
  std::vector<OrganizationId> targetOrganizationIds{};
  bool isTechnicallyReady = false;
  bool isNew = false;
  std::set<std::string> existingKeys{};
  bool isPreset = false;

  // A new definition: the key typed freely and not yet defined.
  static PlatformModuleCatalogItemFormValue blank(std::set<std::string> existingKeys);
  // An implemented key without a definition.
  static PlatformModuleCatalogItemFormValue fromTechnical(std::string key, std::string name,
                                                          std::string moduleType,
                                                          std::set<std::string> existingKeys, bool isPreset,
                                                          bool isTechnicallyReady);
  static PlatformModuleCatalogItemFormValue fromExisting(const PlatformModuleCatalogItemExisting& existing,
                                                         std::vector<OrganizationId> targetOrganizationIds,
                                                         std::set<std::string> existingKeys, bool isPreset,
                                                         bool isTechnicallyReady);

  // Id, commercial model, prices, currency, billing period, display order, flags and keys never change here.
  PlatformModuleCatalogItemFormValue copyWith(const PlatformModuleCatalogItemChanges& changes) const;
  // Beta and active only when technically ready; a draft lifecycle turns public into selected.
  PlatformModuleCatalogItemFormValue applyLifecycle(const std::string& status) const;
  // Custom turns public into selected.
  PlatformModuleCatalogItemFormValue applyModuleType(const std::string& type) const;
  // An unknown text changes nothing; public is bent to selected for a custom value or a draft lifecycle.
  PlatformModuleCatalogItemFormValue applyVisibility(const std::string& visibility) const;
  PlatformModuleCatalogItemFormValue applyAvailability(PlatformModuleAvailability availability) const;
  // Adds or removes the id, only while the visibility is selected_organizations.
  PlatformModuleCatalogItemFormValue toggleTarget(const OrganizationId& organizationId) const;

  bool originRequired() const { return visibility == "origin_only" || moduleType == "custom"; }
  bool isDraftLifecycle() const { return lifecycleStatus == "planned" || lifecycleStatus == "internal"; }
  bool isOfferLifecycle() const { return lifecycleStatus == "beta" || lifecycleStatus == "active"; }
  bool isCustom() const { return moduleType == "custom"; }
  bool canBePublic() const { return !isCustom() && !isDraftLifecycle(); }
  std::optional<OrganizationId> effectiveOriginServiceCompanyId() const;
  std::vector<OrganizationId> effectiveTargetOrganizationIds() const;

  // None when the value may be saved, else the CommerceTexts key of the first problem.
  std::optional<std::string> validate() const;
  // id (when set), module_key, name, description, module_type, lifecycle_status, visibility,
  // commercial_model, reuse_policy, origin_service_company_id, general_price, implementation_cost, currency,
  // billing_period, is_free, display_order; amounts as exact JSON numbers.
  kit::Json toCatalogValues() const;
};

// The CommerceTexts key for whatever a catalogue save threw: a WriteFailure's own key, the row of a
// backend refusal's text or rule, else kPlatformModuleCatalogSaveFallbackKey.
std::string platformModuleCatalogSaveErrorKey(const std::exception_ptr& error);

}  // namespace talvaris
