// The row rules: organizations from the organization columns or through the rows a row points at.
#include "localbackend/row_rules.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "kit/backend/errors.h"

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

// "customer_id" -> "customers", "work_order_id" -> "work_orders"; the tables a reference may name. The
// references whose table is named otherwise are listed.
std::vector<std::string> referencedTables(const std::string& column) {
  static const std::map<std::string, const char*> kNamedOtherwise = {
      {"location_id", "customer_locations"},
      {"category_id", "inventory_categories"},
      {"case_id", "customer_cases"},
  };
  if (const auto named = kNamedOtherwise.find(column); named != kNamedOtherwise.end()) return {named->second};
  const std::string stem = column.substr(0, column.size() - 3);
  return {stem + "s", stem + "es", stem};
}

bool isReferenceColumn(const std::string& column) {
  return column.size() > 3 && column.compare(column.size() - 3, 3, "_id") == 0 && column != "profile_id";
}

std::string organizationOf(const FakeBackend& backend, const std::string& table, const Json& row, int depth) {
  for (const char* column : {"service_company_id", "organization_id"}) {
    if (hasColumn(row, column)) return textCell(row, column);
  }
  if (table == "service_companies") return textCell(row, "id");
  if (depth >= 3 || !row.isObject()) return {};
  for (const kit::JsonMember& member : row.members()) {
    const std::string column(member.key);
    if (!isReferenceColumn(column) || !member.value.isString()) continue;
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

// The rule a table or view reached over plain REST is kept by.
enum class RestRule {
  profile,          // one's own, and those of one's organizations' people
  membership,       // one's own, the organization's; written by its owners and the operator
  application,      // one's own recruitment application, undecided; the operator reads them all
  globalCatalogue,  // read by everyone signed in, written by the operator
  operatorKept,     // read by everyone signed in (a person's row by that person), written by the operator
  organization,     // an organization's rows (or a person's own) under the members' rights
};

// The tables and views the hosted database lets clients reach over plain REST, each named with its rule.
// Every other table (invitations with their token hashes, commerce grants and ledgers, owner access, logos,
// member relationships, the customer card and cases, the party registry, repair costs, projects and their
// documents and parts, workers and their documents, resources, rentals, costs, finance, calendar
// connections, tool runs, the operator's legal drafts, profile and module distribution, ...) is reached
// through its calls only, which check rights, revisions and receipts: a table a new area adds stays closed
// to plain REST until it is named here.
std::optional<RestRule> restRuleOf(const std::string& table) {
  static const std::map<std::string, RestRule> kTables = {
      {"profiles", RestRule::profile},
      {"organization_memberships", RestRule::membership},
      {"user_preferences", RestRule::organization},
      {"service_companies", RestRule::organization},
      {"service_company_recruitment_applications", RestRule::application},
      {"service_company_billing_profiles", RestRule::organization},
      {"organization_member_capabilities", RestRule::organization},
      {"organization_calendar_settings", RestRule::organization},
      {"organization_module_configurations", RestRule::organization},
      {"organization_configuration_versions", RestRule::organization},
      {"organization_file_budgets", RestRule::organization},
      {"entity_numbering_policies", RestRule::organization},
      {"industrial_network_listings", RestRule::organization},
      {"customers", RestRule::organization},
      {"customer_locations", RestRule::organization},
      {"devices", RestRule::organization},
      {"service_history_entries", RestRule::organization},
      {"maintenance_plans", RestRule::organization},
      {"service_requests", RestRule::organization},
      {"work_orders", RestRule::organization},
      {"work_order_reports", RestRule::organization},
      {"work_order_part_usages", RestRule::organization},
      {"parts", RestRule::organization},
      {"inventory_categories", RestRule::organization},
      {"inventory_stock_movements", RestRule::organization},
      {"global_inventory_parts", RestRule::globalCatalogue},
      {"global_inventory_suppliers", RestRule::globalCatalogue},
      {"subscription_base_plans", RestRule::operatorKept},
      {"commercial_access_programs", RestRule::operatorKept},
      {"platform_module_catalog", RestRule::operatorKept},
      {"platform_technical_catalog_registry", RestRule::operatorKept},
      {"platform_system_role_assignments", RestRule::operatorKept},
      {"calendar_maintenance_dates_v1", RestRule::organization},
      {"calendar_service_request_dates_v1", RestRule::organization},
  };
  const auto found = kTables.find(table);
  if (found == kTables.end()) return std::nullopt;
  return found->second;
}

// Whether every reference of a row written for `organization` stays in it: a row it points at must exist and
// belong to the same organization (or to none, as a shared catalogue's rows do).
bool referencesStayIn(const FakeBackend& backend, const std::string& table, const Json& row,
                      const std::string& organization) {
  if (!row.isObject()) return true;
  for (const kit::JsonMember& member : row.members()) {
    const std::string column(member.key);
    if (!isReferenceColumn(column) || !member.value.isString()) continue;
    for (const std::string& parent : referencedTables(column)) {
      if (parent == table || !backend.hasTable(parent)) continue;
      bool found = false;
      for (const Json& candidate : backend.rows(parent).elements()) {
        if (!candidate.isObject() || candidate["id"] != member.value) continue;
        found = true;
        const std::string theirs = organizationOf(backend, parent, candidate, 1);
        if (!theirs.empty() && theirs != organization) return false;
      }
      if (!found) return false;
    }
  }
  return true;
}

// An organization's status and archive are the platform operator's (approve, suspend, reactivate, archive
// and restore are their calls): a row written by anyone else keeps the stored values.
bool keepsOperatorColumns(const FakeBackend& backend, const Json& row) {
  if (!backend.hasTable("service_companies")) return true;
  for (const Json& stored : backend.rows("service_companies").elements()) {
    if (!stored.isObject() || stored["id"] != row["id"]) continue;
    for (const char* column : {"status", "archived_at"}) {
      if (stored[column] != row[column]) return false;
    }
  }
  return true;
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
    const std::optional<RestRule> rule = restRuleOf(table);
    if (!rule) return false;
    switch (*rule) {
      case RestRule::membership: {
        const std::string organization = textCell(row, "service_company_id");
        const MembershipOf mine = membershipOf(backend, me, organization);
        if (!read) return mine.role == "owner" || isPlatformOwner(backend, me);
        return textCell(row, "profile_id") == me || mine.role == "owner" || mine.role == "member";
      }
      case RestRule::profile: {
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
      case RestRule::application: {
        // The applicant writes only an undecided one, never a review, an organization or a programme.
        const bool own = textCell(row, "profile_id") == me;
        if (read) return own || isPlatformOwner(backend, me);
        const std::string status = textCell(row, "status");
        return own && (status.empty() || status == "pending") && row["service_company_id"].isNull() &&
               row["assigned_program_id"].isNull();
      }
      case RestRule::globalCatalogue:
        return read || isPlatformOwner(backend, me);
      case RestRule::operatorKept:
        // It changes only through its commands.
        if (read && (!hasColumn(row, "profile_id") || textCell(row, "profile_id") == me)) return true;
        return isPlatformOwner(backend, me);
      case RestRule::organization:
        break;
    }
    if (!read && writtenThroughCallsOnly(table)) return false;

    if (table == "service_companies") {
      if (isPlatformOwner(backend, me)) return true;
      if (!read && !keepsOperatorColumns(backend, row)) return false;
    }
    const std::string organization = organizationOfRow(backend, table, row);
    if (!organization.empty()) {
      // A row written may point only at rows of its own organization (a device at its customers).
      if (!read && !referencesStayIn(backend, table, row, organization)) return false;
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
    // A row of nobody is reached through its calls only.
    return false;
  };
}

kit::backend::testing::StorageRule organizationStorageRule(const FakeBackend& backend) {
  return [&backend](const std::string& bucket, const std::string& path, RowAccess access,
                    const kit::backend::testing::CallContext& context) {
    // Files are written by the calls that own them, which check versions, cases, sizes and the budget.
    if (access == RowAccess::write || !context.userId) return false;
    const std::string& me = *context.userId;
    const std::size_t slash = path.find('/');
    if (slash == std::string::npos) return false;
    const std::string organization = path.substr(0, slash);
    const MembershipOf mine = membershipOf(backend, me, organization);
    // A logo is read by the organization's people, as its asset call allows.
    if (bucket == kOrganizationLogoBucket) return !mine.role.empty();
    // A case's document by the organization's staff and by the customer whose case it is.
    if (bucket == kCaseDocumentBucket) {
      if (mine.staff()) return true;
      if (mine.role != "customer" || mine.customerId.empty() || !backend.hasTable("customer_cases"))
        return false;
      const std::size_t next = path.find('/', slash + 1);
      const std::string caseId =
          path.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
      for (const Json& row : backend.rows("customer_cases").elements()) {
        if (textCell(row, "id") == caseId && textCell(row, "organization_id") == organization &&
            textCell(row, "customer_id") == mine.customerId)
          return true;
      }
      return false;
    }
    return false;
  };
}

void refuseRowUpdate(const FakeBackend& backend, const std::string& table, const Json& before,
                     const Json& after) {
  if (table != "global_inventory_suppliers" || !before["archived_at"].isNull() ||
      after["archived_at"].isNull() || !backend.hasTable("global_inventory_parts"))
    return;
  const std::string supplier = textCell(after, "id");
  for (const Json& part : backend.rows("global_inventory_parts").elements()) {
    if (textCell(part, "supplier_id") == supplier && part["archived_at"].isNull())
      // polish-wire: the trigger's text, which the client matches
      throw kit::backend::BackendError(400, "P0001",
                                       "Nie można zarchiwizować dostawcy przypisanego do aktywnej części "
                                       "globalnej.");
  }
}

void installAccessRules(FakeBackend& backend) {
  backend.setRowRule(organizationRowRule(backend));
  backend.setStorageRule(organizationStorageRule(backend));
  backend.setRowLimits({.valueBytes = kValueLimitBytes, .rowBytes = kRowLimitBytes});
  // A tool's run takes its whole input (drawings, models, photos in Base64) as one parameter.
  backend.setRpcLimits("start_my_tool_operation", {.valueBytes = kToolInputLimitBytes,
                                                   .rowBytes = kToolInputLimitBytes + kRowLimitBytes});
  const FakeBackend* rows = &backend;
  backend.setUpdateTrigger([rows](const std::string& table, const Json& before, Json after, const Json&) {
    refuseRowUpdate(*rows, table, before, after);
    return after;
  });
}

}  // namespace talvaris::localbackend
