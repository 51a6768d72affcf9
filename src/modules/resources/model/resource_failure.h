// ResourceFailure: the failure of the resource port, one shared outcome kind (denied, conflict, invalid,
// unavailable, blocked) and, for an invalid input the backend pinned to a field, that field's key. The kind's
// name is the text key of its message; every other error shows the text of "unavailable".
//
//   catch (...) { error_ = talvaris::resources::resourceMessageKey(std::current_exception()); }
#pragma once

#include <exception>
#include <optional>
#include <string>

#include "kit/core/errors.h"
#include "src/core/write_outcome.h"

namespace talvaris::resources {

class ResourceFailure : public kit::Error {
 public:
  explicit ResourceFailure(WriteOutcome kind, std::optional<std::string> field = std::nullopt)
      : kit::Error(std::string("ResourceFailure(") + std::string(writeOutcomeKey(kind)) + ")"),
        kind_(kind),
        field_(std::move(field)) {}
  WriteOutcome kind() const { return kind_; }
  const std::optional<std::string>& field() const { return field_; }
  // The kind's name.
  std::string code() const { return std::string(writeOutcomeKey(kind_)); }

 private:
  WriteOutcome kind_;
  std::optional<std::string> field_;
};

// The text key of an error: a ResourceFailure's kind name, "unavailable" for anything else.
std::string resourceMessageKey(const std::exception_ptr& error);
// The field a ResourceFailure of kind invalid names; none otherwise.
std::optional<std::string> resourceInvalidField(const std::exception_ptr& error);
// Whether the error is a ResourceFailure of this kind.
bool isResourceFailure(const std::exception_ptr& error, WriteOutcome kind);
// Whether the error is a ResourceFailure: a definite answer, after which a retry is a new request
// (anything else leaves the outcome unconfirmed).
bool isResourceRefusal(const std::exception_ptr& error);

}  // namespace talvaris::resources
