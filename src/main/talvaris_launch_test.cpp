// The entry's steps around the application update: earlier runs' installer folders go once the first
// screen is shown (a file still in use stays), the update's ports reach the root scope, the refresh of an
// expired stored session never stops start-up at the sign-in-unavailable screen, and a compiled tool that
// left its release stops start-up at the broken-composition screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/session_storage.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "kit/os/testing/fake_process_launcher.h"
#include "kit/os/testing/fake_temporary_storage.h"
#include "kit/os/testing/in_memory_preferences.h"
#include "kit/state/provider_container.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/main/startup_error_app.h"
#include "src/main/talvaris_main.h"
#include "src/shared/update/app_update_providers.h"
#include "src/tools/platform/catalogue/compiled_product_tools.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"

namespace talvaris {
namespace {

// Runs the launch steps against fakes for the backend, temporary storage, processes and
// preferences, with a string stream as the console. LaunchWorld holds the fakes that a test
// inspects afterwards, and its launch method fills the entry options with them and calls
// prepareTalvarisLaunch. A test may set composeRoot beforehand, which launch leaves alone, while
// it replaces the environment reader, the ports it names, the storage and the launcher. The
// session test at the end uses a StoreTestWorld instead and builds its TalvarisLaunch by hand, so
// that only finishTalvarisLaunch is under test.
struct LaunchWorld {
  std::shared_ptr<kit::backend::testing::FakeBackend> backend =
      std::make_shared<kit::backend::testing::FakeBackend>();
  std::shared_ptr<kit::testing::FakeTemporaryStorage> storage =
      std::make_shared<kit::testing::FakeTemporaryStorage>();
  std::shared_ptr<kit::testing::FakeProcessLauncher> processes =
      std::make_shared<kit::testing::FakeProcessLauncher>();
  std::ostringstream console;

  // A folder an earlier run kept, with one file in it.
  std::string leftover(const std::string& prefix, const std::string& file) {
    auto folder = storage->createDirectory(prefix);
    folder->keep();
    std::ofstream(folder->path() + "/" + file) << "MZ";
    return folder->path();
  }
  // With configured false the settings stay as the caller gave them, blank by default, and the
  // reader reports no file, so preparation ends at the missing-configuration screen.
  TalvarisLaunch launch(bool configured, TalvarisEntryOptions options = {}) {
    if (configured) {
      options.settings = {.supabaseUrl = backend->url(), .supabasePublishableKey = backend->publishableKey()};
    }
    options.readEnvironmentFile = [] { return std::optional<std::string>(); };
    options.ports.http = backend;
    options.ports.preferences = std::make_shared<kit::testing::InMemoryPreferences>();
    options.temporaryStorage = storage;
    options.processes = processes;
    return prepareTalvarisLaunch(std::move(options), console);
  }
};

TEST(TalvarisLaunch, RemovesEarlierUpdateFoldersOnceTheFirstScreenIsShownAndSkipsAFileInUse) {
  // Both outcomes are run because the clean-up is attached before the configuration is checked, so
  // a launch that ends at an error screen must carry it too.
  for (bool configured : {true, false}) {
    SCOPED_TRACE(configured ? "configured" : "configuration missing");
    LaunchWorld world;
    const std::string done = world.leftover("talvaris-update", "Talvaris-Setup-1.1.0.exe");
    const std::string busy = world.leftover("talvaris-update", "Talvaris-Setup-1.2.0.exe");
    const std::string other = world.leftover("export", "raport.pdf");
    // Marks one file as held, the state of an installer that is still running. The clean-up must
    // pass over it and still remove the other update folder.
    world.storage->holdInUse(busy + "/Talvaris-Setup-1.2.0.exe");
    TalvarisLaunch launch = world.launch(configured);
    EXPECT_EQ(launch.errorScreen == nullptr, configured);
    // Preparing the launch only stores the clean-up. The folder has to survive until
    // afterFirstScreen is called below.
    EXPECT_TRUE(std::filesystem::exists(done)) << "the listing waits for the first screen";
    // Calling an empty std::function throws, so the test ends here if no clean-up was attached.
    ASSERT_TRUE(launch.afterFirstScreen);
    launch.afterFirstScreen();
    EXPECT_FALSE(std::filesystem::exists(done));
    EXPECT_TRUE(std::filesystem::exists(busy + "/Talvaris-Setup-1.2.0.exe")) << "in use: skipped";
    EXPECT_TRUE(std::filesystem::exists(other + "/raport.pdf")) << "not an update folder";
  }
}

// The composition runs the release check over its tools; one tool that fails it stops everything.
TEST(TalvarisLaunch, AFailedReleaseCheckStopsStartUpAtItsErrorScreen) {
  struct Case {
    const char* name;
    ToolManifest manifest;
    // A part of the console text that tells the two causes apart, since both end at the same
    // composition error screen.
    const char* failure;
  };
  const Case cases[] = {
      {"a drifted manifest", testing::testManifest("sheet_bend", {ToolAccessMode::anonymous}),
       "Compiled release mismatch"},
      {"an unreleased tool", testing::testManifest("sample_tool", {ToolAccessMode::anonymous}),
       "Tool is not included in the compiled release"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LaunchWorld world;
    TalvarisEntryOptions options;
    // The check throws before create is reached, so prepareTalvarisLaunch sees a composition that
    // failed. Capturing c by reference holds because the function is called within the same pass
    // of the loop.
    options.composeRoot = [&c](TalvarisPlatformPorts ports) {
      (void)verifyCompiledProductTools({std::make_shared<testing::ControlledTool>(c.manifest)});
      return TalvarisCompositionRoot::create(std::move(ports));
    };
    TalvarisLaunch launch = world.launch(true, std::move(options));
    // The cast gives null for a missing screen or one of another type, so the assertion has to
    // come before failure is read.
    auto screen = std::dynamic_pointer_cast<const StartupErrorApp>(launch.errorScreen);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->failure, StartupFailure::compositionBroken);
    EXPECT_EQ(launch.root, nullptr);
    EXPECT_TRUE(launch.overrides.empty()) << "the root view has nothing to start with";
    EXPECT_NE(world.console.str().find(c.failure), std::string::npos) << world.console.str();

    kit::ManualEventLoop loop;
    // The launch already carries an error screen, so finishing must hand back that same object
    // without initialising the client. The pointer comparison and the absent token request below
    // check both halves.
    auto first = finishTalvarisLaunch(std::move(launch), world.console);
    loop.runUntilIdle();
    EXPECT_EQ(first.value(), screen);
    EXPECT_TRUE(world.backend->callsTo("POST", "/auth/v1/token").empty()) << "no session was restored";
  }

  LaunchWorld world;
  // Without composeRoot the real composition root is created, which shows that the failures above
  // come from the injected tools and not from the set-up.
  EXPECT_EQ(world.launch(true).errorScreen, nullptr) << "the product's own tools pass";
}

TEST(TalvarisLaunch, BindsTheUpdatePortsInTheRootScope) {
  LaunchWorld world;
  TalvarisLaunch launch = world.launch(true);
  ASSERT_EQ(launch.errorScreen, nullptr);
  kit::ProviderContainer container(launch.overrides);
  // These compare shared pointers, so the container must return the very objects given to the
  // launch, not equal copies.
  EXPECT_EQ(container.read(appReleaseHttpClientProvider), world.backend);
  EXPECT_EQ(container.read(appUpdateTemporaryStorageProvider), world.storage);
  EXPECT_EQ(container.read(appUpdateProcessLauncherProvider), world.processes);
}

// The stored session has expired, so start-up refreshes it first; whatever the refresh meets, the first
// screen is the root view (which signs in again or retries), never the start-up error.
TEST(TalvarisLaunch, TheStoredSessionsRefreshRunsTheFaultMatrix) {
  testing::StoreTestWorld world;
  // The test keeps its own pointer to the storage the client uses, so it can plant a session where
  // initialisation will look for it. The client is created anew because the storage is part of its
  // configuration.
  auto sessions = std::make_shared<kit::backend::MemorySessionStorage>();
  kit::backend::Config config = world.client->config();
  config.auth.storage = sessions;
  world.client = kit::backend::Client::create(config, world.fake);
  const std::string userId = world.fake->addUser("ala@example.com", "correct-horse-battery");
  // The session is opened on the fake for a user it knows, and only its expiry is changed. That
  // makes the refresh request the step in which faults are met.
  const kit::Json expired =
      kit::JsonObjectBuilder(world.fake->openSession(userId)).set("expires_at", 1000).build();
  std::ostringstream console;
  // Reduces the screen to a text that the matrix can compare. Anything other than a
  // StartupErrorApp counts as the root view.
  auto firstScreen = [](const kit::ui::WidgetPtr& screen) {
    return std::dynamic_pointer_cast<const StartupErrorApp>(screen) ? std::string("start-up error")
                                                                    : std::string("root view");
  };
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/auth/v1/token",
       .call =
           [&] {
             // Written again for every run, because an earlier run may have replaced or removed
             // the stored session. The loop is then run until idle so that the write is finished
             // before initialisation reads the storage.
             auto stored = sessions->write(config.auth.storageKey, kit::json::compact(expired));
             world.loop.runUntilIdle();
             // No error screen is set, so finishTalvarisLaunch goes on to initialise the client.
             // The root and the overrides are not needed, as it reads neither.
             TalvarisLaunch launch{.client = world.client, .entryPath = "/"};
             return testing::answered(finishTalvarisLaunch(std::move(launch), console), firstScreen);
           }},
      testing::everyFault(testing::FaultOutcome::answers("root view"), false));
}

}  // namespace
}  // namespace talvaris
