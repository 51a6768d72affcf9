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
#include "kit/async/helpers.h"
#include "kit/crypto/sha256.h"
#include "kit/os/testing/fake_file_picker.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/element.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/platform/launch/sheet_construction.h"
#include "src/tools/platform/launch/sheet_launch_service.h"
#include "src/tools/platform/launch/sheet_test_documents.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_launch_services.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/sheet_metal/sheet_profile_view.h"
#include "src/tools/sheet_metal/sheet_templates.h"
#include "src/tools/sheet_metal/sheet_text.h"
#include "src/tools/sheet_metal/testing/sheet_test_fixtures.h"
#include "src/tools/sheet_metal/view/sheet_metal_tool.h"
#include "src/tools/sheet_metal/view/sheet_painters.h"

namespace talvaris::sheet_metal {
namespace {

using namespace talvaris::testing::screen_test_names;
using testing::with;

// Each test sets the fields below, calls pump() to build the screen from them, then drives it by
// key or semantics id, or through state() where no widget is involved. A changed field reaches the
// screen with the next pump(). What the screen sends back is collected in `runs` and
// `invalidations`; no run is answered by itself, so a test plays the engine by setting `result`
// and pumping again.
class SheetEditorTest : public ::testing::Test {
 protected:
  // The surface is wider than the widest screenWidth used (1100), so the box around the editor
  // gets its full width. The height of 2000 leaves room for the preview and the fields below it,
  // though some tests still scroll.
  SheetEditorTest() : tester({.surfaceSize = {1200, 2000}}) {}

  // Safe to call repeatedly: a second call hands a new binding to the editor already on screen,
  // which keeps its state and draft as long as the fingerprint is the same.
  // ANewSessionDiscardsTheDraft pins down both halves of that.
  void pump() {
    ToolInputBinding binding;
    // The callbacks reach back into the fixture through `this`, while enabled, result, fingerprint
    // and issues are copied. That is why a test that changes one of those must pump again before
    // it looks at the screen.
    binding.run = [this](const Json& input) { runs.push_back(input); };
    binding.enabled = enabled;
    binding.invalidateInput = [this] { ++invalidations; };
    binding.result = result;
    binding.sessionFingerprint = fingerprint;
    binding.issues = issues;
    ToolExternalServiceRegistry::Services services;
    // A service is registered when its pointer is set. The default fixture therefore shows a
    // designer with no launching part, no file dialog and no history, which the tests of the
    // unavailable STEP import depend on.
    if (launch) services.emplace_back("sheet_launch", launch);
    if (picker) services.emplace_back("sheet_step_picker", std::make_shared<ToolFilePickerService>(picker));
    if (history) services.emplace_back("sheet_history", history);
    binding.externalServices = std::make_shared<ToolExternalServiceRegistry>(std::move(services));
    // Copied to locals so that the home builder holds plain values. A rebuild between two pumps
    // then still shows the language and width of the last pump, even if a test has already changed
    // the fields.
    const std::string language = locale;
    const double width = screenWidth;
    tester.pumpWidget(make<material::MaterialApp>(material::MaterialAppOptions{
        .home = [binding, language, width](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          // Align lets the editor be narrower than the surface. Without it a screenWidth of 699
          // could be stretched to the 1200 of the window, and WorkspaceLayouts would see one
          // layout for all widths.
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<kit::ui::SingleChildScrollView>(make<kit::ui::Align>(
                  make<kit::ui::SizedBox>(width, -1, make<SheetEditor>(binding, language)),
                  kit::ui::Alignment::topLeft()))});
        }}));
    tester.pumpAndSettle();
  }
  // Needs a pumped editor. The state is looked up again at each call, so a test does not hold on
  // to a state that a rebuild may have replaced. The cast to a reference throws std::bad_cast if
  // the state were of another type.
  SheetEditorState& state() {
    auto* element = dynamic_cast<kit::ui::StatefulElement*>(tester.element(find::byType<SheetEditor>()));
    return dynamic_cast<SheetEditorState&>(element->state());
  }
  // A collapsed tile opened as a user would (nothing when it is open or absent).
  void open(const std::string& tile, const kit::ui::Finder& inside) {
    // Tapping an open tile would close it, hence the check for the wanted content first. A missing
    // tile is no failure here: the caller's own tap or enterText then fails and names the key.
    if (tester.exists(inside) || !tester.exists(find::semanticsId(tile))) return;
    ASSERT_TRUE(tester.tap(find::semanticsId(tile))) << tile;
    tester.pumpAndSettle();
  }
  // Tries both collapsible tiles, since a key may be inside either; each is opened only while the
  // key can't be found. A fatal assertion leaves this helper but not the test, so after a failed
  // tap the following expectations still run and may fail as a consequence.
  void tap(const std::string& key) {
    open("sheet-canvas-options", find::byKey(Key(key)));
    open("sheet-metadata-exports", find::byKey(Key(key)));
    ASSERT_TRUE(tester.tap(find::byKey(Key(key)))) << key;
    tester.pumpAndSettle();
  }
  // Puts the whole text in at once, so one call counts as one edit: the first test reaches
  // revision 1 after typing "2,5", not 3. Later calls replace the field's text.
  void type(const std::string& field, const std::string& text) {
    open("sheet-metadata-exports", find::semanticsId("sheet-field-" + field));
    ASSERT_TRUE(tester.enterText(find::semanticsId("sheet-field-" + field), text)) << field;
    tester.pumpAndSettle();
  }
  // A delivered result of exactly the draft as it is now.
  void deliverCurrent() {
    // A copy of the draft serves both as the specification in the output and as the source of the
    // files, so the two agree. Any edit made after this call makes the result one of an older
    // draft.
    const Json part = state().draft().data();
    result = std::make_shared<const ToolRunResult>(ToolRunResult::fromManifest(
        sheetMetalManifest(), "run-1", testing::deliveryOutput(part, testing::sheetFiles(part))));
    pump();
  }

  const material::DropdownButton<std::string>* dropdown(const std::string& name) {
    // Matches on the semantics identifier, because several drop-downs of the same type can be on
    // screen. Gives null when there is none, which some tests use to check presence. The pointer
    // belongs to the current widget, so look it up again after an edit.
    return tester.widget<material::DropdownButton<std::string>>(
        find::byPredicate(name, [name](const kit::ui::Element& e) {
          const auto* d = dynamic_cast<const material::DropdownButton<std::string>*>(&e.widget());
          return d && d->options.semanticsIdentifier == "sheet-choice-" + name;
        }));
  }
  // A drop-down's item chosen as a user would.
  void choose(const std::string& name, const std::string& value) {
    // Calls the drop-down's callback without opening its menu. An empty callback is how a disabled
    // drop-down shows itself, so it is asserted before the call. The value isn't looked up among
    // the items; tests that care about what is offered use offeredKinds().
    const auto* found = dropdown(name);
    ASSERT_NE(found, nullptr) << name;
    ASSERT_TRUE(found->options.onChanged) << name << " is disabled";
    found->options.onChanged(value);
    tester.pumpAndSettle();
  }
  void chooseKind(const std::string& kind) { choose("kind", kind); }
  // Lists the values in menu order. The kind drop-down must be on screen, as the result of
  // dropdown() is used without a check.
  std::vector<std::string> offeredKinds() {
    std::vector<std::string> kinds;
    for (const auto& item : dropdown("kind")->options.items) kinds.push_back(item.value);
    return kinds;
  }
  // The designer opened for a project's part.
  void openPart(const Json& part) {
    // Meant as the first pump of a test, so the editor starts with this part instead of a blank
    // one. The attach callback is ready at once; a test that needs to see an attachment in
    // progress builds its own service, as AttachHandsTheResultToTheLaunchingPart does.
    launch = std::make_shared<SheetLaunchService>(
        SheetSpecification::fromJson(part), [] { return std::string("o1"); },
        [](ToolResultId) { return kit::Future<void>::ready(); });
    pump();
  }
  const Json& cutNamed(const std::string& id) {
    // The function returns a reference, so a miss needs an object that outlives the call. Tests
    // check for a removed hole with cutNamed(id).isNull().
    static const Json none;
    for (const Json& cut : state().draft().data()["cuts"].elements()) {
      if (cut["id"] == Json(id)) return cut;
    }
    return none;
  }
  // The text a shape field was built with.
  std::string fieldValue(const std::string& key) {
    const auto* field =
        tester.widget<material::TextFormField>(find::byPredicate(key, [key](const kit::ui::Element& e) {
          const auto* f = dynamic_cast<const material::TextFormField*>(&e.widget());
          return f && f->options.field.semanticsIdentifier == "sheet-field-" + key;
        }));
    return field ? field->options.initialValue : "<none>";
  }
  // An entry of the outline dialog, scrolled into view first.
  void contourType(const std::string& entry, const std::string& text) {
    // An entry is named by row and field, counted from 0, such as "0-x" for a vertex or "4-radius"
    // for the fifth element of a custom outline. The scroll is limited to the dialog's own list,
    // since the page behind it scrolls too.
    const kit::ui::Finder at = find::semanticsId("sheet-contour-" + entry);
    const kit::ui::Finder list = find::byKey(Key("sheet-contour-list"));
    tester.scrollUntilVisible(at, 60, &list);
    ASSERT_TRUE(tester.enterText(at, text)) << entry;
    tester.pumpAndSettle();
  }
  bool hasField(const std::string& key) { return tester.exists(find::semanticsId("sheet-field-" + key)); }
  // The outer as a custom outline of `count` lines.
  void customOuter(std::size_t count) {
    // Line i runs from (i, 0) to (i + 1, 0), so 200 lines reach from x = 0 to x = 200 along one
    // axis and the outline stays open. Neighbours do meet end to start, which the closing step of
    // the dialog builds on.
    kit::JsonArrayBuilder segments;
    for (std::size_t i = 0; i < count; ++i) {
      segments.push(Json{{"id", "s" + std::to_string(i)},
                         {"kind", "line"},
                         {"start", Json::array({double(i), 0.0})},
                         {"end", Json::array({double(i + 1), 0.0})}});
    }
    // Starts from the present outer and replaces kind and options, so its other members, such as
    // width and height, stay as they were.
    const Json outer = kit::JsonObjectBuilder(state().draft().data()["outer"])
                           .set("kind", "custom")
                           .set("options", Json{{"segments", std::move(segments).build()}})
                           .build();
    // Goes through change() as the widgets' edits do, so the revision and undo stack stay in step
    // with the data. It returns false when the editor takes no edit, hence the assertion.
    ASSERT_TRUE(state().change([&](SheetEdit& edit) {
      edit.data = with(edit.data, "outer", outer);
      edit.structural = true;
    }));
    tester.pumpAndSettle();
  }

  kit::ui::WidgetTester tester;
  // Requests in the order they were sent. An empty list proves that a submit was held back by the
  // editor itself.
  std::vector<Json> runs;
  // Counts how often the editor told its host that the earlier input no longer holds.
  int invalidations = 0;
  // False stands for a run in progress: the controls are disabled at the next pump.
  bool enabled = true;
  std::vector<ToolValidationIssue> issues;
  // Null until a test delivers something. Resetting it and pumping takes the result off the screen
  // again.
  std::shared_ptr<const ToolRunResult> result;
  // Identifies the session. A new value at the next pump makes the editor drop its draft and undo
  // history, so loops use it to start each case afresh without a new tester.
  std::optional<std::string> fingerprint = "session:1";
  std::shared_ptr<SheetLaunchService> launch;
  // Its dialog stays open until the test calls answerOpen(), which makes the state during the
  // choice observable.
  std::shared_ptr<kit::testing::FakeFilePicker> picker;
  std::shared_ptr<talvaris::testing::ScriptedServicePort> history;
  std::string locale = "en";
  // Above the 900 limit, so tests that do not set it get the workspace side by side with the wider
  // editor column.
  double screenWidth = 1100;
};

TEST_F(SheetEditorTest, ABlankPartWhoseFirstEditIsRevisionOne) {
  pump();
  EXPECT_EQ(state().draft().revision(), 0);
  EXPECT_EQ(state().draft().data()["schemaVersion"], Json(4));
  EXPECT_FALSE(state().draft().dirty());
  // The comma is read as a decimal sign and the stored value is the number 2.5, not the text.
  type("thickness", "2,5");
  EXPECT_EQ(state().draft().data()["thickness"], Json(2.5));
  EXPECT_EQ(state().draft().revision(), 1);
  EXPECT_TRUE(state().draft().dirty());
  // Checked after exactly one edit, so a second call for the same edit would show.
  EXPECT_EQ(invalidations, 1);
  type("material", "S235");
  EXPECT_EQ(state().draft().data()["material"], Json("S235"));
  // Blanks count as an empty field and are stored as null. Storing "  " would give the part a
  // material that nobody can see.
  type("material", "  ");
  EXPECT_TRUE(state().draft().data()["material"].isNull());  // an optional field cleared
  tap("sheet-undo");
  EXPECT_EQ(state().draft().data()["material"], Json("S235"));
  // Undo does not bring an old revision number back. Thickness, S235 and the blank made 1, 2 and
  // 3; undo makes 4 and redo 5. Each state of the draft keeps its own number, so a result for an
  // earlier revision can't be mistaken for the present one.
  EXPECT_EQ(state().draft().revision(), 4);
  tap("sheet-redo");
  EXPECT_TRUE(state().draft().data()["material"].isNull());
  EXPECT_EQ(state().draft().revision(), 5);
}

TEST_F(SheetEditorTest, AHoleIsAddedSelectedOnThePreviewAndRemoved) {
  pump();
  // Adding a hole also selects it, so the fields that follow edit the new hole.
  tap("sheet-add");
  // Asserted rather than expected, because the next line reads the first element.
  ASSERT_EQ(state().draft().data()["cuts"].size(), 1u);
  const std::string id(state().draft().data()["cuts"][0]["id"].asString());
  EXPECT_EQ(state().draft().selectedId(), id);
  EXPECT_TRUE(tester.exists(find::text("Hole 1")));
  // The outline chip, then a tap on the hole in the 2D preview selects it again.
  tap("sheet-feature-outer");
  EXPECT_EQ(state().draft().selectedId(), "outer");
  const kit::ui::Rect canvas = tester.rectOf(find::byKey(Key("sheet-preview-2d")));
  // A painter built from the same data and canvas size gives the same mapping as the one on
  // screen. (20, 20) is where a new hole is placed, so the tap hits it whatever the scale of the
  // preview is.
  const SheetPainter painter(SheetPreview::of(state().draft().data()));
  const kit::ui::Offset at = painter.mapping(canvas.size()).toCanvas({20, 20});
  ASSERT_TRUE(tester.tapAt(find::byKey(Key("sheet-preview-2d")), at));
  tester.pumpAndSettle();
  EXPECT_EQ(state().draft().selectedId(), id);
  tap("sheet-remove");
  EXPECT_EQ(state().draft().data()["cuts"].size(), 0u);
  // With its hole gone the selection falls back to the outline. Left on the removed id, the fields
  // would have nothing to edit.
  EXPECT_EQ(state().draft().selectedId(), "outer");
}

TEST_F(SheetEditorTest, ADescriptionIsReadShownAndAppliedAsOneUndoStep) {
  struct Case {
    const char* locale;
    const char* text;
    const char* summary;
    const char* warning;
  };
  // The same part is described in both languages, so all expectations on the data below are
  // shared. Neither text names a thickness, which leads to the warning but does not stop the
  // proposal from being applied.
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
    // The description says nothing about quantity. The 7 typed here must survive the apply, which
    // shows that a proposal is laid over the draft and does not replace all of it.
    type("quantity", "7");
    // Taken after the quantity edit, which counts too, so that the next check sees just the effect
    // of typing the description.
    const int before = invalidations;
    ASSERT_TRUE(tester.enterText(find::semanticsId("sheet-description"), c.text));
    tester.pumpAndSettle();
    EXPECT_EQ(invalidations, before + 1);
    EXPECT_TRUE(state().draft().dirty());
    // Typed text alone gives nothing to apply; a proposal exists once the text has been read.
    EXPECT_FALSE(tester.exists(find::byKey(Key("sheet-apply-description"))));
    tap("sheet-read-description");
    EXPECT_TRUE(tester.exists(find::text(c.summary)));
    EXPECT_TRUE(tester.exists(find::text(c.warning)));
    // Taken after reading, so the + 1 below measures the apply alone: outline and hole arrive in a
    // single revision.
    const std::int64_t revision = state().draft().revision();
    tap("sheet-apply-description");
    tap("sheet-confirm-apply");  // the typed description made the draft dirty
    const Json& data = state().draft().data();
    EXPECT_EQ(data["outer"]["width"], Json(800));
    EXPECT_EQ(data["cuts"].size(), 1u);
    EXPECT_EQ(data["quantity"], Json(7));
    EXPECT_EQ(data["schemaVersion"], Json(4));
    EXPECT_EQ(state().draft().revision(), revision + 1);
    // Valid without a thickness, since the part asks for nothing that needs a solid.
    EXPECT_TRUE(state().draft().spec().has_value());
    tap("sheet-undo");
    // One undo takes back the hole together with the outline that came with it.
    EXPECT_EQ(state().draft().data()["cuts"].size(), 0u);
  }
  // A proposal with issues shows them and offers no apply button; typing again drops the proposal.
  ASSERT_TRUE(tester.enterText(find::semanticsId("sheet-description"), "Kreis 100 mm"));
  // The loop ended with German, so this text and its message are German. "Kreis 100 mm" is refused
  // because it does not say that the 100 is a diameter.
  tester.pumpAndSettle();
  tap("sheet-read-description");
  EXPECT_TRUE(tester.exists(find::text("Positive Maße angeben: Breite x Höhe oder Kreisdurchmesser.")));
  EXPECT_FALSE(tester.exists(find::byKey(Key("sheet-apply-description"))));
  // The button is absent, so the method is called directly: the guard has to be in the method and
  // not just in the hidden button.
  state().applyDescription();
  EXPECT_EQ(state().draft().data()["cuts"].size(), 0u);
  ASSERT_TRUE(tester.enterText(find::semanticsId("sheet-description"), "Kreis dia 100 mm"));
  tester.pumpAndSettle();
  // Not yet read again, so there is no proposal at all. Keeping the old one would offer a result
  // for text that is no longer in the field.
  EXPECT_FALSE(state().descriptionProposal().has_value());
}

// The engine's import of `bytes` into the draft as it was at `revision`.
Json importedAnswer(const Json& draft, std::int64_t revision, const std::string& bytes) {
  // The fixture document supplies a valid imported profile. Its part id, revision and file hash
  // are then overwritten, as these three are what the editor compares with its own upload.
  // Changing one argument gives an answer that is wrong in just that respect.
  const Json document = testing::importedDocument(4);
  const Json profile = document["importedProfile"];
  // The hash sits two levels down, so the changed source has to be put into the profile and the
  // profile into the document; each `with` gives a changed copy of its level.
  const Json source = with(profile["source"], "sha256", kit::sha256Hex(bytes));
  return Json{{"specification", with(with(with(document, "partId", draft["partId"]), "revision", revision),
                                     "importedProfile", with(profile, "source", source))}};
}

TEST_F(SheetEditorTest, WithoutAFileDialogTheImportSaysItIsUnavailable) {
  pump();
  // The fixture's picker is null, so no picker service is registered. The tap must report that and
  // end, leaving neither a busy import nor a changed draft.
  tap("sheet-import-step");
  EXPECT_TRUE(tester.exists(find::text("STEP file selection is unavailable in this environment.")));
  EXPECT_FALSE(state().stepBusy());
  EXPECT_FALSE(state().draft().dirty());
}

// The engine's refusal of an uploaded STEP stands under the import's button; other refusals stay with the
// messages at the foot.
TEST_F(SheetEditorTest, TheEnginesStepRefusalStandsUnderTheImport) {
  // One issue belongs to the import and one does not, so a screen that put all messages in the
  // same place would fail one of the two position checks.
  issues = {{.failureCode = "sheet.import_step.unreadable"}, {.failureCode = "sheet.invalid_topology"}};
  pump();
  const kit::ui::Rect button = tester.rectOf(find::byKey(Key("sheet-import-step")));
  const kit::ui::Rect step = tester.rectOf(find::text(sheetText("sheet.import_step.unreadable", "en")));
  const kit::ui::Rect other = tester.rectOf(find::text(sheetText("sheet.invalid_topology", "en")));
  // The import's message starts at or below the button's lower edge and within 60 of it. The other
  // message must be more than 300 further down, which no ordinary spacing between two neighbouring
  // lines would reach.
  EXPECT_GE(step.top, button.bottom);
  EXPECT_LT(step.top - button.bottom, 60);
  EXPECT_GT(other.top, step.top + 300);
}

TEST_F(SheetEditorTest, AnUploadedStepIsAdoptedOnlyWhenTheResultAnswersIt) {
  picker = std::make_shared<kit::testing::FakeFilePicker>();
  const std::string bytes = "ISO-10303-21; a flat plate";
  // Plays the engine's answer. Every call makes a new result object; the run id follows the number
  // of requests so far, so it is run-1 for all answers to the first upload and run-2 for the
  // second.
  const auto showResult = [&](const Json& output) {
    result = std::make_shared<const ToolRunResult>(
        ToolRunResult::fromManifest(sheetMetalManifest(), "run-" + std::to_string(runs.size()), output));
    pump();
  };
  pump();
  // A file too big is refused at the field; a cancelled dialog chooses nothing. While the dialog is open
  // the draft takes no edit.
  tap("sheet-import-step");
  // The fake dialog is still unanswered, so the import already counts as busy before any file is
  // known.
  EXPECT_TRUE(state().stepBusy());
  // Edits through change() and passes its answer on, so the refusal shows both in the return value
  // and in the unchanged revision.
  const auto rename = [&](const char* name) {
    return state().change([&](SheetEdit& edit) { edit.data = with(edit.data, "name", name); });
  };
  EXPECT_FALSE(state().canEdit());
  EXPECT_FALSE(rename("Edited while picking"));
  EXPECT_EQ(state().draft().revision(), 0);
  // One byte above the limit, the smallest size that must be refused.
  picker->answerOpen(kit::testing::FakeFile{"big.step", std::string(kSheetStepByteLimit + 1, 'x')});
  tester.pumpAndSettle();
  EXPECT_TRUE(tester.exists(find::text(sheetText("sheet.invalid_step_source", "en"))));
  // The refusal stands under the import's button, not with the messages at the foot of the designer.
  ASSERT_TRUE(tester.exists(find::byKey(Key("sheet-step-error"))));
  EXPECT_FALSE(tester.exists(find::byKey(Key("sheet-error"))));
  // Measured from the button's lower edge to the message's upper edge; a negative value would mean
  // that the message stands above or over the button.
  const double below = tester.rectOf(find::byKey(Key("sheet-step-error"))).top -
                       tester.rectOf(find::byKey(Key("sheet-import-step"))).bottom;
  EXPECT_GE(below, 0);
  EXPECT_LT(below, 60);
  tap("sheet-import-step");
  // A cancelled dialog answers with no file. The import must stop being busy, or the next tap on
  // the button would not open a dialog.
  picker->answerOpen(std::nullopt);
  tester.pumpAndSettle();
  EXPECT_FALSE(state().stepSource().has_value());
  EXPECT_FALSE(state().draft().dirty());
  // Two requests, one for the file that was too big and one for the cancelled choice: the refusal
  // did not block the button.
  ASSERT_EQ(picker->openRequests().size(), 2u);
  EXPECT_EQ(picker->openRequests()[0].filters, (std::vector<kit::FileTypeFilter>{{"STEP", {"step", "stp"}}}));

  // Seven names give revision 7, so the import has to answer with revision 8. Starting from 0
  // would not tell "the next revision" from a constant 1.
  for (int i = 1; i <= 7; ++i) type("name", "Plate " + std::to_string(i));
  ASSERT_EQ(state().draft().revision(), 7);
  // Remembered to show later that adopting the import adds nothing to the undo stack, although the
  // revision rises.
  const std::size_t undoDepth = state().draft().undoDepth();
  tap("sheet-import-step");
  picker->answerOpen(kit::testing::FakeFile{"plate.step", bytes});
  tester.pumpAndSettle();
  ASSERT_TRUE(state().stepSource().has_value());
  EXPECT_TRUE(tester.exists(find::text("plate.step · " + std::to_string(bytes.size()) + " B")));
  tap("sheet-upload-step");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]["request"]["operation"], Json("import_step"));
  EXPECT_EQ(runs[0]["request"]["payload"]["consent"], sheetConsent());
  // The hash of the chosen bytes goes out with the request. The answer must carry the same one,
  // which ties it to this file.
  EXPECT_EQ(runs[0]["request"]["payload"]["source"]["sha256"], Json(kit::sha256Hex(bytes)));
  EXPECT_TRUE(state().stepBusy());

  // A copy of the draft as it was sent; the answers below are built from it even after the
  // editor's own draft has moved on.
  const Json draft = state().draft().data();
  // One pump with the editor disabled and a later one enabled again imitate a run that starts and
  // ends. The second pump comes from showResult(), which brings the answer at the same moment.
  enabled = false;
  pump();
  enabled = true;
  showResult(importedAnswer(draft, 9, bytes));          // not the next revision
  showResult(importedAnswer(draft, 8, "other bytes"));  // not this file
  // The third mismatch: the right revision and the right file, but another part's id.
  showResult(importedAnswer(with(draft, "partId", "7f2b9c1e-8d4a-4f6e-b1c2-0a9e8d7c6b5a"), 8, bytes));
  EXPECT_FALSE(state().draft().imported());
  // An answer that doesn't fit ends the waiting all the same, so the draft can be edited again and
  // is not locked until a fitting answer comes.
  EXPECT_FALSE(state().stepBusy());
  showResult(importedAnswer(draft, 8, bytes));
  EXPECT_TRUE(state().draft().imported());
  EXPECT_EQ(state().draft().revision(), 8);
  // The old selection could name a hole that the imported part does not have, so the outline is
  // selected.
  EXPECT_EQ(state().draft().selectedId(), "outer");
  EXPECT_TRUE(state().draft().dirty());
  // The chosen file has served its purpose once adopted; keeping it would offer the same upload
  // again.
  EXPECT_FALSE(state().stepSource().has_value());
  EXPECT_EQ(state().draft().undoDepth(), undoDepth);  // adopting is no undo step

  // While the upload runs the draft takes no edit, so its answer is adopted as sent.
  fingerprint = "session:2";
  // The old answer must go together with the session, so that the new upload starts with no result
  // on screen.
  result.reset();
  pump();
  tap("sheet-import-step");
  picker->answerOpen(kit::testing::FakeFile{"plate.step", bytes});
  tester.pumpAndSettle();
  tap("sheet-upload-step");
  // Copied after the upload was sent. As no edit is taken until the answer arrives, the draft
  // stays at `revision` and the answer's revision + 1 still fits.
  const Json sent = state().draft().data();
  const std::int64_t revision = state().draft().revision();
  EXPECT_FALSE(state().canEdit());
  EXPECT_FALSE(rename("Edited meanwhile"));
  EXPECT_EQ(state().draft().revision(), revision);
  showResult(importedAnswer(sent, revision + 1, bytes));
  EXPECT_TRUE(state().draft().imported());
  // The refused rename must not turn up later either, for example as an edit held back and applied
  // after the import.
  EXPECT_NE(state().draft().data()["name"], Json("Edited meanwhile"));
}

TEST_F(SheetEditorTest, AKeptPartOpensAsANewPartAndThePanelKeepsItsList) {
  const Json kept = testing::sheetPart(4);
  history = std::make_shared<talvaris::testing::ScriptedServicePort>();
  // One reply serves both requests of the panel: the listing reads `items`, and opening a row
  // reads `resultId` and `specification`. The scripted service returns it whatever is asked.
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
  // Reading the description adds rows to the screen above the history. If the panel were rebuilt
  // with a new state, its loaded list would be gone and this row with it.
  ASSERT_TRUE(tester.exists(find::byKey(Key("sheet-history-open-r-1"))));
  tap("sheet-history-open-r-1");
  tap("sheet-confirm-apply");  // the typed description made the draft dirty
  const Json& opened = state().draft().data();
  EXPECT_EQ(opened["name"], kept["name"]);
  // The part gets an id of its own, so changes to it are not taken for changes to the kept one.
  EXPECT_NE(opened["partId"], kept["partId"]);
  EXPECT_EQ(state().draft().revision(), 1);
  EXPECT_EQ(state().draft().selectedId(), "outer");
  tap("sheet-undo");
  // Opening can be undone: the earlier draft comes back, and the revision still counts upwards,
  // from 1 to 2.
  EXPECT_EQ(state().draft().revision(), 2);
  EXPECT_NE(state().draft().data()["name"], kept["name"]);
}

TEST_F(SheetEditorTest, TheImportedOutlineIsScaledAndItsHolesMovedWithoutUndoSteps) {
  launch = std::make_shared<SheetLaunchService>(
      SheetSpecification::fromJson(testing::importedDocument(4)), [] { return std::string("org:1"); },
      [](ToolResultId) { return kit::Future<void>::ready(); });
  pump();
  ASSERT_TRUE(state().draft().imported());
  // Finds the hole by its id among the contours computed from the present draft, so each call
  // measures the geometry as it is now. A missing hole gives an empty box, which the position
  // checks would not accept.
  const auto holeBox = [&] {
    for (const SheetContour& c : sheetContours(state().draft().data())) {
      if (c.id == "cut_h1") return c.path.bounds();
    }
    return kit::ui::Rect{};
  };
  const auto outerBox = [&] { return sheetBounds(sheetContours(state().draft().data())); };
  // The starting width; scaling by 2 further down must turn this 100 into 200.
  EXPECT_EQ(outerBox().width(), 100);
  tap("sheet-feature-cut_h1");
  ASSERT_EQ(state().draft().selectedId(), "cut_h1");
  const std::int64_t revision = state().draft().revision();
  // Compared at the end. Moves and scales of an imported outline raise the revision but leave this
  // number alone.
  const std::size_t undoDepth = state().draft().undoDepth();
  // Only Y typed: the hole moves vertically until its box's centre is at 40.
  type("centreY", "40");
  // X was left empty and means "stay", so the centre keeps its 12 while Y becomes 40.
  tap("sheet-move-hole");
  EXPECT_NEAR(holeBox().center().dx, 12, 1e-9);
  EXPECT_NEAR(holeBox().center().dy, 40, 1e-9);
  EXPECT_EQ(state().draft().revision(), revision + 1);
  // A hole scaled by 1,5 keeps its centre.
  type("scaleHole", "1,5");
  tap("sheet-apply-scale");
  // The hole is 8 wide at first: 8 × 1.5 = 12. The centre stays because a single hole is scaled
  // about its own middle, unlike the whole outline below.
  EXPECT_NEAR(holeBox().width(), 12, 1e-9);
  EXPECT_NEAR(holeBox().center().dy, 40, 1e-9);
  // Text that is no number: the invalid-profile text and the draft as it was.
  const Json before = state().draft().data();
  type("scaleHole", "abc");
  tap("sheet-apply-scale");
  // Compares the whole document, so a half-applied transform would show as well.
  EXPECT_EQ(state().draft().data(), before);
  EXPECT_TRUE(tester.exists(find::text("Invalid profile or transform. Check data and geometry.")));
  // The whole outline scaled by 2 about (0, 0).
  tap("sheet-feature-outer");
  type("scaleAll", "2");
  tap("sheet-apply-scale");
  EXPECT_NEAR(outerBox().width(), 200, 1e-9);
  EXPECT_NEAR(outerBox().left, 0, 1e-9);
  // The holes go along with the outline: the centre set to 40 above is now at 40 × 2 = 80.
  EXPECT_NEAR(holeBox().center().dy, 80, 1e-9);
  EXPECT_EQ(state().draft().undoDepth(), undoDepth);
}

TEST_F(SheetEditorTest, DeliveringStlWithoutAThicknessShowsTheFieldsErrorInstead) {
  pump();
  tap("sheet-format-stl");
  // STL is a solid format, which turns the otherwise optional thickness into a condition for
  // delivery.
  ASSERT_TRUE(state().draft().wantsSolid());
  tap("sheet-deliver");
  // The request is stopped in the editor; the hint under the field is the answer the user gets.
  EXPECT_TRUE(runs.empty());
  EXPECT_TRUE(state().thicknessHint());
  EXPECT_TRUE(tester.exists(
      find::text("Enter positive thickness in mm for STEP. DXF 2D does not require thickness.")));
  type("thickness", "3");
  tap("sheet-deliver");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]["request"]["operation"], Json("deliver"));
  // The request carries the draft exactly as it stands, with the thickness that was just typed.
  EXPECT_EQ(runs[0]["request"]["payload"]["specification"], state().draft().data());
  // Runs the tool's own input check on the recorded request, so the editor and the tool can't
  // drift apart on its form.
  EXPECT_TRUE(makeSheetMetalTool()->validateInput(runs[0]).isValid());
}

TEST_F(SheetEditorTest, FilesOfExactlyThisDraftAreNotAskedAgain) {
  pump();
  deliverCurrent();
  EXPECT_TRUE(state().filesReady());
  EXPECT_TRUE(tester.exists(find::text("Files ready")));
  EXPECT_FALSE(tester.isEnabled(find::byKey(Key("sheet-deliver"))));
  // Calls submit() past the disabled button. The check for ready files must hold there too.
  state().submit("deliver");
  EXPECT_TRUE(runs.empty());
  // Even a change of name makes the delivered files old, as they belong to a draft that had other
  // data.
  type("name", "Bracket");
  EXPECT_FALSE(state().filesReady());
  tap("sheet-deliver");
  EXPECT_EQ(runs.size(), 1u);
}

TEST_F(SheetEditorTest, AttachHandsTheResultToTheLaunchingPart) {
  struct Case {
    const char* what;
    // Null means that the attachment succeeds; otherwise the pending future fails with this
    // exception.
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
    // Declared inside the loop and captured by reference by the service below, so each case has
    // its own. Each completer stays here until the test completes it, which leaves time to look at
    // the editor while the attachment is under way.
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
    // The name comes from the launched part, so the editor did start from it and not from a blank
    // part.
    EXPECT_EQ(state().draft().data()["name"], Json("Bracket"));
    deliverCurrent();
    tap("sheet-attach");
    ASSERT_EQ(attachedIds, std::vector<std::string>{"22222222-2222-4222-8222-222222222222"});
    // Still pending: an edit now would change the draft while its result is being handed over.
    EXPECT_FALSE(state().canEdit());
    if (c.failure) {
      pending.back().completeError(c.failure);
    } else {
      pending.back().complete();
    }
    tester.pumpAndSettle();
    // The lock is released on failure as well as on success. A failed attachment leaves the part
    // editable and the files in place.
    EXPECT_TRUE(state().canEdit());
    EXPECT_EQ(state().draft().attached(), c.attached);
    if (c.attached) EXPECT_TRUE(tester.exists(find::text("Attached")));
    if (!c.message.empty()) EXPECT_EQ(state().errorMessage(), c.message);
    // Takes the service off the screen before the loop's locals that its callback refers to are
    // destroyed, and lets the next case start without a launch or a result.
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
  // The blank part's own name, so the draft is a new one and not just marked as unchanged.
  EXPECT_EQ(state().draft().data()["name"], Json("Part"));
  EXPECT_FALSE(state().draft().dirty());
  // An undo must not be able to bring back the part of the earlier session.
  EXPECT_EQ(state().draft().undoDepth(), 0u);
}

Json bracketWithRules() {
  // The directory comes from a macro that the build has to define. The file holds a version 4
  // bracket with placement rules; its `specification` member is what a launch expects.
  std::ifstream in(std::string(SHEET_METAL_TESTDATA) + "/bracket_rules_v4.json");
  std::stringstream text;
  text << in.rdbuf();
  return kit::json::parseStrict(text.str(), "bracket")["specification"];
}

bool hasRuleFor(const Json& data, const std::string& id) {
  // A rule names its hole or pattern in `targetId`, so the same search serves both, such as
  // "cut_c1" and "p_grid".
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
  // Taken once before the drag. Moving a hole inside the part leaves the outline alone, so the
  // same mapping serves for every pointer position.
  const SheetCanvasMapping map =
      SheetPainter(SheetPreview::of(state().draft().data())).mapping(canvas.size());
  const std::int64_t revision = state().draft().revision();
  state().beginDrag(map.toCanvas({277, 35}), canvas.size());
  // The pointer goes to x = 273, 269 and 265. Each position is measured from the start of the
  // drag, so the hole ends at 277 − 12 = 265 and not at the sum of the steps.
  for (double dx : {4.0, 8.0, 12.0}) state().updateDrag(map.toCanvas({277 - dx, 35}), canvas.size());
  state().endDrag();
  tester.pumpAndSettle();
  EXPECT_EQ(state().draft().selectedId(), "cut_c1");
  EXPECT_EQ(state().draft().feature()["x"], Json(265.0));
  EXPECT_FALSE(hasRuleFor(state().draft().data(), "cut_c1"));
  // Just the dragged hole loses its rule; the other bound hole stays bound.
  EXPECT_TRUE(hasRuleFor(state().draft().data(), "cut_c2"));
  // Every update is an edit with a revision of its own, while the undo stack holds a single step
  // for the whole gesture.
  EXPECT_EQ(state().draft().revision(), revision + 3);
  EXPECT_EQ(state().draft().undoDepth(), 1u);
  tap("sheet-undo");
  EXPECT_EQ(state().draft().feature()["x"], Json(277.0));
  // Position and rule come back together. A restored position without its rule would leave the
  // hole unbound.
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
  // The point lies between whole millimetres on purpose: with snapping on, 200.4 becomes 200 and
  // 100.6 becomes 101.
  ASSERT_TRUE(tester.tapAt(find::byKey(Key("sheet-preview-2d")), map.toCanvas({200.4, 100.6})));
  tester.pumpAndSettle();
  // The tool ends after one placement, so the next tap selects again.
  EXPECT_FALSE(state().placingMode());
  EXPECT_EQ(state().draft().feature()["x"], Json(200.0));
  EXPECT_EQ(state().draft().feature()["y"], Json(101.0));
  // A rule left in place would pull the hole back to its old position at the next layout.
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
  // Polish, to show that the message follows the language; the English text is checked in an
  // earlier test.
  locale = "pl";
  pump();
  tap("sheet-import-step");
  EXPECT_TRUE(tester.exists(find::text("Wybór pliku STEP jest niedostępny w tym środowisku.")));
  EXPECT_EQ(state().draft().revision(), 0);
}

TEST_F(SheetEditorTest, TheShapeFieldsFollowTheKind) {
  pump();
  struct Case {
    const char* kind;
    const char* widthLabel;   // none: no width field
    const char* heightLabel;  // none: no height field
    std::vector<std::string> options;
    bool corners = false, right = false, contour = false;
  };
  // The union of the option fields in the table. Each kind is checked against all of them, so a
  // field left over from the kind before fails just as a missing one does.
  const std::vector<std::string> all = {"chamfer",   "innerDiameter", "web",   "radius",     "topWidth",
                                        "topOffset", "sides",         "angle", "startAngle", "sweepAngle"};
  const std::vector<Case> cases = {
      {"rectangle", "Width (mm)", "Height (mm)", {}},
      {"rounded_rectangle", "Width (mm)", "Height (mm)", {}, true},
      {"chamfered_rectangle", "Width (mm)", "Height (mm)", {"chamfer"}},
      {"circle", "Diameter (mm)", nullptr, {}},
      {"ring", "Diameter (mm)", nullptr, {"innerDiameter"}},
      {"slot", "Overall length (mm)", "Slot width (mm)", {}},
      {"ellipse", "Width (mm)", "Height (mm)", {}},
      {"triangle", "Width (mm)", "Height (mm)", {}, false, true},
      {"trapezoid", "Width (mm)", "Height (mm)", {"topWidth", "topOffset"}},
      {"regular_polygon", "Circumscribed diameter (mm)", nullptr, {"sides", "angle"}},
      {"l_profile", "Width (mm)", "Height (mm)", {"web"}},
      {"t_profile", "Width (mm)", "Height (mm)", {"web"}},
      {"u_profile", "Width (mm)", "Height (mm)", {"web"}},
      {"d_end", "Width (mm)", "Height (mm)", {"radius"}},
      {"arc_slot", nullptr, "Slot width (mm)", {"radius", "startAngle", "sweepAngle"}},
      {"polygon", nullptr, nullptr, {}, false, false, true},
      {"custom", nullptr, nullptr, {}, false, false, true},
  };
  // As many as there are rows in the table below, so a newly offered kind fails here until it gets
  // a row.
  EXPECT_EQ(offeredKinds().size(), 17u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    chooseKind(c.kind);
    // Choosing a kind replaces the whole shape by that kind's default; no measure of the earlier
    // shape is carried over.
    EXPECT_EQ(state().draft().data()["outer"], defaultSheetShape(c.kind));
    EXPECT_EQ(hasField("shapeWidth"), c.widthLabel != nullptr);
    if (c.widthLabel) EXPECT_TRUE(tester.exists(find::text(c.widthLabel)));
    EXPECT_EQ(hasField("shapeHeight"), c.heightLabel != nullptr);
    if (c.heightLabel) EXPECT_TRUE(tester.exists(find::text(c.heightLabel)));
    for (const std::string& option : all) {
      const bool shown = std::find(c.options.begin(), c.options.end(), option) != c.options.end();
      EXPECT_EQ(hasField(option), shown) << option;
    }
    // Corners are counted from 0 in the field names and from 1 in the labels, so corner3 is the
    // one labelled R4.
    EXPECT_EQ(hasField("corner0") && hasField("corner3") && tester.exists(find::text("R4 (mm)")), c.corners);
    EXPECT_EQ(tester.exists(find::semanticsId("sheet-right-triangle")), c.right);
    EXPECT_EQ(tester.exists(find::byKey(Key("sheet-edit-contour"))), c.contour);
    EXPECT_FALSE(hasField("shapeRotation"));  // an outer has none
  }
  // Each edit is one undo step and the field keeps what was typed into it.
  chooseKind("rounded_rectangle");
  const std::size_t depth = state().draft().undoDepth();
  // Index 2 is the third radius; the other three keep the default of 10.
  type("corner2", "4,5");
  EXPECT_EQ(state().draft().data()["outer"]["options"]["radii"], Json::array({10, 10, 4.5, 10}));
  chooseKind("circle");
  type("shapeWidth", "50");
  // A circle has one visible measure but stores two. Typing the diameter has to write both, or the
  // stored shape would no longer be round.
  EXPECT_EQ(state().draft().data()["outer"]["width"], Json(50));
  EXPECT_EQ(state().draft().data()["outer"]["height"], Json(50));
  // Three steps since `depth` was taken: the corner, the change to a circle and the diameter.
  EXPECT_EQ(state().draft().undoDepth(), depth + 3);
  chooseKind("triangle");
  tap("sheet-right-triangle");
  EXPECT_EQ(state().draft().data()["outer"]["options"]["right"], Json(true));
}

TEST_F(SheetEditorTest, SidesAreAnIntegerFieldAndAFractionIsLeftToTheCheck) {
  pump();
  chooseKind("regular_polygon");
  // A whole number written with a decimal part is still a whole number of sides and must be stored
  // as an integer, not as 8.0.
  type("sides", "8,0");
  EXPECT_TRUE(state().draft().data()["outer"]["options"]["sides"].isInteger());
  EXPECT_EQ(state().draft().data()["outer"]["options"]["sides"], Json(8));
  EXPECT_FALSE(state().draft().specificationIssue().has_value());
  type("sides", "8.5");
  // The fraction isn't rounded or dropped: the user sees 8.5 with a message rather than a polygon
  // with a number of sides that was never typed.
  EXPECT_EQ(state().draft().data()["outer"]["options"]["sides"], Json(8.5));
  EXPECT_TRUE(state().draft().specificationIssue().has_value());
  EXPECT_TRUE(tester.exists(find::byKey(Key("sheet-issue"))));
  type("sides", "sechs");
  // Text that is no number becomes null and does not leave the 8.5 standing.
  EXPECT_TRUE(state().draft().data()["outer"]["options"]["sides"].isNull());
}

TEST_F(SheetEditorTest, ACutsKindChangeKeepsItsIdPlaceAndRotation) {
  pump();
  tap("sheet-add");
  const std::string id = state().draft().selectedId();
  // Position and rotation are edited in different modes, so the test switches to reach both before
  // it changes the kind.
  tap("sheet-mode-placement");  // where a hole is placed
  type("x", "55");
  tap("sheet-mode-shape");
  type("shapeRotation", "30");
  const std::vector<std::string> kinds = offeredKinds();
  // One fewer than the 17 offered for the outline: a ring can't be a hole, as the count of "ring"
  // confirms.
  EXPECT_EQ(kinds.size(), 16u);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "ring"), 0);
  EXPECT_FALSE(tester.exists(find::byKey(Key("sheet-slot-vertical"))));
  // The generation tells the form to build its fields anew. It must rise whenever values change
  // from outside the fields, since these keep showing their own text otherwise.
  const std::int64_t generation = state().draft().formGeneration();
  chooseKind("slot");
  const Json& cut = state().draft().feature();
  EXPECT_EQ(cut["kind"], Json("slot"));
  EXPECT_EQ(cut["id"], Json(id));
  // X and rotation were typed, while Y is the 20 that a new hole starts with. All three survive,
  // unlike the measures, which come from the slot's defaults.
  EXPECT_EQ(cut["x"], Json(55));
  EXPECT_EQ(cut["y"], Json(20));
  EXPECT_EQ(cut["rotation"], Json(30));
  EXPECT_GT(state().draft().formGeneration(), generation);
  // The fields are rebuilt with the slot's values.
  EXPECT_EQ(fieldValue("shapeWidth"), "30.0");
  EXPECT_TRUE(tester.exists(find::text("Overall length (mm)")));
  const std::int64_t before = state().draft().formGeneration();
  tap("sheet-slot-vertical");
  EXPECT_EQ(state().draft().feature()["rotation"], Json(90));
  EXPECT_GT(state().draft().formGeneration(), before);
  // Read from the rebuilt field. Had the generation stayed the same, the field would still show
  // the 30 typed earlier.
  EXPECT_EQ(fieldValue("shapeRotation"), "90");
  tap("sheet-slot-horizontal");
  EXPECT_EQ(state().draft().feature()["rotation"], Json(0));
  // While a run is going nothing can be changed.
  enabled = false;
  pump();
  EXPECT_FALSE(tester.isEnabled(find::byKey(Key("sheet-slot-vertical"))));
  EXPECT_FALSE(tester.isEnabled(find::semanticsId("sheet-field-shapeRotation")));
}

TEST_F(SheetEditorTest, ThePolygonDialogStoresTheOutlineMovedToTheOrigin) {
  pump();
  chooseKind("polygon");
  const std::size_t depth = state().draft().undoDepth();
  tap("sheet-edit-contour");
  ASSERT_TRUE(tester.exists(find::byKey(Key("sheet-contour-apply"))));
  EXPECT_TRUE(
      tester.exists(find::text("Vertices in perimeter order. Last connects to first. Dimensions in mm.")));
  // The default polygon has four vertices, so three rows remain and move up to the numbers 0 to 2,
  // which the loop then fills.
  tap("sheet-contour-remove-0");
  const std::vector<std::pair<int, int>> typed = {{10, 20}, {50, 20}, {30, 60}};
  for (std::size_t i = 0; i < typed.size(); ++i) {
    contourType(std::to_string(i) + "-x", std::to_string(typed[i].first));
    contourType(std::to_string(i) + "-y", std::to_string(typed[i].second));
  }
  EXPECT_EQ(state().draft().undoDepth(), depth);  // nothing written while the dialog is open
  tap("sheet-contour-apply");
  EXPECT_FALSE(tester.exists(find::byKey(Key("sheet-contour-apply"))));
  const Json& outer = state().draft().data()["outer"];
  // The smallest x and y, 10 and 20, are taken off each point: (10, 20), (50, 20), (30, 60) become
  // (0, 0), (40, 0), (20, 40). Width and height are the box of the result, 40 by 40.
  EXPECT_EQ(outer["options"]["vertices"],
            Json::array({Json::array({0.0, 0.0}), Json::array({40.0, 0.0}), Json::array({20.0, 40.0})}));
  EXPECT_EQ(outer["width"], Json(40.0));
  EXPECT_EQ(outer["height"], Json(40.0));
  // Ten actions in the dialog count as one step, because the outline is written once, on apply.
  EXPECT_EQ(state().draft().undoDepth(), depth + 1);
  tap("sheet-undo");
  EXPECT_EQ(state().draft().data()["outer"], defaultSheetShape("polygon"));
}

TEST_F(SheetEditorTest, ARefusedOutlineKeepsTheDialogTheShapeAndTheUndoStack) {
  pump();
  chooseKind("polygon");
  const Json shape = state().draft().data()["outer"];
  const std::int64_t revision = state().draft().revision();
  const std::size_t depth = state().draft().undoDepth();
  tap("sheet-edit-contour");
  tap("sheet-contour-remove-0");
  tap("sheet-contour-remove-0");
  // A polygon needs at least three vertices; two of the four have just been removed.
  tap("sheet-contour-apply");  // two vertices
  EXPECT_TRUE(tester.exists(find::byKey(Key("sheet-contour-apply"))));
  EXPECT_TRUE(tester.exists(find::text("Check the selected shape parameters.")));
  // Back to three rows, so the count is right and the letters alone are the reason for the next
  // refusal.
  tap("sheet-contour-add-vertex");
  contourType("2-x", "abc");
  tap("sheet-contour-apply");  // letters
  EXPECT_TRUE(tester.exists(find::byKey(Key("sheet-contour-apply"))));
  tap("sheet-contour-cancel");
  EXPECT_FALSE(tester.exists(find::byKey(Key("sheet-contour-apply"))));
  // Shape, revision and undo depth are all compared, so even a change that was made and taken back
  // would show in the revision.
  EXPECT_EQ(state().draft().data()["outer"], shape);
  EXPECT_EQ(state().draft().revision(), revision);
  EXPECT_EQ(state().draft().undoDepth(), depth);
  // A custom outline whose arc lost its radius is refused too.
  chooseKind("custom");
  tap("sheet-edit-contour");
  EXPECT_TRUE(
      tester.exists(find::text("Each line or arc end must meet the next start. The contour must be closed. "
                               "Dimensions in mm; angles from X.")));
  tap("sheet-contour-add-arc");
  // The default custom outline has four elements, so the added arc is row 4. An emptied field must
  // not count as a radius of 0.
  contourType("4-radius", "");
  tap("sheet-contour-apply");
  EXPECT_TRUE(tester.exists(find::text("Check the selected shape parameters.")));
  tap("sheet-contour-cancel");
  EXPECT_EQ(state().draft().data()["outer"], defaultSheetShape("custom"));
}

TEST_F(SheetEditorTest, TwoHundredElementsDisableEveryAdd) {
  pump();
  // Written straight into the draft, because adding 200 rows through the dialog would take as many
  // taps.
  customOuter(200);
  tap("sheet-edit-contour");
  for (const char* add : {"sheet-contour-add-line", "sheet-contour-add-arc", "sheet-contour-close"})
    EXPECT_FALSE(tester.isEnabled(find::byKey(Key(add)))) << add;
  // One element below the limit, so all three buttons come back at once. Closing is among them as
  // it adds a line too.
  tap("sheet-contour-remove-0");
  for (const char* add : {"sheet-contour-add-line", "sheet-contour-add-arc", "sheet-contour-close"})
    EXPECT_TRUE(tester.isEnabled(find::byKey(Key(add)))) << add;
  // The remaining 199 lines run from x = 1 to x = 200. Closing adds the line from (200, 0) back to
  // (1, 0), which makes 200 elements again.
  tap("sheet-contour-close");
  tap("sheet-contour-apply");
  EXPECT_EQ(state().draft().data()["outer"]["options"]["segments"].size(), 200u);
  // From 1 to 200 is 199: the width is worked out from the outline and not kept from before.
  EXPECT_DOUBLE_EQ(state().draft().data()["outer"]["width"].asDouble(), 199);
}

TEST_F(SheetEditorTest, AnOutlineAcceptedAfterTheSessionChangedIsDropped) {
  pump();
  chooseKind("polygon");
  tap("sheet-edit-contour");
  // Makes the dialog's outline differ from the default. If it were written after all, the
  // comparison with the default polygon would fail.
  tap("sheet-contour-remove-0");
  fingerprint = "session:2";
  pump();
  chooseKind("polygon");  // the new session's draft has a polygon too
  // The dialog stays open through the change of session, so its apply must notice that the draft
  // it was opened for is gone.
  ASSERT_TRUE(tester.exists(find::byKey(Key("sheet-contour-apply"))));
  tap("sheet-contour-apply");
  EXPECT_EQ(state().draft().data()["outer"], defaultSheetShape("polygon"));
  // The one step is the choice of "polygon" in the new session; the dropped outline added none.
  EXPECT_EQ(state().draft().undoDepth(), 1u);
}

TEST_F(SheetEditorTest, ADirtyOrImportedDraftIsReplacedOnlyAfterAsking) {
  struct Case {
    const char* name;
    bool dirty;
    bool imported;
    const char* answer;  // the button pressed, none: no dialog expected
    bool replaced;
  };
  // An imported draft is asked about even when it is clean: its outline came from a file and can't
  // be typed in again.
  const std::vector<Case> cases = {
      {"clean", false, false, nullptr, true},
      {"dirty, cancelled", true, false, "sheet-confirm-cancel", false},
      {"dirty, applied", true, false, "sheet-confirm-apply", true},
      {"clean but imported, cancelled", false, true, "sheet-confirm-cancel", false},
      {"clean but imported, applied", false, true, "sheet-confirm-apply", true},
  };
  const Json saved = testing::sheetPart(4);
  int session = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh number for each case, so that no edit or answer of the case before carries over.
    fingerprint = "session:" + std::to_string(++session);
    if (c.imported) {
      launch = std::make_shared<SheetLaunchService>(
          SheetSpecification::fromJson(testing::importedDocument(4)), [] { return std::string("o1"); },
          [](ToolResultId) { return kit::Future<void>::ready(); });
    } else {
      launch.reset();
    }
    pump();
    if (c.dirty) type("name", "Changed");
    ASSERT_EQ(state().draft().dirty(), c.dirty);
    const std::int64_t revision = state().draft().revision();
    // Called directly, without the history panel, as the test is about the question and not the
    // list.
    state().openSaved(saved);
    tester.pumpAndSettle();
    EXPECT_EQ(tester.exists(find::text("Replace the current draft?")), c.answer != nullptr);
    if (c.answer) tap(c.answer);
    EXPECT_FALSE(tester.exists(find::text("Replace the current draft?")));
    EXPECT_EQ(state().draft().data()["outer"] == saved["outer"], c.replaced);
    // A declined question leaves the revision alone, so asking is not an edit.
    EXPECT_EQ(state().draft().revision(), c.replaced ? 1 : revision);  // a new part at revision 1
  }
  // A session change while the question is open: its answer does not replace the new session's draft
  // (the same imported launch part at the same revision).
  fingerprint = "session:last";
  pump();
  ASSERT_TRUE(state().draft().imported());
  // Both sessions open the same launch part and stand at the same revision. Comparing revisions
  // would therefore accept the late answer; the session itself has to be compared.
  const std::int64_t revision = state().draft().revision();
  state().openSaved(saved);
  tester.pumpAndSettle();
  fingerprint = "session:next";
  pump();
  ASSERT_TRUE(tester.exists(find::byKey(Key("sheet-confirm-apply"))));
  tap("sheet-confirm-apply");
  EXPECT_TRUE(state().draft().imported());
  EXPECT_EQ(state().draft().revision(), revision);
}

TEST_F(SheetEditorTest, AnExampleReplacesADirtyDraftOnlyAfterAsking) {
  pump();
  tap("sheet-preset-washer");  // clean: at once
  EXPECT_EQ(state().draft().data()["outer"]["kind"], Json("ring"));
  EXPECT_FALSE(tester.exists(find::text("Replace the current outline with this example?")));
  tap("sheet-preset-triangle");  // the washer made it dirty
  ASSERT_TRUE(tester.exists(find::text("Replace the current outline with this example?")));
  tap("sheet-confirm-cancel");
  // Cancelling keeps the washer, and the example can be chosen again right after.
  EXPECT_EQ(state().draft().data()["outer"]["kind"], Json("ring"));
  tap("sheet-preset-triangle");
  tap("sheet-confirm-apply");
  EXPECT_EQ(state().draft().data()["outer"]["kind"], Json("triangle"));
}

TEST_F(SheetEditorTest, AnExampleIsNamedInTheUsersLanguageAndItsPatternKeepsItsPlaceByARule) {
  locale = "de";
  pump();
  struct Case {
    const char* name;
    const char* rule;  // "" for none
  };
  // The examples follow each other in one session, so every one after the first meets a draft that
  // the last has changed.
  for (const Case& c : {Case{"flange", "center"}, Case{"foot", "symmetric"}, Case{"fence", "symmetric"},
                        Case{"grid", ""}, Case{"washer", ""}, Case{"triangle", ""}}) {
    tap(std::string("sheet-preset-") + c.name);
    // Asked for a changed draft but not for a clean one, so the answer is given only if the
    // question is there.
    if (tester.exists(find::byKey(Key("sheet-confirm-apply")))) tap("sheet-confirm-apply");
    const Json& data = state().draft().data();
    EXPECT_EQ(data["name"], Json(sheetText(std::string("preset_") + c.name, "de"))) << c.name;
    EXPECT_EQ(state().draft().selectedId(), "outer") << c.name;
    const Json& rules = data["placements"];
    if (std::string(c.rule).empty()) {
      EXPECT_EQ(rules.size(), 0u) << c.name;
      continue;
    }
    ASSERT_EQ(rules.size(), 1u) << c.name;
    const Json& pattern = data["patterns"][0];
    EXPECT_EQ(rules[0]["targetId"], pattern["id"]) << c.name;
    EXPECT_EQ(rules[0]["kind"], Json(c.rule)) << c.name;
    EXPECT_EQ(rules[0]["reference"], Json("center")) << c.name;
    // A centred pattern is given by its distance from the middle, here (0, 0). A symmetric one is
    // given by its margins, which equal the origin of its first member. The stored origin and the
    // rule must agree, or the pattern would jump at the next layout.
    const Json expected = std::string(c.name) == "flange" ? Json::array({0, 0}) : pattern["origin"];
    // Compared as doubles, since one side may hold integers and the other fractions.
    for (std::size_t i = 0; i < 2; ++i)
      EXPECT_DOUBLE_EQ(rules[0]["offset"][i].asDouble(), expected[i].asDouble()) << c.name;
    EXPECT_TRUE(state().draft().spec())
        << c.name << ": " << state().draft().specificationIssue().value_or("");
  }
}

// Doesn't use the fixture, whose editor is the home page: leaving needs a page below to return to,
// so the editor is pushed over one with a button.
TEST(SheetEditorLeave, ADirtyDraftIsClosedOnlyAfterAsking) {
  kit::ui::WidgetTester tester({.surfaceSize = {1200, 2000}});
  ToolInputBinding binding;
  binding.run = [](const Json&) {};
  binding.enabled = true;
  binding.invalidateInput = [] {};
  binding.sessionFingerprint = "session:1";
  binding.externalServices =
      std::make_shared<ToolExternalServiceRegistry>(ToolExternalServiceRegistry::Services{});
  tester.pumpWidget(make<material::MaterialApp>(
      material::MaterialAppOptions{.home = [binding](kit::ui::BuildContext& context) -> kit::ui::WidgetPtr {
        // The home page stays in place under the pushed editor, so its context can be kept for a
        // later press.
        kit::ui::BuildContext* at = &context;
        material::ButtonOptions open{.semanticsIdentifier = "open"};
        open.onPressed = [at, binding] {
          // Pushing gives a future that ends when the page is closed. It is spawned and not
          // awaited, as the press must return while the editor is open.
          kit::spawn(material::Navigator::of(*at).push(material::pageRoute([binding](kit::ui::BuildContext&) {
            return make<material::Scaffold>(material::ScaffoldOptions{
                .body = make<kit::ui::SingleChildScrollView>(make<SheetEditor>(binding, "en"))});
          })));
        };
        return make<material::Scaffold>(material::ScaffoldOptions{
            .body = keyed<material::TextButton>(Key("open"), "Open", std::move(open))});
      }}));
  tester.pumpAndSettle();
  // Asks to go back, as a back button does, and gives the page the chance to hold the request up.
  // The navigator is looked up from the editor, so it is the one that shows it.
  const auto back = [&] {
    auto* element = tester.element(find::byType<SheetEditor>());
    ASSERT_NE(element, nullptr);
    material::Navigator::of(*element).maybePop();
    tester.pumpAndSettle();
  };
  // A clean draft closes at once.
  ASSERT_TRUE(tester.tap(find::byKey(Key("open"))));
  tester.pumpAndSettle();
  back();
  EXPECT_FALSE(tester.exists(find::byType<SheetEditor>()));
  // A dirty one asks: "cancel" stays, "leave" closes.
  ASSERT_TRUE(tester.tap(find::byKey(Key("open"))));
  tester.pumpAndSettle();
  ASSERT_TRUE(tester.enterText(find::semanticsId("sheet-field-name"), "Bracket"));
  tester.pumpAndSettle();
  back();
  ASSERT_TRUE(tester.exists(find::text("Discard changes")));
  ASSERT_TRUE(tester.tap(find::byKey(Key("sheet-leave-cancel"))));
  tester.pumpAndSettle();
  EXPECT_TRUE(tester.exists(find::byType<SheetEditor>()));
  // After "cancel" the draft is still dirty, so the second attempt asks again.
  back();
  ASSERT_TRUE(tester.tap(find::byKey(Key("sheet-leave"))));
  tester.pumpAndSettle();
  EXPECT_FALSE(tester.exists(find::byType<SheetEditor>()));
  EXPECT_TRUE(tester.exists(find::byKey(Key("open"))));
}

TEST_F(SheetEditorTest, AHoleIsPositionedFromASideOfThePart) {
  openPart(testing::constructed(4, testing::outerShape("rectangle", 200, 100),
                                {testing::cutShape("cut_a", "circle", 10, 10, 30, 40)}));
  tap("sheet-feature-cut_a");
  tap("sheet-mode-placement");
  // Measured from the left side to the hole's centre, which is how the positioning starts out.
  EXPECT_EQ(fieldValue("edgeDistance"), "30.0");
  tap("sheet-position-edge");
  // To the rim of the hole: 30 less the radius of 5.
  EXPECT_EQ(fieldValue("edgeDistance"), "25.0");
  tap("sheet-position-center");
  const std::size_t depth = state().draft().undoDepth();
  const std::int64_t revision = state().draft().revision();
  choose("positioning", "right");  // a view setting: no undo step, no coordinate moved
  // The distance to the right side is 200 − 30 = 170, and to the top 100 − 40 = 60. The hole stays
  // where it is; the same place is just expressed from another side.
  EXPECT_EQ(fieldValue("edgeDistance"), "170.0");
  choose("positioning", "top");
  EXPECT_EQ(fieldValue("edgeDistance"), "60.0");
  EXPECT_EQ(state().draft().undoDepth(), depth);
  EXPECT_EQ(state().draft().revision(), revision);
  type("edgeDistance", "50");
  // The typed distance counts from the top, so y = 100 − 50 = 50. X belongs to the other direction
  // and is left alone.
  EXPECT_DOUBLE_EQ(cutNamed("cut_a")["y"].asDouble(), 50);
  EXPECT_DOUBLE_EQ(cutNamed("cut_a")["x"].asDouble(), 30);
  EXPECT_EQ(state().draft().undoDepth(), depth + 1);
  type("edgeDistance", "abc");  // ignored
  EXPECT_DOUBLE_EQ(cutNamed("cut_a")["y"].asDouble(), 50);
  // The mode switch keeps the selection.
  tap("sheet-mode-shape");
  EXPECT_EQ(state().draft().selectedId(), "cut_a");
  EXPECT_TRUE(hasField("shapeWidth"));
}

TEST_F(SheetEditorTest, APatternIsAddedEditedCentredAndRemoved) {
  openPart(testing::constructed(3, testing::outerShape("rectangle", 200, 100)));
  tap("sheet-add-circle");
  ASSERT_TRUE(state().draft().selectedPatternId().has_value());
  const std::string id = *state().draft().selectedPatternId();
  // Adding a pattern switches to the placement mode, where its fields are.
  EXPECT_EQ(state().liveMode(), "placement");
  EXPECT_TRUE(hasField("patternOrigin0"));
  EXPECT_TRUE(tester.exists(find::text("Bolt circle diameter PCD (mm)")));
  type("pcd", "80");
  // The field takes the diameter but the part stores the radius: 80 / 2 = 40.
  EXPECT_EQ(state().draft().data()["patterns"][0]["radius"], Json(40.0));
  // Centring a version 3 part's circle makes it version 4 with a centre rule: the origin is hidden.
  tap("sheet-center-pattern");
  EXPECT_EQ(state().draft().data()["schemaVersion"], Json(4));
  EXPECT_EQ(state().draft().data()["placements"][0]["kind"], Json("center"));
  // The rule now decides the origin. An editable origin beside it would be overwritten at the next
  // layout, so offsets from the centre are offered instead.
  EXPECT_FALSE(hasField("patternOrigin0"));
  EXPECT_TRUE(hasField("centreOffset0"));
  EXPECT_TRUE(tester.exists(find::byKey(Key("sheet-detach"))));
  // To a grid: the rule goes, countY 2, the grid's fields.
  choose("patterns", "grid");
  EXPECT_EQ(state().draft().data()["patterns"][0]["kind"], Json("grid"));
  EXPECT_EQ(state().draft().data()["patterns"][0]["countY"], Json(2));
  // A rule to centre a circle does not carry over to a grid, so it is dropped along with the kind.
  EXPECT_EQ(state().draft().data()["placements"].size(), 0u);
  EXPECT_TRUE(hasField("spacingY"));
  EXPECT_TRUE(hasField("patternOrigin1"));
  choose("patterns", "circle");
  // A circle has a single row, so the 2 of the grid must not stay behind.
  EXPECT_EQ(state().draft().data()["patterns"][0]["countY"], Json(1));
  type("countX", "8.0");
  EXPECT_TRUE(state().draft().data()["patterns"][0]["countX"].isInteger());
  // Removed: the selection falls back to the outline.
  tap("sheet-remove-pattern");
  EXPECT_EQ(state().draft().data()["patterns"].size(), 0u);
  EXPECT_FALSE(state().draft().selectedPatternId().has_value());
  EXPECT_TRUE(tester.exists(
      find::text("Select a hole in the preview or add a pattern. Edit the outline in Shape dimensions.")));
  (void)id;
}

TEST_F(SheetEditorTest, TheLiveConstructionOperations) {
  // Binds cut_b to a corner of the outline, 20 in each direction. The hole is stored at (20, 20),
  // the place the rule gives, so the part is consistent from the start.
  const Json vertexRule{
      {"targetId", "cut_b"},
      {"kind", "vertex"},
      {"reference", "center"},
      {"offset", Json::array({20, 20})},
      {"anchor", sheetAnchor(testing::outerShape("rectangle", 200, 120), 0, true, Json(0.0))}};
  openPart(testing::constructed(4, testing::outerShape("rectangle", 200, 120),
                                {testing::cutShape("cut_a", "circle", 10, 10, 30, 30),
                                 testing::cutShape("cut_b", "circle", 8, 8, 20, 20)},
                                {}, {vertexRule}));
  // Checked before any operation, so a mistake in the part built here is not blamed on one of
  // them.
  ASSERT_TRUE(state().draft().spec().has_value()) << state().draft().specificationIssue().value_or("");
  // Mirror left-right: x 30 → 170, rotation 0 → 180.
  tap("sheet-feature-cut_a");
  tap("sheet-mirror-x");
  EXPECT_DOUBLE_EQ(cutNamed("cut_a")["x"].asDouble(), 170);
  EXPECT_DOUBLE_EQ(cutNamed("cut_a")["rotation"].asDouble(), 180);
  tap("sheet-center-y");
  // Half of the part's height of 120. The same button must leave the mirrored x alone.
  EXPECT_DOUBLE_EQ(cutNamed("cut_a")["y"].asDouble(), 60);
  // Duplicating the bound hole: an unbound copy 15 up and right, the first keeps its rule.
  tap("sheet-feature-cut_b");
  tap("sheet-duplicate");
  const std::string copy = state().draft().selectedId();
  EXPECT_NE(copy, "cut_b");
  EXPECT_DOUBLE_EQ(cutNamed(copy)["x"].asDouble(), cutNamed("cut_b")["x"].asDouble() + 15);
  EXPECT_DOUBLE_EQ(cutNamed(copy)["y"].asDouble(), cutNamed("cut_b")["y"].asDouble() + 15);
  ASSERT_EQ(state().draft().data()["placements"].size(), 1u);
  // The rule still names the first hole. Copied along, it would have put the duplicate right back
  // on top of it.
  EXPECT_EQ(state().draft().data()["placements"][0]["targetId"], Json("cut_b"));
  // Removing the bound hole removes its rule in the same edit.
  tap("sheet-feature-cut_b");
  const std::size_t depth = state().draft().undoDepth();
  tap("sheet-remove");
  EXPECT_TRUE(cutNamed("cut_b").isNull());
  EXPECT_EQ(state().draft().data()["placements"].size(), 0u);
  // Hole and rule go in one step, so one undo restores both and no state exists in between with a
  // rule for a missing hole.
  EXPECT_EQ(state().draft().undoDepth(), depth + 1);
  // Four corner holes of the selected hole, then split into single holes.
  tap("sheet-feature-cut_a");
  tap("sheet-quick-corners");
  // The selected hole is used up as the shape of the pattern, so it is no longer listed among the
  // single holes.
  EXPECT_TRUE(cutNamed("cut_a").isNull());
  ASSERT_TRUE(state().draft().selectedPatternId().has_value());
  EXPECT_EQ(state().draft().data()["placements"][0]["kind"], Json("symmetric"));
  EXPECT_TRUE(hasField("margin0"));
  EXPECT_TRUE(state().draft().spec().has_value()) << state().draft().specificationIssue().value_or("");
  tap("sheet-split-pattern");
  EXPECT_EQ(state().draft().data()["patterns"].size(), 0u);
  // Single holes have no pattern to bind, so the rule goes with it and the holes keep the places
  // they had.
  EXPECT_EQ(state().draft().data()["placements"].size(), 0u);
  EXPECT_EQ(state().draft().data()["cuts"].size(), 5u);  // the copy and four corner holes
  EXPECT_TRUE(state().draft().selectedId().starts_with("cut_"));
  // The first member is selected. It stands at the 15 mm margin from both sides that the corner
  // pattern uses.
  EXPECT_DOUBLE_EQ(state().draft().feature()["x"].asDouble(), 15);
  EXPECT_DOUBLE_EQ(state().draft().feature()["y"].asDouble(), 15);
}

TEST_F(SheetEditorTest, PicksOnThePreviewBecomeRulesOrFocusAField) {
  openPart(testing::constructed(3, testing::outerShape("rectangle", 200, 120),
                                {testing::cutShape("cut_a", "circle", 10, 10, 50, 50)}));
  const kit::ui::Rect canvas = tester.rectOf(find::byKey(Key("sheet-preview-2d")));
  // The mapping is computed again for every tap, because a pick may have changed the part in
  // between. The canvas keeps its size, so that is measured once.
  const auto tapAt = [&](kit::ui::Offset sheet) {
    const SheetCanvasMapping map =
        SheetPainter(SheetPreview::of(state().draft().data())).mapping(canvas.size());
    ASSERT_TRUE(tester.tapAt(find::byKey(Key("sheet-preview-2d")), map.toCanvas(sheet)));
    tester.pumpAndSettle();
  };
  // Shape mode: a tap on the outer's bottom edge selects the outer and focuses its width.
  tapAt({100, 0.5});
  EXPECT_EQ(state().draft().selectedId(), "outer");
  EXPECT_EQ(state().focusedDimension(), "shapeWidth");
  const auto* width =
      tester.widget<material::TextFormField>(find::byPredicate("width", [](const kit::ui::Element& e) {
        const auto* f = dynamic_cast<const material::TextFormField*>(&e.widget());
        return f && f->options.field.semanticsIdentifier == "sheet-field-shapeWidth";
      }));
  ASSERT_NE(width, nullptr);
  // A filled field marks the dimension that was picked, so it is seen even where the focus is not.
  EXPECT_EQ(width->options.field.decoration.filled, std::optional<bool>(true));  // the picked dimension
  // A tap on the hole selects it.
  tapAt({50, 50});
  EXPECT_EQ(state().draft().selectedId(), "cut_a");
  // Reference picking: a tap on nothing of the outline says so and changes nothing.
  tap("sheet-mode-placement");
  tap("sheet-pick-reference");
  ASSERT_TRUE(state().pickingReference());
  const std::int64_t revision = state().draft().revision();
  // The middle of a 200 × 120 part, 60 from the nearest edge. The picking goes on after the
  // message, so the user can simply tap again.
  tapAt({100, 60});
  EXPECT_TRUE(tester.exists(
      find::text("Click an outline edge or vertex. Clicking a curve selects its tangent at that point.")));
  EXPECT_EQ(state().draft().revision(), revision);
  EXPECT_TRUE(state().pickingReference());
  // The top-right corner: a vertex rule 15 mm into the part, on a version 4 part.
  tapAt({199, 119});
  // The tap is 1 mm off the corner in each direction; it still counts as the vertex and not as one
  // of the two edges that meet there.
  EXPECT_FALSE(state().pickingReference());
  const Json& data = state().draft().data();
  EXPECT_EQ(data["schemaVersion"], Json(4));
  ASSERT_EQ(data["placements"].size(), 1u);
  EXPECT_EQ(data["placements"][0]["kind"], Json("vertex"));
  EXPECT_EQ(data["placements"][0]["offset"], Json::array({-15, -15}));
  // The corner is at (200, 120), and 15 mm inwards gives (185, 105). The hole moves there at once
  // from (50, 50).
  EXPECT_DOUBLE_EQ(cutNamed("cut_a")["x"].asDouble(), 185);
  EXPECT_DOUBLE_EQ(cutNamed("cut_a")["y"].asDouble(), 105);
  EXPECT_TRUE(hasField("placementOffset0"));
  // The bottom edge: an edge rule in its place.
  tap("sheet-pick-reference");
  tapAt({100, 0.5});
  // Still one rule: a new reference replaces the hole's earlier one, as two could contradict each
  // other.
  ASSERT_EQ(state().draft().data()["placements"].size(), 1u);
  EXPECT_EQ(state().draft().data()["placements"][0]["kind"], Json("edge"));
  EXPECT_EQ(state().draft().data()["placements"][0]["offset"], Json::array({15, 0}));
  // A tap on nothing at all outside picking is swallowed.
  tap("sheet-mode-shape");
  const std::string selected = state().draft().selectedId();
  // Outside the part altogether; the selection must not jump to the outline.
  tapAt({-5, -5});
  EXPECT_EQ(state().draft().selectedId(), selected);
}

TEST_F(SheetEditorTest, SplittingAfterPickingAMemberSelectsThatHole) {
  const Json shape = testing::cutShape("cut_m", "circle", 10, 10, 0, 0);
  openPart(testing::constructed(4, testing::outerShape("rectangle", 200, 120), {},
                                {testing::gridPattern("p_grid", shape, testing::pt(40, 30), 3, 2, 50, 40)}));
  const kit::ui::Rect canvas = tester.rectOf(find::byKey(Key("sheet-preview-2d")));
  const SheetCanvasMapping map =
      SheetPainter(SheetPreview::of(state().draft().data())).mapping(canvas.size());
  // With the origin at (40, 30) and spacings of 50 and 40, the member in row 1 and column 1 is at
  // (40 + 50, 30 + 40) = (90, 70), counted from 0.
  ASSERT_TRUE(tester.tapAt(find::byKey(Key("sheet-preview-2d")), map.toCanvas({90, 70})));  // row 1, column 1
  tester.pumpAndSettle();
  EXPECT_EQ(state().draft().selectedPatternId(), std::optional<std::string>("p_grid"));
  EXPECT_TRUE(
      tester.exists(find::text("A pattern member is selected. Size changes affect all members. Split the "
                               "pattern to edit individual holes.")));
  tap("sheet-split-pattern");
  EXPECT_EQ(state().draft().data()["cuts"].size(), 6u);
  // The new ids are made of the pattern's id with row and column. The tapped member can thus be
  // found again after the split, and the user goes on with the hole that was picked.
  EXPECT_EQ(state().draft().selectedId(), "cut_p_grid_r1c1");
  EXPECT_DOUBLE_EQ(state().draft().feature()["x"].asDouble(), 90);
  EXPECT_DOUBLE_EQ(state().draft().feature()["y"].asDouble(), 70);
}

TEST_F(SheetEditorTest, AnOutlineDrawnOnTheCanvasBecomesThePolygonFromItsCorner) {
  openPart(testing::constructed(4, testing::outerShape("rectangle", 200, 120), {}));
  const kit::ui::Rect canvas = tester.rectOf(find::byKey(Key("sheet-preview-2d")));
  const SheetCanvasMapping map =
      SheetPainter(SheetPreview::of(state().draft().data())).mapping(canvas.size());
  const auto tapAt = [&](kit::ui::Offset p) {
    ASSERT_TRUE(tester.tapAt(find::byKey(Key("sheet-preview-2d")), map.toCanvas(p)));
    tester.pumpAndSettle();
  };
  tap("sheet-draw-outline");
  ASSERT_TRUE(state().outlineDraft());
  tapAt({10, 10});
  tapAt({10, 10});  // the same point again adds nothing
  tapAt({60, 10});
  // Three taps gave two points. A repeated point would make an edge without length.
  EXPECT_EQ(state().outlineDraft()->size(), 2u);
  // Two points can't enclose an area, so the button waits for the third.
  EXPECT_FALSE(tester.isEnabled(find::byKey(Key("sheet-finish-outline"))));  // below 3 points
  // A placing tool set while drawing waits until drawing ends: the tap is a point, no hole.
  state().startPlacing("add");
  tapAt({60, 40});
  // Drawing goes before placing while both are set, so the tap ends up in the outline.
  EXPECT_EQ(state().outlineDraft()->size(), 3u);
  EXPECT_EQ(state().draft().data()["cuts"].size(), 0u);
  const std::int64_t revision = state().draft().revision();
  tap("sheet-finish-outline");
  const Json& outer = state().draft().data()["outer"];
  EXPECT_EQ(outer["kind"], Json("polygon"));
  EXPECT_EQ(outer["width"], Json(50.0));
  EXPECT_EQ(outer["height"], Json(30.0));
  // The points (10, 10), (60, 10), (60, 40) are moved so that the lower left corner of their box
  // is at (0, 0). The outline is 50 by 30.
  EXPECT_EQ(outer["options"]["vertices"], Json::parse("[[0.0, 0.0], [50.0, 0.0], [50.0, 30.0]]"));
  EXPECT_FALSE(state().outlineDraft());
  EXPECT_EQ(state().draft().revision(), revision + 1);
  EXPECT_EQ(state().draft().undoDepth(), 1u);

  // Points on one line are refused with the shape text; the points stay until cancelled.
  const Json before = state().draft().data();
  // The part is now 50 by 30 and is drawn at another scale, so the mapping from before would put
  // the taps in the wrong places.
  const SheetCanvasMapping now =
      SheetPainter(SheetPreview::of(state().draft().data())).mapping(canvas.size());
  tap("sheet-draw-outline");
  // All three points have y = 10: enough points, but an outline without height.
  for (double x : {5.0, 20.0, 45.0}) {
    ASSERT_TRUE(tester.tapAt(find::byKey(Key("sheet-preview-2d")), now.toCanvas({x, 10})));
    tester.pumpAndSettle();
  }
  tap("sheet-finish-outline");
  EXPECT_TRUE(tester.exists(find::text(sheetText("sheet.shape_dimensions", "en"))));
  EXPECT_EQ(state().draft().data(), before);
  EXPECT_EQ(state().outlineDraft()->size(), 3u);
  tap("sheet-cancel-placing");
  EXPECT_FALSE(state().outlineDraft());
}

TEST_F(SheetEditorTest, APatternIsDraggedAndPlacedAsAWholeLosingItsRule) {
  const Json shape = testing::cutShape("cut_m", "circle", 10, 10, 0, 0);
  // Symmetric margins of 40 and 30, the same as the origin passed to the grid below.
  const Json rule{{"targetId", "p_grid"},
                  {"kind", "symmetric"},
                  {"reference", "center"},
                  {"offset", Json::array({40, 30})}};
  // The stored origin is the one the rule gives.
  openPart(synchronizeSheetLayout(testing::constructed(
      4, testing::outerShape("rectangle", 200, 120), {},
      {testing::gridPattern("p_grid", shape, testing::pt(40, 30), 3, 2, 50, 40)}, {rule})));
  ASSERT_TRUE(hasRuleFor(state().draft().data(), "p_grid"));
  // Read back from the opened draft rather than repeated as 40 and 30, since the layout has the
  // last word on it.
  const Json origin = state().draft().data()["patterns"][0]["origin"];
  const double ox = origin[0].asDouble();
  const double oy = origin[1].asDouble();
  const kit::ui::Rect canvas = tester.rectOf(find::byKey(Key("sheet-preview-2d")));
  const SheetCanvasMapping map =
      SheetPainter(SheetPreview::of(state().draft().data())).mapping(canvas.size());
  // Drag the first member by -10 mm across and +5 mm up.
  const std::int64_t revision = state().draft().revision();
  // The pointer goes down on the member's centre, but the drag is recognised 1 mm further on. The
  // movement is counted from where the pointer went down; otherwise the pattern would end up 1 mm
  // off.
  state().canvasDown(map.toCanvas({ox, oy}));
  state().beginDrag(map.toCanvas({ox + 1, oy}), canvas.size());
  // The last position is 10 to the left and 5 up. The whole grid moves by that, whichever member
  // is held.
  for (double d : {2.0, 6.0, 10.0}) state().updateDrag(map.toCanvas({ox - d, oy + d / 2}), canvas.size());
  state().endDrag();
  tester.pumpAndSettle();
  EXPECT_EQ(state().draft().selectedPatternId(), std::optional<std::string>("p_grid"));
  // The painter gets the pattern's id with a prefix, which tells a selected pattern from a
  // selected hole.
  EXPECT_EQ(state().paintSelection(), "pattern:p_grid");
  EXPECT_EQ(state().draft().data()["patterns"][0]["origin"], Json::array({ox - 10, oy + 5}));
  EXPECT_FALSE(hasRuleFor(state().draft().data(), "p_grid"));
  EXPECT_EQ(state().draft().revision(), revision + 3);
  EXPECT_EQ(state().draft().undoDepth(), 1u);
  tap("sheet-undo");
  EXPECT_EQ(state().draft().data()["patterns"][0]["origin"], origin);
  EXPECT_TRUE(hasRuleFor(state().draft().data(), "p_grid"));

  // "Pick new location" with the pattern selected moves its origin there (one undo step, rule gone).
  state().selectPattern("p_grid");
  tester.pumpAndSettle();
  // The selected pattern is the target of the tool here; with a hole selected the same button
  // moves that hole.
  tap("sheet-place-on-canvas");
  ASSERT_TRUE(tester.tapAt(find::byKey(Key("sheet-preview-2d")), map.toCanvas({120.4, 70.6})));
  tester.pumpAndSettle();
  // Snapped to whole millimetres like a hole: 120.4 to 120 and 70.6 to 71.
  EXPECT_EQ(state().draft().data()["patterns"][0]["origin"], Json::array({120.0, 71.0}));
  EXPECT_FALSE(hasRuleFor(state().draft().data(), "p_grid"));
  EXPECT_EQ(state().draft().undoDepth(), 1u);  // the drag's step went to redo
  // A drag on the part itself moves nothing.
  const std::int64_t now = state().draft().revision();
  state().canvasDown(map.toCanvas({190, 110}));
  state().beginDrag(map.toCanvas({190, 110}), canvas.size());
  // The pointer went down on plain material, so there is nothing to move and no revision is spent.
  state().updateDrag(map.toCanvas({180, 100}), canvas.size());
  state().endDrag();
  EXPECT_EQ(state().draft().revision(), now);
}

TEST_F(SheetEditorTest, UndoAndRedoEndThePlacingToolAndTheOutlineBeingDrawn) {
  openPart(testing::constructed(4, testing::outerShape("rectangle", 200, 120), {}));
  // Gives the loop one step to undo and then to redo.
  type("name", "Plate");
  for (const char* step : {"sheet-undo", "sheet-redo"}) {
    tap("sheet-draw-outline");
    // Set directly while drawing, so that both are active and each step has to end both.
    state().startPlacing("add");
    ASSERT_TRUE(state().outlineDraft() && state().placingMode());
    tap(step);
    EXPECT_FALSE(state().outlineDraft()) << step;
    EXPECT_FALSE(state().placingMode()) << step;
  }
}

TEST_F(SheetEditorTest, WithoutSnappingACanvasPointKeepsItsFraction) {
  openPart(testing::constructed(4, testing::outerShape("rectangle", 200, 120), {}));
  const kit::ui::Rect canvas = tester.rectOf(find::byKey(Key("sheet-preview-2d")));
  const SheetCanvasMapping map =
      SheetPainter(SheetPreview::of(state().draft().data())).mapping(canvas.size());
  for (const bool snap : {true, false}) {
    // Switches only if needed, so the test holds whichever way snapping is set at the start.
    if (state().snap() != snap) tap("sheet-snap");
    ASSERT_EQ(state().snap(), snap);
    tap("sheet-add-on-canvas");
    ASSERT_TRUE(tester.tapAt(find::byKey(Key("sheet-preview-2d")), map.toCanvas({12.5, 30.25})));
    tester.pumpAndSettle();
    // The same tap gives 13 and 30 with snapping, where the half goes up, and 12.5 and 30.25
    // without. The small tolerance is for the way through canvas coordinates and back.
    EXPECT_NEAR(state().draft().feature()["x"].asDouble(), snap ? 13 : 12.5, 1e-6) << snap;
    EXPECT_NEAR(state().draft().feature()["y"].asDouble(), snap ? 30 : 30.25, 1e-6) << snap;
  }
}

TEST_F(SheetEditorTest, TheExportSettings) {
  openPart(testing::constructed(4, testing::outerShape("rectangle", 200, 120), {}));
  // The following checks look at widgets without going through tap(), so the tile has to be opened
  // first.
  open("sheet-metadata-exports", find::byKey(Key("sheet-format-dxf_2d")));
  // DXF is always made and SKP only shown: neither can be switched.
  EXPECT_FALSE(tester.isEnabled(find::byKey(Key("sheet-format-dxf_2d"))));
  EXPECT_FALSE(tester.isEnabled(find::byKey(Key("sheet-format-skp"))));
  EXPECT_TRUE(tester.isEnabled(find::byKey(Key("sheet-format-stl"))));
  EXPECT_TRUE(tester.exists(find::text(sheetText("skpLocalOnly", "en"))));
  // A stored list out of order and repeated is written in the formats' order once anything is switched.
  ASSERT_TRUE(state().change([](SheetEdit& edit) {
    // "svg" before "dxf_2d" and listed twice. The list stays like this until a format is switched,
    // as the editor does not tidy up a part on its own.
    edit.data = with(edit.data, "exportFormats", Json::array({"svg", "dxf_2d", "svg"}));
  }));
  tester.pumpAndSettle();
  EXPECT_TRUE(dropdown("pageSize"));
  EXPECT_FALSE(state().thicknessHint());
  tap("sheet-format-stl");
  // The new format is put in its place between the two, and the second "svg" is gone.
  EXPECT_EQ(state().draft().data()["exportFormats"], Json::array({"dxf_2d", "stl", "svg"}));
  EXPECT_TRUE(state().thicknessHint());  // a solid needs a thickness
  // The drawing settings follow PDF or SVG; the stored settings stay when both are off.
  tap("sheet-format-pdf");
  tap("sheet-format-svg");
  // SVG is off again but PDF is on, and one of the two is enough to keep the drawing settings.
  EXPECT_TRUE(dropdown("pageSize"));
  choose("pageSize", "A3");
  choose("scaleMode", "explicit");
  EXPECT_TRUE(hasField("documentScale"));
  // The drawing settings make the tile longer, so the field is brought into view before it is
  // typed into.
  ASSERT_TRUE(tester.scrollUntilVisible(find::semanticsId("sheet-field-documentScale"), 100));
  type("documentScale", "2,5");
  ASSERT_TRUE(tester.scrollUntilVisible(find::semanticsId("sheet-field-margins"), 100));
  type("margins", "12");
  const Json settings = state().draft().data()["documentSettings"];
  EXPECT_EQ(settings["pageSize"], Json("A3"));
  EXPECT_EQ(settings["scale"], Json(2.5));
  EXPECT_EQ(settings["margins"], Json(12));
  choose("scaleMode", "fit");
  // A fitted drawing finds its own scale. The field goes, but the 2.5 stays stored, as the last
  // check on the settings shows.
  EXPECT_FALSE(hasField("documentScale"));
  tap("sheet-format-pdf");
  EXPECT_FALSE(tester.exists(find::semanticsId("sheet-choice-pageSize")));
  // With PDF and SVG both off the settings are hidden, not cleared, so switching one back on finds
  // them as they were.
  EXPECT_EQ(state().draft().data()["documentSettings"]["pageSize"], Json("A3"));
  EXPECT_EQ(state().draft().data()["documentSettings"]["scale"], Json(2.5));
  // A loaded part asking for SKP shows why it is not made here.
  EXPECT_FALSE(tester.exists(find::byKey(Key("sheet-skp-hint"))));
  ASSERT_TRUE(state().change([](SheetEdit& edit) {
    // Written into the draft, because the SKP switch is disabled and a user can't choose it on
    // this screen.
    edit.data = with(edit.data, "exportFormats", Json::array({"dxf_2d", "skp"}));
  }));
  tester.pumpAndSettle();
  EXPECT_TRUE(tester.exists(find::byKey(Key("sheet-skp-hint"))));
}

TEST_F(SheetEditorTest, EnterThicknessOpensTheTileAndFocusesTheField) {
  openPart(testing::constructed(4, testing::outerShape("rectangle", 200, 120), {}));
  // Clears the thickness of the opened part, so that the 3D view has nothing to build and offers
  // the button instead.
  ASSERT_TRUE(state().change([](SheetEdit& edit) { edit.data = with(edit.data, "thickness", Json()); }));
  tester.pumpAndSettle();
  EXPECT_FALSE(hasField("thickness"));  // the tile starts closed
  tap("sheet-mode-3d");
  tap("sheet-enter-thickness");
  // hasField() opens nothing by itself, unlike type(). Finding the field here shows that the
  // button opened the tile.
  ASSERT_TRUE(hasField("thickness"));
  const auto* field =
      tester.widget<material::TextFormField>(find::byPredicate("thickness", [](const kit::ui::Element& e) {
        const auto* f = dynamic_cast<const material::TextFormField*>(&e.widget());
        return f && f->options.field.semanticsIdentifier == "sheet-field-thickness";
      }));
  // The focus is set after the tile has opened, as a field that isn't built yet can't take it.
  ASSERT_TRUE(field && field->options.field.focusNode);
  EXPECT_TRUE(field->options.field.focusNode->hasFocus());
}

TEST_F(SheetEditorTest, WorkspaceLayouts) {
  struct Case {
    double width;
    bool sideBySide;
    double editor;
  };
  for (const Case& c :
       {Case{699, false, 699}, Case{700, true, 300}, Case{899, true, 300}, Case{900, true, 340}}) {
    // The rule is checked first on its own and then on the real screen, so a failure tells whether
    // the limits or their use went wrong.
    const SheetWorkspaceLayout layout = SheetWorkspaceLayout::forWidth(c.width);
    EXPECT_EQ(layout.sideBySide, c.sideBySide) << c.width;
    EXPECT_EQ(layout.editorWidth, c.editor) << c.width;
    screenWidth = c.width;
    pump();
    // The workspace keeps its key in both layouts and changes its widget type. Asking for a Row
    // under that key therefore gives null while the parts are stacked.
    const bool row = tester.widget<kit::ui::Row>(find::byKey(Key("sheet-live-workspace"))) != nullptr;
    EXPECT_EQ(row, c.sideBySide) << c.width;
  }
}

}  // namespace
}  // namespace talvaris::sheet_metal
