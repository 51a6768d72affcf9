// Resource failures and their text keys.
#include "src/modules/resources/model/resource_failure.h"

namespace talvaris::resources {

std::string resourceMessageKey(const std::exception_ptr& error) {
  // A null pointer must be answered before the rethrow, because std::rethrow_exception requires a
  // non-null argument.
  if (!error) return "unavailable";
  try {
    std::rethrow_exception(error);
  } catch (const ResourceFailure& failure) {
    return std::string(writeOutcomeKey(failure.kind()));
  } catch (...) {
  }
  return "unavailable";
}

std::optional<std::string> resourceInvalidField(const std::exception_ptr& error) {
  if (!error) return std::nullopt;
  try {
    std::rethrow_exception(error);
  } catch (const ResourceFailure& failure) {
    // A field attached to any other kind is ignored, so a conflict built with "vin" still yields
    // none.
    if (failure.kind() == WriteOutcome::invalid) return failure.field();
  } catch (...) {
  }
  return std::nullopt;
}

bool isResourceFailure(const std::exception_ptr& error, WriteOutcome kind) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const ResourceFailure& failure) {
    return failure.kind() == kind;
  } catch (...) {
  }
  return false;
}

bool isResourceRefusal(const std::exception_ptr& error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const ResourceFailure&) {
    // The type alone decides and the kind is not read. A std::runtime_error falls through to the
    // catch-all instead and gives false.
    return true;
  } catch (...) {
  }
  return false;
}

}  // namespace talvaris::resources
