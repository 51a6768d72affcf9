// The row rules: whose rows a person reads and writes, directly or through the rows a row points at.
#include "localbackend/row_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "kit/async/manual_event_loop.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/demo_ids.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
using kit::backend::testing::CallContext;
using kit::backend::testing::FakeBackend;
using kit::backend::testing::RowAccess;

// Asks the rule returned by organizationRowRule whether a given person may read or write a given
// row, and compares the answer with the expected one. RulesWorld fills a fake backend with two
// organizations, o1 and o2, and the people, rights and rows around them; the first two tests start
// from it. The first test puts a long list of questions to that fixed world, each to a newly built
// rule. The second keeps one rule across a change of the tables to show that its answers follow.
// The third leaves people out and resolves the organization of the demo work orders through
// organizationOfRow. A write question only gets a yes or no, so the tables change only through
// setTable and dropTable.
struct RulesWorld {
  kit::ManualEventLoop loop;
  FakeBackend backend;
  RulesWorld() {
    // The memberships differ by one trait at a time, so that a wrong answer points at its cause:
    // m4 is a member like m2 but inactive, m3 is tied to customer c1, and m5 equals m2 except for
    // the person, which leaves the capabilities as the only difference between staff and viewer.
    // Nobody belongs to o2, so staff must be refused its rows. Changing a row here can alter the
    // meaning of many cases below.
    backend.setTable("organization_memberships", Json::parse(R"([
      {"id":"m1","profile_id":"owner","service_company_id":"o1","membership_role":"owner","is_active":true,"customer_id":null},
      {"id":"m2","profile_id":"staff","service_company_id":"o1","membership_role":"member","is_active":true,"customer_id":null},
      {"id":"m3","profile_id":"portal","service_company_id":"o1","membership_role":"customer","is_active":true,"customer_id":"c1"},
      {"id":"m4","profile_id":"gone","service_company_id":"o1","membership_role":"member","is_active":false,"customer_id":null},
      {"id":"m5","profile_id":"viewer","service_company_id":"o1","membership_role":"member","is_active":true,"customer_id":null}])"));
    // Staff may change the inventory and the locations; the viewer holds view rights only.
    backend.setTable("organization_member_capabilities", Json::parse(R"([
      {"id":"k1","profile_id":"staff","service_company_id":"o1","capability_key":"inventory.manage"},
      {"id":"k2","profile_id":"staff","service_company_id":"o1","capability_key":"locations.manage"},
      {"id":"k3","profile_id":"viewer","service_company_id":"o1","capability_key":"inventory.view"},
      {"id":"k4","profile_id":"viewer","service_company_id":"o1","capability_key":"machine_service_work_orders.view"},
      {"id":"k5","profile_id":"staff","service_company_id":"o2","capability_key":"machine_service_work_orders.manage"}])"));
    // The operator has this role and no membership, so whatever the operator may do comes from the
    // role alone. That is why the cases can expect a write to the o2 organization row to pass
    // while reading the logo row of o1 is refused.
    backend.setTable("platform_system_role_assignments",
                     Json::parse(R"([{"id":"r1","profile_id":"operator","role_key":"platform_owner"}])"));
    // c1 and c2 share an organization so that the portal member, tied to c1, can be refused c2
    // although both belong to o1. c9 is the foreign customer: rows that lead to it belong to o2.
    backend.setTable("customers", Json::parse(R"([
      {"id":"c1","service_company_id":"o1"},{"id":"c2","service_company_id":"o1"},{"id":"c9","service_company_id":"o2"}])"));
    // d1 lets a row be resolved through a device: a maintenance plan that carries only device_id
    // d1 counts as a row of o1, because d1 names o1.
    backend.setTable("devices", Json::parse(R"([{"id":"d1","customer_id":"c2","service_company_id":"o1"}])"));
    // Locations carry no organization of their own and get it from their customer: l1 leads to c1
    // and so to o1, l9 leads to c9 and so to o2. A device of o1 may therefore be written with
    // location l1 but not with l9, which takes two steps to find out.
    backend.setTable("customer_locations", Json::parse(R"([
      {"id":"l1","customer_id":"c1"},{"id":"l9","customer_id":"c9"}])"));
  }
  // Answers one question about a row given as JSON text. The row need not be stored in the
  // backend: d2, for example, is in no table, and only the rows it points at are looked up. The
  // text must be valid JSON.
  bool allows(const char* who, const char* table, const char* row, RowAccess access) {
    CallContext context;
    // An empty name stands for nobody signed in: userId then keeps its default instead of being
    // set to an empty string.
    if (*who != 0) context.userId = who;
    // The rule is built anew for each question, so nothing it has read can carry over from one
    // case to the next. The test that needs a rule to live longer builds its own.
    return organizationRowRule(backend)(table, Json::parse(row), access, context);
  }
};

// All cases share one world. None of them changes it, so their order does not matter and a new
// case can go beside those of its topic.
TEST(OrganizationRowRule, KeepsEachOrganizationsRowsToItsMembers) {
  RulesWorld world;
  const RowAccess read = RowAccess::read;
  const RowAccess write = RowAccess::write;
  struct Case {
    // The profile_id used in the memberships, capabilities and role assignments, or an empty
    // string for nobody signed in.
    const char* who;
    const char* table;
    // The row as it would be read or, for a write, as it would be stored. Only the columns that
    // the decision needs are given.
    const char* row;
    RowAccess access;
    bool allowed;
  };
  // Neighbouring cases mostly change one thing. Device d2 of o1 with customer c9 is readable by
  // the owner, since its own service_company_id decides that, but not writable, since c9 is in o2.
  // Work order w1 leads through c1 to o1, and staff may not write it: their capability
  // machine_service_work_orders.manage is for o2, and a right counts only in its own organization.
  // A person may write their own recruitment application while it is pending and names no
  // organization; with status approved, or with service_company_id o1, the write is refused.
  const std::vector<Case> cases = {
      {"staff", "parts", R"({"service_company_id":"o1"})", write, true},
      {"staff", "parts", R"({"service_company_id":"o2"})", read, false},
      {"gone", "parts", R"({"service_company_id":"o1"})", read, false},
      {"", "parts", R"({"service_company_id":"o1"})", read, false},
      {"staff", "organization_calendar_settings", R"({"organization_id":"o1"})", read, true},
      // A table clients do not reach over plain REST is closed even to its organization's owner.
      {"staff", "reports", R"({"organization_id":"o1"})", read, false},
      {"owner", "reports", R"({"organization_id":"o1"})", read, false},
      {"owner", "system_design_intakes", R"({"organization_id":"o1"})", read, false},
      {"operator", "system_design_intake_replies", R"({"intake_id":"i1"})", read, false},
      {"staff", "parts", R"({"service_company_id":null})", read, false},
      // Through the row it points at: a location of a customer of o1, a plan of a device of o1.
      {"staff", "customer_locations", R"({"id":"l1","customer_id":"c1"})", write, true},
      {"staff", "customer_locations", R"({"id":"l2","customer_id":"c9"})", read, false},
      {"staff", "maintenance_plans", R"({"id":"p1","device_id":"d1"})", read, true},
      {"staff", "customer_locations", R"({"id":"l3","customer_id":"nobody"})", read, false},
      // A member writes a table's rows only with the right the application names for it, in that
      // organization.
      {"viewer", "parts", R"({"service_company_id":"o1"})", read, true},
      {"viewer", "parts", R"({"service_company_id":"o1"})", write, false},
      {"viewer", "customer_locations", R"({"id":"l1","customer_id":"c1"})", write, false},
      {"viewer", "work_orders", R"({"id":"w1","customer_id":"c1"})", read, true},
      {"viewer", "work_orders", R"({"id":"w1","customer_id":"c1"})", write, false},
      {"staff", "work_orders", R"({"id":"w1","customer_id":"c1"})", write, false},
      {"owner", "work_orders", R"({"id":"w1","customer_id":"c1"})", write, true},
      {"viewer", "reports", R"({"organization_id":"o1"})", write, false},
      // Only owners change the rights and the module setup.
      {"staff", "organization_member_capabilities",
       R"({"profile_id":"staff","service_company_id":"o1","capability_key":"customers.manage"})", write,
       false},
      {"staff", "organization_member_capabilities",
       R"({"profile_id":"staff","service_company_id":"o1","capability_key":"customers.manage"})", read, true},
      {"owner", "organization_member_capabilities",
       R"({"profile_id":"staff","service_company_id":"o1","capability_key":"customers.manage"})", write,
       true},
      {"staff", "organization_module_configurations", R"({"service_company_id":"o1","module_key":"devices"})",
       write, false},
      {"staff", "organization_module_configurations", R"({"service_company_id":"o1","module_key":"devices"})",
       read, true},
      {"owner", "organization_module_configurations", R"({"service_company_id":"o1","module_key":"devices"})",
       write, false},
      {"owner", "organization_file_budgets", R"({"id":"o1","service_company_id":"o1","limit_bytes":1})",
       write, false},
      {"staff", "service_company_billing_profiles", R"({"service_company_id":"o1"})", write, false},
      {"owner", "service_company_billing_profiles", R"({"service_company_id":"o1"})", write, true},
      {"staff", "organization_calendar_settings", R"({"service_company_id":"o1"})", read, true},
      {"staff", "organization_calendar_settings", R"({"service_company_id":"o1"})", write, false},
      {"staff", "organization_logos", R"({"id":"o1","asset_id":"a"})", write, false},
      {"operator", "organization_logos", R"({"id":"o1","asset_id":"a"})", read, false},
      {"owner", "organization_member_relationships", R"({"membership_id":"m2","relationship":"employee"})",
       write, false},
      {"staff", "organization_member_relationships", R"({"membership_id":"m2","relationship":"employee"})",
       read, false},
      // A row written points only at rows of its own organization, and at rows that exist.
      {"owner", "devices", R"({"id":"d2","service_company_id":"o1","customer_id":"c2"})", write, true},
      {"owner", "devices", R"({"id":"d2","service_company_id":"o1","customer_id":"c9"})", write, false},
      {"owner", "devices", R"({"id":"d2","service_company_id":"o1","customer_id":"gone"})", write, false},
      {"owner", "devices", R"({"id":"d2","service_company_id":"o1","customer_id":"c9"})", read, true},
      {"owner", "devices", R"({"id":"d2","service_company_id":"o1","location_id":"l9"})", write, false},
      {"owner", "devices", R"({"id":"d2","service_company_id":"o1","location_id":"l1"})", write, true},
      {"owner", "maintenance_plans", R"({"id":"p2","device_id":"d1","customer_id":"c9"})", write, false},
      // The customer card, the cases, the party registry and the repair costs: through their calls only,
      // even for owners.
      {"owner", "customer_card_relations", R"({"id":"c1","organization_id":"o1","revision":3})", write,
       false},
      {"owner", "customer_card_records", R"({"id":"r1","customer_id":"c1","organization_id":"o1"})", read,
       false},
      {"staff", "customer_card_history", R"({"id":1,"customer_id":"c1","organization_id":"o1"})", write,
       false},
      {"owner", "customer_card_requests", R"({"id":"q1","caller":"owner"})", read, false},
      {"owner", "customer_cases", R"({"id":"k1","organization_id":"o1","customer_id":"c1"})", read, false},
      {"portal", "customer_case_documents", R"({"id":"x1","organization_id":"o1","case_id":"k1"})", write,
       false},
      {"owner", "customer_case_commands", R"({"id":"q1","organization_id":"o1"})", write, false},
      {"owner", "party_projections", R"({"id":"y1","organization_id":"o1"})", write, false},
      {"owner", "party_shares", R"({"id":"y1:staff","party_id":"y1"})", read, false},
      {"owner", "device_repair_costs", R"({"id":"e1","amount":10})", write, false},
      // A portal member reads their own customer's rows only, and writes none.
      {"portal", "customers", R"({"id":"c1","service_company_id":"o1"})", read, true},
      {"portal", "customers", R"({"id":"c2","service_company_id":"o1"})", read, false},
      {"portal", "customer_locations", R"({"id":"l1","customer_id":"c1"})", write, false},
      // The organizations, their memberships and people.
      {"staff", "service_companies", R"({"id":"o1"})", read, true},
      {"staff", "service_companies", R"({"id":"o1"})", write, false},
      {"owner", "service_companies", R"({"id":"o1"})", write, true},
      {"operator", "service_companies", R"({"id":"o2"})", write, true},
      {"staff", "organization_memberships", R"({"profile_id":"owner","service_company_id":"o1"})", read,
       true},
      {"staff", "organization_memberships", R"({"profile_id":"staff","service_company_id":"o1"})", write,
       false},
      {"owner", "organization_memberships", R"({"profile_id":"staff","service_company_id":"o1"})", write,
       true},
      {"portal", "organization_memberships", R"({"profile_id":"staff","service_company_id":"o1"})", read,
       false},
      {"staff", "profiles", R"({"id":"staff"})", write, true},
      {"staff", "profiles", R"({"id":"owner"})", read, true},
      {"staff", "profiles", R"({"id":"owner"})", write, false},
      {"staff", "profiles", R"({"id":"stranger"})", read, false},
      // A person's own rows, the platform's tables and shared catalogues.
      {"staff", "user_preferences", R"({"profile_id":"staff"})", write, true},
      {"staff", "user_preferences", R"({"profile_id":"owner"})", read, false},
      {"owner", "service_company_recruitment_applications",
       R"({"profile_id":"owner","service_company_id":null})", read, true},
      {"staff", "service_company_recruitment_applications",
       R"({"profile_id":"owner","service_company_id":null})", read, false},
      {"operator", "service_company_recruitment_applications",
       R"({"profile_id":"owner","service_company_id":null})", read, true},
      {"owner", "service_company_recruitment_applications",
       R"({"profile_id":"owner","status":"pending","service_company_id":null})", write, true},
      {"owner", "service_company_recruitment_applications",
       R"({"profile_id":"owner","status":"approved","service_company_id":null})", write, false},
      {"owner", "service_company_recruitment_applications",
       R"({"profile_id":"owner","status":"pending","service_company_id":"o1"})", write, false},
      {"staff", "platform_system_role_assignments", R"({"profile_id":"staff","role_key":"platform_owner"})",
       write, false},
      {"operator", "platform_module_catalog", R"({"module_key":"devices"})", write, true},
      {"staff", "platform_module_catalog", R"({"module_key":"devices"})", read, true},
      // The global parts and suppliers catalogue: offered to everyone signed in, kept by the operator.
      {"staff", "global_inventory_parts", R"({"id":"g1","name":"Belt"})", read, true},
      {"portal", "global_inventory_suppliers", R"({"id":"s1","name":"Hurt"})", read, true},
      {"staff", "global_inventory_parts", R"({"id":"g1","name":"Belt"})", write, false},
      {"owner", "global_inventory_suppliers", R"({"id":"s1","name":"Hurt"})", write, false},
      {"portal", "global_inventory_parts", R"({"id":"g1","name":"Belt"})", write, false},
      {"operator", "global_inventory_parts", R"({"id":"g1","name":"Belt"})", write, true},
      {"operator", "global_inventory_suppliers", R"({"id":"s1","name":"Hurt"})", write, true},
      {"", "global_inventory_parts", R"({"id":"g1","name":"Belt"})", read, false},
      // A row of nobody that no rule names is reached through its calls only.
      {"staff", "device_repair_costs", R"({"id":"e1","amount":10})", read, false},
      {"operator", "some_catalogue", R"({"id":"x1"})", write, false},
      // The operator's tables beyond the catalogues are reached through the operator's calls, whatever
      // their name: unpublished legal drafts, the modules' distribution, a table added later.
      {"staff", "platform_legal_document_drafts", R"({"id":"d1","document_key":"terms"})", read, false},
      {"portal", "platform_module_distribution_targets", R"({"module_id":"m1","service_company_id":"o1"})",
       read, false},
      {"staff", "platform_operator_profile", R"({"id":"p1"})", read, false},
      {"operator", "platform_legal_document_drafts", R"({"id":"d1","document_key":"terms"})", write, false},
      {"staff", "platform_anything_new", R"({"id":"n1"})", read, false},
      // Invitations hold hashes of their tokens and codes: reached through their calls only, even by owners.
      {"owner", "access_invitations", R"({"id":"i1","service_company_id":"o1","token_hash":"ab"})", read,
       false},
      {"owner", "access_invitations", R"({"id":"i1","service_company_id":"o1"})", write, false},
      // Grants, owner access and the preset catalogue: through their calls only, even by operators.
      {"operator", "commerce_step_up_grants", R"({"id":"g1","profile_id":"operator"})", read, false},
      {"staff", "organization_owner_access", R"({"organizationId":"o1","revision":1})", write, false},
      {"operator", "organization_owner_access", R"({"organizationId":"o1","revision":1})", read, false},
      {"operator", "module_preset_catalog_versions", R"({"preset_id":"p1","version_id":"v1"})", read, false},
      {"owner", "subscription_orders", R"({"id":"z1","service_company_id":"o1"})", read, false},
      {"operator", "commerce_discounts", R"({"discountId":"d1","code":"LATO15"})", read, false},
      {"operator", "commerce_discounts", R"({"discountId":"d1","code":"LATO15"})", write, false},
      // The commercial configuration: read by the signed-in, written by operators.
      {"staff", "subscription_base_plans", R"({"id":"b1","code":"basic"})", read, true},
      {"staff", "subscription_base_plans", R"({"id":"b1","code":"basic"})", write, false},
      {"operator", "commercial_access_programs", R"({"id":"a1","program_key":"beta"})", write, true},
      {"", "commercial_access_programs", R"({"id":"a1","program_key":"beta"})", read, false},
  };
  // The expectation does not stop the test, so one run reports every case that differs, not only
  // the first.
  for (const Case& c : cases) {
    // The comparison itself would print only two booleans; the trace adds the person, the table
    // and the row, which is what finds the case in the list.
    SCOPED_TRACE(std::string(c.who) + " " + c.table + " " + c.row);
    EXPECT_EQ(world.allows(c.who, c.table, c.row, c.access), c.allowed);
  }
}

// One rule checks many rows against what it has read of the memberships, capabilities, operators and the
// rows others point at: a change to any of those tables is seen by its next check.
TEST(OrganizationRowRule, OneRuleSeesEachChangeOfTheTablesItReads) {
  // Names o1 directly and points at c2, also of o1, so the link to the customer never blocks a
  // write. The answer then depends only on the person's membership and rights, which is what the
  // cases using this row change.
  const char* device = R"({"id":"d1","customer_id":"c2","service_company_id":"o1"})";
  struct Case {
    const char* name;
    const char* who;
    const char* table;
    const char* row;
    RowAccess access;
    // Takes the backend as an argument because each case gets its own world inside the loop, which
    // does not exist yet when the list is built.
    std::function<void(FakeBackend&)> change;
    // The answers expected from the same rule to the same question on either side of the change.
    // They differ in every case; with equal values a case could not tell a rule that noticed the
    // change from one that did not.
    bool before;
    bool after;
  };
  // Makes a change that adds one row to a table. The returned function keeps the two pointers, not
  // copies of the text, so the arguments must outlive it; string literals do.
  auto appended = [](const char* table, const char* row) {
    return [table, row](FakeBackend& backend) {
      auto rows = backend.rows(table).elements();
      // setTable is given the complete table, so the present rows are copied first and the new one
      // goes after them. Adding k6, for example, hands over the five capabilities of the world
      // plus one. Without the copy the other rows would vanish, and the answer could change for a
      // reason the case does not name.
      std::vector<Json> next(rows.begin(), rows.end());
      next.push_back(Json::parse(row));
      backend.setTable(table, Json::array(std::move(next)));
    };
  };
  // Each case touches a different kind of reading: memberships, capabilities, operator roles, a
  // row pointed at, and a table that disappears altogether. Without memberships even the owner is
  // refused, so a missing table grants nothing. The newcomer's row leaves customer_id out, where
  // the world's rows hold null, and must still count as an ordinary member's.
  const Case cases[] = {
      {"a new member reads the organization's devices", "newcomer", "devices", device, RowAccess::read,
       appended(
           "organization_memberships",
           R"({"id":"m6","profile_id":"newcomer","service_company_id":"o1","membership_role":"member","is_active":true})"),
       false, true},
      {"a granted capability lets a member write", "staff", "devices", device, RowAccess::write,
       appended(
           "organization_member_capabilities",
           R"({"id":"k6","profile_id":"staff","service_company_id":"o1","capability_key":"devices.manage"})"),
       false, true},
      {"a new operator writes the global catalogue", "staff", "global_inventory_parts", R"({"id":"g1"})",
       RowAccess::write,
       appended("platform_system_role_assignments",
                R"({"id":"r2","profile_id":"staff","role_key":"platform_owner"})"),
       false, true},
      {"a location follows its customer into the organization", "staff", "customer_locations",
       R"({"id":"l9","customer_id":"c9"})", RowAccess::read,
       [](FakeBackend& backend) {
         // Moves c9 from o2 to o1 while the location row in question stays the same. Its answer
         // changes only if the rule follows customer_id to the customer's present organization
         // instead of one it found earlier. c2 is left out because this case does not need it.
         backend.setTable(
             "customers",
             Json::parse(R"([{"id":"c1","service_company_id":"o1"},{"id":"c9","service_company_id":"o1"}])"));
       },
       false, true},
      {"a person sharing no organization any more", "owner", "profiles", R"({"id":"staff"})", RowAccess::read,
       [](FakeBackend& backend) {
         // Leaves the owner as the only member. Staff's profile was readable just because both
         // belonged to o1, so the owner loses sight of it although the owner's own membership is
         // unchanged.
         backend.setTable("organization_memberships", Json::parse(R"([
           {"id":"m1","profile_id":"owner","service_company_id":"o1","membership_role":"owner","is_active":true}])"));
       },
       true, false},
      {"no memberships at all", "owner", "devices", device, RowAccess::read,
       [](FakeBackend& backend) { backend.dropTable("organization_memberships"); }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps one change out of the next: the case that drops the
    // memberships would otherwise spoil any case placed after it. It is declared before the rule,
    // so it is destroyed after it, as the rule goes on reading this backend.
    RulesWorld world;
    // Built once, before the change, and used for both checks. Going through allows would build a
    // second rule after the change and prove nothing about what a rule remembers.
    const kit::backend::testing::RowRule rule = organizationRowRule(world.backend);
    CallContext context;
    context.userId = c.who;
    // This check does more than confirm the starting answer: it makes the rule read the tables
    // before they change. Without it the second check would be the rule's first reading, and an
    // outdated memory could not show.
    EXPECT_EQ(rule(c.table, Json::parse(c.row), c.access, context), c.before);
    c.change(world.backend);
    EXPECT_EQ(rule(c.table, Json::parse(c.row), c.access, context), c.after);
  }
}

// Every demo work order reaches the demo organization through the rows it points at (its customer, its
// device, its request or plan), so that its staff see all of them.
TEST(OrganizationRowRule, TheDemoWorkOrdersAreTheDemoOrganizationsRows) {
  kit::ManualEventLoop loop;
  FakeBackend backend;
  // Work orders find their organization through other rows, so the areas holding those rows are
  // set up together with the work orders.
  installLocalAreas(backend, {"accounts", "devices", "device_service", "service_requests", "work_orders"});
  const Json rows = backend.rows("work_orders");
  // Stops the test when the number differs, because the loop would pass without checking anything
  // on an empty table. Adding or removing a demo work order means changing this number too.
  ASSERT_EQ(rows.elements().size(), 7u);
  for (const Json& row : rows.elements()) {
    SCOPED_TRACE(textOf(row, "title"));
    // Asks for the organization itself, without a person or a kind of access, so a failure here
    // lies in following the links and not in memberships or rights. A work order whose links lead
    // to no organization gives an empty result, which shows up beside the title in the trace.
    EXPECT_EQ(organizationOfRow(backend, "work_orders", row), demo::kOrganizationId);
  }
}

}  // namespace
}  // namespace talvaris::localbackend
