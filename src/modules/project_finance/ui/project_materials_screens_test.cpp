// The materials section and the material editor as a user meets them: the editor's states after each kind
// of answer, the quantity rules, the payloads, the rights to manage and to archive, the filters, the
// activity pages, the reloads after a write, the dialogs going with the organization, and the export.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/async/helpers.h"
#include "kit/json/testing/json_edit.h"
#include "kit/state/notifier_provider.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/media_query.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/modules/project_finance/testing/project_finance_fakes.h"
#include "src/modules/project_finance/texts/project_finance_strings.h"
#include "src/modules/project_finance/ui/project_material_editor.h"
#include "src/modules/project_finance/ui/project_materials_section.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/organizations/scope_record.h"
#include "src/testing/keyed_screen.h"

namespace talvaris::project_finance {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::ui::Key;
using kit::ui::make;
using kit::ui::WidgetPtr;
using testing::eventUuidOf;
using testing::materialOf;
using testing::materialUuidOf;

// Looks the expected text up in the English table, so it fits only screens started with the
// default language "en". Returns an owned string, which outlives the temporary table.
std::string materialsText(std::string_view key) {
  return std::string(ProjectMaterialsStrings("en").text(key));
}

// Builds the event from JSON through the model's own reader. The last argument names the material
// it belongs to, and it has to be passed when that is not material 1, as in eventOf(1, "4",
// "delivery", 2).
ProjectMaterialEvent eventOf(int n, const std::string& quantity, const std::string& kind, int material = 1) {
  return ProjectMaterialEvent::fromJson(testing::materialEventJson(n, material, quantity, kind));
}

// Material n with its usual totals and archivedAt set. The edit is made on the JSON before
// reading, so the result is what the model's reader yields for such a reply.
ProjectMaterial archivedOf(int n) {
  return ProjectMaterial::fromJson(
      kit::testing::jsonWith(testing::materialJson(n), {"archivedAt"}, kit::Json("2026-11-05T10:00:00Z")));
}

// Reads a copy of the material's JSON back with another revision; the argument and its totals stay
// as they are. Tests use it for the state after a write: a command sent with expected revision 3
// is answered with revision 4.
ProjectMaterial revisionOf(const ProjectMaterial& m, int revision) {
  return ProjectMaterial::fromJson(kit::testing::jsonWith(m.json, {"revision"}, kit::Json(revision)));
}

// The section on a scaffold, for the given role and capabilities.
struct MaterialsScreens : testing::FinanceTestSources, talvaris::testing::KeyedScreen {
  // Filled by start(), once the role and grants are set. It is not updated afterwards, so a test
  // can compare it with the scope in force after a change of organization.
  ProjectScope scope;
  std::vector<std::string> saved;  // bytes the saver got
  // Read by start() when it builds the locale, so a test has to set it before that call.
  std::string language = "en";
  MaterialsScreens() {
    // Answers from the query itself: material 1 comes back for any query, the archived material 2
    // only when the query includes archived ones. A test that scripts listResults instead sets
    // this function to null first.
    materials->pages = [](const ProjectMaterialListQuery& query) {
      std::vector<ProjectMaterial> items{materialOf(1)};
      if (query.includeArchived) items.push_back(archivedOf(2));
      return kit::Future<ProjectMaterialPage>::ready(ProjectMaterialPage(std::move(items), std::nullopt));
    };
    // Answers for tests that script nothing themselves: opening a tile then finds material 1 with
    // no events and no history.
    materials->getResults.fallback = materialOf(1);
    materials->eventsResults.fallback = ProjectMaterialEventPage({}, std::nullopt);
    materials->historyResults.fallback = ProjectMaterialHistoryPage(std::nullopt, {});
  }
  // Puts the sources in place, reads the scope and only then builds the section with it. An owner
  // needs no grants, so the defaults give every right the rights test checks; for a member the
  // granted set decides. Tests change the language before this call.
  void start(bool editable = true, const std::string& role = "owner", std::set<std::string> granted = {}) {
    std::vector<kit::Override> all = overrides();
    // The export's bytes end up in saved instead of leaving the test. The future is ready at once,
    // so an export never waits on the saver. The lambda holds this, so the fixture must stay where
    // it is while the tester lives.
    all.push_back(
        projectPurchaseListSaverProvider.overrideWithValue(PurchaseListSaver([this](std::string bytes) {
          saved.push_back(std::move(bytes));
          return kit::Future<void>::ready();
        })));
    tester = std::make_unique<kit::ui::WidgetTester>(
        kit::ui::WidgetTester::Options{.surfaceSize = {1200, 2400}, .overrides = std::move(all)});
    // Role and grants go in before the pump and before the scope is read below, so the scope
    // handed to the section belongs to them.
    tester->container().read(context.notifier())->setState(projects::testing::projectContext(role));
    tester->container().read(keys.notifier())->setState(std::move(granted));
    tester->pump();
    scope = readScopeRecord(tester->container());
    // A local copy for the builder to hold by value: the section keeps the scope it was started
    // with, even when a test later switches the organization.
    const ProjectScope captured = scope;
    tester->pumpWidget(make<kit::ui::LocaleScope>(
        language, make<material::MaterialApp>(material::MaterialAppOptions{
                      .home = [captured, editable](kit::ui::BuildContext&) -> WidgetPtr {
                        return make<material::Scaffold>(material::ScaffoldOptions{
                            .body = make<kit::ui::SingleChildScrollView>(
                                make<ProjectMaterialsSection>(captured, testing::projectOneId(), editable))});
                      }})));
    tester->pumpAndSettle();
  }
  // Takes the bare field name and adds the "material-" prefix, unlike enabled(), which tests call
  // with the whole key.
  bool fieldEnabled(const std::string& field) {
    return tester->isEnabled(find::semanticsId("material-" + field));
  }
  bool editorOpen() { return tester->exists(find::semanticsId("material-editor")); }
  // A failed ASSERT_TRUE ends this helper but not the test that called it, so the field name in
  // the message tells which step went wrong. The pump lets the editor rebuild with the new text
  // before the next step.
  void type(const std::string& field, const std::string& text) {
    ASSERT_TRUE(tester->enterText(find::semanticsId("material-" + field), text)) << field;
    tester->pump();
  }
  // Opens the tile of material n as listed ("Kabel YDY n · 10 kg").
  void open(int n, const std::string& title = "") {
    // The default title fits an English screen and a required quantity of 10 kg. For anything else
    // pass the title as shown: 10.25 kg in Polish reads "Kabel YDY 1 · 10,25 kg".
    tapText(title.empty() ? "Kabel YDY " + std::to_string(n) + " · 10 kg" : title);
  }
};

// Takes one delivery per row through editing, saving and the failed state, then saves again where
// that is possible. The second save tells a retry from a new request by comparing the two request
// ids.
TEST(ProjectMaterialEditor, EachAnswerLeavesTheEditorInItsState) {
  struct Row {
    const char* name;
    std::exception_ptr failure;  // none: the write holds on
    const char* error;           // text key shown
    const char* saveLabel;
    bool saveEnabled;
    bool fieldsOpen;
    bool retrySameRequest;  // when saved again
  };
  // Wraps a failure code as the exception pointer that a held write is completed with.
  const auto failed = [](const char* code) {
    return std::make_exception_ptr(projects::ProjectFailure(code));
  };
  // The rows form three groups. Unknown outcomes lock the fields but leave saving on, refusals
  // open both, and a conflict or denial closes both. In the last group retrySameRequest is not
  // looked at, because the loop moves on before a second save.
  const Row rows[] = {
      {"transport failure: pending", std::make_exception_ptr(kit::TimeoutError()), "pending", "retryWrite",
       true, false, true},
      {"unknown code: pending", failed("projects.unavailable"), "pending", "retryWrite", true, false, true},
      {"invalid input: refused", failed("projects.invalid_input"), "invalid", "save", true, true, false},
      {"insufficient: refused", failed("materials.insufficient_quantity"), "insufficient", "save", true, true,
       false},
      {"unit locked: refused", failed("materials.unit_locked"), "unitLocked", "save", true, true, false},
      {"conflict: blocked", failed("projects.revision_conflict"), "changed", "save", false, false, false},
      {"denied: blocked", failed("projects.access_denied"), "denied", "save", false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh screen for each row, so the recorded calls start from zero and the counts 1 and 2
    // below hold.
    MaterialsScreens app;
    app.start();
    app.open(1);
    app.tap("delivery-" + materialUuidOf(1));
    // Editing: open fields, "Save".
    EXPECT_TRUE(app.fieldEnabled("quantity"));
    EXPECT_EQ(app.textAt("material-save"), materialsText("save"));
    app.type("quantity", "2,5");
    // Must be set up before the tap: the write then stays unanswered, and the locked state can be
    // seen until completeError ends it.
    kit::Completer<ProjectMaterialEventResult> held = app.materials->eventCommandResults.hold();
    app.tap("material-save");
    // Saving: fields locked, save and cancel disabled.
    EXPECT_FALSE(app.fieldEnabled("quantity"));
    EXPECT_FALSE(app.enabled("material-save"));
    EXPECT_FALSE(app.enabled("material-cancel"));
    held.completeError(row.failure);
    app.tester->pumpAndSettle();
    EXPECT_TRUE(app.editorOpen());
    EXPECT_EQ(app.textAt("material-write-error"), materialsText(row.error));
    EXPECT_EQ(app.textAt("material-save"), materialsText(row.saveLabel));
    EXPECT_EQ(app.enabled("material-save"), row.saveEnabled);
    EXPECT_EQ(app.fieldEnabled("quantity"), row.fieldsOpen);
    ASSERT_EQ(app.materials->eventCommandCalls.size(), 1u);
    // Conflict and denial stop here, since their Save is disabled and there is no second request
    // to compare.
    if (!row.saveEnabled) continue;
    // This answer only has to end the second call. The checks that follow read what was sent, not
    // what the editor shows afterwards.
    app.materials->eventCommandResults.fail(projects::ProjectFailure("projects.unavailable"));
    app.tap("material-save");
    ASSERT_EQ(app.materials->eventCommandCalls.size(), 2u);
    const auto& first = app.materials->eventCommandCalls[0];
    const auto& second = app.materials->eventCommandCalls[1];
    // Checks both directions: a retry must repeat the id, and a save after a refusal must carry a
    // different one. The payload is equal in both cases because the typed quantity did not change,
    // so the id alone separates the two.
    EXPECT_EQ(second.requestId == first.requestId, row.retrySameRequest);
    EXPECT_EQ(second.payload, first.payload);
  }
}

// Follows a delivery from the typed texts to the recorded command: spaces are trimmed, the comma
// becomes a point and blank notes are sent as null.
TEST(ProjectMaterialEditor, ADeliveryIsSentAsTypedAndClosesWithTheMaterial) {
  MaterialsScreens app;
  app.start();
  app.open(1);
  app.tap("delivery-" + materialUuidOf(1));
  app.type("quantity", " 2,5 ");
  app.type("happenedOn", "2026-11-20");
  app.type("notes", "  ");
  // The reply fits the request: 4 kg delivered plus 2.5 makes 6.5, and revision 4 follows the
  // expected 3. It also names the material the editor was opened for, without which the editor
  // would stay open as unconfirmed.
  app.materials->eventCommandResults.push(
      {revisionOf(materialOf(1, "10", "6.5"), 4), eventOf(9, "2.5", "delivery")});
  app.tap("material-save");
  EXPECT_FALSE(app.editorOpen());
  ASSERT_EQ(app.materials->eventCommandCalls.size(), 1u);
  const ProjectMaterialEventCommand& call = app.materials->eventCommandCalls[0];
  EXPECT_EQ(call.command, "delivery");
  // The revision of the material as it was opened, not the one in the reply.
  EXPECT_EQ(call.expectedRevision, 3);
  EXPECT_EQ(call.materialId, testing::materialIdOf(1));
  // A new delivery refers to no earlier event; a correction is the command that carries an event
  // id.
  EXPECT_FALSE(call.eventId);
  EXPECT_EQ(call.payload, (kit::Json{{"quantity", "2.5"}, {"happenedOn", "2026-11-20"}, {"notes", nullptr}}));
  EXPECT_FALSE(call.requestId.empty());
}

// The first reply agrees with itself, as its material and event both belong to material 3, but the
// editor was opened for material 1. Such a reply neither confirms nor refuses the write, so the
// editor offers the retry instead of closing.
TEST(ProjectMaterialEditor, AReplyForAnotherMaterialIsUnconfirmed) {
  MaterialsScreens app;
  app.start();
  app.open(1);
  app.tap("consumption-" + materialUuidOf(1));
  app.type("quantity", "1");
  app.materials->eventCommandResults.push({materialOf(3), eventOf(9, "1", "consumption", 3)});
  app.tap("material-save");
  EXPECT_TRUE(app.editorOpen());
  EXPECT_EQ(app.textAt("material-write-error"), materialsText("pending"));
  EXPECT_EQ(app.textAt("material-save"), materialsText("retryWrite"));
  // The proper answer to the retry: 1 kg consumed before plus 1 now gives 2, with 4 delivered and
  // revision 4.
  app.materials->eventCommandResults.push(
      {revisionOf(materialOf(1, "10", "4", "2"), 4), eventOf(9, "1", "consumption")});
  app.tap("material-save");
  EXPECT_FALSE(app.editorOpen());
  ASSERT_EQ(app.materials->eventCommandCalls.size(), 2u);
  // The same id on both calls marks the second as a repeat of the first, so the consumption is not
  // sent as a new request.
  EXPECT_EQ(app.materials->eventCommandCalls[1].requestId, app.materials->eventCommandCalls[0].requestId);
}

TEST(ProjectMaterialEditor, QuantityRules) {
  // Material 1: kg, delivered 4, consumed 1, available 3.
  const ProjectMaterial kg = materialOf(1);
  // Has the same totals as the kg material, 4 delivered and 1 consumed, so where the two give
  // different results for the same text, the unit is the cause.
  const ProjectMaterial pieces = materialOf(2, "10", "4", "1", "piece");
  struct Row {
    const char* name;
    const char* command;
    // Points at the locals above, which outlive the table.
    const ProjectMaterial* material;
    // Set for "correct" alone; its recorded quantity takes part in the limit.
    std::optional<ProjectMaterialEvent> event;
    const char* text;
    std::optional<std::string> error;
  };
  // With 3 available, a recorded consumption of 1 may be corrected up to 3 + 1 = 4, so "4" passes
  // and "4.1" does not. A delivery of 4 corrected to 0 would leave the 1 consumed uncovered, while
  // corrected to 1 it covers it exactly. "3.000001" is a readable quantity and fails on the
  // amount, whereas a seventh decimal fails as text.
  const Row rows[] = {
      {"a fractional piece delivery", "delivery", &pieces, std::nullopt, "2,5", "quantityInvalid"},
      {"a kg delivery with a comma", "delivery", &kg, std::nullopt, "2,5", std::nullopt},
      {"a zero delivery", "delivery", &kg, std::nullopt, "0", "quantityInvalid"},
      {"seven decimals", "delivery", &kg, std::nullopt, "1.0000001", "quantityInvalid"},
      {"thirteen integer digits", "delivery", &kg, std::nullopt, "1234567890123", "quantityInvalid"},
      {"consumption of all that is available", "consumption", &kg, std::nullopt, "3", std::nullopt},
      {"consumption above availability", "consumption", &kg, std::nullopt, "3.000001", "insufficient"},
      {"a consumption corrected up to available plus its own", "correct", &kg, eventOf(1, "1", "consumption"),
       "4", std::nullopt},
      {"a consumption corrected beyond that", "correct", &kg, eventOf(1, "1", "consumption"), "4.1",
       "insufficient"},
      {"a correction to zero", "correct", &kg, eventOf(1, "1", "consumption"), "0", std::nullopt},
      {"a delivery corrected to zero that consumption needs", "correct", &pieces,
       eventOf(1, "4", "delivery", 2), "0", "insufficient"},
      {"a delivery corrected down to what consumption leaves", "correct", &pieces,
       eventOf(1, "4", "delivery", 2), "1", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The unit comes from the row's material, so "2,5" is refused for pieces and accepted for kg.
    EXPECT_EQ(materialQuantityError(row.command, row.material->unitKey, *row.material, row.event, row.text),
              row.error);
  }
  // A delivery fully available may be corrected to zero.
  const ProjectMaterial untouched = materialOf(3, "10", "4", "0");
  // Here 4 are delivered and none consumed, so a delivery of 0 leaves nothing uncovered. The same
  // correction fails for the pieces above, because 1 of them is consumed.
  EXPECT_EQ(materialQuantityError("correct", "kg", untouched, eventOf(1, "4", "delivery", 3), "0"),
            std::nullopt);
}

// One filled input serves several commands, which shows that each payload takes its own fields and
// leaves the others out, even when they hold text.
TEST(ProjectMaterialEditor, PayloadsOfEachCommand) {
  MaterialEditorInput input{.name = "  Rura  ",
                            .requiredQuantity = "012,50",
                            .specification = " ",
                            .needOn = " 2026-12-01 ",
                            .notes = "",
                            .unit = "m",
                            .source = "own_stock",
                            .quantity = "0",
                            .happenedOn = "2026-11-20",
                            .reason = " Pomyłka "};
  // "012,50" becomes "12.5": the leading and trailing zeros go and the comma turns into a point.
  // The blank specification and the empty notes are both null, and the event fields (quantity, day
  // and reason) are absent.
  EXPECT_EQ(materialEditorPayload("create", input), (kit::Json{{"name", "Rura"},
                                                               {"requiredQuantity", "12.5"},
                                                               {"unitKey", "m"},
                                                               {"sourceKind", "own_stock"},
                                                               {"specification", nullptr},
                                                               {"needOn", "2026-12-01"},
                                                               {"notes", nullptr}}));
  // Zero is accepted here, since a correction may take a recorded quantity back entirely. The day
  // is filled in the input but is not part of a correction.
  EXPECT_EQ(materialEditorPayload("correct", input), (kit::Json{{"quantity", "0"}, {"reason", "Pomyłka"}}));
  // A command without fields sends an empty object, not null.
  EXPECT_EQ(materialEditorPayload("archive", input), kit::Json::object());
  EXPECT_THROW((void)materialEditorPayload("delivery", input), kit::FormatError);  // zero is no delivery
  // Changes the shared input, so it has to stay after the "create" check above, where 12.5 is
  // valid because the unit is "m".
  input.unit = "piece";
  EXPECT_THROW((void)materialEditorPayload("update", input), kit::FormatError);  // 12.5 pieces
}

TEST(ProjectMaterialEditor, FieldRulesNameTheFirstBrokenField) {
  struct Row {
    const char* name;
    const char* command;
    // The complete input with at most one field changed, so the reported field can only come from
    // that change.
    MaterialEditorInput input;
    std::optional<std::pair<std::string, std::string>> error;
  };
  // Valid for each command in the table: it fills the fields of a material, of an event and of a
  // correction together.
  const MaterialEditorInput good{.name = "Rura",
                                 .requiredQuantity = "3",
                                 .unit = "kg",
                                 .quantity = "1",
                                 .happenedOn = "2026-11-20",
                                 .reason = "Pomyłka"};
  // Edits a copy, so one row's change cannot reach another row.
  const auto with = [&](auto edit) {
    MaterialEditorInput in = good;
    edit(in);
    return in;
  };
  using Error = std::pair<std::string, std::string>;
  // The name limit is 240 letters, not bytes: "ł" takes two bytes in UTF-8, so the accepted name
  // of 240 letters is 480 bytes long. The blank date passes because that field is optional, while
  // 30 February has the right form but is no day.
  const Row rows[] = {
      {"a complete material", "create", good, std::nullopt},
      {"a blank name", "create", with([](auto& in) { in.name = "  "; }), Error{"name", "invalid"}},
      {"a name of 241 letters", "create", with([](auto& in) { in.name = std::string(241, 'a'); }),
       Error{"name", "invalid"}},
      {"a name of 240 letters ł", "create", with([](auto& in) {
         in.name.clear();
         for (int i = 0; i < 240; ++i) in.name += "ł";
       }),
       std::nullopt},
      {"no date needed", "update", with([](auto& in) { in.needOn = " "; }), std::nullopt},
      {"a date that is no day", "update", with([](auto& in) { in.needOn = "2026-02-30"; }),
       Error{"needOn", "invalid"}},
      {"a required quantity of zero", "update", with([](auto& in) { in.requiredQuantity = "0"; }),
       Error{"requiredQuantity", "quantityInvalid"}},
      {"a delivery without a day", "delivery", with([](auto& in) { in.happenedOn = ""; }),
       Error{"happenedOn", "invalid"}},
      {"a correction without a reason", "correct", with([](auto& in) { in.reason = " "; }),
       Error{"reason", "invalid"}},
      {"archive asks for nothing", "archive", with([](auto& in) { in.name = ""; }), std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // No material or event is passed, so these rows exercise the rules for the texts alone; limits
    // against the stock are tested in QuantityRules.
    EXPECT_EQ(materialEditorInputError(row.command, row.input, std::nullopt, std::nullopt), row.error);
  }
}

// The editor asks for the right of its own command, whoever opened it.
TEST(ProjectMaterialEditor, ArchivingNeedsTheArchiveRightAndEveryOtherCommandTheManageRight) {
  // The editor is opened directly on an empty page, without the section and its buttons, so the
  // result shows the editor's own check of the right.
  struct Row {
    const char* name;
    std::set<std::string> granted;
    const char* command;
    bool save;
  };
  const Row rows[] = {
      {"archive with the archive right", {"projects.view", "projects.archive"}, "archive", true},
      {"archive with the manage right only", {"projects.view", "projects.manage"}, "archive", false},
      {"restore with the archive right", {"projects.view", "projects.archive"}, "restore", true},
      {"an update with the archive right only", {"projects.view", "projects.archive"}, "update", false},
      {"an update with the manage right", {"projects.view", "projects.manage"}, "update", true},
      {"a delivery with the manage right", {"projects.view", "projects.manage"}, "delivery", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testing::FinanceTestSources sources;
    kit::ui::WidgetTester tester(
        kit::ui::WidgetTester::Options{.surfaceSize = {1200, 1600}, .overrides = sources.overrides()});
    // A member holds just what the row grants. With the owner role the rows expecting a disabled
    // Save could not hold, as an owner has the rights without grants.
    tester.container()
        .read(sources.context.notifier())
        ->setState(projects::testing::projectContext("member"));
    tester.container().read(sources.keys.notifier())->setState(row.granted);
    tester.pump();
    // Set when the home page is built and used to open the dialog. It points into the mounted
    // page, so it is valid only while that page stays up.
    kit::ui::BuildContext* home = nullptr;
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [&home](kit::ui::BuildContext& c) -> WidgetPtr {
          home = &c;
          return make<material::Scaffold>(material::ScaffoldOptions{});
        }}));
    tester.pumpAndSettle();
    ASSERT_NE(home, nullptr);
    // The future is answered when the dialog closes, which this test never does, so it is started
    // on its own instead of being awaited.
    kit::spawn(
        showProjectMaterialEditor(*home, MaterialEditorOptions{.scope = readScopeRecord(tester.container()),
                                                               .projectId = testing::projectOneId(),
                                                               .command = row.command,
                                                               .material = materialOf(1)}));
    tester.pumpAndSettle();
    // The editor opens even without the right; what the missing right takes away is Save.
    ASSERT_TRUE(tester.exists(find::semanticsId("material-editor")));
    // Save follows the right and not the state of the fields: the delivery row has no quantity
    // typed yet and still expects it enabled.
    EXPECT_EQ(tester.isEnabled(find::byKey(Key("material-save"))), row.save);
  }
}

TEST(ProjectMaterialsSection, ManageAndArchiveRightsAreSeparate) {
  struct Row {
    const char* name;
    const char* role;
    std::set<std::string> granted;
    // False stands for a project that can no longer be changed. It overrides the role: the owner
    // loses both rights in that row.
    bool editable;
    bool manage;
    bool archive;
  };
  // The two member rows with one write right each cross over: manage does not bring archive, and
  // archive does not bring manage.
  const Row rows[] = {
      {"owner", "owner", {}, true, true, true},
      {"owner of an archived project", "owner", {}, false, false, false},
      {"member who may manage", "member", {"projects.view", "projects.manage"}, true, true, false},
      {"member who may archive", "member", {"projects.view", "projects.archive"}, true, false, true},
      {"member who may see", "member", {"projects.view"}, true, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MaterialsScreens app;
    app.start(row.editable, row.role, row.granted);
    EXPECT_EQ(app.enabled("material-add"), row.manage);
    EXPECT_TRUE(app.enabled("material-export-purchases"));  // the download needs no write right
    app.open(1);
    EXPECT_EQ(app.enabled("material-edit-" + materialUuidOf(1)), row.manage);
    EXPECT_EQ(app.enabled("delivery-" + materialUuidOf(1)), row.manage);
    EXPECT_EQ(app.enabled("material-archive-" + materialUuidOf(1)), row.archive);
    // The archived material offers only "Restore".
    app.tap("material-archived-filter");
    // Material 2 is listed only once the filter above includes archived ones, so the order of
    // these two steps matters.
    app.open(2);
    EXPECT_FALSE(app.has("delivery-" + materialUuidOf(2)));
    EXPECT_FALSE(app.has("material-edit-" + materialUuidOf(2)));
    // Restoring asks for the archive right, the same as archiving does; the manage right is not
    // enough.
    EXPECT_EQ(app.enabled("material-restore-" + materialUuidOf(2)), row.archive);
  }
}

TEST(ProjectMaterialsSection, QuantitiesReadWithTheLanguagesDecimalSeparator) {
  struct Row {
    const char* language;
    const char* title;
    const char* delivered;
  };
  const Row rows[] = {{"pl", "Kabel YDY 1 · 10,25 kg", "Dostarczono: 4,5 kg"},
                      {"de", "Kabel YDY 1 · 10,25 kg", "Geliefert: 4,5 kg"},
                      {"en", "Kabel YDY 1 · 10.25 kg", "Delivered: 4.5 kg"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.language);
    MaterialsScreens app;
    app.language = row.language;
    // The default page function would answer with 10 kg and 4 kg, which have no decimals to show,
    // so it gives way to the scripted page.
    app.materials->pages = nullptr;
    app.materials->listResults.fallback =
        ProjectMaterialPage({materialOf(1, "10.25", "4.5", "1")}, std::nullopt);
    app.start();
    // The title is passed because the default one says "10 kg". Finding the tile by it also checks
    // the separator in the title, and the next line checks it in the totals.
    app.open(1, row.title);
    EXPECT_EQ(app.textAt("material-delivered-" + materialUuidOf(1)), row.delivered);
  }
}

TEST(ProjectMaterialsSection, ToPurchaseTurnsOffArchivedAndStartsAgain) {
  MaterialsScreens app;
  // Three answers chosen by the query: nothing to purchase, the second page for a cursor,
  // otherwise a first page that ends with a cursor at material 1. The purchase case comes first,
  // so it is empty whatever else the query says.
  app.materials->pages = [](const ProjectMaterialListQuery& query) {
    if (query.purchaseOnly)
      return kit::Future<ProjectMaterialPage>::ready(ProjectMaterialPage({}, std::nullopt));
    if (query.afterId)
      return kit::Future<ProjectMaterialPage>::ready(ProjectMaterialPage({materialOf(3)}, std::nullopt));
    return kit::Future<ProjectMaterialPage>::ready(
        ProjectMaterialPage({materialOf(1)}, testing::materialIdOf(1)));
  };
  app.start();
  app.tap("material-archived-filter");
  ASSERT_FALSE(app.materials->listCalls.empty());
  EXPECT_TRUE(app.materials->listCalls.back().includeArchived);
  app.tap("materials-more");
  EXPECT_EQ(app.materials->listCalls.back().afterId, testing::materialIdOf(1));
  // Material 3 is on the second page, so opening it shows that the loaded page joined the list.
  app.open(3);
  EXPECT_TRUE(app.has("delivery-" + materialUuidOf(3)));
  app.tap("material-purchase-filter");
  const ProjectMaterialListQuery& last = app.materials->listCalls.back();
  EXPECT_TRUE(last.purchaseOnly);
  // The archived filter was on until now; choosing purchases switches it off in the query and, as
  // checked below, disables it.
  EXPECT_FALSE(last.includeArchived);
  // The cursor belonged to the earlier filter, so the new query begins at the first page.
  EXPECT_FALSE(last.afterId);
  EXPECT_FALSE(app.enabled("material-archived-filter"));
  EXPECT_TRUE(app.shows(materialsText("empty")));
  EXPECT_FALSE(app.has("materials-more"));
}

TEST(ProjectMaterialsSection, ActivityPagesFollowTheirCursors) {
  MaterialsScreens app;
  // Pushed answers are used in order: the first page carries event 1 as its cursor, and the second
  // has none, which removes the "more" button.
  app.materials->eventsResults.push(
      ProjectMaterialEventPage({eventOf(1, "2", "delivery")}, testing::eventIdOf(1)));
  app.materials->eventsResults.push(ProjectMaterialEventPage({eventOf(2, "1", "consumption")}, std::nullopt));
  // One history entry whose snapshot is material 1 at the same revision as the entry.
  const auto entry = [](int revision, const char* command) {
    return kit::Json{
        {"revision", revision},
        {"command", command},
        {"snapshot", kit::testing::jsonWith(testing::materialJson(1), {"revision"}, kit::Json(revision))},
        {"createdAt", "2026-11-02T09:30:00Z"}};
  };
  // The history cursor is a revision: the first page holds 3 and 2 and continues from 2, and the
  // second holds 1 and ends.
  app.materials->historyResults.push(
      ProjectMaterialHistoryPage(2, {entry(3, "delivery"), entry(2, "update")}));
  app.materials->historyResults.push(ProjectMaterialHistoryPage(std::nullopt, {entry(1, "create")}));
  app.start();
  app.open(1);
  ASSERT_EQ(app.materials->eventsCalls.size(), 1u);
  // The first read asks without a cursor; the next one sends the cursor that came with the page.
  EXPECT_FALSE(app.materials->eventsCalls[0]);
  EXPECT_TRUE(app.has("material-event-" + eventUuidOf(1)));
  app.tap("material-events-more");
  ASSERT_EQ(app.materials->eventsCalls.size(), 2u);
  EXPECT_EQ(app.materials->eventsCalls[1], testing::eventIdOf(1));
  EXPECT_TRUE(app.has("material-event-" + eventUuidOf(2)));
  EXPECT_FALSE(app.has("material-events-more"));
  ASSERT_TRUE(app.tester->tap(find::semanticsId("material-activity-history")));
  // This tap goes to the tester directly by semantics id, so the settling is done here by hand.
  app.tester->pumpAndSettle();
  EXPECT_TRUE(app.shows(materialsText("revision") + " 3 · " + materialsText("delivery")));
  app.tap("material-history-more");
  ASSERT_EQ(app.materials->historyCalls.size(), 2u);
  EXPECT_FALSE(app.materials->historyCalls[0]);
  EXPECT_EQ(app.materials->historyCalls[1], 2);
  EXPECT_TRUE(app.shows(materialsText("revision") + " 1 · " + materialsText("create")));
}

TEST(ProjectMaterialsSection, ADeliveryReloadsTheListTheActivityAndThePurchaseList) {
  MaterialsScreens app;
  app.start();
  app.open(1);
  // Counted after opening the tile, as opening already reads the activity. Any growth from here on
  // comes from the delivery.
  const std::size_t lists = app.materials->listCalls.size();
  const std::size_t events = app.materials->eventsCalls.size();
  app.tap("delivery-" + materialUuidOf(1));
  app.type("quantity", "1");
  // 4 kg delivered plus 1 gives the 5 of the reply.
  app.materials->eventCommandResults.push(
      {revisionOf(materialOf(1, "10", "5"), 4), eventOf(9, "1", "delivery")});
  app.tap("material-save");
  EXPECT_FALSE(app.editorOpen());
  EXPECT_GT(app.materials->listCalls.size(), lists);
  EXPECT_GT(app.materials->eventsCalls.size(), events);
  // The purchase list is read afresh too: the next export calls the store again.
  const std::size_t before = app.materials->listCalls.size();
  // The count above was taken anew after the reload, so the growth checked next belongs to the
  // export.
  app.tap("material-export-purchases");
  EXPECT_GT(app.materials->listCalls.size(), before);
  EXPECT_TRUE(app.materials->listCalls.back().purchaseOnly);
}

// While the list is read again after a delivery, the opened material stays open with its actions, and
// then shows its new totals.
TEST(ProjectMaterialsSection, AReloadKeepsTheOpenedMaterialOpen) {
  MaterialsScreens app;
  app.materials->pages = nullptr;
  app.materials->listResults.fallback = ProjectMaterialPage({materialOf(1)}, std::nullopt);
  app.start();
  app.open(1);
  const std::string id = materialUuidOf(1);
  EXPECT_EQ(app.textAt("material-delivered-" + id), materialsText("delivered") + ": 4 kg");
  app.tap("delivery-" + id);
  app.type("quantity", "1");
  app.materials->eventCommandResults.push(
      {revisionOf(materialOf(1, "10", "5"), 4), eventOf(9, "1", "delivery")});
  // Holds the next list read before the save is tapped, so the reload caused by the delivery stops
  // halfway and the section can be checked while its page is missing.
  kit::Completer<ProjectMaterialPage> reading = app.materials->listResults.hold();
  app.tap("material-save");
  // The editor closes on the reply to the write and does not wait for the list to be read.
  EXPECT_FALSE(app.editorOpen());
  EXPECT_TRUE(app.has("delivery-" + id));  // still open while the page is read
  // The page now brings the new totals, so the delivered text moves from 4 kg to 5 kg.
  reading.complete(ProjectMaterialPage({revisionOf(materialOf(1, "10", "5"), 4)}, std::nullopt));
  app.tester->pumpAndSettle();
  EXPECT_TRUE(app.has("delivery-" + id));
  EXPECT_EQ(app.textAt("material-delivered-" + id), materialsText("delivered") + ": 5 kg");
}

TEST(ProjectMaterialsSection, ACorrectionOpensWithTheEventAndTheFreshMaterial) {
  MaterialsScreens app;
  app.materials->eventsResults.fallback =
      ProjectMaterialEventPage({eventOf(1, "2", "consumption")}, std::nullopt);
  // The list still holds revision 3 while a single read gives 5. The expected revision 5 checked
  // below therefore proves that the correction opens with the freshly read material.
  app.materials->getResults.fallback = revisionOf(materialOf(1), 5);
  app.start();
  app.open(1);
  app.tap("material-correct-" + eventUuidOf(1));
  ASSERT_TRUE(app.editorOpen());
  // Only the reason is typed: the quantity "2" in the payload comes from the event. It is within
  // the limit, 3 available plus its own 2.
  app.type("reason", "Pomyłka");
  app.materials->eventCommandResults.push(
      {revisionOf(materialOf(1), 6),
       ProjectMaterialEvent::fromJson(testing::materialEventJson(1, 1, "2", "consumption", 2))});
  app.tap("material-save");
  ASSERT_EQ(app.materials->eventCommandCalls.size(), 1u);
  EXPECT_EQ(app.materials->eventCommandCalls[0].eventId, testing::eventIdOf(1));
  EXPECT_EQ(app.materials->eventCommandCalls[0].expectedRevision, 5);
  EXPECT_EQ(app.materials->eventCommandCalls[0].payload,
            (kit::Json{{"quantity", "2"}, {"reason", "Pomyłka"}}));
  EXPECT_FALSE(app.editorOpen());
}

TEST(ProjectMaterialsSection, AnArchivedMaterialsEventsCannotBeCorrected) {
  MaterialsScreens app;
  // The correction uses the separately read material, so that read has to be archived too, not
  // just the listed tile.
  app.materials->getResults.fallback = archivedOf(2);
  app.materials->eventsResults.fallback =
      ProjectMaterialEventPage({eventOf(1, "2", "delivery", 2)}, std::nullopt);
  app.start();
  app.tap("material-archived-filter");
  app.open(2);
  // The activity of an archived material stays readable; only the correction is switched off.
  // Without this check the next one would say nothing about an existing event.
  ASSERT_TRUE(app.has("material-event-" + eventUuidOf(1)));
  EXPECT_FALSE(app.enabled("material-correct-" + eventUuidOf(1)));
}

TEST(ProjectMaterialsSection, AnotherOrganizationTakesTheEditorAndItsLateSave) {
  MaterialsScreens app;
  app.start();
  app.open(1);
  app.tap("delivery-" + materialUuidOf(1));
  app.type("quantity", "1");
  // The write is still unanswered when the organization changes, so its reply arrives after the
  // editor has gone.
  kit::Completer<ProjectMaterialEventResult> held = app.materials->eventCommandResults.hold();
  app.tap("material-save");
  kit::ProviderContainer& container = app.tester->container();
  // Another organization closes the editor at once, even in the saving state, where its own Cancel
  // is disabled.
  container.read(app.context.notifier())
      ->setState(projects::testing::projectContext("owner", projects::testing::kOtherOrg));
  app.tester->pumpAndSettle();
  EXPECT_FALSE(app.editorOpen());
  // Back in the first organization under a new scope, a list is being watched.
  container.read(app.context.notifier())->setState(projects::testing::projectContext("owner"));
  app.tester->pumpAndSettle();
  const ProjectScope now = readScopeRecord(container);
  // Returning to the same organization gives a new scope, not the old one again. If the two were
  // equal, the late reply would belong to the current screen and the test would prove nothing.
  ASSERT_NE(now, app.scope);
  // Keeps a list of the new scope in use until the test ends, so a reload wrongly aimed at it
  // would show up as another call. The subscription has to stay alive for that.
  auto watching = container.listen(
      projectMaterialsProvider({.projectId = testing::projectOneId(), .scope = now}), [](auto*, auto&) {});
  app.tester->pumpAndSettle();
  // Taken after the new list has settled, so its first read is not counted against the late reply.
  const std::size_t lists = app.materials->listCalls.size();
  held.complete({revisionOf(materialOf(1, "10", "5"), 4), eventOf(9, "1", "delivery")});
  app.tester->pumpAndSettle();
  EXPECT_EQ(app.materials->listCalls.size(), lists);  // the late save reloads nothing
}

// Lets a test change the project while the scope and the page stay the same, which
// MaterialsScreens cannot do because it fixes the project in start().
const kit::StateProvider<ProjectId> shownProjectProvider = kit::StateProvider<ProjectId>([](kit::Ref&) {
                                                             return testing::projectOneId();
                                                           }).named("shownProjectProvider");

// The section for the project the test chooses, under one scope.
class ChosenProjectSection final : public kit::ui::ConsumerWidget {
 public:
  explicit ChosenProjectSection(ProjectScope scope) : scope(std::move(scope)) {}
  // Watching the provider rebuilds the section with the new project id in the same place, without
  // replacing the page around it.
  WidgetPtr build(kit::ui::BuildContext&, kit::ui::WidgetRef& ref) const override {
    return make<ProjectMaterialsSection>(scope, ref.watch(shownProjectProvider), true);
  }
  const ProjectScope scope;
};

TEST(ProjectMaterialsSection, AnotherProjectTakesAwayTheDialogsItOpened) {
  testing::FinanceTestSources sources;
  sources.materials->listResults.fallback = ProjectMaterialPage({materialOf(1)}, std::nullopt);
  kit::ui::WidgetTester tester(
      kit::ui::WidgetTester::Options{.surfaceSize = {1200, 2400}, .overrides = sources.overrides()});
  tester.container().read(sources.context.notifier())->setState(projects::testing::projectContext("owner"));
  tester.pump();
  const ProjectScope scope = readScopeRecord(tester.container());
  tester.pumpWidget(make<material::MaterialApp>(
      material::MaterialAppOptions{.home = [scope](kit::ui::BuildContext&) -> WidgetPtr {
        return make<material::Scaffold>(material::ScaffoldOptions{
            .body = make<kit::ui::SingleChildScrollView>(make<ChosenProjectSection>(scope))});
      }}));
  tester.pumpAndSettle();
  ASSERT_TRUE(tester.tap(find::byKey(Key("material-add"))));
  tester.pumpAndSettle();
  // Makes the draft differ from its start, so Cancel opens the discard question instead of closing
  // the editor.
  ASSERT_TRUE(tester.enterText(find::semanticsId("material-name"), "Rura"));
  tester.pump();
  ASSERT_TRUE(tester.tap(find::byKey(Key("material-cancel"))));  // the discard question, opened from it
  tester.pumpAndSettle();
  ASSERT_TRUE(tester.exists(find::byKey(Key("material-discard-confirm"))));
  // Two routes are open at this point, the editor and the question above it. Both belong to the
  // old project and both must go, though nobody answered the question.
  tester.container().read(shownProjectProvider.notifier())->setState(testing::projectIdOf(2));
  tester.pumpAndSettle();
  EXPECT_FALSE(tester.exists(find::byKey(Key("material-discard-confirm"))));
  EXPECT_FALSE(tester.exists(find::semanticsId("material-editor")));
  EXPECT_TRUE(tester.exists(find::byKey(Key("project-materials"))));  // the page underneath stays
}

TEST(ProjectMaterialsSection, ClosingAskedOnlyForAChangedDraft) {
  MaterialsScreens app;
  app.start();
  app.tap("material-add");
  ASSERT_TRUE(app.editorOpen());
  app.tap("material-cancel");
  EXPECT_FALSE(app.editorOpen());  // untouched: no question
  app.tap("material-add");
  app.type("name", "Rura");
  app.tap("material-cancel");
  EXPECT_TRUE(app.has("material-discard-confirm"));
  // Declining keeps the editor open, and since the draft is still changed, the next Cancel asks
  // again.
  app.tap("material-discard-cancel");
  EXPECT_TRUE(app.editorOpen());
  app.tap("material-cancel");
  app.tap("material-discard-confirm");
  EXPECT_FALSE(app.editorOpen());
  // Neither the untouched editor nor the discarded draft sent a write.
  EXPECT_TRUE(app.materials->commandCalls.empty());
  // Nothing typed, but an unconfirmed archive: closing asks too.
  app.open(1);
  app.tap("material-archive-" + materialUuidOf(1));
  // A timeout leaves the outcome unknown, so the editor holds a request that can still be
  // repeated.
  app.materials->commandResults.fail(kit::TimeoutError());
  app.tap("material-save");
  ASSERT_EQ(app.materials->commandCalls.size(), 1u);
  EXPECT_EQ(app.materials->commandCalls[0].payload, kit::Json::object());
  EXPECT_EQ(app.materials->commandCalls[0].expectedRevision, 3);
  app.tap("material-cancel");
  // Closing now would give up the retry of that same request, so the question appears although no
  // field was changed.
  EXPECT_TRUE(app.has("material-discard-confirm"));
}

TEST(ProjectMaterialsSection, TheExportSavesOrSaysWhy) {
  struct Row {
    const char* name;
    // Replaces the answers of the fake store for the export.
    std::function<void(testing::FakeProjectMaterialStore&)> script;
    std::optional<std::string> error;
    bool saved;
  };
  // Of the two failures, a denial has its own text, while a page that cannot be read gets the
  // general export text. An empty list is no failure of the store, yet it saves nothing and says
  // so.
  const Row rows[] = {
      {"a list",
       [](auto& s) {
         s.pages = [](const auto&) {
           return kit::Future<ProjectMaterialPage>::ready(ProjectMaterialPage({materialOf(1)}, std::nullopt));
         };
       },
       std::nullopt, true},
      {"nothing to purchase",
       [](auto& s) {
         s.pages = [](const auto&) {
           return kit::Future<ProjectMaterialPage>::ready(ProjectMaterialPage({}, std::nullopt));
         };
       },
       "purchaseEmpty", false},
      {"denied",
       [](auto& s) {
         s.pages = [](const auto&) {
           return kit::Future<ProjectMaterialPage>::failed(
               std::make_exception_ptr(projects::ProjectFailure("projects.access_denied")));
         };
       },
       "denied", false},
      {"an unreadable page",
       [](auto& s) {
         s.pages = [](const auto&) {
           return kit::Future<ProjectMaterialPage>::failed(
               std::make_exception_ptr(kit::FormatError("Invalid material page")));
         };
       },
       "exportFailed", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MaterialsScreens app;
    app.start();
    // Runs after start(), so the section has already loaded its usual list and the script meets
    // the read made for the export.
    row.script(*app.materials);
    app.tap("material-export-purchases");
    // Counts the saver's calls: one for a list, none in the other rows, so an empty list does not
    // produce an empty download.
    EXPECT_EQ(app.saved.size(), row.saved ? 1u : 0u);
    EXPECT_EQ(app.has("material-export-error"), row.error.has_value());
    if (row.error) EXPECT_EQ(app.textAt("material-export-error"), materialsText(*row.error));
    // The button is usable again after each outcome, so a failed export can be tried once more
    // without reopening the section.
    EXPECT_TRUE(app.enabled("material-export-purchases"));
  }
}

}  // namespace
}  // namespace talvaris::project_finance
