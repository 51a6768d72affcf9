// FakeRentalsStore: a scripted RentalsStore for the rentals tests. Each call is recorded; its answer is
// the next queued one for that operation, or a held future the test completes by hand.
//
//   auto store = std::make_shared<talvaris::rentals::testing::FakeRentalsStore>();
//   store->pages.push_back(page);                      // the next list answer
//   store->holdCommands = true;                        // commands wait for store->heldCommands
#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "kit/async/completer.h"
#include "kit/json/json.h"
#include "src/modules/rentals/model/rentals_store.h"

namespace talvaris::rentals::testing {

// A record of the organization with the given status, ids from `n`.
inline RentalRecord demoRental(int n, RentalStatus status,
                               const OrganizationId& organization = OrganizationId::require("o1")) {
  RentalRecord record{.id = RentalId::require("rental-" + std::to_string(n)),
                      .organizationId = organization,
                      .resourceId = ResourceId::require("resource-" + std::to_string(n))};
  record.number = "R-" + std::to_string(n);
  record.resourceName = "Wiertarka " + std::to_string(n);
  record.customerName = "Klient " + std::to_string(n);
  record.revision = 3;
  record.status = status;
  record.startsAt = kit::DateTime::utc(2026, 12, 1, 8, 0);
  record.endsAt = kit::DateTime::utc(2026, 12, 5, 16, 0);
  return record;
}

class FakeRentalsStore final : public RentalsStore {
 public:
  template <class T>
  using Answer = std::variant<T, std::exception_ptr>;

  struct ListCall {
    OrganizationId organizationId;
    std::optional<RentalId> afterId{};
  };
  struct OptionsCall {
    OrganizationId organizationId;
    std::string kind{}, query{};
    std::optional<ResourceId> resourceId{};
  };
  struct CommandCall {
    OrganizationId organizationId;
    RentalCommand command{};
  };
  struct ReceiptCall {
    OrganizationId organizationId;
    std::string requestId{};
  };

  // Queued answers; an empty queue answers an empty page, no options, the command's record or false.
  std::deque<Answer<RentalPage>> pages;
  std::deque<Answer<std::vector<RentalOption>>> optionAnswers;
  std::deque<Answer<RentalRecord>> commandAnswers;
  std::deque<Answer<bool>> receiptAnswers;
  // Held calls never answer until the test completes them.
  bool holdCommands = false;
  bool holdReceipts = false;
  std::vector<kit::Completer<RentalRecord>> heldCommands;
  std::vector<kit::Completer<bool>> heldReceipts;

  std::vector<ListCall> lists;
  std::vector<OptionsCall> optionCalls;
  std::vector<CommandCall> commands;
  std::vector<ReceiptCall> receipts;

  kit::Future<RentalPage> list(OrganizationId organizationId, std::optional<RentalId> afterId) override {
    lists.push_back({organizationId, afterId});
    return answer(pages, RentalPage{});
  }
  kit::Future<std::vector<RentalOption>> options(OrganizationId organizationId, std::string kind,
                                                 std::string query,
                                                 std::optional<ResourceId> resourceId) override {
    optionCalls.push_back({organizationId, kind, query, resourceId});
    return answer(optionAnswers, std::vector<RentalOption>{});
  }
  kit::Future<RentalRecord> command(OrganizationId organizationId, RentalCommand command) override {
    commands.push_back({organizationId, command});
    if (holdCommands) {
      heldCommands.emplace_back();
      return heldCommands.back().future();
    }
    RentalRecord record = demoRental(1, RentalStatus::draft, organizationId);
    return answer(commandAnswers, record);
  }
  kit::Future<bool> isCommandConfirmed(OrganizationId organizationId, std::string requestId) override {
    receipts.push_back({organizationId, requestId});
    if (holdReceipts) {
      heldReceipts.emplace_back();
      return heldReceipts.back().future();
    }
    return answer(receiptAnswers, false);
  }

 private:
  template <class T>
  static kit::Future<T> answer(std::deque<Answer<T>>& queue, T fallback) {
    if (queue.empty()) return kit::Future<T>::ready(std::move(fallback));
    Answer<T> next = std::move(queue.front());
    queue.pop_front();
    if (auto* error = std::get_if<std::exception_ptr>(&next)) return kit::Future<T>::failed(*error);
    return kit::Future<T>::ready(std::move(std::get<T>(next)));
  }
};

}  // namespace talvaris::rentals::testing
