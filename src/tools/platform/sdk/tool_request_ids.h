// ToolRequestIds: one request id per input hash while the outcome of its run is unconfirmed. A run still
// pending on the server, or lost in transport, is sent again under the same id, so the server answers with
// the first operation instead of starting (and charging) a second one; any definite outcome forgets the
// id, and the next run of that input gets a new one. New files or options mean a new hash and a new id.
//
//   const std::string id = ids->idFor(hash);
//   try { co_await run(id); ids->settle(hash, nullptr); }
//   catch (...) { ids->settle(hash, std::current_exception()); throw; }
#pragma once

#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace talvaris {

class ToolRequestIds {
 public:
  // Ids from `makeId` (newOperationRequestId unless a test gives its own); at most `capacity` are kept.
  explicit ToolRequestIds(std::function<std::string()> makeId = {}, std::size_t capacity = 32);

  // The kept id of the hash, or a new one that is kept until settled.
  std::string idFor(const std::string& inputHash);
  // The kept id of the hash, or `newId` (the caller's own request id), kept until settled.
  std::string idFor(const std::string& inputHash, std::string newId);
  // After the run: keeps the id when `error` leaves the outcome unconfirmed, else (success included)
  // forgets it.
  void settle(const std::string& inputHash, std::exception_ptr error);

  // A pending operation ("tool.capability.pending"), a timeout or an unreachable service, or an error
  // that is neither a tool failure nor a cancellation (a transport error of the port).
  static bool isUnconfirmed(std::exception_ptr error);

 private:
  std::function<std::string()> makeId_;
  std::size_t capacity_;
  std::deque<std::pair<std::string, std::string>> kept_;  // hash, id; oldest first
};

}  // namespace talvaris
