// The saved-project panel over an engine the test answers by hand: the list answer read strictly (100 vs
// 101, another tool, repeated ids in either case, revisions, dates), the load checked against its summary
// and under the tool's body key, the generations (a newer request, a run start, a new session, an edit, the
// time limit), cancellation, the discard question and the panel as shown.
#include "src/tools/platform/sdk/view/saved_draft_picker.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/async/helpers.h"
#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"
#include "kit/intl/date_format.h"
#include "kit/json/document.h"
#include "kit/time/date_time.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_validation.h"

namespace talvaris {
namespace {

using namespace talvaris::testing::screen_test_names;

// Holds letters as well as digits, so its upper-case form is a different text with the same
// meaning. The tests for ids in either case rest on that.
constexpr const char* kId = "6f1c2b3a-4d5e-4f60-8a7b-9c0d1e2f3a4b";
constexpr const char* kTool = "contracts_b2b";

// The service key must equal the one PickerWorld registers its port under, or the panel finds no
// engine. There is no time limit here; ListFixture adds one.
const SavedDraftKind kKind{.toolKey = kTool, .serviceKey = "contract_engine"};

// Distinct valid ids from an index, written as twelve hex digits: 10 ends in 00000000000a and 100
// in 000000000064.
std::string idAt(std::size_t i) {
  // The text is 36 characters and a terminator for the small indexes used here.
  char text[40];
  std::snprintf(text, sizeof text, "6f1c2b3a-4d5e-4f60-8a7b-%012zx", i);
  return text;
}

// Valid as it stands and in step with the defaults of loadAnswer(), so a test changes just the
// field it is about. The time is late in the UTC day, so that the local date can differ from the
// UTC one.
Json summary(std::string id = kId, Json revision = Json(2), Json updatedAt = Json("2026-12-01T23:30:00Z"),
             std::string toolKey = kTool) {
  return Json{{"toolKey", toolKey}, {"draftId", id}, {"revision", revision}, {"updatedAt", updatedAt}};
}

Json listAnswer(std::vector<Json> drafts, int apiVersion = 1) {
  kit::JsonArrayBuilder list;
  for (Json& d : drafts) list.push(std::move(d));
  return Json{{"apiVersion", apiVersion}, {"drafts", std::move(list).build()}};
}

// The fixture's onOpen logs "notes", so a body that is meant to open there needs that key.
Json body() {
  return Json{{"draftId", kId}, {"revision", 2}, {"notes", "Umowa"}};
}

Json loadAnswer(Json draft = body(), Json reference = Json{{"draftId", kId}, {"revision", 2}},
                const char* bodyKey = "draft") {
  // Taken from the draft passed in, before it is moved. A changed body therefore still carries a
  // matching hash, and a test that wants a wrong hash has to set one.
  const std::string hash = toolInputHash(draft);
  return Json{{"apiVersion", 1},
              {bodyKey, std::move(draft)},
              {"draftRef", std::move(reference)},
              {"draftHash", hash}};
}

// The brackets show that a text went through this function: a raw key on the screen would lack
// them.
std::string text(std::string_view key) {
  return "<" + std::string(key) + ">";
}

TEST(SavedDraftSummaries, WhatAListTakes) {
  std::vector<Json> hundred;
  for (std::size_t i = 0; i < 100; ++i) hundred.push_back(summary(idAt(i)));
  EXPECT_EQ(readDraftSummaries(listAnswer(hundred), kTool).size(), 100u);
  EXPECT_TRUE(readDraftSummaries(listAnswer({}), kTool).empty());
  std::vector<Json> more = hundred;
  // Index 100 isn't among 0 to 99, so the list of 101 is valid entry by entry and only its length
  // can be refused.
  more.push_back(summary(idAt(100)));
  // An upper-case id passes as it is.
  const std::string upper = "6F1C2B3A-4D5E-4F60-8A7B-9C0D1E2F3A4B";
  EXPECT_EQ(readDraftSummaries(listAnswer({summary(upper)}), kTool)[0]["draftId"], Json(upper));
  // Other keys stay.
  EXPECT_EQ(readDraftSummaries(listAnswer({kit::JsonObjectBuilder(summary()).set("title", "A").build()}),
                               kTool)[0]["title"],
            Json("A"));
  struct Case {
    const char* name;
    Json answer;
  };
  // Each answer departs from a valid one in a single point, so a throw can be put down to the
  // check named in the case.
  for (const Case& c : std::vector<Case>{
           {"101 summaries", listAnswer(more)},
           {"another tool",
            listAnswer({summary(kId, Json(2), Json("2026-12-01T10:00:00Z"), "photo_to_documentation")})},
           {"a repeated id", listAnswer({summary(kId), summary(kId)})},
           {"a repeated id in another case", listAnswer({summary(kId), summary(upper)})},
           {"revision -1", listAnswer({summary(kId, Json(-1))})},
           {"revision 1.0", listAnswer({summary(kId, Json(1.0))})},
           {"a bad date", listAnswer({summary(kId, Json(2), Json("1. Dezember"))})},
           {"not a UUID", listAnswer({summary("draft-1")})},
           {"a version-0 id", listAnswer({summary("6f1c2b3a-4d5e-0f60-8a7b-9c0d1e2f3a4b")})},
           {"not an object", listAnswer({Json("x")})},
           {"another api version", listAnswer({}, 2)},
           {"no list", Json{{"apiVersion", 1}}}}) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(readDraftSummaries(c.answer, kTool), kit::FormatError);
  }
}

TEST(SavedDraftSummaries, ALoadMustMatchItsSummaryUnderTheToolsBodyKey) {
  const Json chosen = summary();
  EXPECT_EQ(readLoadedDraft(loadAnswer(), chosen).first, body());
  EXPECT_EQ(readLoadedDraft(loadAnswer(body(), Json{{"draftId", kId}, {"revision", 2}}, "document"), chosen,
                            "document")
                .first,
            body());
  struct Case {
    const char* name;
    Json answer;
    const char* bodyKey;
  };
  // The cases with a changed reference keep a matching hash, and the case with a changed hash
  // keeps its reference, so each check is met alone. In the last two the body is sound but under
  // the other key.
  for (const Case& c : std::vector<Case>{
           {"another hash",
            kit::JsonObjectBuilder(loadAnswer()).set("draftHash", std::string(64, 'a')).build(), "draft"},
           {"another revision", loadAnswer(body(), Json{{"draftId", kId}, {"revision", 3}}), "draft"},
           {"another draft", loadAnswer(body(), Json{{"draftId", idAt(7)}, {"revision", 2}}), "draft"},
           {"another api version", kit::JsonObjectBuilder(loadAnswer()).set("apiVersion", 2).build(),
            "draft"},
           {"the body under draft where document is due", loadAnswer(), "document"},
           {"the body under document where draft is due",
            loadAnswer(body(), Json{{"draftId", kId}, {"revision", 2}}, "document"), "draft"}}) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(readLoadedDraft(c.answer, chosen, c.bodyKey), kit::FormatError);
  }
}

// An engine whose every call waits until the test answers it.
class HeldPort final : public ToolExternalServicePort {
 public:
  // The token is kept beside the request, so a test can see whether the panel cancelled that very
  // call.
  struct Call {
    Json request;
    std::shared_ptr<ToolCancellationToken> token;
    kit::Completer<Json> reply;
  };
  kit::Future<Json> invoke(const Json& request, const ToolRunContext& context) override {
    // Adding a call may move the earlier ones, so a reference to calls[n] holds only until the
    // next request.
    calls.push_back({request, context.cancellation, kit::Completer<Json>()});
    return calls.back().reply.future();
  }
  std::vector<Call> calls;
};

// Drives SavedDraftList without widgets. The list's initializer calls settings(), which reads
// `engine`, so the engine has to stay declared above the list.
struct ListFixture : ::testing::Test {
  kit::ManualEventLoop loop;
  std::shared_ptr<HeldPort> engine = std::make_shared<HeldPort>();
  std::vector<std::string> log;
  SavedDraftList::Settings settings() {
    SavedDraftKind kind = kKind;
    // Set in the fixture only; time passes on the manual loop just when a test advances it.
    kind.requestLimit = std::chrono::seconds(45);
    // Built anew on each call, yet equal in the fields that reconfigure() compares. Passing it
    // again must therefore not empty the list. Fields left out keep their defaults: enabled, no
    // edits and no question.
    return {.kind = kind,
            .invalidateInput = [this] { log.push_back("invalidate"); },
            .sessionFingerprint = std::string("s-1"),
            .engine = engine,
            .normalize = [](const Json& d) { return d; },
            .onOpen =
                [this](const Json& d, const Json& ref) {
                  // Written to the same log as "invalidate", so a test can check the order of the
                  // two and not only that both came.
                  log.push_back("opened " + std::string(d["notes"].asString()) + " " +
                                std::string(ref["draftId"].asString()));
                }};
  }
  std::shared_ptr<SavedDraftList> list = std::make_shared<SavedDraftList>(settings(), [] {});
  void reply(std::size_t call, Json value) {
    // Completing the future isn't enough: the loop has to run so that the waiting coroutine reads
    // the answer before the test looks.
    engine->calls[call].reply.complete(std::move(value));
    loop.runUntilIdle();
  }
};

// Follows one list through success, refusal, a run start and then each change that must empty it.
// The calls are numbered in the order made, so calls[2] is the third listing.
TEST_F(ListFixture, AListAnswerIsTakenOnlyWhileCurrent) {
  kit::spawn(list->list());
  ASSERT_EQ(engine->calls.size(), 1u);
  // Read before the next listing is started, since a further call may move this one.
  const Json& request = engine->calls[0].request;
  EXPECT_EQ(request["apiVersion"], Json(1));
  EXPECT_EQ(request["operation"], Json("listDrafts"));
  EXPECT_EQ(request["payload"], Json::object());
  EXPECT_EQ(request["inputHash"], Json(toolInputHash(Json::object())));
  EXPECT_EQ(request["expectedRevision"], Json(0));
  EXPECT_TRUE(list->busy());
  EXPECT_FALSE(list->canList());
  reply(0, listAnswer({summary(idAt(1)), summary(idAt(2))}));
  EXPECT_FALSE(list->busy());
  EXPECT_EQ(list->drafts().size(), 2u);
  // A refused answer keeps the list and shows the one failure text.
  kit::spawn(list->list());
  // The entries are sound and only the version is wrong, so the two drafts still present
  // afterwards show that a refused answer replaces nothing.
  reply(1, listAnswer({summary(idAt(1))}, 2));
  EXPECT_EQ(list->errorKey(), "draftLoadFailed");
  EXPECT_EQ(list->drafts().size(), 2u);
  // A run starting while a list call is out: the answer is dropped, the list emptied, the token cancelled.
  kit::spawn(list->list());
  SavedDraftList::Settings running = settings();
  running.enabled = false;
  list->reconfigure(running);
  EXPECT_TRUE(engine->calls[2].token->isCancelled());
  // A valid answer with one project, so the empty list can only come from the stale ticket.
  reply(2, listAnswer({summary(idAt(3))}));
  EXPECT_TRUE(list->drafts().empty());
  EXPECT_FALSE(list->listed());
  EXPECT_FALSE(list->busy());
  // Enabled again: the (empty) list is kept; a new session, an edit or another engine empties it.
  list->reconfigure(settings());
  // Fills the list again for the next change and shows on the way that equal settings leave it
  // alone. It answers the newest call, as the number of earlier ones varies.
  const auto listedOne = [&] {
    kit::spawn(list->list());
    reply(engine->calls.size() - 1, listAnswer({summary(idAt(4))}));
    list->reconfigure(settings());
    ASSERT_EQ(list->drafts().size(), 1u);
  };
  listedOne();
  SavedDraftList::Settings other = settings();
  other.sessionFingerprint = "s-2";
  list->reconfigure(other);
  EXPECT_TRUE(list->drafts().empty());
  // Going back to "s-1" is a change of session too, and is done here so that the next listing
  // starts from the usual settings.
  list->reconfigure(settings());
  listedOne();
  SavedDraftList::Settings edited = settings();
  // Any difference in the count empties the list, so the step back from 1 to 0 after this does so
  // as well.
  edited.editCount = 1;
  list->reconfigure(edited);
  EXPECT_TRUE(list->drafts().empty());
  list->reconfigure(settings());
  listedOne();
  SavedDraftList::Settings moved = settings();
  // The same kind of port but another object: the engines are compared by pointer.
  moved.engine = std::make_shared<HeldPort>();
  list->reconfigure(moved);
  EXPECT_TRUE(list->drafts().empty());
}

TEST_F(ListFixture, ARequestEndsAtTheKindsTimeLimit) {
  kit::spawn(list->list());
  // One second short of the 45 set in the fixture, to show that the request isn't ended early.
  loop.advance(std::chrono::seconds(44));
  EXPECT_TRUE(list->busy());
  loop.advance(std::chrono::seconds(1));
  EXPECT_FALSE(list->busy());
  EXPECT_EQ(list->errorKey(), "draftLoadFailed");
  EXPECT_TRUE(engine->calls[0].token->isCancelled());
  // The late answer changes nothing.
  reply(0, listAnswer({summary(idAt(1))}));
  EXPECT_TRUE(list->drafts().empty());
}

TEST_F(ListFixture, OpeningAProject) {
  const Json chosen = summary();
  // No function to ask with is needed, as confirmReplace is false in these settings.
  kit::spawn(list->open(chosen, {}));
  ASSERT_EQ(engine->calls.size(), 1u);
  EXPECT_EQ(engine->calls[0].request["operation"], Json("loadDraft"));
  EXPECT_EQ(engine->calls[0].request["payload"], Json::object({{"draftId", kId}}));
  EXPECT_EQ(engine->calls[0].request["expectedRevision"], Json(2));
  reply(0, loadAnswer());
  // The invalidation has to come first, so that the host has dropped its old result when the
  // project arrives.
  EXPECT_EQ(log, (std::vector<std::string>{"invalidate", std::string("opened Umowa ") + kId}));
  // A revision that moved since the list: refused, nothing handed over.
  log.clear();
  kit::spawn(list->open(chosen, {}));
  // The body hashes correctly and the id matches; only revision 3 against the chosen 2 is refused.
  reply(1, loadAnswer(body(), Json{{"draftId", kId}, {"revision", 3}}));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(list->errorKey(), "draftLoadFailed");
  // With work to replace: a "no" sends nothing and leaves the panel idle without an error.
  SavedDraftList::Settings asking = settings();
  asking.confirmReplace = true;
  // The question setting isn't one of those that reset the list, so the failure from the step
  // before is still there. It is begin() that clears it in the next call.
  list->reconfigure(asking);
  kit::Completer<bool> answer;
  // The captured copy and `answer` share one result, so completing it below ends the wait in
  // open().
  kit::spawn(list->open(chosen, [answer] { return answer.future(); }));
  EXPECT_TRUE(list->busy());
  answer.complete(false);
  loop.runUntilIdle();
  // Still the two loads from before: the question comes before the request, so a no sends nothing.
  EXPECT_EQ(engine->calls.size(), 2u);
  EXPECT_FALSE(list->busy());
  EXPECT_EQ(list->errorKey(), std::nullopt);
  // A body the scene refuses counts as a refused answer: no invalidation, nothing opened.
  asking.confirmReplace = false;
  // The return type is spelled out because a lambda that only throws would be deduced as returning
  // void.
  asking.normalize = [](const Json&) -> Json { throw kit::FormatError("invalid body"); };
  list->reconfigure(asking);
  kit::spawn(list->open(chosen, {}));
  // The refused question made no call, so this load is the third, at index 2.
  reply(2, loadAnswer());
  // The log has been empty since it was cleared above. A normalize that throws must stop the load
  // before the invalidation as well as before the opening.
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(list->errorKey(), "draftLoadFailed");
}

TEST_F(ListFixture, WithoutAnEngineTheListFails) {
  SavedDraftList::Settings none = settings();
  none.engine = nullptr;
  list->reconfigure(none);
  EXPECT_FALSE(list->canList());
  // canList() only governs the button. Called directly, list() goes ahead while enabled and idle,
  // and the missing engine then shows up as a failure.
  kit::spawn(list->list());
  loop.runUntilIdle();
  EXPECT_EQ(list->errorKey(), "draftLoadFailed");
}

// Shows the whole panel in a test app over a held port. Tests change `config` and call show() for
// the panel to see it.
struct PickerWorld {
  PickerWorld() {
    config.kind = kKind;
    config.binding.sessionFingerprint = "s-1";
    config.binding.invalidateInput = [this] { ++invalidations; };
    // Registered under the service key of kKind, which is where the panel looks for its engine.
    config.binding.externalServices = std::make_shared<ToolExternalServiceRegistry>(
        ToolExternalServiceRegistry::Services{{"contract_engine", port}});
    config.text = text;
    // Stands for the scene's own check: a body with "bad" set to true is refused although its hash
    // and reference are right.
    config.normalize = [](const Json& body) {
      if (body["bad"] == Json(true)) throw kit::FormatError("contract draft");
      return body;
    };
    config.onOpen = [this](const Json& body, const Json& reference) { opened.push_back({body, reference}); };
    // The expected date in the row test is formatted with "en", so the two must agree.
    config.locale = "en";
    show();
  }
  // Takes the panel down before ending its requests, so that no leftover coroutine is still
  // waiting when the port and the tester go.
  ~PickerWorld() {
    // Another widget in its place disposes the panel, which detaches its list and cancels what is
    // out.
    tester.pumpWidget(make<kit::ui::Text>("gone"));
    for (HeldPort::Call& call : port->calls) {
      // A completer can be completed once only, so calls the test has answered are passed over.
      if (!call.reply.isCompleted())
        call.reply.completeError(std::make_exception_ptr(ToolExecutionCancelled()));
    }
    // Lets the coroutines just released run to their end while the members they use still exist.
    tester.pumpAndSettle();
  }
  void show() {
    // The builder holds a copy, so later changes to `config` can't reach the panel until show() is
    // called again.
    const SavedDraftPicker::Config shown = config;
    tester.pumpWidget(make<kit::ui::material::MaterialApp>(
        kit::ui::material::MaterialAppOptions{.home = [shown](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<kit::ui::material::Scaffold>(
              kit::ui::material::ScaffoldOptions{.body = make<SavedDraftPicker>(shown)});
        }}));
    tester.pumpAndSettle();
  }
  SavedDraftPickerState& state() {
    for (kit::ui::Element* element : tester.findAll(find::byType<SavedDraftPicker>())) {
      // Only a stateful element has a state to hand out, hence the cast before use.
      if (auto* stateful = dynamic_cast<kit::ui::StatefulElement*>(element))
        return dynamic_cast<SavedDraftPickerState&>(stateful->state());
    }
    throw std::runtime_error("no picker");
  }
  // Several elements may carry the key, so the first whose widget is a button is taken. Null means
  // that no such button is on the screen.
  const kit::ui::material::ButtonWidget* button(const std::string& key) {
    for (kit::ui::Element* element : tester.findAll(find::byKey(Key(key))))
      if (const auto* b = dynamic_cast<const kit::ui::material::ButtonWidget*>(&element->widget())) return b;
    return nullptr;
  }
  bool listPressable() { return button("drafts-list") != nullptr && button("drafts-list")->enabled(); }
  bool has(const std::string& key) { return tester.exists(find::byKey(Key(key))); }
  void answer(std::size_t index, Json data) {
    // at() throws if the request was never sent, so a missing call fails the test at once.
    port->calls.at(index).reply.complete(std::move(data));
    tester.pumpAndSettle();
  }
  void listed(std::vector<Json> drafts) {
    kit::spawn(state().list());
    tester.pumpAndSettle();
    // Answers the newest call, which is the listing just started, so this works after earlier
    // requests too.
    answer(port->calls.size() - 1, listAnswer(std::move(drafts)));
  }
  // The titles only, that is the date and revision of each row; the short id is in the subtitle.
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (kit::ui::Element* element : tester.findAll(find::byType<kit::ui::material::ListTile>()))
      out.push_back(dynamic_cast<const kit::ui::material::ListTile&>(element->widget()).options.title);
    return out;
  }

  kit::ui::WidgetTester tester{kit::ui::WidgetTester::Options{.surfaceSize = {600, 800}}};
  std::shared_ptr<HeldPort> port = std::make_shared<HeldPort>();
  SavedDraftPicker::Config config;
  std::vector<std::pair<Json, Json>> opened;
  int invalidations = 0;
};

TEST(SavedDraftPicker, NoServiceNoList) {
  PickerWorld world;
  // An empty registry instead of none: the lookup itself has to come back without an engine.
  world.config.binding.externalServices = std::make_shared<ToolExternalServiceRegistry>();
  world.show();
  EXPECT_FALSE(world.listPressable());
  // The button is disabled, so the listing is started on the state to reach the failure text.
  kit::spawn(world.state().list());
  world.tester.pumpAndSettle();
  EXPECT_EQ(world.state().failureText(), "<draftLoadFailed>");
  EXPECT_TRUE(world.state().drafts().empty());
}

TEST(SavedDraftPicker, AListShowsItsRowsAndAFailedOneKeepsThem) {
  PickerWorld world;
  ASSERT_TRUE(world.listPressable());
  // Nothing has been listed yet, so the panel must not claim that there are no projects.
  EXPECT_FALSE(world.has("drafts-empty"));
  world.button("drafts-list")->options.onPressed();
  world.tester.pump();
  EXPECT_TRUE(world.has("drafts-busy"));
  EXPECT_FALSE(world.listPressable()) << "one request at a time";
  world.answer(0, listAnswer({summary()}));
  // UTC is shown as the local date.
  const kit::DateTime local = kit::parseIso8601("2026-12-01T23:30:00Z").toLocal();
  const std::string day = kit::intl::formatDate(local.date(), "MMMEd", "en");
  EXPECT_EQ(world.rows(), (std::vector<std::string>{day + " \u00b7 <draftRevision> 2"}));
  EXPECT_TRUE(world.has(std::string("draft:") + kId));
  kit::spawn(world.state().list());
  world.tester.pumpAndSettle();
  // One entry with a negative revision refuses the whole answer.
  world.answer(1, listAnswer({summary(kId, Json(-1))}));
  EXPECT_EQ(world.state().failureText(), "<draftLoadFailed>");
  EXPECT_TRUE(world.has("drafts-failure"));
  EXPECT_EQ(world.rows().size(), 1u) << "the list shown before stays";
  // An empty list says so; an invalidation forgets that it was listed.
  kit::spawn(world.state().list());
  world.tester.pumpAndSettle();
  // A valid empty answer replaces the earlier row, clears the failure and makes the panel say that
  // the list is empty.
  world.answer(2, listAnswer({}));
  EXPECT_EQ(world.tester.textOf(find::byKey(Key("drafts-empty"))), "<draftsEmpty>");
  // A new edit count resets the list. It is empty before and after, so the text can only vanish
  // because the panel forgot that it had listed.
  world.config.editCount = 1;
  world.show();
  EXPECT_FALSE(world.has("drafts-empty"));
  EXPECT_TRUE(world.tester.takeErrors().empty());
}

// A load sends the summary's id at its revision; only an answer whose body hashes to "draftHash" and whose
// reference names the summary reaches the scene, after the host dropped its result.
TEST(SavedDraftPicker, ALoadIsCheckedBeforeItOpens) {
  struct Case {
    const char* name;
    Json answer;
    bool opens;
  };
  // In the last case loadAnswer() hashes the body with "bad" in it, so the answer passes both
  // built-in checks and only the scene's normalize refuses it.
  for (const Case& c : std::vector<Case>{
           {"a good answer", loadAnswer(), true},
           {"another hash",
            kit::JsonObjectBuilder(loadAnswer()).set("draftHash", std::string(64, 'a')).build(), false},
           {"another revision", loadAnswer(body(), Json{{"draftId", kId}, {"revision", 3}}), false},
           {"a body the scene refuses", loadAnswer(kit::JsonObjectBuilder(body()).set("bad", true).build()),
            false}}) {
    SCOPED_TRACE(c.name);
    PickerWorld world;
    world.listed({summary()});
    kit::spawn(world.state().load(world.state().drafts()[0]));
    world.tester.pumpAndSettle();
    // Call 0 was the listing, so the load is call 1.
    const Json& request = world.port->calls.at(1).request;
    EXPECT_EQ(request["operation"], Json("loadDraft"));
    EXPECT_EQ(request["payload"], (Json{{"draftId", kId}}));
    EXPECT_EQ(request["expectedRevision"], Json(2));
    world.answer(1, c.answer);
    EXPECT_EQ(world.opened.size(), c.opens ? 1u : 0u);
    // A refused load must not invalidate either, or the user would lose a result and get no
    // project for it.
    EXPECT_EQ(world.invalidations, c.opens ? 1 : 0);
    EXPECT_EQ(world.state().failureText().has_value(), !c.opens);
    EXPECT_FALSE(world.state().loading());
    if (c.opens) EXPECT_EQ(world.opened[0].first, body());
  }
}

// With unsaved changes a tap on a row asks first; "Cancel" sends nothing and says nothing.
TEST(SavedDraftPicker, TheDiscardQuestion) {
  // Both answers run the same steps up to the button, each in a world of its own.
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "open" : "cancel");
    PickerWorld world;
    world.config.hasUnsavedChanges = true;
    world.show();
    world.listed({summary()});
    // Tapped like a user would, so the row's own handler is covered as well as the dialog.
    world.tester.tap(find::byKey(Key(std::string("draft:") + kId)));
    world.tester.pumpAndSettle();
    ASSERT_TRUE(world.tester.exists(find::text("<draftDiscard>")));
    const char* key = open ? "draft-discard-open" : "draft-discard-cancel";
    ASSERT_NE(world.button(key), nullptr);
    world.tester.tap(find::byKey(Key(key)));
    world.tester.pumpAndSettle();
    // One call is the listing. The second exists only if the user chose to open.
    ASSERT_EQ(world.port->calls.size(), open ? 2u : 1u);
    if (open) world.answer(1, loadAnswer());
    EXPECT_EQ(world.opened.size(), open ? 1u : 0u);
    // Checked for both answers: declining isn't a failure, and the panel has to be free for the
    // next request.
    EXPECT_FALSE(world.state().failureText());
    EXPECT_FALSE(world.state().loading());
  }
}

// A session change or a run start empties the panel and stops the request; its late answer changes nothing.
TEST(SavedDraftPicker, LateAnswersAfterASessionChangeOrARunStart) {
  // Both changes must have the same effect, though one is found by comparing fingerprints and the
  // other by the step from enabled to disabled.
  for (const bool session : {true, false}) {
    SCOPED_TRACE(session ? "session" : "run");
    PickerWorld world;
    world.listed({summary()});
    kit::spawn(world.state().load(world.state().drafts()[0]));
    world.tester.pumpAndSettle();
    if (session) {
      world.config.binding.sessionFingerprint = "s-2";
    } else {
      world.config.binding.enabled = false;
    }
    world.show();
    EXPECT_TRUE(world.port->calls.at(1).token->isCancelled());
    EXPECT_TRUE(world.state().drafts().empty());
    // A good answer for the chosen project, so nothing but the reset can keep it from opening.
    world.answer(1, loadAnswer());
    EXPECT_TRUE(world.opened.empty());
    // The late end of the cancelled load must not be reported as a failure in a panel that has
    // moved on.
    EXPECT_FALSE(world.state().failureText());
    EXPECT_FALSE(world.state().loading());
  }
}

}  // namespace
}  // namespace talvaris
