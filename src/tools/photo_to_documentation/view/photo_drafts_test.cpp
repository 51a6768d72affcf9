// The photo tool's saved projects through the shared panel: a contract summary fails the whole list, a
// load whose body comes under "draft" instead of "document" fails, a document the scene refuses is not
// opened, and the panel asks the "photo_engine".
#include "src/tools/photo_to_documentation/view/photo_drafts.h"

#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::photo_to_documentation {
namespace {

using kit::Json;

// Plays the engine's part with hand-built answers and drives one SavedDraftList over them on a
// manual event loop. Each case lists first, then opens the first listed draft, and compares how
// often onOpen ran with whether an error key was left. AnsweringEngine returns futures that are
// already complete, so one runUntilIdle after each spawn is meant to carry that step to its end.
// The summary and the load answer share kId and revision 1, so they describe the same draft.
constexpr const char* kId = "0b6f7c1e-2d3a-4b5c-8d9e-0f1a2b3c4d5e";

Json summary(const char* toolKey = "photo_to_documentation") {
  return Json{{"toolKey", toolKey}, {"draftId", kId}, {"revision", 1}, {"updatedAt", "2026-12-01T10:00:00Z"}};
}

const Json kDocument{{"producer", "photo_to_documentation"}, {"accuracyClass", "measurement_estimate"}};

// The hash is taken from the same kDocument that is sent, whatever bodyKey says. With "draft" as
// the key, the reference and hash still fit, and the body's name is the one thing that differs.
Json loadAnswer(const char* bodyKey) {
  return Json{{"apiVersion", 1},
              {bodyKey, kDocument},
              {"draftRef", Json{{"draftId", kId}, {"revision", 1}}},
              {"draftHash", toolInputHash(kDocument)}};
}

// Any operation other than "listDrafts" gets the load answer, so the recorded operations, kept in
// call order, are what prove which requests were made.
class AnsweringEngine final : public ToolExternalServicePort {
 public:
  kit::Future<Json> invoke(const Json& request, const ToolRunContext&) override {
    operations.emplace_back(request["operation"].asString());
    return kit::Future<Json>::ready(request["operation"] == Json("listDrafts") ? list : load);
  }
  Json list;
  Json load;
  std::vector<std::string> operations;
};

TEST(PhotoDrafts, TheToolsKindThroughTheSharedPanel) {
  EXPECT_EQ(photoDraftKind().serviceKey, "photo_engine");
  EXPECT_THROW(
      readDraftSummaries(Json{{"apiVersion", 1}, {"drafts", Json::array({summary("contracts_b2b")})}},
                         photoDraftKind().toolKey),
      kit::FormatError);
  struct Case {
    const char* name;
    const char* bodyKey;
    const char* producer;
    bool opens;
  };
  for (const Case& c : std::vector<Case>{{"a photo document", "document", "photo_to_documentation", true},
                                         {"the body under draft", "draft", "photo_to_documentation", false},
                                         {"a foreign producer", "document", "drawing_to_dxf", false}}) {
    SCOPED_TRACE(c.name);
    kit::ManualEventLoop loop;
    auto engine = std::make_shared<AnsweringEngine>();
    engine->list = Json{{"apiVersion", 1}, {"drafts", Json::array({summary()})}};
    engine->load = loadAnswer(c.bodyKey);
    int opened = 0;
    // A std::string makes the comparison in normalize go by content, not by pointer. The refusal
    // comes from this captured value: the document itself names the photo tool in each case.
    const std::string producer = c.producer;
    auto list = std::make_shared<SavedDraftList>(
        SavedDraftList::Settings{.kind = photoDraftKind(),
                                 .sessionFingerprint = std::string("s-1"),
                                 .engine = engine,
                                 // The scene's check stands in for the photo document's own.
                                 .normalize = [producer](const Json& document) -> Json {
                                   if (producer != "photo_to_documentation")
                                     throw kit::FormatError("producer");
                                   return document;
                                 },
                                 .onOpen = [&opened](const Json&, const Json&) { ++opened; }},
        [] {});
    kit::spawn(list->list());
    loop.runUntilIdle();
    // ASSERT stops here on an empty list, because the next step reads drafts()[0].
    ASSERT_EQ(list->drafts().size(), 1u);
    kit::spawn(list->open(list->drafts()[0], {}));
    loop.runUntilIdle();
    EXPECT_EQ(opened, c.opens ? 1 : 0);
    EXPECT_EQ(list->errorKey().has_value(), !c.opens);
    // The refused cases expect the same two requests, so they fail after the load was asked for,
    // not before.
    EXPECT_EQ(engine->operations, (std::vector<std::string>{"listDrafts", "loadDraft"}));
  }
}

}  // namespace
}  // namespace talvaris::photo_to_documentation
