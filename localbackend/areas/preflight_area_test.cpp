// The DXF/STEP preflight against the stand-in: the tool compares the demo pair through the personal tools
// adapter, its files read back with independent readers, who may run and read it, and the capability
// calls under the fault matrix.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/sha256.h"
#include "kit/os/testing/command_output.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/tool_area_test_world.h"
#include "localbackend/demo_ids.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/tools/dxf_step_preflight/preflight_model.h"
#include "src/tools/dxf_step_preflight/view/dxf_step_preflight_tool.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"
#include "src/tools/platform/personal_backend/testing/personal_tool_faults.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_capability_execution_port.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
namespace preflight = dxf_step_preflight;

// The file is opened in binary mode so that its bytes and their digest stay exactly as stored. A
// missing file gives an empty string here; the failure then shows in the test that uses it.
std::string preflightDemo(const std::string& name) {
  std::ifstream in(std::string(PREFLIGHT_DEMO_FILES) + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The process id keeps test processes running side by side out of each other's folder, and the
// name does the same for tests within one process. The folder may already exist; the tests remove
// it at their end.
std::filesystem::path scratch(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("talvaris-preflight-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

// The stream is a temporary, so it is flushed and closed at the end of the statement. The external
// programs started next therefore see the whole file.
void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Binds the shared tool world to the preflight tool and adds the two things the tests repeat:
// building the demo input and running it to its end.
struct PreflightWorld : ToolAreaWorld<preflight::DxfStepPreflightTool> {
  PreflightWorld() : ToolAreaWorld(preflight::makeDxfStepPreflightTool()) {}
  // The DXF side is the same for each input built here. Only the STEP file varies, so a different
  // status between two runs comes from the STEP alone.
  Json input(const std::string& stepFile = "plate.step") const {
    return preflight::makePreflightInput(preflight::PreflightSource("plate.dxf", preflightDemo("plate.dxf")),
                                         preflight::defaultPreflightOptions(),
                                         preflight::PreflightSource(stepFile, preflightDemo(stepFile)));
  }
  // A new cancellation token goes into each run, so no run can see another's cancellation. The
  // tests read the value or the failure straight after the call, so the future has to be finished
  // when it is returned.
  kit::Future<Json> run(const Json& in) {
    ToolRunContext context{.cancellation = std::make_shared<ToolCancellationToken>(), .capabilities = port};
    return settled(tool->execute(in, context));
  }
};

TEST(PreflightArea, TheToolComparesTheDemoPairAndItsFilesReadBack) {
  PreflightWorld world;
  world.signIn("owner", demo::kOwnerId);
  const std::filesystem::path folder = scratch("files");
  for (const auto& [stepFile, status] :
       {std::pair<std::string, std::string>{"plate.step", "match"}, {"plate-moved-hole.step", "different"}}) {
    SCOPED_TRACE(stepFile);
    const kit::Future<Json> output = world.run(world.input(stepFile));
    // This must be an ASSERT: the lines below read the output's value, which a failed run does not
    // have.
    ASSERT_EQ(PreflightWorld::failureOf(output), "none");
    EXPECT_EQ(output.value()["report"]["status"], Json(status));
    ASSERT_TRUE(world.tool->validateOutput(output.value()).isValid());
    const ToolRunResult result({.toolKey = ToolKey("dxf_step_preflight"), .payload = output.value()});
    const std::vector<ToolExportFile> files = world.tool->createExportFiles(result);
    // The order matters below: the first file is read as the PDF and the second as the CSV. The
    // ASSERT also guards those two indexes.
    ASSERT_EQ(files.size(), 2u);
    for (std::size_t i = 0; i < files.size(); ++i) {
      const ToolExportFile& file = files[i];
      const std::filesystem::path path = folder / file.safeFileName();
      writeFile(path, std::string(file.bytes().begin(), file.bytes().end()));
      // sha256sum prints 64 hexadecimal digits, then the file name, so the first 64 characters are
      // the digest. Comparing by index also checks that the listed artifacts stand in the same
      // order as the exported files.
      const auto [sum, sumStatus] = kit::testing::commandOutput("sha256sum " + path.string());
      ASSERT_EQ(sumStatus, 0) << sum;
      EXPECT_EQ(sum.substr(0, 64), output.value()["artifacts"][i]["descriptor"]["sha256"].asString());
    }
    // Rendering a page goes further than parsing the file. The low resolution of 20 dpi keeps it
    // quick, as only the existence of the image is checked.
    const auto [rendered, renderStatus] =
        kit::testing::commandOutput("pdftoppm -r 20 -png " + (folder / files[0].safeFileName()).string() +
                                    " " + (folder / "page").string());
    EXPECT_EQ(renderStatus, 0) << rendered;
    // pdftoppm pads the page number to the width of the page count: a report of up to 9 pages
    // gives page-1, one of 10 to 99 pages gives page-01.
    EXPECT_TRUE(std::filesystem::exists(folder / "page-1.png") ||
                std::filesystem::exists(folder / "page-01.png"));
    const auto [checked, qpdfStatus] =
        kit::testing::commandOutput("qpdf --check " + (folder / files[0].safeFileName()).string());
    EXPECT_EQ(qpdfStatus, 0) << checked;
    // With -n csvclean reports its findings without writing cleaned copies into the folder. Its
    // message is checked as well as its exit status.
    const auto [clean, cleanStatus] =
        kit::testing::commandOutput("csvclean -n " + (folder / files[1].safeFileName()).string());
    EXPECT_EQ(cleanStatus, 0) << clean;
    EXPECT_NE(clean.find("No errors."), std::string::npos) << clean;
  }
  std::filesystem::remove_all(folder);
}

TEST(PreflightArea, TheDemoFilesReadInIndependentReaders) {
  const std::filesystem::path folder = scratch("demo");
  // The script prints everything on one line, so a single search can compare it. It sits in double
  // quotes for the shell, so the dollar sign of $INSUNITS needs a backslash or the shell would
  // expand it as a variable.
  const auto [dxf, dxfStatus] = kit::testing::commandOutput(
      "/usr/bin/python3 -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); m=d.modelspace(); "
      "print(d.header['\\$INSUNITS'], [(e.dxftype(), e.dxf.layer) for e in m], "
      "[len(list(p.points())) for p in m.query('POLYLINE')], [p.is_closed for p in m.query('POLYLINE')], "
      "[(c.dxf.center.x, c.dxf.center.y, c.dxf.radius) for c in m.query('CIRCLE')])\" " +
      std::string(PREFLIGHT_DEMO_FILES) + "/plate.dxf");
  ASSERT_EQ(dxfStatus, 0) << dxf;
  // In order: unit code 4 (read as mm by the comparison), the entities with their layers, one
  // closed polyline of four points, and two holes of radius 10 centred at (50, 50) and (150, 50).
  EXPECT_NE(dxf.find("4 [('POLYLINE', 'CUT'), ('CIRCLE', 'CUT'), ('CIRCLE', 'CUT')] [4] [True] "
                     "[(50.0, 50.0, 10.0), (150.0, 50.0, 10.0)]"),
            std::string::npos)
      << dxf;
  for (const char* step : {"plate.step", "plate-moved-hole.step"}) {
    SCOPED_TRACE(step);
    // The commands go through a script file, so $r and $n are expanded by Tcl and not by the
    // shell. stepread numbers the shapes it makes from the prefix s, hence s_1.
    writeFile(folder / "check.tcl", std::string("pload MODELING DATAEXCHANGE\nstepread ") +
                                        PREFLIGHT_DEMO_FILES + "/" + step +
                                        " s *\nset r [checkshape s_1]\nputs \"RESULT: $r\"\n"
                                        "set n [nbshapes s_1]\nputs \"SHAPES: $n\"\n");
    const auto [out, status] =
        kit::testing::commandOutput("occt-draw -b -f " + (folder / "check.tcl").string());
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("RESULT: This shape seems to be valid"), std::string::npos) << out;
    // Exactly one solid is required because the comparison blocks a model with another count as
    // STEP_SOLID_COUNT.
    EXPECT_NE(out.find(" SOLID     : 1\n"), std::string::npos) << out;
  }
  std::filesystem::remove_all(folder);
}

// Who may compare: a signed-in person pays its price (a platform owner nothing), a guest or a person
// without credits is refused before anything runs; only the owner reads the operation, its report and its
// files.
TEST(PreflightArea, WhoMayCompareAndReadTheReport) {
  using Case = ToolAccessCase;
  // The credits 3 and 2 lie on either side of the price: with 3 the run goes through, with 2 it is
  // refused. The last column is the failure code expected from the run, "none" for success.
  const Case cases[] = {
      {"a person with credits", "member", demo::kMemberId, 10, "none"},
      {"exactly the price", "member", demo::kMemberId, 3, "none"},
      {"too few credits", "member", demo::kMemberId, 2, "tool.capability.access_required"},
      {"the platform owner, exempt", "operator", demo::kPlatformOperatorId, -1, "none"},
      {"a guest", "anonymous", "", -1, "tool.unavailable.session"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a world of its own. Otherwise operations left by an earlier case would spoil
    // the check that a refused run records none.
    PreflightWorld world;
    world.signIn(c);
    const kit::Future<Json> output = world.run(world.input());
    EXPECT_EQ(PreflightWorld::failureOf(output), c.started);
    // A refused run has no output to take ids from, so the reading checks below do not apply to
    // it.
    if (std::string_view(c.started) != "none") {
      EXPECT_TRUE(world.fake->rows("tool_operations").empty());
      continue;
    }
    const std::string operation(output.value()["operationId"].asString());
    const std::string result(output.value()["resultId"].asString());
    // Another signed-in person reads nothing of it.
    auto signedOut = world.client->auth().signOut();
    // The loop has to complete the sign-out before the stranger signs in on the same client.
    world.loop.runUntilIdle();
    signInAs(*world.fake, *world.client, world.loop, "stranger");
    // Makes the call as whoever is signed in, lets the loop finish it and returns the tool's
    // failure code. A call that succeeds returns "none", so data reaching the stranger shows up as
    // a plain mismatch.
    const auto rpcCode = [&](const char* name, Json params) {
      auto answer = world.client->rpc(name, std::move(params));
      world.loop.runUntilIdle();
      if (!answer.hasError()) return std::string("none");
      return personalToolFailureCode(answer.error());
    };
    // The stranger passes the true ids and gets the same code as a person with too few credits, so
    // the answer does not tell that the operation exists.
    EXPECT_EQ(rpcCode("get_my_tool_operation", Json{{"operation_id_input", operation}}),
              "tool.capability.access_required");
    EXPECT_EQ(rpcCode("get_my_tool_result", Json{{"result_id_input", result}}),
              "tool.capability.access_required");
    // The files are served by a function and not by an RPC, so their access check is tested
    // separately from the two above.
    kit::backend::FunctionInvokeOptions download;
    download.body = Json{{"action", "download"}, {"resultId", result}, {"artifactId", "report-pdf"}};
    auto file = world.client->invoke("personal-tool-results", std::move(download));
    world.loop.runUntilIdle();
    ASSERT_TRUE(file.hasError());
    EXPECT_EQ(personalToolFailureCode(file.error()), "tool.capability.access_required");
  }
}

// A DXF that cannot be read is refused before the operation starts: no operation, nothing held or
// taken from the wallet.
TEST(PreflightArea, AnUnreadableDxfIsRefusedBeforeAnythingIsCharged) {
  // The first case keeps the real beginning of a DXF, so it fails for being incomplete; the second
  // has no DXF structure at all.
  const std::string plate = preflightDemo("plate.dxf");
  const std::pair<const char*, std::string> broken[] = {
      {"cut in half", plate.substr(0, plate.size() / 2)},
      {"no DXF at all", "this is not a drawing\n"},
  };
  for (const auto& [name, bytes] : broken) {
    SCOPED_TRACE(name);
    PreflightWorld world;
    world.signIn("member", demo::kMemberId);
    // The whole wallet rows are kept, not just a balance, so that any changed field in them fails
    // the comparison after the run.
    const Json wallets = Json(world.fake->rows(kToolWalletTable));
    const Json in = preflight::makePreflightInput(
        preflight::PreflightSource("plate.dxf", bytes), preflight::defaultPreflightOptions(),
        preflight::PreflightSource("plate.step", preflightDemo("plate.step")));
    // The exact failure code is left open here. What counts is that the run fails and leaves no
    // trace in the operations or the wallets.
    EXPECT_NE(PreflightWorld::failureOf(world.run(in)), "none");
    EXPECT_TRUE(world.fake->rows("tool_operations").empty());
    EXPECT_EQ(Json(world.fake->rows(kToolWalletTable)), wallets);
  }
}

// The tool's run through each capability call under every fault: the fault's code reaches the run, and
// a run left unconfirmed is sent again under its request id.
TEST(PreflightArea, TheCapabilityCallsRunTheFaultMatrix) {
  PreflightWorld world;
  world.signIn("owner", demo::kOwnerId);
  const Json input = world.input();
  const std::vector<talvaris::testing::StoreFaultCase> rpcFaults = talvaris::testing::personalToolRpcFaults();
  const std::vector<talvaris::testing::StoreFaultCase> functionFaults =
      talvaris::testing::personalToolFunctionFaults("tool.capability.artifact_mismatch");
  // Every call sends the same input, with a fresh token each time, so repeated runs count as the
  // same request.
  const auto call = [&] {
    ToolRunContext context{.cancellation = std::make_shared<ToolCancellationToken>(),
                           .capabilities = world.port};
    return talvaris::testing::discard(world.tool->execute(input, context));
  };
  // One execute passes through all four endpoints: start, poll, result and download. The same call
  // therefore serves each row, and only the path where the faults are injected changes.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "start", .method = "POST", .path = "/rest/v1/rpc/start_my_tool_operation", .call = call},
        rpcFaults},
       {{.name = "poll", .method = "POST", .path = "/rest/v1/rpc/get_my_tool_operation", .call = call},
        rpcFaults},
       {{.name = "result", .method = "POST", .path = "/rest/v1/rpc/get_my_tool_result", .call = call},
        rpcFaults},
       {{.name = "download", .method = "POST", .path = "/functions/v1/personal-tool-results", .call = call},
        functionFaults}});

  // Pending for 120 s on the manual clock: "tool.capability.pending", and the next run resumes that request.
  world.fake->onRpc("get_my_tool_operation",
                    [](const Json& params, const kit::backend::testing::CallContext&) {
                      // Each poll is told that the operation is still running, with the id it
                      // asked for and no result, so the tool can leave its polling only by giving
                      // up.
                      return Json{{"operationId", params["operation_id_input"]},
                                  {"resultId", nullptr},
                                  {"revision", 0},
                                  {"status", "running"},
                                  {"failureCode", nullptr},
                                  {"artifacts", Json::array()},
                                  {"provenance", Json::object()}};
                    });
  // The tolerance is set apart from the matrix's input so that this counts as a new request. With
  // the same input the run could resume an operation that is already recorded.
  const Json fresh = preflight::makePreflightInput(
      preflight::PreflightSource("plate.dxf", preflightDemo("plate.dxf")),
      kit::JsonObjectBuilder(preflight::defaultPreflightOptions()).set("tolerance_mm", 0.2).build(),
      preflight::PreflightSource("plate.step", preflightDemo("plate.step")));
  const std::size_t before = world.fake->rows("tool_operations").size();
  EXPECT_EQ(PreflightWorld::failureOf(world.run(fresh)), "tool.capability.pending");
  EXPECT_EQ(PreflightWorld::failureOf(world.run(fresh)), "tool.capability.pending");
  // Two runs add one row, not two: the second picked up the operation that the first had left
  // pending.
  EXPECT_EQ(world.fake->rows("tool_operations").size(), before + 1);
}

}  // namespace
}  // namespace talvaris::localbackend
