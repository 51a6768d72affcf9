// Request ids kept per input hash while unconfirmed.
#include "src/tools/platform/sdk/tool_request_ids.h"

#include <algorithm>

#include "src/core/request_ids.h"
#include "src/tools/platform/sdk/tool_validation.h"

namespace talvaris {

// A capacity of 0 is raised to 1, because idFor would otherwise call pop_front on an empty deque.
ToolRequestIds::ToolRequestIds(std::function<std::string()> makeId, std::size_t capacity)
    : makeId_(makeId ? std::move(makeId) : [] { return newOperationRequestId(); }),
      capacity_(std::max<std::size_t>(capacity, 1)) {}

std::string ToolRequestIds::idFor(const std::string& inputHash) {
  return idFor(inputHash, std::string());
}

// A kept id wins and newId is then ignored. An empty newId asks makeId_ for one.
std::string ToolRequestIds::idFor(const std::string& inputHash, std::string newId) {
  for (const auto& [hash, id] : kept_) {
    if (hash == inputHash) return id;
  }
  // Reuse does not refresh an entry's age. With capacity 2 and hashes A and B kept, C drops A, and
  // A gets a new id next time.
  if (kept_.size() == capacity_) kept_.pop_front();
  kept_.emplace_back(inputHash, newId.empty() ? makeId_() : std::move(newId));
  return kept_.back().second;
}

void ToolRequestIds::settle(const std::string& inputHash, std::exception_ptr error) {
  if (error && isUnconfirmed(error)) return;
  std::erase_if(kept_, [&](const auto& entry) { return entry.first == inputHash; });
}

bool ToolRequestIds::isUnconfirmed(std::exception_ptr error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const ToolExecutionCancelled&) {
    return false;
  } catch (const ToolExecutionFailure& failure) {
    // Only the first issue's code decides.
    const std::string& code = failure.issues().front().failureCode;
    return code == "tool.capability.pending" || code == "tool.service.timeout" ||
           code == "tool.service.unavailable";
  } catch (...) {
    return true;
  }
}

}  // namespace talvaris
