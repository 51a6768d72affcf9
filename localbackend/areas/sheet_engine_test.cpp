// The sheet designer against the stand-in: previews and STEP imports from its engine (guests too), a
// delivery of every format but SKP read back by independent readers (ezdxf, admesh, OpenCascade's
// draw, qpdf and pdftoppm, sha256sum), SKP refused, an unconfirmed delivery charged once when pressed
// again, and who may deliver and read a part's files.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/base64.h"
#include "kit/json/document.h"
#include "kit/os/testing/command_output.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/sheet_engine.h"
#include "localbackend/areas/tool_area_test_world.h"
#include "localbackend/demo_ids.h"
#include "localbackend/temporary_folder.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_capability_execution_port.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/sheet_metal/sheet_requests.h"
#include "src/tools/sheet_metal/view/sheet_metal_tool.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
using sheet_metal::SheetSpecification;

// Reads a demo file whole and hands back just its "specification" member, so a test starts from
// the part itself and not from the document around it. A file that cannot be opened reads as empty
// text, which then goes to the strict parser.
Json demoPart(const std::string& name) {
  std::ifstream in(std::string(SHEET_DEMO_FILES) + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return kit::json::parseStrict(bytes.str(), name)["specification"];
}

// Replaces the part's export formats and leaves its other members as they are. The order given is
// kept in the list; the STEP import test leans on that when it takes part.step as the second file.
Json withFormats(const Json& part, std::vector<std::string> formats) {
  kit::JsonArrayBuilder list;
  for (const std::string& format : formats) list.push(format);
  return kit::JsonObjectBuilder(part).set("exportFormats", std::move(list).build()).build();
}

// A person running the sheet tool with its engine connected. The base class builds the adapter,
// its credit port and the session; this adds the engine's service and a run that waits for its
// outcome.
struct SheetWorld : ToolAreaWorld<sheet_metal::SheetMetalTool> {
  SheetWorld() : ToolAreaWorld(sheet_metal::makeSheetMetalTool()) {
    // The base constructor has created the adapter by the time this body runs, so the engine can
    // be asked from it here, under the tool's key and a fixed engine version.
    engine = adapter->domainService(ToolKey("sheet_metal"), "2.1.2");
  }
  // Starts one run and turns the manual clock until it settles. The tests read the outcome with
  // failureOf, which gives "pending" if the run did not settle within the 150 s.
  kit::Future<Json> run(const Json& input) {
    // Each run gets a cancellation token of its own, while the credit port and the engine are
    // shared between runs of the same world. The context stays alive as a local until settled()
    // has finished turning the loop.
    ToolRunContext context{.cancellation = std::make_shared<ToolCancellationToken>(),
                           .capabilities = port,
                           .externalServices = std::make_shared<ToolExternalServiceRegistry>(
                               ToolExternalServiceRegistry::Services{{"sheet_engine", engine}})};
    return settled(tool->executor()->execute(input, context));
  }

  std::shared_ptr<ToolExternalServicePort> engine;
};

std::string bytesOf(const ToolExportFile& file) {
  return std::string(file.bytes().begin(), file.bytes().end());
}

// The area of the part as its geometry document holds it: the outer polygon less its holes.
double documentArea(const Json& document) {
  // Shoelace formula per contour: each edge adds x1*y2 - x2*y1, which sums to twice the enclosed
  // area. A rectangle (0,0) (200,0) (200,100) (0,100) gives 0 + 20000 + 20000 + 0 = 40000, halved
  // to 20000 mm².
  double area = 0;
  for (const Json& entity : document["entities"].elements()) {
    const Json& vertices = entity["geometry"]["vertices"];
    double twice = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      const Json& a = vertices[i];
      // The index wraps round, so the edge from the last vertex back to the first is counted. A
      // contour that repeats its first vertex at the end gives the same sum, as the extra edge has
      // no length and adds 0.
      const Json& b = vertices[(i + 1) % vertices.size()];
      twice += a[0].asDouble() * b[1].asDouble() - b[0].asDouble() * a[1].asDouble();
    }
    // The absolute value makes the result independent of whether a contour runs clockwise or
    // counter-clockwise; the sign comes from the role instead. A contour with any role but "outer"
    // is taken off as a hole.
    area += (entity["role"] == Json("outer") ? 1 : -1) * std::fabs(twice) / 2;
  }
  return area;
}

TEST(SheetArea, PreviewsAnswerGuestsAndSignedInPeople) {
  for (const char* who : {"anonymous", "owner"}) {
    SCOPED_TRACE(who);
    // A new world for each person, so nothing the first one ran or signed in to carries over to
    // the second.
    SheetWorld world;
    // The id matters just for "owner": for "anonymous" signIn leaves the tools' session unbound
    // and does not use it.
    world.signIn(who, demo::kOwnerId);
    for (const char* name :
         {"simple_v1.json", "plate_holes_v3.json", "largest_v4.json", "imported_v4.json"}) {
      SCOPED_TRACE(name);
      const kit::Future<Json> output =
          world.run(sheet_metal::sheetRequest("preview", SheetSpecification::fromJson(demoPart(name))));
      // An assertion and not an expectation, because the next line reads the future's value, which
      // is there after a run without failure.
      ASSERT_EQ(SheetWorld::failureOf(output), "none");
      EXPECT_TRUE(world.tool->validateOutput(output.value()).isValid());
    }
  }
  // A part the engine cannot draw is refused in its reply.
  EXPECT_EQ(sheetEngineReply(Json{
                {"apiVersion", 1}, {"operation", "preview"}, {"payload", Json{{"specification", 1}}}})["ok"],
            Json(false));
}

TEST(SheetArea, ADeliveryOfEveryFormatButSkpReadsBackInIndependentReaders) {
  SheetWorld world;
  world.signIn("owner", demo::kOwnerId);
  const Json part = withFormats(demoPart("plate_holes_v3.json"), {"dxf_2d", "step", "stl", "pdf", "svg"});
  const kit::Future<Json> output =
      world.run(sheet_metal::sheetRequest("deliver", SheetSpecification::fromJson(part)));
  ASSERT_EQ(SheetWorld::failureOf(output), "none");
  ASSERT_TRUE(world.tool->validateOutput(output.value()).isValid());
  const ToolRunResult result({.toolKey = ToolKey("sheet_metal"), .payload = output.value()});
  const std::vector<ToolExportFile> files = world.tool->createExportFiles(result);
  // Five files for the five formats asked for, plus specification.json and geometry.json, which
  // come with a delivery whatever the formats are.
  ASSERT_EQ(files.size(), 7u);
  TemporaryFolder folder;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::filesystem::path path = folder.path() / files[i].safeFileName();
    // The unnamed stream closes at the end of this statement, so the file is complete on disk when
    // sha256sum opens it on the next line.
    std::ofstream(path, std::ios::binary) << bytesOf(files[i]);
    const auto [sum, status] = kit::testing::commandOutput("sha256sum '" + path.string() + "'");
    ASSERT_EQ(status, 0) << sum;
    // sha256sum prints 64 hexadecimal digits and then the path, hence the cut at 64. The
    // comparison pairs file i with artifact i, so it also holds the exported files to the order of
    // the artifacts in the output.
    EXPECT_EQ(sum.substr(0, 64), output.value()["artifacts"][i]["descriptor"]["sha256"].asString());
  }
  const auto at = [&](const char* name) { return (folder.path() / name).string(); };

  // ezdxf: no audit error, in mm; the outline a closed polyline, the two round holes circles of 5 mm, the
  // slot a closed polyline with two half-circle bulges, the rotated rectangle and the ellipse polylines.
  const auto [dxf, dxfStatus] = kit::testing::commandOutput(
      "/usr/bin/python3 -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); a=d.audit(); m=d.modelspace(); "
      "h=m.query('*[layer==\\\"HOLES\\\"]'); p=[e for e in h if e.dxftype()=='POLYLINE']; "
      "print('ERRORS', len(a.errors), 'UNITS', d.header.get('\\$INSUNITS'), 'OUTLINE', "
      "len(m.query('POLYLINE[layer==\\\"OUTLINE\\\"]')), "
      "'CIRCLES', sorted(round(c.dxf.radius, 6) for c in h.query('CIRCLE')), 'POLYLINES', len(p), "
      "'BULGES', sorted(sum(1 for v in e.vertices if abs(v.dxf.bulge) > 0.99) for e in p), "
      "'CLOSED', all(e.is_closed for e in m.query('POLYLINE')))\" " +
      at("part.dxf"));
  ASSERT_EQ(dxfStatus, 0) << dxf;
  // A bulge is the tangent of a quarter of the arc's angle, so a half circle has tan(45°) = 1 and
  // passes the 0.99 limit. The sorted counts [0, 0, 2] are the rectangle and the ellipse without
  // such arcs and the slot with two. INSUNITS 4 stands for millimetres.
  EXPECT_NE(
      dxf.find("ERRORS 0 UNITS 4 OUTLINE 1 CIRCLES [5.0, 5.0] POLYLINES 3 BULGES [0, 0, 2] CLOSED True"),
      std::string::npos)
      << dxf;

  // admesh: one closed part whose volume is the area times the thickness (within 0.5 %).
  const auto [stl, stlStatus] = kit::testing::commandOutput("admesh '" + at("part.stl") + "'");
  ASSERT_EQ(stlStatus, 0) << stl;
  EXPECT_NE(stl.find("Number of parts       :     1"), std::string::npos) << stl;
  EXPECT_NE(stl.find("Degenerate facets     :     0"), std::string::npos) << stl;
  // Zero fixed edges means admesh had nothing to join: neighbouring facets already met along their
  // edges as the file was written.
  EXPECT_NE(stl.find("Edges fixed           :     0"), std::string::npos) << stl;
  const std::size_t volumeAt = stl.find("Volume   :  ");
  ASSERT_NE(volumeAt, std::string::npos) << stl;
  // The label searched for is 12 characters long, spaces included, so the number starts 12 past
  // its position. stod stops at the first character that is no part of a number.
  const double volume = std::stod(stl.substr(volumeAt + 12));
  const double expected = documentArea(output.value()["document"]) * part["thickness"].asDouble();
  // The tolerance is relative because curves are drawn as straight pieces on both sides: as facets
  // in the mesh and as polyline vertices in the geometry document. The two need not cut a circle
  // in the same places, so the volumes agree closely but not exactly.
  EXPECT_NEAR(volume, expected, 0.005 * expected) << stl;

  // OpenCascade's draw: one valid solid whose round holes are cylinders (two whole, the slot's two halves).
  std::ofstream(folder.path() / "check.tcl")
      << "pload MODELING DATAEXCHANGE\nstepread " << at("part.step")
      << " s *\nset r [checkshape s_1]\nputs \"RESULT: $r\"\nset n [nbshapes s_1]\nputs \"SHAPES: $n\"\n"
         "set c 0\nforeach f [explode s_1 F] { mksurface su $f; if {[regexp {CylindricalSurface} [dump su]]} "
         "{incr c} }\nputs \"CYLINDERS: $c\"\n";
  const auto [step, stepStatus] = kit::testing::commandOutput("occt-draw -b -f '" + at("check.tcl") + "'");
  EXPECT_EQ(stepStatus, 0) << step;
  EXPECT_NE(step.find("RESULT: This shape seems to be valid"), std::string::npos) << step;
  EXPECT_NE(step.find(" SOLID     : 1\n"), std::string::npos) << step;
  // Two round holes give one cylindrical face each and the slot's two ends give one each, 2 + 2 =
  // 4. A circle exported as a chain of short lines would become flat faces and lower the count, so
  // this shows that true arcs reach the STEP file.
  EXPECT_NE(step.find("CYLINDERS: 4\n"), std::string::npos) << step;

  // qpdf and pdftoppm: a sound PDF with one page that renders.
  const auto [checked, qpdfStatus] = kit::testing::commandOutput("qpdf --check '" + at("part.pdf") + "'");
  // qpdf ends with 0 when it has found neither errors nor warnings, so a file it merely warns
  // about fails here too.
  EXPECT_EQ(qpdfStatus, 0) << checked;
  const auto [rendered, renderStatus] =
      kit::testing::commandOutput("pdftoppm -r 20 -png '" + at("part.pdf") + "' '" + at("page") + "'");
  EXPECT_EQ(renderStatus, 0) << rendered;
  // pdftoppm pads the page number according to the number of pages, so both spellings of the first
  // page are accepted.
  EXPECT_TRUE(std::filesystem::exists(at("page-1.png")) || std::filesystem::exists(at("page-01.png")));

  // xmllint: the SVG is well-formed.
  const auto [svg, svgStatus] = kit::testing::commandOutput("xmllint --noout '" + at("part.svg") + "'");
  EXPECT_EQ(svgStatus, 0) << svg;
}

// The part's PDF takes the document settings' page, orientation, margins and scale, and the part's name
// keeps its letters; an explicit scale the page cannot hold is refused.
TEST(SheetArea, ThePartsPdfFollowsTheDocumentSettings) {
  // In the fitted case an A4 landscape page of 297 x 210 mm less 10 mm margins leaves 277 x 190
  // mm. The part is 200 mm wide, and 277 / 200 = 1.385. At that scale its 100 mm height takes
  // 138.5 mm, so the width decides.
  const struct {
    const char* name;
    Json settings;
    const char* pageSize;  // pdfinfo's, or the refusal
    const char* scale;
  } cases[] = {
      {"A4 landscape, fitted",
       Json{{"pageSize", "A4"},
            {"orientation", "landscape"},
            {"scaleMode", "fit"},
            {"scale", 1},
            {"margins", 10}},
       "841.89 x 595.276 pts (A4)", "1.385 : 1"},
      {"A3 portrait at 1:2",
       Json{{"pageSize", "A3"},
            {"orientation", "portrait"},
            {"scaleMode", "explicit"},
            {"scale", 0.5},
            {"margins", 20}},
       "841.89 x 1190.55 pts (A3)", "1 : 2"},
      {"A4 portrait at 1:1 too narrow",
       Json{{"pageSize", "A4"},
            {"orientation", "portrait"},
            {"scaleMode", "explicit"},
            {"scale", 1},
            {"margins", 10}},
       "sheet.document_export_failed", ""},
  };
  // A3 portrait with 20 mm margins leaves 257 mm of width, and at 1:2 the part needs 100 mm of it.
  // A4 portrait with 10 mm margins leaves 190 mm, less than the 200 mm needed at 1:1, so that case
  // is a refusal.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Json part = kit::JsonObjectBuilder(withFormats(demoPart("plate_holes_v3.json"), {"dxf_2d", "pdf"}))
                          .set("name", "Wspornik kotła – Größe")
                          .set("documentSettings", c.settings)
                          .build();
    // Stays empty if the delivery holds no part.pdf; pdfinfo then fails on the empty file and the
    // case stops there.
    std::string pdf;
    try {
      for (const SheetDeliveryFile& file : sheetDelivery(Json{{"specification", part}}).files) {
        if (file.safeFileName == "part.pdf") pdf = file.bytes;
      }
    } catch (const kit::backend::BackendError& error) {
      // A refusal is right just for the case whose pageSize field holds the error code. In the
      // other cases that field holds a page size, which the message does not contain, so an
      // unexpected refusal fails here.
      EXPECT_NE(std::string(error.what()).find(c.pageSize), std::string::npos) << error.what();
      continue;
    }
    TemporaryFolder folder;
    const std::string path = (folder.path() / "part.pdf").string();
    std::ofstream(path, std::ios::binary) << pdf;
    const auto [info, infoStatus] = kit::testing::commandOutput("pdfinfo '" + path + "'");
    ASSERT_EQ(infoStatus, 0) << info;
    // This also catches a delivery where a refusal was due, since pdfinfo does not print the error
    // code. The space before and the line end after hold the match to the whole value.
    EXPECT_NE(info.find(std::string(" ") + c.pageSize + "\n"), std::string::npos) << info;
    const std::string text = kit::testing::commandOutput("pdftotext -enc UTF-8 '" + path + "' -").first;
    EXPECT_NE(text.find("Wspornik kotła – Größe"), std::string::npos) << text;
    EXPECT_NE(text.find("S235JR t 3 mm × 5"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("200 × 100 mm ") + c.scale), std::string::npos) << text;
  }
}

TEST(SheetArea, SkpIsRefusedAndASolidNeedsAThickness) {
  const Json part = demoPart("plate_holes_v3.json");
  // Turns the outcome into one string, the refusal's message or "delivered", so that refused and
  // accepted payloads can be checked in the same way.
  const auto refusal = [](const Json& payload) {
    try {
      (void)sheetDelivery(payload);
    } catch (const kit::backend::BackendError& error) {
      return std::string(error.what());
    }
    return std::string("delivered");
  };
  EXPECT_NE(refusal(Json{{"specification", withFormats(part, {"dxf_2d", "skp"})}})
                .find("sheet.skp_native_unavailable"),
            std::string::npos);
  EXPECT_NE(refusal(Json{{"specification", kit::JsonObjectBuilder(withFormats(part, {"dxf_2d", "stl"}))
                                               .set("thickness", nullptr)
                                               .build()}})
                .find("sheet.thickness_required"),
            std::string::npos);
  // The same part without a thickness goes through when no solid is asked for: the flat drawing
  // formats do not need one.
  EXPECT_EQ(
      refusal(Json{
          {"specification",
           kit::JsonObjectBuilder(withFormats(part, {"dxf_2d", "pdf"})).set("thickness", nullptr).build()}}),
      "delivered");
  SheetWorld world;
  world.signIn("owner", demo::kOwnerId);
  // Counted before the run and compared after it, so the check holds whatever results are already
  // in the table.
  const std::size_t results = world.fake->rows("tool_results").size();
  const kit::Future<Json> output = world.run(sheet_metal::sheetRequest(
      "deliver", SheetSpecification::fromJson(withFormats(part, {"dxf_2d", "skp"}))));
  EXPECT_NE(SheetWorld::failureOf(output), "none");
  // The refusal has to leave nothing behind: a refused format must not store a result.
  EXPECT_EQ(world.fake->rows("tool_results").size(), results);
}

TEST(SheetArea, AStepOfTheEngineImportsBackOneRevisionOn) {
  const Json part = withFormats(demoPart("plate_holes_v3.json"), {"dxf_2d", "step"});
  const SheetDelivery delivery = sheetDelivery(Json{{"specification", part}});
  const std::string step = delivery.files[1].bytes;
  // Makes sure the bytes taken by position are the STEP file. The drawing comes first because
  // "dxf_2d" is first in the list of formats.
  ASSERT_EQ(delivery.files[1].safeFileName, "part.step");
  SheetWorld world;
  world.signIn("anonymous", "");
  const SheetSpecification sent = SheetSpecification::fromJson(part);
  const kit::Future<Json> output =
      world.run(sheet_metal::sheetImportRequest(sent, sheet_metal::SheetStepSource(step, "part.step")));
  ASSERT_EQ(SheetWorld::failureOf(output), "none");
  const Json& imported = output.value()["specification"];
  // The import counts as an edit of the part that was sent: the part keeps its id and moves one
  // revision on.
  EXPECT_EQ(imported["revision"], Json(sent.revision() + 1));
  EXPECT_EQ(imported["partId"], part["partId"]);
  // The five holes are the two round ones, the slot, the rotated rectangle and the ellipse; each
  // comes back as a contour of its own.
  EXPECT_EQ(imported["importedProfile"]["holes"].size(), 5u);
  EXPECT_EQ(imported["thickness"].asDouble(), part["thickness"].asDouble());
  EXPECT_TRUE(world.tool->validateOutput(output.value()).isValid());
  // Not a STEP at all: the engine's own refusal.
  const kit::Future<Json> garbage = world.run(
      sheet_metal::sheetImportRequest(sent, sheet_metal::SheetStepSource("not a step", "part.step")));
  EXPECT_EQ(SheetWorld::failureOf(garbage), "sheet.import_step.unreadable");
}

// Who may deliver: a signed-in person pays its price, a guest or a person without credits is refused
// before anything runs; only the owner reads the result and its files.
// A delivery whose result's read was lost was charged; pressing "deliver" again resumes it under its
// request id, so the part is charged once and makes one operation.
TEST(SheetArea, AnUnconfirmedDeliveryPressedAgainIsChargedOnce) {
  SheetWorld world;
  // 25 credits would pay for two deliveries at 10 each, so a second charge would show in the
  // wallet and not be stopped by a lack of credits.
  setCredits(*world.fake, demo::kMemberId, 25);
  world.signIn("member", demo::kMemberId);
  const Json part = demoPart("simple_v1.json");
  // The failure is placed on the call that reads the result, which comes after the work is done
  // and charged, so the first run ends in failure with the charge made.
  world.fake->inject("POST", "/rest/v1/rpc/get_my_tool_result",
                     kit::backend::testing::InjectedFailure::network());
  EXPECT_NE(SheetWorld::failureOf(
                world.run(sheet_metal::sheetRequest("deliver", SheetSpecification::fromJson(part)))),
            "none");
  // The request is built again from the same part, as a second press of the button would do.
  const kit::Future<Json> again =
      world.run(sheet_metal::sheetRequest("deliver", SheetSpecification::fromJson(part)));
  ASSERT_EQ(SheetWorld::failureOf(again), "none");
  EXPECT_EQ(world.fake->rows("tool_operations").size(), 1u);
  const std::vector<Json> wallets = selectRows(
      *world.fake, kToolWalletTable, [](const Json& r) { return textOf(r, "owner_id") == demo::kMemberId; });
  ASSERT_EQ(wallets.size(), 1u);
  // 25 - 10 = 15 shows a single charge; a second one would leave 5. Nothing reserved shows that
  // the hold taken for the run was settled too.
  EXPECT_EQ(wallets[0]["assets"][0]["available"], Json(15));
  EXPECT_EQ(wallets[0]["assets"][0]["reserved"], Json(0));
}

TEST(SheetArea, WhoMayDeliverAndReadTheFiles) {
  using Case = ToolAccessCase;
  // The price is 10 credits, so 10 is just enough and 9 is one short. The guest's -1 leaves the
  // wallets as seeded.
  const Case cases[] = {
      {"a person with credits", "member", demo::kMemberId, 10, "none"},
      {"too few credits", "member", demo::kMemberId, 9, "tool.capability.access_required"},
      {"a guest", "anonymous", "", -1, "tool.unavailable.session"},
  };
  const Json part = demoPart("simple_v1.json");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SheetWorld world;
    world.signIn(c);
    const kit::Future<Json> output =
        world.run(sheet_metal::sheetRequest("deliver", SheetSpecification::fromJson(part)));
    EXPECT_EQ(SheetWorld::failureOf(output), c.started);
    if (std::string_view(c.started) != "none") {
      // A refusal must come before an operation is recorded, so the table has to be empty and
      // there is no result to go on with.
      EXPECT_TRUE(world.fake->rows("tool_operations").empty());
      continue;
    }
    const std::string resultId(output.value()["resultId"].asString());
    // The loop has to run for the sign-out to finish before the next person signs in on the same
    // client.
    auto signedOut = world.client->auth().signOut();
    world.loop.runUntilIdle();
    // Signs in on the client alone and leaves the tools' session bound to the first person, unlike
    // the world's own signIn. The reads that follow therefore go out with the stranger's sign-in.
    signInAs(*world.fake, *world.client, world.loop, "stranger");
    auto read = world.adapter->getResult(toolResultId(resultId));
    world.settle(read);
    EXPECT_TRUE(read.hasError());
    // The file is asked for by its own id as well, because being refused the result does not by
    // itself show that a download is refused.
    auto file = world.adapter->download(toolResultId(resultId), toolArtifactId("outline"));
    world.settle(file);
    EXPECT_TRUE(file.hasError());
  }
}

}  // namespace
}  // namespace talvaris::localbackend
