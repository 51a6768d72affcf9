// The customer card's providers: one card and its pages as seen under one organization context and one
// sign-in (the card scope), whether its edit and archive actions are offered, and the reporter that has
// the member's capabilities read again after an authorization denial. A read that is not allowed in the
// scope, or whose answer arrives after the scope changed, ends in StaleActiveOrganizationContextException.
//
//   const CustomerCardScope scope{.record = readScopeRecord(ref), .customerId = CustomerId::require("c-1")};
//   const kit::AsyncValue<CustomerCardRead>& card = ref.watch(customerCardReadProvider(scope));
//   bool canEdit = ref.watch(customerCardCanWriteProvider({.archive = false, .scope = scope}));
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "kit/state/async_provider.h"
#include "kit/state/provider.h"
#include "src/modules/customers/data/customer_card_store.h"
#include "src/organizations/scope_record.h"

namespace talvaris::customers {

struct CustomerCardScope {
  ScopeRecord record;
  CustomerId customerId;
  friend bool operator==(const CustomerCardScope&, const CustomerCardScope&) = default;
};
struct CustomerCardScopeHash {
  std::size_t operator()(const CustomerCardScope& scope) const;
};

struct CustomerCardRecordsKey {
  std::optional<CustomerCardEntryId> afterId{};
  std::optional<std::string> filter{};
  std::optional<std::string> historyBeforeId{};
  CustomerCardRecordKind kind = CustomerCardRecordKind::contact;
  CustomerCardScope scope;
  friend bool operator==(const CustomerCardRecordsKey&, const CustomerCardRecordsKey&) = default;
};
struct CustomerCardRecordsKeyHash {
  std::size_t operator()(const CustomerCardRecordsKey& key) const;
};

struct CustomerCardWriteKey {
  bool archive = false;
  CustomerCardScope scope;
  friend bool operator==(const CustomerCardWriteKey&, const CustomerCardWriteKey&) = default;
};
struct CustomerCardWriteKeyHash {
  std::size_t operator()(const CustomerCardWriteKey& key) const;
};

// The scope's snapshot and epoch are the current ones (read, not watched).
bool customerCardScopeIsCurrent(const kit::Ref& ref, const CustomerCardScope& scope);

extern const kit::FutureProvider<CustomerCardRead>::Family<CustomerCardScope, CustomerCardScopeHash>
    customerCardReadProvider;
extern const kit::FutureProvider<CustomerCardRecordsPage>::Family<CustomerCardRecordsKey,
                                                                  CustomerCardRecordsKeyHash>
    customerCardRecordsProvider;
extern const kit::Provider<bool>::Family<CustomerCardWriteKey, CustomerCardWriteKeyHash>
    customerCardCanWriteProvider;

using CustomerCardDenialReporter = std::function<void(
    std::exception_ptr error, const ActiveOrganizationContextSnapshot& snapshot, int authEpoch)>;
extern const kit::Provider<CustomerCardDenialReporter> customerCardAuthorizationDenialReporterProvider;

}  // namespace talvaris::customers
