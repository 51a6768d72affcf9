// The catalogue write draft and its policy.
#include "src/commerce/platform_module_catalog_write_policy.h"

#include <algorithm>

#include "kit/json/readers.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "src/commerce/texts/commerce_keyed_texts.h"
#include "src/core/kernel_argument_error.h"
#include "src/platform/module_preset_registry.h"
#include "src/platform/module_registry.h"

namespace talvaris {
namespace {

// Prefix of the FormatError messages raised while reading a draft, so a bad flag reads
// "platform_module_catalog values: is_free is not a bool".
constexpr const char* kContext = "platform_module_catalog values";

// Passed to the kit::json text readers as their refusal callback. The kind of breakage goes
// unused, because the message names just the offending column.
[[noreturn]] void refuseNotText(std::string_view key, kit::json::Broken) {
  throw kit::FormatError(std::string(kContext) + ": " + std::string(key) + " is not a text");
}

// Null gives none, so an unset price stays distinct from a price of 0. Anything else that is not a
// number throws instead of being converted.
std::optional<kit::Decimal> numberOrAbsent(const kit::Json& values, std::string_view key) {
  const kit::Json& value = values[key];
  if (value.isNull()) return std::nullopt;
  if (!value.isNumber())
    throw kit::FormatError(std::string(kContext) + ": " + std::string(key) + " is not a number");
  return kit::json::decimalValue(value, std::string(kContext) + ": " + std::string(key));
}

std::optional<std::string> optionalTrimmed(const std::optional<std::string>& text) {
  return text ? kit::text::trimmedOrNone(*text) : std::nullopt;
}

// Returns an owned copy, so the result does not depend on the lifetime of the argument.
std::string trimmed(const std::string& text) {
  return std::string(kit::text::trim(text));
}

bool oneOf(const std::string& value, std::initializer_list<const char*> allowed) {
  return std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return value == a; });
}

template <class Id>
std::optional<Id> optionalId(const kit::Json& values, std::string_view key) {
  // A value that is not a text throws through refuseNotText, while a text that Id::from does not
  // accept gives none without an error.
  const std::optional<std::string> text = kit::json::optionalText(values, key, refuseNotText);
  return text ? Id::from(*text) : std::nullopt;
}

PlatformModuleCatalogWriteDecision refused(PlatformModuleCatalogWriteIssue issue, const char* key) {
  return {false, std::nullopt, issue, key};
}

}  // namespace

PlatformModuleCatalogWriteDraft PlatformModuleCatalogWriteDraft::fromCatalogValues(
    const kit::Json& values, std::vector<OrganizationId> targets, std::optional<CatalogModuleId> catalogId) {
  PlatformModuleCatalogWriteDraft d;
  // A given catalogId wins and the "id" value is then not read at all, so even an "id" of a wrong
  // kind goes unnoticed in that case.
  d.id = catalogId ? std::move(catalogId) : optionalId<CatalogModuleId>(values, "id");
  // A missing required text becomes "" here instead of an error. Refusing it is left to validate,
  // which can then answer with a CommerceTexts key, such as catalogEntryNameRequired for a missing
  // name.
  d.moduleKey = kit::json::optionalText(values, "module_key", refuseNotText).value_or("");
  d.name = kit::json::optionalText(values, "name", refuseNotText).value_or("");
  d.moduleType = kit::json::optionalText(values, "module_type", refuseNotText).value_or("");
  d.lifecycleStatus = kit::json::optionalText(values, "lifecycle_status", refuseNotText).value_or("");
  d.visibility = kit::json::optionalText(values, "visibility", refuseNotText).value_or("");
  d.commercialModel = kit::json::optionalText(values, "commercial_model", refuseNotText).value_or("");
  d.reusePolicy = kit::json::optionalText(values, "reuse_policy", refuseNotText).value_or("");
  d.description = kit::json::optionalText(values, "description", refuseNotText);
  d.category = kit::json::optionalText(values, "category", refuseNotText);
  d.originServiceCompanyId = optionalId<OrganizationId>(values, "origin_service_company_id");
  d.currency = kit::json::optionalText(values, "currency", refuseNotText);
  d.billingPeriod = kit::json::optionalText(values, "billing_period", refuseNotText);
  d.scopeDescription = kit::json::optionalText(values, "scope_description", refuseNotText);
  d.version = kit::json::optionalText(values, "version", refuseNotText);
  d.generalPrice = numberOrAbsent(values, "general_price");
  d.implementationCost = numberOrAbsent(values, "implementation_cost");
  const kit::Json& isFree = values["is_free"];
  // Null reads as false, but 0 or "false" throws: no other kind is converted to a flag.
  if (!isFree.isNull() && !isFree.isBool())
    throw kit::FormatError(std::string(kContext) + ": is_free is not a bool");
  d.isFree = isFree.isBool() && isFree.asBool();
  d.displayOrder = kit::json::optionalInt(
                       values, "display_order",
                       kit::json::refuseWith(std::string(kContext) + ": display_order is not an integer"))
                       .value_or(0);
  const kit::Json& archived = values["archived_at"];
  if (archived.isString()) {
    d.archivedAt = kit::tryParseIso8601(archived.asString());
  } else if (!archived.isNull()) {
    throw kit::FormatError(std::string(kContext) + ": archived_at is not a date-time");
  }
  d.targetOrganizationIds = std::move(targets);
  return d;
}

// Copies the stored fields as they are, without trimming or checking, so the draft still has to
// pass validate before it is written. The targets come separately and are moved in.
PlatformModuleCatalogWriteDraft PlatformModuleCatalogWriteDraft::fromDefinition(
    const CommercialModuleDefinition& m, std::vector<OrganizationId> targets) {
  PlatformModuleCatalogWriteDraft d;
  d.id = m.id;
  d.moduleKey = m.moduleKey;
  d.name = m.name;
  d.description = m.description;
  d.category = m.category;
  d.moduleType = m.moduleType;
  d.lifecycleStatus = m.lifecycleStatus;
  d.visibility = m.visibility;
  d.commercialModel = m.commercialModel;
  d.reusePolicy = m.reusePolicy;
  d.originServiceCompanyId = m.originServiceCompanyId;
  d.generalPrice = m.generalPrice;
  d.implementationCost = m.implementationCost;
  d.currency = m.currency;
  d.billingPeriod = m.billingPeriod;
  d.isFree = m.isFree;
  d.scopeDescription = m.scopeDescription;
  d.version = m.version;
  d.displayOrder = m.displayOrder;
  d.archivedAt = m.archivedAt;
  d.targetOrganizationIds = std::move(targets);
  return d;
}

// The two arguments treat none differently. None for archived clears the archive date, which
// restores an entry, while none for newVisibility keeps the current visibility. A caller that
// changes just the visibility must therefore pass the existing archivedAt again.
PlatformModuleCatalogWriteDraft PlatformModuleCatalogWriteDraft::copyWith(
    std::optional<kit::DateTime> archived, std::optional<std::string> newVisibility) const {
  PlatformModuleCatalogWriteDraft copy = *this;
  copy.archivedAt = archived;
  if (newVisibility) copy.visibility = *newVisibility;
  return copy;
}

PlatformModuleCatalogWriteDecision PlatformModuleCatalogWritePolicy::validate(
    const PlatformModuleCatalogWriteDraft& d) const {
  using I = PlatformModuleCatalogWriteIssue;
  // The checks below run on these trimmed copies and the draft itself stays untouched. Letter case
  // still counts: " active " passes as "active", but "Active" is refused as an unknown lifecycle.
  const std::string key = trimmed(d.moduleKey);
  const std::string name = trimmed(d.name);
  const std::string type = trimmed(d.moduleType);
  const std::string lifecycle = trimmed(d.lifecycleStatus);
  const std::string visibility = trimmed(d.visibility);
  const std::string model = trimmed(d.commercialModel);
  const std::string reuse = trimmed(d.reusePolicy);
  // Either sign is enough: a draft with lifecycle "active" and an archive date counts as
  // archiving, and so does one with lifecycle "archived" and no date. This relaxes the preset and
  // implementation rules below.
  const bool archiving = d.archivedAt.has_value() || lifecycle == "archived";
  const bool draftLifecycle = lifecycle == "planned" || lifecycle == "internal";
  const bool offerLifecycle = lifecycle == "beta" || lifecycle == "active";
  // The first failing rule decides the answer, so the order of the checks is visible to the user.
  // A draft with a blank name and a bad key is told about the name.
  if (name.empty()) return refused(I::emptyName, "catalogEntryNameRequired");
  // The constructor of ModuleKey does the syntax check by throwing. The optional keeps the parsed
  // key alive after the try block for the registry lookup further down.
  std::optional<ModuleKey> moduleKey;
  try {
    moduleKey.emplace(key);
  } catch (const kit::ArgumentError&) {
    return refused(I::invalidModuleKey, "catalogKeyMustValidModulekey");
  }
  if (!oneOf(type, {"standard", "integration", "custom"})) {
    return refused(I::unknownModuleType, "unknownCatalogCommercialKind");
  }
  if (!oneOf(lifecycle, {"planned", "internal", "beta", "active", "archived"})) {
    return refused(I::unknownLifecycle, "unknownCatalogLifecycle");
  }
  if (!oneOf(visibility, {"origin_only", "selected_organizations", "public"})) {
    return refused(I::unknownVisibility, "unknownCatalogDistribution");
  }
  if (!oneOf(model,
             {"included", "subscription", "one_time", "subscription_plus_implementation", "custom_quote"})) {
    return refused(I::unknownCommercialModel, "unknownCatalogCommercial");
  }
  if (!oneOf(reuse, {"single_organization", "scaling_candidate", "multi_organization"})) {
    return refused(I::unknownReusePolicy, "unknownReusePolicy");
  }
  const std::optional<OrganizationId>& origin = d.originServiceCompanyId;
  const std::vector<OrganizationId>& targets = d.targetOrganizationIds;
  // Searches just the part before the current target, so std::find returns target itself when
  // there is no earlier equal id. With A, B, A the third step finds position 0 instead of 2 and
  // the list is refused.
  for (auto target = targets.begin(); target != targets.end(); ++target) {
    if (std::find(targets.begin(), target, *target) != target) {
      return refused(I::invalidTargets, "targetListCannotContain");
    }
  }
  // Without a module registry no key counts as implemented, so beta and active drafts are then
  // refused unless they are being archived. Without a preset registry no key counts as a preset.
  const bool isModule = modules_ && modules_->contains(*moduleKey);
  const bool isPreset = presets_ && presets_->find(ModulePresetKey(key)) != nullptr;
  if (isModule && isPreset) {
    return refused(I::keyMatchesModuleAndPreset, "keyCannotDenoteBothModule");
  }
  // A preset key passes solely to archive an entry that already has an id. A new entry, or an
  // existing one that stays unarchived, is refused.
  if (isPreset && !(d.id && archiving)) {
    return refused(I::presetIsNotCommercialModule, "presetModuleRecipeCannot");
  }
  // Tested before the draft rule, so a planned custom entry that is public is refused for being
  // custom.
  if (type == "custom" && visibility == "public") {
    return refused(I::customCannotBePublic, "customModuleCannotPublished");
  }
  if (draftLifecycle && visibility == "public") {
    return refused(I::draftCannotBePublic, "plannedInternalDraft");
  }
  // Beta and active promise something that runs, so the key must name a registered module.
  // Archiving is exempt, which lets an entry be withdrawn after its module has left the registry.
  if (offerLifecycle && !archiving && !isModule) {
    return refused(I::unpublishedWithoutImplementation, "betaActiveLifeCycleRequires");
  }
  if (isModule && type != "standard") {
    return refused(I::moduleTypeMismatch, "commercialTypeMustMatch");
  }
  // A preset that gets this far is an existing entry being archived, and its type must still be
  // standard.
  if (isPreset && type != "standard") {
    return refused(I::presetRequiresStandardType, "commercialPresetMayOnly");
  }
  // From here visibility, origin and targets must agree. Public takes neither an origin nor
  // targets, and origin_only needs an origin and takes no targets. A selected_organizations draft
  // is not limited by these four checks.
  if (visibility == "public" && origin) {
    return refused(I::publicCannotHaveOrigin, "publicDistributionCannotRestricted");
  }
  if (visibility == "public" && !targets.empty()) {
    return refused(I::publicCannotHaveTargets, "publicDistributionCannot");
  }
  if (visibility == "origin_only" && !origin) {
    return refused(I::originOnlyRequiresOrigin, "originOnlyDistributionRequires");
  }
  if (visibility == "origin_only" && !targets.empty()) {
    return refused(I::originOnlyCannotHaveTargets, "originOnlyDistribution");
  }
  // Starts from the full draft, so id, origin, targets, prices, isFree, displayOrder and
  // archivedAt pass through unchanged. The texts are then replaced by their trimmed forms, and a
  // blank optional text becomes none.
  PlatformModuleCatalogWriteDraft n = d;
  n.description = optionalTrimmed(d.description);
  n.category = optionalTrimmed(d.category);
  n.billingPeriod = optionalTrimmed(d.billingPeriod);
  n.scopeDescription = optionalTrimmed(d.scopeDescription);
  n.version = optionalTrimmed(d.version);
  n.moduleKey = key;
  n.name = name;
  n.moduleType = type;
  n.lifecycleStatus = lifecycle;
  n.visibility = visibility;
  n.commercialModel = model;
  n.reusePolicy = reuse;
  // Trimmed before upper-casing: " pln " becomes "PLN", and a blank currency becomes none instead
  // of an empty code.
  const std::optional<std::string> currency = optionalTrimmed(d.currency);
  n.currency = currency ? std::optional<std::string>(kit::text::toUpper(*currency)) : std::nullopt;
  return {true, std::move(n), std::nullopt, ""};
}

PlatformModuleCatalogWriteDraft PlatformModuleCatalogWritePolicy::validateOrThrow(
    const PlatformModuleCatalogWriteDraft& draft) const {
  PlatformModuleCatalogWriteDecision decision = validate(draft);
  if (!decision.accepted) throw PlatformModuleCatalogWriteValidationException(decision.key);
  // The dereference relies on validate filling draft whenever accepted is true.
  return *decision.draft;
}

}  // namespace talvaris
