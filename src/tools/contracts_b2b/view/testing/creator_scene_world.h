// The guided creator over an engine that answers at once, for the scene's tests and benchmarks: what the
// engine answers (owners, schema, the new document's repeat items, custom provisions and annexes, the
// preview's issues, party hits and uploads) and the scene shown in a widget tester.
//
//   auto tester = testing::showScene(900, testing::SceneSetup{.provisions = 100});
//   testing::startCreatorDraft(*tester);
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/async/future.h"
#include "kit/async/helpers.h"
#include "kit/json/document.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/tools/contracts_b2b/contract_test_support.h"
#include "src/tools/contracts_b2b/creator_model.h"
#include "src/tools/contracts_b2b/view/contract_creator_scene.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::contracts_b2b::testing {

using kit::Json;

// Answers the guided creator's engine calls from one setup value and mounts the creator scene over
// those answers in a widget tester. A SceneSetup goes into showScene, which moves it into an
// engine registered as "contract_engine"; the scene then calls that engine as it would any other.
// Tests reach the mounted scene's state and flow through the widget tree and call the flow
// directly, so showScene has to come before startCreatorDraft or any flow access. Schema fields
// built here are shown unless `extra` says otherwise, and are not required.
inline Json sceneField(const char* path, const char* type, Json extra = Json::object()) {
  return kit::JsonObjectBuilder(extra)
      .set("path", path)
      .set("valueType", type)
      .set("showWhen", extra.contains("showWhen") ? extra["showWhen"] : Json(true))
      .set("requiredWhen", false)
      .build();
}

// Only the release status varies; the legal review is "approved" in every schema, so a test can
// change the one without touching the other.
inline Json sceneSchema(Json sections, const char* releaseStatus = "released") {
  return Json{
      {"type", Json::object()},
      {"templateRelease", Json{{"status", releaseStatus}, {"legalReview", Json{{"status", "approved"}}}}},
      {"sections", std::move(sections)}};
}

// What the engine of a scene answers: the owners, the schema, the repeat items of a new document, the
// preview's issues and the export preparation's reply beside its input.
struct SceneSetup {
  // One owner is enabled and one is not. The engine uses the same two ids, u-1 and o-1, as owners
  // of the documents it copies or opens.
  Json scopes = Json::array({Json{{"kind", "person"}, {"id", "u-1"}, {"enabled", true}},
                             Json{{"kind", "organization"}, {"id", "o-1"}, {"enabled", false}}});
  // One section with one repeat group. Its path, /subject/items, is the one the engine fills when
  // it creates a document, so the items show up in this field.
  Json schema = sceneSchema(
      Json::array({Json{{"profileId", "work_statement"},
                        {"fields", Json::array({sceneField("/subject/items", "repeat_group")})}}}));
  // How many repeat items a created document starts with; 0 gives an empty list.
  std::size_t items = 1;
  // Sent unchanged as the validation issues of each preview.
  Json issues = Json::array();
  // The reply to an export preparation starts from this object, and the engine then sets its
  // "input".
  Json prepared = Json::object();
  // Height of the test surface; the width is an argument of showScene.
  double height = 3000;
  std::string locale = "en";
  std::vector<kit::Override> overrides{};
  // The created document's custom provisions and annexes.
  std::size_t provisions = 0;
  Json annexes = Json::array();
  // The hits of a party search and the uploads of the quarantine list.
  Json parties = Json::array();
  Json uploads = Json::array();
};

// An engine that answers at once; a copy or an opened document is another document than the created one.
class SceneEngine final : public ToolExternalServicePort {
 public:
  explicit SceneEngine(SceneSetup setup) : setup_(std::move(setup)) {}
  // Reads the operation and payload, fills `data` in the matching branch and wraps it in one
  // common envelope. An operation without a branch gets an empty data object, not an error.
  kit::Future<Json> invoke(const Json& request, const ToolRunContext&) override {
    const std::string operation(request["operation"].asString());
    const Json& payload = request["payload"];
    Json data = Json::object();
    if (operation == "contract.scope.list") {
      data = Json{{"scopes", setup_.scopes}};
    } else if (operation == "contract.template.get_schema") {
      data = setup_.schema;
    } else if (operation == "contract.document.create") {
      // Ids are numbered from zero: with items = 2 the list holds i-0 and i-1, each with the text
      // "x".
      kit::JsonArrayBuilder list;
      for (std::size_t i = 0; i < setup_.items; ++i)
        list.push(Json{{"id", "i-" + std::to_string(i)}, {"text", "x"}});
      // The document is built up in steps, each taking the last result and returning a new one, so
      // the assignments below must stay chained: first revision 1, then items, provisions and
      // annexes.
      Json document = kit::JsonObjectBuilder(testing::testCreatorDocument()).set("revision", 1).build();
      document = creatorWithField(document, "/subject/items", std::move(list).build());
      std::vector<Json> rows;
      for (std::size_t i = 0; i < setup_.provisions; ++i)
        rows.push_back(Json{{"id", "p-" + std::to_string(i)}, {"text", "Postanowienie"}});
      document = creatorWithProvisions(document, rows);
      document = creatorWithAttachmentRefs(document, creatorEntries(setup_.annexes));
      data = Json{{"document", document}, {"history", Json{{"saved", true}}}};
    } else if (operation == "contract.document.copy" || operation == "contract.document.get") {
      // The operation decides the new id and the requested id decides the owner. Copying
      // "doc-listed" gives "doc-copy" owned by organization o-1; copying any other document gives
      // "doc-copy" owned by person u-1.
      data = Json{{"document",
                   kit::JsonObjectBuilder(testing::testCreatorDocument())
                       .set("documentId", operation == "contract.document.copy" ? "doc-copy" : "doc-listed")
                       .set("ownerScope", payload["documentId"] == Json("doc-listed")
                                              ? Json{{"kind", "organization"}, {"id", "o-1"}}
                                              : Json{{"kind", "person"}, {"id", "u-1"}})
                       .build()}};
    } else if (operation == "contract.document.list") {
      // The listed id is the one the branch above recognises, so opening this entry leads to the
      // organization's document.
      data = Json{{"documents",
                   Json::array({Json{{"documentId", "doc-listed"}, {"title", "Umowa"}, {"revision", 3}}})}};
    } else if (operation == "contract.history.list") {
      data = Json{{"revisions", Json::array({Json{{"revision", 1}, {"createdAt", "2026-12-01T10:00:00Z"}}})}};
    } else if (operation == "contract.preview.render") {
      // The hash is taken from the document in this very request, so the preview matches what was
      // sent, whatever edits came before.
      data = Json{{"ir", Json{{"inputHash", toolInputHash(payload["document"])},
                              {"validation", Json{{"issues", setup_.issues}}}}}};
    } else if (operation == "contract.party.find") {
      data = Json{{"parties", setup_.parties}};
    } else if (operation == "contract.attachment.list") {
      data = Json{{"attachments", setup_.uploads}};
    } else if (operation == "contract.export.prepare") {
      data = kit::JsonObjectBuilder(setup_.prepared)
                 .set("input", Json{{"document", testing::testCreatorDocument()}, {"schemaVersion", 2}})
                 .build();
    }
    // The request's own id is echoed, which pairs each reply with its call.
    return kit::Future<Json>::ready(
        Json{{"apiVersion", 1}, {"requestId", request["requestId"]}, {"data", data}});
  }

 private:
  SceneSetup setup_;
};

// The scene in a scroll view on the home page of an app (`pushed`: on a page pushed above an empty home).
inline std::unique_ptr<kit::ui::WidgetTester> showScene(double width, SceneSetup setup,
                                                        std::vector<Json>* runs = nullptr,
                                                        bool pushed = false) {
  ToolInputBinding binding;
  binding.sessionFingerprint = "s-1";
  binding.invalidateInput = [] {};
  // `runs` is kept as a plain pointer, so the vector has to outlive the tester. With null the
  // inputs are dropped.
  binding.run = [runs](const Json& input) {
    if (runs != nullptr) runs->push_back(input);
  };
  // Height, locale and overrides are copied out first, because `setup` is moved into the engine
  // below and must not be read after that.
  const double height = setup.height;
  const std::string locale = setup.locale;
  std::vector<kit::Override> overrides = setup.overrides;
  binding.externalServices =
      std::make_shared<ToolExternalServiceRegistry>(ToolExternalServiceRegistry::Services{
          {"contract_engine", std::make_shared<SceneEngine>(std::move(setup))}});
  auto tester = std::make_unique<kit::ui::WidgetTester>(
      kit::ui::WidgetTester::Options{.surfaceSize = {width, height}, .overrides = std::move(overrides)});
  // One builder serves both modes: called directly as the home page, or handed to the route that
  // is pushed.
  const auto scene = [binding, locale](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
    return kit::ui::make<kit::ui::SingleChildScrollView>(
        kit::ui::make<ContractCreatorScene>(binding, locale));
  };
  // The home builder stores its context here when it runs. The push needs a context below the app,
  // and that exists only once pumpWidget has built the home page.
  auto home = std::make_shared<kit::ui::BuildContext*>(nullptr);
  tester->pumpWidget(kit::ui::make<kit::ui::material::MaterialApp>(kit::ui::material::MaterialAppOptions{
      .home = [home, scene, pushed](kit::ui::BuildContext& context) -> kit::ui::WidgetPtr {
        *home = &context;
        // In pushed mode the home page is plain text, so the tree holds the scene only on the
        // pushed page.
        return pushed ? kit::ui::make<kit::ui::Text>("home") : scene(context);
      }}));
  // The push is started without waiting for its future; pumpAndSettle then brings the page in
  // before the tester is returned.
  if (pushed) kit::spawn(kit::ui::material::Navigator::of(**home).push(kit::ui::material::pageRoute(scene)));
  tester->pumpAndSettle();
  return tester;
}

// Goes from the widget type to its element and on to the state. The reference holds only while the
// scene stays mounted; without a mounted scene this throws.
inline ContractCreatorSceneState& sceneOf(kit::ui::WidgetTester& tester) {
  for (kit::ui::Element* element : tester.findAll(kit::ui::find::byType<ContractCreatorScene>())) {
    if (auto* stateful = dynamic_cast<kit::ui::StatefulElement*>(element)) {
      if (auto* state = dynamic_cast<ContractCreatorSceneState*>(&stateful->state())) return *state;
    }
  }
  throw std::runtime_error("no creator scene");
}

// Looks the scene up on each call, so no reference is kept across a rebuild.
inline ContractCreatorFlow& flowOf(kit::ui::WidgetTester& tester) {
  return sceneOf(tester).flow();
}

// Starts a new document; false when none opened.
inline bool startCreatorDraft(kit::ui::WidgetTester& tester) {
  // The start runs inside the flow's own run() and is only spawned here; pumpAndSettle lets the
  // engine's reply through. Success is then read from the document, as the spawned call returns
  // nothing to this function.
  kit::spawn(flowOf(tester).run([&tester] { return flowOf(tester).start(); }));
  tester.pumpAndSettle();
  return flowOf(tester).document().has_value();
}

}  // namespace talvaris::contracts_b2b::testing
