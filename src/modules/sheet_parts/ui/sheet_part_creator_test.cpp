// The sheet-part creator from the project parts section, with a stand-in of the sheet-metal designer: a
// new part and one made by hand opened in it, a delivered result saved as the part, returns that fail and
// leave it open, an organization switch and a lost write right, and no designing tool without the designer
// or without the personal tools adapter.
#include "src/modules/sheet_parts/ui/sheet_part_creator.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/os/testing/in_memory_preferences.h"
#include "kit/ui/consumer.h"
#include "src/core/backend_client_provider.h"
#include "src/core/platform_port_providers.h"
#include "src/l10n/public_locale_controller.h"
#include "src/modules/project_parts/logic/part_sheet_support.h"
#include "src/modules/project_parts/logic/project_parts_providers.h"
#include "src/modules/project_parts/testing/project_parts_screens.h"
#include "src/modules/project_parts/ui/project_part_creator.h"
#include "src/tools/platform/catalogue/talvaris_tool_session.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"
#include "src/tools/platform/catalogue/talvaris_tools_catalog_page.h"
#include "src/tools/platform/launch/sheet_launch_service.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_registry.h"

namespace talvaris::sheet_parts {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using namespace project_parts::testing;

// Drives the sheet-part creator through the real parts section, with a controlled tool as the
// designer and a fake backend behind the adapter. Each screen test opens a SheetPartScreens,
// starts the creator and takes the launch service from the open dialog, as the designer would.
// giveBack then plays the delivery, and the tests look at the failure text, at whether the
// catalogue page is still there and at the part commands sent. Fields such as signedIn and
// designerCompiledIn have to be set before open, which reads them once.
constexpr const char* kUser = "0b8c9a52-3f1e-4c2a-9d7b-5e6f7a8b9c0d";
// Has the form of a UUID, which the creator demands before it asks the backend. The failure cases
// use "wynik-1" to miss that form.
const std::string kResult = "7d9e2c4a-1b3f-4c5d-8e6f-0a1b2c3d4e5f";

// The specification inside the default result. Its name, quantity 6, material DC01 and thickness
// 1.5 are the values the first test expects back in the create command.
Json designedDocument() {
  return Json{{"schemaVersion", 1},
              {"partId", "3f2b9c1e-8d4a-4f6e-b1c2-0a9e8d7c6b5a"},
              {"revision", 1},
              {"name", "Osłona silnika"},
              {"outer", Json{{"kind", "rectangle"}, {"width", 240}, {"height", 120}}},
              {"cuts", Json::array()},
              {"material", "DC01"},
              {"thickness", 1.5},
              {"quantity", 6}};
}

// The parts section of project 1 with the designer stand-in compiled in and the personal tools adapter over
// a backend the person is signed in to, whose results the test answers.
struct SheetPartScreens : PartsScreens {
  std::shared_ptr<kit::backend::testing::FakeBackend> backend =
      std::make_shared<kit::backend::testing::FakeBackend>();
  // Null until open has signed in. With signedIn false it stays null, which leaves the creator
  // without an adapter.
  std::shared_ptr<kit::backend::Client> client;
  std::shared_ptr<talvaris::testing::ManualToolSessionPort> session =
      std::make_shared<talvaris::testing::ManualToolSessionPort>();
  std::shared_ptr<talvaris::testing::ControlledTool> designer =
      std::make_shared<talvaris::testing::ControlledTool>(
          talvaris::testing::testManifest("sheet_metal", {ToolAccessMode::anonymous}));
  bool designerCompiledIn = true;
  bool signedIn = true;
  // What the backend answers for a result: its reply, or a refusal.
  std::function<Json(const Json& params)> result = [](const Json& params) {
    // The requested id is echoed, so the reply belongs to the result that was asked for. A reply
    // with another id is refused as "Invalid part result".
    return Json{{"resultId", params["result_id_input"]},
                {"operationId", "a1111111-1111-4111-8111-111111111111"},
                {"artifacts", Json::array({Json{{"artifactId", "outline"},
                                                {"safeFileName", "part.dxf"},
                                                {"mimeType", "application/dxf"},
                                                {"sha256", std::string(64, 'a')},
                                                {"byteLength", 120}}})},
                {"provenance", Json{{"toolKey", "sheet_metal"}, {"specification", designedDocument()}}}};
  };

  void open(const std::string& role = "owner", std::set<std::string> granted = {}) {
    // The lambda returns the member when the provider is asked, not when the override is made:
    // client is assigned only after start has run.
    extra.push_back(backendClientProvider.overrideWith([this](kit::Ref&) { return client; }));
    extra.push_back(localPreferencesProvider.overrideWithValue(
        std::shared_ptr<kit::Preferences>(std::make_shared<kit::testing::InMemoryPreferences>())));
    extra.push_back(
        talvarisToolSessionPortProvider.overrideWithValue(std::shared_ptr<ToolSessionPort>(session)));
    std::vector<std::shared_ptr<const TalvarisTool>> tools;
    if (designerCompiledIn) tools.push_back(designer);
    extra.push_back(
        talvarisToolRegistryProvider.overrideWithValue(std::make_shared<const ToolRegistry>(tools)));
    // The binding under test. It reads the registry overridden just above, so designerCompiledIn
    // decides whether the section gets a creator.
    extra.push_back(sheetPartCreatorBinding());
    extra.push_back(project_parts::projectPartToolEditorSupportProvider.overrideWithValue(
        project_parts::ProjectPartToolEditorSupport(&project_parts::canEditProjectPartInSheet)));
    // Answers the commands the section sends once a creation comes back, so saving succeeds
    // without a reply set up in each test.
    parts->commandResults.fallback = partOf(2);
    start(true, role, std::move(granted));
    if (!signedIn) return;
    backend->addUserWithId(kUser, "ola@example.com", "correct-horse-9");
    // Calls through to the result member on each request, so a test can swap the reply without
    // registering a new handler.
    backend->onRpc("get_my_tool_result",
                   [this](const Json& params, const CallContext&) { return result(params); });
    client = kit::backend::Client::create(backend->config(), backend);
    auto signing = client->auth().signInWithPassword("ola@example.com", "correct-horse-9");
    // Sign-in is asynchronous: the loop has to run until idle before the client carries a session.
    tester->loop().runUntilIdle();
    // The tool session port is separate from the backend client, so it is told of the same user on
    // its own.
    session->signIn(kUser, 1);
  }
  // Looks for the page inside the dialog, not for the route. It is therefore false when the dialog
  // has closed and also when SheetPartDialog builds its empty box.
  bool dialogOpen() { return tester->exists(kit::ui::find::byType<TalvarisToolsCatalogPage>()); }
  // The launch service the open dialog hands the designer.
  std::shared_ptr<sheet_metal::SheetLaunchService> launch() {
    for (kit::ui::Element* element : tester->findAll(kit::ui::find::byType<TalvarisToolsCatalogPage>())) {
      // Read from the page's own element, which lies below the dialog's ProviderScope. The
      // container at the root would give the services without "sheet_launch".
      const ToolHostServices services =
          kit::ui::providerContainerOf(*element).read(talvarisToolServicesProvider(ToolKey("sheet_metal")));
      return std::dynamic_pointer_cast<sheet_metal::SheetLaunchService>(
          services.externalServices->find("sheet_launch"));
    }
    return nullptr;
  }
  // The designer hands back the delivered result `id`; the failure's text, "" when it was taken.
  std::string giveBack(const std::shared_ptr<sheet_metal::SheetLaunchService>& service,
                       const std::string& id) {
    // require accepts "wynik-1" here; the UUID check happens later, in the creator, so its failure
    // arrives through the future.
    kit::Future<void> taken = service->attachResult(ToolResultId::require(id));
    // Runs the result request, the conversion and the closing of the dialog before the future is
    // examined.
    tester->pumpAndSettle();
    // A text of its own, so a return that never finishes is not mistaken for one that was taken.
    if (!taken.isReady()) return "pending";
    if (!taken.hasError()) return "";
    try {
      // Rethrown because what() can be reached only through a caught exception, not through the
      // stored exception pointer.
      std::rethrow_exception(taken.error());
    } catch (const std::exception& error) {
      return error.what();
    }
  }
};

TEST(SheetPartCreator, ANewPartIsDesignedOnABlankSheetAndSavedFromItsDeliveredResult) {
  SheetPartScreens app;
  app.open();
  app.tap("parts-creator");
  ASSERT_TRUE(app.dialogOpen());
  auto service = app.launch();
  ASSERT_NE(service, nullptr);
  EXPECT_FALSE(service->specification().has_value()) << "the designer starts from its blank sheet";
  const std::string stamp = service->contextStamp();
  EXPECT_FALSE(stamp.empty());

  EXPECT_EQ(app.giveBack(service, kResult), "");
  EXPECT_FALSE(app.dialogOpen());
  ASSERT_EQ(app.parts->commandCalls.size(), 1u);
  const project_parts::ProjectPartCommand& sent = app.parts->commandCalls[0];
  EXPECT_EQ(sent.command, "create");
  EXPECT_EQ(sent.payload["name"].asString(), "Osłona silnika");
  EXPECT_EQ(sent.payload["quantity"].asInt(), 6);
  EXPECT_EQ(sent.payload["material"].asString(), "DC01");
  EXPECT_EQ(sent.payload["thickness"].asDouble(), 1.5);
  // The part refers to the durable result by its id, next to the values copied from the
  // specification.
  EXPECT_EQ(sent.payload["outputReference"], (Json{{"kind", "tool_result"}, {"resultId", kResult}}));
}

TEST(SheetPartCreator, APartMadeByHandOpensOnABlankRectangleWithItsOwnValuesAndIsUpdated) {
  SheetPartScreens app;
  app.open();
  app.openPart(1);
  app.tap("part-creator-" + partUuidOf(1));
  auto service = app.launch();
  ASSERT_NE(service, nullptr);
  ASSERT_TRUE(service->specification().has_value());
  const Json& spec = service->specification()->toJson();
  // These come from the existing part: 4 pieces of S235 at 2.5. The result given back below
  // carries 6 of DC01 at 1.5, so the two sources cannot be confused.
  EXPECT_EQ(spec["name"].asString(), "Wspornik 1");
  EXPECT_EQ(spec["quantity"].asInt(), 4);
  EXPECT_EQ(spec["material"].asString(), "S235");
  EXPECT_EQ(spec["thickness"].asDouble(), 2.5);
  EXPECT_EQ(spec["outer"], (Json{{"kind", "rectangle"}, {"width", 100}, {"height", 60}}));

  EXPECT_EQ(app.giveBack(service, kResult), "");
  ASSERT_EQ(app.parts->commandCalls.size(), 1u);
  // The part was passed to the creator as existing, so the same result that creates a part in the
  // test above updates part 1 here.
  EXPECT_EQ(app.parts->commandCalls[0].command, "update");
  EXPECT_EQ(app.parts->commandCalls[0].partId, partUuidOf(1));
}

TEST(SheetPartCreator, AReturnThatFailsGoesBackToTheDesignerAndLeavesItOpen) {
  struct Case {
    const char* name;
    std::string id;
    std::function<Json(const Json&)> reply;
    std::string failure;
    // How many result requests reach the backend: 0 when the id is refused beforehand, 1 when the
    // reply itself is at fault.
    std::size_t reads;
  };
  const Case cases[] = {
      {"an id that is not a UUID", "wynik-1", nullptr, "Invalid part result", 0},
      {"the reply of another result", kResult,
       [](const Json&) {
         // A second fixture, never opened, lends its default reply. Calling app.result here would
         // call this same function again, since the case has replaced it.
         SheetPartScreens other;
         return kit::JsonObjectBuilder(other.result(Json{{"result_id_input", kResult}}))
             .set("resultId", "8d9e2c4a-1b3f-4c5d-8e6f-0a1b2c3d4e5f")
             .build();
       },
       "Invalid part result", 1},
      {"a report whose specification does not read", kResult,
       [](const Json& params) {
         SheetPartScreens other;
         return kit::JsonObjectBuilder(other.result(params))
             .set("provenance", Json{{"specification", Json{{"name", "Osłona"}}}})
             .build();
       },
       "sheet.invalid_specification", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SheetPartScreens app;
    // The first case has no reply of its own and keeps the default, which is never asked for.
    if (c.reply) app.result = c.reply;
    app.open();
    app.tap("parts-creator");
    EXPECT_EQ(app.giveBack(app.launch(), c.id), c.failure);
    EXPECT_TRUE(app.dialogOpen());
    // Nothing may be saved from a refused result, even though the dialog stays open for another
    // try.
    EXPECT_TRUE(app.parts->commandCalls.empty());
    EXPECT_EQ(app.backend->callsTo("POST", "/rest/v1/rpc/get_my_tool_result").size(), c.reads);
  }
}

TEST(SheetPartCreator, AnOrganizationSwitchClosesTheDialogWithNone) {
  SheetPartScreens app;
  app.open();
  app.tap("parts-creator");
  auto service = app.launch();
  ASSERT_NE(service, nullptr);
  // Taken before the switch, because the service computes the stamp anew on each call.
  const std::string stamp = service->contextStamp();
  app.switchOrganization();
  EXPECT_FALSE(app.dialogOpen());
  EXPECT_NE(service->contextStamp(), stamp) << "the designer sees the context move";
  // "launch", not "return": the scope is already stale at the first check, so the result is not
  // even requested.
  EXPECT_EQ(app.giveBack(service, kResult), "Stale part launch");
  EXPECT_TRUE(app.parts->commandCalls.empty());
}

TEST(SheetPartCreator, WithoutTheRightToWriteProjectsTheDialogShowsNothing) {
  SheetPartScreens app;
  // Opened with projects.manage, which is then taken away; projects.view alone does not keep the
  // designer on screen.
  app.open("member", {"projects.view", "projects.manage"});
  app.tap("parts-creator");
  ASSERT_TRUE(app.dialogOpen());
  app.tester->container().read(app.keys.notifier())->setState({"projects.view"});
  app.tester->pumpAndSettle();
  EXPECT_FALSE(app.dialogOpen());
  EXPECT_TRUE(app.parts->commandCalls.empty());
}

TEST(SheetPartCreator, WithoutTheDesignerOrTheAdapterThereIsNoDialog) {
  SheetPartScreens without;
  // An empty registry makes the binding answer an empty creator, and the section then shows no
  // button.
  without.designerCompiledIn = false;
  without.open();
  EXPECT_FALSE(without.has("parts-creator")) << "no designing tool is offered";

  SheetPartScreens signedOut;
  signedOut.signedIn = false;  // no backend client: no personal tools adapter
  signedOut.open();
  // The designer is registered, so the button is there. The creator itself stops at the missing
  // adapter and answers none.
  signedOut.tap("parts-creator");
  EXPECT_FALSE(signedOut.dialogOpen());
  EXPECT_TRUE(signedOut.parts->commandCalls.empty());
}

TEST(SheetPartCreator, APartTheDesignerCannotOpenGivesNoneAtOnce) {
  SheetPartScreens app;
  // A part that already has this output is one canEditProjectPartInSheet refuses.
  app.parts->listResults.fallback = partPage({partFrom(partWithOutput(partJson(1), snapshotJson(1)))});
  app.open();
  // The creator is called directly rather than by a tap, so the future it answers can be examined.
  const project_parts::ProjectPartCreator creator =
      app.tester->container().read(project_parts::projectPartCreatorProvider);
  ASSERT_TRUE(creator);
  kit::ui::Element* section =
      app.tester->element(kit::ui::find::byType<project_parts::ProjectPartsSection>());
  ASSERT_NE(section, nullptr);
  auto created = creator(*section, partFrom(partWithOutput(partJson(1), snapshotJson(1))), app.scope);
  app.tester->pump();
  // One pump is enough: the refusal comes before the dialog, so there is nothing to wait for.
  ASSERT_TRUE(created.isReady());
  EXPECT_FALSE(created.value().has_value());
  EXPECT_FALSE(app.dialogOpen());
}

}  // namespace
}  // namespace talvaris::sheet_parts
