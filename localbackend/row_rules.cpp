// The row rules: organizations from the organization columns or through the rows a row points at.
#include "localbackend/row_rules.h"

#include <algorithm>
#include <map>

namespace talvaris::localbackend {
namespace {

using kit::Json;
using kit::backend::testing::FakeBackend;
using kit::backend::testing::RowAccess;

constexpr const char* kMemberships = "organization_memberships";
constexpr const char* kMemberCapabilities = "organization_member_capabilities";
constexpr const char* kUnresolved = "(unresolved reference)";

std::string textCell(const Json& row, const char* column) {
  const Json* cell = row.isObject() ? row.find(column) : nullptr;
  return cell != nullptr && cell->isString() ? std::string(cell->asString()) : std::string();
}

bool hasColumn(const Json& row, const char* column) {
  return row.isObject() && row.find(column) != nullptr;
}

// "customer_id" -> "customers", "work_order_id" -> "work_orders"; the tables a reference may name.
std::vector<std::string> referencedTables(const std::string& column) {
  const std::string stem = column.substr(0, column.size() - 3);
  return {stem + "s", stem + "es", stem};
}

std::string organizationOf(const FakeBackend& backend, const std::string& table, const Json& row, int depth) {
  for (const char* column : {"service_company_id", "organization_id"}) {
    if (hasColumn(row, column)) return textCell(row, column);
  }
  if (table == "service_companies") return textCell(row, "id");
  if (depth >= 3 || !row.isObject()) return {};
  for (const kit::JsonMember& member : row.members()) {
    const std::string column(member.key);
    if (column.size() <= 3 || column.compare(column.size() - 3, 3, "_id") != 0 || !member.value.isString())
      continue;
    if (column == "profile_id") continue;
    for (const std::string& parent : referencedTables(column)) {
      if (parent == table || !backend.hasTable(parent)) continue;
      bool found = false;
      for (const Json& candidate : backend.rows(parent).elements()) {
        if (candidate.isObject() && candidate["id"] == member.value) {
          found = true;
          std::string organization = organizationOf(backend, parent, candidate, depth + 1);
          if (!organization.empty()) return organization;
        }
      }
      // A reference to a row that is not there belongs to no organization anyone is a member of.
      if (!found) return kUnresolved;
    }
  }
  return {};
}

// The capability a member needs to write a table's rows, as the application's rules name it; none for the
// tables any member writes.
const char* writeCapabilityOf(const std::string& table) {
  static const std::map<std::string, const char*> kWriteCapabilities = {
      {"customers", "customers.manage"},
      {"customer_locations", "locations.manage"},
      {"devices", "devices.manage"},
      {"service_history_entries", "devices.service_history_create"},
      {"maintenance_plans", "maintenance.manage"},
      {"service_requests", "service_requests.manage"},
      {"work_orders", "machine_service_work_orders.manage"},
      {"work_order_reports", "machine_service_work_orders.manage"},
      {"work_order_part_usages", "machine_service_work_orders.manage"},
      {"parts", "inventory.manage"},
      {"inventory_categories", "inventory.manage"},
      {"inventory_stock_movements", "inventory.manage"},
      {"customer_cases", "customer_cases.manage"},
      {"customer_case_messages", "customer_cases.manage"},
      {"customer_case_documents", "customer_cases.manage"},
      {"customer_case_commands", "customer_cases.manage"},
  };
  const auto found = kWriteCapabilities.find(table);
  return found == kWriteCapabilities.end() ? nullptr : found->second;
}

// The organization tables only its owners write, as their calls allow: the people's rights, the billing
// profile, the calendar zone, project numbering and the network listing.
bool ownersWriteOnly(const std::string& table) {
  return table == kMemberCapabilities || table == "service_company_billing_profiles" ||
         table == "organization_calendar_settings" || table == "entity_numbering_policies" ||
         table == "industrial_network_listings";
}

// Read as the organization's rows, written through their calls only: the module setup holds the commercial
// entitlements, the file budget is set by the platform's operators.
bool writtenThroughCallsOnly(const std::string& table) {
  return table == "organization_module_configurations" || table == "organization_configuration_versions" ||
         table == "organization_file_budgets";
}

// The customer a row is about (its own id for a customer row), or empty.
std::string customerOf(const std::string& table, const Json& row) {
  if (table == "customers") return textCell(row, "id");
  return textCell(row, "customer_id");
}

}  // namespace

std::string organizationOfRow(const FakeBackend& backend, const std::string& table, const Json& row) {
  return organizationOf(backend, table, row, 0);
}

kit::backend::testing::RowRule organizationRowRule(const FakeBackend& backend) {
  return [&backend](const std::string& table, const Json& row, RowAccess access,
                    const kit::backend::testing::CallContext& context) {
    if (!context.userId) return false;
    const std::string& me = *context.userId;
    const bool read = access == RowAccess::read;

    if (table == kMemberships) {
      const std::string organization = textCell(row, "service_company_id");
      const MembershipOf mine = membershipOf(backend, me, organization);
      if (!read) return mine.role == "owner" || isPlatformOwner(backend, me);
      return textCell(row, "profile_id") == me || mine.role == "owner" || mine.role == "member";
    }
    if (table == "profiles") {
      const std::string id = textCell(row, "id");
      if (id == me) return true;
      if (!read || !backend.hasTable(kMemberships)) return false;
      for (const Json& membership : backend.rows(kMemberships).elements()) {
        if (textCell(membership, "profile_id") != id) continue;
        const MembershipOf mine = membershipOf(backend, me, textCell(membership, "service_company_id"));
        if (mine.role == "owner" || mine.role == "member") return true;
      }
      return false;
    }
    // Reached through their calls only: invitations hold hashes of their tokens and codes, grants authorise
    // a command, owner access, the preset catalogue and the payment ledger are the operator's; a logo row
    // and a member's relationship name their organization only by a key (its id, the membership) and change
    // with their calls.
    if (table == "access_invitations" || table == "commerce_step_up_grants" ||
        table == "organization_owner_access" || table == "module_preset_catalog_versions" ||
        table == "subscription_orders" || table == "commerce_payment_settings" ||
        table == "organization_logos" || table == "organization_member_relationships") {
      return false;
    }
    if (!read && writtenThroughCallsOnly(table)) return false;
    // The commercial configuration changes only through its commands.
    if (table.rfind("platform_", 0) == 0 || table == "subscription_base_plans" ||
        table == "commercial_access_programs") {
      if (read && (!hasColumn(row, "profile_id") || textCell(row, "profile_id") == me)) return true;
      return isPlatformOwner(backend, me);
    }

    if (table == "service_companies" && isPlatformOwner(backend, me)) return true;
    const std::string organization = organizationOfRow(backend, table, row);
    if (!organization.empty()) {
      const MembershipOf mine = membershipOf(backend, me, organization);
      if (mine.role == "owner") return true;
      if (mine.role == "member") {
        if (read) return true;
        if (table == "service_companies" || ownersWriteOnly(table)) return false;
        const char* capability = writeCapabilityOf(table);
        if (capability == nullptr) return true;
        const std::vector<std::string> keys = memberCapabilityKeys(backend, me, organization);
        return std::find(keys.begin(), keys.end(), capability) != keys.end();
      }
      if (mine.role == "customer") {
        return read && !mine.customerId.empty() && customerOf(table, row) == mine.customerId;
      }
      return false;
    }
    // A person's row whose organization is not set (an application, a request of their own) is theirs.
    if (hasColumn(row, "profile_id")) return textCell(row, "profile_id") == me;
    if (hasColumn(row, "service_company_id") || hasColumn(row, "organization_id")) return false;
    return true;
  };
}

}  // namespace talvaris::localbackend
