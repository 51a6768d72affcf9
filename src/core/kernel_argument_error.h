// The invalid-argument error of the kernel values: it names the argument and carries the rejected value
// besides the message, so tests and start-up reports can tell which value broke which rule.
//
//   throw talvaris::KernelArgumentError("sortOrder", "-1", "sortOrder cannot be negative");
#pragma once

#include <string>

#include "kit/core/errors.h"

namespace talvaris {

class KernelArgumentError : public kit::ArgumentError {
 public:
  KernelArgumentError(std::string argumentName, std::string invalidValue, const std::string& message)
      : kit::ArgumentError(message),
        argumentName_(std::move(argumentName)),
        invalidValue_(std::move(invalidValue)),
        message_(message) {}

  const std::string& argumentName() const { return argumentName_; }
  const std::string& invalidValue() const { return invalidValue_; }
  const std::string& message() const { return message_; }

 private:
  std::string argumentName_;
  std::string invalidValue_;
  std::string message_;
};

}  // namespace talvaris
