// sendRentalWrite: one attempt of a rental write under the tracker: the command itself, or its receipt
// when `readReceipt` asks for it, each awaited at most 20 seconds. The tracker learns the outcome (a
// definite answer drops the command; a receipt check, a time-out, a lost connection or an unreadable
// reply keeps it), and the caller gets the key of the message to show, if any.
//
//   RentalSendResult result = co_await sendRentalWrite(container, scope, command, false, canManage);
//   if (result.messageKey && scopeRecordIsCurrent(container, scope))
//   showMessage(strings(*result.messageKey));
#pragma once

#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/state/provider_container.h"
#include "kit/time/duration.h"
#include "src/modules/rentals/model/rental_scope.h"
#include "src/modules/rentals/model/rentals_store.h"

namespace talvaris::rentals {

inline constexpr kit::Duration kRentalWriteTimeLimit = std::chrono::seconds(20);

struct RentalSendResult {
  bool started = false;                     // the tracker took the attempt
  std::optional<std::string> messageKey{};  // "mfaRequired", "uncertain", "denied", "conflict" or "invalid"
};

// `container` is the root scope's, which outlives the attempt. Nothing happens (not started) when the scope
// is not current, when neither a receipt is read nor the member may manage, or when the tracker refuses the
// attempt.
kit::Future<RentalSendResult> sendRentalWrite(kit::ProviderContainer& ref, RentalScope scope,
                                              RentalCommand command, bool readReceipt, bool canManage);

// The message of a failed attempt: mfaRequired for that kind, else uncertain when the outcome is
// unknown, else the kind's own text.
std::string rentalFailureMessageKey(WriteOutcome kind, bool uncertain);

}  // namespace talvaris::rentals
