// The write tracker as a scripted run on the manual loop: each attempt's outcome, the 20-second time-out
// that keeps the command for a re-send under the same request id, receipts, refused begins, stopping,
// the organization switch and a new sign-in.
#include "src/modules/rentals/logic/rental_write_tracker.h"

#include <gtest/gtest.h>

#include "src/identity/session_state_providers.h"
#include "src/modules/rentals/logic/rental_write_sender.h"
#include "src/modules/rentals/testing/fake_rentals_store.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::rentals {
namespace {

using testing::FakeRentalsStore;

// Drives sendRentalWrite against a fake store whose answers are queued or held, on a loop whose
// clock the test moves itself. `send` starts an attempt under the scope current at that moment,
// `settle` drains the loop and takes the result, and `state` shows what the tracker kept. The
// scope, key and tracker are read anew on each call, so they follow an organization switch or a
// new sign-in; a test that needs the earlier ones must save them first.
struct TrackerWorld {
  // Has to stay above `world`: members are initialized in declaration order, and the override
  // below takes this pointer.
  std::shared_ptr<FakeRentalsStore> store = std::make_shared<FakeRentalsStore>();
  talvaris::testing::OrganizationContextTestWorld world{
      {rentalsStoreProvider.overrideWithValue(std::static_pointer_cast<RentalsStore>(store))}};

  TrackerWorld() {
    world.signIn(talvaris::testing::testProfile("p1"));
    world.setContext(world.context(talvaris::testing::testOrganization("o1"), "owner"));
    // Lets the sign-in and the context settle, so that the first scope a test reads is already the
    // current one.
    world.loop.runUntilIdle();
  }
  RentalScope scope() { return readScopeRecord(world.container); }
  RentalActorKey key() { return RentalActorKey::of(scope()); }
  std::shared_ptr<RentalWriteTracker> tracker() {
    return world.container.read(rentalWriteTrackerProvider.notifier());
  }
  RentalWriteState state() { return tracker()->stateOf(key()); }
  kit::Future<RentalSendResult> send(const RentalCommand& command, bool readReceipt = false,
                                     bool canManage = true) {
    return sendRentalWrite(world.container, scope(), command, readReceipt, canManage);
  }
  // Drains the loop without moving the clock, so an attempt that is to time out needs its
  // `advance` beforehand.
  RentalSendResult settle(kit::Future<RentalSendResult> sent) {
    world.loop.runUntilIdle();
    EXPECT_TRUE(sent.hasValue());
    return sent.value();
  }
};

// Commands from here differ in nothing but the request id, so a refusal between two of them comes
// from the id or from the attempt in flight.
RentalCommand reserve(const char* requestId) {
  return RentalCommand{.operation = "reserve",
                       .requestId = requestId,
                       .rentalId = RentalId::require("rental-1"),
                       .expectedRevision = 3};
}

TEST(RentalWriteTracker, ASuccessLeavesNothingPending) {
  TrackerWorld t;
  const RentalSendResult result = t.settle(t.send(reserve("req-1")));
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.messageKey, std::nullopt);
  EXPECT_EQ(t.state().command, std::nullopt);
  EXPECT_FALSE(t.state().inFlight);
  EXPECT_EQ(t.state().settledCount, 1);
}

TEST(RentalWriteTracker, DefiniteRefusalsDropTheCommandWithTheirText) {
  const std::pair<WriteOutcome, const char*> rows[] = {{WriteOutcome::denied, "denied"},
                                                       {WriteOutcome::conflict, "conflict"},
                                                       {WriteOutcome::invalid, "invalid"},
                                                       {WriteOutcome::mfaRequired, "mfaRequired"}};
  for (const auto& [kind, message] : rows) {
    SCOPED_TRACE(message);
    // A new world per row, so that the settled count starts from zero each time.
    TrackerWorld t;
    t.store->commandAnswers.push_back(std::make_exception_ptr(WriteFailure(kind)));
    const RentalSendResult result = t.settle(t.send(reserve("req-1")));
    EXPECT_EQ(result.messageKey, message);
    EXPECT_EQ(t.state().command, std::nullopt);
    EXPECT_EQ(t.state().settledCount, 1);
  }
}

TEST(RentalWriteTracker, ATimeOutKeepsTheCommandAndAReSendUsesTheSameRequestId) {
  TrackerWorld t;
  // The store gives no answer while this is set, which leaves the clock as the one thing that can
  // end the attempt.
  t.store->holdCommands = true;
  kit::Future<RentalSendResult> sent = t.send(reserve("req-1"));
  t.world.loop.runUntilIdle();
  EXPECT_TRUE(t.state().inFlight);
  // Another write, or the same one again, is refused while the first is in flight.
  EXPECT_FALSE(t.tracker()->begin(t.key(), t.scope(), reserve("req-2")));
  // The request id matches the pending one, so it is the attempt in flight alone that refuses
  // this.
  EXPECT_FALSE(t.tracker()->begin(t.key(), t.scope(), reserve("req-1")));
  // Nineteen seconds must not end the attempt and the twentieth must, which brackets
  // kRentalWriteTimeLimit from both sides.
  t.world.loop.advance(std::chrono::seconds(19));
  t.world.loop.runUntilIdle();
  EXPECT_FALSE(sent.isReady());
  t.world.loop.advance(std::chrono::seconds(1));
  const RentalSendResult timedOut = t.settle(sent);
  EXPECT_EQ(timedOut.messageKey, "uncertain");
  ASSERT_TRUE(t.state().command.has_value());
  EXPECT_EQ(t.state().command->requestId, "req-1");
  EXPECT_FALSE(t.state().inFlight);
  // A new write is refused while the uncertain one is pending.
  EXPECT_FALSE(t.tracker()->begin(t.key(), t.scope(), reserve("req-2")));

  t.store->holdCommands = false;
  // Sends the command the tracker kept, not a new one, so the request id and expected revision are
  // those of the first attempt. The store then lists two commands, as the held one was recorded
  // too.
  const RentalSendResult resent = t.settle(t.send(*t.state().command));
  EXPECT_EQ(resent.messageKey, std::nullopt);
  ASSERT_EQ(t.store->commands.size(), 2u);
  EXPECT_EQ(t.store->commands[1].command.requestId, "req-1");
  EXPECT_EQ(t.store->commands[1].command.expectedRevision, 3);
  EXPECT_EQ(t.state().command, std::nullopt);
  // One for the time-out and one for the successful re-send.
  EXPECT_EQ(t.state().settledCount, 2);
}

TEST(RentalWriteTracker, AnUnreadableReplyIsUncertain) {
  TrackerWorld t;
  // Not a WriteFailure, so the sender treats it as unavailable: the write may have gone through
  // although its reply could not be read.
  t.store->commandAnswers.push_back(
      std::make_exception_ptr(kit::FormatError("Rental organization mismatch")));
  EXPECT_EQ(t.settle(t.send(reserve("req-1"))).messageKey, "uncertain");
  EXPECT_TRUE(t.state().command.has_value());
}

TEST(RentalWriteTracker, ReceiptsConfirmKeepOrFail) {
  TrackerWorld t;
  // An unavailable store leaves req-1 pending, which the receipt checks below need; this is the
  // first settled attempt.
  t.store->commandAnswers.push_back(std::make_exception_ptr(WriteFailure(WriteOutcome::unavailable)));
  (void)t.settle(t.send(reserve("req-1")));
  const RentalCommand pending = *t.state().command;

  t.store->receiptAnswers.push_back(false);
  // Sent with canManage false: reading a receipt does not need the right to manage. An unconfirmed
  // receipt is an answer and not a failure, so there is no message, yet the command stays pending.
  EXPECT_EQ(t.settle(t.send(pending, true, false)).messageKey, std::nullopt);
  EXPECT_TRUE(t.state().command.has_value());
  EXPECT_EQ(t.state().settledCount, 2);

  // As the answer to the command itself a conflict would drop it; here it merely means that the
  // check failed.
  t.store->receiptAnswers.push_back(std::make_exception_ptr(WriteFailure(WriteOutcome::conflict)));
  EXPECT_EQ(t.settle(t.send(pending, true, false)).messageKey, "uncertain");
  EXPECT_TRUE(t.state().command.has_value());

  // The message names the missing step, but the command is kept, unlike when the command itself
  // gets this answer.
  t.store->receiptAnswers.push_back(std::make_exception_ptr(WriteFailure(WriteOutcome::mfaRequired)));
  EXPECT_EQ(t.settle(t.send(pending, true, false)).messageKey, "mfaRequired");
  EXPECT_TRUE(t.state().command.has_value());

  t.store->receiptAnswers.push_back(true);
  EXPECT_EQ(t.settle(t.send(pending, true, false)).messageKey, std::nullopt);
  EXPECT_EQ(t.state().command, std::nullopt);
  // The first send plus four receipt checks.
  EXPECT_EQ(t.state().settledCount, 5);
  ASSERT_EQ(t.store->receipts.size(), 4u);
  EXPECT_EQ(t.store->receipts[3].requestId, "req-1");
  // Checking receipts never sent the command again.
  EXPECT_EQ(t.store->commands.size(), 1u);
}

TEST(RentalWriteTracker, NothingIsSentWithoutTheRightOrFromAStaleScope) {
  TrackerWorld t;
  EXPECT_FALSE(t.settle(t.send(reserve("req-1"), false, false)).started);
  const RentalScope before = t.scope();
  t.world.setContext(t.world.context(talvaris::testing::testOrganization("o2"), "owner"));
  t.world.loop.runUntilIdle();
  // Calls the sender directly, because `send` would read the scope that is current after the
  // switch.
  EXPECT_FALSE(t.settle(sendRentalWrite(t.world.container, before, reserve("req-1"), false, true)).started);
  EXPECT_TRUE(t.store->commands.empty());
}

TEST(RentalWriteTracker, StoppingDropsTheCommandAndTheNextWriteStartsAfresh) {
  TrackerWorld t;
  t.store->commandAnswers.push_back(std::make_exception_ptr(WriteFailure(WriteOutcome::unavailable)));
  (void)t.settle(t.send(reserve("req-1")));
  // Stopping is a finish that is not uncertain, made without any send. It drops the command and
  // also counts as a settled attempt.
  t.tracker()->finish(t.key(), *t.state().command, false);
  EXPECT_EQ(t.state().command, std::nullopt);
  // This would be refused if req-1 were still pending.
  EXPECT_TRUE(t.settle(t.send(reserve("req-2"))).started);
}

TEST(RentalWriteTracker, APendingWriteKeepsItsFirstScopeAcrossAnOrganizationSwitch) {
  TrackerWorld t;
  t.store->commandAnswers.push_back(std::make_exception_ptr(WriteFailure(WriteOutcome::unavailable)));
  const RentalScope first = t.scope();
  (void)t.settle(t.send(reserve("req-1")));
  t.world.setContext(t.world.context(talvaris::testing::testOrganization("o2"), "owner"));
  t.world.loop.runUntilIdle();
  // The same organization and profile give an equal actor key, so the pending state is found
  // again, while the scope saved before the switch stays out of date.
  t.world.setContext(t.world.context(talvaris::testing::testOrganization("o1"), "owner"));
  t.world.loop.runUntilIdle();
  // Back in the organization: the write is pending under a scope that is no longer current.
  ASSERT_TRUE(t.state().command.has_value());
  ASSERT_TRUE(t.state().scope.has_value());
  EXPECT_EQ(*t.state().scope, first);
  EXPECT_FALSE(scopeRecordIsCurrent(t.world.container, *t.state().scope));
  // A receipt check under the new scope keeps the first attempt's scope.
  t.store->receiptAnswers.push_back(false);
  (void)t.settle(t.send(*t.state().command, true, true));
  EXPECT_EQ(*t.state().scope, first);
}

TEST(RentalWriteTracker, ANewSignInReplacesTheTrackerAndALateFinishChangesNothing) {
  TrackerWorld t;
  t.store->holdCommands = true;
  kit::Future<RentalSendResult> sent = t.send(reserve("req-1"));
  t.world.loop.runUntilIdle();
  // Keeping the old tracker alive makes the pointer comparison below meaningful, since a new
  // object cannot take its address.
  const std::shared_ptr<RentalWriteTracker> old = t.tracker();
  t.world.container.read(sessionAuthEpochProvider.notifier())->update([](int e) { return e + 1; });
  t.world.loop.runUntilIdle();
  EXPECT_NE(t.tracker(), old);
  EXPECT_EQ(t.state().command, std::nullopt);
  // The reply arrives after the replacement. The sender still finishes on the old tracker, which
  // is no longer mounted, so the new one keeps a count of zero.
  t.store->heldCommands[0].complete(testing::demoRental(1, RentalStatus::reserved));
  (void)t.settle(sent);
  EXPECT_EQ(t.state().settledCount, 0);
  EXPECT_FALSE(t.state().inFlight);
}

}  // namespace
}  // namespace talvaris::rentals
