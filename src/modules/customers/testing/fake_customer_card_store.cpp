/*
 * Answers the card store's operations from the test's script. Each operation records its call
 * first, then runs the handler if one is set, and otherwise returns a default that is already
 * complete. Recording first means a call counts even while its handler's future is pending or
 * failed.
 */
#include "src/modules/customers/testing/fake_customer_card_store.h"

#include "kit/core/errors.h"

namespace talvaris::customers::testing {

kit::Future<CustomerCardRead> FakeCustomerCardStore::read(CustomerId customerId, OrganizationId) {
  ++reads;
  if (onRead) return onRead(customerId);
  // Without a card the error arrives through the future, not as a throw from read().
  if (!card)
    return kit::Future<CustomerCardRead>::failed(
        std::make_exception_ptr(kit::StateError("no card scripted")));
  return kit::Future<CustomerCardRead>::ready(*card);
}

kit::Future<CustomerCardRecordsPage> FakeCustomerCardStore::records(CustomerCardRecordsQuery query) {
  recordQueries.push_back(query);
  if (onRecords) return onRecords(query);
  return kit::Future<CustomerCardRecordsPage>::ready(CustomerCardRecordsPage{});
}

// An expected revision of 4 yields a receipt with 5. `card` is left as it was, so a later read
// still returns the old revision unless the test replaces it.
kit::Future<CustomerCardWriteResult> FakeCustomerCardStore::command(CustomerCardCommand command) {
  commands.push_back(command);
  if (onCommand) return onCommand(command);
  return kit::Future<CustomerCardWriteResult>::ready(
      CustomerCardWriteResult{.customerId = command.customerId, .revision = command.expectedRevision + 1});
}

kit::Future<std::vector<CustomerDuplicateCandidate>> FakeCustomerCardStore::duplicates(OrganizationId,
                                                                                       kit::Json query) {
  duplicateQueries.push_back(query);
  if (onDuplicates) return onDuplicates(query);
  return kit::Future<std::vector<CustomerDuplicateCandidate>>::ready({});
}

// The default id is the same for each create and differs from kCardCustomer.
kit::Future<CustomerCardWriteResult> FakeCustomerCardStore::create(CustomerCardCreate create) {
  creates.push_back(create);
  if (onCreate) return onCreate(create);
  return kit::Future<CustomerCardWriteResult>::ready(CustomerCardWriteResult{
      .customerId = CustomerId::require("c0ffee00-0000-4000-8000-0000000000ff"), .revision = 1});
}

}  // namespace talvaris::customers::testing
