// Project failures and their text keys.
#include "src/modules/projects/model/project_failure.h"

namespace talvaris::projects {

// Sorts a captured exception by rethrowing it and catching it by type, as an exception_ptr gives
// no direct access to the object. A null pointer, a foreign type and an unlisted code all end in
// the cautious answer, and nothing escapes to the caller.
std::string projectErrorKey(const std::exception_ptr& error) {
  if (!error) return "unconfirmed";
  try {
    std::rethrow_exception(error);
  } catch (const ProjectFailure& failure) {
    if (failure.code() == "projects.access_denied") return "denied";
    if (failure.code() == "projects.revision_conflict") return "changed";
    if (failure.code() == "projects.invalid_input") return "invalid";
  } catch (...) {
  }
  return "unconfirmed";
}

// Only the ProjectFailure type counts: a ProjectSpecialtyFailure with the same code text still
// gives false.
bool isProjectFailure(const std::exception_ptr& error, const char* code) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const ProjectFailure& failure) {
    return failure.code() == code;
  } catch (...) {
  }
  return false;
}

}  // namespace talvaris::projects
