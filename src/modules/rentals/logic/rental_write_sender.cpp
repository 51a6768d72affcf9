// One tracked attempt of a rental write.
#include "src/modules/rentals/logic/rental_write_sender.h"

#include "kit/async/helpers.h"
#include "src/modules/rentals/logic/rental_write_tracker.h"
#include "src/organizations/scoped_module_load.h"

namespace talvaris::rentals {

// Takes one write from the scope check through the tracker to a message key. The early exits come
// before `begin` succeeds and leave `started` false. After that the tracker must get a finish, on
// the answer or below the catch blocks, or the key would stay in flight and refuse further writes.
std::string rentalFailureMessageKey(WriteOutcome kind, bool uncertain) {
  if (kind == WriteOutcome::mfaRequired) return "mfaRequired";
  if (uncertain) return "uncertain";
  return std::string(writeOutcomeKey(kind));
}

kit::Future<RentalSendResult> sendRentalWrite(kit::ProviderContainer& ref, RentalScope scope,
                                              RentalCommand command, bool readReceipt, bool canManage) {
  RentalSendResult result;
  if (!scopeRecordIsCurrent(ref, scope) || !(readReceipt || canManage)) co_return result;
  const RentalActorKey key = RentalActorKey::of(scope);
  // Held across the awaits, so finish reaches the tracker that took the attempt even if the
  // provider has a new one by then.
  std::shared_ptr<RentalWriteTracker> tracker = ref.read(rentalWriteTrackerProvider.notifier());
  if (!tracker->begin(key, scope, command)) co_return result;
  result.started = true;
  std::optional<WriteOutcome> failed;
  try {
    std::shared_ptr<RentalsStore> store = ref.read(rentalsStoreProvider);
    if (readReceipt) {
      const bool confirmed = co_await kit::timeout(
          store->isCommandConfirmed(scopeOrganization(scope), command.requestId), kRentalWriteTimeLimit);
      tracker->finish(key, command, !confirmed);
    } else {
      (void)co_await kit::timeout(store->command(scopeOrganization(scope), command), kRentalWriteTimeLimit);
      tracker->finish(key, command, false);
    }
  } catch (const WriteFailure& failure) {
    failed = failure.kind();
  } catch (...) {
    // A time-out and an unreadable reply end here.
    failed = WriteOutcome::unavailable;
  }
  if (failed) {
    // A conflict answering the command settles it; the same conflict answering a receipt check
    // says nothing about the command, which is kept.
    const bool uncertain = readReceipt || *failed == WriteOutcome::unavailable;
    tracker->finish(key, command, uncertain);
    result.messageKey = rentalFailureMessageKey(*failed, uncertain);
  }
  co_return result;
}

}  // namespace talvaris::rentals
