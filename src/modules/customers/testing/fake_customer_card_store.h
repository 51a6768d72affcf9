// A scripted CustomerCardStore for provider and screen tests: each operation runs the test's handler (an
// unscripted one answers from `card`, `pages` and a receipt of the next revision), and every call is
// recorded.
//
//   auto store = std::make_shared<talvaris::customers::testing::FakeCustomerCardStore>();
//   store->onCommand = [&](const CustomerCardCommand&) { return pending.future(); };
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "src/modules/customers/data/customer_card_store.h"

namespace talvaris::customers::testing {

class FakeCustomerCardStore final : public CustomerCardStore {
 public:
  std::optional<CustomerCardRead> card;
  std::function<kit::Future<CustomerCardRead>(const CustomerId& customerId)> onRead{};
  std::function<kit::Future<CustomerCardRecordsPage>(const CustomerCardRecordsQuery&)> onRecords{};
  std::function<kit::Future<CustomerCardWriteResult>(const CustomerCardCommand&)> onCommand{};
  std::function<kit::Future<std::vector<CustomerDuplicateCandidate>>(const kit::Json&)> onDuplicates{};
  std::function<kit::Future<CustomerCardWriteResult>(const CustomerCardCreate&)> onCreate{};

  int reads = 0;
  std::vector<CustomerCardRecordsQuery> recordQueries;
  std::vector<CustomerCardCommand> commands;
  std::vector<kit::Json> duplicateQueries;
  std::vector<CustomerCardCreate> creates;

  kit::Future<CustomerCardRead> read(CustomerId customerId, OrganizationId organizationId) override;
  kit::Future<CustomerCardRecordsPage> records(CustomerCardRecordsQuery query) override;
  kit::Future<CustomerCardWriteResult> command(CustomerCardCommand command) override;
  kit::Future<std::vector<CustomerDuplicateCandidate>> duplicates(OrganizationId organizationId,
                                                                  kit::Json query) override;
  kit::Future<CustomerCardWriteResult> create(CustomerCardCreate create) override;
};

}  // namespace talvaris::customers::testing
