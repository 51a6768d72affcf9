// What other modules contribute to a customer card: buttons that open their own dialog and sections with
// their records of the customer (CustomerModuleAction), the registry that validates and orders them, and
// the one records page format every module's records call answers (CustomerModuleRecordsSpec::parse).
//
//   CustomerModuleActionRegistry registry({locationsAction, devicesAction}, *composition->moduleRegistry());
//   CustomerModuleRecordPage page = spec->parse(reply, CustomerRef::from("org-1", "c-1"));
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"
#include "kit/time/date_time.h"
#include "src/modules/customers/model/customer.h"
#include "src/modules/customers/model/customer_ref.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/platform/active_organization_context_fingerprint.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_keys.h"

namespace kit::ui {
class BuildContext;
class Widget;
}  // namespace kit::ui

namespace talvaris {
class ModuleRegistry;
}  // namespace talvaris

namespace talvaris::customers {

struct CustomerModuleActionKeyTag {
  static constexpr std::string_view name = "CustomerModuleActionKey";
};
using CustomerModuleActionKey = ValueKey<CustomerModuleActionKeyTag>;

struct CustomerModuleOpenArguments {
  kit::ui::BuildContext* context = nullptr;
  Customer customer;
  ActiveOrganizationContextFingerprint openedFingerprint;
  ActiveOrganizationContextSnapshot openedSnapshot;
  std::int64_t authEpoch = 0;
};

struct CustomerModuleSectionArguments {
  kit::ui::BuildContext* context = nullptr;
  Customer customer;
  ActiveOrganizationContextSnapshot snapshot;
  std::int64_t authEpoch = 0;
  bool readOnly = false;
};

struct CustomerModuleActionOptions {
  CustomerModuleActionKey key;
  ModuleKey requiredModuleKey;
  std::string displayNameKey;
  std::string iconKey;
  std::int64_t sortOrder = 0;
  std::function<kit::Future<void>(CustomerModuleOpenArguments)> open{};
  std::function<std::shared_ptr<const kit::ui::Widget>(const CustomerModuleSectionArguments&)>
      sectionBuilder{};
  std::optional<std::string> requiredReadCapability{};
  std::optional<std::string> requiredActionCapability{};
  bool requiresWrite = false;
  std::vector<MembershipRole> allowedRoleKeys{MembershipRole::owner, MembershipRole::member};
};

class CustomerModuleAction {
 public:
  // Checks in this order: the contribution ("Invalid customer contribution"), displayNameKey, iconKey,
  // sortOrder; each a KernelArgumentError.
  explicit CustomerModuleAction(CustomerModuleActionOptions options);
  const CustomerModuleActionOptions& options() const { return options_; }
  const CustomerModuleActionKey& key() const { return options_.key; }
  const ModuleKey& requiredModuleKey() const { return options_.requiredModuleKey; }
  std::int64_t sortOrder() const { return options_.sortOrder; }
  // Insertion order kept, duplicates dropped.
  const std::vector<MembershipRole>& allowedRoleKeys() const { return options_.allowedRoleKeys; }

 private:
  CustomerModuleActionOptions options_;
};

class CustomerModuleActionRegistry {
 public:
  CustomerModuleActionRegistry() = default;
  CustomerModuleActionRegistry(std::vector<std::shared_ptr<const CustomerModuleAction>> actions,
                               const ModuleRegistry& modules);
  const std::vector<std::shared_ptr<const CustomerModuleAction>>& actions() const { return actions_; }

  // A repeated key or a module missing from `modules` is a KernelArgumentError (the first in order
  // decides); the rest sorted by sort order, then key text.
  static std::vector<std::shared_ptr<const CustomerModuleAction>> validateAndFreeze(
      std::vector<std::shared_ptr<const CustomerModuleAction>> actions, const ModuleRegistry& modules);

 private:
  std::vector<std::shared_ptr<const CustomerModuleAction>> actions_;
};

struct CustomerModuleRecord {
  std::string id;
  std::string sourceRecordId;
  std::string title;
  std::optional<std::string> subtitle;
  std::optional<std::string> status;
  std::optional<std::string> eventId;
  kit::DateTime updatedAt;
};

struct CustomerModuleRecordPage {
  std::vector<CustomerModuleRecord> records;
  bool hasMore = false;
  std::optional<std::string> nextId;
};

struct CustomerModuleRecordsSpecOptions {
  ModuleKey sourceModule;
  std::string requiredReadCapability;
  std::string titleKey;
  std::function<kit::Future<kit::Json>(const CustomerRef&, std::optional<std::string> afterId)> fetch;
  std::function<std::string(const CustomerModuleRecord&)> routeFor;
  std::function<std::optional<std::string>(kit::ui::BuildContext&, const std::optional<std::string>&)>
      statusLabel;
  std::set<std::string> allowedStatuses;
  std::optional<std::string> hintKey{};
};

class CustomerModuleRecordsSpec {
 public:
  // "Invalid module records declaration" for a blank capability or title key or an empty status text.
  explicit CustomerModuleRecordsSpec(CustomerModuleRecordsSpecOptions options);
  const CustomerModuleRecordsSpecOptions& options() const { return options_; }
  // Readers only these roles.
  static const std::set<MembershipRole>& allowedRoleKeys();

  // One page of `reply` for `customer`; a kit::FormatError "Invalid module records projection", "Invalid
  // module record" or "Invalid module records cursor" rejects the whole page.
  CustomerModuleRecordPage parse(const kit::Json& reply, const CustomerRef& customer) const;

 private:
  CustomerModuleRecordsSpecOptions options_;
};

// Empty until the composition root binds the product's contributions.
extern const kit::Provider<std::shared_ptr<const CustomerModuleActionRegistry>>
    customerModuleActionRegistryProvider;

}  // namespace talvaris::customers
