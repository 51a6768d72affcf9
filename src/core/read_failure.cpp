// Read failures and the key of any keyed failure.
#include "src/core/read_failure.h"

#include <utility>

#include "src/core/write_failure.h"

namespace talvaris {

// The base is initialised before the members, so the message is built from `key` and `detail`
// before they are moved away.
ReadFailure::ReadFailure(std::string key, std::string detail)
    : kit::FormatError(detail.empty() ? key : key + ": " + detail),
      key_(std::move(key)),
      detail_(std::move(detail)) {}

std::optional<std::string> failureKeyOf(const std::exception& error) {
  if (const auto* read = dynamic_cast<const ReadFailure*>(&error)) return read->key();
  if (const auto* write = dynamic_cast<const WriteFailure*>(&error)) return write->key();
  return std::nullopt;
}

std::optional<std::string> failureKeyOf(const std::exception_ptr& error) {
  if (!error) return std::nullopt;
  // Rethrowing is the way to reach the object behind the pointer; one that is no std::exception,
  // such as a thrown int, ends as nullopt.
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return failureKeyOf(e);
  } catch (...) {
  }
  return std::nullopt;
}

// The refusal owns its key, so it may outlive the caller's string.
kit::json::Refuse refuseReading(std::string key) {
  return [key = std::move(key)](std::string_view member, kit::json::Broken) {
    throw ReadFailure(key, std::string(member));
  };
}

}  // namespace talvaris
