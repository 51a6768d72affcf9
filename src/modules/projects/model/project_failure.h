// ProjectFailure: the projects module's failure, one area.reason code ("projects.access_denied",
// "projects.revision_conflict", "projects.invalid_input", "projects.unavailable", and for categories
// "projects.category_exists"). projectErrorKey turns any error into the text key a screen shows; only a
// definite code gives a definite key, everything else is "unconfirmed" (the write may have happened).
//
//   catch (...) { error_ = talvaris::projects::projectErrorKey(std::current_exception()); }
#pragma once

#include <exception>
#include <string>

#include "kit/core/errors.h"

namespace talvaris::projects {

class ProjectFailure : public kit::Error {
 public:
  explicit ProjectFailure(std::string code) : kit::Error(code), code_(std::move(code)) {}
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

// "denied", "changed", "invalid" for the three definite codes; "unconfirmed" for every other code and
// every other kind of error (a format error, a stale context, a transport fault).
std::string projectErrorKey(const std::exception_ptr& error);
// Whether the error is a ProjectFailure with exactly this code.
bool isProjectFailure(const std::exception_ptr& error, const char* code);

}  // namespace talvaris::projects
