// The invalid-argument error of the tool contract: the kernel's named-argument error under the tools' own
// type.
//
//   throw talvaris::ToolArgumentError("value", text, "ToolKey must match ^[a-z0-9_]+$");
#pragma once

#include <string>

#include "src/core/kernel_argument_error.h"

namespace talvaris {

class ToolArgumentError : public KernelArgumentError {
 public:
  using KernelArgumentError::KernelArgumentError;
  explicit ToolArgumentError(const std::string& message) : KernelArgumentError("", "", message) {}
};

}  // namespace talvaris
