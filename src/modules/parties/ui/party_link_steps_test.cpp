// The shared link steps as scripted sequences on the virtual clock: the request-id map, the uncertain
// outcome and its retry with the same id, the step-up, stale answers, the deadline watch; and the claim
// liveness, status and code-form rules; the hooks a screen gives its steps and the two-button question.
#include "src/modules/parties/ui/party_link_steps.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>

#include "kit/async/completer.h"
#include "kit/async/helpers.h"
#include "kit/async/manual_event_loop.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/state.h"
#include "src/modules/parties/testing/party_screen_tester.h"
#include "src/modules/parties/texts/parties_keyed_texts.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/parties/model/testing/party_fixtures.h"

namespace talvaris::parties {
namespace {

using PFK = PartyProfileLinkFailureKind;

// The parse result is dereferenced unchecked, so `iso` must be a well-formed literal.
kit::DateTime at(const char* iso) {
  return *kit::tryParseIso8601(iso);
}

// Builds the claim through the real parser from fixture JSON. Only the state varies; the people
// and both deadlines stay those of the fixtures, so a test changes the clock value rather than the
// claim to cross a deadline.
PartyProfileLink claimIn(std::string_view state) {
  kit::Json person = testing::partyJson({.kind = "person", .displayName = "Jan Kowalski"});
  kit::Json recipient = testing::partyJson(
      {.partyId = testing::kPartyB, .kind = "person", .displayName = "Jan K.", .accountLinked = true});
  return PartyProfileLink::parse(testing::claimJson(state, person, recipient));
}

// One scripted world: the steps under test, what the step-up and the call answer, and what was sent.
class LinkStepsWorld {
 public:
  // The hooks capture `this` and read the flags at call time, so a test can flip `current` or
  // `stepUpAnswer` between two writes. The counting id source gives "rid-1", "rid-2" and so on,
  // which lets a test tell a reused id from a fresh one.
  LinkStepsWorld()
      : steps({.current = [this] { return current; },
               .changed = [this] { ++redraws; },
               .stepUp =
                   [this] {
                     ++stepUps;
                     return kit::Future<bool>::ready(stepUpAnswer);
                   },
               .newRequestId = [this] { return "rid-" + std::to_string(++issuedIds); }}) {}

  // Runs one write of `key` whose call ends with `failure` (none: success).
  std::optional<bool> write(const std::string& key, std::optional<PFK> failure = std::nullopt,
                            bool mfa = true, bool transport = false) {
    // Stays empty until the write has finished, so an expected false means a refusal or a failure
    // and never a write that still hangs.
    std::optional<bool> result;
    auto action = [this, failure, transport](std::string requestId) -> kit::Future<void> {
      // The id is recorded before the outcome is chosen, so `sent` also counts calls that fail. A
      // refused write never gets here and leaves the list unchanged.
      sent.push_back(requestId);
      // A transport error is not a PartyProfileLinkFailure, so the steps must count it as
      // unconfirmed. It is tested first and wins over `failure` when both are given.
      if (transport)
        return kit::Future<void>::failed(std::make_exception_ptr(kit::StateError("socket closed")));
      if (failure)
        return kit::Future<void>::failed(std::make_exception_ptr(PartyProfileLinkFailure(*failure)));
      return kit::Future<void>::ready();
    };
    // The coroutine lambda captures nothing and takes all it needs as parameters: these are kept
    // in the coroutine frame, while captures would live in the temporary closure, which is gone
    // once this statement ends.
    kit::spawn([](PartyLinkSteps& s, std::string k, std::function<kit::Future<void>(std::string)> a, bool m,
                  std::optional<bool>& out) -> kit::Future<void> {
      out = co_await s.write(std::move(k), std::move(a), m);
    }(steps, key, action, mfa, result));
    // `out` refers to the local `result`, so the write has to finish within this run. A call that
    // is to stay open needs its own result variable in the test, as the one for late answers has.
    loop.runUntilIdle();
    return result;
  }

  kit::ManualEventLoop loop;
  bool current = true;
  bool stepUpAnswer = true;
  int redraws = 0;
  int stepUps = 0;
  int issuedIds = 0;
  std::vector<std::string> sent;
  // Declared last, so the flags and counters its hooks read are built before it and destroyed
  // after it, and so is the event loop.
  PartyLinkSteps steps;
};

TEST(PartyLinkSteps, AnUnconfirmedOutcomeKeepsItsRequestIdAndOnlyItsRetryMayRun) {
  LinkStepsWorld w;
  // Offered before the write, so the later check that no retry is left shows that the successful
  // answer cleared it.
  w.steps.offerRetry("partyLinkIssue", [] {});
  // The last argument makes the call end in a transport error: it was sent, but nobody knows
  // whether it took effect.
  EXPECT_EQ(w.write("issue:p:3:new", std::nullopt, true, true), false);
  EXPECT_TRUE(w.steps.uncertain());
  EXPECT_EQ(w.steps.uncertainKey(), "issue:p:3:new");
  EXPECT_EQ(w.steps.message(), "partyLinkUncertain");
  EXPECT_EQ(w.steps.requestIds().at("issue:p:3:new"), "rid-1");

  // Another operation is refused outright: nothing is sent, no step-up is asked.
  EXPECT_EQ(w.write("decision:c:2:cancel", std::nullopt, false), false);
  EXPECT_EQ(w.sent.size(), 1u);
  // The one step-up belongs to the first write. The refused one passes no step-up flag, so `sent`
  // staying at one entry is what shows that it was stopped.
  EXPECT_EQ(w.stepUps, 1);

  // The retry of the same key sends the same id; a definite answer ends the uncertainty.
  EXPECT_EQ(w.write("issue:p:3:new"), true);
  // Both sends carry "rid-1": the second write found the id stored under its key instead of
  // drawing a new one, which lets the receiver recognise a repeat of the same operation.
  EXPECT_EQ(w.sent, (std::vector<std::string>{"rid-1", "rid-1"}));
  EXPECT_FALSE(w.steps.uncertain());
  EXPECT_FALSE(w.steps.uncertainKey());
  EXPECT_FALSE(w.steps.hasRetry());
  EXPECT_FALSE(w.steps.busy());

  // A new key gets a new id.
  EXPECT_EQ(w.write("decision:c:2:cancel", std::nullopt, false), true);
  // The key refused earlier runs now that the uncertainty is over, and it sends the second id
  // drawn in this world.
  EXPECT_EQ(w.sent.back(), "rid-2");
}

TEST(PartyLinkSteps, EachFailureKindMapsToItsMessageAndOnlyUnconfirmedIsUncertain) {
  struct Row {
    std::optional<PFK> kind;
    bool transport;
    const char* message;
    bool uncertain;
  };
  // The last row has no failure kind and uses the transport error instead. It expects the same
  // message and the same uncertainty as an explicit `unconfirmed`.
  for (const Row& row : std::vector<Row>{{PFK::unavailable, false, "partyLinkUnavailable", false},
                                         {PFK::changed, false, "partyLinkChanged", false},
                                         {PFK::conflict, false, "partyLinkConflict", false},
                                         {PFK::unconfirmed, false, "partyLinkUncertain", true},
                                         {std::nullopt, true, "partyLinkUncertain", true}}) {
    // A new world for each row, so no message, stored id or uncertain outcome carries over from
    // the row before.
    LinkStepsWorld w;
    EXPECT_EQ(w.write("k", row.kind, true, row.transport), false) << row.message;
    EXPECT_EQ(w.steps.message(), row.message);
    EXPECT_EQ(w.steps.uncertain(), row.uncertain) << row.message;
    // The key is held exactly when the outcome is uncertain. A definite refusal such as `conflict`
    // must not block other operations.
    EXPECT_EQ(w.steps.uncertainKey().has_value(), row.uncertain) << row.message;
    EXPECT_FALSE(w.steps.busy());
  }
}

TEST(PartyLinkSteps, ADeclinedStepUpSendsNothingAndSaysNothing) {
  LinkStepsWorld w;
  w.stepUpAnswer = false;
  EXPECT_EQ(w.write("issue:p:3:new"), false);
  EXPECT_TRUE(w.sent.empty());
  // A declined check is not a failed write: there is no message to show and nothing to retry.
  EXPECT_FALSE(w.steps.message());
  EXPECT_FALSE(w.steps.busy());
  EXPECT_FALSE(w.steps.uncertain());
  // Without the step-up flag the check is skipped.
  w.stepUpAnswer = false;
  // The step-up would still answer false here, so the success can only come from skipping it. The
  // count of one below is left from the first write.
  EXPECT_EQ(w.write("decision:c:2:reject", std::nullopt, false), true);
  EXPECT_EQ(w.stepUps, 1);
}

TEST(PartyLinkSteps, AnswersArrivingAfterTheScopeMovedOnAreDropped) {
  LinkStepsWorld w;
  // Holds the call open, so the test decides what happens between the sending and the answer.
  kit::Completer<void> call;
  std::optional<bool> result;
  kit::spawn([](PartyLinkSteps& s, kit::Completer<void>& c, std::optional<bool>& out) -> kit::Future<void> {
    // The action holds `c` by reference. That works because the completer is a local of the test
    // and outlives the coroutine.
    std::function<kit::Future<void>(std::string)> action = [&c](std::string) { return c.future(); };
    out = co_await s.write("k", std::move(action), false);
  }(w.steps, call, result));
  w.loop.runUntilIdle();
  EXPECT_TRUE(w.steps.busy());
  // A busy scope refuses a second write.
  EXPECT_EQ(w.write("other", std::nullopt, false), false);
  w.steps.begin();  // a load started meanwhile
  // On its own this error would make the outcome uncertain and set a message. The `begin()` before
  // it took a newer ticket, so the write's own ticket is stale and the answer may not touch the
  // feedback.
  call.completeError(std::make_exception_ptr(kit::StateError("lost")));
  w.loop.runUntilIdle();
  // The write still completes, with false, so a caller awaiting it is not left hanging although
  // its answer was dropped.
  EXPECT_EQ(result, false);
  EXPECT_FALSE(w.steps.uncertain());
  EXPECT_FALSE(w.steps.message());

  // Not current: refused before anything runs.
  w.steps.setBusy(false);
  // Busy was cleared just above, so the refusal below can only come from the scope no longer being
  // current.
  w.current = false;
  EXPECT_EQ(w.write("k2", std::nullopt, false), false);
  EXPECT_EQ(w.stepUps, 0);
}

TEST(PartyLinkSteps, TheDeadlineWatchRedrawsOnceAtTheDeadlineAndDisposalCancelsIt) {
  LinkStepsWorld w;  // the virtual wall clock starts at 2026-01-01T00:00:00Z
  w.steps.watchDeadline(at("2026-01-01T00:15:00Z"));
  const int before = w.redraws;
  // Stops one microsecond short of the 15 minutes, so the next step shows that the redraw comes at
  // the deadline itself and not earlier.
  w.loop.advance(std::chrono::minutes(15) - std::chrono::microseconds(1));
  EXPECT_EQ(w.redraws, before);
  w.loop.advance(std::chrono::microseconds(1));
  EXPECT_EQ(w.redraws, before + 1);

  // A passed deadline fires at once; a new watch replaces the running one.
  w.steps.watchDeadline(at("2025-12-31T00:00:00Z"));
  // Advancing by zero runs what is already due without moving the clock, which still stands at
  // 00:15.
  w.loop.advance(kit::Duration::zero());
  EXPECT_EQ(w.redraws, before + 2);
  w.steps.watchDeadline(at("2026-01-01T01:00:00Z"));
  w.steps.watchDeadline(at("2026-01-01T02:00:00Z"));
  // One timer, not two: the watch for 02:00 took the place of the one for 01:00.
  EXPECT_EQ(w.loop.pendingTimers(), 1u);

  // Disposal: no timer, no ids, no retry.
  w.steps.offerRetry("partyLinkIssue", [] {});
  // The transport error leaves a stored id and an open retry behind, so disposal has something to
  // clear.
  w.write("k", std::nullopt, false, true);
  w.steps.dispose();
  EXPECT_EQ(w.loop.pendingTimers(), 0u);
  EXPECT_TRUE(w.steps.requestIds().empty());
  EXPECT_FALSE(w.steps.hasRetry());

  // A deadline that fires while the scope is no longer current changes nothing.
  LinkStepsWorld stale;
  stale.steps.watchDeadline(at("2026-01-01T00:00:01Z"));
  stale.current = false;
  stale.loop.advance(std::chrono::seconds(1));
  // The timer still runs out, but the current check is made when it fires and not when the watch
  // is set, so no redraw follows.
  EXPECT_EQ(stale.redraws, 0);
}

TEST(PartyLinkSteps, DroppingTheIssueKeysOfAPartyKeepsTheOthers) {
  LinkStepsWorld w;
  w.write("issue:p1:3:new", std::nullopt, false);
  w.write("issue:p1:4:c1", std::nullopt, false);
  w.write("issue:p10:1:new", std::nullopt, false);
  w.write("decision:c1:2:cancel", std::nullopt, false);
  // The closing colon matters: "issue:p1" without it would also match "issue:p10:1:new" and drop
  // the id of another party.
  w.steps.dropRequestIds("issue:p1:");
  std::vector<std::string> left;
  for (const auto& [key, id] : w.steps.requestIds()) left.push_back(key);
  // The two survivors come in key order, because the ids are kept in a std::map. All four writes
  // succeeded, so this also shows that an id stays stored after success until it is dropped.
  EXPECT_EQ(left, (std::vector<std::string>{"decision:c1:2:cancel", "issue:p10:1:new"}));
}

TEST(PartyProfileLinkClaims, LivenessAndStatusFollowTheDeadlines) {
  struct Row {
    const char* state;
    const char* now;
    bool live;
    const char* status;
  };
  // claimJson: issued until 2026-01-01T00:15Z, consent until 2026-01-02T00:00Z.
  for (const Row& row :
       std::vector<Row>{{"issued", "2026-01-01T00:14:59Z", true, "partyLinkstateissued"},
                        {"issued", "2026-01-01T00:15:00Z", false, "partyLinkstateexpired"},
                        {"pending", "2026-01-01T23:59:59Z", true, "partyLinkstatepending"},
                        {"pending", "2026-01-02T00:00:00Z", false, "partyLinkstateexpired"},
                        {"approved", "2026-01-01T00:00:00Z", false, "partyLinkstateapproved"},
                        {"rejected", "2026-01-01T00:00:00Z", false, "partyLinkstaterejected"},
                        {"cancelled", "2026-01-01T00:00:00Z", false, "partyLinkstatecancelled"},
                        {"expired", "2026-01-01T00:00:00Z", false, "partyLinkstateexpired"}}) {
    // Each deadline is exclusive: an issued claim is live at 00:14:59 and expired at 00:15:00. The
    // pending row at 23:59:59 is long past the issue deadline and still live, since each state
    // looks only at its own deadline. Decided states are never live but keep their own status
    // text.
    const PartyProfileLink claim = claimIn(row.state);
    EXPECT_EQ(partyProfileLinkLive(claim, at(row.now)), row.live) << row.state << " " << row.now;
    EXPECT_EQ(partyProfileLinkStatusKey(claim, at(row.now)), row.status) << row.state << " " << row.now;
  }
  // No claim counts as not live, so a caller need not test for one first.
  EXPECT_FALSE(partyProfileLinkLive(std::nullopt, at("2026-01-01T00:00:00Z")));
}

TEST(PartyCodes, TheFormsOfTheTwoCodesAreExact) {
  const std::string hex64(64, 'a');
  struct Row {
    std::string code;
    bool linking;
    bool sharing;
  };
  // A linking code is 4 + 64 = 68 characters, and the rows with 67 and 69 fail. Upper case fails
  // in the prefix as well as in the digits, and "g" fails as no hexadecimal digit. No row is
  // accepted as both forms, so a code pasted into the wrong field is refused.
  for (const Row& row : std::vector<Row>{{"pc1_" + hex64, true, false},
                                         {"pc1_" + hex64.substr(1), false, false},
                                         {"pc1_" + hex64 + "0", false, false},
                                         {"pc1_" + std::string(63, 'a') + "A", false, false},
                                         {"PC1_" + hex64, false, false},
                                         {hex64, false, true},
                                         {std::string(63, 'f'), false, false},
                                         {std::string(63, 'f') + "F", false, false},
                                         {std::string(63, '0') + "g", false, false},
                                         {"", false, false}}) {
    EXPECT_EQ(isPartyLinkingCode(row.code), row.linking) << row.code;
    EXPECT_EQ(isPartySharingCode(row.code), row.sharing) << row.code;
  }
}

// A screen that makes the hooks of its steps and counts its builds.
class HookedScreen final : public kit::ui::StatefulWidget {
 public:
  HookedScreen(PartyLinkSteps::Hooks* hooks, int* builds, std::shared_ptr<kit::ui::StateBase>* state)
      : hooks(hooks), builds(builds), state(state) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  // The widget itself is constant, so it carries pointers to locals of the test, through which its
  // state hands out the hooks, the build count and itself. Those locals must outlive the mounted
  // screen.
  PartyLinkSteps::Hooks* const hooks;
  int* const builds;
  std::shared_ptr<kit::ui::StateBase>* const state;
};

class HookedScreenState final : public kit::ui::State<HookedScreen> {
 public:
  void initState() override {
    *widget().hooks = partyLinkScreenHooks(*this, [] { return true; });
    *widget().state = retain();
  }
  kit::ui::WidgetPtr build(kit::ui::BuildContext&) override {
    ++*widget().builds;
    return kit::ui::SizedBox::shrink();
  }
};

// Defined down here because make_unique needs the complete state class, which in turn names the
// widget as its template argument.
std::unique_ptr<kit::ui::StateBase> HookedScreen::createState() const {
  return std::make_unique<HookedScreenState>();
}

TEST(PartyLinkScreenHooks, RedrawOnlyWhileMountedAndStepUpThroughTheBoundVerification) {
  testing::PartyScreenTester t;
  PartyLinkSteps::Hooks hooks;
  int builds = 0;
  std::shared_ptr<kit::ui::StateBase> state;  // kept past the unmount, as a late callback would find it
  t.show(kit::ui::make<HookedScreen>(&hooks, &builds, &state));
  ASSERT_TRUE(hooks.current && hooks.current());
  const int shown = builds;
  hooks.changed();
  t.tester.pump();
  // One call of `changed` gives exactly one more build after the next pump.
  EXPECT_EQ(builds, shown + 1);

  std::optional<bool> verified;
  kit::spawn([](PartyLinkSteps::Hooks& h, std::optional<bool>& out) -> kit::Future<void> {
    out = co_await h.stepUp();
  }(hooks, verified));
  // The hook reached the verification bound in the screen's provider scope, and its answer is
  // still open. Completing it below is what lets the waiting coroutine go on.
  ASSERT_EQ(t.stepUps.size(), 1u);
  t.stepUps.back().complete(true);
  t.tester.pump();
  EXPECT_EQ(verified, std::optional<bool>(true));

  t.tester.pumpWidget(kit::ui::SizedBox::shrink());
  // `state` keeps the object alive after the unmount, so the hook called next meets a live but
  // unmounted screen. That tests the mounted check itself and not the lifetime of the object.
  ASSERT_FALSE(state->mounted());
  hooks.changed();  // no setState on the unmounted screen: the tester fails on a reported error
  t.tester.pump();
  EXPECT_TRUE(t.tester.takeErrors().empty());
}

TEST(PartyQuestion, ConfirmAloneAnswersTrueAndAContextChangeClosesItWithFalse) {
  struct Case {
    const char* name;
    const char* tap;  // the key tapped; "" changes the organization instead
    bool answer;
  };
  const std::vector<Case> cases = {
      {"confirmed", "q-yes", true},
      {"cancelled", "q-no", false},
      {"context changed", "", false},
  };
  const PartiesTexts pl("pl");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::PartyScreenTester t;
    t.signInAsOwner();
    kit::ui::BuildContext* screen = nullptr;
    // The builder is here only to hand out a BuildContext inside the mounted tree, which the
    // dialog needs to open from.
    t.show(kit::ui::make<kit::ui::Builder>([&screen](kit::ui::BuildContext& context) {
      screen = &context;
      return kit::ui::SizedBox::shrink();
    }));
    ASSERT_NE(screen, nullptr);
    // A copy of the context as it was when the question opened. The dialog's check compares the
    // live value with it.
    const ActiveOrganizationContextSnapshot opened =
        t.tester.container().read(activeOrganizationContextSnapshotProvider);
    // The outer optional says whether the question has finished, the inner one is its answer. A
    // single optional could not tell a dialog still open from one closed without an answer.
    std::optional<std::optional<bool>> answer;
    kit::spawn([](kit::ui::BuildContext& on, ActiveOrganizationContextSnapshot snapshot,
                  std::optional<std::optional<bool>>& out) -> kit::Future<void> {
      PartyQuestionKeys keys{"q-no", "q-yes", "q-dialog"};
      kit::Future<std::optional<bool>> asked =
          askPartyQuestion(on, "partyShareRevoke", "partyShareRevokeConfirm", std::move(keys),
                           [snapshot](kit::ui::WidgetRef& ref) {
                             // `watch` rather than `read`: the dialog has to be rebuilt when the
                             // snapshot changes, or it would not notice that its context is gone.
                             return ref.watch(activeOrganizationContextSnapshotProvider) == snapshot;
                           });
      out = co_await std::move(asked);
    }(*screen, opened, answer));
    t.tester.pumpAndSettle();
    EXPECT_TRUE(t.tester.exists(kit::ui::find::text(std::string(pl.text("partyShareRevokeConfirm")))));
    // Searched inside the confirm button, because the dialog's title shows the same text and would
    // satisfy a plain search.
    EXPECT_TRUE(t.tester.exists(kit::ui::find::descendant(
        kit::ui::find::byKey("q-yes"), kit::ui::find::text(std::string(pl.text("partyShareRevoke"))))));
    if (*c.tap != '\0') {
      ASSERT_TRUE(t.tester.tap(kit::ui::find::byKey(c.tap)));
    } else {
      // Moves to organization "o2", so the snapshot no longer equals the copy taken at opening and
      // the dialog closes itself.
      t.setContext(testing::PartyScreenTester::context(testing::testProfile("p1"),
                                                       testing::testOrganization("o2"), false));
    }
    t.tester.pumpAndSettle();
    EXPECT_FALSE(t.tester.exists(kit::ui::find::byKey("q-dialog")));
    EXPECT_FALSE(t.tester.exists(kit::ui::find::byKey("q-yes")));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, std::optional<bool>(c.answer));
  }
}

}  // namespace
}  // namespace talvaris::parties
