// The prepared write of the customer card dialogs and the classification of its failures.
#include "src/modules/customers/ui/customer_card_write_attempt.h"

#include "kit/core/errors.h"

namespace talvaris::customers {

// A missing code is not definite: nothing then shows that the server turned the write down.
bool isDefiniteCustomerCardRefusal(const std::optional<std::string>& code) {
  if (!code) return false;
  if (*code == "40001" || *code == "42501" || *code == "P0001" || *code == "PGRST202") return true;
  // Searching backwards from position 0 can match at the start alone: "23505" passes, "40230" does
  // not.
  return code->rfind("22", 0) == 0 || code->rfind("23", 0) == 0;
}

CustomerCardWriteOutcome classifyCustomerCardWriteFailure(const std::exception_ptr& error) {
  const std::optional<std::string> code = customerCardFailureCode(error);
  // Must come before the refusal test, which also accepts 40001 and would turn a conflict into
  // refused.
  if (code == "40001") return CustomerCardWriteOutcome::conflict;
  if (isDefiniteCustomerCardRefusal(code)) return CustomerCardWriteOutcome::refused;
  return CustomerCardWriteOutcome::unconfirmed;
}

std::optional<std::string> customerCardWriteMessageKey(CustomerCardWriteOutcome outcome) {
  switch (outcome) {
    case CustomerCardWriteOutcome::confirmed:
      return std::nullopt;
    case CustomerCardWriteOutcome::conflict:
      return "customerRevisionConflict";
    case CustomerCardWriteOutcome::refused:
      return "customerSaveRefused";
    case CustomerCardWriteOutcome::unconfirmed:
      return "customerSaveUncertain";
  }
  return std::nullopt;
}

const std::string& CustomerCardWriteAttempt::requestId() const {
  // Static, so the reference returned for an empty attempt outlives the call.
  static const std::string none;
  if (!prepared_) return none;
  // The explicit return type keeps this a reference into the held write; without it the lambda
  // would return a copy and the caller would get a dangling reference. The reference ends with the
  // write, so copy the id before confirm, drop or a new prepare.
  return std::visit([](const auto& write) -> const std::string& { return write.requestId; }, *prepared_);
}

kit::Future<CustomerCardWriteResult> CustomerCardWriteAttempt::run(CustomerCardStore& store) const {
  if (!prepared_)
    return kit::Future<CustomerCardWriteResult>::failed(
        std::make_exception_ptr(kit::StateError("No prepared customer card write")));
  if (const auto* command = std::get_if<CustomerCardCommand>(&*prepared_)) return store.command(*command);
  return store.create(std::get<CustomerCardCreate>(*prepared_));
}

CustomerCardWriteOutcome CustomerCardWriteAttempt::settle(const std::exception_ptr& error) {
  const CustomerCardWriteOutcome outcome = classifyCustomerCardWriteFailure(error);
  // Conflict and refused both release the write; a later Save then has to prepare a new one.
  if (outcome != CustomerCardWriteOutcome::unconfirmed) prepared_.reset();
  return outcome;
}

}  // namespace talvaris::customers
