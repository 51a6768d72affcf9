// The logo failure's text key.
#include "src/modules/organization_settings/data/organization_logo_failure.h"

#include "kit/backend/errors.h"

namespace talvaris::organization_settings {

// Rethrows the stored failure to sort it by type, so that only a conflict gets its own text key;
// the pointer must hold an exception.
std::string organizationLogoFailureKey(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const kit::backend::BackendError& e) {
    if (e.code() == "40001") return "logoConflict";
  } catch (const kit::backend::FunctionError& e) {
    if (e.status() == 409) return "logoConflict";
  } catch (...) {
  }
  // Other codes, statuses and exception types all end here.
  return "logoFailure";
}

}  // namespace talvaris::organization_settings
