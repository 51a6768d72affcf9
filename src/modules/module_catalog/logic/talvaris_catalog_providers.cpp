// The organization catalogue's projection and providers; every await is followed by the context checks.
#include "src/modules/module_catalog/logic/talvaris_catalog_providers.h"

#include <map>
#include <set>

#include "src/commerce/talvaris_catalog_access_providers.h"
#include "src/core/read_failure.h"
#include "src/modules/module_catalog/data/visible_commercial_catalog_source.h"
#include "src/organizations/current_organization_module_resolution.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/active_organization_context_fingerprint.h"
#include "src/platform/platform_composition_providers.h"

namespace talvaris::module_catalog {

namespace {

// Two answers of the same context naming different organizations: a developer's error.
[[noreturn]] void throwContextMismatch(std::string_view subject, const std::string& expected,
                                       const std::string& received) {
  throw kit::StateError(std::string(subject) + " does not match the active organization. Expected \"" +
                        expected + "\", got \"" + received + "\".");
}

// The fingerprint still names the context read now.
bool fingerprintHolds(const kit::Ref& ref, const ActiveOrganizationContextFingerprint& fingerprint) {
  const std::optional<PlatformContext> now = ref.read(activeOrganizationPlatformContextProvider);
  // No current context is passed on as null, so signing out during an await is put to the
  // fingerprint as well.
  return fingerprint.matches(now ? &*now : nullptr);
}

// Browsing is still allowed on the context read now.
bool browsingHolds(const kit::Ref& ref, const ActiveOrganizationContextFingerprint& fingerprint) {
  const std::optional<PlatformContext> now = ref.read(activeOrganizationPlatformContextProvider);
  // Asks the resolver anew with the organization the build began with, so access withdrawn during
  // an await is noticed even if the organization is unchanged.
  return ref.read(talvarisCatalogAccessResolverProvider)
      .resolveBrowseAccess(now ? &*now : nullptr, fingerprint.organizationId)
      .canBrowse;
}

// Separates the reasons that mean there is no active member to show a catalogue to, which
// buildCatalog answers with an empty result, from the remaining ones, which it raises as an
// exception.
bool quietDenial(TalvarisCatalogAccessDenialReason reason) {
  using D = TalvarisCatalogAccessDenialReason;
  return reason == D::missingContext || reason == D::inactiveIdentity ||
         reason == D::missingActiveOrganization || reason == D::missingMembership ||
         reason == D::inactiveMembership;
}

// Projects the organization's entitlements onto the module and preset registries. The result is
// empty when there is no usable context, when the context changed during the wait or when there
// are no entitlements. ref is taken by value, so it lives in the coroutine frame across the await.
kit::Future<std::optional<ModuleCatalogSnapshot>> buildModuleCatalog(kit::Ref ref) {
  const std::optional<PlatformContext> context = ref.watch(activeOrganizationPlatformContextProvider);
  const std::optional<ActiveOrganizationContextFingerprint> fingerprint =
      ActiveOrganizationContextFingerprint::tryFrom(context ? &*context : nullptr);
  if (!fingerprint) co_return std::nullopt;
  std::shared_ptr<const ModuleCatalogProjection> projection =
      ref.watch(talvarisModuleCatalogProjectionProvider);
  const std::optional<OrganizationModuleEntitlements> entitlements =
      co_await ref.watch(currentOrganizationModuleEntitlementsProvider.future());
  // mounted() is tested first because the fingerprint check reads through ref. Without these
  // checks, an answer for the previous organization could be published after a switch.
  if (!ref.mounted() || !fingerprintHolds(ref, *fingerprint) || !entitlements) co_return std::nullopt;
  const OrganizationId& expected = fingerprint->organizationId;
  // The context is known to be unchanged at this point, so a differing id cannot be put down to a
  // switch during the wait; it is raised as an error instead of being dropped.
  if (entitlements->organizationId() != expected) {
    throwContextMismatch("OrganizationModuleEntitlements.organizationId", expected.value(),
                         entitlements->organizationId().value());
  }
  co_return projection->project(*entitlements);
}

// Joins the module catalogue with the visible commercial definitions in two awaited steps, access
// first, so a denied user triggers no fetch of definitions. After each await the context and the
// browse right are checked again, and a stale build ends empty.
kit::Future<std::optional<TalvarisCatalogSnapshot>> buildCatalog(kit::Ref ref) {
  const std::optional<PlatformContext> context = ref.watch(activeOrganizationPlatformContextProvider);
  const std::optional<ActiveOrganizationContextFingerprint> fingerprint =
      ActiveOrganizationContextFingerprint::tryFrom(context ? &*context : nullptr);
  if (!fingerprint) co_return std::nullopt;
  const OrganizationId organizationId = fingerprint->organizationId;
  const TalvarisCatalogBrowseAccessDecision decision =
      ref.watch(talvarisCatalogAccessResolverProvider)
          .resolveBrowseAccess(&*context, fingerprint->organizationId);
  if (!decision.canBrowse) {
    // A decision that refuses browsing must carry a reason, since it is dereferenced here
    // unchecked.
    if (quietDenial(*decision.denialReason)) co_return std::nullopt;
    throw TalvarisCatalogAccessDeniedException(*decision.denialReason, fingerprint->organizationId);
  }
  const std::optional<ModuleCatalogSnapshot> moduleCatalog =
      co_await ref.watch(currentTalvarisModuleCatalogProvider.future());
  if (!ref.mounted() || !fingerprintHolds(ref, *fingerprint) || !browsingHolds(ref, *fingerprint) ||
      !moduleCatalog) {
    co_return std::nullopt;
  }
  // Checked before the fetch, so definitions are not requested for a catalogue that belongs to
  // another organization.
  if (organizationId != moduleCatalog->organizationId) {
    throwContextMismatch("ModuleCatalogSnapshot.organizationId", organizationId.value(),
                         moduleCatalog->organizationId.value());
  }
  // The shared pointer stays in this frame until the fetch completes, which the source needs
  // because it uses its own members after its await.
  std::shared_ptr<OrganizationVisibleCommercialCatalogSource> source =
      ref.read(organizationVisibleCommercialCatalogSourceProvider);
  const TalvarisCatalogProjection projection = ref.watch(talvarisCatalogProjectionProvider);
  const std::vector<CommercialModuleDefinition> definitions =
      co_await source->fetchVisibleForOrganization(fingerprint->organizationId);
  // The fetch is a second suspension, so the earlier checks no longer vouch for the context.
  if (!ref.mounted() || !fingerprintHolds(ref, *fingerprint) || !browsingHolds(ref, *fingerprint)) {
    co_return std::nullopt;
  }
  co_return projection.project(definitions, *moduleCatalog);
}

}  // namespace

// Pairs each module with its commercial definition by module key, after refusing input in which a
// key is ambiguous. The item order is that of moduleCatalog.modules, whatever the order of the
// definitions.
TalvarisCatalogSnapshot TalvarisCatalogProjection::project(
    const std::vector<CommercialModuleDefinition>& definitions,
    const ModuleCatalogSnapshot& moduleCatalog) const {
  std::set<std::string> presetKeys;
  for (const ModulePresetCatalogEntry& preset : moduleCatalog.presets)
    presetKeys.insert(preset.presetKey.value());
  // Gathers every clashing key before throwing, so one failure names them all, as in "costs,
  // devices".
  std::string both;
  for (const ModuleCatalogEntry& module : moduleCatalog.modules) {
    if (!presetKeys.contains(module.moduleKey.value())) continue;
    both += (both.empty() ? "" : ", ") + module.moduleKey.value();
  }
  if (!both.empty()) {
    throw ReadFailure("keyBothModuleAndPreset", both);
  }
  // The map holds pointers into the definitions argument, which stays unchanged during the call;
  // the matched definitions are copied into the items, so the snapshot keeps no pointer to it.
  std::map<std::string, const CommercialModuleDefinition*> byKey;
  for (const CommercialModuleDefinition& definition : definitions) {
    // emplace leaves the first entry in place and reports false for a repeated key. Throwing
    // avoids silently picking one of two definitions.
    if (!byKey.emplace(definition.moduleKey, &definition).second) {
      throw ReadFailure("duplicateCommercialKey", definition.moduleKey);
    }
  }
  std::vector<TalvarisModuleCatalogItem> items;
  items.reserve(moduleCatalog.modules.size());
  for (const ModuleCatalogEntry& module : moduleCatalog.modules) {
    auto found = byKey.find(module.moduleKey.value());
    // A module without a definition stays in the list with an empty optional. A definition whose
    // key matches no module is never looked up and so does not appear.
    items.push_back({module, found == byKey.end()
                                 ? std::nullopt
                                 : std::optional<CommercialModuleDefinition>(*found->second)});
  }
  return TalvarisCatalogSnapshot(moduleCatalog, std::move(items));
}

const kit::Provider<TalvarisCatalogProjection> talvarisCatalogProjectionProvider =
    kit::Provider<TalvarisCatalogProjection>([](kit::Ref&) {
      return TalvarisCatalogProjection{};
    }).named("talvarisCatalogProjectionProvider");

const kit::Provider<std::shared_ptr<const ModuleCatalogProjection>> talvarisModuleCatalogProjectionProvider =
    kit::Provider<std::shared_ptr<const ModuleCatalogProjection>>([](kit::Ref& ref) {
      std::shared_ptr<const PlatformComposition> composition = ref.watch(talvarisPlatformCompositionProvider);
      // Both registries come from the one watched composition, so modules and presets are taken
      // from the same set.
      return std::make_shared<const ModuleCatalogProjection>(composition->moduleRegistry(),
                                                             composition->modulePresetRegistry());
    }).named("talvarisModuleCatalogProjectionProvider");

const kit::FutureProvider<std::optional<ModuleCatalogSnapshot>> currentTalvarisModuleCatalogProvider =
    kit::FutureProvider<std::optional<ModuleCatalogSnapshot>>(buildModuleCatalog)
        .named("currentTalvarisModuleCatalogProvider")
        .autoDispose();

// Depends on currentTalvarisModuleCatalogProvider through its future, so a failure there also
// fails this catalogue.
const kit::FutureProvider<std::optional<TalvarisCatalogSnapshot>> currentTalvarisCatalogProvider =
    kit::FutureProvider<std::optional<TalvarisCatalogSnapshot>>(buildCatalog)
        .named("currentTalvarisCatalogProvider")
        .autoDispose();

}  // namespace talvaris::module_catalog
