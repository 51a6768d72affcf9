// Workforce failures and their text keys.
#include "src/modules/workforce/model/workforce_failure.h"

namespace talvaris::workforce {

// Rethrows the stored exception so that its type can be caught: one function maps a failure's code
// to a text key, the other compares it with a given code.
std::string workforceErrorKey(const std::exception_ptr& error) {
  if (!error) return "workforceUnconfirmed";
  try {
    std::rethrow_exception(error);
  } catch (const WorkforceFailure& failure) {
    if (failure.code() == "workforce.access_denied") return "workforceDenied";
    if (failure.code() == "workforce.revision_conflict") return "workforceChanged";
    if (failure.code() == "workforce.invalid_input") return "workforceInvalid";
    if (failure.code() == "workforce.already_exists") return "workforceAlreadyExists";
  } catch (...) {
  }
  // Also reached by a WorkforceFailure whose code matched none above.
  return "workforceUnconfirmed";
}

bool isWorkforceFailure(const std::exception_ptr& error, const char* code) {
  // std::rethrow_exception requires a non-null pointer.
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const WorkforceFailure& failure) {
    return failure.code() == code;
  } catch (...) {
  }
  return false;
}

}  // namespace talvaris::workforce
