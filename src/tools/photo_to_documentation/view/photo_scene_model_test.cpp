// The scene's state without its screen: point modes per method, a method switch, the crop box, taps on the
// far edges, number parsing, the calibration's preconditions and its request, the object and foreground
// changes, results taken once per run, a new photo, an opened project and a session change.
#include "src/tools/photo_to_documentation/view/photo_scene_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/crypto/sha256.h"
#include "src/tools/photo_to_documentation/photo_test_support.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::photo_to_documentation {
namespace {

using kit::Json;

// Drives the model directly, with no screen or binding, and checks both its fields and the JSON it
// builds. Most tests start from ready(), a scene that meets every calibration condition, and then
// change what they are about, so a refusal can be traced to that change. Results are made by
// resultOf() with a chosen run id and handed to adopt() as the binding's would be. The last test
// runs one scene through a new photo, an opened project and a session change in sequence, so its
// steps depend on each other.
PreparedPhotoSource prepared() {
  return {.bytes = testing::photoBytes(),
          .workingWidth = 2048,
          .workingHeight = 1536,
          .originalWidth = 4000,
          .originalHeight = 3000};
}

// A scene ready to calibrate by one length.
PhotoSceneModel ready() {
  // takePhoto() has to come first: it clears the confirmations, points and numbers that are filled
  // in below.
  PhotoSceneModel scene;
  scene.takePhoto(prepared());
  scene.consent = scene.flat = scene.coplanar = scene.unoccluded = scene.frontal = true;
  scene.objectIndex = 7;
  scene.objectConfirmed = scene.qualityAcknowledged = true;
  // The points are 100 px apart for a length of 100 mm, and the check points 50 px for 50 mm, so
  // both agree on 1 px per mm.
  scene.reference = {{10, 10}, {110, 10}};
  scene.check = {{10, 50}, {60, 50}};
  // The comma in "0,2" is deliberate input: the calibration test expects it to be sent as 0.2.
  scene.numbers = {{"lengthMm", "100"},         {"checkMm", "50"},
                   {"pixelUncertaintyPx", "1"}, {"referenceUncertaintyMm", "0,2"},
                   {"checkToleranceMm", "1"},   {"maxDeviationMm", "0.5"}};
  return scene;
}

// The run id is what adopt() compares, so two results with the same id count as one run whatever
// their payloads.
ToolRunResult resultOf(const std::string& runId, const Json& payload) {
  return ToolRunResult({.toolKey = ToolKey("photo_to_documentation"), .runId = runId, .payload = payload});
}

TEST(PhotoScenePoints, EachModeFillsItsSetUpToTheMethodsCapacity) {
  PhotoSceneModel scene;
  // The third tap finds two points, empties the set and stays as its single point.
  for (double x : {1.0, 2.0, 3.0}) scene.addPoint({x, 0});
  EXPECT_EQ(scene.reference, (std::vector<PhotoPoint>{{3, 0}}));  // a third tap under "similarity"
  scene.chooseMethod("homography");
  EXPECT_TRUE(scene.reference.empty());
  // The set was emptied by the switch, so four taps fill it and the fifth starts it again.
  for (double x : {1.0, 2.0, 3.0, 4.0, 5.0}) scene.addPoint({x, 0});
  EXPECT_EQ(scene.reference, (std::vector<PhotoPoint>{{5, 0}}));  // a fifth under "homography"
  // With the 5 left from before, the set holds three points when the method changes.
  for (double x : {1.0, 2.0}) scene.addPoint({x, 0});
  scene.chooseMethod("similarity");  // emptied even though two would fit
  EXPECT_TRUE(scene.reference.empty());
  scene.pointMode = "check";
  // The check set restarts at the third tap as well; its capacity does not depend on the method.
  for (double x : {1.0, 2.0, 3.0}) scene.addPoint({x, 1});
  EXPECT_EQ(scene.check, (std::vector<PhotoPoint>{{3, 1}}));
  scene.pointMode = "crop";
  // Fractions in both points show the rounding: the lower edges 3.2 and 4.9 go down to 3 and 4,
  // the upper ones 9.5 and 20.2 up to 10 and 21.
  scene.addPoint({9.5, 20.2});
  EXPECT_EQ(scene.cropBox(), std::nullopt);  // one crop point: no box
  EXPECT_TRUE(scene.source()["crop"].isNull());
  scene.addPoint({3.2, 4.9});
  const auto box = scene.cropBox();
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(*box, (std::array<std::int64_t, 4>{3, 4, 10, 21}));
  // Swapping the points directly, without addPoint(), avoids the restart of a full set.
  scene.crop = {scene.crop[1], scene.crop[0]};  // either order
  EXPECT_EQ(scene.cropBox(), box);
  EXPECT_EQ(scene.source()["crop"], Json::array({3, 4, 10, 21}));
}

TEST(PhotoScenePoints, ATapMapsToWorkingPixelsClampedToTheLastPixel) {
  struct Case {
    kit::ui::Offset tap;
    PhotoPoint point;
  };
  // A 720 px preview of 2048 x 1536: 540 px high.
  const std::vector<Case> cases = {{{0, 0}, {0, 0}},           {{360, 270}, {1024, 768}},
                                   {{720, 540}, {2047, 1535}}, {{900, 700}, {2047, 1535}},
                                   {{-5, -5}, {0, 0}},         {{1, 1}, {2048.0 / 720, 1536.0 / 540}}};
  for (const Case& c : cases) {
    const PhotoPoint point = PhotoSceneModel::tapPoint(c.tap, 720, 2048, 1536);
    // The model divides before it multiplies while the table does one division, so the two may
    // differ in the last bits; EXPECT_DOUBLE_EQ allows for that.
    EXPECT_DOUBLE_EQ(point.x, c.point.x) << c.tap.dx;
    EXPECT_DOUBLE_EQ(point.y, c.point.y) << c.tap.dy;
  }
}

TEST(PhotoSceneNumbers, ReadsCommasAndExponentsAndRefusesTheRest) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // The refusals have different causes: "0" and "-3" are numbers but not above 0, "abc" and the
  // empty text hold no number, "1e999" exceeds a double, "12 mm" has text left over, and "nan" is
  // read but not finite.
  const std::vector<Case> cases = {{"12,5", 12.5},        {" 1e3 ", 1000},         {"0.25", 0.25},
                                   {"0", std::nullopt},   {"-3", std::nullopt},    {"", std::nullopt},
                                   {"abc", std::nullopt}, {"1e999", std::nullopt}, {"12 mm", std::nullopt},
                                   {"nan", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(PhotoSceneModel::positive(c.text), c.value) << c.text;
}

TEST(PhotoSceneCalibration, SendsTheCalibrationOnlyWhenEveryPreconditionHolds) {
  // value() throws when the input is refused, which fails the test here. The references below
  // point into this object, so it has to be a named variable that outlives them.
  const Json input = ready().calibrateInput().value();
  const Json& request = input["request"];
  // ready() holds no document, hence a creation and not a "calibrate".
  EXPECT_EQ(request["operation"], Json("createDocument"));
  const Json& spec = request["payload"]["spec"];
  EXPECT_EQ(spec["objectIndex"], Json(7));
  EXPECT_EQ(spec["maxDeviationMm"], Json(0.5));
  const Json& calibration = spec["calibration"];
  EXPECT_EQ(calibration["sourcePoints"],
            Json::array({Json::array({10.0, 10.0}), Json::array({110.0, 10.0})}));
  EXPECT_EQ(calibration["lengthMm"], Json(100.0));
  EXPECT_EQ(calibration["referenceUncertaintyMm"], Json(0.2));
  // The scene's unoccluded is true, and the request carries the opposite.
  EXPECT_EQ(calibration["occluded"], Json(false));
  EXPECT_EQ(
      calibration["independentChecks"],
      Json::array({Json{{"sourcePoints", Json::array({Json::array({10.0, 50.0}), Json::array({60.0, 50.0})})},
                        {"lengthMm", 50.0}}}));
  // Target corners belong to "homography"; this request carries a length instead.
  EXPECT_FALSE(calibration.contains("targetPointsMm"));
  EXPECT_EQ(request["payload"]["sourceSha256"],
            Json(kit::sha256Hex(std::string_view(testing::photoBytes()))));

  struct Case {
    const char* name;
    std::function<void(PhotoSceneModel&)> change;
  };
  // Each entry breaks one condition of a scene that is otherwise complete, so a condition dropped
  // from calibrateInput() shows up under its own name.
  const std::vector<Case> refused = {
      {"no consent", [](PhotoSceneModel& s) { s.consent = false; }},
      {"not flat", [](PhotoSceneModel& s) { s.flat = false; }},
      {"not coplanar", [](PhotoSceneModel& s) { s.coplanar = false; }},
      {"occluded", [](PhotoSceneModel& s) { s.unoccluded = false; }},
      {"not frontal", [](PhotoSceneModel& s) { s.frontal = false; }},
      {"object not confirmed", [](PhotoSceneModel& s) { s.objectConfirmed = false; }},
      {"quality not reviewed", [](PhotoSceneModel& s) { s.qualityAcknowledged = false; }},
      {"no object", [](PhotoSceneModel& s) { s.objectIndex.reset(); }},
      {"one reference point", [](PhotoSceneModel& s) { s.reference.pop_back(); }},
      {"one check point", [](PhotoSceneModel& s) { s.check.pop_back(); }},
      {"a length of 0", [](PhotoSceneModel& s) { s.numbers["lengthMm"] = "0"; }},
      {"letters", [](PhotoSceneModel& s) { s.numbers["checkMm"] = "abc"; }},
      {"no tolerance", [](PhotoSceneModel& s) { s.numbers.erase("checkToleranceMm"); }},
      {"homography with two points",
       [](PhotoSceneModel& s) {
         // The method is set directly because chooseMethod() would empty the reference points.
         // With the rectangle confirmed and both sizes given, the two points where four are needed
         // remain the one reason to refuse.
         s.method = "homography";
         s.rectangle = true;
         s.numbers["widthMm"] = s.numbers["heightMm"] = "10";
       }},
  };
  for (const Case& c : refused) {
    // A fresh scene for each case keeps one change from hiding the next.
    PhotoSceneModel scene = ready();
    c.change(scene);
    EXPECT_FALSE(scene.calibrateInput().has_value()) << c.name;
  }
}

TEST(PhotoSceneCalibration, HomographySendsItsCornersAndTheHiddenFrontalBox) {
  PhotoSceneModel scene = ready();
  scene.chooseMethod("homography");
  // Set after the switch, which empties the reference points.
  scene.reference = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
  // ready() confirms the frontal view; taking it back shows that "homography" does not ask for it
  // yet still sends the value.
  scene.frontal = false;
  scene.numbers["widthMm"] = "200";
  EXPECT_FALSE(scene.calibrateInput().has_value());  // no height, no rectangle confirmation
  // "1e2" is read as 100, so the missing rectangle confirmation is now the sole obstacle.
  scene.numbers["heightMm"] = "1e2";
  EXPECT_FALSE(scene.calibrateInput().has_value());
  scene.rectangle = true;
  // Copied into a value, not bound as a reference: the input it is taken from is a temporary that
  // is gone after this statement.
  const Json calibration = scene.calibrateInput().value()["request"]["payload"]["spec"]["calibration"];
  EXPECT_EQ(calibration["targetPointsMm"],
            Json::array({Json::array({0, 0}), Json::array({200.0, 0}), Json::array({200.0, 100.0}),
                         Json::array({0, 100.0})}));
  EXPECT_EQ(calibration["frontalConfirmed"], Json(false));
  EXPECT_FALSE(calibration.contains("lengthMm"));
  // The rectangle confirmation decides whether a request is built but is not itself sent.
  EXPECT_FALSE(calibration.contains("rectangleReference"));
}

TEST(PhotoSceneResults, AreTakenOncePerRunAndChoicesClearWhatTheyInvalidate) {
  PhotoSceneModel scene = ready();
  const Json analysis{
      {"objects", Json::array({Json{{"index", 4}, {"boundsPx", Json::array({1, 1, 2, 2})}}})}};
  const ToolRunResult analysed = resultOf("run-1", Json{{"analysis", analysis}});
  // ready() had chosen object 7; taking the analysis must drop that choice.
  scene.adopt(&analysed);
  EXPECT_EQ(scene.analysis, analysis);
  EXPECT_FALSE(scene.objectIndex.has_value());
  scene.chooseObject(4);
  scene.objectConfirmed = true;
  // If the run id were not compared, this call would reset the object chosen just above.
  scene.adopt(&analysed);  // the same run again changes nothing
  EXPECT_EQ(scene.objectIndex, 4);
  scene.chooseObject(5);
  EXPECT_FALSE(scene.objectConfirmed);
  // Confirmed again so that the foreground change has something to clear.
  scene.objectConfirmed = true;
  scene.chooseForeground("light");
  EXPECT_FALSE(scene.analysis.has_value());
  EXPECT_FALSE(scene.objectIndex.has_value());
  EXPECT_FALSE(scene.objectConfirmed);

  // Marks the scene as unsaved, so the check further down shows that taking the document cleared
  // it.
  scene.edited();
  const Json document = testing::photoDocument(3);
  const ToolRunResult calibrated =
      resultOf("run-2", Json{{"document", document}, {"draftRef", Json{{"draftId", "d"}, {"revision", 3}}}});
  scene.adopt(&calibrated);
  EXPECT_EQ(scene.document, document);
  EXPECT_FALSE(scene.unsaved);
  EXPECT_EQ(scene.calibrateInput(), std::nullopt);  // the light foreground dropped the object
  // Object and confirmation were all that was missing; the points, numbers and other confirmations
  // outlasted the foreground change.
  scene.chooseObject(4);
  scene.objectConfirmed = true;
  // The document taken from the second run turns the request into "calibrate", and its revision 3
  // becomes the expected one.
  EXPECT_EQ(scene.calibrateInput().value()["request"]["operation"], Json("calibrate"));
  EXPECT_EQ(scene.calibrateInput().value()["request"]["expectedRevision"], Json(3));
  EXPECT_EQ(scene.deliverInput("de-DE").value()["request"]["payload"]["locale"], Json("de"));
  EXPECT_EQ(scene.deliverInput("fr").value()["request"]["payload"]["locale"], Json("en"));
  // A chosen document language wins over the screen's, which alone would have given "en".
  scene.documentLanguage = "pl";
  EXPECT_EQ(scene.deliverInput("fr").value()["request"]["payload"]["locale"], Json("pl"));
}

TEST(PhotoSceneLifecycle, ANewPhotoAProjectAndASessionChangeEachKeepWhatTheyShould) {
  PhotoSceneModel scene = ready();
  // Set so that there is a document for the new photo to remove.
  scene.document = testing::photoDocument();
  scene.method = "homography";
  scene.printMode = "tile";
  scene.pointMode = "crop";
  // Read after ready(), whose own takePhoto() has already counted an edit.
  const std::int64_t edits = scene.editCount;
  scene.takePhoto(prepared());
  EXPECT_FALSE(scene.consent || scene.flat || scene.objectConfirmed);
  EXPECT_FALSE(scene.document.has_value());
  EXPECT_TRUE(scene.reference.empty());
  // The entry is kept with an empty text.
  EXPECT_EQ(scene.numbers["lengthMm"], "");
  EXPECT_TRUE(scene.unsaved);
  EXPECT_EQ(scene.editCount, edits + 1);

  // Both later checks count from here: opening the project adds one and the session change
  // another.
  const std::int64_t picks = scene.pickGeneration;
  scene.openDraft(testing::photoDocument(2), Json{{"draftId", "d"}, {"revision", 2}});
  EXPECT_EQ(scene.pickGeneration, picks + 1);  // a pick still running is ignored
  EXPECT_FALSE(scene.unsaved);
  EXPECT_FALSE(scene.prepared.has_value());
  // Delivery works although the photo is gone. Its payload carries no saved-project reference, so
  // the expected revision 2 comes from the document.
  EXPECT_EQ(scene.deliverInput("pl").value()["request"]["expectedRevision"], Json(2));

  // Given again, since the new photo had cleared it and the session change would otherwise have
  // nothing to remove.
  scene.consent = true;
  const ToolRunResult held = resultOf("run-old", Json{{"document", testing::photoDocument(5)}});
  // Passing the held run's id makes the next adopt() return early; otherwise document 5 would
  // appear in the new session.
  scene.resetForSession(held.runId());
  scene.adopt(&held);  // the old session's result stays out
  EXPECT_FALSE(scene.document.has_value() || scene.draftReference.has_value() || scene.consent);
  EXPECT_EQ(scene.pickGeneration, picks + 2);
  // Method, print mode and point mode were set before the new photo and have come through all
  // three changes.
  EXPECT_EQ(scene.method, "homography");
  EXPECT_EQ(scene.printMode, "tile");
  EXPECT_EQ(scene.pointMode, "crop");
}

}  // namespace
}  // namespace talvaris::photo_to_documentation
