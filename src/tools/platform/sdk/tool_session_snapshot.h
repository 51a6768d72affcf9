// ToolSessionSnapshot: the host session as tools see it, and the fingerprint runs and results are bound to.
//
//   talvaris::ToolSessionSnapshot{talvaris::ToolSessionStatus::inactive, std::nullopt, 0}.fingerprint();
//   // "inactive::0"
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "src/tools/platform/sdk/tool_enums.h"

namespace talvaris {

struct ToolSessionSnapshot {
  ToolSessionStatus status = ToolSessionStatus::inactive;
  std::optional<std::string> subject;
  std::int64_t revision = 0;

  // status name ":" subject (empty when absent) ":" revision
  std::string fingerprint() const {
    return std::string(memberName(status)) + ":" + subject.value_or("") + ":" + std::to_string(revision);
  }

  friend bool operator==(const ToolSessionSnapshot&, const ToolSessionSnapshot&) = default;
};

}  // namespace talvaris
