// WriteFailure: a write's definite refusal, one shared outcome kind and, where the refusal names one, the
// key of what it is about (the field the backend pinned an invalid input to, or the reason's text key).
// The kind's key names its message in the module's text table; any other error is an unconfirmed
// outcome and shows the text of "unavailable".
//
//   throw talvaris::WriteFailure(talvaris::WriteOutcome::invalid, "vin");
//   catch (...) { error_ = talvaris::writeFailureKey(std::current_exception()); }  // "invalid"
#pragma once

#include <exception>
#include <optional>
#include <string>

#include "kit/core/errors.h"
#include "src/core/write_outcome.h"

namespace talvaris {

class WriteFailure : public kit::Error {
 public:
  explicit WriteFailure(WriteOutcome kind, std::optional<std::string> key = std::nullopt);
  WriteOutcome kind() const { return kind_; }
  // The kind's key ("denied", "invalid", ...).
  std::string code() const { return std::string(writeOutcomeKey(kind_)); }
  // What the refusal is about; none when the kind says all.
  const std::optional<std::string>& key() const { return key_; }

 private:
  WriteOutcome kind_;
  std::optional<std::string> key_;
};

// The kind of a WriteFailure, unavailable for anything else (none included).
WriteOutcome writeOutcomeOf(const std::exception_ptr& error);
// Its key: "denied", "invalid", ...; "unavailable" for anything but a WriteFailure.
std::string writeFailureKey(const std::exception_ptr& error);
// The key a WriteFailure of `kind` names; none for another kind or another error.
std::optional<std::string> writeFailureKeyOf(const std::exception_ptr& error, WriteOutcome kind);
// Whether the error is a WriteFailure of this kind.
bool isWriteFailure(const std::exception_ptr& error, WriteOutcome kind);
// Whether the error is a WriteFailure at all: a definite answer, after which a retry is a new request
// (anything else leaves the outcome unconfirmed).
bool isWriteRefusal(const std::exception_ptr& error);

}  // namespace talvaris
