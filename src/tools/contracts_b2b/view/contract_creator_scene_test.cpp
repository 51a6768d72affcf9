// The guided creator on screen over an engine that answers at once: one owner hides the owner picker, the
// type suggestion waits for a description that is not blank, the form and the preview stand side by side
// from 650 wide and switch below, the pop guard holds while the description is unsaved, and a repeat group
// stops adding at 100 items.
#include "src/tools/contracts_b2b/view/contract_creator_scene.h"

#include <gtest/gtest.h>

#include "kit/async/future.h"
#include "kit/async/helpers.h"
#include "kit/json/document.h"
#include "kit/ui/element.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/contracts_b2b/contract_test_support.h"
#include "src/tools/contracts_b2b/creator_model.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::contracts_b2b {
namespace {

using kit::Json;
using kit::ui::Key;
using kit::ui::find::byKey;

// One owner, a schema of one repeat group, a stored document of `items` entries.
class SceneEngine final : public ToolExternalServicePort {
 public:
  explicit SceneEngine(std::size_t items) : items_(items) {}
  kit::Future<Json> invoke(const Json& request, const ToolRunContext&) override {
    const std::string operation(request["operation"].asString());
    Json data = Json::object();
    if (operation == "contract.scope.list") {
      data =
          Json{{"scopes", Json::array({Json{{"kind", "person"}, {"id", "u-1"}, {"enabled", true}},
                                       Json{{"kind", "organization"}, {"id", "o-1"}, {"enabled", false}}})}};
    } else if (operation == "contract.template.get_schema") {
      data = Json{
          {"type", Json::object()},
          {"templateRelease", Json{{"status", "released"}, {"legalReview", Json{{"status", "approved"}}}}},
          {"sections", Json::array({Json{{"profileId", "work_statement"},
                                         {"fields", Json::array({Json{{"path", "/subject/items"},
                                                                      {"valueType", "repeat_group"},
                                                                      {"showWhen", true},
                                                                      {"requiredWhen", false}}})}}})}};
    } else if (operation == "contract.document.create") {
      kit::JsonArrayBuilder list;
      for (std::size_t i = 0; i < items_; ++i)
        list.push(Json{{"id", "i-" + std::to_string(i)}, {"text", "x"}});
      Json document = kit::JsonObjectBuilder(testing::testCreatorDocument()).set("revision", 1).build();
      document = creatorWithField(document, "/subject/items", std::move(list).build());
      data = Json{{"document", document}, {"history", Json{{"saved", true}}}};
    } else if (operation == "contract.preview.render") {
      data = Json{{"ir", Json{{"inputHash", toolInputHash(request["payload"]["document"])}}}};
    }
    return kit::Future<Json>::ready(
        Json{{"apiVersion", 1}, {"requestId", request["requestId"]}, {"data", data}});
  }

 private:
  std::size_t items_;
};

std::unique_ptr<kit::ui::WidgetTester> showScene(double width, std::size_t items = 1) {
  ToolInputBinding binding;
  binding.sessionFingerprint = "s-1";
  binding.invalidateInput = [] {};
  binding.externalServices = std::make_shared<ToolExternalServiceRegistry>(
      ToolExternalServiceRegistry::Services{{"contract_engine", std::make_shared<SceneEngine>(items)}});
  auto tester =
      std::make_unique<kit::ui::WidgetTester>(kit::ui::WidgetTester::Options{.surfaceSize = {width, 3000}});
  tester->pumpWidget(kit::ui::make<kit::ui::material::MaterialApp>(
      kit::ui::material::MaterialAppOptions{.home = [binding](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
        return kit::ui::make<kit::ui::SingleChildScrollView>(
            kit::ui::make<ContractCreatorScene>(binding, "en"));
      }}));
  tester->pumpAndSettle();
  return tester;
}

ContractCreatorFlow& flowOf(kit::ui::WidgetTester& tester) {
  for (kit::ui::Element* element : tester.findAll(kit::ui::find::byType<ContractCreatorScene>())) {
    if (auto* stateful = dynamic_cast<kit::ui::StatefulElement*>(element)) {
      if (auto* state = dynamic_cast<ContractCreatorSceneState*>(&stateful->state())) return state->flow();
    }
  }
  throw std::runtime_error("no creator scene");
}

bool enabled(kit::ui::WidgetTester& tester, const std::string& key) {
  for (kit::ui::Element* element : tester.findAll(byKey(Key(key)))) {
    if (const auto* button = dynamic_cast<const kit::ui::material::ButtonWidget*>(&element->widget()))
      return static_cast<bool>(button->options.onPressed);
  }
  return false;
}

TEST(ContractCreatorSceneView, OneOwnerHidesThePickerAndTheSuggestionWaitsForText) {
  auto tester = showScene(900);
  EXPECT_FALSE(tester->exists(byKey(Key("scope:person:u-1")))) << "the other owner is not enabled";
  EXPECT_FALSE(enabled(*tester, "creator-suggest-type"));
  flowOf(*tester).setDescription("   ");
  tester->pumpAndSettle();
  EXPECT_FALSE(enabled(*tester, "creator-suggest-type"));
  EXPECT_TRUE(flowOf(*tester).unsaved()) << "typing before a draft exists makes leaving ask";
  flowOf(*tester).setDescription("Najem lokalu");
  tester->pumpAndSettle();
  EXPECT_TRUE(enabled(*tester, "creator-suggest-type"));
}

TEST(ContractCreatorSceneView, FormAndPreviewSideBySideFrom650) {
  for (const double width : {650.0, 649.0}) {
    SCOPED_TRACE(width);
    // The scene's column stands inside the tester's surface: its own width is the surface's.
    auto tester = showScene(width);
    kit::spawn(flowOf(*tester).run([&] { return flowOf(*tester).start(); }));
    tester->pumpAndSettle();
    ASSERT_TRUE(flowOf(*tester).document());
    EXPECT_EQ(tester->exists(byKey(Key("creator-pane-form"))), width < 650);
    EXPECT_TRUE(tester->exists(byKey(Key("creator-preview"))) == (width >= 650));
  }
}

TEST(ContractCreatorSceneView, ARepeatGroupAddsUpTo100Items) {
  for (const std::size_t items : {std::size_t{99}, std::size_t{100}}) {
    SCOPED_TRACE(items);
    auto tester = showScene(900, items);
    kit::spawn(flowOf(*tester).run([&] { return flowOf(*tester).start(); }));
    tester->pumpAndSettle();
    flowOf(*tester).setAdvanced(true);
    tester->pumpAndSettle();
    EXPECT_EQ(enabled(*tester, "add:/subject/items"), items < 100);
  }
}

}  // namespace
}  // namespace talvaris::contracts_b2b
