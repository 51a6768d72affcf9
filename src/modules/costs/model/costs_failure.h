// CostsFailure: the costs module's failure, one code ("costs.access_denied", "costs.revision_conflict",
// "costs.invalid_input", "costs.unavailable"). costsErrorKey turns any error into the text key a screen
// shows; only a definite code gives a definite key, everything else is "unconfirmed" (the write may have
// happened).
//
//   catch (...) { error_ = talvaris::costs::costsErrorKey(std::current_exception()); }
#pragma once

#include <exception>
#include <string>

#include "kit/core/errors.h"

namespace talvaris::costs {

class CostsFailure : public kit::Error {
 public:
  explicit CostsFailure(std::string code) : kit::Error(code), code_(std::move(code)) {}
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

// "denied", "changed", "invalid" for the three definite codes; "unconfirmed" for any other code and any
// other error (a format error, a transport fault).
std::string costsErrorKey(const std::exception_ptr& error);
// Whether the error is a CostsFailure with exactly this code.
bool isCostsFailure(const std::exception_ptr& error, const char* code);

}  // namespace talvaris::costs
