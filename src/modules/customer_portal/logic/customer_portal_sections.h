// The customer portal's contributed sections: CustomerPortalSection with its key, the registry that
// validates and orders them, the access scope helpers every portal screen uses to learn its customer, and
// the portal module's constants.
//
//   CustomerPortalSectionRegistry registry({casesSection, requestsSection}, *moduleRegistry);
//   auto customer = CustomerPortalAccessScope::customerId(fingerprint.accessScope);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/state/provider.h"
#include "src/core/ids.h"
#include "src/platform/active_organization_context_fingerprint.h"
#include "src/platform/module_keys.h"

namespace kit::ui {
class BuildContext;
class Widget;
}  // namespace kit::ui

namespace talvaris {
class ModuleRegistry;
class TalvarisModuleDefinition;
class TalvarisExtension;
}  // namespace talvaris

namespace talvaris::customer_portal {

struct CustomerPortalData;

struct CustomerPortalSectionKeyTag {
  static constexpr std::string_view name = "CustomerPortalSectionKey";
};
// A KernelArgumentError "CustomerPortalSectionKey must be non-empty and match ^[a-z0-9_]+$" otherwise.
using CustomerPortalSectionKey = ValueKey<CustomerPortalSectionKeyTag>;

using CustomerPortalSectionBuilder = std::function<std::shared_ptr<const kit::ui::Widget>(
    kit::ui::BuildContext& context, const CustomerPortalData& data,
    const ActiveOrganizationContextFingerprint& fingerprint)>;
using CustomerPortalUnavailableMessageBuilder = std::function<std::string(kit::ui::BuildContext& context)>;

class CustomerPortalSection {
 public:
  // Checks, in order: a blank label, a blank unavailable message ("<name> must not be blank"), a negative
  // sort order ("sortOrder cannot be negative"); each a KernelArgumentError. The label is kept trimmed.
  CustomerPortalSection(CustomerPortalSectionKey key, ModuleKey requiredModuleKey, std::int64_t sortOrder,
                        std::string label, std::string unavailableMessage, std::string icon,
                        CustomerPortalUnavailableMessageBuilder unavailableMessageBuilder,
                        CustomerPortalSectionBuilder builder);

  const CustomerPortalSectionKey& key() const { return key_; }
  const ModuleKey& requiredModuleKey() const { return requiredModuleKey_; }
  std::int64_t sortOrder() const { return sortOrder_; }
  // A label key resolved by the composition's label resolver; other texts are shown as they are.
  const std::string& label() const { return label_; }
  // Shown when the section's module is off and it has no message builder.
  const std::string& unavailableMessage() const { return unavailableMessage_; }
  const std::string& icon() const { return icon_; }
  const CustomerPortalUnavailableMessageBuilder& unavailableMessageBuilder() const {
    return unavailableMessageBuilder_;
  }
  const CustomerPortalSectionBuilder& builder() const { return builder_; }

 private:
  CustomerPortalSectionKey key_;
  ModuleKey requiredModuleKey_;
  std::int64_t sortOrder_{};
  std::string label_{};
  std::string unavailableMessage_{};
  std::string icon_{};
  CustomerPortalUnavailableMessageBuilder unavailableMessageBuilder_{};
  CustomerPortalSectionBuilder builder_{};
};

class CustomerPortalSectionRegistry {
 public:
  CustomerPortalSectionRegistry() = default;
  // A KernelArgumentError for a repeated key or a module missing from `modules`; nothing is registered then.
  CustomerPortalSectionRegistry(std::vector<std::shared_ptr<const CustomerPortalSection>> sections,
                                const ModuleRegistry& modules);

  // By sort order, then by key.
  const std::vector<std::shared_ptr<const CustomerPortalSection>>& sections() const { return sections_; }

 private:
  static std::vector<std::shared_ptr<const CustomerPortalSection>> validateAndFreeze(
      std::vector<std::shared_ptr<const CustomerPortalSection>> sections, const ModuleRegistry& modules);

  std::vector<std::shared_ptr<const CustomerPortalSection>> sections_{};
};

// The empty registry until the composition root binds the product's sections.
extern const kit::Provider<std::shared_ptr<const CustomerPortalSectionRegistry>>
    customerPortalSectionRegistryProvider;

// The customer a membership's access scope restricts it to.
struct CustomerPortalAccessScope {
  // None for none or a blank id; the id is read trimmed.
  static std::optional<OrganizationAccessScope> fromAuthorizedCustomerId(
      const std::optional<std::string>& customerId);
  // The scope's customer id; none when there is no scope.
  static std::optional<CustomerId> customerId(const std::optional<OrganizationAccessScope>& scope);
};

// The "customer_portal_section_" element key of a section (and of its parts, by suffix).
std::string customerPortalSectionElementKey(std::string_view suffix);

const ModuleKey& customerPortalModuleKey();
const ExtensionKey& customerPortalExtensionKey();
const std::shared_ptr<const TalvarisModuleDefinition>& customerPortalModule();
const std::shared_ptr<const TalvarisExtension>& customerPortalExtension();

}  // namespace talvaris::customer_portal
