// WorkforceFailure: the workforce module's failure, one area.reason code ("workforce.access_denied",
// "workforce.revision_conflict", "workforce.already_exists", "workforce.invalid_input",
// "workforce.unavailable"). workforceErrorKey turns any error into the shared text key a screen shows;
// only a definite code gives a definite key, everything else is "workforceUnconfirmed" (the write may have
// happened).
//
//   catch (...) { error_ = talvaris::workforce::workforceErrorKey(std::current_exception()); }
#pragma once

#include <exception>
#include <string>

#include "kit/core/errors.h"

namespace talvaris::workforce {

class WorkforceFailure : public kit::Error {
 public:
  explicit WorkforceFailure(std::string code) : kit::Error(code), code_(std::move(code)) {}
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

// "workforceDenied", "workforceChanged", "workforceInvalid", "workforceAlreadyExists" for the four definite
// codes; "workforceUnconfirmed" for any other code and every other error (a format error, a stale context,
// a transport fault).
std::string workforceErrorKey(const std::exception_ptr& error);
// Whether the error is a WorkforceFailure with exactly this code.
bool isWorkforceFailure(const std::exception_ptr& error, const char* code);

}  // namespace talvaris::workforce
