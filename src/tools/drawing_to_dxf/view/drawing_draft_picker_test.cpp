// The saved draft picker: the list reply read strictly (100 vs 101 entries, apiVersion, repeated ids,
// other tools, revisions, dates), the load checked against the entry, the confirmation, staleness (a newer
// request, a run starting, a new session, the 45 s end) and the element as shown; the import holder.
#include "src/tools/drawing_to_dxf/view/drawing_draft_picker.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/async/helpers.h"
#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/drawing_to_dxf/drawing_input.h"
#include "src/tools/drawing_to_dxf/reconstruction_executor.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::drawing_to_dxf {
namespace draft_picker_test {

namespace ui = kit::ui;
namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::Json;
using kit::ui::Key;
using kit::ui::make;

// Zero-pads the number into the last group, so uuid(1) ends in 000000000001. The fixed 4 and 8 at
// the head of the third and fourth groups satisfy the version and variant checks. The 36
// characters and the terminator fit in the 40 bytes.
std::string uuid(int i) {
  char text[40];
  std::snprintf(text, sizeof text, "d7a00000-0000-4000-8000-%012d", i);
  return text;
}

// The defaults make a valid entry, so a refusal case changes one argument and nothing else can be
// the cause. revision and updatedAt are Json so that -1, 1.0 or a word can be passed.
Json entry(const std::string& id, Json revision = Json(2), Json updatedAt = Json("2026-12-01T09:00:00Z"),
           const char* tool = "drawing_to_dxf") {
  return Json::object({{"toolKey", tool}, {"draftId", id}, {"revision", revision}, {"updatedAt", updatedAt}});
}

// The list is wrapped as given, without checks, so bad entries and a wrong version reach the
// reader unchanged.
Json listReply(std::vector<Json> drafts, int apiVersion = 1) {
  return Json::object({{"apiVersion", apiVersion}, {"drafts", Json::array(std::move(drafts))}});
}

// The revision in here is part of the document's content; the reader compares the one in draftRef.
const Json kDocument = Json::object({{"documentId", "doc-1"}, {"revision", 2}});

// draftHash is computed from the document passed in, so the reply is consistent in itself and a
// changed draftRevision or id fails on the reference, not on the hash.
Json loadReply(const Json& document = kDocument, Json draftRevision = Json(2), std::string id = uuid(1)) {
  return Json::object({{"apiVersion", 1},
                       {"document", document},
                       {"draftRef", Json::object({{"draftId", id}, {"revision", draftRevision}})},
                       {"draftHash", toolInputHash(document)}});
}

// An engine whose replies the test gives, one per request.
struct FakeEngine final : ToolExternalServicePort {
  // Keeps the token next to the request, so a test can see whether the list cancelled that very
  // call.
  struct Call {
    Json request;
    std::shared_ptr<ToolCancellationToken> token;
    kit::Completer<Json> reply;
  };
  std::vector<Call> calls;
  // Returns a future that stays open until the test completes it, which lets a test reset or time
  // out the list while a call is out.
  kit::Future<Json> invoke(const Json& request, const ToolRunContext& context) override {
    calls.push_back({request, context.cancellation, {}});
    return calls.back().reply.future();
  }
};

TEST(DrawingDraftList, TheListReplyIsReadStrictly) {
  std::vector<Json> hundred;
  // Ids 0 to 99 are all different, so this list sits exactly at the limit without tripping the
  // repeated-id check.
  for (int i = 0; i < 100; ++i) hundred.push_back(entry(uuid(i)));
  EXPECT_EQ(readDraftList(listReply(hundred)).size(), 100u);
  EXPECT_TRUE(readDraftList(listReply({})).empty());
  // An upper-case id passes as it is.
  const std::string upper = "D7A00000-0000-4000-8000-0000000000AB";
  // Compared with the upper-case text to show that the id is matched without regard to case but
  // not rewritten.
  EXPECT_EQ(readDraftList(listReply({entry(upper)}))[0]["draftId"], Json(upper));
  std::vector<Json> hundredOne = hundred;
  // A new id, so the count alone is at fault.
  hundredOne.push_back(entry(uuid(100)));
  const struct {
    const char* name;
    Json reply;
  } refused[] = {
      {"101 entries", listReply(hundredOne)},
      {"apiVersion 2", listReply({entry(uuid(1))}, 2)},
      {"a repeated id", listReply({entry(uuid(1)), entry(uuid(1))})},
      {"another tool", listReply({entry(uuid(1), Json(2), Json("2026-12-01T09:00:00Z"), "sheet_metal")})},
      {"revision -1", listReply({entry(uuid(1), Json(-1))})},
      {"revision 1.0", listReply({entry(uuid(1), Json(1.0))})},
      {"a bad date", listReply({entry(uuid(1), Json(2), Json("yesterday"))})},
      {"a version-0 id", listReply({entry("d7a00000-0000-0000-8000-000000000001")})},
      {"not a map", listReply({Json("x")})},
  };
  // The trace names the case in a failure message, since all of them share the same expectation.
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(readDraftList(c.reply), kit::FormatError);
  }
}

TEST(DrawingDraftList, TheLoadReplyMustMatchTheEntry) {
  const Json chosen = entry(uuid(1));
  EXPECT_EQ(readLoadedDraft(loadReply(), chosen).first, kDocument);
  Json badHash = loadReply();
  // Only the hash is swapped, for that of an empty object; document and reference still match, so
  // the hash check must be what throws.
  badHash = kit::JsonObjectBuilder(badHash).set("draftHash", toolInputHash(Json::object())).build();
  EXPECT_THROW(readLoadedDraft(badHash, chosen), kit::FormatError);
  // The reply says revision 3 where the entry says 2; the next line keeps the revision and changes
  // the id.
  EXPECT_THROW(readLoadedDraft(loadReply(kDocument, Json(3)), chosen), kit::FormatError);
  EXPECT_THROW(readLoadedDraft(loadReply(kDocument, Json(2), uuid(2)), chosen), kit::FormatError);
}

// Members are initialised in the order they are declared, and list calls settings(), which reads
// engine, so engine has to stay above list.
struct ListFixture : ::testing::Test {
  kit::ManualEventLoop loop;
  std::shared_ptr<FakeEngine> engine = std::make_shared<FakeEngine>();
  std::vector<std::string> log;
  // Repeated calls give the same session, epoch and engine, so reconfigure(settings()) counts as
  // unchanged. The callbacks write to log, which records their order as well as their number.
  DrawingDraftList::Settings settings() {
    return {.invalidateInput = [this] { log.push_back("invalidate"); },
            .sessionFingerprint = std::string("s-1"),
            .engine = engine,
            .prepareDocument = [](const Json& d) { return d; },
            .onLoaded =
                [this](const Json& d, const Json& ref) {
                  log.push_back("loaded " + std::string(d["documentId"].asString()) + " " +
                                std::string(ref["draftId"].asString()));
                }};
  }
  std::shared_ptr<DrawingDraftList> list = std::make_shared<DrawingDraftList>(settings(), [] {});
  // Completing the reply and then running the loop lets the waiting coroutine finish before the
  // test looks at the list.
  void reply(std::size_t call, Json value) {
    engine->calls[call].reply.complete(std::move(value));
    loop.runUntilIdle();
  }
};

TEST_F(ListFixture, AListReplyIsTakenOnlyWhileCurrent) {
  kit::spawn(list->list());
  // The request is out as soon as the coroutine is spawned, before the loop has run.
  ASSERT_EQ(engine->calls.size(), 1u);
  const Json& request = engine->calls[0].request;
  EXPECT_EQ(request["operation"], Json("listDrafts"));
  // list sends an empty object as payload, and the hash covers that payload rather than the whole
  // request.
  EXPECT_EQ(request["inputHash"], Json(toolInputHash(Json::object())));
  EXPECT_EQ(request["expectedRevision"], Json(0));
  EXPECT_TRUE(list->busy());
  EXPECT_FALSE(list->canList());
  reply(0, listReply({entry(uuid(1)), entry(uuid(2))}));
  EXPECT_FALSE(list->busy());
  EXPECT_EQ(list->drafts().size(), 2u);
  // A refused reply keeps the list and shows the one failure text.
  kit::spawn(list->list());
  // apiVersion 2 makes readDraftList throw before the assignment, so the two drafts from the first
  // reply remain.
  reply(1, listReply({entry(uuid(1))}, 2));
  EXPECT_EQ(list->errorKey(), "draftLoadFailed");
  EXPECT_EQ(list->drafts().size(), 2u);
  // A run starting while a list call is out: the reply is dropped, the list emptied, the token cancelled.
  kit::spawn(list->list());
  DrawingDraftList::Settings running = settings();
  running.enabled = false;
  // Going from enabled to disabled is one of the changes that reset the list, hence the cancelled
  // token checked next.
  list->reconfigure(running);
  EXPECT_TRUE(engine->calls[2].token->isCancelled());
  // Completes the call that the reset abandoned; its ticket carries an older generation, so the
  // valid entry in it is ignored.
  reply(2, listReply({entry(uuid(3))}));
  EXPECT_TRUE(list->drafts().empty());
  EXPECT_FALSE(list->loaded());
  // The reset cleared this, not the late reply, whose finish returns early for a stale ticket.
  EXPECT_FALSE(list->busy());
  // Enabled again: the (empty) list is kept; a new session resets it.
  list->reconfigure(settings());
  kit::spawn(list->list());
  reply(3, listReply({entry(uuid(4))}));
  // Same session, epoch and engine although the callbacks are new objects, so the one draft stays.
  list->reconfigure(settings());
  EXPECT_EQ(list->drafts().size(), 1u);
  DrawingDraftList::Settings other = settings();
  // The fingerprint alone differs, which is enough to empty the list.
  other.sessionFingerprint = "s-2";
  list->reconfigure(other);
  EXPECT_TRUE(list->drafts().empty());
}

TEST_F(ListFixture, ARequestEndsAfter45Seconds) {
  kit::spawn(list->list());
  // Stops at 44 seconds, where the request must still be waiting; the next advance reaches 45.
  loop.advance(kDraftRequestLimit - std::chrono::seconds(1));
  EXPECT_TRUE(list->busy());
  loop.advance(std::chrono::seconds(1));
  EXPECT_FALSE(list->busy());
  EXPECT_EQ(list->errorKey(), "draftLoadFailed");
  EXPECT_TRUE(engine->calls[0].token->isCancelled());
  // The late reply changes nothing.
  reply(0, listReply({entry(uuid(1))}));
  // After the timeout the generation is unchanged, but the coroutine has already ended, so nobody
  // is left to take the reply.
  EXPECT_TRUE(list->drafts().empty());
}

TEST_F(ListFixture, OpeningADraft) {
  const Json chosen = entry(uuid(1));
  // An empty confirm is fine here because confirmReplace is false and the question is never put.
  kit::spawn(list->open(chosen, {}));
  ASSERT_EQ(engine->calls.size(), 1u);
  EXPECT_EQ(engine->calls[0].request["operation"], Json("loadDraft"));
  EXPECT_EQ(engine->calls[0].request["payload"], Json::object({{"draftId", uuid(1)}}));
  // This is the entry's revision, passed along so that the engine and the reply check refer to the
  // same one.
  EXPECT_EQ(engine->calls[0].request["expectedRevision"], Json(2));
  reply(0, loadReply());
  // The old input is invalidated before the new document is handed over; the order in the log is
  // part of the expectation.
  EXPECT_EQ(log, (std::vector<std::string>{"invalidate", "loaded doc-1 " + uuid(1)}));
  // A revision that moved since the list: refused, nothing handed over.
  log.clear();
  kit::spawn(list->open(chosen, {}));
  // The entry still says revision 2, so readLoadedDraft throws and neither callback runs.
  reply(1, loadReply(kDocument, Json(3)));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(list->errorKey(), "draftLoadFailed");
  // With work to replace: a "no" sends nothing and leaves the picker idle without an error.
  DrawingDraftList::Settings asking = settings();
  asking.confirmReplace = true;
  // A changed confirmReplace does not reset the list, so the error of the step before is still set
  // at this point.
  list->reconfigure(asking);
  kit::Completer<bool> answer;
  kit::spawn(list->open(chosen, [answer] { return answer.future(); }));
  // No request has gone out yet; the picker is busy because it waits for the answer.
  EXPECT_TRUE(list->busy());
  answer.complete(false);
  loop.runUntilIdle();
  // Still the two loads from before, so the declined one never reached the engine.
  EXPECT_EQ(engine->calls.size(), 2u);
  EXPECT_FALSE(list->busy());
  // begin cleared the earlier error when this open started, and a "no" adds none.
  EXPECT_EQ(list->errorKey(), std::nullopt);
  // A document the review refuses counts as a refused reply.
  asking.confirmReplace = false;
  // Throws after the reply has passed its own checks but before invalidateInput, which is why the
  // log stays empty below.
  asking.prepareDocument = [](const Json&) -> Json { throw kit::FormatError("geometry.invalid"); };
  list->reconfigure(asking);
  kit::spawn(list->open(chosen, {}));
  reply(2, loadReply());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(list->errorKey(), "draftLoadFailed");
}

TEST_F(ListFixture, WithoutAnEngineTheListFails) {
  DrawingDraftList::Settings none = settings();
  none.engine = nullptr;
  list->reconfigure(none);
  EXPECT_FALSE(list->canList());
  // list looks at enabled and busy but not at the engine, so this call starts and fails inside
  // read. The button is held back separately by canList.
  kit::spawn(list->list());
  loop.runUntilIdle();
  EXPECT_EQ(list->errorKey(), "draftLoadFailed");
}

// Drives the picker through real taps, with the engine's replies completed by hand between frames,
// so the busy, empty, list and confirmation stages can each be looked at.
TEST(DrawingDraftPicker, TheElementListsAndConfirms) {
  ui::WidgetTester tester({.surfaceSize = {640, 900}});
  auto engine = std::make_shared<FakeEngine>();
  std::vector<std::string> loaded;
  // prepareDocument is left unset, so the loaded document is passed on as it came.
  const auto show = [&](bool confirmReplace) {
    DrawingDraftPicker::Inputs in{
        .settings = {.sessionFingerprint = std::string("s-1"),
                     .engine = engine,
                     .confirmReplace = confirmReplace,
                     .onLoaded = [&](const Json& d,
                                     const Json&) { loaded.emplace_back(d["documentId"].asString()); }},
        .locale = "en"};
    auto picker = make<DrawingDraftPicker>(in);
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [picker](ui::BuildContext&) -> ui::WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{.body = picker});
        }}));
    tester.pumpAndSettle();
  };
  const auto has = [&](const std::string& key) { return tester.exists(find::byKey(Key(key))); };
  show(true);
  // Before any list: the button alone.
  EXPECT_TRUE(has("drawing-drafts-list"));
  EXPECT_FALSE(has("drawing-drafts-empty"));
  tester.tap(find::byKey(Key("drawing-drafts-list")));
  // One frame while the reply is still open, which is when the progress bar is shown.
  tester.pump();
  EXPECT_TRUE(has("drawing-drafts-busy"));
  engine->calls[0].reply.complete(listReply({}));
  tester.pumpAndSettle();
  EXPECT_EQ(tester.textOf(find::byKey(Key("drawing-drafts-empty"))), reconstructionText("draftsEmpty", "en"));

  tester.tap(find::byKey(Key("drawing-drafts-list")));
  // Upper-case letters in the first group show that the row's key and its short label keep the
  // spelling of the reply.
  const std::string upper = "D7A0BEEF-0000-4000-8000-0000000000AB";
  engine->calls[1].reply.complete(listReply({entry(upper, Json(2), Json("2026-12-01T09:00:00Z"))}));
  tester.pumpAndSettle();
  const std::string row = "drawing-draft:" + upper;
  ASSERT_TRUE(has(row));
  const std::vector<std::string> texts = tester.texts();
  // The subtitle is the first eight characters of the id, here the whole first group.
  EXPECT_NE(std::ranges::find(texts, "D7A0BEEF"), texts.end());
  // Cancel at the confirmation sends nothing.
  tester.tap(find::byKey(Key(row)));
  tester.pumpAndSettle();
  ASSERT_TRUE(has("drawing-draft-cancel"));
  tester.tap(find::byKey(Key("drawing-draft-cancel")));
  tester.pumpAndSettle();
  // The two calls are the two listings; a load would have been the third.
  EXPECT_EQ(engine->calls.size(), 2u);
  // Open sends the load; its answer reaches the screen.
  tester.tap(find::byKey(Key(row)));
  tester.pumpAndSettle();
  tester.tap(find::byKey(Key("drawing-draft-open")));
  tester.pumpAndSettle();
  ASSERT_EQ(engine->calls.size(), 3u);
  // The reply must carry the tapped row's id and revision 2, or the load would be refused and the
  // error text would appear.
  engine->calls[2].reply.complete(loadReply(kDocument, Json(2), upper));
  tester.pumpAndSettle();
  EXPECT_EQ(loaded, (std::vector<std::string>{"doc-1"}));
  EXPECT_FALSE(has("drawing-drafts-error"));
  EXPECT_TRUE(tester.takeErrors().empty());
}

// Covers both ways a load can end without a drawing: a failure that is stored and reported as
// true, and a clear that makes the result stale and reported as false.
TEST(DrawingImportDraft, ThisPlatformCannotImportAndAClearWins) {
  kit::ManualEventLoop loop;
  auto draft = std::make_shared<DrawingImportDraft>();
  kit::Future<bool> stored = draft->load("bytes");
  loop.runUntilIdle();
  ASSERT_TRUE(stored.isReady());
  // True although the import failed, because the failure's code was stored as the outcome.
  EXPECT_TRUE(stored.value());
  EXPECT_EQ(draft->error(), "browser");
  // The review shows its honest "not available here" text for it.
  EXPECT_EQ(failureMessageKey(std::make_exception_ptr(DrawingException(*draft->error()))),
            "sourceImportUnavailable");

  // A load cleared before the importer answers stores nothing.
  struct Slow final : DrawingImporter {
    // Held open by the test, so that the clear falls between the start of the decoding and its
    // result.
    kit::Completer<Json> decoded;
    kit::Future<std::optional<std::string>> pick() override {
      return kit::Future<std::optional<std::string>>::ready(std::nullopt);
    }
    kit::Future<Json> decode(std::string) override { return decoded.future(); }
  };
  auto slow = std::make_shared<Slow>();
  auto pending = std::make_shared<DrawingImportDraft>(slow);
  kit::Future<bool> late = pending->load("bytes");
  // Raises the generation while decode is still waiting, so the drawing completed on the next line
  // belongs to an older load.
  pending->clear();
  slow->decoded.complete(Json::object({{"drawing", 1}}));
  loop.runUntilIdle();
  ASSERT_TRUE(late.isReady());
  // False tells the caller that nothing was stored and there is nothing new to show.
  EXPECT_FALSE(late.value());
  EXPECT_FALSE(pending->imported());
}

}  // namespace draft_picker_test
}  // namespace talvaris::drawing_to_dxf
