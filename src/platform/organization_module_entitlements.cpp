// The entitlement set's organization check.
#include "src/platform/organization_module_entitlements.h"

#include "src/core/kernel_argument_error.h"
#include "src/platform/texts/platform_keyed_texts.h"

namespace talvaris {

// Takes over the key set and the organization id and throws a KernelArgumentError with a text from
// the platform text table when the id is empty; an empty key set is accepted.
OrganizationModuleEntitlements::OrganizationModuleEntitlements(OrderedKeySet<ModuleKey> moduleKeys,
                                                               std::string organizationId)
    : moduleKeys_(std::move(moduleKeys)), organizationId_(std::move(organizationId)) {
  // Tests the member, because the parameter has already been moved from.
  if (organizationId_.empty()) {
    throw KernelArgumentError("organizationId", organizationId_,
                              polishText(platformKeyedTextTable(), "organizationIdBlank"));
  }
}

}  // namespace talvaris
