// The identity picker's flow over a scripted directory: the search text's length, pages and their cursor,
// a card repeated across pages, typing dropping what was found, a capture confirmed, unconfirmed (retried
// with the same request id, a 401 too) or changed (a new request id next), a late reply dropped, and the
// reset on new settings.
#include "src/tools/contracts_b2b/identity_search.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>

#include "kit/async/completer.h"
#include "kit/async/helpers.h"
#include "kit/async/manual_event_loop.h"
#include "kit/crypto/uuid.h"
#include "src/tools/contracts_b2b/contract_test_support.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_capability_delivery.h"

namespace talvaris::contracts_b2b {
namespace {

using kit::Json;
using namespace testing;

// Holds every call until the test answers it.
class ScriptedDirectory final : public ToolExternalServicePort {
 public:
  // Stores the request, its request id and its cancellation token at the same index of three
  // vectors, then returns a future that stays open until answer or refuse completes it. The tests
  // read requests[1] and requestIds[1] as one call, so the three pushes belong together.
  kit::Future<Json> invoke(const Json& request, const ToolRunContext& context) override {
    requests.push_back(request);
    requestIds.push_back(context.requestId);
    tokens.push_back(context.cancellation);
    pending.emplace_back();
    return pending.back().future();
  }
  // Answers the oldest open call, so replies go out in the order the calls came in. The completer
  // leaves the queue before it completes, so code that runs on the reply and calls invoke again
  // finds the queue already moved on. At least one call must be open, as front() on an empty deque
  // is undefined.
  void answer(Json reply) {
    kit::Completer<Json> next = std::move(pending.front());
    pending.pop_front();
    next.complete(std::move(reply));
  }
  // Fails the oldest open call with a ToolExecutionFailure that carries this one code. The same
  // rule holds as for answer: a call must be open.
  void refuse(const std::string& code) {
    kit::Completer<Json> next = std::move(pending.front());
    pending.pop_front();
    next.completeError(std::make_exception_ptr(ToolExecutionFailure({{code, std::nullopt}})));
  }
  std::vector<Json> requests;
  std::vector<std::string> requestIds;
  std::vector<std::shared_ptr<ToolCancellationToken>> tokens;
  std::deque<kit::Completer<Json>> pending;
};

// Pads the number to twelve digits, so 29 gives 00000000-0000-4000-8000-000000000029. That is 36
// characters and the closing zero, which fit the 40 bytes of id, and such ids sort in the order of
// their numbers.
std::string partyIdOf(int i) {
  char id[40];
  std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", i);
  return id;
}

// Builds a reply with count cards, numbered upwards from the first. With more set, nextId is the
// id of the last card: cardsPage(0, 30, true) holds cards 0 to 29 and points at 29. Otherwise
// nextId is null.
Json cardsPage(int from, int count, bool more) {
  kit::JsonArrayBuilder cards;
  for (int i = from; i < from + count; ++i) cards.push(testIdentity(partyIdOf(i).c_str()));
  return Json{{"schemaVersion", 1},
              {"parties", std::move(cards).build()},
              {"hasMore", more},
              {"nextId", more ? Json(partyIdOf(from + count - 1)) : Json()}};
}

class IdentitySearchTest : public ::testing::Test {
 public:
  // CaptureOutcomes also calls this by hand, once per case, to get a fresh flow over the same
  // directory. What the directory and imports hold is carried over unless the test clears it.
  void SetUp() override {
    flow = std::make_shared<ContractIdentitySearch>(
        ContractIdentitySearch::Settings{
            .directory = directory, .sessionFingerprint = "s-1", .formGeneration = 1},
        [this] { ++changes; },
        [this](const ContractIdentityImport& imported) { imports.push_back(imported); });
  }
  void TearDown() override { drain(); }
  // Fails every call still held, so no call outlives the test.
  void drain() {
    while (!directory->pending.empty()) refuse("contracts.identity_unavailable");
  }
  // Starts the call and runs the loop until nothing is left to do, which leaves the flow waiting
  // on the directory with its request already recorded.
  void run(kit::Future<void> future) {
    kit::spawn(std::move(future));
    loop.runUntilIdle();
  }
  void answer(Json reply) {
    directory->answer(std::move(reply));
    loop.runUntilIdle();
  }
  void refuse(const std::string& code) {
    directory->refuse(code);
    loop.runUntilIdle();
  }
  // A search for "Kłodzkie" answered with one card, the card picked and confirmed.
  void pickOne() {
    flow->editQuery("Kłodzkie");
    run(flow->search());
    answer(cardsPage(0, 1, false));
    flow->select(flow->results().front());
    flow->setConsent(true);
  }
  // Builds the import for party 0, the card that pickOne picks, so a test can make it differ from
  // the expected reply in one point: the import id, or a snapshot field through changed.
  Json importOf(const std::string& importId) {
    return testImport(testIdentity(partyIdOf(0).c_str()), importId.c_str());
  }

  kit::ManualEventLoop loop;
  std::shared_ptr<ScriptedDirectory> directory = std::make_shared<ScriptedDirectory>();
  std::shared_ptr<ContractIdentitySearch> flow;
  std::vector<ContractIdentityImport> imports;
  int changes = 0;
};

TEST_F(IdentitySearchTest, TheSearchTextNeedsTwoCharactersAndIsSentTrimmed) {
  // Each of these trims to fewer than two characters. The search is run all the same, to show that
  // search itself sends nothing and not just that canSearch says no.
  for (const char* text : {"K", "  K ", ""}) {
    flow->editQuery(text);
    EXPECT_FALSE(flow->canSearch()) << text;
    run(flow->search());
  }
  EXPECT_TRUE(directory->requests.empty());
  flow->editQuery("  Kł ");
  EXPECT_TRUE(flow->canSearch());
  run(flow->search());
  ASSERT_EQ(directory->requests.size(), 1u);
  EXPECT_EQ(directory->requests[0], (Json{{"operation", "find"}, {"query", "Kł"}, {"afterId", nullptr}}));
  // The call is still open here, which is what makes the flow busy and blocks a second search.
  EXPECT_TRUE(flow->busy());
  EXPECT_FALSE(flow->canSearch());
}

TEST_F(IdentitySearchTest, PagesFollowTheCursorAndABadPageKeepsTheList) {
  flow->editQuery("Kł");
  run(flow->search());
  answer(cardsPage(0, 30, true));
  ASSERT_EQ(flow->results().size(), 30u);
  EXPECT_EQ(flow->afterId(), std::optional<std::string>(partyIdOf(29)));
  run(flow->search(true));
  EXPECT_EQ(directory->requests[1]["afterId"], Json(partyIdOf(29)));
  // Thirty-one cards, none of them listed yet, so their number is what gets the page refused; the
  // first page of thirty was taken.
  answer(cardsPage(30, 31, false));
  EXPECT_EQ(flow->error(), std::optional<std::string>("identityUnavailable"));
  EXPECT_EQ(flow->results().size(), 30u);
  EXPECT_FALSE(flow->busy());
  // A further page that repeats a card already listed.
  run(flow->search(true));
  // Cards 29 and 30: one is already listed and one is new, and the new one is not added either.
  answer(cardsPage(29, 2, false));
  EXPECT_EQ(flow->error(), std::optional<std::string>("identityUnavailable"));
  EXPECT_EQ(flow->results().size(), 30u);
  run(flow->search(true));
  // The cursor still works after two refused pages: cards 30 and 31 bring the list to 32, and the
  // last page clears the cursor.
  answer(cardsPage(30, 2, false));
  EXPECT_EQ(flow->error(), std::nullopt);
  EXPECT_EQ(flow->results().size(), 32u);
  EXPECT_EQ(flow->afterId(), std::nullopt);
  // A page of more without cards.
  flow->editQuery("Kło");
  run(flow->search());
  answer(Json{{"schemaVersion", 1}, {"parties", Json::array()}, {"hasMore", true}, {"nextId", nullptr}});
  EXPECT_EQ(flow->error(), std::optional<std::string>("identityUnavailable"));
  EXPECT_FALSE(flow->searched());
}

TEST_F(IdentitySearchTest, TypingDropsResultsSelectionAndALateReply) {
  pickOne();
  ASSERT_TRUE(flow->selected());
  flow->editQuery("Kłodzkie U");
  EXPECT_TRUE(flow->results().empty());
  EXPECT_FALSE(flow->selected());
  EXPECT_FALSE(flow->consent());
  // A reply that arrives after the text changed changes nothing.
  run(flow->search());
  flow->editQuery("Inna");
  answer(cardsPage(0, 3, false));
  EXPECT_TRUE(flow->results().empty());
  EXPECT_FALSE(flow->searched());
}

TEST_F(IdentitySearchTest, AConfirmedCaptureHandsTheImportOverAndResets) {
  pickOne();
  ASSERT_TRUE(flow->canCapture());
  run(flow->capture());
  ASSERT_EQ(directory->requests.size(), 2u);
  EXPECT_EQ(directory->requests[1],
            (Json{{"operation", "capture"}, {"partyId", partyIdOf(0)}, {"revision", 2}}));
  // Index 0 is the search and index 1 the capture. The reply has to carry this request id back as
  // its import id.
  const std::string importId = directory->requestIds[1];
  EXPECT_TRUE(isContractUuid(importId));
  answer(importOf(importId));
  ASSERT_EQ(imports.size(), 1u);
  EXPECT_EQ(imports[0].importId(), importId);
  EXPECT_TRUE(flow->query().empty());
  EXPECT_FALSE(flow->selected());
}

TEST_F(IdentitySearchTest, CaptureOutcomes) {
  // One reply to a capture and what it leaves behind. With retrySameId the card and the results
  // stay and the next capture reuses the request id; without it both are dropped, and the next
  // capture needs a new pick and gets a new id.
  struct CaptureCase {
    const char* name;
    std::function<void(IdentitySearchTest&, const std::string& importId)> reply;
    const char* error;
    bool retrySameId;
  };
  const std::vector<CaptureCase> cases = {
      {"another import id",
       [](IdentitySearchTest& t, const std::string&) { t.answer(t.importOf(kit::uuidV4())); },
       "identityUnconfirmed", true},
      {"another revision",
       [](IdentitySearchTest& t, const std::string& id) {
         t.answer(changed(t.importOf(id), {"partySnapshot", "revision"}, 3));
       },
       "identityUnconfirmed", true},
      {"other snapshot content",
       [](IdentitySearchTest& t, const std::string& id) {
         t.answer(changed(t.importOf(id), {"partySnapshot", "state"}, "stale"));
       },
       "identityUnconfirmed", true},
      {"a 401", [](IdentitySearchTest& t, const std::string&) { t.refuse("tool.unavailable.session"); },
       "identityUnconfirmed", true},
      {"identity_changed",
       [](IdentitySearchTest& t, const std::string&) { t.refuse("contracts.identity_changed"); },
       "identityChanged", false},
      {"session changed",
       [](IdentitySearchTest& t, const std::string&) { t.refuse("tool.unavailable.session_changed"); },
       "identityChanged", false},
  };
  for (const CaptureCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    directory->requests.clear();
    directory->requestIds.clear();
    pickOne();
    run(flow->capture());
    const std::string first = directory->requestIds.back();
    c.reply(*this, first);
    EXPECT_EQ(flow->error(), std::optional<std::string>(c.error));
    EXPECT_TRUE(imports.empty());
    EXPECT_EQ(flow->unconfirmed(), c.retrySameId);
    EXPECT_EQ(flow->selected().has_value(), c.retrySameId);
    EXPECT_EQ(flow->results().empty(), !c.retrySameId);
    // While a capture is unconfirmed no new search may start. After a changed identity the query
    // text is still there, so searching is possible at once.
    EXPECT_EQ(flow->canSearch(), !c.retrySameId);
    if (c.retrySameId) {
      ASSERT_TRUE(flow->canCapture());
      run(flow->capture());
      EXPECT_EQ(directory->requestIds.back(), first);
      answer(importOf(first));
      EXPECT_EQ(imports.size(), 1u);
    } else {
      pickOne();
      run(flow->capture());
      EXPECT_NE(directory->requestIds.back(), first);
    }
    imports.clear();
    // The branch with a new id leaves its second capture open; it is failed here so that the next
    // case's answers do not go to it.
    drain();
  }
}

TEST_F(IdentitySearchTest, NewSettingsResetUnlessNothingMoved) {
  pickOne();
  // Same directory, session and generation as in SetUp, so the pick survives.
  flow->reconfigure(
      {.directory = directory, .sessionFingerprint = "s-1", .formGeneration = 1, .enabled = true});
  EXPECT_TRUE(flow->selected());
  flow->reconfigure(
      {.directory = directory, .sessionFingerprint = "s-1", .formGeneration = 2, .enabled = true});
  EXPECT_FALSE(flow->selected());
  EXPECT_TRUE(flow->query().empty());
  pickOne();
  run(flow->capture());
  // Kept from before the change, to see that the new session cancels the call already under way.
  const std::shared_ptr<ToolCancellationToken> token = directory->tokens.back();
  flow->reconfigure(
      {.directory = directory, .sessionFingerprint = "s-2", .formGeneration = 2, .enabled = true});
  EXPECT_TRUE(token->isCancelled());
  // The reply carries the request id of the open capture, yet no import is handed over after the
  // reset.
  answer(importOf(directory->requestIds.back()));
  EXPECT_TRUE(imports.empty());
  EXPECT_FALSE(flow->busy());
  // Without a directory nothing can be searched.
  flow->reconfigure(
      {.directory = nullptr, .sessionFingerprint = "s-2", .formGeneration = 2, .enabled = true});
  flow->editQuery("Kłodzkie");
  EXPECT_FALSE(flow->canSearch());
  EXPECT_FALSE(flow->controlsEnabled());
}

}  // namespace
}  // namespace talvaris::contracts_b2b
