// CostsFailure: the costs module's failure, one code ("costs.access_denied", "costs.revision_conflict",
// "costs.invalid_input", "costs.unavailable"). costsWriteOutcome turns any error into the shared outcome
// kind; only a definite code gives a definite kind, everything else is unavailable: unconfirmed, the write
// may have happened. costsOutcomeKey is the text key a screen shows for it.
//
//   catch (...) { error_ = talvaris::costs::costsWriteOutcome(std::current_exception()); }
//   t(costsOutcomeKey(*error_));   // "changed" for a conflict
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "kit/core/errors.h"
#include "src/core/write_outcome.h"

namespace talvaris::costs {

class CostsFailure : public kit::Error {
 public:
  explicit CostsFailure(std::string code) : kit::Error(code), code_(std::move(code)) {}
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

// Denied, conflict or invalid for the three definite codes; unavailable for any other code and any other
// error (a format error, a transport fault).
WriteOutcome costsWriteOutcome(const std::exception_ptr& error);
// "denied", "changed", "invalid"; "unconfirmed" for unavailable (and any other kind).
std::string_view costsOutcomeKey(WriteOutcome outcome);
// Whether the error is a CostsFailure with exactly this code.
bool isCostsFailure(const std::exception_ptr& error, const char* code);

}  // namespace talvaris::costs
