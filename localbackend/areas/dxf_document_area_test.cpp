// DXF to document against the stand-in: the tool inspects, previews and exports the demo drawing (and any
// other DXF) through the personal tools adapter, every SVG and PDF read back by independent readers, who
// may read and export a source, and the engine and capability calls under the fault matrix.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/base64.h"
#include "kit/os/testing/command_output.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/dxf_document.h"
#include "localbackend/areas/tool_area_test_world.h"
#include "localbackend/demo_ids.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/tools/dxf_to_document/dxf_document_model.h"
#include "src/tools/dxf_to_document/view/dxf_to_document_tool.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"
#include "src/tools/platform/personal_backend/testing/personal_tool_faults.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
namespace dxf = dxf_to_document;

// Runs the real tool against the fake backend and has separate command line programs read back
// what it writes. A world holds the tool, its adapter and the signed-in caller; the run inputs
// name one fixed source id, and scratch folders receive the SVG and PDF files. Because the id is
// shared, an inspect stores the drawing that later previews and exports of the same caller refer
// to, so each test inspects first and signs in before that.
constexpr const char* kSourceId = "3f2a9c1e-8b7d-4e6f-9a0b-1c2d3e4f5a6b";

// The name keeps the tests apart and the process id keeps parallel runs of the binary apart:
// "demo" in process 4242 gives talvaris-dxfdoc-demo-4242. The caller removes the folder at its
// end, so a test that stops at a failed ASSERT leaves its files behind.
std::filesystem::path dxfScratch(const std::string& name) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("talvaris-dxfdoc-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

void writeDxfFile(const std::filesystem::path& path, const std::string& bytes) {
  // Binary mode keeps line ends and PDF bytes unchanged. The stream is a temporary, so the file is
  // flushed and closed at the end of this statement, before an outside program opens it.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Null layers leave the choice to the drawing's own on and off flags, and a null unitOverride
// leaves its unit as read. Tests that need another value replace a single key of this object, such
// as allowPartial or scaleMode.
Json dxfSettings(const std::string& format = "pdf", const std::string& page = "A4",
                 const std::string& orientation = "landscape") {
  return Json{
      {"layers", nullptr},          {"unitOverride", nullptr}, {"format", format},   {"pageSize", page},
      {"orientation", orientation}, {"margins", 10},           {"scaleMode", "fit"}, {"scale", 1},
      {"allowPartial", false},      {"locale", "en"}};
}

// Adds the drawing engine to the shared tool world. The engine port is resolved once, before
// anyone signs in, and serves each later sign-in, so a test can change from the owner to a member
// within one world.
struct DxfWorld : ToolAreaWorld<dxf::DxfToDocumentTool> {
  DxfWorld() : ToolAreaWorld(dxf::makeDxfToDocumentTool()) {
    engine = adapter->domainService(ToolKey("dxf_to_document"), std::nullopt);
  }
  // Each call puts a fresh uuid into the input, so two calls make two distinct requests, while one
  // kept Json that is started repeatedly carries the same uuid. The drawing must match what an
  // earlier inspect stored when a preview or export is meant to succeed.
  Json input(const std::string& operation, const Json& documentSettings = dxfSettings(),
             const std::string& drawing = demoDxfDrawing()) {
    return dxf::makeDxfRunInput(operation, kit::uuidV4(), dxf::DxfSource(kSourceId, "demo.dxf", drawing),
                                documentSettings);
  }
  // Starts the run without driving the loop, which the fault matrix needs because it takes the
  // pending call itself. Each start gets its own cancellation token.
  kit::Future<Json> start(const Json& in) {
    // The engine is handed over as an external service under the name the tool asks for; the
    // capabilities port carries the export's operation calls.
    ToolRunContext context{.cancellation = std::make_shared<ToolCancellationToken>(),
                           .capabilities = port,
                           .externalServices = std::make_shared<const ToolExternalServiceRegistry>(
                               ToolExternalServiceRegistry::Services{{"dxf_document_engine", engine}})};
    return tool->executor()->execute(in, context);
  }
  // Settles the run first, so the caller can read its value or failure on the next line.
  kit::Future<Json> run(const Json& in) { return settled(start(in)); }

  std::shared_ptr<ToolExternalServicePort> engine;
};

// The SVG passes xmllint and renders with rsvg-convert.
void expectReadableSvg(const std::string& svg, const std::filesystem::path& folder, const std::string& name) {
  const std::filesystem::path path = folder / (name + ".svg");
  writeDxfFile(path, svg);
  // With --nonet the check cannot depend on a fetched DTD. Error output is merged into the
  // captured text, so a failed expectation prints the reason.
  const auto [lint, lintStatus] =
      kit::testing::commandOutput("xmllint --noout --nonet " + path.string() + " 2>&1");
  EXPECT_EQ(lintStatus, 0) << lint;
  const auto [png, pngStatus] = kit::testing::commandOutput(
      "rsvg-convert -w 200 -o " + (folder / (name + ".png")).string() + " " + path.string() + " 2>&1");
  EXPECT_EQ(pngStatus, 0) << png;
  // An exit status of 0 does not show that a picture was written; the size check also catches an
  // empty or barely started PNG.
  EXPECT_GT(std::filesystem::file_size(folder / (name + ".png")), 100u);
}

// The inspect has to come first, since the preview and the exports work on the source it keeps.
// Each ASSERT on the failure stands before value() is read, so a failed run ends the test there.
TEST(DxfDocumentArea, TheDemoDrawingIsInspectedPreviewedAndExported) {
  DxfWorld world;
  world.signIn("owner", demo::kOwnerId);
  const std::filesystem::path folder = dxfScratch("demo");

  const kit::Future<Json> inspected = world.run(world.input("inspect"));
  ASSERT_EQ(DxfWorld::failureOf(inspected), "none");
  ASSERT_TRUE(world.tool->validateOutput(inspected.value()).isValid());
  const Json& report = inspected.value()["report"];
  // The settings chose no layers, so the selection follows the drawing: NOTES is off and therefore
  // not selected, the other two are.
  EXPECT_EQ(report["layers"],
            Json::array({Json{{"name", "OUTLINE"}, {"off", false}, {"frozen", false}, {"selected", true}},
                         Json{{"name", "HOLES"}, {"off", false}, {"frozen", false}, {"selected", true}},
                         Json{{"name", "NOTES"}, {"off", true}, {"frozen", false}, {"selected", false}}}));
  // An $INSUNITS of 0 means unitless in DXF, which is why exactly one units_unknown warning
  // follows.
  EXPECT_EQ(report["units"]["insunits"], Json(0));
  EXPECT_EQ(report["warnings"], Json::array({Json{{"code", "units_unknown"}}}));
  EXPECT_EQ(report["issues"], Json::array());
  expectReadableSvg(kit::base64Decode(inspected.value()["previewSvgBase64"].asString()), folder, "inspect");

  // A preview of A3 portrait names the source only.
  const kit::Future<Json> preview = world.run(world.input("preview", dxfSettings("pdf", "A3", "portrait")));
  ASSERT_EQ(DxfWorld::failureOf(preview), "none");
  // The payload carries no drawing bytes, so the preview above can only have drawn the source kept
  // by the inspect.
  EXPECT_FALSE(world.input("preview")["request"]["payload"].contains("bytesBase64"));
  const std::string previewSvg = kit::base64Decode(preview.value()["previewSvgBase64"].asString());
  // A3 portrait is 297 mm wide and 420 mm high; swapped numbers here would mean that the
  // orientation was ignored.
  EXPECT_NE(previewSvg.find("width=\"297.000mm\" height=\"420.000mm\""), std::string::npos);
  expectReadableSvg(previewSvg, folder, "preview");

  // Export as PDF: one page of the chosen size, rendered by pdftoppm.
  for (const auto& [page, orientation, size] :
       {std::tuple<std::string, std::string, std::string>{"A4", "landscape", "841.89 x 595.276 pts"},
        {"A3", "portrait", "841.89 x 1190.55 pts"}}) {
    SCOPED_TRACE(page + " " + orientation);
    const kit::Future<Json> exported =
        world.run(world.input("export", dxfSettings("pdf", page, orientation)));
    ASSERT_EQ(DxfWorld::failureOf(exported), "none");
    ASSERT_TRUE(world.tool->validateOutput(exported.value()).isValid());
    const ToolExportFile file = world.tool->createExportFile(
        ToolRunResult({.toolKey = ToolKey("dxf_to_document"), .payload = exported.value()}));
    EXPECT_EQ(file.mimeType(), "application/pdf");
    EXPECT_EQ(file.safeFileName(), "drawing.pdf");
    const std::filesystem::path pdf = folder / ("document-" + page + ".pdf");
    // The bytes are copied by their range, so zero bytes inside the PDF do not cut the file short.
    writeDxfFile(pdf, std::string(file.bytes().begin(), file.bytes().end()));
    const auto [info, infoStatus] = kit::testing::commandOutput("pdfinfo " + pdf.string() + " 2>&1");
    ASSERT_EQ(infoStatus, 0) << info;
    // The line end is part of the searched text, so a count of 10 or more pages starting with 1
    // does not pass.
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    // PDF sizes are in points, 72 to the inch: A4 landscape is 297 / 25.4 * 72 = 841.89 by 210 /
    // 25.4 * 72 = 595.276, and the 420 mm of A3 portrait give 1190.55.
    EXPECT_NE(info.find("Page size:       " + size), std::string::npos) << info;
    const auto [ppm, ppmStatus] = kit::testing::commandOutput("pdftoppm -r 20 -png " + pdf.string() + " " +
                                                              (folder / ("page-" + page)).string() + " 2>&1");
    EXPECT_EQ(ppmStatus, 0) << ppm;
  }
  // Export as SVG.
  const kit::Future<Json> svg = world.run(world.input("export", dxfSettings("svg")));
  ASSERT_EQ(DxfWorld::failureOf(svg), "none");
  ASSERT_TRUE(world.tool->validateOutput(svg.value()).isValid());
  // The format setting alone decides the type and the file extension; the other settings equal
  // those of the A4 PDF.
  EXPECT_EQ(svg.value()["artifacts"][0]["descriptor"]["mimeType"], Json("image/svg+xml"));
  EXPECT_EQ(svg.value()["artifacts"][0]["descriptor"]["safeFileName"], Json("drawing.svg"));
  expectReadableSvg(kit::base64Decode(svg.value()["artifacts"][0]["bytesBase64"].asString()), folder,
                    "export");
  std::filesystem::remove_all(folder);
}

TEST(DxfDocumentArea, TheDemoDrawingReadsInEzdxf) {
  const std::filesystem::path folder = dxfScratch("ezdxf");
  writeDxfFile(folder / "demo.dxf", demoDxfDrawing());
  // The copy a user picks under scripts/run is the same drawing.
  std::ifstream kept(std::string(DXF_DOCUMENT_DEMO_FILES) + "/demo.dxf", std::ios::binary);
  // The empty braces make the end iterator. A missing file reads as an empty string and so fails
  // the comparison as well.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), demoDxfDrawing());
  const auto [out, status] = kit::testing::commandOutput(
      "/usr/bin/python3 -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); m=d.modelspace(); "
      "print(sorted(l.dxf.name for l in d.layers), sorted(set((e.dxftype(), e.dxf.layer) for e in m)), "
      "d.layers.get('NOTES').is_off())\" " +
      (folder / "demo.dxf").string() + " 2>&1");
  ASSERT_EQ(status, 0) << out;
  // ezdxf lists the layers 0 and Defpoints besides the three of the drawing. The entities go
  // through a set, so several lines on OUTLINE show up as one pair.
  EXPECT_NE(out.find("['0', 'Defpoints', 'HOLES', 'NOTES', 'OUTLINE'] [('ARC', 'OUTLINE'), ('CIRCLE', "
                     "'HOLES'), ('LINE', "
                     "'NOTES'), ('LINE', 'OUTLINE')] True"),
            std::string::npos)
      << out;
  std::filesystem::remove_all(folder);
}

TEST(DxfDocumentArea, AnyPickedDrawingIsReadAndItsFaultsAreCodes) {
  DxfWorld world;
  world.signIn("owner", demo::kOwnerId);
  // Group codes and values alternate line by line. $INSUNITS 4 means millimetres, and the TEXT
  // entity is the one the converter does not draw, so it must appear among the issues with its
  // layer and count.
  const std::string withText =
      "0\nSECTION\n2\nHEADER\n9\n$"
      "INSUNITS\n70\n4\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n10\n0\n20\n0\n11\n"
      "50\n21\n0\n0\nTEXT\n8\nA\n10\n0\n20\n0\n40\n2\n1\nHi\n0\nENDSEC\n0\nEOF\n";
  const kit::Future<Json> inspected = world.run(world.input("inspect", dxfSettings(), withText));
  ASSERT_EQ(DxfWorld::failureOf(inspected), "none");
  EXPECT_EQ(inspected.value()["report"]["units"]["insunits"], Json(4));
  EXPECT_EQ(
      inspected.value()["report"]["issues"],
      Json::array({Json{{"code", "unsupported_entity"}, {"type", "TEXT"}, {"count", 1}, {"layer", "A"}}}));
  // Its export needs the partial consent.
  // Its export needs the partial consent: the operation is refused at its start, nothing is charged.
  EXPECT_EQ(DxfWorld::failureOf(world.run(world.input("export", dxfSettings(), withText))),
            "tool.service.unavailable");
  const Json partial = kit::JsonObjectBuilder(dxfSettings()).set("allowPartial", true).build();
  EXPECT_EQ(DxfWorld::failureOf(world.run(world.input("export", partial, withText))), "none");
  // 1:1 on A4 does not hold a line of 500 mm.
  const std::string longLine =
      "0\nSECTION\n2\nHEADER\n9\n$"
      "INSUNITS\n70\n4\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nA\n10\n0\n20\n0\n11\n"
      "500\n21\n0\n0\nENDSEC\n0\nEOF\n";
  // Explicit mode uses the scale of 1 from the settings. A4 landscape is 297 mm wide, so 500 mm
  // cannot fit even before the margins are taken off.
  const Json oneToOne = kit::JsonObjectBuilder(dxfSettings()).set("scaleMode", "explicit").build();
  // The inspect passes with the same settings and replaces the kept source; the size is refused
  // only when the preview lays the page out.
  ASSERT_EQ(DxfWorld::failureOf(world.run(world.input("inspect", oneToOne, longLine))), "none");
  EXPECT_EQ(DxfWorld::failureOf(world.run(world.input("preview", oneToOne, longLine))),
            "dxf_document.page_too_small");
  // A file that is no whole text DXF, cut short among its entities or before its EOF, is refused.
  for (const std::string& broken :
       {std::string("not a drawing"), withText.substr(0, withText.find("0\nTEXT")),
        withText.substr(0, withText.rfind("0\nEOF"))}) {
    // The three cases are text without group codes, a file ending after the LINE, and one whose
    // sections are closed but whose EOF pair is gone.
    SCOPED_TRACE(broken);
    EXPECT_EQ(DxfWorld::failureOf(world.run(world.input("inspect", dxfSettings(), broken))),
              "dxf_document.invalid_dxf");
  }
  // Vertex counts far past the file's bytes are refused before the library allocates by them.
  for (const char* count : {"500000000", "100000000"}) {
    SCOPED_TRACE(count);
    // Group 90 announces the vertex count of the polyline, yet the file holds one vertex and is
    // under 100 bytes long, so the count cannot be true.
    const std::string drawing = std::string("0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n") + count +
                                "\n70\n1\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n";
    EXPECT_EQ(DxfWorld::failureOf(world.run(world.input("inspect", dxfSettings(), drawing))),
              "dxf_document.invalid_dxf");
  }
}

// Who may read and export: a guest is refused; another person cannot preview or export the owner's source
// nor read the owner's export.
TEST(DxfDocumentArea, WhoMayReadAndExportASource) {
  DxfWorld world;
  world.signIn("anonymous", "");
  EXPECT_EQ(DxfWorld::failureOf(world.run(world.input("inspect"))), "tool.unavailable.session");
  world.signIn("owner", demo::kOwnerId);
  // The owner's source exists from here on, so the member's refusals below come from who is asking
  // and not from a missing source.
  ASSERT_EQ(DxfWorld::failureOf(world.run(world.input("inspect"))), "none");
  const kit::Future<Json> exported = world.run(world.input("export"));
  ASSERT_EQ(DxfWorld::failureOf(exported), "none");
  const std::string result(exported.value()["resultId"].asString());
  // Signing out is asynchronous; the loop has to run before the next sign-in, or the two would
  // overlap.
  auto signedOut = world.client->auth().signOut();
  world.loop.runUntilIdle();
  world.signIn("member", demo::kMemberId);
  EXPECT_EQ(DxfWorld::failureOf(world.run(world.input("preview"))), "dxf_document.source_unavailable");
  // The export is refused when its operation starts, so it shows the general service code, while
  // the preview passes on the engine's own code.
  EXPECT_EQ(DxfWorld::failureOf(world.run(world.input("export"))), "tool.service.unavailable");
  auto read = world.client->rpc("get_my_tool_result", Json{{"result_id_input", result}});
  world.loop.runUntilIdle();
  ASSERT_TRUE(read.hasError());
  EXPECT_EQ(personalToolFailureCode(read.error()), "tool.capability.access_required");
}

// The engine's call and the export's calls under every fault: the fault's code reaches the run.
TEST(DxfDocumentArea, TheEngineAndCapabilityCallsRunTheFaultMatrix) {
  DxfWorld world;
  world.signIn("owner", demo::kOwnerId);
  // Without a kept source the preview and the export would fail by themselves, and a fault's code
  // could not be told from that failure.
  ASSERT_EQ(DxfWorld::failureOf(world.run(world.input("inspect"))), "none");
  const std::vector<talvaris::testing::StoreFaultCase> rpcFaults = talvaris::testing::personalToolRpcFaults();
  const std::vector<talvaris::testing::StoreFaultCase> engineFaults =
      talvaris::testing::personalToolFunctionFaults("tool.service.unavailable");
  const Json preview = world.input("preview");
  const Json exportInput = world.input("export");
  const auto previewCall = [&] { return talvaris::testing::discard(world.start(preview)); };
  const auto exportCall = [&] { return talvaris::testing::discard(world.start(exportInput)); };
  // The export is used for two rows: its start call must succeed before it polls, so the second
  // RPC is reached only when the first is left without a fault.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "engine", .method = "POST", .path = "/functions/v1/tool-products", .call = previewCall},
        engineFaults},
       {{.name = "start",
         .method = "POST",
         .path = "/rest/v1/rpc/start_my_tool_operation",
         .call = exportCall},
        rpcFaults},
       {{.name = "poll", .method = "POST", .path = "/rest/v1/rpc/get_my_tool_operation", .call = exportCall},
        rpcFaults}});
}

}  // namespace
}  // namespace talvaris::localbackend
