// Fixed providers for the settings screens' tests and screenshots (tests only): an owner (or another role)
// in "org-1", the module registry and resolution of a small workshop, and settings and billing controllers
// that hold a given state without any backend; the directory's entry of "org-1" with its logo, and a logo
// source the test answers.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "src/modules/organization_settings/ui/billing_profile_controller.h"
#include "src/modules/organization_settings/ui/service_company_settings_controller.h"
#include "src/organizations/active_organization_selector_options.h"
#include "src/organizations/current_organization_module_resolution.h"
#include "src/organizations/logo/organization_logo_providers.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_key_catalog.h"
#include "src/platform/organization_module_effective_resolution.h"
#include "src/platform/platform_composition_providers.h"
#include "src/platform/texts/module_display_names.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::organization_settings {

// Assembles one consistent set of provider overrides around "org-1", so that settings screens can
// run without a backend. The two fixed controllers replace build() and answer from a stored state
// instead of loading. settingsFakeOverrides() takes the modules from settingsWorkshopRegistry()
// and uses that same registry for the module states and for the resolver, so the two agree on the
// keys. The logo source is shared by pointer: a test keeps the fixture, lets the screen work, then
// reads the recorded calls.
class FixedSettingsController final : public ServiceCompanySettingsController {
 public:
  // The base gets a null dependency, since build() answers from the fixed state alone.
  explicit FixedSettingsController(ServiceCompanySettingsState state)
      : ServiceCompanySettingsController(nullptr), fixed_(std::move(state)) {}
  ServiceCompanySettingsState build() override { return fixed_; }

 private:
  ServiceCompanySettingsState fixed_;
};

// Keeps the real rule for who may see a profile and replaces only the loading step.
class FixedBillingProfileController final : public BillingProfileController {
 public:
  explicit FixedBillingProfileController(std::optional<ServiceCompanyBillingProfile> profile)
      : BillingProfileController(nullptr), profile_(std::move(profile)) {}
  // The context is read once and not listened to, and no refresh is queued, unlike in the real
  // build().
  BillingProfileState build() override {
    BillingProfileState state =
        billingProfileBaseState(ref().read(activeOrganizationContextSnapshotProvider));
    // Only an owner's snapshot starts as loading, so only an owner gets the profile. With the role
    // "member" the state stays forbidden and carries no profile. An owner with no profile given
    // ends as loaded with none, which means no profile yet.
    if (state.status == BillingProfileStatus::loading) {
      state.status = BillingProfileStatus::loaded;
      state.profile = profile_;
    }
    return state;
  }

 private:
  std::optional<ServiceCompanyBillingProfile> profile_;
};

// Records the logo calls; each is answered by the test's function (none: a failure).
class FakeOrganizationLogoSource final : public OrganizationLogoSource {
 public:
  // One record serves uploads and removals; a removal leaves the bytes empty.
  struct Upload {
    OrganizationId organizationId;
    std::int64_t expectedVersion = 0;
    std::string bytes;
  };
  kit::Future<std::string> read(OrganizationId, OrganizationLogoReference logo) override {
    // Recorded before the answer is chosen, so a failed read is counted as well.
    reads.push_back(logo);
    // The error travels in the returned future and is not thrown from the call, so the caller
    // meets it where it awaits.
    if (!bytes) return kit::Future<std::string>::failed(std::make_exception_ptr(kit::StateError("no logo")));
    return kit::Future<std::string>::ready(*bytes);
  }
  kit::Future<OrganizationLogoReference> upload(OrganizationId organizationId, std::int64_t expectedVersion,
                                                std::string image) override {
    // The call is recorded first, so a test sees it even while the future from onUpload is still
    // pending.
    uploads.push_back({organizationId, expectedVersion, image});
    if (onUpload) return onUpload(expectedVersion);
    // The default answer moves the version on by one: an upload expecting version 4 returns asset
    // "a-2" at version 5.
    return kit::Future<OrganizationLogoReference>::ready(
        OrganizationLogoReference{OrganizationLogoAssetId::require("a-2"), expectedVersion + 1});
  }
  kit::Future<void> remove(OrganizationId organizationId, std::int64_t expectedVersion) override {
    removes.push_back({organizationId, expectedVersion, {}});
    return onRemove ? onRemove() : kit::Future<void>::ready();
  }
  // None makes every read fail; a set value is returned for whichever logo is asked for.
  std::optional<std::string> bytes;
  // None: the write succeeds at once.
  std::function<kit::Future<OrganizationLogoReference>(std::int64_t expectedVersion)> onUpload;
  // None: the removal succeeds at once.
  std::function<kit::Future<void>()> onRemove;
  std::vector<OrganizationLogoReference> reads;
  std::vector<Upload> uploads;
  std::vector<Upload> removes;
};

// Copies of a fixture share one source, so the test can pass the fixture by value and still see
// the calls on its own copy. Each newly made fixture gets a source of its own.
struct SettingsLogoFixture {
  std::optional<OrganizationLogoReference> logo{};
  std::int64_t logoVersion = 0;
  std::shared_ptr<FakeOrganizationLogoSource> source = std::make_shared<FakeOrganizationLogoSource>();
};

// The dependencies form a chain: maintenance needs devices, and devices needs customers. Devices
// also works with inventory optionally, and rentals stands alone, so a screen can show mandatory,
// optional and absent dependents.
inline std::shared_ptr<const ModuleRegistry> settingsWorkshopRegistry() {
  // The key serves twice, as the module's key and to look up its display name key, so it must be
  // one the name catalog knows.
  auto def = [](const std::string& key, std::vector<ModuleKey> deps = {},
                std::vector<ModuleKey> optional = {}) -> std::shared_ptr<const TalvarisModule> {
    return std::make_shared<const TalvarisModuleDefinition>(
        displayNameKeyForModuleKey(key), ModuleKey(key),
        TalvarisModuleDefinition::Options{.dependencies = OrderedKeySet<ModuleKey>(deps),
                                          .optionalIntegrationKeys = OrderedKeySet<ModuleKey>(optional),
                                          .preferenceWritable = true});
  };
  return std::make_shared<const ModuleRegistry>(std::vector<std::shared_ptr<const TalvarisModule>>{
      def("customers"), def("devices", {module_keys::customers()}, {module_keys::inventory()}),
      def("maintenance", {module_keys::devices()}), def("inventory"), def("rentals")});
}

// Gives a partly filled profile: postal code and city are set, but no street line.
inline ServiceCompanyBillingProfile settingsDemoBillingProfile() {
  ServiceCompanyBillingProfile profile{.serviceCompanyId = OrganizationId::require("org-1")};
  profile.legalName = "Serwis Północ sp. z o.o.";
  profile.taxNumber = "5260250274";
  profile.billingEmail = "faktury@serwis-polnoc.pl";
  profile.billingPhone = "+48 22 123 45 67";
  profile.contactName = "Anna Kowalska";
  profile.postalCode = "00-950";
  profile.city = "Warszawa";
  profile.countryCode = "PL";
  return profile;
}

// `preferenceOff`: modules whose recorded preference is off.
inline std::vector<kit::Override> settingsFakeOverrides(
    const std::string& role = "owner", std::set<std::string> preferenceOff = {"rentals"},
    std::optional<std::string> updatingModuleKey = std::nullopt,
    const kit::StateProvider<std::optional<PlatformContext>>* context = nullptr,
    SettingsLogoFixture logo = {}) {
  auto registry = settingsWorkshopRegistry();
  std::vector<OrganizationEnvironmentModuleState> states;
  // One state for each registered module; a key in preferenceOff that the registry lacks has no
  // effect.
  for (const auto& module : registry->modules()) {
    OrganizationEnvironmentModuleState state;
    state.moduleKey = module->key().value();
    state.commerciallyEntitled = true;
    state.configurationEntitled = false;
    state.isConfigured = true;
    // A preference counts as recorded only when it is off. With the default set, rentals is
    // recorded and disabled, while customers is unrecorded and enabled.
    state.preferenceRecorded = preferenceOff.contains(state.moduleKey);
    state.preferenceEnabled = !preferenceOff.contains(state.moduleKey);
    states.push_back(state);
  }
  const OrganizationModuleResolutionSnapshot snapshot(
      OrganizationId::require("org-1"), OrganizationModuleAssignmentKind::commercial, false, true, states);
  ServiceCompanySettingsState settings;
  settings.isLoading = false;
  settings.updatingModuleKey = updatingModuleKey;
  // Used only when no context provider is passed.
  const PlatformContext opened =
      testing::OrganizationContextTestWorld::context(testing::testOrganization("org-1"), role);
  // With a context provider the active context follows it, so a test can switch the context while
  // the screen is open; the role then reaches only the selector's membership. The provider is held
  // by a plain pointer and must outlive these overrides.
  return {
      context ? activeOrganizationPlatformContextProvider.overrideWith(
                    [context](kit::Ref& ref) { return ref.watch(*context); })
              : activeOrganizationPlatformContextProvider.overrideWithValue(opened),
      platformContextResolutionStateProvider.overrideWithValue(
          ResolvedPlatformContextState{PlatformContextSignedOut{}}),
      talvarisModuleRegistryProvider.overrideWithValue(registry),
      currentOrganizationModuleResolutionProvider.overrideWith(
          [registry,
           snapshot](kit::Ref& ref) -> kit::Future<std::optional<CurrentOrganizationModuleResolutionRead>> {
            // Watched so that the read below carries the epoch of the current context. The module
            // snapshot stays that of "org-1" whatever the context is.
            const auto context = ref.watch(activeOrganizationContextSnapshotProvider);
            const OrganizationModuleEffectiveResolver resolver(registry);
            return kit::Future<std::optional<CurrentOrganizationModuleResolutionRead>>::ready(
                CurrentOrganizationModuleResolutionRead{context.epoch, snapshot,
                                                        resolver.resolve({}, snapshot)});
          }),
      serviceCompanySettingsControllerProvider.overrideWith(
          [settings](kit::Ref&) { return std::make_shared<FixedSettingsController>(settings); }),
      billingProfileControllerProvider.overrideWith([](kit::Ref&) {
        return std::make_shared<FixedBillingProfileController>(settingsDemoBillingProfile());
      }),
      currentActiveOrganizationSelectorOptionsProvider.overrideWith(
          [logo, role](kit::Ref&) -> kit::Future<std::vector<ActiveOrganizationSelectorOption>> {
            OrganizationPublicIdentity identity{OrganizationId::require("org-1"), "Serwis Północ", logo.logo,
                                                logo.logoVersion, true};
            // The role must be a wire name that membershipRoleFromWire accepts, because its result
            // is unwrapped at once.
            OrganizationMembership membership{OrganizationId::require("org-1"),
                                              membershipRoleFromWire(role).value(), true};
            return kit::Future<std::vector<ActiveOrganizationSelectorOption>>::ready(
                std::vector<ActiveOrganizationSelectorOption>{{identity, membership}});
          }),
      organizationLogoSourceProvider.overrideWithValue(std::shared_ptr<OrganizationLogoSource>(logo.source))};
}

}  // namespace talvaris::organization_settings
