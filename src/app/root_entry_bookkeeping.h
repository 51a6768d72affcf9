// What the root view remembers about the entry addresses it has handled: the invitation entry "/activate"
// (an activation token made anew whenever its address changes, and the activation record last handled),
// the commerce return, and the "/account" and "/public-offer" entries, each handled once per user, session
// auth epoch and address.
//
//   bookkeeping.noteEntry(normalizedPath, entryAddress);   // first thing of every dispatch
//   if (!bookkeeping.accountEntryHandled(key)) ...
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "src/core/ids.h"

namespace talvaris {

// The user, session and address an entry of a signed-in person was handled for.
struct RootEntryKey {
  int epoch = 0;
  std::optional<ProfileId> userId{};  // none: signed out
  std::string entryAddress{};
  friend bool operator==(const RootEntryKey&, const RootEntryKey&) = default;
};

struct RootActivationRecord {
  int epoch = 0;
  std::uint64_t token = 0;
  std::optional<ProfileId> userId{};
  std::string entryAddress{};
  friend bool operator==(const RootActivationRecord&, const RootActivationRecord&) = default;
};

class RootEntryBookkeeping {
 public:
  // On "/activate" a new address makes a new token and forgets the record handled; any other path forgets
  // all three.
  void noteEntry(const std::string& normalizedPath, const std::string& entryAddress);
  // None unless an activation token exists.
  std::optional<RootActivationRecord> currentActivation(int epoch,
                                                        const std::optional<ProfileId>& userId) const;
  // The record differs from the one last handled.
  bool activationPending(const std::optional<RootActivationRecord>& record) const;
  // The gate finished: remembered when the path is still "/activate" and the token is the record's; true
  // when it was.
  bool completeActivation(const std::string& normalizedPath, const RootActivationRecord& record);

  bool commerceReturnHandled() const { return commerceReturnHandled_; }
  void markCommerceReturnHandled() { commerceReturnHandled_ = true; }

  bool accountEntryHandled(const RootEntryKey& key) const { return accountEntry_ == key; }
  void markAccountEntryHandled(RootEntryKey key) { accountEntry_ = std::move(key); }
  bool publicOfferHandled(const RootEntryKey& key) const { return publicOffer_ == key; }
  void markPublicOfferHandled(RootEntryKey key) { publicOffer_ = std::move(key); }

 private:
  std::optional<std::string> activationAddress_;
  std::optional<std::uint64_t> activationToken_;
  std::optional<RootActivationRecord> activationHandled_;
  std::uint64_t nextToken_ = 1;
  bool commerceReturnHandled_ = false;
  std::optional<RootEntryKey> accountEntry_;
  std::optional<RootEntryKey> publicOffer_;
};

// "offer:" + user id + ":" + epoch + ":" + the entry address's query: a new user, session or query starts
// the public offer entry afresh.
std::string publicOfferEntryIdentity(const RootEntryKey& key, const std::string& query);

}  // namespace talvaris
