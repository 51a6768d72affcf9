// Costs failures and their text keys.
#include "src/modules/costs/model/costs_failure.h"

namespace talvaris::costs {

// Rethrows the stored error so that the catch clauses can sort it by type.
WriteOutcome costsWriteOutcome(const std::exception_ptr& error) {
  // An empty pointer must not reach rethrow_exception, where the behaviour would be undefined.
  if (!error) return WriteOutcome::unavailable;
  try {
    std::rethrow_exception(error);
  } catch (const CostsFailure& failure) {
    // A CostsFailure with another code matches none of these tests and drops to the last return.
    if (failure.code() == "costs.access_denied") return WriteOutcome::denied;
    if (failure.code() == "costs.revision_conflict") return WriteOutcome::conflict;
    if (failure.code() == "costs.invalid_input") return WriteOutcome::invalid;
  } catch (...) {
  }
  return WriteOutcome::unavailable;
}

std::string_view costsOutcomeKey(WriteOutcome outcome) {
  switch (outcome) {
    case WriteOutcome::denied:
      return "denied";
    case WriteOutcome::conflict:
      return "changed";
    case WriteOutcome::invalid:
      return "invalid";
    // Keeps any kind without its own text on the cautious "unconfirmed".
    default:
      return "unconfirmed";
  }
}

bool isCostsFailure(const std::exception_ptr& error, const char* code) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const CostsFailure& failure) {
    // Compares the characters, since code() is a std::string, and not the pointers.
    return failure.code() == code;
  } catch (...) {
  }
  return false;
}

}  // namespace talvaris::costs
