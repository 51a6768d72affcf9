// The classic form and the contracts tool's input scenes on screen: every control off during a run, one run
// per save press, edits ending the identity searches, the service rows, a type change detaching the import;
// the classic scene's adoption once per run id, its rebuilds, the session change, the delivery and the
// switch between the guided creator and the classic form.
#include "src/tools/contracts_b2b/view/contract_input_scene.h"

#include <gtest/gtest.h>

#include "kit/json/document.h"
#include "kit/ui/element.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/contracts_b2b/contract_test_support.h"
#include "src/tools/contracts_b2b/view/contract_creator_scene.h"
#include "src/tools/contracts_b2b/view/contract_form.h"
#include "src/tools/contracts_b2b/view/contract_identity_picker.h"
#include "src/tools/contracts_b2b/view/contracts_b2b_tool.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::contracts_b2b {
namespace {

using kit::Json;
using kit::ui::Key;
using kit::ui::find::byKey;

template <class S, class W>
S* stateOf(kit::ui::WidgetTester& tester) {
  for (kit::ui::Element* element : tester.findAll(kit::ui::find::byType<W>())) {
    if (auto* stateful = dynamic_cast<kit::ui::StatefulElement*>(element)) {
      if (auto* state = dynamic_cast<S*>(&stateful->state())) return state;
    }
  }
  return nullptr;
}

const kit::ui::material::ButtonWidget* buttonOf(kit::ui::WidgetTester& tester, const std::string& id) {
  for (kit::ui::Element* element :
       tester.findAll(kit::ui::find::byPredicate(id, [id](const kit::ui::Element& e) {
         const auto* button = dynamic_cast<const kit::ui::material::ButtonWidget*>(&e.widget());
         return button != nullptr && button->options.semanticsIdentifier == id;
       }))) {
    return dynamic_cast<const kit::ui::material::ButtonWidget*>(&element->widget());
  }
  return nullptr;
}

const kit::ui::material::TextField* fieldOf(kit::ui::WidgetTester& tester, const std::string& name) {
  for (kit::ui::Element* element : tester.findAll(byKey(Key("contract-field:" + name)))) {
    if (const auto* field = dynamic_cast<const kit::ui::material::TextField*>(&element->widget()))
      return field;
  }
  return nullptr;
}

// Types `text` into the form's field as a person does.
void type(kit::ui::WidgetTester& tester, const std::string& name, const std::string& text) {
  const kit::ui::material::TextField* field = fieldOf(tester, name);
  ASSERT_NE(field, nullptr) << name;
  field->options.controller->setText(text);
  const auto onChanged = field->options.onChanged;
  onChanged(text);
  tester.pumpAndSettle();
}

std::shared_ptr<const ToolRunResult> resultOf(std::string runId, Json payload) {
  return std::make_shared<const ToolRunResult>(
      ToolRunResult::fromManifest(contractsB2BManifest(), std::move(runId), std::move(payload)));
}

Json storedAt(std::int64_t revision, const char* notes = "Umowa") {
  Json draft = testing::changed(testing::testDraft(), {"revision"}, revision);
  draft = testing::changed(draft, {"parentRevision"}, revision > 0 ? Json(revision - 1) : Json());
  return testing::changed(draft, {"notes"}, notes);
}

struct SceneWorld {
  SceneWorld() {
    binding.sessionFingerprint = "s-1";
    binding.run = [this](const Json& input) { runs.push_back(input); };
    binding.invalidateInput = [this] {
      ++invalidations;
      binding.result.reset();
    };
  }
  void show(bool version = false) {
    const ToolInputBinding shown = binding;
    tester.pumpWidget(kit::ui::make<kit::ui::material::MaterialApp>(kit::ui::material::MaterialAppOptions{
        .home = [shown, version](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          if (version)
            return kit::ui::make<kit::ui::SingleChildScrollView>(
                kit::ui::make<ContractVersionScene>(shown, "en"));
          return kit::ui::make<kit::ui::SingleChildScrollView>(
              kit::ui::make<ContractInputScene>(shown, "en"));
        }}));
    tester.pumpAndSettle();
  }
  ContractInputSceneState* scene() { return stateOf<ContractInputSceneState, ContractInputScene>(tester); }
  ContractFormState* form() { return stateOf<ContractFormState, ContractForm>(tester); }

  kit::ui::WidgetTester tester{kit::ui::WidgetTester::Options{.surfaceSize = {900, 6000}}};
  ToolInputBinding binding;
  std::vector<Json> runs;
  int invalidations = 0;
};

TEST(ContractFormView, EveryControlIsOffDuringARun) {
  SceneWorld world;
  world.binding.result = resultOf("run-1", Json{{"draft", storedAt(1)}});
  world.binding.enabled = false;
  world.show();
  ASSERT_NE(world.form(), nullptr);
  EXPECT_FALSE(buttonOf(world.tester, "contract-save")->enabled());
  EXPECT_FALSE(buttonOf(world.tester, "contract-add-service")->enabled());
  EXPECT_FALSE(buttonOf(world.tester, "contract-generate")->enabled());
  EXPECT_FALSE(buttonOf(world.tester, "drafts-list")->enabled());
  for (const char* name : {"provider.displayName", "customer.contact", "amountDecimal", "notes"})
    EXPECT_FALSE(fieldOf(world.tester, name)->options.enabled) << name;
}

// The form is busy from the press until the host answers: two quick presses start one run.
TEST(ContractFormView, TwoQuickPressesStartOneRun) {
  SceneWorld world;
  world.binding.result =
      resultOf("run-1", Json{{"draft", storedAt(1)}, {"draftRef", Json{{"draftId", "r"}}}});
  world.show();
  const auto press = buttonOf(world.tester, "contract-save")->options.onPressed;
  press();
  press();
  world.tester.pumpAndSettle();
  ASSERT_EQ(world.runs.size(), 1u);
  EXPECT_EQ(world.runs[0]["request"]["operation"], Json("applyChanges"));
  EXPECT_EQ(world.runs[0]["request"]["payload"]["draftRef"], (Json{{"draftId", "r"}}));
  EXPECT_FALSE(buttonOf(world.tester, "contract-save")->enabled());
  world.show();  // the host's answer
  EXPECT_TRUE(buttonOf(world.tester, "contract-save")->enabled());
}

TEST(ContractFormView, ABadTermShowsTheErrorAndSendsNothingUntilTheNextEdit) {
  SceneWorld world;
  world.binding.result = resultOf("run-1", Json{{"draft", storedAt(1)}});
  world.show();
  type(world.tester, "paymentDays", "14,5");
  buttonOf(world.tester, "contract-save")->options.onPressed();
  world.tester.pumpAndSettle();
  EXPECT_TRUE(world.runs.empty());
  EXPECT_TRUE(world.tester.exists(byKey(Key("contract-form-error"))));
  type(world.tester, "paymentDays", "14");
  EXPECT_FALSE(world.tester.exists(byKey(Key("contract-form-error"))));
}

// Every edit raises the generation both identity pickers follow, which ends their searches.
TEST(ContractFormView, TypingEndsBothIdentitySearches) {
  SceneWorld world;
  world.show();
  const auto generations = [&] {
    std::vector<std::int64_t> out;
    for (kit::ui::Element* element : world.tester.findAll(kit::ui::find::byType<ContractIdentityPicker>()))
      out.push_back(dynamic_cast<const ContractIdentityPicker&>(element->widget()).options.formGeneration);
    return out;
  };
  const std::vector<std::int64_t> before = generations();
  ASSERT_EQ(before.size(), 2u);
  type(world.tester, "customer.contact", "a@b.pl");
  const std::vector<std::int64_t> after = generations();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_GT(after[0], before[0]);
  EXPECT_GT(after[1], before[1]);
}

TEST(ContractFormView, ServiceRowsFromOneToAHundred) {
  SceneWorld world;
  world.show();
  EXPECT_EQ(buttonOf(world.tester, "contract-service-remove:0"), nullptr) << "one service has no remove";
  buttonOf(world.tester, "contract-add-service")->options.onPressed();
  world.tester.pumpAndSettle();
  EXPECT_NE(buttonOf(world.tester, "contract-service-remove:0"), nullptr);
  for (int i = 0; i < 98; ++i) world.form()->addService();
  world.tester.pumpAndSettle();
  EXPECT_EQ(world.form()->values().services.size(), 100u);
  EXPECT_EQ(buttonOf(world.tester, "contract-add-service"), nullptr) << "no add at 100";
  world.form()->removeService(0);
  world.tester.pumpAndSettle();
  EXPECT_NE(buttonOf(world.tester, "contract-add-service"), nullptr);
}

// A card import fills the party; a type change detaches it and keeps the entered texts.
TEST(ContractFormView, ATypeChangeDetachesTheImport) {
  SceneWorld world;
  world.show();
  world.form()->imported(0, ContractIdentityImport::parse(testing::testImport()));
  world.tester.pumpAndSettle();
  EXPECT_EQ(fieldOf(world.tester, "provider.displayName")->options.controller->text(),
            "Kłodzkie Usługi sp. z o.o.");
  EXPECT_EQ(fieldOf(world.tester, "provider.registrationIdentifier")->options.controller->text(),
            "NIP: 5250001009");
  EXPECT_TRUE(world.tester.exists(byKey(Key("contract-import:provider"))));
  EXPECT_TRUE(world.form()->values().parties[0].imported);
  world.form()->setKind(0, "person");
  world.tester.pumpAndSettle();
  EXPECT_FALSE(world.tester.exists(byKey(Key("contract-import:provider"))));
  const ContractFormValues values = world.form()->values();
  EXPECT_FALSE(values.parties[0].imported);
  EXPECT_TRUE(values.parties[0].partyId.isNull());
  EXPECT_EQ(values.parties[0].displayName, "Kłodzkie Usługi sp. z o.o.");
}

// One adoption per run id; a save's result rebuilds the form at the engine's id and revision; an edit
// clears the host's result and holds "generate" until the next save.
TEST(ContractInputSceneView, AdoptionSavesAndEdits) {
  SceneWorld world;
  world.binding.result = resultOf("run-1", Json{{"draft", storedAt(1)}});
  world.show();
  EXPECT_EQ(world.scene()->draft()->revision(), 1);
  type(world.tester, "notes", "Zmiana");
  EXPECT_TRUE(world.scene()->unsaved());
  EXPECT_EQ(world.invalidations, 1);
  EXPECT_FALSE(buttonOf(world.tester, "contract-generate")->enabled());
  // The same result again keeps the edit.
  world.binding.result = resultOf("run-1", Json{{"draft", storedAt(1)}});
  world.show();
  EXPECT_EQ(fieldOf(world.tester, "notes")->options.controller->text(), "Zmiana");
  // The save's result at a new revision rebuilds the form from it.
  world.binding.result =
      resultOf("run-2", Json{{"draft", storedAt(2, "Zapisano")}, {"draftRef", Json{{"draftId", "d"}}}});
  world.show();
  EXPECT_FALSE(world.scene()->unsaved());
  EXPECT_EQ(world.scene()->draft()->revision(), 2);
  EXPECT_EQ(fieldOf(world.tester, "notes")->options.controller->text(), "Zapisano");
  EXPECT_TRUE(buttonOf(world.tester, "contract-generate")->enabled());
  buttonOf(world.tester, "contract-generate")->options.onPressed();
  ASSERT_EQ(world.runs.size(), 1u);
  EXPECT_EQ(world.runs[0]["request"]["operation"], Json("deliver"));
  EXPECT_EQ(world.runs[0]["request"]["payload"]["draft"], storedAt(2, "Zapisano"));
  // A delivery keeps the draft without a reference; a guided delivery (no draft object) is only noted.
  world.binding.result =
      resultOf("run-3", Json{{"draft", storedAt(2, "Zapisano")}, {"files", Json::array()}});
  world.show();
  EXPECT_FALSE(world.scene()->draftRef());
  world.binding.result = resultOf("run-4", Json{{"document", testing::testCreatorDocument()}});
  world.show();
  ASSERT_TRUE(world.scene()->draft());
  EXPECT_EQ(world.scene()->draft()->revision(), 2);
}

// Opening a saved project always builds a new form; a new session empties the scene.
TEST(ContractInputSceneView, OpeningAndSessions) {
  SceneWorld world;
  world.binding.result = resultOf("run-1", Json{{"draft", storedAt(1)}});
  world.show();
  type(world.tester, "notes", "Zmiana");
  const std::int64_t generation = world.scene()->formGeneration();
  world.scene()->open(storedAt(1), Json{{"draftId", "d"}, {"revision", 1}});
  world.tester.pumpAndSettle();
  EXPECT_EQ(world.scene()->formGeneration(), generation + 1);
  EXPECT_EQ(fieldOf(world.tester, "notes")->options.controller->text(), "Umowa")
      << "same id and revision, new form";
  EXPECT_FALSE(world.scene()->unsaved());
  world.binding.sessionFingerprint = "s-2";
  world.binding.result.reset();
  world.show();
  EXPECT_FALSE(world.scene()->draft());
  EXPECT_FALSE(world.tester.exists(byKey(Key("contract-revision"))));
  EXPECT_EQ(buttonOf(world.tester, "contract-generate"), nullptr);
  EXPECT_EQ(fieldOf(world.tester, "notes")->options.controller->text(), "");
}

// The guided creator first, the classic form on "legacy"; "back" discards the classic edits, and the
// classic scene adopts the host's result again when it returns.
TEST(ContractVersionSceneView, SwitchingDiscardsTheSceneLeft) {
  SceneWorld world;
  world.binding.result = resultOf("run-1", Json{{"draft", storedAt(1)}});
  world.show(true);
  auto* version = stateOf<ContractVersionSceneState, ContractVersionScene>(world.tester);
  ASSERT_NE(version, nullptr);
  EXPECT_TRUE(world.tester.exists(kit::ui::find::byType<ContractCreatorScene>()));
  EXPECT_EQ(world.scene(), nullptr);
  version->setClassic(true);
  world.tester.pumpAndSettle();
  ASSERT_NE(world.scene(), nullptr);
  EXPECT_FALSE(world.tester.exists(kit::ui::find::byType<ContractCreatorScene>()));
  type(world.tester, "notes", "Zmiana");
  world.binding.result = resultOf("run-1", Json{{"draft", storedAt(1)}});  // as before the edit
  world.show(true);
  buttonOf(world.tester, "contracts-back")->options.onPressed();
  world.tester.pumpAndSettle();
  EXPECT_TRUE(world.tester.exists(kit::ui::find::byType<ContractCreatorScene>()));
  version->setClassic(true);
  world.tester.pumpAndSettle();
  EXPECT_EQ(fieldOf(world.tester, "notes")->options.controller->text(), "Umowa");
  EXPECT_FALSE(world.scene()->unsaved());
}

// "Generate" again while the delivery's outcome is unconfirmed resumes it under the same request id; a
// result forgets the id.
TEST(ContractInputSceneView, AnUnconfirmedDeliveryKeepsItsRequestId) {
  SceneWorld world;
  world.binding.result = resultOf("run-1", Json{{"draft", storedAt(1)}});
  world.show();
  buttonOf(world.tester, "contract-generate")->options.onPressed();
  world.binding.result.reset();  // the run cleared the result and has not answered
  world.show();
  buttonOf(world.tester, "contract-generate")->options.onPressed();
  ASSERT_EQ(world.runs.size(), 2u);
  EXPECT_EQ(world.runs[1]["request"]["requestId"], world.runs[0]["request"]["requestId"]);
  world.binding.result = resultOf("run-2", Json{{"draft", storedAt(1)}, {"files", Json::array()}});
  world.show();
  buttonOf(world.tester, "contract-generate")->options.onPressed();
  ASSERT_EQ(world.runs.size(), 3u);
  EXPECT_NE(world.runs[2]["request"]["requestId"], world.runs[0]["request"]["requestId"]);
}

TEST(ContractsToolInput, TheInputScreenIsTheVersionScene) {
  ToolInputBinding binding;
  const auto widget = makeContractsB2BTool()->presentation()->buildInput(binding, "en");
  EXPECT_NE(dynamic_cast<const ContractVersionScene*>(widget.get()), nullptr);
}

}  // namespace
}  // namespace talvaris::contracts_b2b
