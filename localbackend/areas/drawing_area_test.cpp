// The drawing tool against the stand-in: the engine's documents (made and hashed by the geometry contract),
// its drafts (the demo owner's two, nobody else's), the solve with a mesh, the delivery of the six files
// through the tool's executor read back by independent readers, who may use the engine, and the engine
// calls under the fault matrix.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/os/testing/command_output.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/drawing_engine.h"
#include "localbackend/areas/tool_area_test_world.h"
#include "localbackend/demo_ids.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/tools/drawing_to_dxf/drawing_validation.h"
#include "src/tools/drawing_to_dxf/reconstruction_executor.h"
#include "src/tools/drawing_to_dxf/view/drawing_to_dxf_tool.h"
#include "src/tools/geometry/geometry_document.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::localbackend {
namespace {

using drawing_to_dxf::drawingRequest;
using kit::Json;

struct DrawingWorld : ToolAreaWorld<drawing_to_dxf::DrawingToDxfTool> {
  DrawingWorld() : ToolAreaWorld(drawing_to_dxf::makeDrawingToDxfTool()) {
    engine = adapter->domainService(ToolKey("drawing_to_dxf"), std::nullopt);
  }
  ToolRunContext context() const {
    return {.cancellation = std::make_shared<ToolCancellationToken>(),
            .capabilities = port,
            .externalServices = std::make_shared<ToolExternalServiceRegistry>(
                ToolExternalServiceRegistry::Services{{"drawing_engine", engine}})};
  }
  // A tool run of the input (the checks first, as the run controller does).
  kit::Future<Json> run(const Json& input) {
    EXPECT_TRUE(tool->validateInput(input).isValid());
    return settled(tool->executor()->execute(input, context()));
  }
  // The engine alone, as the draft picker calls it.
  kit::Future<Json> ask(const Json& request) { return settled(engine->invoke(request, context())); }
  std::shared_ptr<ToolExternalServicePort> engine;
};

Json nominalMm(double v) {
  return Json::object({{"id", "v" + std::to_string(static_cast<int>(v))},
                       {"value", v},
                       {"unit", "mm"},
                       {"origin", "user_input"},
                       {"reviewStatus", "confirmed"},
                       {"valueKind", "nominal_declared"},
                       {"parents", Json::array()},
                       {"evidence", Json::array()},
                       {"uncertainty", nullptr}});
}

Json plateFeature(double width, double height) {
  return Json::object(
      {{"id", "plate"},
       {"kind", "rectangle"},
       {"role", "outer"},
       {"parameters", Json::object({{"width", nominalMm(width)}, {"height", nominalMm(height)}})},
       {"options", Json::object()}});
}

Json holeFeature(const std::string& id, double x, double y, double diameter) {
  return Json::object(
      {{"id", id},
       {"kind", "circle"},
       {"role", "hole"},
       {"parameters",
        Json::object({{"x", nominalMm(x)}, {"y", nominalMm(y)}, {"diameter", nominalMm(diameter)}})},
       {"options", Json::object()}});
}

std::filesystem::path drawingScratch(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("talvaris-drawing-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

TEST(DrawingArea, TheEngineMakesPlatesAndSolvesThemWithAMesh) {
  DrawingWorld world;
  world.signIn("member", demo::kMemberId);
  const kit::Future<Json> created = world.run(drawingRequest(
      "createDocument", Json::object({{"features", Json::array({plateFeature(100, 60)})}, {"units", "mm"}})));
  ASSERT_EQ(DrawingWorld::failureOf(created), "none");
  const Json document = created.value()["document"];
  EXPECT_EQ(document["revision"], Json(0));
  EXPECT_EQ(document["geometryHash"], Json(geometry::geometryContentHash(document)));
  EXPECT_TRUE(world.tool->validateOutput(created.value()).isValid());

  const kit::Future<Json> holed = world.run(drawingRequest(
      "setFeature", Json::object({{"document", document}, {"feature", holeFeature("h1", 50, 30, 10)}})));
  ASSERT_EQ(DrawingWorld::failureOf(holed), "none");
  const Json withHole = holed.value()["document"];
  EXPECT_EQ(withHole["revision"], Json(1));
  EXPECT_EQ(withHole["entities"].size(), 2u);
  EXPECT_NE(withHole["geometryHash"], document["geometryHash"]);
  // The old revision is stale now; a hole beyond the edge is refused.
  EXPECT_EQ(
      DrawingWorld::failureOf(world.run(drawingRequest(
          "setFeature", Json::object({{"document", document}, {"feature", holeFeature("h2", 5, 5, 4)}})))),
      "drawing.reconstruct.revision_conflict");
  EXPECT_EQ(
      DrawingWorld::failureOf(world.run(drawingRequest(
          "setFeature", Json::object({{"document", withHole}, {"feature", holeFeature("h2", 99, 30, 4)}})))),
      "drawing.reconstruct.hole_outside");

  // Without a thickness the solid is unavailable; with one the solve answers a mesh of this document.
  Json solve = drawingRequest("solve", Json::object({{"document", withHole}, {"preview3d", true}}));
  const kit::Future<Json> flat = world.ask(solve["request"]);
  ASSERT_EQ(DrawingWorld::failureOf(flat), "none");
  EXPECT_EQ(flat.value()["preview3d"]["status"], Json("unavailable"));
  EXPECT_EQ(flat.value()["preview3d"]["code"], Json("drawing.reconstruct.solid_thickness_required"));
  const kit::Future<Json> thick = world.run(drawingRequest(
      "setMetadata",
      Json::object({{"document", withHole}, {"thickness", Json::object({{"value", 3}, {"unit", "mm"}})}})));
  ASSERT_EQ(DrawingWorld::failureOf(thick), "none");
  const Json solid = thick.value()["document"];
  solve = drawingRequest("solve", Json::object({{"document", solid}, {"preview3d", true}}));
  const kit::Future<Json> meshed = world.ask(solve["request"]);
  ASSERT_EQ(DrawingWorld::failureOf(meshed), "none");
  const Json& preview = meshed.value()["preview3d"];
  EXPECT_EQ(preview["status"], Json("ready"));
  EXPECT_EQ(preview["documentId"], solid["documentId"]);
  EXPECT_EQ(preview["revision"], solid["revision"]);
  EXPECT_EQ(preview["geometryHash"], solid["geometryHash"]);
  EXPECT_EQ(preview["metadata"]["holes"], Json(1));
  EXPECT_EQ(preview["metadata"]["thicknessMm"].asDouble(), 3);
  EXPECT_GE(preview["vertices"].size(), 4u);
  EXPECT_LE(preview["vertices"].size(), 24000u);
  double maxZ = 0;
  for (const Json& v : preview["vertices"].elements()) maxZ = std::max(maxZ, v[2].asDouble());
  EXPECT_DOUBLE_EQ(maxZ, 3);
  for (const Json& face : preview["faces"].elements()) {
    EXPECT_NE(face[0], face[1]);
    EXPECT_LT(face[2].asInt(), static_cast<std::int64_t>(preview["vertices"].size()));
  }
}

// Who may use the engine: the demo owner sees and opens its two drafts, another person neither, a guest
// nothing at all.
TEST(DrawingArea, DraftsBelongToTheirOwner) {
  const Json list = drawingRequest("listDrafts", Json::object())["request"];
  const Json load = drawingRequest("loadDraft", Json::object({{"draftId", kDrawingDemoDraft}}))["request"];
  const struct {
    const char* who;
    const char* id;
    std::size_t drafts;
    const char* load;
  } cases[] = {
      {"owner", demo::kOwnerId, 2, "none"},
      {"member", demo::kMemberId, 0, "drawing.reconstruct.stale_binding"},
      {"anonymous", "", 0, "tool.unavailable.session"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    DrawingWorld world;
    world.signIn(c.who, c.id);
    const kit::Future<Json> listed = world.ask(list);
    const kit::Future<Json> loaded = world.ask(load);
    EXPECT_EQ(DrawingWorld::failureOf(loaded), c.load);
    if (std::string_view(c.who) == "anonymous") {
      EXPECT_EQ(DrawingWorld::failureOf(listed), "tool.unavailable.session");
      continue;
    }
    ASSERT_EQ(DrawingWorld::failureOf(listed), "none");
    EXPECT_EQ(listed.value()["drafts"].size(), c.drafts);
    if (c.drafts == 0) continue;
    const Json& document = loaded.value()["document"];
    EXPECT_EQ(loaded.value()["draftHash"], Json(toolInputHash(document)));
    EXPECT_EQ(loaded.value()["draftRef"]["draftId"], Json(kDrawingDemoDraft));
    EXPECT_TRUE(geometry::GeometryDocument::fromJson(document).canExportPrecise());
  }
}

std::string exportedText(const ToolExportFile& file) {
  return std::string(file.bytes().begin(), file.bytes().end());
}

TEST(DrawingArea, TheDemoDeliveryReadsBackInIndependentReaders) {
  DrawingWorld world;
  world.signIn("owner", demo::kOwnerId);
  const kit::Future<Json> loaded =
      world.ask(drawingRequest("loadDraft", Json::object({{"draftId", kDrawingDemoDraft}}))["request"]);
  ASSERT_EQ(DrawingWorld::failureOf(loaded), "none");
  const kit::Future<Json> delivered =
      world.run(drawingRequest("deliver", Json::object({{"document", loaded.value()["document"]}})));
  ASSERT_EQ(DrawingWorld::failureOf(delivered), "none");
  const Json& out = delivered.value();
  ASSERT_TRUE(world.tool->validateOutput(out).isValid());
  EXPECT_EQ(out["sheetSolid"]["status"], Json("ok"));
  const ToolRunResult result({.toolKey = ToolKey("drawing_to_dxf"), .runId = "r", .payload = out});
  const std::vector<ToolExportFile> files = world.tool->createExportFiles(result);
  std::vector<std::string> names;
  for (const ToolExportFile& file : files) names.push_back(file.safeFileName());
  EXPECT_EQ(names, (std::vector<std::string>{"drawing.dxf", "sheet-metal.step", "sheet-metal.stl",
                                             "drawing.pdf", "drawing.svg", "sheet-metal-3d.dxf"}));
  std::map<std::string, std::string> sums = {
      {"drawing.dxf", std::string(out["artifact"]["sha256"].asString())},
      {"sheet-metal-3d.dxf", std::string(out["solidArtifact"]["sha256"].asString())}};
  for (const Json& entry : out["additionalExports"].elements())
    sums[std::string(entry["artifact"]["safeFileName"].asString())] = entry["artifact"]["sha256"].asString();
  const std::filesystem::path folder = drawingScratch("delivery");
  for (const ToolExportFile& file : files) {
    std::ofstream(folder / file.safeFileName(), std::ios::binary) << exportedText(file);
    const auto [sum, status] =
        kit::testing::commandOutput("sha256sum " + (folder / file.safeFileName()).string());
    ASSERT_EQ(status, 0) << sum;
    EXPECT_EQ(sum.substr(0, 64), sums[file.safeFileName()]) << file.safeFileName();
  }
  const auto path = [&](const char* name) { return (folder / name).string(); };
  const auto [flat, flatStatus] = kit::testing::commandOutput(
      "/usr/bin/python3 -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); m=d.modelspace(); "
      "a=d.audit(); print(d.header['\\$INSUNITS'], len(a.errors), "
      "[(len(list(p.points())), p.is_closed) for p in m.query('POLYLINE')], "
      "sorted((c.dxf.center.x, c.dxf.center.y, c.dxf.radius) for c in m.query('CIRCLE')))\" " +
      path("drawing.dxf"));
  ASSERT_EQ(flatStatus, 0) << flat;
  EXPECT_NE(
      flat.find(
          "4 0 [(4, True)] [(15.0, 15.0, 4.0), (15.0, 65.0, 4.0), (105.0, 15.0, 4.0), (105.0, 65.0, 4.0)]"),
      std::string::npos)
      << flat;
  const auto [solid, solidStatus] = kit::testing::commandOutput(
      "/usr/bin/python3 -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); m=d.modelspace(); "
      "a=d.audit(); f=m.query('3DFACE'); z=[v.z for e in f for v in e.wcs_vertices()]; "
      "print(len(a.errors), len(f) > 0, len(m) == len(f), min(z), max(z))\" " +
      path("sheet-metal-3d.dxf"));
  ASSERT_EQ(solidStatus, 0) << solid;
  EXPECT_NE(solid.find("0 True True 0.0 2.0"), std::string::npos) << solid;
  const auto [mesh, meshStatus] = kit::testing::commandOutput("admesh " + path("sheet-metal.stl"));
  EXPECT_EQ(meshStatus, 0) << mesh;
  EXPECT_NE(mesh.find("Number of parts       :     1"), std::string::npos) << mesh;
  const auto [checked, qpdfStatus] = kit::testing::commandOutput("qpdf --check " + path("drawing.pdf"));
  EXPECT_EQ(qpdfStatus, 0) << checked;
  const auto [rendered, renderStatus] =
      kit::testing::commandOutput("pdftoppm -r 20 -png " + path("drawing.pdf") + " " + path("page"));
  EXPECT_EQ(renderStatus, 0) << rendered;
  const auto [svg, svgStatus] =
      kit::testing::commandOutput("rsvg-convert -o " + path("drawing.png") + " " + path("drawing.svg"));
  EXPECT_EQ(svgStatus, 0) << svg;
  EXPECT_TRUE(std::filesystem::exists(folder / "drawing.png"));
  std::ofstream(folder / "check.tcl") << "pload MODELING DATAEXCHANGE\nstepread " << path("sheet-metal.step")
                                      << " s *\nset r [checkshape s_1]\nputs \"RESULT: $r\"\n"
                                         "set n [nbshapes s_1]\nputs \"SHAPES: $n\"\n";
  const auto [step, stepStatus] = kit::testing::commandOutput("occt-draw -b -f " + path("check.tcl"));
  EXPECT_EQ(stepStatus, 0) << step;
  EXPECT_NE(step.find("RESULT: This shape seems to be valid"), std::string::npos) << step;
  EXPECT_NE(step.find(" SOLID     : 1\n"), std::string::npos) << step;
  std::filesystem::remove_all(folder);
}

TEST(DrawingArea, ADraftWithoutThicknessDeliversTheFlatOnly) {
  DrawingWorld world;
  world.signIn("owner", demo::kOwnerId);
  const kit::Future<Json> loaded =
      world.ask(drawingRequest("loadDraft", Json::object({{"draftId", kDrawingDemoBracket}}))["request"]);
  ASSERT_EQ(DrawingWorld::failureOf(loaded), "none");
  const kit::Future<Json> delivered =
      world.run(drawingRequest("deliver", Json::object({{"document", loaded.value()["document"]}})));
  ASSERT_EQ(DrawingWorld::failureOf(delivered), "none");
  const Json& out = delivered.value();
  EXPECT_EQ(out["sheetSolid"]["status"], Json("unavailable"));
  EXPECT_FALSE(out.contains("solidArtifact"));
  ASSERT_EQ(out["additionalExports"].size(), 2u);
  EXPECT_TRUE(world.tool->validateOutput(out).isValid());
}

TEST(DrawingArea, EngineCallsUnderTheFaultMatrix) {
  DrawingWorld world;
  world.signIn("owner", demo::kOwnerId);
  const Json list = drawingRequest("listDrafts", Json::object())["request"];
  const Json load = drawingRequest("loadDraft", Json::object({{"draftId", kDrawingDemoDraft}}))["request"];
  const Json create = drawingRequest(
      "createDocument",
      Json::object({{"features", Json::array({plateFeature(100, 60)})}, {"units", "mm"}}))["request"];
  const auto failsWith = [](std::string code) {
    return talvaris::testing::FaultOutcome::matches(
        [code](std::exception_ptr error, talvaris::testing::StoreFault) {
          const std::string got = personalToolFailureCode(error);
          if (got == code) return ::testing::AssertionSuccess();
          return ::testing::AssertionFailure() << "code " << got;
        });
  };
  using talvaris::testing::StoreFault;
  const std::vector<talvaris::testing::StoreFaultCase> faults = {
      {StoreFault::timeout, failsWith("tool.service.timeout")},
      {StoreFault::serverError, failsWith("tool.service.unavailable")},
      {StoreFault::malformedJson, failsWith("tool.service.unavailable")},
      {StoreFault::insufficientPrivilege, failsWith("tool.capability.access_required")},
      {StoreFault::jwtExpired, failsWith("tool.unavailable.session")},
      {StoreFault::serializationFailure, failsWith("tool.service.unavailable")},
      {StoreFault::invalidParameter, failsWith("tool.service.unavailable")}};
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "listDrafts",
         .method = "POST",
         .path = "/functions/v1/tool-products",
         .call = [&] { return talvaris::testing::discard(world.engine->invoke(list, world.context())); }},
        faults},
       {{.name = "loadDraft",
         .method = "POST",
         .path = "/functions/v1/tool-products",
         .call = [&] { return talvaris::testing::discard(world.engine->invoke(load, world.context())); }},
        faults},
       {{.name = "createDocument",
         .method = "POST",
         .path = "/functions/v1/tool-products",
         .call = [&] { return talvaris::testing::discard(world.engine->invoke(create, world.context())); }},
        faults}});
}

}  // namespace
}  // namespace talvaris::localbackend
