// The operator's refusal texts.
#include "src/modules/platform_admin/data/platform_admin_refusal_keys.h"

#include <string>

#include "kit/backend/errors.h"
#include "src/modules/platform_admin/model/platform_admin_refusals.h"

namespace talvaris::platform_admin {

// Turns a failed action into a text key by scanning a fixed table, where the first match wins. The
// catalog lookup searches the error's text for a fragment, so the order of its table matters,
// while the organization lookup needs the exact refusal code.
std::string_view globalCatalogMessageKey(const std::exception_ptr& error) {
  const std::string text = kit::backend::errorTextForm(error);
  for (const RefusalText& known : kCatalogRefusalFragments) {
    if (text.find(known.refusal) != std::string::npos) return known.textKey;
  }
  return "adminInventoryUnconfirmed";
}

std::string_view platformOrganizationFeedbackKey(const std::exception_ptr& error, std::string_view fallback) {
  // Rethrowing is how the stored error's type is found; a null pointer must not be rethrown and
  // goes straight to the fallback.
  try {
    if (error) std::rethrow_exception(error);
  } catch (const kit::backend::BackendError& refusal) {
    for (const RefusalText& known : kOrganizationRefusalCodes) {
      if (refusal.code() == known.refusal) return known.textKey;
    }
  } catch (...) {
  }
  return fallback;
}

}  // namespace talvaris::platform_admin
