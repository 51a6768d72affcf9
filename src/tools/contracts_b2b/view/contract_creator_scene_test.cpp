// The guided creator on screen over an engine that answers at once: one owner hides the owner picker, the
// type suggestion waits for a description that is not blank, the form and the preview stand side by side
// from 650 wide and switch below, the pop guard holds while the description is unsaved, and a repeat group
// stops adding at 100 items.
#include "src/tools/contracts_b2b/view/contract_creator_scene.h"

#include <gtest/gtest.h>

#include "kit/async/future.h"
#include "kit/async/helpers.h"
#include "kit/json/document.h"
#include "kit/text/uuid_text.h"
#include "kit/ui/element.h"
#include "kit/ui/focus.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/core/app_settings_providers.h"
#include "src/tools/contracts_b2b/contract_test_support.h"
#include "src/tools/contracts_b2b/creator_model.h"
#include "src/tools/contracts_b2b/view/testing/creator_scene_world.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::contracts_b2b {
namespace {

using kit::Json;
using kit::ui::Key;
using kit::ui::find::byKey;

using namespace testing;

// The type of the second argument picks the overload: a count of items comes here, a SceneSetup
// goes to the one called inside, so the call does not recurse. Without a count the draft holds one
// item.
std::unique_ptr<kit::ui::WidgetTester> showScene(double width, std::size_t items = 1) {
  return showScene(width, SceneSetup{.items = items});
}

// Reads whether the first button under the key has a press callback. Matches that are not buttons
// are passed over, and a key that is not on screen gives false as well, so a false alone does not
// tell a closed button from an absent one. Use pressable() where absence has to fail the test.
bool enabled(kit::ui::WidgetTester& tester, const std::string& key) {
  for (kit::ui::Element* element : tester.findAll(byKey(Key(key)))) {
    if (const auto* button = dynamic_cast<const kit::ui::material::ButtonWidget*>(&element->widget()))
      return static_cast<bool>(button->options.onPressed);
  }
  return false;
}

// The button whose semantics identifier is `id` can be pressed.
bool pressable(kit::ui::WidgetTester& tester, const std::string& id) {
  // Matches on the semantics identifier instead of the widget key, for buttons that the tests know
  // by that name.
  const auto buttons =
      tester.findAll(kit::ui::find::byPredicate("button " + id, [id](const kit::ui::Element& e) {
        const auto* button = dynamic_cast<const kit::ui::material::ButtonWidget*>(&e.widget());
        return button != nullptr && button->options.semanticsIdentifier == id;
      }));
  // ADD_FAILURE records the failure and goes on, so the emptiness check in the return is still
  // needed before buttons[0] is read.
  if (buttons.empty()) ADD_FAILURE() << "no button " << id;
  return !buttons.empty() &&
         dynamic_cast<const kit::ui::material::ButtonWidget&>(buttons[0]->widget()).enabled();
}

// The drop-down keyed `key`, or null.
const kit::ui::material::DropdownButton<std::string>* dropdownOf(kit::ui::WidgetTester& tester,
                                                                 const std::string& key) {
  // The chosen value is part of the key in this scene ("mode:draft", "scope:person:u-1"), so
  // finding a drop-down also proves what is selected in it. After a pump the tests look it up
  // again, because a rebuild may have put another widget in its place.
  for (kit::ui::Element* element : tester.findAll(byKey(Key(key)))) {
    if (const auto* dropdown =
            dynamic_cast<const kit::ui::material::DropdownButton<std::string>*>(&element->widget()))
      return dropdown;
  }
  return nullptr;
}

// Null means that no text field with this key is built at the moment, which the tests use to check
// that a question is hidden. Fields are keyed by their path, their row's id or a fixed name.
const kit::ui::material::TextField* textFieldOf(kit::ui::WidgetTester& tester, const std::string& key) {
  for (kit::ui::Element* element : tester.findAll(byKey(Key(key)))) {
    if (const auto* field = dynamic_cast<const kit::ui::material::TextField*>(&element->widget()))
      return field;
  }
  return nullptr;
}

// Presses the enabled button whose semantics identifier is `id` and lets its work finish.
void enabledButton(kit::ui::WidgetTester& tester, const std::string& id) {
  // Only the first match is pressed, and the function returns right after the pump: the press may
  // have rebuilt the tree, so the remaining elements of this list are not used again.
  for (kit::ui::Element* element :
       tester.findAll(kit::ui::find::byPredicate("button " + id, [id](const kit::ui::Element& e) {
         const auto* button = dynamic_cast<const kit::ui::material::ButtonWidget*>(&e.widget());
         return button != nullptr && button->options.semanticsIdentifier == id;
       }))) {
    const auto& button = dynamic_cast<const kit::ui::material::ButtonWidget&>(element->widget());
    // A fatal assertion leaves only this helper, not the test that called it. The test goes on and
    // its own checks then run on a screen where nothing was pressed.
    ASSERT_TRUE(button.enabled()) << id;
    button.options.onPressed();
    tester.pumpAndSettle();
    return;
  }
  ADD_FAILURE() << "no button " << id;
}

// Takes the scene from the start screen to the document screen, which has to happen before any
// check on the form, preview, mode or export. It returns void because ASSERT_TRUE needs that, and
// a failure here is recorded but does not stop the calling test.
void startDraft(kit::ui::WidgetTester& tester) {
  ASSERT_TRUE(testing::startCreatorDraft(tester));
}

TEST(ContractCreatorSceneView, OneOwnerHidesThePickerAndTheSuggestionWaitsForText) {
  auto tester = showScene(900);
  EXPECT_FALSE(tester->exists(byKey(Key("scope:person:u-1")))) << "the other owner is not enabled";
  EXPECT_FALSE(enabled(*tester, "creator-suggest-type"));
  // Three spaces are the case between no text and real text: the suggestion still counts them as
  // blank, while the flow already counts them as an unsaved change. The two rules must not share
  // one test of emptiness.
  flowOf(*tester).setDescription("   ");
  tester->pumpAndSettle();
  EXPECT_FALSE(enabled(*tester, "creator-suggest-type"));
  EXPECT_TRUE(flowOf(*tester).unsaved()) << "typing before a draft exists makes leaving ask";
  flowOf(*tester).setDescription("Najem lokalu");
  tester->pumpAndSettle();
  EXPECT_TRUE(enabled(*tester, "creator-suggest-type"));
}

TEST(ContractCreatorSceneView, FormAndPreviewSideBySideFrom650) {
  // The two widths stand on either side of the limit: 650 is the first that fits both parts, 649
  // the last that does not.
  for (const double width : {650.0, 649.0}) {
    SCOPED_TRACE(width);
    // The scene's column stands inside the tester's surface: its own width is the surface's.
    auto tester = showScene(width);
    startDraft(*tester);
    // The pane switch exists only in the narrow layout. At 649 the form is the pane shown first,
    // so the preview is not built at all; at 650 the preview is there and the switch is gone.
    EXPECT_EQ(tester->exists(byKey(Key("creator-pane-form"))), width < 650);
    EXPECT_TRUE(tester->exists(byKey(Key("creator-preview"))) == (width >= 650));
  }
}

TEST(ContractCreatorSceneView, ARepeatGroupAddsUpTo100Items) {
  // With 99 items one more may be added, which makes 100; with 100 the button is closed. The 99
  // case also proves that the key is right, since enabled() would give false for a missing button
  // too.
  for (const std::size_t items : {std::size_t{99}, std::size_t{100}}) {
    SCOPED_TRACE(items);
    auto tester = showScene(900, items);
    startDraft(*tester);
    flowOf(*tester).setAdvanced(true);
    tester->pumpAndSettle();
    EXPECT_EQ(enabled(*tester, "add:/subject/items"), items < 100);
  }
}

// Builds one owner as the scene's host lists it. "enabled" decides whether the owner can be
// chosen, "canManage" whether its documents can be edited; the two are independent, and the tests
// vary them separately.
Json sceneScope(const char* kind, const char* id, const char* name, bool enabled, bool canManage) {
  return Json{{"kind", kind}, {"id", id}, {"name", name}, {"enabled", enabled}, {"canManage", canManage}};
}

// Two enabled owners show the picker with every owner (a disabled one listed, not choosable); a choice
// selects that owner; while a document is open the picker shows and cannot change the owner.
TEST(ContractCreatorSceneView, TheOwnerPickerChoosesBeforeADocumentOpens) {
  SceneSetup setup{.scopes = Json::array({sceneScope("person", "u-1", "", true, true),
                                          sceneScope("organization", "o-1", "Serwis Termo", true, true),
                                          sceneScope("organization", "o-2", "Archiwum", false, true)})};
  auto tester = showScene(900, setup);
  // The key carries the chosen owner's kind and id, so this lookup fails unless the personal owner
  // is the one selected at the start.
  const auto* picker = dropdownOf(*tester, "scope:person:u-1");
  ASSERT_NE(picker, nullptr) << "two enabled owners show the picker, the personal one chosen";
  std::vector<std::tuple<std::string, std::string, bool>> items;
  // Value, label and enabled flag are compared together and in order. The value is "kind:id", the
  // same text that onChanged takes, and the personal owner is listed as "Personal".
  for (const auto& item : picker->options.items) items.emplace_back(item.value, item.label, item.enabled);
  const std::vector<std::tuple<std::string, std::string, bool>> expected = {
      {"person:u-1", "Personal", true},
      {"organization:o-1", "Serwis Termo", true},
      {"organization:o-2", "Archiwum", false}};
  EXPECT_EQ(items, expected);
  ASSERT_TRUE(picker->options.onChanged);
  // Calls the callback directly instead of opening the menu. It is checked first because a
  // drop-down that may not change holds none, as the last check of this test shows.
  picker->options.onChanged("organization:o-1");
  tester->pumpAndSettle();
  ASSERT_NE(dropdownOf(*tester, "scope:organization:o-1"), nullptr);
  EXPECT_EQ((*flowOf(*tester).scope())["id"], Json("o-1"));
  startDraft(*tester);
  // Looked up again after the draft has started, since the earlier pointer belongs to the screen
  // before the rebuild.
  picker = dropdownOf(*tester, "scope:organization:o-1");
  ASSERT_NE(picker, nullptr) << "the owner shows beside an open document";
  EXPECT_FALSE(picker->options.onChanged) << "no owner change while a document is open";
}

// An owner the person may only read: the read-only line, and the description, start, interpret, copy,
// export preparation, restore and mode are closed, on the start screen and on a document opened from the
// list.
TEST(ContractCreatorSceneView, AReadOnlyOwnerEditsNothing) {
  // The run with canManage true is the control: the same steps leave every checked control open,
  // so in the other run it is canManage alone that closes them.
  for (const bool canManage : {true, false}) {
    SCOPED_TRACE(canManage);
    SceneSetup setup{.scopes =
                         Json::array({sceneScope("person", "u-1", "", true, true),
                                      sceneScope("organization", "o-1", "Serwis Termo", true, canManage)})};
    auto tester = showScene(900, setup);
    // The personal owner, which may be managed, is selected first. The organization has to be
    // chosen before a document opens, because the picker is closed from then on.
    dropdownOf(*tester, "scope:person:u-1")->options.onChanged("organization:o-1");
    tester->pumpAndSettle();
    EXPECT_EQ(tester->exists(byKey(Key("creator-read-only"))), !canManage);
    EXPECT_EQ(textFieldOf(*tester, "creator-description")->options.enabled, canManage);
    EXPECT_EQ(pressable(*tester, "creator-start"), canManage);
    // The order matters: list() fills documents(), load() needs an entry from it, and history()
    // works on the loaded document. Each action is only started by spawn, so each needs its own
    // pump to finish before the next one relies on its result.
    kit::spawn(flowOf(*tester).run([&] { return flowOf(*tester).list(); }));
    tester->pumpAndSettle();
    ASSERT_EQ(flowOf(*tester).documents().size(), 1u);
    // A copy held in this scope, because the lambda below refers to it by reference while the load
    // runs, and the pump that finishes the load comes before the scope ends.
    const Json listed = flowOf(*tester).documents().front();
    kit::spawn(flowOf(*tester).run([&] { return flowOf(*tester).load(listed); }));
    tester->pumpAndSettle();
    kit::spawn(flowOf(*tester).run([&] { return flowOf(*tester).history(); }));
    tester->pumpAndSettle();
    ASSERT_TRUE(flowOf(*tester).document());
    EXPECT_EQ(tester->exists(byKey(Key("creator-read-only"))), !canManage);
    EXPECT_EQ(textFieldOf(*tester, "creator-description")->options.enabled, canManage);
    // pressable() reports an identifier that is not on screen, so the read-only run also proves
    // that these buttons are shown but closed, not left out.
    for (const char* id : {"creator-interpret", "creator-copy", "creator-prepare", "creator-restore:1"})
      EXPECT_EQ(pressable(*tester, id), canManage) << id;
    ASSERT_NE(dropdownOf(*tester, "mode:draft"), nullptr);
    // A read-only owner still sees the mode: the drop-down stays, only without its callback.
    EXPECT_EQ(static_cast<bool>(dropdownOf(*tester, "mode:draft")->options.onChanged), canManage);
  }
}

// A question shown only when another answer decides it: the "dependency" note while that answer is
// undecided, the question alone once it holds, nothing once it fails.
TEST(ContractCreatorSceneView, ADependentQuestionWaitsForItsCondition) {
  struct Case {
    const char* name;
    Json kind;
    bool note;
    bool question;
  };
  // The condition asks for "fixed". A null answer decides nothing yet, so the note and the date
  // question both show; "fixed" meets it and leaves the question alone; "open" is an answer that
  // fails it, so both disappear. Null and a wrong answer must therefore be kept apart.
  const std::vector<Case> cases = {
      {"undecided", Json(), true, true},
      {"holds", Json("fixed"), false, true},
      {"fails", Json("open"), false, false},
  };
  const Json schema = sceneSchema(Json::array({Json{
      {"profileId", "common_document"},
      {"fields",
       Json::array({sceneField("/term/kind", "choice", Json{{"choices", Json::array({"fixed", "open"})}}),
                    sceneField("/term/end", "date",
                               Json{{"showWhen", Json{{"field", "/term/kind"}, {"equals", "fixed"}}}})})}}}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto tester = showScene(900, SceneSetup{.schema = schema});
    startDraft(*tester);
    // The deciding answer is set in the flow, not typed, so the test covers only how the dependent
    // question reacts. The null case is set explicitly too, which makes the three cases take the
    // same path.
    flowOf(*tester).setField("/term/kind", c.kind);
    tester->pumpAndSettle();
    EXPECT_EQ(tester->exists(kit::ui::find::text(flowOf(*tester).t("dependency"))), c.note);
    EXPECT_EQ(textFieldOf(*tester, "/term/end") != nullptr, c.question);
  }
}

// A date field's hint names the pattern in the screen's language.
TEST(ContractCreatorSceneView, ADateFieldsHintIsInTheScreensLanguage) {
  const Json schema = sceneSchema(Json::array(
      {Json{{"profileId", "common_document"}, {"fields", Json::array({sceneField("/term/end", "date")})}}}));
  // Only the letters change with the language. The order of year, month and day stays the same in
  // all three, so the hint can be translated without touching how a date is written.
  for (const auto& [locale, hint] : std::vector<std::pair<std::string, std::string>>{
           {"pl", "RRRR-MM-DD"}, {"en", "YYYY-MM-DD"}, {"de", "JJJJ-MM-TT"}}) {
    SCOPED_TRACE(locale);
    auto tester = showScene(900, SceneSetup{.schema = schema, .locale = locale});
    startDraft(*tester);
    const auto* field = textFieldOf(*tester, "/term/end");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->options.decoration.hintText, hint);
  }
}

// The mode drop-down offers only "draft" for a draft-only template release.
TEST(ContractCreatorSceneView, TheModeDropDownOfADraftOnlyRelease) {
  struct Case {
    const char* release;
    std::vector<std::string> modes;
  };
  const std::vector<Case> cases = {
      {"released", {"blank", "draft", "finalization"}},
      {"draft_only", {"draft"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    SceneSetup setup;
    // The default setup's own sections are wrapped again under this case's release, so the two
    // cases differ in the release alone. The right side is evaluated before the assignment
    // replaces the schema it reads from.
    setup.schema = sceneSchema(setup.schema["sections"], c.release);
    auto tester = showScene(900, setup);
    startDraft(*tester);
    const auto* mode = dropdownOf(*tester, "mode:draft");
    ASSERT_NE(mode, nullptr);
    std::vector<std::string> modes;
    for (const auto& item : mode->options.items) modes.push_back(item.value);
    // The vectors must match in order as well as in content. In both cases "draft" is the mode
    // chosen for a new document, otherwise the lookup by "mode:draft" above would find nothing.
    EXPECT_EQ(modes, c.modes);
  }
}

// "Generate and download" follows the cost note and waits for the export terms, unless the preparation
// names an export that already ran; a change drops the preparation with its acceptance.
TEST(ContractCreatorSceneView, TheExportTermsComeBeforeTheDelivery) {
  for (const bool ranBefore : {false, true}) {
    SCOPED_TRACE(ranBefore);
    // Declared before the tester and handed over by pointer, so it is destroyed after the tester
    // that may still write to it.
    std::vector<Json> runs;
    SceneSetup setup;
    if (ranBefore) setup.prepared = Json{{"existingOperationId", "op-1"}};
    auto tester = showScene(900, setup, &runs);
    startDraft(*tester);
    EXPECT_FALSE(tester->exists(byKey(Key("creator-export-cost"))));
    kit::spawn(flowOf(*tester).run([&] { return flowOf(*tester).prepare(); }));
    tester->pumpAndSettle();
    ASSERT_TRUE(flowOf(*tester).prepared());
    EXPECT_TRUE(tester->exists(byKey(Key("creator-export-cost"))));
    // Right after the preparation the delivery is open only if the preparation names an earlier
    // export, "op-1" here. Otherwise the terms below have to be ticked first.
    EXPECT_EQ(enabled(*tester, "creator-deliver"), ranBefore);
    if (!ranBefore) {
      const auto found = tester->findAll(byKey(Key("creator-export-terms")));
      ASSERT_FALSE(found.empty());
      // Ticks the terms through the tile's own callback. The pump after it is needed before the
      // button is read, since the button opens only with the rebuild.
      dynamic_cast<const kit::ui::material::CheckboxListTile&>(found[0]->widget()).options.onChanged(true);
      tester->pumpAndSettle();
      ASSERT_TRUE(enabled(*tester, "creator-deliver"));
    }
    kit::spawn(flowOf(*tester).deliver());
    tester->pumpAndSettle();
    // One entry means that the preparation itself is not recorded here and that a single delivery
    // was requested, also where an earlier export exists.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]["request"]["operation"], Json("contract.export.deliver"));
    // Any setting that shapes the document would serve; the mode is a simple one to change.
    // Afterwards a new preparation and a new acceptance are needed, because the old ones belonged
    // to the content before the change.
    flowOf(*tester).setMode("blank");
    tester->pumpAndSettle();
    EXPECT_FALSE(flowOf(*tester).exportConfirmed());
    EXPECT_FALSE(tester->exists(byKey(Key("creator-deliver"))));
  }
}

// The issues panel's jump: the advanced form, the field's section opened, the field at 0.2 of the view and
// focused; abandoned when another document opened before the frames came.
TEST(ContractCreatorSceneView, TheJumpToAMissingField) {
  kit::JsonArrayBuilder before, after;
  // Twelve questions before and twelve after the target make the form longer than the 600 high
  // view, so that the jump has to scroll and has enough content below the field to place it where
  // it wants.
  for (int i = 0; i < 12; ++i) {
    before.push(sceneField(("/before/" + std::to_string(i)).c_str(), "text"));
    after.push(sceneField(("/after/" + std::to_string(i)).c_str(), "text"));
  }
  SceneSetup setup{.schema = sceneSchema(Json::array(
                       {Json{{"profileId", "common_document"}, {"fields", std::move(before).build()}},
                        Json{{"profileId", "remuneration"},
                             {"fields", Json::array({sceneField("/remuneration/amount", "text")})}},
                        Json{{"profileId", "work_statement"}, {"fields", std::move(after).build()}}})),
                   .issues = Json::array({Json{{"code", "contracts.field_required"},
                                               {"fieldPaths", Json::array({"/remuneration/amount"})}}}),
                   .height = 600};
  for (const bool otherDocument : {false, true}) {
    SCOPED_TRACE(otherDocument);
    auto tester = showScene(900, setup);
    startDraft(*tester);
    // Finds the section's tile anew on each call and returns its controller, or null while the
    // section is not built. Asking again after a pump avoids reading a tile that a rebuild has
    // replaced.
    const auto section = [&] {
      const auto found =
          tester->findAll(kit::ui::find::byPredicate("remuneration", [](const kit::ui::Element& e) {
            const auto* tile = dynamic_cast<const kit::ui::material::ExpansionTile*>(&e.widget());
            return tile != nullptr && tile->options.semanticsIdentifier == "section:remuneration";
          }));
      return found.empty() ? nullptr
                           : dynamic_cast<const kit::ui::material::ExpansionTile&>(found[0]->widget())
                                 .options.controller;
    };
    ASSERT_NE(section(), nullptr);
    // The section must start closed, or the check that it is open at the end would prove nothing
    // about the jump.
    ASSERT_FALSE(section()->isExpanded());
    // The other pane is chosen first for the same reason: pane() being 0 at the end is then the
    // work of the jump.
    flowOf(*tester).setPane(1);
    const auto issue = tester->findAll(byKey(Key("creator-issue:0")));
    ASSERT_FALSE(issue.empty()) << "the preview's issue is listed";
    dynamic_cast<const kit::ui::material::ListTile&>(issue[0]->widget()).options.onTap();
    if (otherDocument) {
      // Runs between the tap and the next frame. runUntilIdle finishes the copy, and the document
      // becomes "doc-copy", while the part of the jump that waits for a frame is still pending; a
      // pump here would let the jump finish on the first document.
      kit::spawn(flowOf(*tester).run([&] { return flowOf(*tester).copyRestore(true, 1); }));
      tester->loop().runUntilIdle();
      ASSERT_EQ((*flowOf(*tester).document())["documentId"], Json("doc-copy"))
          << "opened before the next frame";
    }
    tester->pumpAndSettle();
    // The advanced form and the pane are expected in both cases, as they are set before any frame.
    // Opening the section and focusing the field come later and happen only if the document is
    // still the one that was tapped.
    EXPECT_TRUE(flowOf(*tester).advanced());
    EXPECT_EQ(flowOf(*tester).pane(), 0);
    EXPECT_EQ(section()->isExpanded(), !otherDocument);
    const auto* field = textFieldOf(*tester, "/remuneration/amount");
    if (otherDocument) {
      EXPECT_TRUE(field == nullptr || !field->options.focusNode->hasFocus());
      continue;
    }
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->options.focusNode->hasFocus());
    const kit::ui::Rect shown = tester->rectOf(byKey(Key("/remuneration/amount")));
    // An alignment of 0.2 splits the free height, not the whole view: a field 100 high leaves 500
    // of the 600, and 0.2 of that puts its top at 100. One unit of difference is allowed for
    // rounding.
    EXPECT_NEAR(shown.top, 0.2 * (600 - shown.height()), 1.0);
  }
}

// Leaving the scene by the navigator while the description is unsaved asks first: "Keep draft" stays,
// "Leave draft" pops the scene.
TEST(ContractCreatorSceneView, ThePopGuardAsksBeforeLeaving) {
  for (const bool leave : {false, true}) {
    SCOPED_TRACE(leave);
    // The last argument is set only in this test, where the scene has to stand on a navigator that
    // can pop it. No log of engine runs is needed, hence the null.
    auto tester = showScene(900, SceneSetup{}, nullptr, true);
    ASSERT_TRUE(tester->exists(kit::ui::find::byType<ContractCreatorScene>()));
    flowOf(*tester).setDescription("Najem lokalu");
    tester->pumpAndSettle();
    kit::ui::Element* scene = tester->element(kit::ui::find::byType<ContractCreatorScene>());
    // maybePop lets the guard decide, where a plain pop would go past it. Its result is not waited
    // for, because it stays open until the dialog is answered below.
    kit::ui::material::Navigator::of(*scene).maybePop();
    tester->pumpAndSettle();
    ASSERT_TRUE(tester->exists(kit::ui::find::text("Leave draft"))) << "the leave question";
    ASSERT_TRUE(tester->tap(kit::ui::find::text(leave ? "Leave draft" : "Keep draft")));
    tester->pumpAndSettle();
    // "Leave draft" closes both the dialog and the scene, "Keep draft" only the dialog, so the
    // question must be gone in either case.
    EXPECT_EQ(tester->exists(kit::ui::find::byType<ContractCreatorScene>()), !leave);
    EXPECT_FALSE(tester->exists(kit::ui::find::text("Leave draft")));
    EXPECT_TRUE(tester->takeErrors().empty());
  }
}

// The guide dialog shows the guide's address on the maker's site of the run's settings; without one it
// says that none is configured.
TEST(ContractCreatorSceneView, TheGuideIsOnTheSiteOfTheSettings) {
  struct Case {
    const char* site;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"https://site.test", "https://site.test/en/narzedzia/kreator-umow-b2b#poradnik"},
      {"", "The guide's address is not configured in this installation."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.site);
    SceneSetup setup;
    // The override goes into the setup before the scene is shown, so that the guide reads this
    // case's site and not the settings of the machine that runs the test.
    setup.overrides.push_back(appSettingsProvider.overrideWithValue(AppSettings{.publicSiteUrl = c.site}));
    auto tester = showScene(900, setup);
    ASSERT_TRUE(tester->tap(byKey(Key("creator-guide"))));
    tester->pumpAndSettle();
    EXPECT_TRUE(tester->exists(kit::ui::find::text(c.shown)));
  }
}

// Custom provisions: a new row is {"id": a new request id, "text": ""}, typing writes its text, its close
// button removes it, and no row is added beyond 100.
TEST(ContractCreatorSceneView, CustomProvisionsUpTo100) {
  // 0 is the plain case, 99 the last count that still takes a row, and 100 the limit, where only
  // the closed button is checked.
  for (const std::size_t held : {std::size_t{0}, std::size_t{99}, std::size_t{100}}) {
    SCOPED_TRACE(held);
    auto tester = showScene(900, SceneSetup{.provisions = held});
    startDraft(*tester);
    EXPECT_EQ(enabled(*tester, "provision-add"), held < 100);
    if (held == 100) continue;
    ASSERT_TRUE(enabled(*tester, "provision-add"));
    for (kit::ui::Element* element : tester->findAll(byKey(Key("provision-add"))))
      dynamic_cast<const kit::ui::material::ButtonWidget&>(element->widget()).options.onPressed();
    tester->pumpAndSettle();
    std::vector<Json> rows = creatorEntries((*flowOf(*tester).document())["customProvisions"]);
    // One row more than before also shows that the key stood on a single button, since the loop
    // above presses every match.
    ASSERT_EQ(rows.size(), held + 1);
    const Json added = rows.back();
    EXPECT_EQ(added["text"], Json(""));
    EXPECT_TRUE(kit::isUuid(added["id"].asString())) << added["id"].asString();
    EXPECT_TRUE(flowOf(*tester).unsaved());
    EXPECT_EQ(enabled(*tester, "provision-add"), held + 1 < 100);
    // An own copy of the id, because the edits below replace the document's rows while the id is
    // still needed to find the row's box and its close button.
    const std::string id(added["id"].asString());
    const auto* field = textFieldOf(*tester, id);
    ASSERT_NE(field, nullptr) << "the new row's box is keyed by its id";
    field->options.onChanged("Kary umowne: 1% dziennie");
    tester->pumpAndSettle();
    rows = creatorEntries((*flowOf(*tester).document())["customProvisions"]);
    EXPECT_EQ(rows.back()["text"], Json("Kary umowne: 1% dziennie"));
    // The identifier ends in the row's id, so with 99 other rows on screen this finds the close
    // button of the new one.
    const auto remove = tester->findAll(kit::ui::find::byPredicate("remove", [id](const kit::ui::Element& e) {
      const auto* button = dynamic_cast<const kit::ui::material::IconButton*>(&e.widget());
      return button != nullptr && button->options.semanticsIdentifier == "provision-remove:" + id;
    }));
    ASSERT_FALSE(remove.empty());
    dynamic_cast<const kit::ui::material::IconButton&>(remove[0]->widget()).options.onPressed();
    tester->pumpAndSettle();
    EXPECT_EQ(creatorEntries((*flowOf(*tester).document())["customProvisions"]).size(), held);
  }
}

// Annexes: moving the second of three up renumbers them 0, 1, 2 and its typed caption moves with it; the
// first cannot move up, the last not down; adding a file waits for the upload consent.
TEST(ContractCreatorSceneView, AnnexesMoveWithTheirCaptions) {
  // The entries carry no "order" on purpose: the numbers checked below can only come from the
  // move.
  const auto annex = [](const char* id, const char* caption) {
    return Json{{"attachmentId", id}, {"revision", 3}, {"caption", caption}, {"target", "document"}};
  };
  auto tester = showScene(900, SceneSetup{.annexes = Json::array({annex("a", "Rzut"), annex("b", "Zdjęcie"),
                                                                  annex("c", "Kosztorys")})});
  startDraft(*tester);
  const auto iconButton = [&](const std::string& key) -> const kit::ui::material::IconButton* {
    for (kit::ui::Element* element : tester->findAll(byKey(Key(key)))) {
      if (const auto* button = dynamic_cast<const kit::ui::material::IconButton*>(&element->widget()))
        return button;
    }
    return nullptr;
  };
  ASSERT_NE(iconButton("annex-up:a"), nullptr);
  EXPECT_FALSE(iconButton("annex-up:a")->enabled()) << "the first annex cannot move up";
  EXPECT_FALSE(iconButton("annex-down:c")->enabled()) << "the last annex cannot move down";
  EXPECT_TRUE(iconButton("annex-down:a")->enabled());
  // Real typing changes the controller and then reports the text. Calling onChanged alone would
  // update the document but leave the box with the old caption, and the check on the box after the
  // move would fail.
  textFieldOf(*tester, "caption:b")->options.controller->setText("Zdjęcie ogrodzenia");  // as typing does
  textFieldOf(*tester, "caption:b")->options.onChanged("Zdjęcie ogrodzenia");
  tester->pumpAndSettle();
  // The list goes from a, b, c to b, a, c. The order numbers are given out again by position, so b
  // gets 0, a gets 1 and c keeps 2.
  iconButton("annex-up:b")->options.onPressed();
  tester->pumpAndSettle();
  const std::vector<Json> refs = creatorEntries((*flowOf(*tester).document())["attachmentRefs"]);
  ASSERT_EQ(refs.size(), 3u);
  const std::vector<std::string> expected = {"b", "a", "c"};
  for (std::size_t i = 0; i < refs.size(); ++i) {
    EXPECT_EQ(refs[i]["attachmentId"], Json(expected[i]));
    EXPECT_EQ(refs[i]["order"], Json(static_cast<std::int64_t>(i)));
  }
  EXPECT_EQ(refs[0]["caption"], Json("Zdjęcie ogrodzenia"));
  // The boxes are kept by the annex's id and not by position. With controllers kept by position, b
  // would now show "Rzut" and a the caption typed for b.
  EXPECT_EQ(textFieldOf(*tester, "caption:b")->options.controller->text(), "Zdjęcie ogrodzenia");
  EXPECT_EQ(textFieldOf(*tester, "caption:a")->options.controller->text(), "Rzut");
  EXPECT_FALSE(iconButton("annex-up:b")->enabled()) << "now the first";
  // The same button is found open after the consent below, so this false means closed and not
  // missing.
  EXPECT_FALSE(enabled(*tester, "creator-add-attachment")) << "no upload without the consent";
  for (kit::ui::Element* element : tester->findAll(byKey(Key("creator-upload-consent"))))
    dynamic_cast<const kit::ui::material::CheckboxListTile&>(element->widget()).options.onChanged(true);
  tester->pumpAndSettle();
  EXPECT_TRUE(flowOf(*tester).uploadConsent());
  EXPECT_TRUE(enabled(*tester, "creator-add-attachment"));
}

// The titles of the list rows whose semantics identifier starts with `prefix`, in order.
std::vector<std::string> rowTitles(kit::ui::WidgetTester& tester, const std::string& prefix) {
  std::vector<std::string> out;
  // Looks at all list tiles on screen and keeps those of one kind by prefix, so hits and uploads
  // do not mix. No matching row gives an empty list, not a failure.
  for (kit::ui::Element* element : tester.findAll(kit::ui::find::byType<kit::ui::material::ListTile>())) {
    const auto& tile = dynamic_cast<const kit::ui::material::ListTile&>(element->widget());
    if (tile.options.semanticsIdentifier.starts_with(prefix)) out.push_back(tile.options.title);
  }
  return out;
}

// The source list follows the scope (no device in a personal one); a device search hides the target party;
// a hit's title is its display name, else its name, else empty.
TEST(ContractCreatorSceneView, TheLinksPanel) {
  SceneSetup setup{
      .scopes =
          Json::array({Json{{"kind", "person"}, {"id", "u-1"}, {"enabled", true}},
                       Json{{"kind", "organization"}, {"id", "o-1"}, {"name", "Serwis"}, {"enabled", true}}}),
      .parties = Json::array(
          {Json{{"partyId", "p-1"}, {"revision", 1}, {"fields", Json{{"displayName", "Hydro-Tech"}}}},
           Json{{"partyId", "p-2"}, {"revision", 1}, {"name", "Jan Kowalski"}},
           Json{{"partyId", "p-3"}, {"revision", 1}, {"fields", Json{{"displayName", 7}}}}})};
  {
    // This tester lives only inside the block, so the personal scene is gone before the
    // organization's scene is built from the same setup.
    auto tester = showScene(900, setup);
    startDraft(*tester);
    const auto* source = dropdownOf(*tester, "creator-link-source:party:p");
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->options.items.size(), 1u);
    EXPECT_EQ(source->options.items[0].label, "Person or company");
    const auto* target = dropdownOf(*tester, "creator-link-target:/parties/first");
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(target->options.items.size(), 2u);
    EXPECT_EQ(target->options.items[1].value, "/parties/second");
    EXPECT_EQ(target->options.items[1].label, "Second party");
    ASSERT_TRUE(pressable(*tester, "creator-link-search"));
    enabledButton(*tester, "creator-link-search");
    // The three titles follow the fallback: p-1 has a display name, p-2 only a name. In p-3 the
    // display name is the number 7, which is not text, and there is no name to fall back on, yet
    // the hit keeps its row.
    EXPECT_EQ(rowTitles(*tester, "creator-hit:"),
              (std::vector<std::string>{"Hydro-Tech", "Jan Kowalski", ""}));
    EXPECT_TRUE(pressable(*tester, "creator-link:p-1"));
  }
  auto tester = showScene(900, setup);
  // The owner is chosen before the draft starts, since it cannot be changed in the picker once a
  // document is open. The key of the source list then ends in "o" instead of "p".
  flowOf(*tester).selectScope("organization:o-1");
  tester->pumpAndSettle();
  startDraft(*tester);
  const auto* source = dropdownOf(*tester, "creator-link-source:party:o");
  ASSERT_NE(source, nullptr);
  ASSERT_EQ(source->options.items.size(), 2u);
  EXPECT_EQ(source->options.items[1].label, "Device");
  enabledButton(*tester, "creator-link-search");
  // The three hits are checked before the source changes, so that the empty list afterwards shows
  // that the switch to devices dropped them.
  EXPECT_EQ(rowTitles(*tester, "creator-hit:").size(), 3u);
  dropdownOf(*tester, "creator-link-source:party:o")->options.onChanged("device");
  tester->pumpAndSettle();
  EXPECT_EQ(dropdownOf(*tester, "creator-link-target:/parties/first"), nullptr);
  EXPECT_TRUE(rowTitles(*tester, "creator-hit:").empty());
  EXPECT_NE(dropdownOf(*tester, "creator-link-source:device:o"), nullptr);
}

// The quarantine list: nothing clean, nothing without a file, each state's text, and the button only for a
// stored draft.
TEST(ContractCreatorSceneView, TheQuarantineList) {
  auto tester = showScene(
      900,
      SceneSetup{.uploads = Json::array(
                     {Json{{"attachmentId", "u-1"}, {"safeFileName", "ok.pdf"}, {"state", "clean"}},
                      Json{{"attachmentId", "u-2"}, {"safeFileName", "a.pdf"}, {"state", "scan_failed"}},
                      Json{{"attachmentId", "u-3"}, {"safeFileName", "b.exe"}, {"state", "rejected"}},
                      Json{{"attachmentId", "u-4"}, {"state", "quarantined"}},
                      Json{{"attachmentId", "u-5"}, {"safeFileName", ""}, {"state", "quarantined"}},
                      Json{{"attachmentId", "u-6"}, {"safeFileName", "c.pdf"}, {"state", "quarantined"}}})});
  startDraft(*tester);
  enabledButton(*tester, "creator-quarantine");
  // u-1 is left out for its state and u-4 and u-5 for want of a file name. The remaining u-2, u-3
  // and u-6 keep the order in which they were listed.
  EXPECT_EQ(rowTitles(*tester, "upload:"), (std::vector<std::string>{"a.pdf", "b.exe", "c.pdf"}));
  std::vector<std::string> subtitles;
  for (kit::ui::Element* element : tester->findAll(kit::ui::find::byType<kit::ui::material::ListTile>())) {
    const auto& tile = dynamic_cast<const kit::ui::material::ListTile&>(element->widget());
    if (tile.options.semanticsIdentifier.starts_with("upload:")) subtitles.push_back(tile.options.subtitle);
  }
  // The subtitles are gathered in the same order as the titles above, so each text belongs to one
  // file: scan_failed to a.pdf, rejected to b.exe and quarantined to c.pdf.
  EXPECT_EQ(subtitles, (std::vector<std::string>{"Scanning failed. The file is not considered safe.",
                                                 "File rejected by type or content checks.",
                                                 "Quarantine — file is not approved for use"}));
}

}  // namespace
}  // namespace talvaris::contracts_b2b
