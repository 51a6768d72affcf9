// The tool services: each tool's bundle with and without the adapter, the credit port's revision, the
// language adoption and the sheet help page.
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kit/async/completer.h"
#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/os/testing/fake_file_picker.h"
#include "kit/os/testing/fake_url_launcher.h"
#include "kit/os/testing/in_memory_preferences.h"
#include "kit/state/provider_container.h"
#include "src/core/app_settings_providers.h"
#include "src/core/backend_client_provider.h"
#include "src/core/platform_port_providers.h"
#include "src/l10n/public_locale_controller.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/tools/platform/catalogue/talvaris_tool_session.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_launch_services.h"
#include "src/tools/platform/sdk/tool_registry.h"

namespace talvaris {
namespace {

using kit::Json;

// One id for the backend account, its user_preferences row and the session port's sign-in, so a
// language read made for the signed-in session finds the row.
constexpr const char* kUser = "0b8c9a52-3f1e-4c2a-9d7b-5e6f7a8b9c0d";
// Serves as the operation id in the receipts and polls, and as a result id in the last step of the
// credit port test.
constexpr const char* kOp = "a1111111-1111-4111-8111-111111111111";

// A client signed in as kUser, a manual session port the adapter follows, and the tracker of a switchable
// organization context.
struct ServicesWorld {
  // Signs the backend client in and stores "de" as the account language. The tool session port is
  // separate and stays signed out until a test calls signIn on it, so building a world adopts no
  // language yet.
  ServicesWorld() {
    backend->addUserWithId(kUser, "ola@example.com", "correct-horse-9");
    backend->setTable("user_preferences", Json::array({Json{{"profile_id", kUser}, {"language_code", "de"}}}),
                      {"profile_id"});
    auto signedIn = client->auth().signInWithPassword("ola@example.com", "correct-horse-9");
    // The sign-in completes on the loop, so it is drained here and each test starts with a settled
    // client.
    loop.runUntilIdle();
  }
  // With withClient false the backend client provider keeps its default, which is how the tests
  // get a container without an adapter. The context override captures this, so the world must
  // outlive the container; the tests declare the world first for that reason.
  std::vector<kit::Override> overrides(bool withClient = true) {
    std::vector<kit::Override> out{
        talvarisToolSessionPortProvider.overrideWithValue(std::shared_ptr<ToolSessionPort>(session)),
        localPreferencesProvider.overrideWithValue(std::shared_ptr<kit::Preferences>(prefs)),
        activeOrganizationPlatformContextProvider.overrideWith(
            [this](kit::Ref& ref) { return ref.watch(context); }),
        appFilePickerProvider.overrideWithValue(picker)};
    if (withClient) out.push_back(backendClientProvider.overrideWithValue(client));
    return out;
  }
  // Needs container to be set first, since it is dereferenced unchecked. Writing the new state
  // into the context provider reaches the overridden organization context, which watches it, so
  // whatever depends on that context rebuilds.
  void switchOrganization(const std::string& id) {
    const PlatformIdentity identity{ProfileId::require("p1"), "Ala", "Nowak", "ala@example.com", {}};
    const OrganizationId org = OrganizationId::require(id);
    container->read(context.notifier())
        ->setState(PlatformContext(identity, {{org, MembershipRole::owner, true, std::nullopt}}, org));
  }

  // Declared first, so it exists before the backend and the client are constructed and is
  // destroyed after them.
  kit::ManualEventLoop loop;
  std::shared_ptr<kit::backend::testing::FakeBackend> backend =
      std::make_shared<kit::backend::testing::FakeBackend>();
  // Its initialiser uses backend, so the declaration order of these two members matters.
  std::shared_ptr<kit::backend::Client> client = kit::backend::Client::create(backend->config(), backend);
  std::shared_ptr<testing::ManualToolSessionPort> session =
      std::make_shared<testing::ManualToolSessionPort>();
  std::shared_ptr<kit::testing::InMemoryPreferences> prefs =
      std::make_shared<kit::testing::InMemoryPreferences>();
  // The same picker stands behind the save dialog and the sheet designer's open dialog, which lets
  // a test check that the step picker service carries this very object.
  std::shared_ptr<kit::testing::FakeFilePicker> picker = std::make_shared<kit::testing::FakeFilePicker>();
  // Starts without an organization, so the first switchOrganization is already a change from none
  // to one.
  const kit::StateProvider<std::optional<PlatformContext>> context{
      [](kit::Ref&) { return std::optional<PlatformContext>(); }};
  // Not owned. A test that calls switchOrganization points it at its own container, which is
  // declared after the world and so destroyed before it.
  kit::ProviderContainer* container = nullptr;
};

// Reads each tool's bundle from two containers over one world, so any difference between the two
// bundles comes from the presence of the backend client.
TEST(ToolServicesProviderTest, EachToolsBundleWithAndWithoutTheAdapter) {
  struct Case {
    const char* tool;
    // Compared as a whole vector, so the order of the keys counts as well as their names: for
    // sheet_metal "sheet_help" has to come before "sheet_engine".
    std::vector<std::string> withAdapter;
    std::vector<std::string> without;
  };
  // The sheet designer shows the split: without the adapter it loses "sheet_engine" and
  // "sheet_history" but keeps its help page and file dialog. The last four tools have no external
  // services in either container, but the checks on the ports below still apply to them.
  const Case cases[] = {
      {"sheet_metal",
       {"sheet_help", "sheet_engine", "sheet_history", "sheet_step_picker"},
       {"sheet_help", "sheet_step_picker"}},
      {"contracts_b2b", {"contract_engine", "contract_launch", "identity_directory"}, {"contract_launch"}},
      {"drawing_to_dxf", {"drawing_engine"}, {}},
      {"dxf_to_document", {"dxf_document_engine"}, {}},
      {"photo_to_documentation", {"photo_engine"}, {}},
      {"sheet_bend", {}, {}},
      {"reference_text_statistics", {}, {}},
      {"dxf_step_preflight", {}, {}},
      {"sample_tool", {}, {}},
  };
  ServicesWorld world;  // signed out: the adapter exists all the same
  kit::ProviderContainer withAdapter(world.overrides());
  kit::ProviderContainer without(world.overrides(false));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    const ToolHostServices a = withAdapter.read(talvarisToolServicesProvider(ToolKey(c.tool)));
    EXPECT_EQ(a.externalServices->keys(), c.withAdapter);
    EXPECT_EQ(a.sessionPort, world.session);
    // The library is the adapter itself, so this compares object identity, not equal content.
    EXPECT_EQ(a.personalLibrary, withAdapter.read(talvarisPersonalToolsAdapterProvider));
    // The cast tells the credit-aware port from an adapter handed over directly, which would
    // forward the calls but raise no revision.
    EXPECT_NE(dynamic_cast<PersonalCreditExecutionPort*>(a.capabilities.get()), nullptr);
    EXPECT_NE(a.exportPort, nullptr);  // the save dialog
    EXPECT_NE(a.integrations, nullptr);

    const ToolHostServices b = without.read(talvarisToolServicesProvider(ToolKey(c.tool)));
    EXPECT_EQ(b.externalServices->keys(), c.without);
    // The service is absent for every tool but the sheet designer, hence the condition; that it is
    // present there is already settled by the key list above.
    if (auto dialog =
            std::dynamic_pointer_cast<ToolFilePickerService>(b.externalServices->find("sheet_step_picker")))
      EXPECT_EQ(dialog->picker(), world.picker);  // the app's own open dialog
    // Without an adapter these three are null pointers rather than ports that refuse, so a tool
    // has to test them before use. The export port does not depend on the backend and stays.
    EXPECT_EQ(b.sessionPort, nullptr);
    EXPECT_EQ(b.personalLibrary, nullptr);
    EXPECT_EQ(b.capabilities, nullptr);
    EXPECT_NE(b.exportPort, nullptr);
  }
  // Null both when the service is missing and when it has another type, so a check of the result
  // covers both.
  const auto launch = [](const ToolHostServices& services) {
    return std::dynamic_pointer_cast<ContractLaunchService>(
        services.externalServices->find("contract_launch"));
  };
  // Stops the test before the next line dereferences the pointer.
  ASSERT_NE(launch(withAdapter.read(talvarisToolServicesProvider(ToolKey("contracts_b2b")))), nullptr);
  EXPECT_TRUE(
      launch(withAdapter.read(talvarisToolServicesProvider(ToolKey("contracts_b2b"))))->capturesContext());
  // The launch service exists without the adapter too, but then it captures no organization
  // context.
  EXPECT_FALSE(
      launch(without.read(talvarisToolServicesProvider(ToolKey("contracts_b2b"))))->capturesContext());
}

// The history offers wrap every tool but the IT utilities and the browser tools, in the plain order; without
// the adapter the plain registry is shown.
TEST(ToolsHistoryRegistryTest, LeavesTheItUtilitiesAndBrowserToolsUnwrapped) {
  // Two tools of each kind, interleaved: env_compare and json_patch are declared IT utilities
  // below, dxf_step_preflight and csv_to_json are excluded as browser tools, and the other two
  // should be wrapped. Mixing them makes a change of order visible.
  std::vector<std::shared_ptr<const TalvarisTool>> tools;
  for (const char* key : {"reference_text_statistics", "env_compare", "dxf_step_preflight", "csv_to_json",
                          "json_patch", "sheet_bend"})
    tools.push_back(
        std::make_shared<testing::ControlledTool>(testing::testManifest(key, {ToolAccessMode::anonymous})));
  auto registry = std::make_shared<const ToolRegistry>(tools);
  ServicesWorld world;
  for (const bool withClient : {true, false}) {
    SCOPED_TRACE(withClient);
    std::vector<kit::Override> overrides = world.overrides(withClient);
    overrides.push_back(talvarisToolRegistryProvider.overrideWithValue(registry));
    overrides.push_back(
        itUtilityKeysProvider.overrideWithValue(std::vector<std::string>{"env_compare", "json_patch"}));
    kit::ProviderContainer container(overrides);
    const std::shared_ptr<const ToolRegistry> shown = container.read(talvarisToolsHistoryRegistryProvider);
    if (!withClient) {
      // Pointer equality: the plain registry is handed through, not copied.
      EXPECT_EQ(shown, registry);
      continue;
    }
    // A fatal check, because the loop below indexes both lists with the same i.
    ASSERT_EQ(shown->tools().size(), tools.size());
    std::vector<std::string> wrapped;
    for (std::size_t i = 0; i < tools.size(); ++i) {
      EXPECT_EQ(shown->tools()[i]->manifest().key(), tools[i]->manifest().key());
      // A wrapped tool is a different object with the same key, so a changed pointer is the sign
      // of wrapping.
      if (shown->tools()[i] != tools[i]) wrapped.push_back(tools[i]->manifest().key().value());
    }
    EXPECT_EQ(wrapped, (std::vector<std::string>{"reference_text_statistics", "sheet_bend"}));
  }
}

// The contract tool's bundle follows the organization; a replaced bundle's port no longer moves the credits.
TEST(ToolServicesProviderTest, TheContractBundleIsRebuiltOnAnOrganizationSwitch) {
  ServicesWorld world;
  world.session->signIn(kUser, 1);
  kit::ProviderContainer container(world.overrides());
  world.container = &container;
  // Both subscriptions are held in locals to the end of the test, so the two bundles are being
  // listened to when the organization changes.
  auto keep = container.listen(talvarisToolServicesProvider(ToolKey("contracts_b2b")), [] {});
  auto keepSheet = container.listen(talvarisToolServicesProvider(ToolKey("sheet_metal")), [] {});
  // The answer never changes, so a further poll through one port would show no progress. Each port
  // keeps its own record of what it has seen, so the first poll through the new port still counts
  // as news.
  world.backend->onRpc("get_my_tool_operation", [](const Json&, const auto&) {
    return Json{{"operationId", kOp}, {"revision", 1}, {"status", "running"}, {"artifacts", Json::array()}};
  });
  // Kept by value, so the old ports and services stay alive after the rebuild and can be compared
  // and called.
  const ToolHostServices before = container.read(talvarisToolServicesProvider(ToolKey("contracts_b2b")));
  const ToolHostServices sheetBefore = container.read(talvarisToolServicesProvider(ToolKey("sheet_metal")));
  world.switchOrganization("o2");
  world.loop.runUntilIdle();
  const ToolHostServices after = container.read(talvarisToolServicesProvider(ToolKey("contracts_b2b")));
  EXPECT_NE(after.capabilities, before.capabilities);
  EXPECT_NE(after.externalServices, before.externalServices);
  EXPECT_EQ(container.read(talvarisToolServicesProvider(ToolKey("sheet_metal"))).capabilities,
            sheetBefore.capabilities);  // the other tools keep theirs

  const auto revision = [&] { return container.read(personalCreditRefreshRevisionProvider); };
  const std::int64_t start = revision();
  // The replaced port still forwards the call and gets its answer; what it has lost is the effect
  // on the revision.
  auto stale = before.capabilities->getOperation(toolOperationId(kOp));
  world.loop.runUntilIdle();
  EXPECT_FALSE(stale.hasError());
  EXPECT_EQ(revision(), start);  // inert
  // The same operation and the same receipt, now through the current port, raise the revision by
  // exactly one. This shows that the zero above comes from the port being replaced and not from
  // the receipt.
  auto live = after.capabilities->getOperation(toolOperationId(kOp));
  world.loop.runUntilIdle();
  EXPECT_EQ(revision(), start + 1);
}

TEST(ToolServicesProviderTest, TheContractLaunchStampFollowsTheContext) {
  ServicesWorld world;
  kit::ProviderContainer container(world.overrides());
  world.container = &container;
  world.switchOrganization("o1");
  auto keep = container.listen(talvarisToolServicesProvider(ToolKey("contracts_b2b")), [] {});
  world.loop.runUntilIdle();
  // Taken once and asked again after the switch. The bundle is rebuilt meanwhile, so this also
  // checks that a service a tool already holds reports the current context and not the one it was
  // built under.
  const auto launch = std::dynamic_pointer_cast<ContractLaunchService>(
      container.read(talvarisToolServicesProvider(ToolKey("contracts_b2b")))
          .externalServices->find("contract_launch"));
  ASSERT_NE(launch, nullptr);
  const std::optional<std::string> first = launch->contextStamp();
  world.switchOrganization("o2");
  world.loop.runUntilIdle();
  EXPECT_NE(launch->contextStamp(), first);
  // With empty arguments the intent falls back to no contract type and the "draft" mode.
  auto intent = launch->invoke(Json::object(), ToolRunContext{});
  world.loop.runUntilIdle();
  EXPECT_EQ(intent.value(), (Json{{"contractType", nullptr}, {"mode", "draft"}}));
}

// The port on the manual loop: which calls raise the credit refresh revision.
TEST(PersonalCreditExecutionPortTest, RaisesTheRevisionOnStartCancelAndPollsThatShowProgress) {
  // The steps share one port, one receipt and one refusal flag, and each builds on the state left
  // by the one before, so they cannot be reordered or run alone.
  ServicesWorld world;
  world.session->signIn(kUser, 1);
  kit::ProviderContainer container(world.overrides());
  auto keep = container.listen(talvarisToolServicesProvider(ToolKey("sheet_metal")), [] {});
  std::shared_ptr<ToolCapabilityExecutionPort> port =
      container.read(talvarisToolServicesProvider(ToolKey("sheet_metal"))).capabilities;
  ASSERT_NE(port, nullptr);
  // The handlers capture this and refuse by reference, so a step changes the next answer by
  // assigning to them.
  Json receipt{{"operationId", kOp}, {"revision", 1}, {"status", "running"}, {"artifacts", Json::array()}};
  bool refuse = false;
  const auto answer = [&](const Json&, const auto&) -> Json {
    // Thrown inside the handler, so the refusal reaches the port as a failed call while the
    // receipt stays as it was for later steps.
    if (refuse) throw kit::backend::BackendError(400, "42501", "no");
    return receipt;
  };
  world.backend->onRpc("start_my_tool_operation", answer);
  world.backend->onRpc("get_my_tool_operation", answer);
  world.backend->onRpc("cancel_my_tool_operation", answer);
  world.backend->onRpc("get_my_tool_result", answer);
  const Json input{{"text", "abc"}};
  // The hash is computed from the same Json that is sent as the input, so the two agree.
  const ToolCapabilityRequest request({.toolKey = ToolKey("sheet_metal"),
                                       .capabilityId = ToolCapabilityId("sheet.generate"),
                                       .productVersion = "2.1.3",
                                       .inputSchemaId = "sheet_metal.input",
                                       .inputSchemaVersion = 4,
                                       .requestId = "b2222222-2222-4222-8222-222222222222",
                                       .inputHash = toolInputHash(input),
                                       .input = input});
  // The before action prepares the backend and runs ahead of the first reading of the revision;
  // raised is the expected difference across the call alone.
  struct Step {
    const char* name;
    std::function<void()> before;
    std::function<kit::Future<void>()> call;
    int raised;
  };
  // Turns futures of different result types into one Future<void> that completes on success and on
  // failure alike, so failing steps fit the same table. The completer is captured by copy because
  // the callback runs after this function has returned.
  const auto done = [](auto future) {
    kit::Completer<void> out;
    future.onComplete([out](const auto&) { out.complete(); });
    return out.future();
  };
  // The polls trace the port's memory of revision and status: (1, running) is new and raises by 1,
  // the same pair again by 0, (1, reserved) by 1 and (2, reserved) by 1. The first poll counts
  // although start returned the same receipt, so a started operation is not yet a seen one.
  // Failing calls raise too, while fetching a result does not.
  const Step steps[] = {
      {"start", [] {}, [&] { return done(port->start(request)); }, 1},
      {"a failing start", [&] { refuse = true; }, [&] { return done(port->start(request)); }, 1},
      {"the first poll", [&] { refuse = false; },
       [&] { return done(port->getOperation(toolOperationId(kOp))); }, 1},
      {"the same poll again", [] {}, [&] { return done(port->getOperation(toolOperationId(kOp))); }, 0},
      {"a new status", [&] { receipt = kit::JsonObjectBuilder(receipt).set("status", "reserved").build(); },
       [&] { return done(port->getOperation(toolOperationId(kOp))); }, 1},
      {"a new revision", [&] { receipt = kit::JsonObjectBuilder(receipt).set("revision", 2).build(); },
       [&] { return done(port->getOperation(toolOperationId(kOp))); }, 1},
      {"a failing poll", [&] { refuse = true; },
       [&] { return done(port->getOperation(toolOperationId(kOp))); }, 1},
      {"cancel", [&] { refuse = false; }, [&] { return done(port->cancel(toolOperationId(kOp))); }, 1},
      {"a failing cancel", [&] { refuse = true; }, [&] { return done(port->cancel(toolOperationId(kOp))); },
       1},
      {"a result", [] {}, [&] { return done(port->getResult(toolResultId(kOp))); }, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.before();
    const std::int64_t before = container.read(personalCreditRefreshRevisionProvider);
    auto call = step.call();
    world.loop.runUntilIdle();
    // Checks that the call ended, so a step expecting 0 cannot pass merely because its call is
    // still pending.
    EXPECT_TRUE(call.isReady());
    EXPECT_EQ(container.read(personalCreditRefreshRevisionProvider) - before, step.raised);
  }
}

// Only the newest session snapshot adopts the account's language, and only while it is still current. The
// first read is held until the end of each row, so its answer comes after whatever the row did.
TEST(PersonalToolsAdapterProviderTest, AdoptsTheAccountLanguageOnlyForTheCurrentSession) {
  struct Case {
    const char* name;
    std::function<void(ServicesWorld&)> beforeTheAnswer;
    std::string language;
  };
  // The container starts in English, so "en" means that nothing was adopted. The second user has
  // no preferences row, so "en" in that row also shows that the first user's "de" was not applied
  // to the new session.
  const Case cases[] = {
      {"the answer arrives", [](ServicesWorld&) {}, "de"},
      {"signed out meanwhile", [](ServicesWorld& w) { w.session->signOut(2); }, "en"},
      {"another sign-in meanwhile",
       [](ServicesWorld& w) { w.session->signIn("9c1d7e3a-1111-4222-8333-444455556666", 2); }, "en"},
      // The same session comes back after a reload: its fingerprint equals the first one's, so only the
      // newer snapshot's own read may act, and the first answer (read later, "pl") is dropped.
      {"a newer snapshot of the same session meanwhile",
       [](ServicesWorld& w) {
         // The loading state between the two makes the second sign-in a new snapshot although user
         // and revision are the same. Its own read is answered on the spot with "de"; the table
         // then changes to "pl", so the held first read returns a value that would be visible if
         // it were adopted.
         w.session->set({ToolSessionStatus::loading, std::nullopt, 1});
         w.session->signIn(kUser, 1);
         w.loop.runUntilIdle();
         w.backend->setTable("user_preferences",
                             Json::array({Json{{"profile_id", kUser}, {"language_code", "pl"}}}),
                             {"profile_id"});
       },
       "de"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each row, because the rows change the session, the table and the pending
    // requests.
    ServicesWorld world;
    kit::ProviderContainer container(world.overrides());
    EXPECT_EQ(std::string(container.read(publicLocaleProvider).languageCode()), "en");
    // Creates the adapter before the sign-in, so that it is already following the session port
    // when the snapshot changes.
    auto keep = container.listen(talvarisPersonalToolsAdapterProvider, [] {});
    // Has to be set up before signIn, whose language read is the request to be held.
    world.backend->inject("GET", "/rest/v1/user_preferences",
                          kit::backend::testing::InjectedFailure::timeout());
    world.session->signIn(kUser, 1);  // this read waits until the row is done
    world.loop.runUntilIdle();
    c.beforeTheAnswer(world);
    // Lets the held read finish after the row's change, which is the late answer under test.
    world.backend->releasePending();
    world.loop.runUntilIdle();
    EXPECT_EQ(std::string(container.read(publicLocaleProvider).languageCode()), c.language);
  }
}

TEST(SheetHelpAddressTest, TheSiteIsHttpsAndItsPathASetting) {
  struct Case {
    const char* name;
    const char* site;
    const char* path;
    SupportedAppLocale locale;
    std::optional<std::string> address;
  };
  const Case cases[] = {
      {"polish", "https://site.test", "/help/sheet", SupportedAppLocale::polish,
       "https://site.test/help/sheet"},
      {"english", "https://site.test/", "/help/sheet", SupportedAppLocale::english,
       "https://site.test/en/help/sheet"},
      {"german with a port", "https://site.test:8443", "/h", SupportedAppLocale::german,
       "https://site.test:8443/de/h"},
      {"http", "http://site.test", "/h", SupportedAppLocale::polish, std::nullopt},
      {"a site with a path", "https://site.test/x", "/h", SupportedAppLocale::polish, std::nullopt},
      {"a site with credentials", "https://u:p@site.test", "/h", SupportedAppLocale::polish, std::nullopt},
      {"no site", "", "/h", SupportedAppLocale::polish, std::nullopt},
      {"no path", "https://site.test", "", SupportedAppLocale::polish, std::nullopt},
      {"a relative path", "https://site.test", "h", SupportedAppLocale::polish, std::nullopt},
      {"a path with a query", "https://site.test", "/h?x=1", SupportedAppLocale::polish, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sheetHelpAddress(c.site, c.path, c.locale), c.address);
  }
}

TEST(ToolServicesProviderTest, TheSheetHelpServiceOpensThePageInANewWindow) {
  // Built without the backend client, since the help page has to work with no adapter.
  ServicesWorld world;
  auto launcher = std::make_shared<kit::testing::FakeUrlLauncher>();
  std::vector<kit::Override> overrides = world.overrides(false);
  overrides.push_back(appUrlLauncherProvider.overrideWithValue(launcher));
  overrides.push_back(appSettingsProvider.overrideWithValue(
      AppSettings{.publicSiteUrl = "https://site.test", .sheetHelpPath = "/help/sheet"}));
  kit::ProviderContainer container(std::move(overrides));
  // Selected before the bundle is first read, and the source of the "/en" in the expected address.
  container.read(publicLocaleProvider.notifier())->select(SupportedAppLocale::english);
  auto keep = container.listen(talvarisToolServicesProvider(ToolKey("sheet_metal")), [] {});
  auto help = container.read(talvarisToolServicesProvider(ToolKey("sheet_metal")))
                  .externalServices->find("sheet_help");
  ASSERT_NE(help, nullptr);
  auto answer = help->invoke(Json::object(), ToolRunContext{});
  world.loop.runUntilIdle();
  ASSERT_TRUE(answer.isReady() && !answer.hasError());
  // The service answers with an empty object; its real effect is the launch checked below.
  EXPECT_EQ(answer.value(), Json::object());
  // Fatal, because the next lines index the first launch.
  ASSERT_EQ(launcher->launched().size(), 1u);
  EXPECT_EQ(launcher->launched()[0].url, "https://site.test/en/help/sheet");
  EXPECT_EQ(launcher->launched()[0].target, kit::LaunchTarget::newWindow);
}

TEST(FilePickerToolExportPortTest, SavesUnderTheSafeNameThroughTheSaveDialog) {
  kit::ManualEventLoop loop;
  auto picker = std::make_shared<kit::testing::FakeFilePicker>();
  FilePickerToolExportPort port(picker);
  // The save stays open until the dialog is answered, so the answer is given after the call and
  // the loop is run before the result is checked.
  auto saved = port.save(ToolExportFile({'d', 'x', 'f'}, "application/dxf", "part.dxf"));
  picker->answerSave("part.dxf");
  loop.runUntilIdle();
  EXPECT_FALSE(saved.hasError());
  ASSERT_EQ(picker->savedFiles().size(), 1u);
  EXPECT_EQ(picker->savedFiles()[0].options.suggestedName, "part.dxf");
  // The three bytes arrive unchanged as text.
  EXPECT_EQ(picker->savedFiles()[0].contents, "dxf");
}

}  // namespace
}  // namespace talvaris
