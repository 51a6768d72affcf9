// The root view's handled entries.
#include "src/app/root_entry_bookkeeping.h"

namespace talvaris {

// Follows the activation entry through a token tied to its address, so that each gate is shown
// until its own record is completed. noteEntry has to run first, because the record, the pending
// test and the completion all rest on the token it sets.
void RootEntryBookkeeping::noteEntry(const std::string& normalizedPath, const std::string& entryAddress) {
  if (normalizedPath != "/activate") {
    activationAddress_.reset();
    activationToken_.reset();
    activationHandled_.reset();
    return;
  }
  // A repeated dispatch at the same address keeps the token and the handled record; otherwise a
  // finished gate would show again.
  if (activationAddress_ == entryAddress) return;
  activationAddress_ = entryAddress;
  // The counter is not reset on leaving, so returning to an address gives token 2 after 1, and a
  // late completion carrying 1 is refused.
  activationToken_ = nextToken_++;
  activationHandled_.reset();
}

std::optional<RootActivationRecord> RootEntryBookkeeping::currentActivation(
    int epoch, const std::optional<ProfileId>& userId) const {
  if (!activationToken_) return std::nullopt;
  return RootActivationRecord{.epoch = epoch,
                              .token = *activationToken_,
                              .userId = userId,
                              .entryAddress = activationAddress_.value_or("")};
}

bool RootEntryBookkeeping::activationPending(const std::optional<RootActivationRecord>& record) const {
  return record.has_value() && record != activationHandled_;
}

bool RootEntryBookkeeping::completeActivation(const std::string& normalizedPath,
                                              const RootActivationRecord& record) {
  // An empty token equals no record's token, so a completion is also refused when no activation is
  // under way.
  if (normalizedPath != "/activate" || activationToken_ != record.token) return false;
  activationHandled_ = record;
  return true;
}

std::string publicOfferEntryIdentity(const RootEntryKey& key, const std::string& query) {
  return "offer:" + (key.userId ? key.userId->value() : std::string()) + ":" + std::to_string(key.epoch) +
         ":" + query;
}

}  // namespace talvaris
