// One prepared write of a customer card dialog (a card command or a relationship creation) and what its
// outcome does: a confirmed write drops it; a definite refusal (40001, 42501, P0001, PGRST202, any 22xxx
// or 23xxx) drops it with its message, 40001 also locking the form; anything else holds it unchanged, so
// the next Save sends the same request with the same request id.
//
//   CustomerCardWriteAttempt attempt;
//   attempt.prepare(CustomerCardCommand{..., .requestId = newOperationRequestId()});
//   CustomerCardWriteOutcome outcome = attempt.settle(error);   // or attempt.confirm()
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <variant>

#include "kit/async/future.h"
#include "src/modules/customers/data/customer_card_store.h"

namespace talvaris::customers {

using CustomerCardPreparedWrite = std::variant<CustomerCardCommand, CustomerCardCreate>;

enum class CustomerCardWriteOutcome { confirmed, conflict, refused, unconfirmed };

bool isDefiniteCustomerCardRefusal(const std::optional<std::string>& code);
CustomerCardWriteOutcome classifyCustomerCardWriteFailure(const std::exception_ptr& error);
// The B5 text key a dialog shows for an outcome; none for confirmed.
std::optional<std::string> customerCardWriteMessageKey(CustomerCardWriteOutcome outcome);

class CustomerCardWriteAttempt {
 public:
  bool held() const { return prepared_.has_value(); }
  const std::optional<CustomerCardPreparedWrite>& prepared() const { return prepared_; }
  const std::string& requestId() const;

  void prepare(CustomerCardPreparedWrite write) { prepared_ = std::move(write); }
  // The held write sent through the store; the caller settles the outcome.
  kit::Future<CustomerCardWriteResult> run(CustomerCardStore& store) const;
  void confirm() { prepared_.reset(); }
  // Classifies the failure; drops the write after a definite refusal, holds it otherwise.
  CustomerCardWriteOutcome settle(const std::exception_ptr& error);
  void drop() { prepared_.reset(); }

 private:
  std::optional<CustomerCardPreparedWrite> prepared_;
};

}  // namespace talvaris::customers
