// OrganizationFileBudget: the storage an organization's files may retain, in bytes, read strictly so that
// every instance is consistent (an unconfigured budget has no limit, nothing retained and revision 0; a
// configured one is "exhausted" exactly when the retained bytes reach the limit).
//
//   auto budget = talvaris::OrganizationFileBudget::fromJson(reply);
//   budget.limitBytes;   // none while unconfigured
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/core/errors.h"
#include "kit/json/json.h"

namespace talvaris {

inline constexpr std::int64_t kMaxSafeInteger = 9007199254740991;  // 2^53 - 1

struct OrganizationFileBudget {
  std::string status{};  // "unconfigured", "available" or "exhausted"
  std::optional<std::int64_t> limitBytes;
  std::int64_t retainedBytes = 0;
  std::int64_t revision = 0;

  // ReadFailure "budgetReplyInvalid" (a kit::FormatError, the row of OrganizationFileBudgetStrings), its
  // detail "Invalid storage status" or "Invalid storage allocation".
  static OrganizationFileBudget fromJson(const kit::Json& json);
  friend bool operator==(const OrganizationFileBudget&, const OrganizationFileBudget&) = default;
};

// The only failure of the budget store: "denied", "conflict", "invalid" or "unconfirmed".
class OrganizationFileBudgetFailure : public kit::Error {
 public:
  explicit OrganizationFileBudgetFailure(std::string code)
      : kit::Error("OrganizationFileBudgetFailure(" + code + ")"), code_(std::move(code)) {}
  const std::string& code() const { return code_; }

 private:
  std::string code_{};
};

}  // namespace talvaris
