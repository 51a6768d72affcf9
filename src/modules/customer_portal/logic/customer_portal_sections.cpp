// The portal section contract, its registry and the portal module.
#include "src/modules/customer_portal/logic/customer_portal_sections.h"

#include <algorithm>
#include <map>

#include "kit/text/trim.h"
#include "src/core/kernel_argument_error.h"
#include "src/platform/module_key_catalog.h"
#include "src/platform/module_registry.h"
#include "src/platform/talvaris_extension.h"
#include "src/platform/talvaris_module.h"

namespace talvaris::customer_portal {

namespace {

// Returns the trimmed text, so the caller stores "Cases" for "  Cases ". Text of blanks only, such
// as " \t", trims to nothing and throws; the error carries the text as it was given, untrimmed,
// and its message starts with the argument name.
std::string requireNonBlank(const char* name, const std::string& text) {
  std::string trimmed(kit::text::trim(text));
  if (trimmed.empty()) throw KernelArgumentError(name, text, std::string(name) + " must not be blank");
  return trimmed;
}

}  // namespace

// The members are initialized in the order the class declares them, whatever the order of this
// list. The label is declared before the unavailable message, so its check throws first when both
// are blank. Moving those members in the class would change which error the caller sees.
CustomerPortalSection::CustomerPortalSection(
    CustomerPortalSectionKey key, ModuleKey requiredModuleKey, std::int64_t sortOrder, std::string label,
    std::string unavailableMessage, std::string icon,
    CustomerPortalUnavailableMessageBuilder unavailableMessageBuilder, CustomerPortalSectionBuilder builder)
    : key_(std::move(key)),
      requiredModuleKey_(std::move(requiredModuleKey)),
      sortOrder_(sortOrder),
      label_(requireNonBlank("label", label)),
      unavailableMessage_(requireNonBlank("unavailableMessage", unavailableMessage)),
      icon_(std::move(icon)),
      unavailableMessageBuilder_(std::move(unavailableMessageBuilder)),
      builder_(std::move(builder)) {
  // The body runs after every member initializer, so a negative sort order is reported only when
  // both texts have passed. Zero is accepted.
  if (sortOrder_ < 0)
    throw KernelArgumentError("sortOrder", std::to_string(sortOrder_), "sortOrder cannot be negative");
}

// Validation runs inside the initializer, so a throw leaves no registry object behind. An empty
// list passes and gives the same empty result as the default constructor.
CustomerPortalSectionRegistry::CustomerPortalSectionRegistry(
    std::vector<std::shared_ptr<const CustomerPortalSection>> sections, const ModuleRegistry& modules)
    : sections_(validateAndFreeze(std::move(sections), modules)) {}

std::vector<std::shared_ptr<const CustomerPortalSection>> CustomerPortalSectionRegistry::validateAndFreeze(
    std::vector<std::shared_ptr<const CustomerPortalSection>> sections, const ModuleRegistry& modules) {
  std::map<std::string, bool> seen;
  // Both checks run per section in a single pass, and the first offence in list order ends it.
  // Within one section a repeated key is reported before a missing module, but an earlier
  // section's missing module is reported before a later section's repeated key.
  for (const auto& section : sections) {
    const std::string& key = section->key().value();
    // The second member of the emplace result is false when the key was already in the map, which
    // is how a repeat shows.
    if (!seen.emplace(key, true).second)
      throw KernelArgumentError("sections", section->key().toString(),
                                "duplicate CustomerPortalSectionKey in the registry");
    if (!modules.contains(section->requiredModuleKey())) {
      throw KernelArgumentError("requiredModuleKey", section->requiredModuleKey().toString(),
                                "the section " + key + " names a module missing from the ModuleRegistry");
    }
  }
  // Keys are unique once the loop has passed, so the key settles each tie on sort order and the
  // result does not depend on the order the sections were given in.
  std::stable_sort(sections.begin(), sections.end(), [](const auto& a, const auto& b) {
    if (a->sortOrder() != b->sortOrder()) return a->sortOrder() < b->sortOrder();
    return a->key().value() < b->key().value();
  });
  return sections;
}

const kit::Provider<std::shared_ptr<const CustomerPortalSectionRegistry>>
    customerPortalSectionRegistryProvider =
        kit::Provider<std::shared_ptr<const CustomerPortalSectionRegistry>>([](kit::Ref&) {
          return std::make_shared<const CustomerPortalSectionRegistry>();
        }).named("customerPortalSectionRegistryProvider");

std::optional<OrganizationAccessScope> CustomerPortalAccessScope::fromAuthorizedCustomerId(
    const std::optional<std::string>& customerId) {
  if (!customerId) return std::nullopt;
  // Text that CustomerId::from refuses ends as no scope, never as a scope with an empty customer.
  // A missing id and a blank one therefore look the same to the caller.
  std::optional<CustomerId> customer = CustomerId::from(*customerId);
  if (!customer) return std::nullopt;
  return OrganizationAccessScope(std::move(*customer));
}

std::optional<CustomerId> CustomerPortalAccessScope::customerId(
    const std::optional<OrganizationAccessScope>& scope) {
  if (!scope) return std::nullopt;
  return scope->customerId();
}

std::string customerPortalSectionElementKey(std::string_view suffix) {
  return "customer_portal_section_" + std::string(suffix);
}

const ModuleKey& customerPortalModuleKey() {
  return module_keys::customerPortal();
}

const ExtensionKey& customerPortalExtensionKey() {
  // The static is built on the first call and kept until the program ends, so callers may hold the
  // returned reference, and other static initializers can call this without depending on
  // initialization order.
  static const ExtensionKey key("customer_portal");
  return key;
}

const std::shared_ptr<const TalvarisModuleDefinition>& customerPortalModule() {
  // Only the customers module is a hard dependency. The six modules that sections may draw on are
  // optional integrations, so the portal is declared without requiring them.
  static const std::shared_ptr<const TalvarisModuleDefinition> module =
      std::make_shared<const TalvarisModuleDefinition>(
          "moduleCustomerPortalName", customerPortalModuleKey(),
          TalvarisModuleDefinition::Options{
              .dependencies = OrderedKeySet<ModuleKey>{module_keys::customers()},
              .optionalIntegrationKeys =
                  OrderedKeySet<ModuleKey>{module_keys::customerCases(), module_keys::locations(),
                                           module_keys::devices(), module_keys::serviceRequests(),
                                           module_keys::serviceHistory(), module_keys::maintenance()}});
  return module;
}

const std::shared_ptr<const TalvarisExtension>& customerPortalExtension() {
  // The extension holds the very module object that customerPortalModule() returns, built on
  // demand by this call. Its own dependency is an extension key, a different type from the module
  // key above although both read "customers".
  static const std::shared_ptr<const TalvarisExtension> extension = std::make_shared<const TalvarisExtension>(
      customerPortalExtensionKey(),
      TalvarisExtension::Contents{.dependencies = OrderedKeySet<ExtensionKey>{ExtensionKey("customers")},
                                  .modules = {customerPortalModule()}});
  return extension;
}

}  // namespace talvaris::customer_portal
