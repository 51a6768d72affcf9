// The invalid-argument error of the tool contract: names the argument and carries the rejected value.
//
//   throw talvaris::ToolArgumentError("value", text, "ToolKey must match ^[a-z0-9_]+$");
#pragma once

#include <string>

#include "kit/core/errors.h"

namespace talvaris {

class ToolArgumentError : public kit::ArgumentError {
 public:
  ToolArgumentError(std::string argumentName, std::string invalidValue, const std::string& message)
      : kit::ArgumentError(message),
        argumentName_(std::move(argumentName)),
        invalidValue_(std::move(invalidValue)),
        message_(message) {}
  explicit ToolArgumentError(const std::string& message) : ToolArgumentError("", "", message) {}

  const std::string& argumentName() const { return argumentName_; }
  const std::string& invalidValue() const { return invalidValue_; }
  const std::string& message() const { return message_; }

 private:
  std::string argumentName_;
  std::string invalidValue_;
  std::string message_;
};

}  // namespace talvaris
