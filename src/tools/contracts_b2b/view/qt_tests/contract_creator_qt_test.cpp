// Offscreen screenshots of the guided creator over an engine that answers at once: the start screen with two
// owners (English), the type picker (English), a draft with its form beside the preview and the issues panel
// (German, 1100 wide), the same draft below 650 with the form/preview switch (Polish), and the links panel
// and the attachments card with the quarantine list (English); the card after "Add photo or file" (Polish,
// English, German).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/async/future.h"
#include "kit/json/document.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/element.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/ui_root.h"
#include "src/testing/screenshot_support.h"
#include "src/tools/contracts_b2b/contract_test_support.h"
#include "src/tools/contracts_b2b/creator_model.h"
#include "src/tools/contracts_b2b/texts/contract_texts.h"
#include "src/tools/contracts_b2b/view/contract_creator_scene.h"
#include "src/tools/contracts_b2b/view/qt_tests/contracts_qt_support.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_launch_services.h"

namespace talvaris::contracts_b2b {
namespace {

using namespace talvaris::testing::screen_test_names;

// Shows the guided creator in a screenshot window and saves pictures of it at set sizes and
// languages. creatorBinding joins a ReadyEngine and a launch service into the input binding, and
// showCreator mounts the scene with it and waits for a painted frame. The tests then press
// controls, let the window settle, assert that the expected keys are on screen and save the
// picture. The engine's answers are built from the schema and document functions below, so form,
// preview and panels describe one and the same draft and have to be changed together.
class CreatorQt : public talvaris::testing::ScreenshotTest {};

// The schema the engine returns for any type asked for: four sections with text, date, number,
// choice and repeated fields. Some are required just for finalization, so a draft may leave them
// open.
Json creatorSchema() {
  // Starts from `extra` and fills in what it leaves out: shown unless told otherwise, and not
  // required. field("/document/title", "text") gets showWhen true and requiredWhen false, while
  // the date keeps the condition passed to it. Other entries, such as the choices of the currency,
  // pass through unchanged.
  const auto field = [](const char* path, const char* type, Json extra = Json::object()) {
    return kit::JsonObjectBuilder(extra)
        .set("path", path)
        .set("valueType", type)
        .set("showWhen", extra.contains("showWhen") ? extra["showWhen"] : Json(true))
        .set("requiredWhen", extra.contains("requiredWhen") ? extra["requiredWhen"] : Json(false))
        .build();
  };
  // The condition shared by the date, both party names and the amount. `final` is a keyword just
  // in certain positions in C++, so it can name a variable here.
  const Json final{{"mode", "finalization"}};
  // One clause is optional and one mandatory, so both kinds are in the pictures. The id
  // "confidentiality" is used again as the target of an annex in linkedDocument.
  return Json{
      {"type", Json{{"termKind", "fixed"}}},
      {"templateRelease",
       Json{{"status", "released"},
            {"legalReview", Json{{"status", "approved"}}},
            {"content", Json{{"clauses", Json::array({Json{{"id", "confidentiality"},
                                                           {"version", "1"},
                                                           {"heading", "Poufność"},
                                                           {"mandatory", false}},
                                                      Json{{"id", "disputes"},
                                                           {"version", "1"},
                                                           {"heading", "Rozstrzyganie sporów"},
                                                           {"mandatory", true}}})}}}}},
      {"sections",
       Json::array(
           {Json{{"profileId", "common_document"},
                 {"fields", Json::array({field("/document/title", "text"),
                                         field("/document/date", "date", Json{{"requiredWhen", final}})})}},
            Json{{"profileId", "parties"},
                 {"fields",
                  Json::array({field("/parties/first/name", "text", Json{{"requiredWhen", final}}),
                               field("/parties/second/name", "text", Json{{"requiredWhen", final}})})}},
            Json{{"profileId", "work_statement"},
                 {"fields", Json::array({field("/subject/description", "long_text"),
                                         field("/subject/items", "repeat_group")})}},
            Json{{"profileId", "remuneration"},
                 {"fields",
                  Json::array({field("/remuneration/amount", "decimal_string", Json{{"requiredWhen", final}}),
                               field("/remuneration/currency", "choice",
                                     Json{{"choices", Json::array({"PLN", "EUR"})}}),
                               field("/remuneration/paymentDays", "integer")})}}})}};
}

// The draft behind the pictures. The steps build on one another: each takes the document so far
// and its result replaces it. No amount is set here, which fits the issue for
// "/remuneration/amount" in the engine's preview answer.
Json creatorDocument() {
  // The type id is the one in creatorBinding's launch path and in the picker test's row key; all
  // three have to agree.
  Json document = kit::JsonObjectBuilder(testing::testCreatorDocument())
                      .set("documentId", "4b7e2f10-9a3c-4d5e-8f60-1a2b3c4d5e6f")
                      .set("revision", 1)
                      .set("contractTypeId", "pl.business.b2b_services")
                      .build();
  document = creatorWithField(document, "/parties/first/name", "Kłodzkie Usługi sp. z o.o.");
  document = creatorWithField(document, "/subject/items",
                              Json::array({Json{{"id", "i-1"}, {"text", "Przegląd sprężarki"}}}));
  document = creatorWithField(document, "/remuneration/currency", "PLN");
  // A proposal that still waits for its confirmation: the value 14, taken from the words "14 dni".
  // The preview answer's "contracts.confirm_proposal" issue points at this same path.
  document = creatorWithProposals(
      document, Json{{"/remuneration/paymentDays",
                      Json{{"state", "provided"},
                           {"value", 14},
                           {"confirmed", false},
                           {"provenance", Json{{"kind", "user_description"}, {"evidenceText", "14 dni"}}}}}});
  return document;
}

// The draft with two annexes and a party link.
Json linkedDocument() {
  // The two annexes differ in their target: a-1 belongs to the whole document, a-2 to the clause
  // "confidentiality" of the schema. a-1 is also in the engine's attachment list, where its state
  // is "clean".
  Json document = creatorWithAttachmentRefs(creatorDocument(), {Json{{"attachmentId", "a-1"},
                                                                     {"revision", 1},
                                                                     {"caption", "Harmonogram przeglądów"},
                                                                     {"target", "document"}},
                                                                Json{{"attachmentId", "a-2"},
                                                                     {"revision", 3},
                                                                     {"caption", "Tabliczka znamionowa"},
                                                                     {"target", "confidentiality"}}});
  // Adds the link to a copy of the draft that already has the annexes. The prefix "/parties/first"
  // covers the field "/parties/first/name", which creatorDocument fills.
  return kit::JsonObjectBuilder(document)
      .set("entityLinks", Json::array({Json{{"sourceKind", "party"},
                                            {"entityId", "3c7a9e21-4b6d-4f8a-9c1e-2d3f4a5b6c01"},
                                            {"sourceRevision", 4},
                                            {"captureBasis", "cb-1"},
                                            {"fieldPrefix", "/parties/first"}}}))
      .build();
}

// An engine that answers every operation at once (`linked`: the created draft has annexes and a link).
class ReadyEngine final : public ToolExternalServicePort {
 public:
  // `linked` affects just the answer to "contract.document.create"; the other operations answer
  // alike for both kinds of draft.
  explicit ReadyEngine(bool linked = false) : linked_(linked) {}
  // Chooses the data by the operation's name and wraps it in one common envelope. An operation
  // without a branch gets an empty object and not an error, so a new call from the scene shows up
  // as missing content in the picture.
  kit::Future<Json> invoke(const Json& request, const ToolRunContext&) override {
    const std::string operation(request["operation"].asString());
    Json data = Json::object();
    if (operation == "contract.party.find") {
      // Both parties come back whatever was searched for, so the links test can press search
      // without typing a query.
      data = Json{
          {"parties", Json::array({Json{{"partyId", "p-1"},
                                        {"revision", 4},
                                        {"fields", Json{{"displayName", "Hydro-Tech Poznań sp. z o.o."}}}},
                                   Json{{"partyId", "p-2"},
                                        {"revision", 1},
                                        {"fields", Json{{"displayName", "Chłodnie Pomorskie S.A."}}}}})}};
    } else if (operation == "contract.attachment.list") {
      // One file for each of three states: clean, quarantined and failed scan. The last two, a-9
      // and a-8, are not annexes of the linked draft, so the quarantine list has entries of its
      // own.
      data = Json{
          {"attachments",
           Json::array(
               {Json{{"attachmentId", "a-1"}, {"safeFileName", "harmonogram.pdf"}, {"state", "clean"}},
                Json{{"attachmentId", "a-9"},
                     {"safeFileName", "oferta-podwykonawcy.docx"},
                     {"state", "quarantined"}},
                Json{{"attachmentId", "a-8"}, {"safeFileName", "skan.pdf"}, {"state", "scan_failed"}}})}};
    } else if (operation == "contract.scope.list") {
      // Two enabled owners that the user can manage, a person and an organization. With them the
      // owner picker appears, which the start screen test checks through "scope:person:u-1".
      data =
          Json{{"testFixturesEnabled", false},
               {"scopes",
                Json::array({Json{{"kind", "person"}, {"id", "u-1"}, {"enabled", true}, {"canManage", true}},
                             Json{{"kind", "organization"},
                                  {"id", "o-1"},
                                  {"name", "Serwis Termo sp. z o.o."},
                                  {"enabled", true},
                                  {"canManage", true}}})}};
    } else if (operation == "contract.template.get_schema") {
      data = creatorSchema();
    } else if (operation == "contract.document.create") {
      data = Json{{"document", linked_ ? linkedDocument() : creatorDocument()},
                  {"history", Json{{"saved", true}}}};
    } else if (operation == "contract.export.prepare") {
      // Prepares the plain draft even when the engine was made with `linked`; the export test runs
      // without links.
      data = Json{{"input", Json{{"document", creatorDocument()}, {"schemaVersion", 2}}}};
    } else if (operation == "contract.preview.render") {
      const Json& document = request["payload"]["document"];
      // The text is fixed, but the hash is computed from the document in the request. The answer
      // therefore carries the hash of whatever draft was sent, also after the scene has changed
      // it; a constant would match a single draft. The issues are fixed as well and name the two
      // open fields by path, the amount and the payment days.
      data = Json{
          {"ir",
           Json{{"inputHash", toolInputHash(document)},
                {"title", "Umowa o świadczenie usług B2B"},
                {"modeLabel", "Szkic"},
                {"notice", "Przygotowanie pliku nie oznacza podpisania ani zawarcia umowy."},
                {"sections",
                 Json::array(
                     {Json{{"number", "1"},
                           {"heading", "Strony umowy"},
                           {"blocks", Json::array({Json{
                                          {"text", "Pierwsza strona: nazwa: Kłodzkie Usługi sp. z o.o."}}})}},
                      Json{{"number", "2"},
                           {"heading", "Przedmiot umowy"},
                           {"blocks",
                            Json::array(
                                {Json{{"text", "Zakres prac:"},
                                      {"items", Json::array({Json{{"text", "Przegląd sprężarki"}}})}}})}}})},
                {"signatures", Json::array({Json{{"text", "Pierwsza strona: Kłodzkie Usługi sp. z o.o."}}})},
                {"annexes", Json::array()},
                {"validation",
                 Json{{"issues",
                       Json::array({Json{{"code", "contracts.field_required"},
                                         {"fieldPaths", Json::array({"/remuneration/amount"})}},
                                    Json{{"code", "contracts.confirm_proposal"},
                                         {"fieldPaths", Json::array({"/remuneration/paymentDays"})}}})}}}}}};
    }
    // The request's own id goes back with the answer so that the two can be matched. The future is
    // already complete when it is returned, so no test has to wait for an engine.
    return kit::Future<Json>::ready(
        Json{{"apiVersion", 1}, {"requestId", request["requestId"]}, {"data", data}});
  }

 private:
  bool linked_;
};

// Gives the scene what it needs to run without a host: a session, an engine and a launch path. The
// input callbacks are set but do nothing, so calls to them leave no trace in the test.
ToolInputBinding creatorBinding(bool linked = false) {
  // The path names the contract type in its query. The tests that open a draft press
  // "creator-start" straight away, without choosing a type in the picker.
  auto launch = std::make_shared<ContractLaunchService>(
      [] { return std::string("ctx-1"); },
      [] { return std::string("/tools/contracts_b2b?contractType=pl.business.b2b_services"); });
  ToolInputBinding binding;
  binding.sessionFingerprint = "s-1";
  binding.invalidateInput = [] {};
  binding.run = [](const Json&) {};
  // The names are the keys under which the services are registered. They are held by shared
  // pointers, so copies of the binding, such as the one in showCreator's closure, work with the
  // same engine.
  binding.externalServices =
      std::make_shared<ToolExternalServiceRegistry>(ToolExternalServiceRegistry::Services{
          {"contract_engine", std::make_shared<ReadyEngine>(linked)}, {"contract_launch", launch}});
  return binding;
}

// The scroll view lets the creator be taller than the window instead of overflowing it. What lies
// below the window's edge isn't painted, hence the tall windows in the tests with long pages.
kit::ui::WidgetPtr creatorPage(kit::ui::WidgetPtr body) {
  return make<material::Scaffold>(
      material::ScaffoldOptions{.body = make<kit::ui::SingleChildScrollView>(
                                    make<kit::ui::Padding>(kit::ui::EdgeInsets::all(24), std::move(body)))});
}

// The creator in `language` in the shown window, settled after its first frame.
bool showCreator(talvaris::testing::ScreenshotHost& app, const std::string& language, bool linked = false) {
  const ToolInputBinding binding = creatorBinding(linked);
  // Binding and language are captured by value, because the builder can run again after this
  // function has returned and its locals are gone.
  app.setRootWidget(talvaris::testing::themedApp(
      false, [binding, language] { return creatorPage(make<ContractCreatorScene>(binding, language)); },
      nullptr, language));
  app.show();
  // A window that never paints gives false, and the callers stop there with an assertion instead
  // of saving an empty picture.
  if (!kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); })) return false;
  settleShown();
  return true;
}

TEST_F(CreatorQt, ScreenshotsOfTheStartScreenAndTheTypePicker) {
  talvaris::testing::ScreenshotHost app("creator-start", {1000, 1100});
  ASSERT_TRUE(showCreator(app, "en"));
  ASSERT_NE(shownElement(app, "creator-start"), nullptr);
  ASSERT_NE(shownElement(app, "scope:person:u-1"), nullptr) << "two owners: the owner picker shows";
  EXPECT_TRUE(kit::qt::testing::savedShowing(
      kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key("creator-start"))}),
      path("contracts-creator-start-en.png")));
  kit::ui::Element* tile = shownElement(app, "creator-choose-type");
  ASSERT_NE(tile, nullptr);
  // Calls the tile's callback directly, without a pointer event. The cast to a reference throws if
  // the key ever moves to another kind of widget, so the test can't pass by doing nothing.
  dynamic_cast<const material::ListTile&>(tile->widget()).options.onTap();
  settleShown();
  ASSERT_NE(shownElement(app, "creator-type-option:pl.business.b2b_services"), nullptr);
  // The picker gives such a key just to the types it lists as matching. Planned rows are built
  // without one, so the key's absence shows that this type can't be chosen.
  EXPECT_EQ(shownElement(app, "creator-type-option:pl.business.nda"), nullptr)
      << "a planned type is never offered";
  EXPECT_TRUE(kit::qt::testing::savedShowing(
      kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key("creator-type-search"))}),
      path("contracts-creator-type-picker-en.png")));
}

TEST_F(CreatorQt, ScreenshotsOfADraftWideAndNarrow) {
  // shownKey serves twice: the element must exist in that layout, and the picture is taken with it
  // as the target.
  struct Shot {
    const char* file;
    const char* language;
    double width;
    const char* shownKey;
  };
  // The widths lie on either side of the 650 limit: 1100 has room for the preview beside the form,
  // while 600 gets the switch, whose form button is looked for.
  const std::vector<Shot> shots = {
      {"contracts-creator-draft-de.png", "de", 1100, "creator-preview"},
      {"contracts-creator-draft-narrow-pl.png", "pl", 600, "creator-pane-form"},
  };
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.file);
    // A new window and a new engine for each shot, so the draft made in the first one has no
    // influence on the second. A failed assertion ends the whole test, and the remaining shots are
    // then not taken.
    talvaris::testing::ScreenshotHost app("creator-draft", {shot.width, 1700});
    ASSERT_TRUE(showCreator(app, shot.language));
    ASSERT_TRUE(talvaris::testing::pressControl(app, "creator-start"));
    settleShown();
    // The save status belongs to an open draft, so finding it shows that the start screen has been
    // left. Without this check the picture could show the wrong page.
    ASSERT_NE(shownElement(app, "creator-save-status"), nullptr);
    EXPECT_NE(shownElement(app, shot.shownKey), nullptr);
    // Form fields are found by their document path, so this key has to match the schema's path
    // exactly.
    EXPECT_NE(shownElement(app, "/remuneration/amount"), nullptr);
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key(shot.shownKey))}), path(shot.file)));
  }
}

TEST_F(CreatorQt, ScreenshotOfTheExportTermsBeforeTheDelivery) {
  // The height of 2600 makes room for the whole form with the export card below it.
  talvaris::testing::ScreenshotHost app("creator-export", {1000, 2600});
  ASSERT_TRUE(showCreator(app, "en"));
  ASSERT_TRUE(talvaris::testing::pressControl(app, "creator-start"));
  settleShown();
  ASSERT_TRUE(talvaris::testing::pressControl(app, "creator-prepare"));
  settleShown();
  ASSERT_NE(shownElement(app, "creator-export-terms"), nullptr);
  // The press is meant to have no effect: pressControl reports false as long as the delivery can't
  // be pressed. The picture afterwards therefore still shows the terms waiting for acceptance.
  EXPECT_FALSE(talvaris::testing::pressControl(app, "creator-deliver")) << "the terms are not accepted yet";
  EXPECT_TRUE(kit::qt::testing::savedShowing(
      kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key("creator-export-cost"))}),
      path("contracts-creator-export-en.png")));
}

// The links panel with a found record and the attachments card with the quarantine list (English).
TEST_F(CreatorQt, ScreenshotsOfTheLinksPanelAndTheAttachmentsCard) {
  talvaris::testing::ScreenshotHost app("creator-links", {1100, 3200});
  // `true` makes the engine create the draft with the annexes and the party link, so both panels
  // have content before anything is pressed.
  ASSERT_TRUE(showCreator(app, "en", true));
  ASSERT_TRUE(talvaris::testing::pressControl(app, "creator-start"));
  settleShown();
  // Pressed with an empty query; the engine's two parties fill the results all the same.
  ASSERT_TRUE(talvaris::testing::pressControl(app, "creator-link-search"));
  settleShown();
  // The quarantine list has to be opened before the pictures are taken, as it isn't part of the
  // card's first view.
  ASSERT_TRUE(talvaris::testing::pressControl(app, "creator-quarantine"));
  settleShown();
  ASSERT_NE(shownElement(app, "creator-link-query"), nullptr);
  EXPECT_TRUE(kit::qt::testing::savedShowing(
      kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key("creator-link-search"))}),
      path("contracts-creator-links-en.png")));
  // The second picture comes from the same window without another press. The two differ in the
  // control they are aimed at.
  EXPECT_TRUE(kit::qt::testing::savedShowing(
      kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key("creator-quarantine"))}),
      path("contracts-creator-attachments-en.png")));
}

// "Add photo or file" with consent given: the attachments card says that this application adds no files.
TEST_F(CreatorQt, ScreenshotsOfTheAttachmentsCardAfterAddingAFile) {
  // The list holds character pointers, and declaring the variable as std::string converts them.
  // That is what allows the file name below to be joined with `+`.
  for (const std::string language : {"pl", "en", "de"}) {
    SCOPED_TRACE(language);
    talvaris::testing::ScreenshotHost app("creator-attachments", {1100, 3200});
    ASSERT_TRUE(showCreator(app, language));
    ASSERT_TRUE(talvaris::testing::pressControl(app, "creator-start"));
    settleShown();
    // Found by its heading, which is looked up in the language of this round; a fixed text would
    // match in one of the three.
    ASSERT_TRUE(talvaris::testing::tapOnScreen(app, find::text(creatorText("attachments", language))));
    settleShown();
    // The consent ticked as a tap on its tile would.
    bool ticked = false;
    for (kit::ui::Element* element :
         find::byKey(kit::ui::Key("creator-upload-consent")).evaluate(*app.root().rootElement())) {
      // Passes over elements that share the key but are no checkbox tile, and tiles without a
      // callback, which are disabled. Calling an empty std::function would throw.
      if (const auto* tile = dynamic_cast<const material::CheckboxListTile*>(&element->widget());
          tile != nullptr && tile->options.onChanged) {
        tile->options.onChanged(true);
        ticked = true;
      }
    }
    // Fails here if no tile could be ticked. Otherwise the first sign would be the add button
    // further down, far from the cause.
    ASSERT_TRUE(ticked);
    settleShown();
    ASSERT_TRUE(talvaris::testing::pressControl(app, "creator-add-attachment"));
    settleShown();
    // The notice appears in answer to the press, so its presence shows that the button worked with
    // the consent given.
    ASSERT_NE(shownElement(app, "creator-attachment-notice"), nullptr);
    // Two finders, so the picture has to cover the button as well as the notice.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key("creator-add-attachment")),
                                            find::byKey(kit::ui::Key("creator-attachment-notice"))}),
        path("contracts-creator-attachments-unavailable-" + language + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::contracts_b2b
