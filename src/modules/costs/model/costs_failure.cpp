// Costs failures and their text keys.
#include "src/modules/costs/model/costs_failure.h"

namespace talvaris::costs {

std::string costsErrorKey(const std::exception_ptr& error) {
  if (!error) return "unconfirmed";
  try {
    std::rethrow_exception(error);
  } catch (const CostsFailure& failure) {
    if (failure.code() == "costs.access_denied") return "denied";
    if (failure.code() == "costs.revision_conflict") return "changed";
    if (failure.code() == "costs.invalid_input") return "invalid";
  } catch (...) {
  }
  return "unconfirmed";
}

bool isCostsFailure(const std::exception_ptr& error, const char* code) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const CostsFailure& failure) {
    return failure.code() == code;
  } catch (...) {
  }
  return false;
}

}  // namespace talvaris::costs
