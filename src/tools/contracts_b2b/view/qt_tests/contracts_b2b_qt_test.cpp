// Offscreen screenshots of the contract tool's screens: the form's delivered result with the test-template
// notice (English), the creator's result with its test-only notice (German), and the party card search
// with a found card picked and confirmed (Polish), the classic form with an imported provider (English) and
// the saved-project list (German).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/async/future.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/element.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/ui_root.h"
#include "src/testing/screenshot_support.h"
#include "src/tools/contracts_b2b/contract_test_support.h"
#include "src/tools/contracts_b2b/view/contract_identity_picker.h"
#include "src/tools/contracts_b2b/view/contract_input_scene.h"
#include "src/tools/contracts_b2b/view/contracts_b2b_tool.h"
#include "src/tools/contracts_b2b/view/qt_tests/contracts_qt_support.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::contracts_b2b {
namespace {

using namespace talvaris::testing::screen_test_names;

// Renders the contract tool's screens in a screenshot host, drives them by element key and saves
// one picture per state. The tests share an order: set a themed root widget, show the window, wait
// for a painted frame, let frames and replies settle, and only then look up keys and grab.
// Services behind the screens answer with ready futures, so a fixed settle time is enough after
// each action. Controls are mostly driven by calling the callback in the found widget's options,
// and the element is looked up afresh after each settle because a rebuild may have replaced it.
class ContractsQt : public talvaris::testing::ScreenshotTest {};

// A directory that answers at once: two cards for any search, the card's import for a capture.
class ReadyDirectory final : public ToolExternalServicePort {
 public:
  // The operation name alone picks the reply: "find" gets the two cards whatever text was
  // searched, and everything else gets an import built with the request id from the context, so
  // the reply carries the id of the call that asked.
  kit::Future<Json> invoke(const Json& request, const ToolRunContext& context) override {
    if (request["operation"] == Json("find")) {
      // The second card differs in party id, kind and display name. The ids have to differ because
      // the test picks a card by the party id inside its element key. With hasMore false and a
      // null nextId, this single page is the whole result.
      return kit::Future<Json>::ready(
          Json{{"schemaVersion", 1},
               {"parties",
                Json::array({testing::testIdentity(),
                             testing::changed(testing::testIdentity(testing::kCustomerPartyId, "person"),
                                              {"fields", "displayName"}, "Zofia Żółkiewska")})},
               {"hasMore", false},
               {"nextId", nullptr}});
    }
    return kit::Future<Json>::ready(testing::testImport(testing::testIdentity(), context.requestId.c_str()));
  }
};

// Gives a body the frame it needs to stand alone in a window: a scaffold, 24 units of padding, and
// alignment to the top left corner.
kit::ui::WidgetPtr page(kit::ui::WidgetPtr body) {
  return make<material::Scaffold>(material::ScaffoldOptions{
      .body = make<kit::ui::Padding>(kit::ui::EdgeInsets::all(24),
                                     make<kit::ui::Align>(std::move(body), kit::ui::Alignment::topLeft()))});
}

// Wraps a payload as a finished run of this tool under the fixed run id "run-1". The result is
// shared and const, so bindings copied into widget builders all refer to the same one.
std::shared_ptr<const ToolRunResult> shotResultOf(const Json& payload) {
  return std::make_shared<const ToolRunResult>(
      ToolRunResult::fromManifest(contractsB2BManifest(), "run-1", payload));
}

TEST_F(ContractsQt, ScreenshotsOfBothResultViews) {
  const std::shared_ptr<const ContractsB2BTool> tool = makeContractsB2BTool();
  struct Shot {
    const char* file;
    const char* language;
    Json payload;
    const char* noticeKey;
  };
  // Both numbers change together so that the draft reads as a later revision: revision 3 whose
  // parent is revision 2.
  const Json draft = testing::changed(testing::changed(testing::testImportedDraft(), {"revision"}, 3),
                                      {"parentRevision"}, 2);
  // Each row ties a payload to the key of the notice its result view has to show, so a payload
  // that ends up in the wrong view is noticed by the key and not only by eye.
  const std::vector<Shot> shots = {
      {"contracts-form-result-en.png", "en", testing::testDeliveryOutput(draft), "contract-notice"},
      {"contracts-creator-result-de.png", "de", testing::testCreatorOutput(), "creator-test-only"},
  };
  for (const Shot& shot : shots) {
    // Both shots run through the same assertions; the trace puts the picture's file name into a
    // failure message.
    SCOPED_TRACE(shot.file);
    // The export callbacks do nothing but are set, so the view holds callable functions.
    ToolResultBinding binding{.result = shotResultOf(shot.payload),
                              .exportResult = [] {},
                              .exportArtifact = [](const std::string&) {}};
    talvaris::testing::ScreenshotHost app("contracts", {900, 420});
    const std::string language = shot.language;
    // The builder captures by value: it may run again on a rebuild and then needs its own hold on
    // the tool, the binding and the language.
    app.setRootWidget(talvaris::testing::themedApp(
        false,
        [tool, binding, language] { return page(tool->presentation()->buildResult(binding, language)); },
        nullptr, language));
    app.show();
    // ASSERT returns from the whole test body, so a window that does not paint also ends the shots
    // after it.
    ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    settleShown();
    // EXPECT and not ASSERT: a missing notice is reported, yet the grab below is still tried.
    EXPECT_NE(shownElement(app, shot.noticeKey), nullptr);
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key(shot.noticeKey))}), path(shot.file)));
  }
}

// Walks the picker through its steps in order: query, search, pick a card, tick the consent, and
// then photograph the import control. Each step needs the control that the one before it brought
// up or left in place.
TEST_F(ContractsQt, ScreenshotOfThePartyCardSearchWithAPickedCard) {
  auto directory = std::make_shared<ReadyDirectory>();
  talvaris::testing::ScreenshotHost app("contracts-identity", {900, 900});
  app.setRootWidget(talvaris::testing::themedApp(
      false,
      [directory] {
        return page(make<ContractIdentityPicker>(ContractIdentityPicker::Options{
            .directory = directory, .sessionFingerprint = "s-1", .locale = "pl", .initiallyExpanded = true}));
      },
      nullptr, "pl"));
  app.show();
  ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
  settleShown();
  kit::ui::Element* query = shownElement(app, "identity-query:provider");
  ASSERT_NE(query, nullptr);
  // Hands the text straight to the field's callback, without key events. The cast to a reference
  // throws std::bad_cast if the keyed widget is not a text field, which fails the test instead of
  // passing over the step.
  dynamic_cast<const material::TextField&>(query->widget()).options.onChanged("Kłodzkie");
  settleShown();
  ASSERT_TRUE(talvaris::testing::pressControl(app, "identity-search:provider"));
  settleShown();
  // Card keys end in the party id, so this picks the provider's card wherever it stands in the
  // list.
  kit::ui::Element* card = shownElement(app, std::string("identity-card:") + testing::kProviderPartyId);
  ASSERT_NE(card, nullptr);
  dynamic_cast<const material::ListTile&>(card->widget()).options.onTap();
  settleShown();
  kit::ui::Element* consent = shownElement(app, "identity-consent:provider");
  ASSERT_NE(consent, nullptr);
  // The argument is the box's new value, as a click on an unticked box would report it.
  dynamic_cast<const material::CheckboxListTile&>(consent->widget()).options.onChanged(true);
  settleShown();
  // The import control is what the picture has to show. Nothing here presses it, so the screen is
  // caught in the state just before the import.
  ASSERT_NE(shownElement(app, "identity-import:provider"), nullptr);
  EXPECT_TRUE(kit::qt::testing::savedShowing(
      kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key("identity-import:provider"))}),
      path("contracts-identity-picker-pl.png")));
}

// An engine with three saved projects.
class ReadyDrafts final : public ToolExternalServicePort {
 public:
  // The request is not read: whatever operation the scene sends, it gets the same project list.
  kit::Future<Json> invoke(const Json&, const ToolRunContext&) override {
    const auto summary = [](const char* id, std::int64_t revision, const char* at) {
      return Json{{"toolKey", "contracts_b2b"}, {"draftId", id}, {"revision", revision}, {"updatedAt", at}};
    };
    // The entries run from newest to oldest by updatedAt and carry revisions 3, 1 and 0, so the
    // list also has a project at revision 0.
    return kit::Future<Json>::ready(
        Json{{"apiVersion", 1},
             {"drafts",
              Json::array({summary("d7c0a1e2-3b4c-4d5e-8f60-718293a4b504", 3, "2026-12-05T07:45:00Z"),
                           summary("d7c0a1e2-3b4c-4d5e-8f60-718293a4b503", 1, "2026-12-04T15:30:00Z"),
                           summary("d7c0a1e2-3b4c-4d5e-8f60-718293a4b502", 0, "2026-12-02T09:00:00Z")})}});
  }
};

// The classic form with an imported provider (English) and the saved-project list (German).
TEST_F(ContractsQt, ScreenshotsOfTheClassicFormAndTheSavedProjects) {
  struct Shot {
    const char* file;
    const char* language;
    const char* shownKey;
    bool listed;
  };
  // Both rows build the same form; `listed` adds the step that opens the project list, and
  // `shownKey` is what the picture has to contain. The braced list lives as long as the loop, so
  // the reference stays valid in each pass.
  for (const Shot& shot : {Shot{"contracts-classic-form-en.png", "en", "contract-import:provider", false},
                           Shot{"contracts-saved-projects-de.png", "de", "drafts-panel", true}}) {
    SCOPED_TRACE(shot.file);
    ToolInputBinding binding;
    binding.sessionFingerprint = "s-1";
    binding.run = [](const Json&) {};
    binding.invalidateInput = [] {};
    // The imported provider comes in as the draft of an earlier result, so no import has to be
    // clicked through. The check for "contract-import:provider" below relies on it in both shots.
    binding.result = shotResultOf(Json{{"draft", testing::testImportedDraft()}});
    binding.externalServices = std::make_shared<ToolExternalServiceRegistry>(
        ToolExternalServiceRegistry::Services{{"contract_engine", std::make_shared<ReadyDrafts>()},
                                              {"identity_directory", std::make_shared<ReadyDirectory>()}});
    talvaris::testing::ScreenshotHost app("contracts-classic", {1000, 3000});
    const std::string language = shot.language;
    app.setRootWidget(talvaris::testing::themedApp(
        false,
        [binding, language] {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
                  kit::ui::EdgeInsets::all(24), make<ContractInputScene>(binding, language)))});
        },
        nullptr, language));
    app.show();
    ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    settleShown();
    ASSERT_NE(shownElement(app, "contract-import:provider"), nullptr);
    if (shot.listed) {
      kit::ui::Element* panel = shownElement(app, "drafts-panel");
      ASSERT_NE(panel, nullptr);
      // The button is found by its semantics identifier, not by a key, and the search starts at
      // the panel, not at the window's root. The pointer cast yields null for widgets that are not
      // buttons, so the predicate simply passes over them.
      const auto buttons = find::byPredicate("drafts-list", [](const kit::ui::Element& e) {
                             const auto* button = dynamic_cast<const material::ButtonWidget*>(&e.widget());
                             return button != nullptr && button->options.semanticsIdentifier == "drafts-list";
                           }).evaluate(*panel);
      ASSERT_FALSE(buttons.empty());
      dynamic_cast<const material::ButtonWidget&>(buttons[0]->widget()).options.onPressed();
      // The press requests the list; without this wait the picture could be taken before the reply
      // is drawn.
      settleShown();
    }
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key(shot.shownKey))}), path(shot.file)));
  }
}

}  // namespace
}  // namespace talvaris::contracts_b2b
