// What one access-decision notice means to a snapshot-bound portal controller: the first notice of a key
// and notices of another epoch mean nothing; otherwise the decision turned unresolved or resolved (with
// the previous plain answer, when there was one).
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "kit/state/async_value.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::customer_portal {

struct PortalAccessNotice {
  enum class Kind { none, unresolved, resolved };
  Kind kind = Kind::none;
  bool allowed = false;
  std::optional<bool> previousAllowed{};  // none: no previous plain answer
};

class PortalAccessNoticeFilter {
 public:
  PortalAccessNotice classify(const ModuleKey& key, const kit::AsyncValue<ModuleAccessDecision>* previous,
                              const kit::AsyncValue<ModuleAccessDecision>& next, std::int64_t epoch);

 private:
  std::optional<std::int64_t> lastAccessEpoch_{};
  std::set<std::string> seenAccessKeys_{};
};

// A value, neither loading nor failed.
inline bool isPlainAccessValue(const kit::AsyncValue<ModuleAccessDecision>& value) {
  return !value.isLoading() && !value.hasError() && value.hasValue();
}

}  // namespace talvaris::customer_portal
