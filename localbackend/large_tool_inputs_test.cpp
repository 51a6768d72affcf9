// Large tool inputs from the application to the stand-in over loopback: the real QtHttpClient, the personal
// tools adapter and the preflight tool compare a DXF and a STEP of 5 MiB each.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "kit/backend/client.h"
#include "kit/qt/network/qt_network_access.h"
#include "kit/qt/qt_event_loop.h"
#include "kit/qt/qt_http_client.h"
#include "kit/qt/testing/qt_test_support.h"
#include "localbackend/demo_accounts.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "localbackend/local_backend.h"
#include "localbackend/temporary_folder.h"
#include "src/tools/dxf_step_preflight/preflight_model.h"
#include "src/tools/dxf_step_preflight/view/dxf_step_preflight_tool.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
namespace preflight = dxf_step_preflight;

// Pads the demo plate drawing and model with comments to exactly 5 MiB each, signs the demo owner
// in to a LocalBackend through the real HTTP client, and runs the preflight tool on both files.
// Comments carry no geometry, so the two must still match at this size. Sign-in comes before the
// tool run, which goes through an adapter built on the same client. The padding is computed to the
// byte, because the test compares the sizes in the report with the exact figure.
constexpr std::size_t kFiveMiB = 5 * 1024 * 1024;

// Opened as binary so that line ends stay as they are; largeDxf() searches for a CRLF.
std::string demoFile(const std::string& name) {
  std::ifstream in(std::string(PREFLIGHT_DEMO_FILES) + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The demo drawing with comment groups before its end, to `size` bytes.
std::string largeDxf(std::size_t size) {
  std::string dxf = demoFile("plate.dxf");
  // The size asked for must exceed the demo file by at least 5 bytes, the least a comment group
  // takes; the subtraction is unsigned and would wrap.
  std::size_t room = size - dxf.size();
  std::string comments;
  // A group is 4 + 900 + 1 = 905 bytes, and stopping below 910 leaves at least 5 for the last one.
  // With room for 2000 bytes, two groups leave 190, and the last takes 185 letters plus its 5
  // bytes of frame.
  for (; room >= 910; room -= 905) comments += "999\n" + std::string(900, 'c') + "\n";
  comments += "999\n" + std::string(room - 5, 'c') + "\n";
  // The last match is the end marker, so the comments stay inside the drawing.
  return dxf.insert(dxf.rfind("0\r\nEOF"), comments);
}

// The demo model with comments in its data section, to `size` bytes.
std::string largeStep(std::size_t size) {
  std::string step = demoFile("plate.step");
  std::size_t room = size - step.size();
  std::string comments;
  // Each comment is 3 + 993 + 4 = 1000 bytes, which leaves 1000 to 1999 for the last one, whose
  // frame is 5 bytes. Room for 4500 gives three full comments and a last one with 1495 letters.
  for (; room >= 2000; room -= 1000) comments += "/* " + std::string(993, 's') + " */\n";
  comments += "/*" + std::string(room - 5, 's') + "*/\n";
  // The 6 is the length of "DATA;\n", so the comments start on the line after it.
  return step.insert(step.find("DATA;\n") + 6, comments);
}

// The reference points into a constant array that lives as long as the program, so callers may
// keep it.
const demo::DemoAccount& account(const char* id) {
  for (const demo::DemoAccount& a : demo::kAccounts) {
    if (std::string(a.id) == id) return a;
  }
  throw std::runtime_error("no demo account");
}

TEST(LargeToolInputs, TheStandInComparesFiveMebibyteFilesOverTheWire) {
  // Qt's event loop and network classes need an application object, so this comes first.
  kit::qt::testing::ensureCoreApplication();
  kit::qt::QtEventLoop loop;
  TemporaryFolder folder;
  LocalBackend server(LocalBackendOptions{.dataFolder = folder.path() / "data",
                                          .reset = true,
                                          .areas = localAreas(),
                                          .passwordHashIterations = 1100});
  auto http = std::make_shared<kit::qt::QtHttpClient>(kit::qt::qtNetworkAccess());
  kit::backend::Config config = server.config();
  // Keeps the client from sending token refreshes of its own during the run.
  config.auth.autoRefreshToken = false;
  auto client = kit::backend::Client::create(config, http);
  const demo::DemoAccount& owner = account(demo::kOwnerId);
  auto signedIn = client->auth().signInWithPassword(owner.email, owner.password);
  ASSERT_TRUE(kit::qt::testing::runUntilReady(signedIn, std::chrono::seconds(10)));
  ASSERT_TRUE(signedIn.value().session.has_value());

  const std::shared_ptr<const preflight::DxfStepPreflightTool> tool = preflight::makeDxfStepPreflightTool();
  auto session = std::make_shared<talvaris::testing::ManualToolSessionPort>();
  // The session port is set by hand and must name the same user the client signed in as.
  session->signIn(demo::kOwnerId, 1);
  auto adapter = TalvarisPersonalToolsAdapter::create(client, session, {{tool->manifest().key(), tool}});
  auto port = std::make_shared<PersonalCreditExecutionPort>(adapter, nullptr);

  const std::string dxf = largeDxf(kFiveMiB);
  const std::string step = largeStep(kFiveMiB);
  // Checks the padding arithmetic before anything is sent, so a wrong size is not mistaken for a
  // transfer problem.
  ASSERT_EQ(dxf.size(), kFiveMiB);
  ASSERT_EQ(step.size(), kFiveMiB);
  const Json input = preflight::makePreflightInput(preflight::PreflightSource("plate.dxf", dxf),
                                                   preflight::defaultPreflightOptions(),
                                                   preflight::PreflightSource("plate.step", step));
  ASSERT_TRUE(tool->validateInput(input).isValid());
  ToolRunContext context{.cancellation = std::make_shared<ToolCancellationToken>(), .capabilities = port};
  const kit::Future<Json> output = tool->execute(input, context);
  // Waits much longer than the sign-in does, since both large files have to be sent and compared.
  ASSERT_TRUE(kit::qt::testing::runUntilReady(output, std::chrono::seconds(120)));
  ASSERT_FALSE(output.hasError()) << personalToolFailureCode(output.error());
  EXPECT_TRUE(tool->validateOutput(output.value()).isValid());
  const Json& report = output.value()["report"];
  EXPECT_EQ(report["status"], Json("match")) << report["summary"].asString();
  EXPECT_EQ(report["sources"]["dxf"]["bytes"], Json(static_cast<std::int64_t>(kFiveMiB)));
  EXPECT_EQ(report["sources"]["step"]["bytes"], Json(static_cast<std::int64_t>(kFiveMiB)));
}

}  // namespace
}  // namespace talvaris::localbackend

// OpenCascade keeps its STEP session's tables for the life of the process; the leak checker is told so.
extern "C" const char* __lsan_default_suppressions() {
  // The leak checker finds this function by its exact name, hence extern "C"; each line suppresses
  // leaks whose stack passes through that library.
  return "leak:libTKernel.so\nleak:libTKXSBase.so\nleak:libTKSTEP.so\n";
}
