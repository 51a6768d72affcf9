// The trace executor: the output document of the 1 x 1 and the calibrated cases key by key, failures as
// issues, cancellation, and the DXF of the 2048 x 2048 fixture read back by ezdxf (closed polylines on TRACE
// with their vertex counts, $INSUNITS, $HANDSEED, a clean audit, and at tolerance 0 signed areas summing
// to minus the ink pixel count).
#include "src/tools/drawing_to_dxf/drawing_executor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "kit/async/manual_event_loop.h"
#include "kit/os/testing/command_output.h"
#include "src/tools/drawing_to_dxf/testing/drawing_fixture.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"

namespace talvaris::drawing_to_dxf {
namespace {

using kit::Json;
using testing::rasterOf;
using testing::traceInput;
using testing::TraceOptions;

// The outcome of one run: output holds the document only when failure is empty, otherwise it is
// null.
struct ExecutorRun {
  Json output;
  std::string failure;  // the issue's code, "cancelled" or ""
};

// Runs the executor to its end on a loop of its own and turns the two expected exceptions into
// strings. The temporary executor is gone before the loop runs, which works because the coroutine
// keeps copies of its arguments and uses nothing of the object. Any other exception escapes and
// fails the test.
ExecutorRun run(const Json& input, ToolRunContext context = {}) {
  kit::ManualEventLoop loop;
  auto future = DrawingExecutor().execute(input, context);
  // Resumes the trace after each of its yields until nothing is left to do; the future has to be
  // ready afterwards.
  loop.runUntilIdle();
  EXPECT_TRUE(future.isReady());
  try {
    return {future.value(), ""};
  } catch (const ToolExecutionFailure& failure) {
    EXPECT_EQ(failure.issues().size(), 1u);
    return {nullptr, failure.issues()[0].failureCode};
  } catch (const ToolExecutionCancelled&) {
    return {nullptr, "cancelled"};
  }
}

// The keys in the order the document holds them, so comparing the list checks the order as well as
// the names.
std::vector<std::string> keysOf(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& member : object.members()) keys.emplace_back(member.key);
  return keys;
}

TEST(DrawingExecutor, WritesTheOutputDocumentOfOnePixel) {
  const Json input = traceInput(1, 1, rasterOf(1, 1, [](int, int) { return true; }));
  const ExecutorRun result = run(input);
  ASSERT_EQ(result.failure, "");
  const Json& out = result.output;
  EXPECT_EQ(keysOf(out),
            (std::vector<std::string>{"geometry", "bounds", "units", "calibration", "source", "rasterWidth",
                                      "rasterHeight", "scale", "parameters", "missingInformation", "warnings",
                                      "metrics", "dxfText", "raster"}));
  // The tracer's contour (0,0), (1,0), (1,1), (0,1) is flipped with height 1, y becoming 1 - y,
  // while the order of its points stays.
  EXPECT_EQ(out["geometry"],
            Json::parse(R"([{"points":[[0.0,1.0],[1.0,1.0],[1.0,0.0],[0.0,0.0]],"closed":true}])"));
  EXPECT_EQ(out["bounds"], Json::parse(R"({"minX":0.0,"minY":0.0,"maxX":1.0,"maxY":1.0})"));
  EXPECT_EQ(out["units"], Json("unitless"));
  EXPECT_TRUE(out["calibration"].isNull());
  EXPECT_EQ(out["source"], input["source"]);
  EXPECT_EQ(out["rasterWidth"], Json(1));
  EXPECT_EQ(out["scale"], Json(1.0));
  EXPECT_EQ(
      out["parameters"],
      Json::parse(R"({"threshold":128,"simplificationPx":0.0,"algorithm":"pixel-edge-4-connected-v1"})"));
  EXPECT_EQ(out["missingInformation"],
            Json::parse(R"([{"code":"real_world_scale","requiredFor":"millimeter_export",
                                                        "status":"explicit_unitless","source":"user_choice"}])"));
  EXPECT_EQ(out["warnings"], Json::parse(R"(["rasterized","stroke_outlines","perspective_uncorrected"])"));
  EXPECT_EQ(keysOf(out["metrics"]),
            (std::vector<std::string>{"durationMs", "dxfBytes", "contours", "vertices"}));
  EXPECT_EQ(out["metrics"]["contours"], Json(1));
  EXPECT_EQ(out["metrics"]["vertices"], Json(4));
  // Guards the order in traceDocument, which must measure the text before moving it into the
  // document.
  EXPECT_EQ(out["metrics"]["dxfBytes"].asInt(), static_cast<std::int64_t>(out["dxfText"].asString().size()));
  // In a DXF header, $INSUNITS 0 stands for unitless and 4 for millimetres.
  EXPECT_NE(out["dxfText"].asString().find("$INSUNITS\n70\n0\n"), std::string::npos);
  EXPECT_EQ(out["raster"], input["raster"]);
  EXPECT_FALSE(out.contains("mode"));
  // A "trace" mode reaches the same document.
  EXPECT_EQ(run(kit::JsonObjectBuilder(input).set("mode", "trace").build()).output["geometry"],
            out["geometry"]);
}

// The calibration says that 100 pixels are 50 mm, so the scale is 50 / 100 = 0.5.
TEST(DrawingExecutor, ScalesCalibratedOutputFromTheBottomLeft) {
  const Json calibration = Json::parse(R"({"a":[0,0],"b":[100,0],"lengthMm":50})");
  // The inked pixels are columns 10 to 29 and rows 4 to 9; their outline runs along the outer
  // pixel edges, hence up to 30 and 10.
  const Json input = traceInput(
      120, 40, rasterOf(120, 40, [](int x, int y) { return x >= 10 && x < 30 && y >= 4 && y < 10; }),
      TraceOptions{.unitless = false, .calibration = calibration});
  const ExecutorRun result = run(input);
  ASSERT_EQ(result.failure, "");
  const Json& out = result.output;
  EXPECT_EQ(out["scale"], Json(0.5));
  EXPECT_EQ(out["units"], Json("mm"));
  EXPECT_EQ(out["calibration"], calibration);
  EXPECT_EQ(out["missingInformation"][0]["status"], Json("resolved"));
  EXPECT_EQ(out["missingInformation"][0]["source"], Json("user_calibration"));
  // Raster (10, 4) to (30, 10), y down, becomes x 5..15 and y (40 - 10) / 2 = 15 .. (40 - 4) / 2 = 18, y up.
  EXPECT_EQ(out["geometry"][0]["points"], Json::parse("[[5.0,18.0],[15.0,18.0],[15.0,15.0],[5.0,15.0]]"));
  EXPECT_EQ(out["bounds"], Json::parse(R"({"minX":5.0,"minY":15.0,"maxX":15.0,"maxY":18.0})"));
  EXPECT_NE(out["dxfText"].asString().find("$INSUNITS\n70\n4\n"), std::string::npos);
}

TEST(DrawingExecutor, ReportsRefusalsAsIssuesAndStopsWhenCancelled) {
  EXPECT_EQ(run(traceInput(4, 4, rasterOf(4, 4, [](int, int) { return false; }))).failure, "empty");
  // A raster that is no object is refused before any of the absent members is looked at.
  EXPECT_EQ(run(Json::object({{"raster", 1}})).failure, "invalidInput");
  // The 12000 bytes match 4 * 3000 * 1, and the side check comes before the length checks, so it
  // is the width alone that is refused.
  EXPECT_EQ(run(traceInput(3000, 1, std::string(12000, '\xFF'))).failure, "resolution");
  auto token = std::make_shared<ToolCancellationToken>();
  // Set before the run starts, so the input is still parsed but no document is produced.
  token->cancel();
  EXPECT_EQ(
      run(traceInput(4, 4, rasterOf(4, 4, [](int, int) { return true; })), {.cancellation = token}).failure,
      "cancelled");
}

TEST(DrawingExecutor, EzdxfReadsTheFixtureDrawingBack) {
  // The default options trace unitless and with tolerance 0: one unit is one pixel and the
  // outlines are exact, which the area comparison at the end relies on.
  const Json input = traceInput(testing::kFixtureSide, testing::kFixtureSide, testing::drawingFixtureRgba());
  const ExecutorRun result = run(input);
  ASSERT_EQ(result.failure, "");
  const Json& out = result.output;
  // The process id keeps test processes that run at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("talvaris-drawing-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // The temporary stream closes at the end of the statement, so the file is complete before Python
  // opens it. Binary mode keeps the line ends as the writer made them.
  std::ofstream(folder / "drawing.dxf", std::ios::binary) << out["dxfText"].asString();
  // The script prints one labelled line for each fact, which the checks below search for. v[:2]
  // keeps x and y and drops the widths and the bulge that get_points also returns; the sum is the
  // shoelace formula, with the modulo joining the last point to the first.
  std::ofstream(folder / "read.py")
      << "import ezdxf, sys\n"
         "doc = ezdxf.readfile(sys.argv[1])\n"
         "audit = doc.audit()\n"
         "lines = list(doc.modelspace())\n"
         "area = 0.0\n"
         "for e in lines:\n"
         "    p = [v[:2] for v in e.get_points()]\n"
         "    area += sum(p[k][0] * p[(k + 1) % len(p)][1] - p[(k + 1) % len(p)][0] * p[k][1]"
         " for k in range(len(p))) / 2\n"
         "print('errors', len(audit.errors))\n"
         "print('insunits', doc.header['$INSUNITS'])\n"
         "print('handseed', doc.header['$HANDSEED'])\n"
         "print('polylines', len(lines), all(e.dxftype() == 'LWPOLYLINE' and e.closed and"
         " e.dxf.layer == 'TRACE' for e in lines))\n"
         "print('counts', ','.join(str(len(e)) for e in lines))\n"
         "print('area', round(area))\n";
  const auto [text, status] = kit::testing::commandOutput(
      "/usr/bin/python3 " + (folder / "read.py").string() + " " + (folder / "drawing.dxf").string());
  // Removed before the status is asserted, since a failing ASSERT leaves the test at once and
  // would leave the folder behind.
  std::filesystem::remove_all(folder);
  ASSERT_EQ(status, 0) << text;
  const std::int64_t contours = out["metrics"]["contours"].asInt();
  // Makes sure that the fixture really yields many polylines, so the comparisons below are not met
  // by a nearly empty drawing.
  ASSERT_GT(contours, 100);
  // Built in the form the script prints, so both the vertex counts and the order of the contours
  // have to agree.
  std::string counts;
  for (const Json& contour : out["geometry"].elements()) {
    if (!counts.empty()) counts += ",";
    counts += std::to_string(contour["points"].size());
  }
  char seed[16];
  // $HANDSEED is a hexadecimal handle, and the expected value grows by one with each contour: 150
  // contours would give 406, written 196.
  std::snprintf(seed, sizeof seed, "%llX", static_cast<unsigned long long>(256 + contours));
  EXPECT_NE(text.find("errors 0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("insunits 0\n"), std::string::npos) << text;
  EXPECT_NE(text.find(std::string("handseed ") + seed + "\n"), std::string::npos) << text;
  EXPECT_NE(text.find("polylines " + std::to_string(contours) + " True\n"), std::string::npos) << text;
  EXPECT_NE(text.find("counts " + counts + "\n"), std::string::npos);
  // Holes run against their outer contours and so subtract themselves from the sum; the y flip
  // then turns the sign. A 5 x 5 square with a one-pixel hole gives 25 - 1 = 24 in the raster and
  // -24 here.
  EXPECT_NE(text.find("area -" + std::to_string(testing::drawingFixtureInkPixels()) + "\n"),
            std::string::npos)
      << text.substr(text.find("area"));
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
