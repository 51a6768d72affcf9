// The rules of an organization's module catalogue: who may browse it, whether a commercial definition is
// distributed to the organization, which availability a catalogue module has there, and which modules
// make up the organization's offer. Pure functions over values.
//
//   talvaris::TalvarisCatalogBrowseAccessDecision decision =
//       talvaris::TalvarisCatalogAccessResolver{}.resolveBrowseAccess(&context, organizationId);
//   if (decision.canBrowse) show(talvaris::TalvarisCatalogOfferFilter{}.modulesForOffer(snapshot));
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "src/commerce/commercial_configuration_rows.h"
#include "src/commerce/texts/talvaris_catalog_strings.h"
#include "src/platform/module_catalog_projection.h"

namespace talvaris {

class PlatformContext;

enum class ModuleDistributionResolution { visible, hidden, invalidConfiguration };

enum class TalvarisCatalogAccessDenialReason {
  missingContext,
  missingActiveOrganization,
  organizationMismatch,
  missingMembership,
  platformOwnerWithoutOrganizationMembership,
  inactiveIdentity,
  inactiveMembership,
  insufficientRole,
  unknownRole,
};
std::string_view toString(TalvarisCatalogAccessDenialReason reason);

enum class TalvarisCatalogAvailabilityReason {
  missingCommercialDefinition,
  archived,
  unsupportedLifecycle,
  unsupportedModuleType,
  invalidDistributionConfiguration,
  organizationScopeMismatch,
  includedRequiresConfirmation,
  unsupportedCommercialModel,
  enabledWithMissingDependencies,
  missingRequiredModules,
};

// The operator's distribution choice for a catalogue item.
enum class PlatformModuleAvailability { publicFree, publicPaid, selectedOrganizations, originOnly };

struct TalvarisCatalogBrowseAccessDecision {
  bool canBrowse = false;
  bool canRequest = false;  // acquisition actions may be offered
  std::optional<TalvarisCatalogAccessDenialReason> denialReason{};
  std::optional<OrganizationId> organizationId{};  // the id the decision was asked for

  static TalvarisCatalogBrowseAccessDecision allowed(OrganizationId organizationId);
  static TalvarisCatalogBrowseAccessDecision denied(TalvarisCatalogAccessDenialReason reason,
                                                    std::optional<OrganizationId> organizationId);
  friend bool operator==(const TalvarisCatalogBrowseAccessDecision&,
                         const TalvarisCatalogBrowseAccessDecision&) = default;
};

// What() is "TalvarisCatalogAccessDeniedException(TalvarisCatalogAccessDenialReason.<value>,
// organizationId: <id>)".
class TalvarisCatalogAccessDeniedException : public kit::StateError {
 public:
  TalvarisCatalogAccessDeniedException(TalvarisCatalogAccessDenialReason reason,
                                       std::optional<OrganizationId> organizationId);
  TalvarisCatalogAccessDenialReason reason() const { return reason_; }
  const std::optional<OrganizationId>& organizationId() const { return organizationId_; }

 private:
  TalvarisCatalogAccessDenialReason reason_;
  std::optional<OrganizationId> organizationId_;
};

struct TalvarisCatalogAvailabilityDecision {
  TalvarisCatalogAvailabilityState state = TalvarisCatalogAvailabilityState::unavailable;
  std::optional<TalvarisCatalogAvailabilityReason> reason{};
  friend bool operator==(const TalvarisCatalogAvailabilityDecision&,
                         const TalvarisCatalogAvailabilityDecision&) = default;
};

struct TalvarisModuleCatalogItem {
  ModuleCatalogEntry entry;
  std::optional<CommercialModuleDefinition> commercial{};
};

// One registered module each, in the module catalogue's order.
class TalvarisCatalogSnapshot {
 public:
  TalvarisCatalogSnapshot(ModuleCatalogSnapshot moduleCatalog, std::vector<TalvarisModuleCatalogItem> modules)
      : moduleCatalog_(std::move(moduleCatalog)), modules_(std::move(modules)) {}
  const ModuleCatalogSnapshot& moduleCatalog() const { return moduleCatalog_; }
  const std::vector<TalvarisModuleCatalogItem>& modules() const { return modules_; }
  // The organization the offer rules are asked about.
  const OrganizationId& organizationId() const { return moduleCatalog_.organizationId; }

 private:
  ModuleCatalogSnapshot moduleCatalog_;
  std::vector<TalvarisModuleCatalogItem> modules_;
};

struct TalvarisCatalogOfferModule {
  TalvarisModuleCatalogItem item;
  TalvarisCatalogAvailabilityDecision availability;
};

class TalvarisCatalogAccessResolver {
 public:
  // The first rule that applies: no context, no id, another active organization, then the membership of
  // that organization (only an active owner with a consistent active membership browses).
  TalvarisCatalogBrowseAccessDecision resolveBrowseAccess(
      const PlatformContext* context, const std::optional<OrganizationId>& organizationId) const;
  // availableFree, availableToRequest and quoteRequired have an intent; every other state none.
  std::optional<TalvarisCatalogAcquisitionIntent> acquisitionIntentFor(
      TalvarisCatalogAvailabilityState state) const;
};

// Views of a definition and of the organization asked about, read at once.
struct ModuleDistributionInput {
  bool distributionTargetMatched = false;
  std::optional<ModuleDistributionMode> mode{};
  std::string_view moduleType{};
  const OrganizationId& organizationId;
  const std::optional<OrganizationId>& originServiceCompanyId;
};

class ModuleDistributionPolicy {
 public:
  ModuleDistributionResolution resolve(const ModuleDistributionInput& input) const;
  bool isVisible(const ModuleDistributionInput& input) const {
    return resolve(input) == ModuleDistributionResolution::visible;
  }
};

class OrganizationVisibleCommercialCatalogMapper {
 public:
  // Not archived, lifecycle "active" or "beta", and distributed to the organization.
  bool isVisibleForOrganization(const CommercialModuleDefinition& definition,
                                const OrganizationId& organizationId) const;
  // Rows read in order (a row the reader refuses fails the call), the invisible ones dropped, then
  // sortStable.
  std::vector<CommercialModuleDefinition> mapRows(const std::vector<kit::Json>& rows,
                                                  const OrganizationId& organizationId) const;
  // By display order, ties by module key (byte order).
  std::vector<CommercialModuleDefinition> sortStable(
      std::vector<CommercialModuleDefinition> definitions) const;

 private:
  ModuleDistributionPolicy distribution_;
};

class TalvarisCatalogAvailabilityResolver {
 public:
  TalvarisCatalogAvailabilityDecision resolveModule(const TalvarisModuleCatalogItem& item,
                                                    const OrganizationId& organizationId) const;

 private:
  TalvarisCatalogAvailabilityDecision resolveCommercialAvailability(
      const std::optional<CommercialModuleDefinition>& definition,
      const OrganizationId& organizationId) const;
  ModuleDistributionPolicy distribution_;
};

class TalvarisCatalogOfferFilter {
 public:
  // The visible, not unavailable modules in the module catalogue's order.
  std::vector<TalvarisCatalogOfferModule> modulesForOffer(const TalvarisCatalogSnapshot& snapshot) const;

 private:
  TalvarisCatalogAvailabilityResolver availability_;
  OrganizationVisibleCommercialCatalogMapper mapper_;
};

}  // namespace talvaris
