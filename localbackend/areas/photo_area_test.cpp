// Photo documentation against the stand-in: the tool analyses the demo photo, calibrates the plate by one
// length and by four corners, delivers its PDF, geometry.json and handoff.json (read back by pdftoppm, qpdf,
// jq and the geometry contract), the engine's calibration refusals, who may read, change and deliver a
// saved project at what price, and the engine and capability calls under the fault matrix.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "kit/media/codec/png_writer.h"
#include "kit/os/testing/command_output.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/photo_engine.h"
#include "localbackend/areas/tool_area_test_world.h"
#include "localbackend/demo_ids.h"
#include "src/tools/geometry/geometry_handoff.h"
#include "src/tools/photo_to_documentation/photo_model.h"
#include "src/tools/photo_to_documentation/view/photo_drafts.h"
#include "src/tools/photo_to_documentation/view/photo_to_documentation_tool.h"
#include "src/tools/platform/personal_backend/testing/personal_tool_faults.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
namespace photo = photo_to_documentation;

// Drives the photo tool from a request to its exported files, in a world that joins a fake
// backend, a session and the engine service. Small helpers build the JSON: a calibration sits in a
// spec, the spec beside the photo's bytes, and photoWith swaps one field to make a variant. A test
// signs in first, then sends requests through PhotoWorld: start executes them as they are, run
// also validates input and output. Replies feed later steps, so a created document is calibrated
// again or delivered, and its files are written to a scratch folder where command-line programs
// read them.
std::filesystem::path photoScratch(const std::string& name) {
  // The process id keeps test processes that run at the same time out of each other's folders. Two
  // calls with one name in one process share a folder, so each test passes its own name.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("talvaris-photo-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

// The stream is a temporary, closed at the end of the statement, so the bytes are on disk before a
// command-line program opens the file. Binary mode keeps PNG and PDF bytes unchanged.
void writePhotoFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Each pair becomes a two-number array, the form the engine demands of a point: an element of
// another size or type is refused there.
Json photoPoints(std::initializer_list<std::pair<double, double>> list) {
  kit::JsonArrayBuilder out;
  for (const auto& [x, y] : list) out.push(Json::array({x, y}));
  return std::move(out).build();
}

// The hash is taken from the same bytes that are encoded, so the engine's hash comparison passes
// for broken images too and a refusal comes from the image itself. Without the accepted consent
// the engine would answer photo.invalid_input before it looks at the photo.
Json photoSourceOf(const std::string& png = demoPhotoPng()) {
  return Json{{"bytesBase64", kit::base64Encode(png)},
              {"sourceSha256", kit::sha256Hex(std::string_view(png))},
              {"foreground", "dark"},
              {"crop", nullptr},
              {"consent", Json{{"accepted", true}, {"purpose", "photo.documentation"}, {"version", 1}}}};
}

// The plate's top edge (240 mm) as the reference, the disc's diameter (110 mm) as the check.
Json photoSimilarity() {
  return demoPhotoCalibration();
}

// The plate's four corners as a 240 x 160 mm rectangle.
Json photoHomography() {
  // The independent check and the uncertainties stay as in the one-length calibration. Taps and
  // targets pair up by position, so both lists start at the top left corner and go round the same
  // way. Pixels 120 to 599 are the first and last columns of the 480 px wide plate, 479 steps
  // apart.
  return kit::JsonObjectBuilder(photoSimilarity())
      .set("method", "homography")
      .set("sourcePoints", photoPoints({{120, 200}, {599, 200}, {599, 519}, {120, 519}}))
      .remove("lengthMm")
      .set("targetPointsMm", photoPoints({{0, 0}, {240, 0}, {240, 160}, {0, 160}}))
      .build();
}

Json photoCalibrationPayload(const Json& calibration, std::int64_t objectIndex = 0,
                             const std::string& png = demoPhotoPng()) {
  // Object 0 is the plate in the demo photo, because the engine numbers objects from left to
  // right. Both confirmations must be true or the engine refuses before it calibrates.
  return kit::JsonObjectBuilder(photoSourceOf(png))
      .set("spec", Json{{"objectIndex", objectIndex},
                        {"objectConfirmed", true},
                        {"qualityAcknowledged", true},
                        {"foreground", "dark"},
                        {"crop", nullptr},
                        {"maxDeviationMm", 0.5},
                        {"calibration", calibration}})
      .build();
}

// Gives a changed copy and leaves the argument alone, so variants can share one base. It sets a
// top-level key only: a nested change needs a nested call.
Json photoWith(const Json& object, const std::string& key, const Json& value) {
  return kit::JsonObjectBuilder(object).set(key, value).build();
}

// One signed-in client of the tool with its own fake backend, so wallets and saved projects never
// leak from one test to another. The order is to construct, sign in, then send requests.
struct PhotoWorld : ToolAreaWorld<photo::PhotoToDocumentationTool> {
  PhotoWorld() : ToolAreaWorld(photo::makePhotoToDocumentationTool()) {
    // Fetched in the body because the adapter belongs to the base, which must be complete first.
    engine = adapter->domainService(ToolKey("photo_to_documentation"), std::nullopt);
  }
  // Executes without validating, for requests that are expected to fail and for the fault matrix.
  // The future may still be pending: the caller passes it to settled or hands it to the matrix.
  kit::Future<Json> start(const Json& in) {
    // Each run gets a fresh token which nothing here cancels. The engine is registered under the
    // name photo_engine, and the delivery goes through the capability port.
    ToolRunContext context{.cancellation = std::make_shared<ToolCancellationToken>(),
                           .capabilities = port,
                           .externalServices = std::make_shared<const ToolExternalServiceRegistry>(
                               ToolExternalServiceRegistry::Services{{"photo_engine", engine}})};
    return tool->executor()->execute(in, context);
  }
  // A run as the host makes it: the input checked first, the output after.
  kit::Future<Json> run(const Json& in) {
    // A failed expectation is recorded but does not stop the run, so a test sees both the
    // validation failure and what the engine made of the input.
    EXPECT_TRUE(tool->validateInput(in).isValid());
    kit::Future<Json> done = settled(start(in));
    // Only a successful run has an output to validate, so refusals pass through to the caller, who
    // reads their code with failureOf.
    if (done.isReady() && !done.hasError()) EXPECT_TRUE(tool->validateOutput(done.value()).isValid());
    return done;
  }
  // Creates and saves a new project for the person signed in. On failure it records the code and
  // gives a null value, which is why callers assert isObject before they read on.
  Json document(const Json& calibration = photoSimilarity()) {
    const kit::Future<Json> made =
        run(photo::photoRequest("createDocument", photoCalibrationPayload(calibration)));
    EXPECT_EQ(failureOf(made), "none");
    return made.isReady() && !made.hasError() ? made.value()["document"] : Json();
  }
  // Reads the balance from the fake backend's rows, not through the client, so it shows what was
  // really charged. It gives -1 when the owner has no wallet or the wallet has no credits entry,
  // which cannot be taken for an empty purse of 0.
  std::int64_t credits(const char* owner) {
    for (const Json& wallet :
         selectRows(*fake, kToolWalletTable, [&](const Json& r) { return textOf(r, "owner_id") == owner; })) {
      for (const Json& asset : wallet["assets"].elements()) {
        if (asset["assetKey"] == Json("credits")) return asset["available"].asInt();
      }
    }
    return -1;
  }
  void signOutAndIn(const char* who, const char* id) {
    // The future is held in a variable while the loop runs the sign-out to its end. Only then does
    // the session drop the old person, under a higher revision, and the next one sign in.
    auto signedOut = client->auth().signOut();
    loop.runUntilIdle();
    session->signOut(++revision);
    signIn(who, id);
  }

  // Used in two ways: given to each run as its external service, and invoked directly for the
  // draft picker's list and load requests.
  std::shared_ptr<ToolExternalServicePort> engine;
};

// The extent of the document's outline in millimetres.
std::pair<double, double> photoOutlineSize(const Json& document) {
  // The start values lie far outside any part, so the first vertex replaces them. With no vertices
  // the result would be a large negative size, which fails the comparisons.
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  // Entity 0 is the outline because the engine writes the outline before the holes. Holes lie
  // inside it and would not change the extent.
  for (const Json& v : document["entities"][0]["geometry"]["vertices"].elements()) {
    minX = std::min(minX, v[0].asDouble()), maxX = std::max(maxX, v[0].asDouble());
    minY = std::min(minY, v[1].asDouble()), maxY = std::max(maxY, v[1].asDouble());
  }
  return {maxX - minX, maxY - minY};
}

// One project goes through analysis, creation, a second calibration and three deliveries. The
// steps depend on each other: the deliveries use the revised document, since the engine delivers
// only what is saved now.
TEST(PhotoArea, TheDemoPhotoIsAnalysedCalibratedAndDelivered) {
  PhotoWorld world;
  world.signIn("member", demo::kMemberId);
  const std::filesystem::path folder = photoScratch("demo");

  // The photo a user picks under scripts/run is the demo photo, and a valid PNG.
  std::ifstream kept(std::string(PHOTO_DEMO_FILES) + "/demo-photo.png", std::ios::binary);
  // Compared byte for byte, so a change to how the demo photo is drawn or encoded fails here until
  // the kept file is replaced as well.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), demoPhotoPng());
  writePhotoFile(folder / "demo.png", demoPhotoPng());
  // A reader that shares no code with the engine judges the PNG. Its output is attached to the
  // expectation, and the added 2>&1 keeps its error text in it.
  const auto [check, checkStatus] =
      kit::testing::commandOutput("pngcheck " + (folder / "demo.png").string() + " 2>&1");
  EXPECT_EQ(checkStatus, 0) << check;

  const kit::Future<Json> analysed = world.run(photo::photoRequest("analyze", photoSourceOf()));
  ASSERT_EQ(PhotoWorld::failureOf(analysed), "none");
  const Json& objects = analysed.value()["analysis"]["objects"];
  ASSERT_EQ(objects.size(), 2u);
  // The bounds are x, y, width and height: the plate starts at column 120, row 200. It comes
  // before the disc, whose left edge is near column 790.
  EXPECT_EQ(objects[0]["boundsPx"], Json::array({120, 200, 480, 320}));
  EXPECT_EQ(objects[0]["holes"], Json(1));
  EXPECT_EQ(objects[1]["holes"], Json(0));
  EXPECT_EQ(analysed.value()["analysis"]["quality"]["backgroundRejected"], Json(false));

  // One length: the plate measures 240 x 160 mm, its hole 50 mm, each with its uncertainty.
  const Json document = world.document();
  ASSERT_TRUE(document.isObject());
  EXPECT_EQ(document["revision"], Json(0));
  const auto [width, height] = photoOutlineSize(document);
  // 240 mm over 479 px is 0.501 mm a pixel. The outline runs through pixel centres, 479 px by 319
  // px, which gives 240 by 159.8 mm and explains the tolerance of 1.
  EXPECT_NEAR(width, 240, 1);
  EXPECT_NEAR(height, 160, 1);
  ASSERT_EQ(document["entities"].size(), 2u);
  EXPECT_EQ(document["entities"][1]["role"], Json("hole"));
  // Feature 1 is the first hole, after the outline. The hole is about 100 px across, so near 50
  // mm, and its traced edge may lie a pixel outside on each side.
  EXPECT_NEAR(document["features"][1]["parameters"]["width"]["value"].asDouble(), 50, 1.5);

  // Calibrated again over the saved project: its next revision.
  const kit::Future<Json> again = world.run(photo::photoRequest(
      "calibrate", photoWith(photoWith(photoCalibrationPayload(photoSimilarity()), "document", document),
                             "draftRef", Json{{"draftId", document["documentId"]}, {"revision", 0}})));
  ASSERT_EQ(PhotoWorld::failureOf(again), "none");
  const Json revised = again.value()["document"];
  EXPECT_EQ(revised["revision"], Json(1));
  EXPECT_EQ(again.value()["draftRef"], (Json{{"draftId", document["documentId"]}, {"revision", 1}}));

  // Four corners give the same plate.
  const auto [cornerWidth, cornerHeight] = photoOutlineSize(world.document(photoHomography()));
  // The top edge fixes the width and the side edge the height independently here, so both sizes
  // show that the four points were paired in the right order.
  EXPECT_NEAR(cornerWidth, 240, 1);
  EXPECT_NEAR(cornerHeight, 160, 1);

  // The delivery: its files read back by independent readers, 4 credits.
  const std::int64_t before = world.credits(demo::kMemberId);
  // A part of 240 by 160 mm fits the 277 by 170 mm drawing area of a landscape page, so the three
  // modes all give one page. The modes differ on a larger part, which has its own test.
  for (const char* mode : {"fit", "actual", "tile"}) {
    SCOPED_TRACE(mode);
    const kit::Future<Json> delivered = world.run(
        photo::photoRequest("deliver", Json{{"document", revised}, {"printMode", mode}, {"locale", "de"}}));
    ASSERT_EQ(PhotoWorld::failureOf(delivered), "none");
    const std::vector<ToolExportFile> files = world.tool->createExportFiles(
        ToolRunResult({.toolKey = ToolKey("photo_to_documentation"), .payload = delivered.value()}));
    // The PDF, geometry.json and handoff.json. The later lookups by file name would silently
    // insert an empty string for a missing one, so the count is asserted first.
    ASSERT_EQ(files.size(), 3u);
    std::map<std::string, std::string> byName;
    for (const ToolExportFile& file : files) {
      byName[file.safeFileName()] = std::string(file.bytes().begin(), file.bytes().end());
      writePhotoFile(folder / file.safeFileName(), byName[file.safeFileName()]);
    }
    const std::string pdf = (folder / "photo-documentation.pdf").string();
    const auto [qpdf, qpdfStatus] = kit::testing::commandOutput("qpdf --check " + pdf + " 2>&1");
    EXPECT_EQ(qpdfStatus, 0) << qpdf;
    const auto [info, infoStatus] = kit::testing::commandOutput("pdfinfo " + pdf + " 2>&1");
    // 240 x 160 mm: landscape, and one page holds it at 1:1 too.
    EXPECT_NE(info.find("Page size:       841.89 x 595.276 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    // The mode is the prefix of the rendered pictures, so the three passes do not overwrite each
    // other's. The delivered files themselves have fixed names and are replaced in each pass.
    const auto [ppm, ppmStatus] =
        kit::testing::commandOutput("pdftoppm -r 30 -png " + pdf + " " + (folder / mode).string() + " 2>&1");
    EXPECT_EQ(ppmStatus, 0) << ppm;
    const auto [text, textStatus] = kit::testing::commandOutput("pdftotext " + pdf + " - 2>&1");
    EXPECT_NE(text.find("Fotodokumentation"), std::string::npos) << text;
    for (const char* json : {"geometry.json", "handoff.json"}) {
      // With -e, jq exits with an error when the value is null or false, so a file that is valid
      // JSON but has no schemaId fails too.
      const auto [jq, jqStatus] =
          kit::testing::commandOutput("jq -e .schemaId " + (folder / json).string() + " 2>&1");
      EXPECT_EQ(jqStatus, 0) << jq;
    }
    geometry::HandoffFiles handoffFiles;
    for (const auto& [name, bytes] : byName)
      handoffFiles[name] = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    // Verification gets the exported bytes, not the reply's JSON, so a manifest that does not
    // belong to these exact files would be found here.
    const geometry::GeometryHandoff handoff = geometry::GeometryHandoff::verify(
        kit::json::parseStrict(byName["handoff.json"], "handoff"), handoffFiles);
    EXPECT_EQ(handoff.document().documentHash(), revised["documentHash"].asString());
    EXPECT_NO_THROW(
        photo::validatePhotoDocument(kit::json::parseStrict(byName["geometry.json"], "geometry")));
  }
  // Three modes at 4 credits each: 12 in all. Delivering the same document again is charged again
  // when the request is different.
  EXPECT_EQ(world.credits(demo::kMemberId), before - 3 * 4);
  std::filesystem::remove_all(folder);
}

// A photo made here: a 357 x 268 px plate on a light ground, 0.56 mm a pixel.
std::string madePlatePng() {
  kit::media::Image image{.width = 1000, .height = 700};
  // Fills the alpha bytes with 222 as well. The last loop below sets each fourth byte to 255 and
  // so makes the picture opaque.
  image.rgba.assign(static_cast<std::size_t>(image.width) * image.height * 4, 222);
  // Rows 150 to 417 and columns 150 to 506, so 268 by 357 px. The taps in the next test lie within
  // 2 px of these edges.
  for (int y = 150; y < 418; ++y) {
    for (int x = 150; x < 507; ++x) {
      std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
      p[0] = p[1] = p[2] = 40;
    }
  }
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return kit::media::encodePng(image, {});
}

// Reference 200 mm on the top edge, check 150 mm on the right edge, each tap up to 2 px off as the user
// declares, against a 0.5 mm tolerance: the check allows for the taps, and the run ends in its PDF. A check
// off by more than its taps allow is still refused.
TEST(PhotoArea, TapsWithinTheirDeclaredUncertaintyPassTheCheckToTheDeliveredPdf) {
  PhotoWorld world;
  world.signIn("member", demo::kMemberId);
  const std::string png = madePlatePng();
  const kit::Future<Json> analysed = world.run(photo::photoRequest("analyze", photoSourceOf(png)));
  ASSERT_EQ(PhotoWorld::failureOf(analysed), "none");
  ASSERT_EQ(analysed.value()["analysis"]["objects"].size(), 1u);
  // The reference is 355 px for 200 mm, so 0.563 mm a pixel. The check is 265 px, which measures
  // 149.3 mm: 0.7 mm short of 150 and more than the 0.5 mm tolerance alone. Its first end lies
  // close to a reference point, which is accepted because the other end does not.
  const auto calibration = [](double checkMm) {
    return photoWith(
        photoWith(
            photoWith(photoWith(photoSimilarity(), "sourcePoints", photoPoints({{151, 148}, {506, 151}})),
                      "lengthMm", 200),
            "checkToleranceMm", 0.5),
        "independentChecks",
        Json::array({Json{{"sourcePoints", photoPoints({{507, 152}, {505, 417}})}, {"lengthMm", checkMm}}}));
  };
  // With 2 px a tap the engine allows 0.5 + 1.59 + 150 x (1.59 + 0.2) / 200, about 3.4 mm, so a
  // difference of 0.7 mm passes.
  const kit::Future<Json> made = world.run(photo::photoRequest(
      "createDocument",
      photoCalibrationPayload(photoWith(calibration(150), "pixelUncertaintyPx", 2), 0, png)));
  ASSERT_EQ(PhotoWorld::failureOf(made), "none");
  const Json document = made.value()["document"];
  const auto [width, height] = photoOutlineSize(document);
  // The outline is 356 by 267 px at 0.563 mm, so about 200.6 by 150.4 mm.
  EXPECT_NEAR(width, 201, 2);
  EXPECT_NEAR(height, 151, 2);
  // Against 156 mm the check is 6.7 mm off while about 3.5 mm is allowed, so declaring uncertain
  // taps does not let a wrong length through.
  EXPECT_EQ(PhotoWorld::failureOf(world.run(photo::photoRequest(
                "createDocument",
                photoCalibrationPayload(photoWith(calibration(156), "pixelUncertaintyPx", 2), 0, png)))),
            "photo.calibration_check_failed");

  const kit::Future<Json> delivered = world.run(
      photo::photoRequest("deliver", Json{{"document", document}, {"printMode", "fit"}, {"locale", "pl"}}));
  ASSERT_EQ(PhotoWorld::failureOf(delivered), "none");
  const ToolExportFile pdf = world.tool->createExportFile(
      ToolRunResult({.toolKey = ToolKey("photo_to_documentation"), .payload = delivered.value()}));
  const std::filesystem::path folder = photoScratch("made");
  writePhotoFile(folder / "made.pdf", std::string(pdf.bytes().begin(), pdf.bytes().end()));
  const auto [qpdf, status] =
      kit::testing::commandOutput("qpdf --check " + (folder / "made.pdf").string() + " 2>&1");
  EXPECT_EQ(status, 0) << qpdf;
  std::filesystem::remove_all(folder);
}

TEST(PhotoArea, ALargePartPrintedOneToOneIsTiledOrRefused) {
  PhotoWorld world;
  world.signIn("member", demo::kMemberId);
  // The same plate read as 720 x 480 mm: three times the scale.
  const Json large = world.document(photoWith(
      photoWith(photoWith(photoSimilarity(), "lengthMm", 720), "checkToleranceMm", 4), "independentChecks",
      Json::array({Json{{"sourcePoints", photoPoints({{790, 400}, {1010, 400}})}, {"lengthMm", 330}}})));
  ASSERT_TRUE(large.isObject());
  const auto request = [&](const char* mode) {
    return photo::photoRequest("deliver", Json{{"document", large}, {"printMode", mode}, {"locale", "en"}});
  };
  const kit::Future<Json> tiled = world.run(request("tile"));
  ASSERT_EQ(PhotoWorld::failureOf(tiled), "none");
  const std::filesystem::path folder = photoScratch("tiles");
  const ToolExportFile pdf = world.tool->createExportFile(
      ToolRunResult({.toolKey = ToolKey("photo_to_documentation"), .payload = tiled.value()}));
  writePhotoFile(folder / "tiles.pdf", std::string(pdf.bytes().begin(), pdf.bytes().end()));
  const auto [info, status] =
      kit::testing::commandOutput("pdfinfo " + (folder / "tiles.pdf").string() + " 2>&1");
  // 720 / 277 rounds up to 3 columns and 480 / 170 to 3 rows, so 9 pages.
  EXPECT_NE(info.find("Pages:           9\n"), std::string::npos) << info;  // 720 / 277 by 480 / 170
  // One page at 1:1 cannot hold the part. The engine side refuses inside the capability, and the
  // run reports the general service code in place of the engine's own.
  EXPECT_EQ(PhotoWorld::failureOf(world.run(request("actual"))), "tool.service.unavailable");
  std::filesystem::remove_all(folder);
}

// Each case spoils one thing in a calibration that otherwise passes, so the code shows which rule
// caught it. Several rules share photo.calibration_check_failed, and for those the case name tells
// them apart.
TEST(PhotoArea, TheEngineRefusesACalibrationThatFailsItsChecks) {
  PhotoWorld world;
  world.signIn("member", demo::kMemberId);
  const Json check = photoSimilarity()["independentChecks"][0];
  struct Case {
    const char* name;
    Json calibration;
    std::int64_t objectIndex;
    const char* code;
  };
  // The check that is 5 mm off measures 110.2 mm against 115. The difference of 4.8 mm exceeds the
  // roughly 3.1 mm allowed. Index 5 passes the calibration and fails afterwards, since the photo
  // has two objects.
  const std::vector<Case> cases = {
      {"the check is the reference",
       photoWith(
           photoSimilarity(), "independentChecks",
           Json::array({photoWith(photoWith(check, "sourcePoints", photoPoints({{120, 200}, {599, 200}})),
                                  "lengthMm", 240)})),
       0, "photo.independent_check_not_independent"},
      {"the check is 5 mm off",
       photoWith(photoSimilarity(), "independentChecks", Json::array({photoWith(check, "lengthMm", 115)})), 0,
       "photo.calibration_check_failed"},
      {"no check", photoWith(photoSimilarity(), "independentChecks", Json::array()), 0,
       "photo.independent_check_required"},
      {"three corners",
       photoWith(photoHomography(), "sourcePoints", photoPoints({{120, 200}, {599, 200}, {599, 519}})), 0,
       "photo.perspective_needs_four_points"},
      {"corners crossed",
       photoWith(photoHomography(), "sourcePoints",
                 photoPoints({{120, 200}, {599, 519}, {599, 200}, {120, 519}})),
       0, "photo.reference_order"},
      {"no pixel uncertainty", photoWith(photoSimilarity(), "pixelUncertaintyPx", 0), 0,
       "photo.uncertainty_required"},
      {"not coplanar", photoWith(photoSimilarity(), "coplanarConfirmed", false), 0,
       "photo.calibration_check_failed"},
      {"an object that is not there", photoSimilarity(), 5, "photo.calibration_check_failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PhotoWorld::failureOf(world.run(photo::photoRequest(
                  "createDocument", photoCalibrationPayload(c.calibration, c.objectIndex)))),
              c.code);
  }
  // A refused createDocument must leave no row behind. The member has no seeded project, so an
  // empty selection proves it.
  EXPECT_TRUE(selectRows(*world.fake, kPhotoDrafts, [](const Json& r) {
                return textOf(r, "owner_id") == demo::kMemberId;
              }).empty());
  // A photo that is no image.
  EXPECT_EQ(PhotoWorld::failureOf(world.run(photo::photoRequest("analyze", photoSourceOf("not a picture")))),
            "photo.invalid_source");
}

// A PNG whose header declares the size, with no image data.
std::string photoPngHeader(std::uint32_t width, std::uint32_t height) {
  // The explicit lengths here and below are needed because the bytes contain zeros, at which a
  // plain string literal would end.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (const std::uint32_t side : {width, height}) {
    // Writes the side as four bytes, highest first: 30000 is 0x7530, so 00 00 75 30.
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>(side >> shift & 0xFF);
  }
  png += std::string("\x08\0\0\0\0\0\0\0\0", 9);
  return png + std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
}

// A JPEG of a dark plate on a light ground, written by cjpeg.
std::string photoJpeg(const std::filesystem::path& folder) {
  // A binary PGM is a short text header followed by one byte a pixel, so it can be built without a
  // codec and given to cjpeg.
  std::string pgm = "P5\n400 300\n255\n";
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 400; ++x)
      pgm += static_cast<char>(x > 100 && x < 300 && y > 80 && y < 220 ? 40 : 220);
  }
  writePhotoFile(folder / "plate.pgm", pgm);
  // The JPEG comes from another program's encoder, so the engine is tested on a file it did not
  // write.
  const auto [out, status] =
      kit::testing::commandOutput("cjpeg -quality 85 -outfile " + (folder / "plate.jpg").string() + " " +
                                  (folder / "plate.pgm").string());
  EXPECT_EQ(status, 0) << out;
  std::ifstream in(folder / "plate.jpg", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Bad images get the engine's own codes: a size beyond the working image is refused from the header alone
// (nothing decoded), a JPEG cut short is not analysed as whole.
TEST(PhotoArea, TheEngineRefusesBadImagesFromTheirBytes) {
  PhotoWorld world;
  world.signIn("member", demo::kMemberId);
  const std::filesystem::path folder = photoScratch("bad-images");
  const std::string jpeg = photoJpeg(folder);
  // The bytes are in memory by now, so the folder can go before the cases run.
  std::filesystem::remove_all(folder);
  // Protects the cuts below: on an empty result, size() - 2 would wrap round and the case would
  // test nothing.
  ASSERT_GT(jpeg.size(), 100u);
  struct Case {
    const char* name;
    std::string bytes;
    const char* code;
  };
  // The whole JPEG comes first as the control: it shows that the cut ones are refused for the cut.
  // A width of 2049 is one over the limit of 2048, and a zero side is an invalid image, not one
  // that is too large.
  const Case cases[] = {
      {"a whole JPEG", jpeg, "none"},
      {"a JPEG cut in half", jpeg.substr(0, jpeg.size() / 2), "photo.invalid_source"},
      {"a JPEG without its end", jpeg.substr(0, jpeg.size() - 2), "photo.invalid_source"},
      {"a PNG declaring 30000 x 30000", photoPngHeader(30000, 30000), "photo.source_resolution"},
      {"a PNG declaring 100000 x 100000", photoPngHeader(100000, 100000), "photo.source_resolution"},
      {"a PNG declaring 2049 x 10", photoPngHeader(2049, 10), "photo.source_resolution"},
      {"a PNG declaring 0 x 10", photoPngHeader(0, 10), "photo.invalid_source"},
      {"a PNG header over no data", photoPngHeader(100, 100), "photo.invalid_source"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PhotoWorld::failureOf(world.run(photo::photoRequest("analyze", photoSourceOf(c.bytes)))),
              c.code);
  }
}

// Who may list, open, change and deliver the owner's saved project, and what a delivery costs.
TEST(PhotoArea, ASavedProjectIsItsOwnersAndADeliveryCostsFourCredits) {
  PhotoWorld world;
  world.signIn("owner", demo::kOwnerId);
  const auto list = [&] {
    // The list request goes straight to the engine service. A failed call gives an empty list, so
    // an anonymous caller and a person without projects both count as 0.
    kit::Future<Json> listed = world.settled(
        world.engine->invoke(draftPickerRequest("listDrafts", Json::object(), 0), ToolRunContext{}));
    return listed.isReady() && !listed.hasError()
               ? readDraftSummaries(listed.value(), "photo_to_documentation")
               : std::vector<Json>{};
  };
  const auto load = [&]() -> std::optional<Json> {
    // The summary must agree with the seeded row, including its revision and time, because the
    // reply is read against it.
    const Json summary{{"toolKey", "photo_to_documentation"},
                       {"draftId", kPhotoDemoDraft},
                       {"revision", 0},
                       {"updatedAt", "2026-12-03T10:15:00.000000Z"}};
    kit::Future<Json> loaded = world.settled(world.engine->invoke(
        draftPickerRequest("loadDraft", Json{{"draftId", kPhotoDemoDraft}}, 0), ToolRunContext{}));
    try {
      return photo::validatePhotoDocument(readLoadedDraft(loaded.value(), summary, "document").first)
          .document();
    } catch (...) {
      // A refused call, an unreadable reply and an invalid document all count as not opened, which
      // is the only thing this test asks.
      return std::nullopt;
    }
  };
  ASSERT_EQ(list().size(), 1u);
  const std::optional<Json> demoProject = load();
  ASSERT_TRUE(demoProject.has_value());
  // The three requests are built once from the owner's copy and reused, so a member sends a true
  // document and hash and is refused for not owning the project.
  const Json calibrate = photo::photoRequest(
      "calibrate", photoWith(photoCalibrationPayload(photoSimilarity()), "document", *demoProject));
  const Json deliver = photo::photoRequest(
      "deliver", Json{{"document", *demoProject}, {"printMode", "fit"}, {"locale", "pl"}});
  const Json validate = photo::photoRequest("validate", Json{{"document", *demoProject}});

  struct Person {
    const char* who;
    const char* id;
    std::size_t listed;
    bool opens;
    const char* calibrate;
    const char* deliver;
  };
  // The owner stands last because a successful calibration raises the saved revision. After that
  // the shared requests, which hold revision 0, would be refused for anyone.
  const std::vector<Person> people = {
      {"member", demo::kMemberId, 0, false, "photo.revision_conflict", "tool.service.unavailable"},
      {"anonymous", "", 0, false, "tool.unavailable.session", "tool.unavailable.session"},
      {"owner", demo::kOwnerId, 1, true, "none", "none"},
  };
  for (const Person& p : people) {
    SCOPED_TRACE(p.who);
    world.signOutAndIn(p.who, p.id);
    // Taken after the sign-in and before the requests, so the comparison below covers this
    // person's delivery alone.
    const Json wallets = world.fake->rows(kToolWalletTable);
    EXPECT_EQ(list().size(), p.listed);
    EXPECT_EQ(load().has_value(), p.opens);
    // Validation changes nothing. When it fails it gives the same code as a calibration, because
    // the engine looks up the saved project in the same way for both.
    EXPECT_EQ(PhotoWorld::failureOf(world.settled(world.start(validate))),
              std::string(p.opens ? "none" : p.calibrate));
    EXPECT_EQ(PhotoWorld::failureOf(world.settled(world.start(deliver))), p.deliver);
    if (std::string_view(p.deliver) != "none") EXPECT_EQ(world.fake->rows(kToolWalletTable), wallets);
    // Calibrated last: the owner's project moves on to revision 1.
    EXPECT_EQ(PhotoWorld::failureOf(world.settled(world.start(calibrate))), p.calibrate);
  }
  // Credits: the price exactly, or one too few.
  struct Purse {
    std::int64_t credits;
    std::string failure;
  };
  // With 4 credits the delivery leaves 0, with 3 it is refused and the 3 remain.
  for (const Purse& purse : {Purse{4, "none"}, Purse{3, "tool.capability.access_required"}}) {
    const std::int64_t credits = purse.credits;
    const std::string& failure = purse.failure;
    SCOPED_TRACE(credits);
    PhotoWorld buyer;
    // The balance is set before the sign-in, in a new world for each purse, so no earlier delivery
    // has touched it.
    setCredits(*buyer.fake, demo::kMemberId, credits);
    buyer.signIn("member", demo::kMemberId);
    const Json made = buyer.document();
    EXPECT_EQ(PhotoWorld::failureOf(buyer.settled(buyer.start(photo::photoRequest(
                  "deliver", Json{{"document", made}, {"printMode", "fit"}, {"locale", "en"}})))),
              failure);
    EXPECT_EQ(buyer.credits(demo::kMemberId), failure == "none" ? 0 : 3);
  }
}

// The engine's call and the delivery's calls under every fault: the fault's code reaches the run.
TEST(PhotoArea, TheEngineAndCapabilityCallsRunTheFaultMatrix) {
  PhotoWorld world;
  world.signIn("member", demo::kMemberId);
  // Made before any fault is active, so that only the delivery's own calls meet the faults.
  const Json document = world.document();
  ASSERT_TRUE(document.isObject());
  // The two kinds of call fail with different codes: the engine is reached through a function, the
  // delivery's operation through database procedures.
  const std::vector<talvaris::testing::StoreFaultCase> rpcFaults = talvaris::testing::personalToolRpcFaults();
  const std::vector<talvaris::testing::StoreFaultCase> engineFaults =
      talvaris::testing::personalToolFunctionFaults("tool.service.unavailable");
  const Json analyze = photo::photoRequest("analyze", photoSourceOf());
  const Json deliver =
      photo::photoRequest("deliver", Json{{"document", document}, {"printMode", "fit"}, {"locale", "en"}});
  const auto analyzeCall = [&] { return talvaris::testing::discard(world.start(analyze)); };
  const auto deliverCall = [&] { return talvaris::testing::discard(world.start(deliver)); };
  // Start and poll share one call, since a single delivery first starts its operation and then
  // asks for its state. The path decides which of the two requests the fault hits.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "engine", .method = "POST", .path = "/functions/v1/tool-products", .call = analyzeCall},
        engineFaults},
       {{.name = "start",
         .method = "POST",
         .path = "/rest/v1/rpc/start_my_tool_operation",
         .call = deliverCall},
        rpcFaults},
       {{.name = "poll", .method = "POST", .path = "/rest/v1/rpc/get_my_tool_operation", .call = deliverCall},
        rpcFaults}});
}

}  // namespace
}  // namespace talvaris::localbackend
