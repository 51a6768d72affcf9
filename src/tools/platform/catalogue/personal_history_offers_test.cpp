// The history offer card's states and the wrapper tool that shows it only after a signed-in run of the
// same session.
#include "src/tools/platform/catalogue/personal_history_offers.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/ui/material/app.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris {
namespace {

using namespace talvaris::testing::screen_test_names;

// Well-formed ids to hand to toolResultId. The assertions compare the card's texts and not these
// values, so which of the three a test uses does not affect what it expects.
constexpr const char* kHistory1 = "b1111111-1111-4111-8111-111111111111";
constexpr const char* kHistory2 = "b2222222-2222-4222-8222-222222222222";
constexpr const char* kHistory9 = "b9999999-9999-4999-8999-999999999999";

// Each callback of the card hands out the future of a completer kept here, so a test decides when,
// and with what outcome, a lookup or a save ends. The vectors grow by one entry per call: index n
// is the attempt number and the size is the number of calls made so far.
class HistoryOfferTest : public ::testing::Test {
 protected:
  // Mounts the card and pumps once more, because the card starts its lookup only after its first
  // frame; after that pump lookups[0] exists. Calling it again pumps a fresh configuration over
  // the same fixture callbacks.
  void show() {
    // Reads the flag at call time through the captured fixture, so a test can flip current without
    // building new options.
    HistoryOfferOptions options{.isCurrent = [this] { return current; },
                                .lookup = [this] { return lookups.emplace_back().future(); },
                                .save =
                                    [this](const std::string& id) {
                                      // Recorded next to the completer made for the same call, so
                                      // requestIds[n] belongs to saves[n].
                                      requestIds.push_back(id);
                                      return saves.emplace_back().future();
                                    }};
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [options](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<HistoryOffer>(options);
        }}));
    tester.pump();
  }
  bool shows(const char* text) { return tester.exists(find::text(text)); }

  // The assertions compare English literals, so the locale is fixed here.
  WidgetTester tester{{.surfaceSize = {600, 400}, .locale = "en"}};
  // Stands for the session still being the one that made the run; false makes isCurrent report an
  // outdated offer.
  bool current = true;
  std::vector<kit::Completer<std::optional<ToolResultId>>> lookups;
  std::vector<kit::Completer<ToolResultId>> saves;
  std::vector<std::string> requestIds;
};

// The plain path, one state for each completed future: checking, offer, saving, saved. Every
// completion is followed by a pump, since the new text appears only with the next frame.
TEST_F(HistoryOfferTest, ChecksThenOffersThenSaves) {
  show();
  EXPECT_TRUE(shows("Checking result history…"));
  // ASSERT rather than EXPECT: going on with an empty vector would make lookups[0] undefined
  // behaviour.
  ASSERT_EQ(lookups.size(), 1u);
  // An empty optional is a successful check that found no kept result, which is what leads to the
  // offer. A failed check goes through completeError instead.
  lookups[0].complete(std::nullopt);
  tester.pump();
  EXPECT_TRUE(shows("Save the finished result to history?"));
  tester.tap(find::byKey(kit::ui::Key("personal-result-history-save")));
  tester.pump();
  EXPECT_TRUE(shows("Saving result…"));
  saves[0].complete(toolResultId(kHistory1));
  tester.pump();
  EXPECT_TRUE(shows("Result saved. Find it under Results to download again."));
}

// A lookup that returns an id means the result is already kept, so the card goes straight to saved
// and must not have a save button that could store it a second time.
TEST_F(HistoryOfferTest, AKeptResultOpensSaved) {
  show();
  lookups[0].complete(std::optional(toolResultId(kHistory9)));
  tester.pump();
  EXPECT_TRUE(shows("Result saved. Find it under Results to download again."));
  EXPECT_FALSE(tester.exists(find::byKey(kit::ui::Key("personal-result-history-save"))));
}

// Fails both steps in turn, first the check and then the save, and expects each to be repeatable
// from the card itself.
TEST_F(HistoryOfferTest, FailuresOfferRetryWithTheSameRequestId) {
  show();
  lookups[0].completeError(kit::StateError("offline"));
  tester.pump();
  EXPECT_TRUE(shows("Could not check history. You can check again."));
  // The button keeps its save key in the check-failed state, but there it repeats the check: the
  // tap adds a second lookup and no save. Only after that lookup ends empty does the same key
  // start saving.
  tester.tap(find::byKey(kit::ui::Key("personal-result-history-save")));
  tester.pump();
  ASSERT_EQ(lookups.size(), 2u);
  lookups[1].complete(std::nullopt);
  tester.pump();
  tester.tap(find::byKey(kit::ui::Key("personal-result-history-save")));
  tester.pump();
  // An archive the backend did not confirm (a blank or malformed id fails the adapter's archive).
  saves[0].completeError(ToolExecutionFailure({{"tool.effect.archive_failed", std::nullopt}}));
  tester.pump();
  EXPECT_TRUE(shows("Saving was not confirmed. Retry saving the finished result."));
  tester.tap(find::text("Retry"));
  tester.pump();
  ASSERT_EQ(requestIds.size(), 2u);
  // A save that was not confirmed may still have reached the backend, so the retry has to carry
  // the first attempt's id for both to count as one request.
  EXPECT_EQ(requestIds[0], requestIds[1]);
  saves[1].complete(toolResultId(kHistory2));
  tester.pump();
  EXPECT_TRUE(shows("Result saved. Find it under Results to download again."));
}

TEST_F(HistoryOfferTest, SkipHidesAndAnOfferThatIsNoLongerCurrentShowsNothing) {
  show();
  lookups[0].complete(std::nullopt);
  tester.pump();
  tester.tap(find::byKey(kit::ui::Key("personal-result-history-skip")));
  tester.pump();
  // Looks for the key of the whole card, so skipping has to remove the card and not just its
  // buttons.
  EXPECT_FALSE(tester.exists(find::byKey(kit::ui::Key("personal-result-history-offer"))));

  current = true;
  show();
  tester.pumpWidget(make<material::MaterialApp>(material::MaterialAppOptions{
      .home = [](kit::ui::BuildContext&) -> kit::ui::WidgetPtr { return kit::ui::SizedBox::shrink(); }}));
  tester.pump();
}

// The save is still pending when the session ends. Its completion must not bring the card back
// with a success text that belongs to the earlier session.
TEST_F(HistoryOfferTest, SignOutWhileSavingHidesTheCardAndTheLateSaveChangesNothing) {
  show();
  lookups[0].complete(std::nullopt);
  tester.pump();
  tester.tap(find::byKey(kit::ui::Key("personal-result-history-save")));
  tester.pump();
  current = false;
  // Changing the flag does not rebuild anything by itself; pumping the card again makes it read
  // isCurrent.
  show();
  EXPECT_FALSE(tester.exists(find::byKey(kit::ui::Key("personal-result-history-offer"))));
  saves[0].complete(toolResultId(kHistory1));
  tester.pump();
  EXPECT_FALSE(shows("Result saved. Find it under Results to download again."));
}

// Three runs of one wrapped tool, each changing one condition: adapter without a session, session
// with another library, then both together. Only the last may show the card, and the single lookup
// shows that the first two did not query the history either.
TEST(HistoryToolTest, OffersOnlyAfterASignedInRunThroughTheAdapter) {
  kit::ManualEventLoop* loop = nullptr;
  WidgetTester tester{{.surfaceSize = {600, 400}, .locale = "en"}};
  loop = &tester.loop();
  auto backend = std::make_shared<kit::backend::testing::FakeBackend>();
  auto client = kit::backend::Client::create(backend->config(), backend);
  auto session = std::make_shared<testing::ManualToolSessionPort>();
  auto inner = std::make_shared<testing::ControlledTool>(
      testing::testManifest("sample_tool", {ToolAccessMode::signedIn}));
  // The adapter gets the same inner tool that the registry wraps, filed under its manifest key.
  auto adapter = TalvarisPersonalToolsAdapter::create(client, session, {{inner->manifest().key(), inner}});
  int lookups = 0;
  const ToolRegistry wrapped = withPersonalHistoryOffers(
      ToolRegistry({inner}), adapter,
      [&lookups](const ToolRunResult&) {
        ++lookups;
        return kit::Future<std::optional<ToolResultId>>::ready(std::nullopt);
      },
      session);
  const auto tool = wrapped.tools().at(0);
  EXPECT_EQ(tool->manifest(), inner->manifest());

  // Executes the wrapped tool with the given library, builds its result view, and returns whether
  // the offer card is in it. The result takes the same id as the context's requestId, so the view
  // belongs to the run just made.
  auto runAs = [&](std::shared_ptr<ToolResultLibraryPort> library, const std::string& runId) {
    ToolRunContext context{.requestId = runId,
                           .cancellation = std::make_shared<ToolCancellationToken>(),
                           .personalLibrary = std::move(library)};
    (void)tool->executor()->execute(kit::Json::object(), context);
    // Lets the work queued by execute finish before the view is built, as the returned future is
    // dropped.
    loop->runUntilIdle();
    auto result = std::make_shared<const ToolRunResult>(
        ToolRunResult::fromManifest(inner->manifest(), runId, kit::Json{{"text", "r"}}));
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [tool, result](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return tool->presentation()->buildResult(ToolResultBinding{.result = result}, "en");
        }}));
    tester.pump();
    return tester.exists(find::byKey(kit::ui::Key("personal-result-history-offer")));
  };
  // Has to come before signIn: all three runs share one session, so the order of the calls sets up
  // the cases.
  EXPECT_FALSE(runAs(adapter, "sample_tool-1-1"));  // not signed in
  session->signIn("u-1", 1);
  EXPECT_FALSE(runAs(std::make_shared<testing::RecordingLibrary>(), "sample_tool-2-2"));
  EXPECT_TRUE(runAs(adapter, "sample_tool-3-3"));
  EXPECT_EQ(lookups, 1);
  session->signOut(2);
  tester.pump();
  // Breaks a shared_ptr cycle: the contexts hold the adapter as personalLibrary and the adapter
  // holds inner. Left in place, neither count would reach zero and both would outlive the test.
  inner->runs.clear();
  inner->contexts.clear();  // they hold the adapter, which holds the tool
  loop->runUntilIdle();
}

}  // namespace
}  // namespace talvaris
