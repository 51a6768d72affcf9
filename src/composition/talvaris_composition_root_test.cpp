// The composition root's bindings of the signed-in shell: the groups, the signed-in home, the workspace's
// pages and navigation, the lifecycle port; the modules' registration point; and the session storage the
// start-up hands the backend client.
#include "src/composition/talvaris_composition_root.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"
#include "src/tools/platform/catalogue/talvaris_tools_catalog_page.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/async/helpers.h"
#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/secret_store_session_storage.h"
#include "kit/backend/session_storage.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/media/svg_renderer.h"
#include "kit/os/testing/fake_clipboard.h"
#include "kit/os/testing/fake_file_picker.h"
#include "kit/os/testing/fake_platform_state.h"
#include "kit/os/testing/fake_secret_store.h"
#include "kit/os/testing/fake_url_launcher.h"
#include "kit/os/testing/in_memory_preferences.h"
#include "kit/router/router.h"
#include "kit/time/clock.h"
#include "kit/ui/basic_layout.h"
#include "src/app/acting_context_session_binders.h"
#include "src/app/cmms_app.h"
#include "src/composition/talvaris_product_modules.h"
#include "src/composition/talvaris_tools_extension.h"
#include "src/composition/testing/product_root.h"
#include "src/core/app_lifecycle_provider.h"
#include "src/core/app_settings_providers.h"
#include "src/core/app_user.h"
#include "src/core/backend_client_provider.h"
#include "src/core/platform_port_providers.h"
#include "src/core/svg_renderer_provider.h"
#include "src/identity/account_settings_repository.h"
#include "src/identity/current_platform_identity_provider.h"
#include "src/identity/session_providers.h"
#include "src/l10n/public_locale_controller.h"
#include "src/modules/devices/ui/devices_page.h"
#include "src/modules/invitations/ui/invitation_acceptance_gate.h"
#include "src/modules/organization_settings/organization_settings_bindings.h"
#include "src/modules/organization_settings/ui/organization_file_budget_editor.h"
#include "src/modules/organization_settings/ui/service_company_settings_controller.h"
#include "src/modules/personal_account/ui/personal_account_ports.h"
#include "src/navigation/talvaris_navigation.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/platform_system_role_source.h"
#include "src/shared/controls/shared_navigation.h"
#include "src/testing/organization_context_test_world.h"
#include "src/testing/test_world.h"
#include "src/tools/platform/catalogue/talvaris_tools_page.h"
#include "src/tools/platform/sdk/tool_files.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_launch_services.h"
#include "src/tools/platform/sdk/tool_registry.h"
#include "src/workspace/app_router.h"

namespace talvaris {
namespace {

using personal_account::PersonalAccountHostedPages;
using personal_account::personalAccountHostedPagesProvider;
using personal_account::PersonalToolsCatalogRequest;

// The steps share one container and one router, so each location check depends on the page the
// step before left open. The order matters: the devices list is the bottom page that both later
// pushes return to.
TEST(TalvarisCompositionRoot, BindsTheSignedInShell) {
  kit::ManualEventLoop loop;
  // Kept in a variable so that the provider can be compared with this very object further down; a
  // second fake of the same type would not be equal.
  auto lifecycle = std::make_shared<kit::testing::FakePlatformState>();
  auto root = TalvarisCompositionRoot::create(TalvarisPlatformPorts{.lifecycle = lifecycle});
  kit::ProviderContainer container(talvarisProductProviderOverrides(*root));
  const std::vector<TalvarisNavigationGroup>& groups = container.read(talvarisNavigationGroupsProvider);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].key, "machine_service");
  EXPECT_EQ(groups[1].key, "my_resources");
  EXPECT_TRUE(static_cast<bool>(container.read(authenticatedSessionHomeProvider)));
  EXPECT_EQ(container.read(appLifecycleProvider), lifecycle);
  // Shared controls reach the workspace router.
  container.read(appNavigateToLocationProvider)("/devices?ownership=owned");
  EXPECT_EQ(container.read(appRouterProvider)->location(), "/devices?ownership=owned");
  // The devices list opens details on top of itself and waits until they close.
  EXPECT_FALSE(container.read(appGoBackProvider)());
  // The going back above returns false because the list is the sole page, with nothing under it to
  // return to. The future of this push stands for the time the details stay open: it completes
  // when they are popped, not when they are shown.
  kit::Future<void> details = container.read(devices::devicesPushLocationProvider)("/devices/d-1");
  // Queued work has to run before the future is checked. Without this, "not ready" would hold
  // simply because nothing had run yet, and would say nothing about waiting for the page to close.
  loop.runUntilIdle();
  EXPECT_EQ(container.read(appRouterProvider)->location(), "/devices/d-1");
  EXPECT_FALSE(details.isReady());
  // With the details on top of the list there is a page to pop, so the same call now returns true.
  // The waiting side resumes through the loop, which is why readiness is checked after another
  // run.
  EXPECT_TRUE(container.read(appGoBackProvider)());
  loop.runUntilIdle();
  EXPECT_TRUE(details.isReady());
  EXPECT_EQ(container.read(appRouterProvider)->location(), "/devices?ownership=owned");
  // Pages such as the settings open the extensions on top of themselves.
  container.read(appPushLocationProvider)("/extensions");
  // A depth of 2 is the devices list plus the extensions. The location alone could not tell a push
  // from a replacement; the depth can, and going back must then show the list with its query
  // intact.
  EXPECT_EQ(container.read(appRouterProvider)->depth(), 2u);
  EXPECT_EQ(container.read(appRouterProvider)->location(), "/extensions");
  EXPECT_TRUE(container.read(appGoBackProvider)());
  loop.runUntilIdle();
  EXPECT_EQ(container.read(appRouterProvider)->location(), "/devices?ownership=owned");
}

// A clock that stands still: a port of its own to tell apart.
class StoppedClock final : public kit::Clock {
 public:
  // The instant is fixed, but the test that uses this clock compares the object's address and
  // never reads the time.
  kit::DateTime now() const override { return kit::DateTime::local(2026, 3, 1); }
};

// A renderer that draws nothing: a port of its own to tell apart.
class BlankSvgRenderer final : public kit::media::SvgRenderer {
 public:
  // The three overrides return value-initialised results, which is enough here: the renderer is
  // compared by address and nothing is drawn with it.
  kit::media::SvgSize intrinsicSize(const std::string&) override { return {}; }
  kit::media::Image render(const std::string&, int, int) override { return {}; }
  kit::media::Image renderWindow(const std::string&, int, int, const kit::media::SvgPlacement&) override {
    return {};
  }
};

// Every port the executable hands the root reaches the screens and stores through its provider, as the
// very object given: a port left unbound fails only where a screen first reads it, far from start-up.
TEST(TalvarisCompositionRoot, BindsEveryPlatformPortItIsGiven) {
  kit::ManualEventLoop loop;
  // This fake sits behind the backend client, while the http port gets a separate one. If both
  // were the same object, the http row could not tell the port itself from the client's transport.
  auto fake = std::make_shared<kit::backend::testing::FakeBackend>();
  TalvarisPlatformPorts ports{
      .http = std::make_shared<kit::backend::testing::FakeBackend>(),
      .preferences = std::make_shared<kit::testing::InMemoryPreferences>(),
      .secrets = std::make_shared<kit::testing::FakeSecretStore>(),
      .clock = std::make_shared<StoppedClock>(),
      .urlLauncher = std::make_shared<kit::testing::FakeUrlLauncher>(),
      .clipboard = std::make_shared<kit::testing::FakeClipboard>(),
      .filePicker = std::make_shared<kit::testing::FakeFilePicker>(),
      .lifecycle = std::make_shared<kit::testing::FakePlatformState>(),
      .backend = kit::backend::Client::create(fake->config(), fake),
      .svgRenderer = std::make_shared<BlankSvgRenderer>(),
      .settings = AppSettings{.webAppHost = "app.talvaris.test", .appWebUrl = "https://app.talvaris.test"}};
  // The ports are passed by value, so `ports` keeps its own shared pointers to the same objects.
  // The rows below compare against those, and they stay valid for the whole test.
  auto root = TalvarisCompositionRoot::create(ports);
  kit::ProviderContainer container(talvarisProductProviderOverrides(*root));
  // Pointers to void let ports of unrelated types share one table. The conversion keeps the
  // address of the pointer's own type, so in a row for an object with several bases the provider
  // and the port must hold the same interface type. `bound` is a function rather than a value so
  // that the read happens inside the loop's try block, not while the table is being built.
  struct Row {
    const char* port;
    std::function<const void*()> bound;
    const void* given;
  };
  const std::vector<Row> rows{
      {"http", [&] { return container.read(appHttpClientProvider).get(); }, ports.http.get()},
      {"preferences", [&] { return container.read(localPreferencesProvider).get(); },
       ports.preferences.get()},
      {"secrets", [&] { return container.read(appSecretStoreProvider).get(); }, ports.secrets.get()},
      {"clock", [&] { return container.read(appClockProvider).get(); }, ports.clock.get()},
      {"clipboard", [&] { return container.read(appClipboardProvider).get(); }, ports.clipboard.get()},
      {"file picker", [&] { return container.read(appFilePickerProvider).get(); }, ports.filePicker.get()},
      {"lifecycle", [&] { return container.read(appLifecycleProvider).get(); }, ports.lifecycle.get()},
      {"backend", [&] { return container.read(backendClientProvider).get(); }, ports.backend.get()},
      {"svg renderer", [&] { return container.read(appSvgRendererProvider).get(); }, ports.svgRenderer.get()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.port);
    // Reading an unbound provider throws kit::StateError. Catching it here turns it into a failure
    // of this row under its port's name, and the remaining rows are still checked; otherwise the
    // first unbound port would hide the others.
    try {
      EXPECT_EQ(row.bound(), row.given);
    } catch (const kit::StateError& unbound) {
      ADD_FAILURE() << unbound.what();
    }
  }
  EXPECT_EQ(container.read(appSettingsProvider), ports.settings);
  // The URL launcher is the given one behind the notice of addresses no browser opened.
  auto given = std::static_pointer_cast<kit::testing::FakeUrlLauncher>(ports.urlLauncher);
  // This port has no row in the table because the provider returns a wrapper, whose address
  // differs from the given launcher's. The test goes through a launch instead: the given fake must
  // record the address, and its result must come back through the wrapper.
  kit::Future<bool> launched = container.read(appUrlLauncherProvider)
                                   ->launch("https://app.talvaris.test/help", kit::LaunchTarget::newWindow);
  loop.runUntilIdle();
  ASSERT_TRUE(launched.isReady());
  EXPECT_TRUE(launched.value());
  // Asserted rather than expected, because the next line indexes the first entry. Exactly one
  // entry also shows that the wrapper does not launch an address twice.
  ASSERT_EQ(given->launched().size(), 1u);
  EXPECT_EQ(given->launched()[0].url, "https://app.talvaris.test/help");
}

// The workspace router lives for the whole run; a change of the signed-in person starts it at its home, so
// that nobody lands on the page the previous person left open.
TEST(TalvarisCompositionRoot, ANewPersonStartsAtTheWorkspacesHome) {
  struct Case {
    const char* name;
    std::vector<std::optional<std::string>> next;  // the people signed in after p1 (none: signed out)
    const char* location;
  };
  // In the third row the person ends as "p1", the same as at the start, yet the signed-out step
  // between counts as a change and leads to "/". In the fourth row "p1" follows "p1" directly, so
  // the open page "/extensions" stays.
  const std::vector<Case> cases = {
      {"another person signs in", {"p2"}, "/"},
      {"the person signs out", {std::nullopt}, "/"},
      {"the person signs out and in again", {std::nullopt, "p1"}, "/"},
      {"the same person again, as after a token refresh", {"p1"}, "/extensions"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ManualEventLoop loop;
    // Stands in for the session: setting its state signs a person in or out. The override captures
    // it by reference, so it has to be declared before the container and thereby outlive it.
    kit::StateProvider<std::optional<AppUser>> user([](kit::Ref&) { return std::optional<AppUser>(); });
    auto root = TalvarisCompositionRoot::create(TalvarisPlatformPorts{});
    std::vector<kit::Override> overrides = talvarisProductProviderOverrides(*root);
    // Watching, rather than reading once, is what makes each later setState reach the providers
    // that depend on the current user.
    overrides.push_back(currentUserProvider.overrideWith([&user](kit::Ref& ref) { return ref.watch(user); }));
    kit::ProviderContainer container(std::move(overrides));
    auto signIn = [&](const std::optional<std::string>& id) {
      std::optional<AppUser> next;
      // All the fields derive from the id or are constant, so signing in "p1" twice builds a new
      // object with the same values, as a token refresh would.
      if (id) next = AppUser{ProfileId::require(*id), "Ala", "Nowak", *id + "@example.com", true};
      container.read(user.notifier())->setState(next);
      loop.runUntilIdle();
    };
    // The first person is in place before the binder is read, so the binder starts from "p1" and
    // the changes it sees are those of `c.next`. The binder's value is discarded: it is read to
    // set it going.
    signIn("p1");
    (void)container.read(authenticatedUiSelectionSessionBinderProvider);
    auto router = container.read(appRouterProvider);
    // Leaves two pages open, the settings with the extensions on top. Expecting "/" therefore asks
    // for a real reset: popping one page would give "/settings?section=people".
    router->go("/settings?section=people");
    // Spawned and not awaited, since the task lasts until the extensions page is popped; waiting
    // for it here would keep the test from reaching the sign-ins.
    kit::spawn(pushAndAwaitPop(router, "/extensions"));
    loop.runUntilIdle();
    // Each sign-in runs the loop before the next one. That lets the signed-out state of the third
    // case be observed on its own; set back to back, nullopt and "p1" could pass as no change at
    // all.
    for (const std::optional<std::string>& id : c.next) signIn(id);
    EXPECT_EQ(router->location(), c.location);
  }
}

// The signed-in person's system roles come from the backend, so that the operator reaches the
// administration surface.
TEST(TalvarisCompositionRoot, ReadsThePlatformRolesOfThePersonFromTheBackend) {
  struct Case {
    const char* name;
    const char* profile;
    std::set<std::string> roles;
  };
  const Case cases[] = {
      {"the operator", "p-operator", {"platform_owner"}},
      {"an organization owner", "p-owner", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh product per case, with the table filled before the container exists, so that neither
    // cached roles nor earlier requests carry over.
    testing::ProductRoot product;
    product.backend->setTable("platform_system_role_assignments",
                              kit::Json::array({kit::Json{
                                  {"id", 1}, {"profile_id", "p-operator"}, {"role_key", "platform_owner"}}}));
    kit::ProviderContainer container(talvarisProductProviderOverrides(*product.root));
    // The table holds one row, which belongs to "p-operator". The lookup for "p-owner" must come
    // back as an empty set, so the case fails if roles are taken without regard to the profile
    // asked for.
    kit::Future<std::set<std::string>> roles =
        container.read(platformSystemRoleSourceProvider)->fetchForProfile(ProfileId::require(c.profile));
    product.loop.runUntilIdle();
    ASSERT_TRUE(roles.isReady());
    EXPECT_EQ(roles.value(), c.roles);
  }
}

TEST(WorkspacePagesOf, BindsEveryModulesPagesAndRefusesAPathBoundTwice) {
  // The test checks which paths are bound and never builds a page, so one small box serves all the
  // routes.
  auto page = [](const WorkspaceRouteArguments&) { return kit::ui::make<kit::ui::SizedBox>(1, 1); };
  std::vector<ModuleEntry> modules{
      {.name = "a", .routes = {{.route = {.path = "/devices", .gate = std::nullopt}, .page = page}}},
      {.name = "b", .routes = {{.route = {.path = "/inventory", .gate = std::nullopt}, .page = page}}}};
  auto pages = workspacePagesOf(modules);
  EXPECT_NE(pages->find("/devices"), nullptr);
  EXPECT_NE(pages->find("/inventory"), nullptr);
  // Module "c" has a name of its own but repeats the path of "a". The clash is found across
  // modules, and the whole list is refused instead of one page silently taking the other's place.
  modules.push_back(
      {.name = "c", .routes = {{.route = {.path = "/devices", .gate = std::nullopt}, .page = page}}});
  EXPECT_THROW(workspacePagesOf(modules), kit::ArgumentError);
}

// The product's route table comes from its entries: every route of the workspace's table, with the same
// gate, query defaults and details check (a module may add routes of its own).
TEST(WorkspacePagesOf, TheProductsEntriesBringEveryRouteOfTheWorkspace) {
  auto pages = workspacePagesOf(talvarisProductModules());
  // The loop goes over the workspace's table and looks each path up in the product's, not the
  // other way round. A missing or altered route fails, while an additional one from a module
  // passes unnoticed, as intended.
  for (const WorkspaceRouteDefinition& expected : organizationWorkspaceRoutes()) {
    SCOPED_TRACE(expected.path);
    const WorkspaceRouteDefinition* route = pages->findRoute(expected.path);
    // Asserted because the checks below dereference the route. A missing path ends the test here,
    // so the routes after it are not compared in that run.
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->gate, expected.gate);
    EXPECT_EQ(route->query, expected.query);
    EXPECT_EQ(route->redirectTo, expected.redirectTo);
    EXPECT_EQ(route->detail, expected.detail);
    EXPECT_EQ(route->backLocation, expected.backLocation);
  }
}

TEST(TalvarisCompositionRoot, KeepsTheSessionInTheCredentialStore) {
  kit::ManualEventLoop loop;
  // Without a store the result is null, not a storage that forgets, and the empty callback is
  // accepted. A caller has to be ready for a null storage.
  EXPECT_EQ(TalvarisCompositionRoot::sessionStorage(nullptr, {}), nullptr);
  auto secrets = std::make_shared<kit::testing::FakeSecretStore>();
  std::vector<std::string> failures;
  // The callback writes into `failures` by reference, so that vector is declared first and
  // outlives the storage that holds the callback.
  auto storage = TalvarisCompositionRoot::sessionStorage(
      secrets, [&failures](const kit::backend::SessionStorageFailure& failure) {
        failures.push_back(failure.message);
      });
  ASSERT_NE(storage, nullptr);
  // The write is asynchronous: it is spawned and the loop run before the store is inspected. The
  // value must then lie under the same key, "session", and unchanged, since a later start reads it
  // back by that key.
  kit::spawn(storage->write("session", "{\"access_token\":\"t\"}"));
  loop.runUntilIdle();
  EXPECT_EQ(secrets->peek("session"), "{\"access_token\":\"t\"}");
  EXPECT_TRUE(failures.empty());
}

TEST(TalvarisCompositionRoot, ChangesThePasswordThroughTheIdentityUserEndpoint) {
  // The world supplies the loop, the backend and the client together. The root below gets that
  // same client, so the password change runs in the session signed in here; another client would
  // have no signed-in user.
  testing::TestWorld world(testing::TestSession::backend);
  world.backend->addUser("ala@example.com", "first-password");
  auto signedIn = world.client->auth().signInWithPassword("ala@example.com", "first-password");
  world.loop.runUntilIdle();
  ASSERT_TRUE(signedIn.hasValue());
  auto root =
      TalvarisCompositionRoot::create(TalvarisPlatformPorts{.http = world.backend, .backend = world.client});
  kit::ProviderContainer container(talvarisProductProviderOverrides(*root));
  // The repository is taken from the product's bindings rather than built by hand, so the test
  // also covers the wiring between the settings and the identity client.
  auto changed = container.read(organization_settings::accountSettingsRepositoryProvider)
                     ->updatePassword("second-password");
  world.loop.runUntilIdle();
  ASSERT_TRUE(changed.isReady());
  EXPECT_FALSE(changed.hasError());
  // The recorded requests show the effect: exactly one PUT to the user endpoint. The body is
  // searched for the new password instead of being compared whole, which leaves its other fields
  // free to change.
  const auto updates = world.backend->callsTo("PUT", "/auth/v1/user");
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_NE(updates[0].body.find("second-password"), std::string::npos);
}

// An invitation opened from the personal account passes the entry gate, as one opened from its address does.
TEST(TalvarisCompositionRoot, InvitationsOfThePersonalAccountPassTheEntryGate) {
  // Runs once without material and once with an invitation address, since both ways of opening
  // must lead to the same gate.
  for (const std::optional<std::string>& material :
       {std::optional<std::string>(), std::optional<std::string>("https://app.talvaris.test/invite/abc")}) {
    SCOPED_TRACE(material.value_or("no material"));
    kit::ManualEventLoop loop;
    auto root = TalvarisCompositionRoot::create(TalvarisPlatformPorts{});
    kit::ProviderContainer container(talvarisProductProviderOverrides(*root));
    const PersonalAccountHostedPages& pages = container.read(personalAccountHostedPagesProvider);
    // Checked before the call below, so that a lost binding is reported as such and an empty
    // callable is never invoked.
    ASSERT_TRUE(static_cast<bool>(pages.invitationAcceptance));
    kit::ui::WidgetPtr page = pages.invitationAcceptance(material);
    // The cast looks at the returned widget itself, not at its children, so the gate has to be the
    // outermost widget. Wrapping it in another one would fail here.
    EXPECT_NE(dynamic_cast<const invitations::InvitationAcceptanceGate*>(page.get()), nullptr);
  }
}

TEST(PersonalAccountBindings, TheToolsEntryOpensTheToolsPageAtTheCatalogueOrTheToolShown) {
  kit::ManualEventLoop loop;
  auto root = TalvarisCompositionRoot::create(TalvarisPlatformPorts{});
  kit::ProviderContainer container(talvarisProductProviderOverrides(*root));
  const PersonalAccountHostedPages& pages = container.read(personalAccountHostedPagesProvider);
  ASSERT_TRUE(static_cast<bool>(pages.toolsCatalog));
  // No key gives "/tools", and the key "sheet_metal" gives "/tools/sheet_metal". The first pair
  // spells out its type because the element type of the braced list is deduced from it; the second
  // is converted to it.
  for (const auto& [key, path] : {std::pair<std::optional<std::string>, std::string>{std::nullopt, "/tools"},
                                  {std::string("sheet_metal"), "/tools/sheet_metal"}}) {
    SCOPED_TRACE(path);
    kit::ui::WidgetPtr page = pages.toolsCatalog(PersonalToolsCatalogRequest{.toolKey = key});
    // The pointer borrows from `page`, which owns the widget and must stay alive while the path is
    // read.
    const auto* tools = dynamic_cast<const TalvarisToolsPage*>(page.get());
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->path, path);
  }
}

TEST(TalvarisCompositionRoot, ProjectsTheToolsCatalogueFromTheRegistry) {
  kit::ManualEventLoop loop;
  auto root = TalvarisCompositionRoot::create(TalvarisPlatformPorts{});
  kit::ProviderContainer container(talvarisProductProviderOverrides(*root));
  const auto registry = container.read(talvarisToolRegistryProvider);
  const TalvarisToolsCatalog catalog = container.read(talvarisToolsCatalogProvider);
  // Without this, an empty registry and an empty catalogue would match at 0 items and the loop
  // would check nothing.
  ASSERT_FALSE(registry->tools().empty());
  // Equal sizes are required before the loop uses one index for both lists. Comparing position by
  // position also fixes the order: the catalogue must list the tools as the registry does.
  ASSERT_EQ(catalog.items->size(), registry->tools().size());
  for (std::size_t i = 0; i < registry->tools().size(); ++i) {
    EXPECT_EQ((*catalog.items)[i].key, registry->tools()[i]->manifest().key());
  }
}

// Every tool of the product reaches, through the product's bindings, the backend's execution and its engine
// where it has one, the save dialog the executable gives for its files, and (the sheet designer) the open
// dialog for its STEP import: a binding lost shows as a tool whose run or export does nothing.
TEST(TalvarisCompositionRoot, EachToolReachesItsEngineAndTheGivenDialogs) {
  kit::ManualEventLoop loop;
  auto fake = std::make_shared<kit::backend::testing::FakeBackend>();
  auto picker = std::make_shared<kit::testing::FakeFilePicker>();
  auto root = TalvarisCompositionRoot::create(
      TalvarisPlatformPorts{.preferences = std::make_shared<kit::testing::InMemoryPreferences>(),
                            .filePicker = picker,
                            .backend = kit::backend::Client::create(fake->config(), fake)});
  kit::ProviderContainer container(talvarisProductProviderOverrides(*root));
  // Maps a tool's key to the external services it must find. The other checks in the loop below,
  // such as the execution and the save dialog, apply to a tool whether or not it is listed here.
  const std::vector<std::pair<std::string, std::vector<std::string>>> engines = {
      {"dxf_to_document", {"dxf_document_engine"}},
      {"drawing_to_dxf", {"drawing_engine"}},
      {"photo_to_documentation", {"photo_engine"}},
      {"contracts_b2b", {"contract_engine", "identity_directory"}},
      {"sheet_metal", {"sheet_engine", "sheet_history", "sheet_step_picker"}},
  };
  const auto tools = container.read(talvarisToolRegistryProvider)->tools();
  // Ties the registry to the list of packages, so a tool that fails to register stops the test
  // instead of merely being skipped by the loop.
  ASSERT_EQ(tools.size(), talvarisToolPackages().size());
  for (const auto& tool : tools) {
    const std::string key = tool->manifest().key().value();
    SCOPED_TRACE(key);
    const ToolHostServices services = container.read(talvarisToolServicesProvider(tool->manifest().key()));
    EXPECT_NE(services.capabilities, nullptr) << "no execution over the backend";
    EXPECT_NE(services.personalLibrary, nullptr) << "no personal library";
    for (const auto& [engineTool, keys] : engines) {
      if (engineTool != key) continue;
      for (const std::string& service : keys) EXPECT_TRUE(services.externalServices->has(service)) << service;
    }
    // The cast gives null where the service is absent or of another type, and the comparison is
    // then skipped. That the sheet designer has the service at all is required by the table's
    // "sheet_step_picker" entry.
    if (auto open = std::dynamic_pointer_cast<ToolFilePickerService>(
            services.externalServices->find("sheet_step_picker")))
      EXPECT_EQ(open->picker(), picker);
    ASSERT_NE(services.exportPort, nullptr);
    // One picker serves all the tools and its requests add up, so the count is taken afresh for
    // each tool. After two tools have saved once each, the third starts at 2 and must reach 3.
    const std::size_t before = picker->saveRequests().size();
    kit::Future<void> saved =
        services.exportPort->save(ToolExportFile({'o', 'k'}, "text/plain", "result.txt"));
    loop.runUntilIdle();
    ASSERT_EQ(picker->saveRequests().size(), before + 1) << "the file did not reach the given save dialog";
    EXPECT_EQ(picker->saveRequests().back().suggestedName, "result.txt");
    // Answers the dialog with no chosen file. The save must still complete, because an export left
    // waiting would never return control to its tool; it also leaves no open request behind for
    // the next tool.
    picker->answerSave(std::nullopt);
    loop.runUntilIdle();
    EXPECT_TRUE(saved.isReady());
  }
}

// The sheet designer's engine is asked for the release the tool names (its engineProductVersion), every
// other engine for its tool's own release.
TEST(TalvarisCompositionRoot, EachEngineIsAskedForItsToolsRelease) {
  kit::ManualEventLoop loop;
  auto fake = std::make_shared<kit::backend::testing::FakeBackend>();
  auto root = TalvarisCompositionRoot::create(
      TalvarisPlatformPorts{.preferences = std::make_shared<kit::testing::InMemoryPreferences>(),
                            .backend = kit::backend::Client::create(fake->config(), fake)});
  kit::ProviderContainer container(talvarisProductProviderOverrides(*root));
  // Both tools run against one container and one fake, so each pass counts the calls from its own
  // starting point and looks at the latest one.
  for (const auto& [tool, engine] : std::vector<std::pair<std::string, std::string>>{
           {"sheet_metal", "sheet_engine"}, {"photo_to_documentation", "photo_engine"}}) {
    SCOPED_TRACE(tool);
    const std::shared_ptr<const TalvarisTool> made =
        container.read(talvarisToolRegistryProvider)->find(ToolKey(tool));
    ASSERT_NE(made, nullptr);
    const ToolHostServices services = container.read(talvarisToolServicesProvider(ToolKey(tool)));
    const auto service = services.externalServices->find(engine);
    ASSERT_NE(service, nullptr);
    const std::size_t before = fake->callsTo("POST", "/functions/v1/tool-products").size();
    // The future is held but its result is not examined. What matters is the request that leaves
    // for the backend, which carries the version.
    kit::Future<kit::Json> answer =
        service->invoke(kit::Json{{"operation", "preview"}},
                        ToolRunContext{.cancellation = std::make_shared<ToolCancellationToken>()});
    loop.runUntilIdle();
    const auto calls = fake->callsTo("POST", "/functions/v1/tool-products");
    ASSERT_EQ(calls.size(), before + 1);
    // The expected version is the engine's release where the tool names one, otherwise the release
    // in the tool's manifest. For "sheet_metal" that is "2.1.2", which the checks after the loop
    // pin.
    EXPECT_EQ(kit::Json::parse(calls.back().body)["productVersion"],
              kit::Json(made->engineProductVersion().value_or(made->manifest().productVersion())));
  }
  const std::shared_ptr<const TalvarisTool> sheet =
      container.read(talvarisToolRegistryProvider)->find(ToolKey("sheet_metal"));
  // These two checks give the loop its meaning: the sheet designer's engine release and its own
  // release must differ. Were they equal, sending the wrong one would pass. A new engine release
  // has to be entered here as well.
  EXPECT_EQ(sheet->engineProductVersion(), std::optional<std::string>("2.1.2"));
  EXPECT_NE(sheet->manifest().productVersion(), "2.1.2");
}

// The file-limit action is offered while the signed-in identity is loaded, without an error, and holds
// "platform_owner"; the organization's own roles count for nothing.
TEST(OrganizationSettingsBindings, OfferTheFileBudgetActionToAPlatformOwnerOnly) {
  using Identity = kit::Future<std::optional<PlatformIdentity>>;
  // Builds an already completed read in which the system roles are the one thing that varies, so a
  // difference between the cases comes from the roles alone.
  auto identity = [](std::set<std::string> roles) {
    return Identity::ready(PlatformIdentity{.id = ProfileId::require("p-1"),
                                            .firstName = "Ola",
                                            .lastName = "Nowak",
                                            .email = "ola@example.com",
                                            .systemRoleKeys = std::move(roles)});
  };
  struct Case {
    const char* name;
    std::function<Identity()> read;
    bool offered;
  };
  // Never completed, which keeps its case in the loading state for good. The table's functions
  // refer to it by reference, so it is declared before them.
  kit::Completer<std::optional<PlatformIdentity>> pending;
  const std::vector<Case> cases = {
      {"platform owner", [&] { return identity({"platform_owner"}); }, true},
      {"no system role (an organization owner)", [&] { return identity({}); }, false},
      {"signed out", [] { return Identity::ready(std::nullopt); }, false},
      {"still loading", [&] { return pending.future(); }, false},
      {"the read failed",
       [] { return Identity::failed(std::make_exception_ptr(kit::StateError("roles unavailable"))); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ManualEventLoop loop;
    // Just three overrides instead of the product's full list: the binding under test, the
    // identity of the case and a fixed organization context. The person is "owner" of the
    // organization in each case, so that role by itself must not bring the action out.
    kit::ProviderContainer container(
        {organization_settings::organizationFileBudgetConfigureBinding(),
         currentPlatformIdentityProvider.overrideWith([&c](kit::Ref&) { return c.read(); }),
         activeOrganizationPlatformContextProvider.overrideWithValue(
             testing::OrganizationContextTestWorld::context(testing::testOrganization("org-1"), "owner", true,
                                                            true))});
    (void)container.read(organization_settings::organizationFileBudgetConfigureProvider);
    // The read above starts the identity read, and this run lets its result arrive. The second
    // read below then sees the settled state; checking the first one could catch the platform
    // owner's case while still loading.
    loop.runUntilIdle();
    // The provider holds a callable, and an empty one means that the action is not offered. A
    // failed identity read must also end in an empty callable here, not in an exception from this
    // read.
    EXPECT_EQ(
        static_cast<bool>(container.read(organization_settings::organizationFileBudgetConfigureProvider)),
        c.offered);
  }
}

}  // namespace
}  // namespace talvaris
