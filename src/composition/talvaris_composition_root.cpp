// The product's composition root.
#include "src/composition/talvaris_composition_root.h"

#include "kit/async/helpers.h"
#include "kit/backend/client.h"
#include "kit/backend/secret_store_session_storage.h"
#include "kit/os/clipboard.h"
#include "kit/os/file_picker.h"
#include "kit/os/preferences.h"
#include "kit/os/secret_store.h"
#include "kit/os/url_launcher.h"
#include "kit/router/router.h"
#include "kit/time/clock.h"
#include "src/app/acting_context_session_binders.h"
#include "src/app/cmms_app.h"
#include "src/composition/adapters/organization_store_bindings.h"
#include "src/composition/talvaris_navigation_groups.h"
#include "src/composition/talvaris_product_modules.h"
#include "src/composition/talvaris_session_home.h"
#include "src/composition/talvaris_tools_extension.h"
#include "src/core/app_lifecycle_provider.h"
#include "src/core/backend_client_provider.h"
#include "src/core/platform_port_providers.h"
#include "src/core/svg_renderer_provider.h"
#include "src/identity/session_providers.h"
#include "src/l10n/public_locale_controller.h"
#include "src/modules/customer_portal/logic/customer_portal_sections.h"
#include "src/modules/customer_portal/ui/customer_portal_section_slot.h"
#include "src/modules/customers/ui/customer_card_contributions.h"
#include "src/modules/devices/ui/device_details_sections.h"
#include "src/organizations/talvaris_module_access.h"
#include "src/platform/platform_composition.h"
#include "src/platform/platform_composition_providers.h"
#include "src/platform/platform_system_role_source.h"
#include "src/platform/talvaris_extension.h"
#include "src/shared/controls/shared_navigation.h"
#include "src/shared/controls/unopened_address.h"
#include "src/tools/it_utilities/it_utility_definitions.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"
#include "src/tools/platform/catalogue/talvaris_tools_catalog_page.h"
#include "src/workspace/app_router.h"
#include "src/workspace/platform_owner_home_page.h"

namespace talvaris {

// The product's usual entry point: it hands the ports and the product's module list to the other
// overload, which takes any list.
std::shared_ptr<const TalvarisCompositionRoot> TalvarisCompositionRoot::create(TalvarisPlatformPorts ports) {
  return create(std::move(ports), talvarisProductModules());
}

// Builds the root in a fixed order, because each step reads something that is later moved away:
// the extensions come from the modules, the tools extension reads the ports, and the platform is
// made from the finished extension list. The moves into the constructor come last.
std::shared_ptr<const TalvarisCompositionRoot> TalvarisCompositionRoot::create(
    TalvarisPlatformPorts ports, std::vector<ModuleEntry> modules) {
  std::vector<std::shared_ptr<const TalvarisExtension>> extensions = moduleDefinitionsOf(modules);
  // Appended after the modules' definitions, so the platform receives the tools extension last. It
  // is not part of the module list and adds no ModuleEntry.
  extensions.push_back(talvarisToolsExtension(ports));
  auto platform = PlatformComposition::fromExtensions(extensions);
  return std::shared_ptr<const TalvarisCompositionRoot>(new TalvarisCompositionRoot(
      std::move(ports), std::move(modules), std::move(extensions), std::move(platform)));
}

// Without a secret store the result is null, and the failure callback is dropped without being
// called. Otherwise both are moved into the storage, which then reports through that callback.
std::shared_ptr<kit::backend::SessionStorage> TalvarisCompositionRoot::sessionStorage(
    std::shared_ptr<kit::SecretStore> secrets,
    std::function<void(const kit::backend::SessionStorageFailure&)> onFailure) {
  if (!secrets) return nullptr;
  return std::make_shared<kit::backend::SecretStoreSessionStorage>(std::move(secrets), std::move(onFailure));
}

// Covers the modules' definitions only. The tools extension needs the ports and is added in
// create, so this list is one shorter than the one the platform is built from.
std::vector<std::shared_ptr<const TalvarisExtension>> talvarisProductExtensions() {
  return moduleDefinitionsOf(talvarisProductModules());
}

// Builds the customer, device and customer portal registries from the modules' slot contributions
// and throws the results away. The construction is the check: an error raised while a registry is
// built surfaces during composition, before a page asks for it.
void checkSlotRegistries(const std::vector<ModuleEntry>& modules, const ModuleRegistry& registry,
                         std::shared_ptr<kit::backend::Client> backend) {
  // Collected once and shared by the three registries, so they are all checked against the same
  // contributions.
  const std::shared_ptr<const ModuleSlotContributions> slots = slotContributionsOf(modules);
  (void)customers::buildCustomerModuleActionRegistry(
      customers::customerCardActionsOf(*slots, std::move(backend)), registry);
  (void)devices::DeviceDetailsSectionRegistry(slots->of(devices::deviceDetailsSectionsSlot), registry);
  (void)customer_portal::CustomerPortalSectionRegistry(slots->of(customer_portal::customerPortalSectionsSlot),
                                                       registry);
}

// Turns the root into the overrides a provider container is built with. The platform's own
// bindings come first, then the pages and tabs gathered from the modules, the organization stores,
// the modules' own bindings, and last the ports that are present. A port left null adds no
// override, so its provider keeps its own definition.
std::vector<kit::Override> talvarisProductProviderOverrides(const TalvarisCompositionRoot& root) {
  const TalvarisPlatformPorts& ports = root.ports();
  std::vector<kit::Override> overrides{
      talvarisPlatformCompositionProvider.overrideWithValue(root.platform()),
      appSettingsProvider.overrideWithValue(ports.settings),
      currentSessionIdentityProvider.overrideWith(projectCurrentSessionIdentity),
      currentTalvarisModuleAccessOverride(),
      talvarisNavigationGroupsProvider.overrideWithValue(talvarisProductNavigationGroups()),
      authenticatedSessionHomeProvider.overrideWithValue(
          AuthenticatedHomeBuilder([](const std::string&) { return kit::ui::make<TalvarisSessionHome>(); })),
      appNavigateToLocationProvider.overrideWith([](kit::Ref& ref) {
        // The router is read once, when the provider is built, and the returned function holds it
        // by shared pointer. Later calls need no ref and cannot outlive the router.
        std::shared_ptr<kit::router::Router> router = ref.read(appRouterProvider);
        return std::function<void(const std::string&)>(
            [router](const std::string& location) { router->go(location); });
      }),
      appPushLocationProvider.overrideWith([](kit::Ref& ref) {
        std::shared_ptr<kit::router::Router> router = ref.read(appRouterProvider);
        // The push completes when the opened page is popped. This form does not wait for that:
        // spawn starts it and the caller goes on at once.
        return std::function<void(const std::string&)>(
            [router](const std::string& location) { kit::spawn(pushAndAwaitPop(router, location)); });
      }),
      // Lists open details on top of themselves and reload once they close.
      appPushLocationUntilClosedProvider.overrideWith([](kit::Ref& ref) {
        std::shared_ptr<kit::router::Router> router = ref.read(appRouterProvider);
        // The same push as above, but its future goes back to the caller, which can wait for the
        // page to close and then reload.
        return std::function<kit::Future<void>(const std::string&)>(
            [router](const std::string& location) { return pushAndAwaitPop(router, location); });
      }),
      // A new person starts at the workspace's home, not on the page the previous one left open.
      authenticatedSessionBoundaryHookProvider.overrideWith([](kit::Ref& ref) {
        std::shared_ptr<kit::router::Router> router = ref.read(appRouterProvider);
        // The profile id is ignored: whoever signs in, the router goes to "/".
        return AuthenticatedSessionBoundaryHook([router](const ProfileId&) { router->go("/"); });
      }),
      appGoBackProvider.overrideWith([](kit::Ref& ref) {
        std::shared_ptr<kit::router::Router> router = ref.read(appRouterProvider);
        return std::function<bool()>([router] {
          // With nothing to pop the router is left alone and false tells the caller that no step
          // back was made, so it can choose another way out.
          if (!router->canPop()) return false;
          router->pop();
          return true;
        });
      }),
  };
  // A reference into the root, used only within this call. The overrides below are built from it
  // before the function returns.
  const std::vector<ModuleEntry>& modules = root.modules();
  // Runs before any module binding is added, so a faulty slot contribution stops the composition
  // here and no override list is returned. The backend is passed on even when it is null, as it is
  // for a root made without ports.
  checkSlotRegistries(modules, *root.platform()->moduleRegistry(), ports.backend);
  overrides.push_back(workspacePageRegistryProvider.overrideWithValue(workspaceRoutesOf(modules)));
  overrides.push_back(organizationExtensionSectionsProvider.overrideWithValue(extensionSectionsOf(modules)));
  overrides.push_back(platformOwnerHomeTabsProvider.overrideWithValue(platformOwnerTabsOf(modules)));
  // The organization's numbering and file budget over the backend.
  for (kit::Override& o : organizationStoreBindings()) overrides.push_back(std::move(o));
  // The modules receive the whole set of ports through their context, so a module's binding can
  // depend on which ports are there.
  for (kit::Override& o : moduleBindingsOf(modules, ModuleContext{.ports = ports}))
    overrides.push_back(std::move(o));
  // The client and the role source built on it are bound together or not at all. Both share the
  // one client, and with it the same session.
  if (ports.backend) {
    overrides.push_back(backendClientProvider.overrideWithValue(ports.backend));
    overrides.push_back(
        platformSystemRoleSourceProvider.overrideWithValue(std::shared_ptr<PlatformSystemRoleSource>(
            std::make_shared<SupabasePlatformSystemRoleSource>(ports.backend))));
  }
  overrides.push_back(talvarisToolsCatalogProvider.overrideWith([](kit::Ref& ref) {
    // Watches the tool registry instead of reading it once, so the catalogue is projected again
    // when the registry changes.
    return projectTalvarisToolsCatalog(ref.watch(talvarisToolRegistryProvider)->tools());
  }));
  // The IT utilities are not registered: the catalogue searches their words and the history leaves them out.
  overrides.push_back(
      itUtilitySearchAliasesProvider.overrideWithValue(it_utilities::itUtilitySearchAliases()));
  overrides.push_back(itUtilityKeysProvider.overrideWithValue(it_utilities::itUtilityKeys()));
  // From here on each port is bound only if it was supplied. The settings above differ: they are
  // bound in every case.
  if (ports.http) overrides.push_back(appHttpClientProvider.overrideWithValue(ports.http));
  if (ports.preferences) overrides.push_back(localPreferencesProvider.overrideWithValue(ports.preferences));
  if (ports.secrets) overrides.push_back(appSecretStoreProvider.overrideWithValue(ports.secrets));
  // An address the platform cannot open (no browser) shows in a dialog with a copy button.
  if (ports.urlLauncher)
    overrides.push_back(appUrlLauncherProvider.overrideWith([inner = ports.urlLauncher](kit::Ref& ref) {
      // The capture holds its own shared copy of the launcher, so the wrapper does not depend on
      // the root's ports staying alive. The ref passed along is the one of the provider being
      // built.
      return shared::controls::reportingUrlLauncher(inner, ref);
    }));
  if (ports.clock) overrides.push_back(appClockProvider.overrideWithValue(ports.clock));
  if (ports.clipboard) overrides.push_back(appClipboardProvider.overrideWithValue(ports.clipboard));
  if (ports.filePicker) overrides.push_back(appFilePickerProvider.overrideWithValue(ports.filePicker));
  if (ports.lifecycle) overrides.push_back(appLifecycleProvider.overrideWithValue(ports.lifecycle));
  if (ports.svgRenderer) overrides.push_back(appSvgRendererProvider.overrideWithValue(ports.svgRenderer));
  return overrides;
}

}  // namespace talvaris
