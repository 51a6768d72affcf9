// The row rules: organizations from the organization columns or through the rows a row points at.
#include "localbackend/row_rules.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <utility>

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

// What the rule reads of other tables, each index built when its table is first read after a change (a
// table's revision moves with every change, and a rolled-back table comes back with its old one).
class RuleIndex {
 public:
  explicit RuleIndex(const FakeBackend& backend) : backend_(backend) {}

  // The positions of the rows of `table` whose "id" is the text `id`, in table order.
  std::span<const std::size_t> rowsWithId(const std::string& table, std::string_view id) {
    IdIndex& index = ids_[table];
    if (!current(table, index.revision)) {
      index.rows.clear();
      const std::span<const Json> rows = rowsOf(table);
      for (std::size_t i = 0; i < rows.size(); ++i) {
        const Json* cell = rows[i].isObject() ? rows[i].find("id") : nullptr;
        if (cell != nullptr && cell->isString()) index.rows[std::string(cell->asString())].push_back(i);
      }
    }
    const auto found = index.rows.find(std::string(id));
    if (found == index.rows.end()) return {};
    return found->second;
  }

  // The person's first active membership of the organization, as membershipOf finds it.
  MembershipOf membership(const std::string& profileId, const std::string& organizationId) {
    if (profileId.empty() || organizationId.empty()) return {};
    refreshMemberships();
    const auto found = memberships_.active.find({profileId, organizationId});
    return found == memberships_.active.end() ? MembershipOf{} : found->second;
  }

  // The organizations of every membership row of the person (active or not), in table order.
  const std::vector<std::string>& organizationsOf(const std::string& profileId) {
    static const std::vector<std::string> kNone;
    refreshMemberships();
    const auto found = memberships_.organizations.find(profileId);
    return found == memberships_.organizations.end() ? kNone : found->second;
  }

  bool platformOwner(const std::string& profileId) {
    if (profileId.empty()) return false;
    if (!current("platform_system_role_assignments", owners_.revision)) {
      owners_.profiles.clear();
      for (const Json& row : rowsOf("platform_system_role_assignments")) {
        if (textCell(row, "role_key") == "platform_owner")
          owners_.profiles.insert(textCell(row, "profile_id"));
      }
    }
    return owners_.profiles.count(profileId) != 0;
  }

  // The capability keys granted to the person in the organization, as memberCapabilityKeys gives them.
  const std::vector<std::string>& capabilityKeys(const std::string& profileId,
                                                 const std::string& organizationId) {
    static const std::vector<std::string> kNone;
    if (!current(kMemberCapabilities, capabilities_.revision)) {
      capabilities_.keys.clear();
      for (const Json& row : rowsOf(kMemberCapabilities)) {
        capabilities_.keys[{textCell(row, "profile_id"), textCell(row, "service_company_id")}].push_back(
            textCell(row, "capability_key"));
      }
    }
    const auto found = capabilities_.keys.find({profileId, organizationId});
    return found == capabilities_.keys.end() ? kNone : found->second;
  }

 private:
  using Pair = std::pair<std::string, std::string>;
  struct PairHash {
    std::size_t operator()(const Pair& pair) const noexcept {
      return std::hash<std::string>()(pair.first) * 31 + std::hash<std::string>()(pair.second);
    }
  };
  // The revision under which a missing table is indexed, as empty (0: not built yet).
  static constexpr std::uint64_t kMissing = ~std::uint64_t{0};
  struct IdIndex {
    std::uint64_t revision = 0;
    std::unordered_map<std::string, std::vector<std::size_t>> rows;
  };
  struct Memberships {
    std::uint64_t revision = 0;
    std::unordered_map<Pair, MembershipOf, PairHash> active;
    std::unordered_map<std::string, std::vector<std::string>> organizations;
  };
  struct Owners {
    std::uint64_t revision = 0;
    std::set<std::string> profiles;
  };
  struct Capabilities {
    std::uint64_t revision = 0;
    std::unordered_map<Pair, std::vector<std::string>, PairHash> keys;
  };

  // Whether an index built at `revision` still holds for the table; if not, takes the table's revision
  // and leaves the rebuilding to the caller.
  bool current(const std::string& table, std::uint64_t& revision) const {
    const std::uint64_t now = backend_.hasTable(table) ? backend_.tableRevision(table) : kMissing;
    if (revision == now) return true;
    revision = now;
    return false;
  }
  std::span<const Json> rowsOf(const std::string& table) const {
    return backend_.hasTable(table) ? backend_.rows(table).elements() : std::span<const Json>();
  }

  void refreshMemberships() {
    if (current(kMemberships, memberships_.revision)) return;
    memberships_.active.clear();
    memberships_.organizations.clear();
    for (const Json& row : rowsOf(kMemberships)) {
      const std::string profile = textCell(row, "profile_id");
      const std::string organization = textCell(row, "service_company_id");
      memberships_.organizations[profile].push_back(organization);
      if (row["is_active"] == Json(true))
        memberships_.active.try_emplace(
            {profile, organization},
            MembershipOf{textCell(row, "membership_role"), textCell(row, "customer_id")});
    }
  }

  const FakeBackend& backend_;
  std::unordered_map<std::string, IdIndex> ids_;
  Memberships memberships_;
  Owners owners_;
  Capabilities capabilities_;
};

std::string organizationOf(const FakeBackend& backend, RuleIndex& index, const std::string& table,
                           const Json& row, int depth) {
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
      const std::span<const Json> rows = backend.rows(parent).elements();
      const std::span<const std::size_t> matches = index.rowsWithId(parent, member.value.asString());
      for (const std::size_t at : matches) {
        std::string organization = organizationOf(backend, index, parent, rows[at], depth + 1);
        if (!organization.empty()) return organization;
      }
      // A reference to a row that is not there belongs to no organization anyone is a member of.
      if (matches.empty()) return kUnresolved;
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
bool referencesStayIn(const FakeBackend& backend, RuleIndex& index, const std::string& table, const Json& row,
                      const std::string& organization) {
  if (!row.isObject()) return true;
  for (const kit::JsonMember& member : row.members()) {
    const std::string column(member.key);
    if (!isReferenceColumn(column) || !member.value.isString()) continue;
    for (const std::string& parent : referencedTables(column)) {
      if (parent == table || !backend.hasTable(parent)) continue;
      const std::span<const Json> rows = backend.rows(parent).elements();
      const std::span<const std::size_t> matches = index.rowsWithId(parent, member.value.asString());
      for (const std::size_t at : matches) {
        const std::string theirs = organizationOf(backend, index, parent, rows[at], 1);
        if (!theirs.empty() && theirs != organization) return false;
      }
      if (matches.empty()) return false;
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
  RuleIndex index(backend);
  return organizationOf(backend, index, table, row, 0);
}

kit::backend::testing::RowRule organizationRowRule(const FakeBackend& backend) {
  // Kept with the rule and its copies, so that a request's rows are checked against indexes read once.
  auto index = std::make_shared<RuleIndex>(backend);
  return [&backend, index](const std::string& table, const Json& row, RowAccess access,
                           const kit::backend::testing::CallContext& context) {
    if (!context.userId) return false;
    const std::string& me = *context.userId;
    const bool read = access == RowAccess::read;
    const std::optional<RestRule> rule = restRuleOf(table);
    if (!rule) return false;
    switch (*rule) {
      case RestRule::membership: {
        const std::string organization = textCell(row, "service_company_id");
        const MembershipOf mine = index->membership(me, organization);
        if (!read) return mine.role == "owner" || index->platformOwner(me);
        return textCell(row, "profile_id") == me || mine.role == "owner" || mine.role == "member";
      }
      case RestRule::profile: {
        const std::string id = textCell(row, "id");
        if (id == me) return true;
        if (!read) return false;
        for (const std::string& organization : index->organizationsOf(id)) {
          const MembershipOf mine = index->membership(me, organization);
          if (mine.role == "owner" || mine.role == "member") return true;
        }
        return false;
      }
      case RestRule::application: {
        // The applicant writes only an undecided one, never a review, an organization or a programme.
        const bool own = textCell(row, "profile_id") == me;
        if (read) return own || index->platformOwner(me);
        const std::string status = textCell(row, "status");
        return own && (status.empty() || status == "pending") && row["service_company_id"].isNull() &&
               row["assigned_program_id"].isNull();
      }
      case RestRule::globalCatalogue:
        return read || index->platformOwner(me);
      case RestRule::operatorKept:
        // It changes only through its commands.
        if (read && (!hasColumn(row, "profile_id") || textCell(row, "profile_id") == me)) return true;
        return index->platformOwner(me);
      case RestRule::organization:
        break;
    }
    if (!read && writtenThroughCallsOnly(table)) return false;

    if (table == "service_companies") {
      if (index->platformOwner(me)) return true;
      if (!read && !keepsOperatorColumns(backend, row)) return false;
    }
    const std::string organization = organizationOf(backend, *index, table, row, 0);
    if (!organization.empty()) {
      // A row written may point only at rows of its own organization (a device at its customers).
      if (!read && !referencesStayIn(backend, *index, table, row, organization)) return false;
      const MembershipOf mine = index->membership(me, organization);
      if (mine.role == "owner") return true;
      if (mine.role == "member") {
        if (read) return true;
        if (table == "service_companies" || ownersWriteOnly(table)) return false;
        const char* capability = writeCapabilityOf(table);
        if (capability == nullptr) return true;
        const std::vector<std::string>& keys = index->capabilityKeys(me, organization);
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
