// The catalogue item form value and the save failure's key.
#include "src/commerce/platform_module_catalog_item_form.h"

#include <algorithm>
#include <regex>

#include "kit/backend/errors.h"
#include "kit/json/readers.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/commerce/platform_module_catalog_save_errors.h"
#include "src/commerce/platform_module_catalog_write_policy.h"
#include "src/commerce/texts/commerce_keyed_texts.h"
#include "src/core/write_failure.h"

namespace talvaris {

namespace {

using Value = PlatformModuleCatalogItemFormValue;

// None stays none, and a text of blanks becomes none too, so a description of three spaces leaves
// toCatalogValues as JSON null.
std::optional<std::string> optionalText(const std::optional<std::string>& text) {
  return text ? kit::text::trimmedOrNone(*text) : std::nullopt;
}

// The match is exact and case-sensitive. The last branch of applyVisibility relies on it: once
// "public" and "origin_only" are handled, only "selected_organizations" can be left.
bool knownVisibility(const std::string& visibility) {
  return visibility == "origin_only" || visibility == "selected_organizations" || visibility == "public";
}

// None becomes an explicit null, so the column's key stays in the object that toCatalogValues
// builds.
kit::Json jsonOr(const std::optional<std::string>& text) {
  return text ? kit::Json(*text) : kit::Json(nullptr);
}

// The decimal goes out as a JSON number with its own digits, 99.5 as 99.5, and none as null.
kit::Json amountJson(const std::optional<kit::Decimal>& amount) {
  return amount ? kit::json::decimalNumber(*amount) : kit::Json(nullptr);
}

// Both tables are searched by substring, so a refusal wrapped in a prefix and a code, as in
// "ERROR: ... (P0001)", is still found. The search is case-sensitive.
std::string refusalKeyForMessage(const std::string& message) {
  // Whole refusal texts come before the looser rules, so a message that fits both gets the
  // refusal's key. The first matching row wins, which makes the order of rows within each table
  // matter.
  for (const PlatformModuleCatalogSaveRefusal& refusal : kPlatformModuleCatalogSaveRefusals) {
    if (message.find(refusal.text) != std::string::npos) return std::string(refusal.key);
  }
  for (const PlatformModuleCatalogSaveRule& rule : kPlatformModuleCatalogSaveRules) {
    if (message.find(rule.contains) != std::string::npos) return std::string(rule.key);
  }
  return std::string(kPlatformModuleCatalogSaveFallbackKey);
}

}  // namespace

// The only factory that sets isNew, so the duplicate-key check in validate applies to values that
// started here. Readiness stays false, which makes applyLifecycle refuse beta and active.
Value Value::blank(std::set<std::string> existingKeys) {
  Value value;
  value.isNew = true;
  value.existingKeys = std::move(existingKeys);
  return value;
}

// isNew stays false, so a key found in existingKeys is no problem for validate. There is no id
// either, and lifecycle and visibility keep their defaults, planned and selected_organizations.
Value Value::fromTechnical(std::string key, std::string name, std::string moduleType,
                           std::set<std::string> existingKeys, bool isPreset, bool isTechnicallyReady) {
  Value value;
  value.moduleKey = std::move(key);
  value.name = std::move(name);
  value.moduleType = std::move(moduleType);
  value.existingKeys = std::move(existingKeys);
  value.isPreset = isPreset;
  value.isTechnicallyReady = isTechnicallyReady;
  return value;
}

// Fields are copied as stored, without trimming or bending; validate and toCatalogValues trim when
// they read. The origin of a public entry therefore stays in the field and is hidden only by
// effectiveOriginServiceCompanyId.
Value Value::fromExisting(const PlatformModuleCatalogItemExisting& e,
                          std::vector<OrganizationId> targetOrganizationIds,
                          std::set<std::string> existingKeys, bool isPreset, bool isTechnicallyReady) {
  Value value;
  value.id = e.id;
  value.moduleKey = e.moduleKey;
  value.name = e.name;
  value.description = e.description;
  value.moduleType = e.moduleType;
  value.lifecycleStatus = e.lifecycleStatus;
  value.visibility = e.visibility;
  value.commercialModel = e.commercialModel;
  value.reusePolicy = e.reusePolicy;
  value.originServiceCompanyId = e.originServiceCompanyId;
  value.generalPrice = e.generalPrice;
  value.implementationCost = e.implementationCost;
  value.currency = e.currency;
  value.billingPeriod = e.billingPeriod;
  value.isFree = e.isFree;
  value.displayOrder = e.displayOrder;
  value.targetOrganizationIds = std::move(targetOrganizationIds);
  value.existingKeys = std::move(existingKeys);
  value.isPreset = isPreset;
  value.isTechnicallyReady = isTechnicallyReady;
  return value;
}

// A none in the changes means "keep", so passing none cannot empty a field. Values are assigned as
// given: a visibility set here is not bent the way applyVisibility bends it, and validate reports
// a bad combination.
Value Value::copyWith(const PlatformModuleCatalogItemChanges& c) const {
  Value next = *this;
  if (c.moduleKey) next.moduleKey = *c.moduleKey;
  if (c.name) next.name = *c.name;
  if (c.description) next.description = *c.description;
  if (c.moduleType) next.moduleType = *c.moduleType;
  if (c.lifecycleStatus) next.lifecycleStatus = *c.lifecycleStatus;
  if (c.visibility) next.visibility = *c.visibility;
  if (c.reusePolicy) next.reusePolicy = *c.reusePolicy;
  if (c.originServiceCompanyId) next.originServiceCompanyId = *c.originServiceCompanyId;
  // Has to follow the assignment above; in the other order a given origin would survive the clear.
  if (c.clearOrigin) next.originServiceCompanyId.reset();
  if (c.isFree) next.isFree = *c.isFree;
  if (c.targetOrganizationIds) next.targetOrganizationIds = *c.targetOrganizationIds;
  return next;
}

Value Value::applyLifecycle(const std::string& status) const {
  // Only the two offer statuses need readiness; planned and internal pass without it.
  if (!isTechnicallyReady && (status == "beta" || status == "active")) return *this;
  Value next = *this;
  next.lifecycleStatus = status;
  // The check reads next, because the draft test must see the new status. An active public value
  // set to planned becomes selected_organizations, and setting it back to active does not restore
  // public.
  if (next.isDraftLifecycle() && next.visibility == "public") next.visibility = "selected_organizations";
  return next;
}

Value Value::applyModuleType(const std::string& type) const {
  Value next = *this;
  next.moduleType = type;
  // Origin and targets are left alone. If public had already emptied the origin, the value is now
  // custom without one, and validate answers "customModuleRequires".
  if (type == "custom" && next.visibility == "public") next.visibility = "selected_organizations";
  return next;
}

Value Value::applyVisibility(const std::string& visibility) const {
  if (!knownVisibility(visibility)) return *this;
  Value next = *this;
  if (visibility == "public") {
    // The refusal returns before anything is cleared, so origin and targets survive. It does not
    // restore the old visibility: an origin_only draft asked for public ends as
    // selected_organizations.
    if (!canBePublic()) {
      next.visibility = "selected_organizations";
      return next;
    }
    next.visibility = "public";
    // Leftover targets would make validate fail with "distributionModeCannot".
    next.targetOrganizationIds.clear();
    next.originServiceCompanyId.reset();
  } else if (visibility == "origin_only") {
    next.visibility = visibility;
    // The origin is kept here, since this visibility requires one.
    next.targetOrganizationIds.clear();
  } else {
    next.visibility = visibility;
  }
  return next;
}

Value Value::applyAvailability(PlatformModuleAvailability availability) const {
  switch (availability) {
    case PlatformModuleAvailability::originOnly:
      return applyVisibility("origin_only");
    case PlatformModuleAvailability::selectedOrganizations:
      return applyVisibility("selected_organizations");
    case PlatformModuleAvailability::publicFree:
    case PlatformModuleAvailability::publicPaid: {
      Value next = applyVisibility("public");
      // applyVisibility may have refused public, and then the free flag must not move: a planned
      // value with isFree true asked for publicPaid stays free.
      if (next.visibility == "public") next.isFree = availability == PlatformModuleAvailability::publicFree;
      return next;
    }
  }
  // Reached only by an availability that no case above names; the value is returned unchanged.
  return *this;
}

// Outside selected_organizations a target could not be saved, so the call changes nothing. Only
// the first match is removed, so an id listed twice needs two toggles to disappear.
Value Value::toggleTarget(const OrganizationId& organizationId) const {
  if (visibility != "selected_organizations") return *this;
  Value next = *this;
  auto found =
      std::find(next.targetOrganizationIds.begin(), next.targetOrganizationIds.end(), organizationId);
  if (found != next.targetOrganizationIds.end()) {
    next.targetOrganizationIds.erase(found);
  } else {
    next.targetOrganizationIds.push_back(organizationId);
  }
  return next;
}

// The field itself is untouched, so validate and toCatalogValues must ask here rather than read
// it.
std::optional<OrganizationId> Value::effectiveOriginServiceCompanyId() const {
  if (visibility == "public") return std::nullopt;
  return originServiceCompanyId;
}

std::vector<OrganizationId> Value::effectiveTargetOrganizationIds() const {
  if (visibility != "selected_organizations") return {};
  return targetOrganizationIds;
}

// The checks run from the key to the distribution and the first failure wins, so reordering them
// changes which sentence the user sees.
std::optional<std::string> Value::validate() const {
  static const std::regex kKey("^[a-z0-9_]+$");
  const std::string key(kit::text::trim(moduleKey));
  // The key is trimmed first, so " devices " passes as "devices"; an empty key fails because the
  // pattern needs at least one character.
  if (!std::regex_match(key, kKey)) return "catalogKeyMustUseLowercase";
  if (isNew && existingKeys.contains(key)) return "commercialDefinition";
  if (kit::text::trim(name).empty()) return "catalogEntryNameRequired";
  if (isOfferLifecycle() && !isTechnicallyReady) return "betaActiveRequireComplete";
  if (isCustom() && visibility == "public") return "customModuleCannotPublic";
  if (isDraftLifecycle() && visibility == "public") return "plannedInternalDraftCannotPublic";
  if (originRequired() && !effectiveOriginServiceCompanyId()) {
    // A custom module with origin_only breaks both origin rules and gets the origin-only key.
    // Custom with public never gets this far, as it has already returned above.
    return visibility == "origin_only" ? "originOnlyDistributionRequiresSelecting" : "customModuleRequires";
  }
  // This reads the raw list, because effectiveTargetOrganizationIds would already be empty here
  // and hide the problem.
  if (visibility != "selected_organizations" && !targetOrganizationIds.empty())
    return "distributionModeCannot";
  return std::nullopt;
}

// Nothing is validated here and the targets are not among the values;
// effectiveTargetOrganizationIds gives them.
kit::Json Value::toCatalogValues() const {
  kit::JsonObjectBuilder values;
  if (id) values.set("id", id->value());
  std::optional<std::string> currencyCode = optionalText(currency);
  // Upper-casing follows trimming, so " pln " becomes "PLN" and a blank currency stays none.
  if (currencyCode) currencyCode = kit::text::toUpper(*currencyCode);
  values.set("module_key", std::string(kit::text::trim(moduleKey)))
      .set("name", std::string(kit::text::trim(name)))
      .set("description", jsonOr(optionalText(description)))
      .set("module_type", moduleType)
      .set("lifecycle_status", lifecycleStatus)
      .set("visibility", visibility)
      .set("commercial_model", commercialModel)
      .set("reuse_policy", reusePolicy)
      .set("origin_service_company_id", idOrNull(effectiveOriginServiceCompanyId()))
      .set("general_price", amountJson(generalPrice))
      .set("implementation_cost", amountJson(implementationCost))
      .set("currency", jsonOr(currencyCode))
      .set("billing_period", jsonOr(optionalText(billingPeriod)))
      .set("is_free", isFree)
      .set("display_order", displayOrder);
  return values.build();
}

// The pointer must hold an exception, since rethrowing a null one is undefined. Rethrowing lets
// the catch clauses sort it by type: only a BackendError has its text searched, so a known
// sentence inside another error still gives the fallback.
std::string platformModuleCatalogSaveErrorKey(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const WriteFailure& e) {
    return e.key().value_or(std::string(kPlatformModuleCatalogSaveFallbackKey));
  } catch (const kit::backend::BackendError& e) {
    return refusalKeyForMessage(e.message());
  } catch (...) {
    return std::string(kPlatformModuleCatalogSaveFallbackKey);
  }
}

}  // namespace talvaris
