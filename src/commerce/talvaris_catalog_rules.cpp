// The catalogue's access, distribution and availability rules.
#include "src/commerce/talvaris_catalog_rules.h"

#include <algorithm>

#include "src/platform/membership_role.h"
#include "src/platform/platform_context.h"

namespace talvaris {

namespace {

using Denial = TalvarisCatalogAccessDenialReason;
using State = TalvarisCatalogAvailabilityState;
using Reason = TalvarisCatalogAvailabilityReason;

// Shared by the visibility check and the availability rules, so both accept the same two statuses.
// The comparison is exact: "Active" does not match.
bool isOfferLifecycle(std::string_view status) {
  return status == "active" || status == "beta";
}

// The one place where a definition becomes policy input. The mapper and the availability resolver
// both use it, so they ask the distribution policy the same question.
ModuleDistributionInput distributionOf(const CommercialModuleDefinition& definition,
                                       const OrganizationId& organizationId) {
  return ModuleDistributionInput{.distributionTargetMatched = definition.distributionTargetMatched,
                                 .mode = definition.distributionMode(),
                                 .moduleType = definition.moduleType,
                                 .organizationId = organizationId,
                                 .originServiceCompanyId = definition.originServiceCompanyId};
}

}  // namespace

// The names go into the text of TalvarisCatalogAccessDeniedException. The switch has no default,
// so compilers can warn about an enumerator without a name; the final return serves values outside
// the enum.
std::string_view toString(TalvarisCatalogAccessDenialReason reason) {
  switch (reason) {
    case Denial::missingContext:
      return "missingContext";
    case Denial::missingActiveOrganization:
      return "missingActiveOrganization";
    case Denial::organizationMismatch:
      return "organizationMismatch";
    case Denial::missingMembership:
      return "missingMembership";
    case Denial::platformOwnerWithoutOrganizationMembership:
      return "platformOwnerWithoutOrganizationMembership";
    case Denial::inactiveIdentity:
      return "inactiveIdentity";
    case Denial::inactiveMembership:
      return "inactiveMembership";
    case Denial::insufficientRole:
      return "insufficientRole";
    case Denial::unknownRole:
      return "unknownRole";
  }
  return "unknownRole";
}

TalvarisCatalogBrowseAccessDecision TalvarisCatalogBrowseAccessDecision::allowed(
    OrganizationId organizationId) {
  return {.canBrowse = true,
          .canRequest = true,
          .denialReason = std::nullopt,
          .organizationId = std::move(organizationId)};
}

TalvarisCatalogBrowseAccessDecision TalvarisCatalogBrowseAccessDecision::denied(
    TalvarisCatalogAccessDenialReason reason, std::optional<OrganizationId> organizationId) {
  return {.canBrowse = false,
          .canRequest = false,
          .denialReason = reason,
          .organizationId = std::move(organizationId)};
}

// The message is built in the base class initialiser, which runs before organizationId is moved
// into its member; moving it earlier would spoil the text. With no organization it ends in
// "organizationId: null)".
TalvarisCatalogAccessDeniedException::TalvarisCatalogAccessDeniedException(
    TalvarisCatalogAccessDenialReason reason, std::optional<OrganizationId> organizationId)
    : kit::StateError("TalvarisCatalogAccessDeniedException(TalvarisCatalogAccessDenialReason." +
                      std::string(toString(reason)) + ", organizationId: " +
                      (organizationId ? organizationId->value() : std::string("null")) + ")"),
      reason_(reason),
      organizationId_(std::move(organizationId)) {}

// The first failing check decides the reason, so the order matters: context, organization, match,
// membership, activity and then role. Access is granted at a single point, for an active owner.
TalvarisCatalogBrowseAccessDecision TalvarisCatalogAccessResolver::resolveBrowseAccess(
    const PlatformContext* context, const std::optional<OrganizationId>& organizationId) const {
  using Decision = TalvarisCatalogBrowseAccessDecision;
  if (context == nullptr) return Decision::denied(Denial::missingContext, std::nullopt);
  if (!organizationId) return Decision::denied(Denial::missingActiveOrganization, std::nullopt);
  const OrganizationId& id = *organizationId;
  // Protects callers that pass an id of their own choosing. A context without an active
  // organization is not a mismatch and goes on to the membership checks.
  if (context->activeOrganizationId() && *context->activeOrganizationId() != id) {
    return Decision::denied(Denial::organizationMismatch, id);
  }
  const OrganizationMembership* membership = nullptr;
  // The first membership for the organization decides; a later one for the same organization is
  // not looked at.
  for (const OrganizationMembership& candidate : context->memberships()) {
    if (candidate.serviceCompanyId == id) {
      membership = &candidate;
      break;
    }
  }
  // The platform_owner role opens nothing by itself. It only changes the reason given when the
  // organization has no membership.
  if (membership == nullptr) {
    return Decision::denied(context->identity().systemRoleKeys.contains("platform_owner")
                                ? Denial::platformOwnerWithoutOrganizationMembership
                                : Denial::missingMembership,
                            id);
  }
  if (!membership->isActive) return Decision::denied(Denial::inactiveMembership, id);
  // An active membership in the list is not enough: the context's own active membership must
  // belong to the same organization and be active too.
  const OrganizationMembership* active = context->activeMembership();
  if (active == nullptr || active->serviceCompanyId != id || !active->isActive) {
    return Decision::denied(Denial::inactiveMembership, id);
  }
  if (membership->role == MembershipRole::owner) return Decision::allowed(id);
  if (membership->role == MembershipRole::customer) return Decision::denied(Denial::insufficientRole, id);
  // Any role other than owner or customer ends here, so a newly added role is denied until it gets
  // a branch of its own.
  return Decision::denied(Denial::unknownRole, id);
}

// Only the three states that can lead to an acquisition have an intent. For the others, such as
// active or requiresDependencies, the empty result means there is nothing to request.
std::optional<TalvarisCatalogAcquisitionIntent> TalvarisCatalogAccessResolver::acquisitionIntentFor(
    TalvarisCatalogAvailabilityState state) const {
  switch (state) {
    case State::availableFree:
      return TalvarisCatalogAcquisitionIntent::requestFreeActivation;
    case State::availableToRequest:
      return TalvarisCatalogAcquisitionIntent::requestAccessOrConfirmation;
    case State::quoteRequired:
      return TalvarisCatalogAcquisitionIntent::requestQuote;
    default:
      return std::nullopt;
  }
}

// Keeps hidden, meaning not offered to this organization, apart from invalidConfiguration, meaning
// the definition contradicts itself. A missing mode is hidden, so nothing is shown by default.
ModuleDistributionResolution ModuleDistributionPolicy::resolve(const ModuleDistributionInput& input) const {
  using R = ModuleDistributionResolution;
  if (!input.mode) return R::hidden;
  switch (*input.mode) {
    case ModuleDistributionMode::publicCatalog:
      // A custom module cannot be in the public catalogue, so the pair is a configuration error
      // and not merely hidden.
      return input.moduleType == "custom" ? R::invalidConfiguration : R::visible;
    case ModuleDistributionMode::originOnly:
      // The origin must be present before it is dereferenced. With origin org-1, the module is
      // visible to org-1 and hidden from org-2.
      if (!input.originServiceCompanyId) return R::invalidConfiguration;
      return *input.originServiceCompanyId == input.organizationId ? R::visible : R::hidden;
    case ModuleDistributionMode::selectedOrganizations:
      return input.distributionTargetMatched ? R::visible : R::hidden;
  }
  return R::hidden;
}

bool OrganizationVisibleCommercialCatalogMapper::isVisibleForOrganization(
    const CommercialModuleDefinition& definition, const OrganizationId& organizationId) const {
  // The archive date overrides the status: a definition still marked "active" is not shown once
  // archivedAt is set.
  if (definition.archivedAt) return false;
  if (!isOfferLifecycle(definition.lifecycleStatus)) return false;
  return distribution_.isVisible(distributionOf(definition, organizationId));
}

std::vector<CommercialModuleDefinition> OrganizationVisibleCommercialCatalogMapper::mapRows(
    const std::vector<kit::Json>& rows, const OrganizationId& organizationId) const {
  std::vector<CommercialModuleDefinition> visible;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Each row is parsed before it is filtered, and the label carries its index, so the third row
    // is read as "visible platform modules[2]".
    CommercialModuleDefinition definition =
        commercialModuleDefinitionFromRow(rows[i], "visible platform modules[" + std::to_string(i) + "]");
    if (isVisibleForOrganization(definition, organizationId)) visible.push_back(std::move(definition));
  }
  return sortStable(std::move(visible));
}

// Sorts its own copy by display order, then by module key. Entries (2, "a"), (1, "b"), (1, "a")
// come out as (1, "a"), (1, "b"), (2, "a"), and full ties keep their incoming order.
std::vector<CommercialModuleDefinition> OrganizationVisibleCommercialCatalogMapper::sortStable(
    std::vector<CommercialModuleDefinition> definitions) const {
  std::stable_sort(definitions.begin(), definitions.end(),
                   [](const CommercialModuleDefinition& a, const CommercialModuleDefinition& b) {
                     if (a.displayOrder != b.displayOrder) return a.displayOrder < b.displayOrder;
                     return a.moduleKey < b.moduleKey;
                   });
  return definitions;
}

// Technical status comes first, and the commercial rules are consulted only for a module that is
// ready but not enabled. An enabled module is therefore active whatever its commercial definition
// says.
TalvarisCatalogAvailabilityDecision TalvarisCatalogAvailabilityResolver::resolveModule(
    const TalvarisModuleCatalogItem& item, const OrganizationId& organizationId) const {
  switch (item.entry.technicalStatus) {
    case ModuleCatalogTechnicalStatus::enabled:
      return {State::active, std::nullopt};
    case ModuleCatalogTechnicalStatus::enabledMissingDependencies:
      return {State::configurationError, Reason::enabledWithMissingDependencies};
    case ModuleCatalogTechnicalStatus::notEnabledReady:
      return resolveCommercialAvailability(item.commercial, organizationId);
    case ModuleCatalogTechnicalStatus::notEnabledMissingDependencies:
      return {State::requiresDependencies, Reason::missingRequiredModules};
  }
  return {State::unavailable, std::nullopt};
}

TalvarisCatalogAvailabilityDecision TalvarisCatalogAvailabilityResolver::resolveCommercialAvailability(
    const std::optional<CommercialModuleDefinition>& definition, const OrganizationId& organizationId) const {
  if (!definition) return {State::unavailable, Reason::missingCommercialDefinition};
  const CommercialModuleDefinition& d = *definition;
  // Tested before the lifecycle check, which would also reject "archived" but report it as
  // unsupportedLifecycle.
  if (d.archivedAt || d.lifecycleStatus == "archived") return {State::unavailable, Reason::archived};
  if (!isOfferLifecycle(d.lifecycleStatus)) return {State::unavailable, Reason::unsupportedLifecycle};
  if (d.moduleType != "standard" && d.moduleType != "integration" && d.moduleType != "custom") {
    return {State::unavailable, Reason::unsupportedModuleType};
  }
  const ModuleDistributionResolution distribution = distribution_.resolve(distributionOf(d, organizationId));
  // Has to come before the general test for not visible, or a broken configuration would be
  // reported as organizationScopeMismatch.
  if (distribution == ModuleDistributionResolution::invalidConfiguration) {
    return {State::configurationError, Reason::invalidDistributionConfiguration};
  }
  if (distribution != ModuleDistributionResolution::visible) {
    return {State::unavailable, Reason::organizationScopeMismatch};
  }
  // Free wins over the commercial model: a free module with model "custom_quote" is availableFree,
  // not quoteRequired.
  if (d.isFree) return {State::availableFree, std::nullopt};
  const std::string& model = d.commercialModel;
  // Included modules are still requested, not activated directly. The state leads
  // acquisitionIntentFor to requestAccessOrConfirmation, and the reason records why.
  if (model == "included") return {State::availableToRequest, Reason::includedRequiresConfirmation};
  if (model == "custom_quote") return {State::quoteRequired, std::nullopt};
  if (model == "subscription" || model == "one_time" || model == "subscription_plus_implementation") {
    return {State::availableToRequest, std::nullopt};
  }
  return {State::unavailable, Reason::unsupportedCommercialModel};
}

// Keeps the snapshot's order. Visibility is checked for every module with a commercial definition,
// enabled ones too, so an active module that has been archived is left out of the offer.
std::vector<TalvarisCatalogOfferModule> TalvarisCatalogOfferFilter::modulesForOffer(
    const TalvarisCatalogSnapshot& snapshot) const {
  const OrganizationId& organizationId = snapshot.organizationId();
  std::vector<TalvarisCatalogOfferModule> offer;
  for (const TalvarisModuleCatalogItem& item : snapshot.modules()) {
    if (!item.commercial) continue;
    if (!mapper_.isVisibleForOrganization(*item.commercial, organizationId)) continue;
    TalvarisCatalogAvailabilityDecision availability = availability_.resolveModule(item, organizationId);
    // Drops a visible module that still cannot be offered, for example one with an unsupported
    // commercial model. Modules that are active, lack dependencies or have a configuration error
    // stay in, with their state attached.
    if (availability.state == State::unavailable) continue;
    offer.push_back({item, availability});
  }
  return offer;
}

}  // namespace talvaris
