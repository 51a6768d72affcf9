// The tool services: the credit port's reloads, the host services a tool gets, and the release check.
#include "src/app/tools/talvaris_tools_bindings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/os/testing/fake_file_picker.h"
#include "kit/state/provider_container.h"
#include "src/app/tools/talvaris_tool_session.h"
#include "src/core/backend_client_provider.h"
#include "src/core/platform_port_providers.h"
#include "src/tool_backend_adapter/personal_tools_adapter.h"
#include "src/tools_sdk/testing/tools_sdk_fakes.h"

namespace talvaris {
namespace {

using kit::Json;

// Exercises the tool bindings against a fake backend, a fake file picker and an event loop that
// the tests drive by hand with runUntilIdle before they look at a future. The provider tests read
// through a container whose overrides decide whether a backend client or a file picker exists, and
// compare the services a tool then gets. The port tests build their port directly and count its
// effects: reload calls for credits, saved files for the export.
constexpr const char* kUser = "0b8c9a52-3f1e-4c2a-9d7b-5e6f7a8b9c0d";
constexpr const char* kOp = "a1111111-1111-4111-8111-111111111111";

// Follows one operation through the port: a first sight, an unchanged repeat, a new revision and a
// refused cancel, which bring the reload count to 1, 1, 2 and 3.
TEST(PersonalCreditExecutionPortTest, ReloadsWhenAnOperationMovesAndAfterStartAndCancel) {
  kit::ManualEventLoop loop;
  auto backend = std::make_shared<kit::backend::testing::FakeBackend>();
  backend->addUserWithId(kUser, "ola@example.com", "correct-horse-9");
  auto client = kit::backend::Client::create(backend->config(), backend);
  auto signedIn = client->auth().signInWithPassword("ola@example.com", "correct-horse-9");
  loop.runUntilIdle();
  auto session = std::make_shared<testing::ManualToolSessionPort>();
  // The tool session names the same user id as the backend account signed in above.
  session->signIn(kUser, 1);
  auto adapter = TalvarisPersonalToolsAdapter::create(client, session, {});
  int revision = 1;
  // The handler holds revision by reference, so the test changes the next answer by assigning to
  // it; the status stays "running", which leaves the revision as the only thing that moves.
  backend->onRpc("get_my_tool_operation", [&revision](const Json&, const auto&) {
    return Json{
        {"operationId", kOp}, {"revision", revision}, {"status", "running"}, {"artifacts", Json::array()}};
  });
  backend->onRpc("cancel_my_tool_operation", [](const Json&, const auto&) -> Json {
    throw kit::backend::BackendError(400, "42501", "no");
  });
  int reloads = 0;
  PersonalCreditExecutionPort port(adapter, [&reloads] { ++reloads; });
  auto poll = [&] {
    auto f = port.getOperation(kOp);
    loop.runUntilIdle();
    EXPECT_FALSE(f.hasError());
  };
  // The port has not yet seen this operation, so its first answer counts as a move.
  poll();
  EXPECT_EQ(reloads, 1);
  poll();
  EXPECT_EQ(reloads, 1);  // the same revision and status
  revision = 2;
  poll();
  // Revision 1 became 2 under the same status, and that alone is enough for a reload.
  EXPECT_EQ(reloads, 2);
  auto cancelled = port.cancel(kOp);
  loop.runUntilIdle();
  EXPECT_TRUE(cancelled.hasError());
  // The count rises from 2 to 3 although the backend refused: a failed cancel still asks for a
  // fresh balance.
  EXPECT_EQ(reloads, 3);
}

// Only the picker is overridden, so the export port exists while everything that needs the adapter
// stays null; the session port depends on neither.
TEST(ToolServicesProviderTest, WithoutABackendThereIsNoLibraryOrCapabilityPort) {
  kit::ManualEventLoop loop;
  auto picker = std::make_shared<kit::testing::FakeFilePicker>();
  kit::ProviderContainer container({appFilePickerProvider.overrideWithValue(picker)});
  const ToolHostServices services = container.read(talvarisToolServicesProvider(ToolKey("sample_tool")));
  EXPECT_NE(services.sessionPort, nullptr);
  EXPECT_NE(services.exportPort, nullptr);
  EXPECT_EQ(services.personalLibrary, nullptr);
  EXPECT_EQ(services.capabilities, nullptr);
  EXPECT_EQ(container.read(talvarisToolsHistoryRegistryProvider)->tools().size(), 0u);
}

// The reverse set-up, a client but no picker, so the export port is the one that is null.
TEST(ToolServicesProviderTest, WithABackendTheAdapterIsTheLibraryAndBehindTheCapabilityPort) {
  kit::ManualEventLoop loop;
  auto backend = std::make_shared<kit::backend::testing::FakeBackend>();
  auto client = kit::backend::Client::create(backend->config(), backend);
  kit::ProviderContainer container({backendClientProvider.overrideWithValue(client)});
  const ToolHostServices services = container.read(talvarisToolServicesProvider(ToolKey("sample_tool")));
  // The library must be the very adapter the provider hands out, not a second one over the same
  // client.
  EXPECT_EQ(services.personalLibrary, container.read(talvarisPersonalToolsAdapterProvider));
  // The services expose only the interface; the cast proves that capability calls pass through the
  // port that reloads credits.
  EXPECT_NE(dynamic_cast<PersonalCreditExecutionPort*>(services.capabilities.get()), nullptr);
  EXPECT_EQ(services.exportPort, nullptr);
}

TEST(ToolServicesProviderTest, EachToolGetsItsBackendServicesUnderTheirKeys) {
  kit::ManualEventLoop loop;
  auto backend = std::make_shared<kit::backend::testing::FakeBackend>();
  auto client = kit::backend::Client::create(backend->config(), backend);
  struct Case {
    const char* tool;
    std::vector<std::string> withBackend;
  };
  // Each row lists the exact keys expected with a backend; an empty list means the tool gets no
  // external service even then.
  const Case cases[] = {
      {"sheet_metal", {"sheet_engine", "sheet_history"}},
      {"contracts_b2b", {"contract_engine", "identity_directory"}},
      {"drawing_to_dxf", {"drawing_engine"}},
      {"dxf_to_document", {"dxf_document_engine"}},
      {"photo_to_documentation", {"photo_engine"}},
      {"sheet_bend", {}},
      {"reference_text_statistics", {}},
  };
  kit::ProviderContainer withBackend({backendClientProvider.overrideWithValue(client)});
  kit::ProviderContainer without;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    std::vector<std::string> keys =
        withBackend.read(talvarisToolServicesProvider(ToolKey(c.tool))).externalServices->keys();
    std::vector<std::string> expected = c.withBackend;
    // Both lists are sorted so that the order in which keys() reports them does not matter.
    std::sort(keys.begin(), keys.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keys, expected);
    // Without a client even the tools with an engine get no keys, yet externalServices itself must
    // exist, as it is dereferenced here.
    EXPECT_TRUE(without.read(talvarisToolServicesProvider(ToolKey(c.tool))).externalServices->keys().empty());
  }
}

TEST(CompiledReleaseCheckTest, AToolWithoutABindingStopsTheComposition) {
  // An empty registry has no tool to match, so the compiled record passes.
  verifyCompiledToolReleases(ToolRegistry(), compiledToolReleaseBindings());
  auto tool = std::make_shared<testing::ControlledTool>(
      testing::testManifest("sample_tool", {ToolAccessMode::anonymous}));
  EXPECT_THROW(verifyCompiledToolReleases(ToolRegistry({tool}), compiledToolReleaseBindings()),
               kit::StateError);
  // The manifest is taken from the tool itself, so the record agrees with what the registry holds
  // and the same tool now passes.
  const std::vector<CompiledReleaseBinding> record{{.key = "sample_tool",
                                                    .package = "tool_sample_tool",
                                                    .entry = "sample_tool_tool",
                                                    .sourceCommit = std::string(40, '0'),
                                                    .digest = std::string(64, '1'),
                                                    .manifest = tool->manifest().toDistributionJson()}};
  EXPECT_NO_THROW(verifyCompiledToolReleases(ToolRegistry({tool}), record));
}

TEST(FilePickerToolExportPortTest, SavesUnderTheSafeNameThroughTheSaveDialog) {
  kit::ManualEventLoop loop;
  auto picker = std::make_shared<kit::testing::FakeFilePicker>();
  FilePickerToolExportPort port(picker);
  auto saved = port.save(ToolExportFile({'d', 'x', 'f'}, "application/dxf", "part.dxf"));
  // The dialog is answered after save was called, and the loop then runs the save to its end.
  picker->answerSave("part.dxf");
  loop.runUntilIdle();
  EXPECT_FALSE(saved.hasError());
  ASSERT_EQ(picker->savedFiles().size(), 1u);
  EXPECT_EQ(picker->savedFiles()[0].options.suggestedName, "part.dxf");
  EXPECT_EQ(picker->savedFiles()[0].contents, "dxf");
}

}  // namespace
}  // namespace talvaris
