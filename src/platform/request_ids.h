// The request-id generator lives in src/core/request_ids.h; this header keeps the include and the older
// name that screens not yet moved into modules still use. New code includes the core header.
#pragma once

#include "src/core/request_ids.h"

namespace talvaris {

inline std::string randomRequestId() {
  return newOperationRequestId();
}

}  // namespace talvaris
