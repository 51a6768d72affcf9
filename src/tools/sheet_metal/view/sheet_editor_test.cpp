// The designer screen: a blank part at revision 0 whose first edit is revision 1; a field typed with a
// decimal comma; a hole added, selected on the preview and removed; "deliver" of STL without a thickness
// shows the field's error instead of running; files for exactly this draft are not asked again; attach
// and its failures; a new session discards the draft; the workspace's layouts at 699, 700 and 900 wide.
#include "src/tools/sheet_metal/view/sheet_editor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "kit/json/document.h"

#include "kit/async/completer.h"
#include "kit/crypto/sha256.h"
#include "kit/os/testing/fake_file_picker.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/element.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/platform/launch/sheet_launch_service.h"
#include "src/tools/platform/launch/sheet_test_documents.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_launch_services.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/sheet_metal/sheet_profile_view.h"
#include "src/tools/sheet_metal/sheet_text.h"
#include "src/tools/sheet_metal/testing/sheet_test_fixtures.h"
#include "src/tools/sheet_metal/view/sheet_metal_tool.h"
#include "src/tools/sheet_metal/view/sheet_painters.h"

namespace talvaris::sheet_metal {
namespace {

using kit::Json;
using kit::ui::Key;
using kit::ui::make;
using testing::with;
namespace material = kit::ui::material;
namespace find = kit::ui::find;

class SheetEditorTest : public ::testing::Test {
 protected:
  SheetEditorTest() : tester({.surfaceSize = {1200, 2000}}) {}

  void pump() {
    ToolInputBinding binding;
    binding.run = [this](const Json& input) { runs.push_back(input); };
    binding.enabled = enabled;
    binding.invalidateInput = [this] { ++invalidations; };
    binding.result = result;
    binding.sessionFingerprint = fingerprint;
    ToolExternalServiceRegistry::Services services;
    if (launch) services.emplace_back("sheet_launch", launch);
    if (picker) services.emplace_back("sheet_step_picker", std::make_shared<ToolFilePickerService>(picker));
    if (history) services.emplace_back("sheet_history", history);
    binding.externalServices = std::make_shared<ToolExternalServiceRegistry>(std::move(services));
    const std::string language = locale;
    const double width = screenWidth;
    tester.pumpWidget(make<material::MaterialApp>(material::MaterialAppOptions{
        .home = [binding, language, width](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<kit::ui::SingleChildScrollView>(make<kit::ui::Align>(
                  make<kit::ui::SizedBox>(width, -1, make<SheetEditor>(binding, language)),
                  kit::ui::Alignment::topLeft()))});
        }}));
    tester.pumpAndSettle();
  }
  SheetEditorState& state() {
    auto* element = dynamic_cast<kit::ui::StatefulElement*>(tester.element(find::byType<SheetEditor>()));
    return dynamic_cast<SheetEditorState&>(element->state());
  }
  void tap(const std::string& key) {
    ASSERT_TRUE(tester.tap(find::byKey(Key(key)))) << key;
    tester.pumpAndSettle();
  }
  void type(const std::string& field, const std::string& text) {
    ASSERT_TRUE(tester.enterText(find::semanticsId("sheet-field-" + field), text)) << field;
    tester.pumpAndSettle();
  }
  // A delivered result of exactly the draft as it is now.
  void deliverCurrent() {
    const Json part = state().draft().data();
    result = std::make_shared<const ToolRunResult>(ToolRunResult::fromManifest(
        sheetMetalManifest(), "run-1", testing::deliveryOutput(part, testing::sheetFiles(part))));
    pump();
  }

  kit::ui::WidgetTester tester;
  std::vector<Json> runs;
  int invalidations = 0;
  bool enabled = true;
  std::shared_ptr<const ToolRunResult> result;
  std::optional<std::string> fingerprint = "session:1";
  std::shared_ptr<SheetLaunchService> launch;
  std::shared_ptr<kit::testing::FakeFilePicker> picker;
  std::shared_ptr<talvaris::testing::ScriptedServicePort> history;
  std::string locale = "en";
  double screenWidth = 1100;
};

TEST_F(SheetEditorTest, ABlankPartWhoseFirstEditIsRevisionOne) {
  pump();
  EXPECT_EQ(state().draft().revision(), 0);
  EXPECT_EQ(state().draft().data()["schemaVersion"], Json(4));
  EXPECT_FALSE(state().draft().dirty());
  type("thickness", "2,5");
  EXPECT_EQ(state().draft().data()["thickness"], Json(2.5));
  EXPECT_EQ(state().draft().revision(), 1);
  EXPECT_TRUE(state().draft().dirty());
  EXPECT_EQ(invalidations, 1);
  type("material", "S235");
  EXPECT_EQ(state().draft().data()["material"], Json("S235"));
  type("material", "  ");
  EXPECT_TRUE(state().draft().data()["material"].isNull());  // an optional field cleared
  tap("sheet-undo");
  EXPECT_EQ(state().draft().data()["material"], Json("S235"));
  EXPECT_EQ(state().draft().revision(), 4);
  tap("sheet-redo");
  EXPECT_TRUE(state().draft().data()["material"].isNull());
  EXPECT_EQ(state().draft().revision(), 5);
}

TEST_F(SheetEditorTest, AHoleIsAddedSelectedOnThePreviewAndRemoved) {
  pump();
  tap("sheet-add");
  ASSERT_EQ(state().draft().data()["cuts"].size(), 1u);
  const std::string id(state().draft().data()["cuts"][0]["id"].asString());
  EXPECT_EQ(state().draft().selectedId(), id);
  EXPECT_TRUE(tester.exists(find::text("Hole 1")));
  // The outline chip, then a tap on the hole in the 2D preview selects it again.
  tap("sheet-feature-outer");
  EXPECT_EQ(state().draft().selectedId(), "outer");
  const kit::ui::Rect canvas = tester.rectOf(find::byKey(Key("sheet-preview-2d")));
  const SheetPainter painter(SheetPreview::of(state().draft().data()));
  const kit::ui::Offset at = painter.mapping(canvas.size()).toCanvas({20, 20});
  ASSERT_TRUE(tester.tapAt(find::byKey(Key("sheet-preview-2d")), at));
  tester.pumpAndSettle();
  EXPECT_EQ(state().draft().selectedId(), id);
  tap("sheet-remove");
  EXPECT_EQ(state().draft().data()["cuts"].size(), 0u);
  EXPECT_EQ(state().draft().selectedId(), "outer");
}

TEST_F(SheetEditorTest, ADescriptionIsReadShownAndAppliedAsOneUndoStep) {
  struct Case {
    const char* locale;
    const char* text;
    const char* summary;
    const char* warning;
  };
  const std::vector<Case> cases = {
      {"en", "Rectangle 800 x 300 mm; hole Ø18 mm x=30 y=40", "Rectangle 800 × 300 mm · Hole: 1",
       "Thickness is missing. DXF 2D is possible; STEP requires thickness."},
      {"de", "Rechteck 800 x 300 mm; Bohrung Ø18 mm x=30 y=40", "Rechteck 800 × 300 mm · Öffnung: 1",
       "Dicke fehlt. DXF 2D ist möglich; STEP erfordert eine Dicke."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    locale = c.locale;
    fingerprint = std::string("session:") + c.locale;  // a fresh draft
    pump();
    type("quantity", "7");
    const int before = invalidations;
    ASSERT_TRUE(tester.enterText(find::semanticsId("sheet-description"), c.text));
    tester.pumpAndSettle();
    EXPECT_EQ(invalidations, before + 1);
    EXPECT_TRUE(state().draft().dirty());
    EXPECT_FALSE(tester.exists(find::byKey(Key("sheet-apply-description"))));
    tap("sheet-read-description");
    EXPECT_TRUE(tester.exists(find::text(c.summary)));
    EXPECT_TRUE(tester.exists(find::text(c.warning)));
    const std::int64_t revision = state().draft().revision();
    tap("sheet-apply-description");
    const Json& data = state().draft().data();
    EXPECT_EQ(data["outer"]["width"], Json(800));
    EXPECT_EQ(data["cuts"].size(), 1u);
    EXPECT_EQ(data["quantity"], Json(7));
    EXPECT_EQ(data["schemaVersion"], Json(4));
    EXPECT_EQ(state().draft().revision(), revision + 1);
    EXPECT_TRUE(state().draft().spec().has_value());
    tap("sheet-undo");
    EXPECT_EQ(state().draft().data()["cuts"].size(), 0u);
  }
  // A proposal with issues shows them and offers no apply button; typing again drops the proposal.
  ASSERT_TRUE(tester.enterText(find::semanticsId("sheet-description"), "Kreis 100 mm"));
  tester.pumpAndSettle();
  tap("sheet-read-description");
  EXPECT_TRUE(tester.exists(find::text("Positive Maße angeben: Breite x Höhe oder Kreisdurchmesser.")));
  EXPECT_FALSE(tester.exists(find::byKey(Key("sheet-apply-description"))));
  state().applyDescription();
  EXPECT_EQ(state().draft().data()["cuts"].size(), 0u);
  ASSERT_TRUE(tester.enterText(find::semanticsId("sheet-description"), "Kreis dia 100 mm"));
  tester.pumpAndSettle();
  EXPECT_FALSE(state().descriptionProposal().has_value());
}

// The engine's import of `bytes` into the draft as it was at `revision`.
Json importedAnswer(const Json& draft, std::int64_t revision, const std::string& bytes) {
  const Json document = testing::importedDocument(4);
  const Json profile = document["importedProfile"];
  const Json source = with(profile["source"], "sha256", kit::sha256Hex(bytes));
  return Json{{"specification", with(with(with(document, "partId", draft["partId"]), "revision", revision),
                                     "importedProfile", with(profile, "source", source))}};
}

TEST_F(SheetEditorTest, WithoutAFileDialogTheImportSaysItIsUnavailable) {
  pump();
  tap("sheet-import-step");
  EXPECT_TRUE(tester.exists(find::text("STEP file selection is unavailable in this environment.")));
  EXPECT_FALSE(state().stepBusy());
  EXPECT_FALSE(state().draft().dirty());
}

TEST_F(SheetEditorTest, AnUploadedStepIsAdoptedOnlyWhenTheResultAnswersIt) {
  picker = std::make_shared<kit::testing::FakeFilePicker>();
  const std::string bytes = "ISO-10303-21; a flat plate";
  const auto showResult = [&](const Json& output) {
    result = std::make_shared<const ToolRunResult>(
        ToolRunResult::fromManifest(sheetMetalManifest(), "run-" + std::to_string(runs.size()), output));
    pump();
  };
  pump();
  // A file too big is refused at the field; a cancelled dialog chooses nothing.
  tap("sheet-import-step");
  EXPECT_TRUE(state().stepBusy());
  picker->answerOpen(kit::testing::FakeFile{"big.step", std::string(kSheetStepByteLimit + 1, 'x')});
  tester.pumpAndSettle();
  EXPECT_TRUE(tester.exists(find::text(sheetText("sheet.invalid_step_source", "en"))));
  tap("sheet-import-step");
  picker->answerOpen(std::nullopt);
  tester.pumpAndSettle();
  EXPECT_FALSE(state().stepSource().has_value());
  EXPECT_FALSE(state().draft().dirty());
  ASSERT_EQ(picker->openRequests().size(), 2u);
  EXPECT_EQ(picker->openRequests()[0].filters, (std::vector<kit::FileTypeFilter>{{"STEP", {"step", "stp"}}}));

  for (int i = 1; i <= 7; ++i) type("name", "Plate " + std::to_string(i));
  ASSERT_EQ(state().draft().revision(), 7);
  const std::size_t undoDepth = state().draft().undoDepth();
  tap("sheet-import-step");
  picker->answerOpen(kit::testing::FakeFile{"plate.step", bytes});
  tester.pumpAndSettle();
  ASSERT_TRUE(state().stepSource().has_value());
  EXPECT_TRUE(tester.exists(find::text("plate.step · " + std::to_string(bytes.size()) + " bytes")));
  tap("sheet-upload-step");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]["request"]["operation"], Json("import_step"));
  EXPECT_EQ(runs[0]["request"]["payload"]["consent"], sheetConsent());
  EXPECT_EQ(runs[0]["request"]["payload"]["source"]["sha256"], Json(kit::sha256Hex(bytes)));
  EXPECT_TRUE(state().stepBusy());

  const Json draft = state().draft().data();
  enabled = false;
  pump();
  enabled = true;
  showResult(importedAnswer(draft, 9, bytes));          // not the next revision
  showResult(importedAnswer(draft, 8, "other bytes"));  // not this file
  showResult(importedAnswer(with(draft, "partId", "7f2b9c1e-8d4a-4f6e-b1c2-0a9e8d7c6b5a"), 8, bytes));
  EXPECT_FALSE(state().draft().imported());
  EXPECT_FALSE(state().stepBusy());
  showResult(importedAnswer(draft, 8, bytes));
  EXPECT_TRUE(state().draft().imported());
  EXPECT_EQ(state().draft().revision(), 8);
  EXPECT_EQ(state().draft().selectedId(), "outer");
  EXPECT_TRUE(state().draft().dirty());
  EXPECT_FALSE(state().stepSource().has_value());
  EXPECT_EQ(state().draft().undoDepth(), undoDepth);  // adopting is no undo step

  // An edit while the upload runs: its answer is no longer adopted.
  fingerprint = "session:2";
  result.reset();
  pump();
  tap("sheet-import-step");
  picker->answerOpen(kit::testing::FakeFile{"plate.step", bytes});
  tester.pumpAndSettle();
  tap("sheet-upload-step");
  const Json sent = state().draft().data();
  const std::int64_t revision = state().draft().revision();
  type("name", "Edited meanwhile");
  showResult(importedAnswer(sent, revision + 1, bytes));
  EXPECT_FALSE(state().draft().imported());
  EXPECT_EQ(state().draft().data()["name"], Json("Edited meanwhile"));
}

TEST_F(SheetEditorTest, AKeptPartOpensAsANewPartAndThePanelKeepsItsList) {
  const Json kept = testing::sheetPart(4);
  history = std::make_shared<talvaris::testing::ScriptedServicePort>();
  history->reply = Json{{"signedIn", true},
                        {"items", Json::array({Json{{"resultId", "r-1"},
                                                    {"productVersion", "2.1.3"},
                                                    {"createdAt", "2026-11-18T09:30:00Z"},
                                                    {"revoked", false},
                                                    {"artifacts", Json::array()}}})},
                        {"nextCursor", nullptr},
                        {"resultId", "r-1"},
                        {"specification", kept}};
  pump();
  tap("sheet-history-refresh");
  ASSERT_TRUE(tester.exists(find::byKey(Key("sheet-history-open-r-1"))));
  // Rows appear above the panel: it keeps its state.
  ASSERT_TRUE(tester.enterText(find::semanticsId("sheet-description"), "Rectangle 80 x 30 mm"));
  tester.pumpAndSettle();
  tap("sheet-read-description");
  ASSERT_TRUE(tester.exists(find::byKey(Key("sheet-history-open-r-1"))));
  tap("sheet-history-open-r-1");
  const Json& opened = state().draft().data();
  EXPECT_EQ(opened["name"], kept["name"]);
  EXPECT_NE(opened["partId"], kept["partId"]);
  EXPECT_EQ(state().draft().revision(), 1);
  EXPECT_EQ(state().draft().selectedId(), "outer");
  tap("sheet-undo");
  EXPECT_EQ(state().draft().revision(), 2);
  EXPECT_NE(state().draft().data()["name"], kept["name"]);
}

TEST_F(SheetEditorTest, TheImportedOutlineIsScaledAndItsHolesMovedWithoutUndoSteps) {
  launch = std::make_shared<SheetLaunchService>(
      SheetSpecification::fromJson(testing::importedDocument(4)), [] { return std::string("org:1"); },
      [](ToolResultId) { return kit::Future<void>::ready(); });
  pump();
  ASSERT_TRUE(state().draft().imported());
  const auto holeBox = [&] {
    for (const SheetContour& c : sheetContours(state().draft().data())) {
      if (c.id == "cut_h1") return c.path.bounds();
    }
    return kit::ui::Rect{};
  };
  const auto outerBox = [&] { return sheetBounds(sheetContours(state().draft().data())); };
  EXPECT_EQ(outerBox().width(), 100);
  tap("sheet-feature-cut_h1");
  ASSERT_EQ(state().draft().selectedId(), "cut_h1");
  const std::int64_t revision = state().draft().revision();
  const std::size_t undoDepth = state().draft().undoDepth();
  // Only Y typed: the hole moves vertically until its box's centre is at 40.
  type("centreY", "40");
  tap("sheet-move-hole");
  EXPECT_NEAR(holeBox().center().dx, 12, 1e-9);
  EXPECT_NEAR(holeBox().center().dy, 40, 1e-9);
  EXPECT_EQ(state().draft().revision(), revision + 1);
  // A hole scaled by 1,5 keeps its centre.
  type("scaleHole", "1,5");
  tap("sheet-apply-scale");
  EXPECT_NEAR(holeBox().width(), 12, 1e-9);
  EXPECT_NEAR(holeBox().center().dy, 40, 1e-9);
  // Text that is no number: the invalid-profile text and the draft as it was.
  const Json before = state().draft().data();
  type("scaleHole", "abc");
  tap("sheet-apply-scale");
  EXPECT_EQ(state().draft().data(), before);
  EXPECT_TRUE(tester.exists(find::text("Invalid profile or transform. Check data and geometry.")));
  // The whole outline scaled by 2 about (0, 0).
  tap("sheet-feature-outer");
  type("scaleAll", "2");
  tap("sheet-apply-scale");
  EXPECT_NEAR(outerBox().width(), 200, 1e-9);
  EXPECT_NEAR(outerBox().left, 0, 1e-9);
  EXPECT_NEAR(holeBox().center().dy, 80, 1e-9);
  EXPECT_EQ(state().draft().undoDepth(), undoDepth);
}

TEST_F(SheetEditorTest, DeliveringStlWithoutAThicknessShowsTheFieldsErrorInstead) {
  pump();
  tap("sheet-format-stl");
  ASSERT_TRUE(state().draft().wantsSolid());
  tap("sheet-deliver");
  EXPECT_TRUE(runs.empty());
  EXPECT_TRUE(state().thicknessHint());
  EXPECT_TRUE(tester.exists(
      find::text("Enter positive thickness in mm for STEP. DXF 2D does not require thickness.")));
  type("thickness", "3");
  tap("sheet-deliver");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]["request"]["operation"], Json("deliver"));
  EXPECT_EQ(runs[0]["request"]["payload"]["specification"], state().draft().data());
  EXPECT_TRUE(makeSheetMetalTool()->validateInput(runs[0]).isValid());
}

TEST_F(SheetEditorTest, FilesOfExactlyThisDraftAreNotAskedAgain) {
  pump();
  deliverCurrent();
  EXPECT_TRUE(state().filesReady());
  EXPECT_TRUE(tester.exists(find::text("Files ready")));
  EXPECT_FALSE(tester.isEnabled(find::byKey(Key("sheet-deliver"))));
  state().submit("deliver");
  EXPECT_TRUE(runs.empty());
  type("name", "Bracket");
  EXPECT_FALSE(state().filesReady());
  tap("sheet-deliver");
  EXPECT_EQ(runs.size(), 1u);
}

TEST_F(SheetEditorTest, AttachHandsTheResultToTheLaunchingPart) {
  struct Case {
    const char* what;
    std::exception_ptr failure;
    bool attached;
    std::string message;
  };
  const std::vector<Case> cases{
      {"attached", nullptr, true, ""},
      {"session-only result", std::make_exception_ptr(ToolExecutionFailure({{"sheet.durable_required", {}}})),
       false,
       "This result is session-only. Organization attachment requires a durable account result; the files "
       "remain downloadable."},
      {"stale launch", std::make_exception_ptr(kit::StateError("Stale part launch")), false,
       "The result could not be attached. The files remain downloadable."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> attachedIds;
    std::deque<kit::Completer<void>> pending;
    launch = std::make_shared<SheetLaunchService>(
        SheetSpecification::fromJson(testing::sheetPart(4)), [] { return std::string("org:1"); },
        [&](ToolResultId id) {
          attachedIds.push_back(id.value());
          pending.emplace_back();
          return pending.back().future();
        });
    result.reset();
    pump();
    EXPECT_EQ(state().draft().data()["name"], Json("Bracket"));
    deliverCurrent();
    tap("sheet-attach");
    ASSERT_EQ(attachedIds, std::vector<std::string>{"22222222-2222-4222-8222-222222222222"});
    EXPECT_FALSE(state().canEdit());
    if (c.failure) {
      pending.back().completeError(c.failure);
    } else {
      pending.back().complete();
    }
    tester.pumpAndSettle();
    EXPECT_TRUE(state().canEdit());
    EXPECT_EQ(state().draft().attached(), c.attached);
    if (c.attached) EXPECT_TRUE(tester.exists(find::text("Attached")));
    if (!c.message.empty()) EXPECT_EQ(state().errorMessage(), c.message);
    launch.reset();
    result.reset();
    pump();
  }
}

TEST_F(SheetEditorTest, ANewSessionDiscardsTheDraft) {
  pump();
  type("name", "Bracket");
  EXPECT_TRUE(state().draft().dirty());
  pump();  // the same session keeps it
  EXPECT_EQ(state().draft().data()["name"], Json("Bracket"));
  fingerprint = "session:2";
  pump();
  EXPECT_EQ(state().draft().data()["name"], Json("Part"));
  EXPECT_FALSE(state().draft().dirty());
  EXPECT_EQ(state().draft().undoDepth(), 0u);
}

Json bracketWithRules() {
  std::ifstream in(std::string(SHEET_METAL_TESTDATA) + "/bracket_rules_v4.json");
  std::stringstream text;
  text << in.rdbuf();
  return kit::json::parseStrict(text.str(), "bracket")["specification"];
}

bool hasRuleFor(const Json& data, const std::string& id) {
  for (const Json& rule : data["placements"].elements()) {
    if (rule["targetId"] == Json(id)) return true;
  }
  return false;
}

TEST_F(SheetEditorTest, ADragOfABoundHoleDetachesItsRuleAndIsOneUndoStep) {
  launch = std::make_shared<SheetLaunchService>(
      SheetSpecification::fromJson(bracketWithRules()), [] { return std::string("org:1"); },
      [](ToolResultId) { return kit::Future<void>::ready(); });
  pump();
  ASSERT_TRUE(hasRuleFor(state().draft().data(), "cut_c1"));
  const kit::ui::Rect canvas = tester.rectOf(find::byKey(Key("sheet-preview-2d")));
  const SheetCanvasMapping map =
      SheetPainter(SheetPreview::of(state().draft().data())).mapping(canvas.size());
  const std::int64_t revision = state().draft().revision();
  state().beginDrag(map.toCanvas({277, 35}), canvas.size());
  for (double dx : {4.0, 8.0, 12.0}) state().updateDrag(map.toCanvas({277 - dx, 35}), canvas.size());
  state().endDrag();
  tester.pumpAndSettle();
  EXPECT_EQ(state().draft().selectedId(), "cut_c1");
  EXPECT_EQ(state().draft().feature()["x"], Json(265.0));
  EXPECT_FALSE(hasRuleFor(state().draft().data(), "cut_c1"));
  EXPECT_TRUE(hasRuleFor(state().draft().data(), "cut_c2"));
  EXPECT_EQ(state().draft().revision(), revision + 3);
  EXPECT_EQ(state().draft().undoDepth(), 1u);
  tap("sheet-undo");
  EXPECT_EQ(state().draft().feature()["x"], Json(277.0));
  EXPECT_TRUE(hasRuleFor(state().draft().data(), "cut_c1"));
}

TEST_F(SheetEditorTest, PickNewLocationDetachesTheRuleAndAddOnCanvasAddsAHole) {
  launch = std::make_shared<SheetLaunchService>(
      SheetSpecification::fromJson(bracketWithRules()), [] { return std::string("org:1"); },
      [](ToolResultId) { return kit::Future<void>::ready(); });
  pump();
  tap("sheet-feature-cut_c2");
  tap("sheet-place-on-canvas");
  EXPECT_EQ(state().placingMode(), "move");
  const kit::ui::Rect canvas = tester.rectOf(find::byKey(Key("sheet-preview-2d")));
  const SheetCanvasMapping map =
      SheetPainter(SheetPreview::of(state().draft().data())).mapping(canvas.size());
  ASSERT_TRUE(tester.tapAt(find::byKey(Key("sheet-preview-2d")), map.toCanvas({200.4, 100.6})));
  tester.pumpAndSettle();
  EXPECT_FALSE(state().placingMode());
  EXPECT_EQ(state().draft().feature()["x"], Json(200.0));
  EXPECT_EQ(state().draft().feature()["y"], Json(101.0));
  EXPECT_FALSE(hasRuleFor(state().draft().data(), "cut_c2"));
  EXPECT_TRUE(state().draft().spec()) << state().draft().specificationIssue().value_or("");
  const std::size_t cuts = state().draft().data()["cuts"].size();
  tap("sheet-add-on-canvas");
  ASSERT_TRUE(tester.tapAt(find::byKey(Key("sheet-preview-2d")), map.toCanvas({150, 75})));
  tester.pumpAndSettle();
  EXPECT_EQ(state().draft().data()["cuts"].size(), cuts + 1);
  EXPECT_EQ(state().draft().feature()["x"], Json(150.0));
}

TEST_F(SheetEditorTest, TheDesktopSaysThatItCannotPickAStep) {
  locale = "pl";
  pump();
  tap("sheet-import-step");
  EXPECT_TRUE(tester.exists(find::text("Wybór pliku STEP jest niedostępny w tym środowisku.")));
  EXPECT_EQ(state().draft().revision(), 0);
}

TEST_F(SheetEditorTest, WorkspaceLayouts) {
  struct Case {
    double width;
    bool sideBySide;
    double editor;
  };
  for (const Case& c :
       {Case{699, false, 699}, Case{700, true, 300}, Case{899, true, 300}, Case{900, true, 340}}) {
    const SheetWorkspaceLayout layout = SheetWorkspaceLayout::forWidth(c.width);
    EXPECT_EQ(layout.sideBySide, c.sideBySide) << c.width;
    EXPECT_EQ(layout.editorWidth, c.editor) << c.width;
    screenWidth = c.width;
    pump();
    const bool row = tester.widget<kit::ui::Row>(find::byKey(Key("sheet-live-workspace"))) != nullptr;
    EXPECT_EQ(row, c.sideBySide) << c.width;
  }
}

}  // namespace
}  // namespace talvaris::sheet_metal
