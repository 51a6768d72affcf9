// The customer card's contribution contracts: construction checks, the registry's validation and order,
// and the records page reader's strict rules.
#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/json/json.h"
#include "kit/json/testing/reply_checks.h"
#include "src/core/kernel_argument_error.h"
#include "src/modules/customers/ui/customer_module_contracts.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_registry.h"
#include "src/platform/talvaris_module.h"
#include "src/testing/error_text.h"

namespace talvaris::customers {
namespace {

// Builds a registry whose modules differ only in their keys; the display name is the same for all
// of them, because the action checks look up a module by its key.
ModuleRegistry registryOf(std::vector<std::string> keys) {
  std::vector<std::shared_ptr<const TalvarisModule>> modules;
  for (const std::string& key : keys)
    modules.push_back(std::make_shared<const TalvarisModuleDefinition>("moduleName", ModuleKey(key)));
  return ModuleRegistry(std::move(modules));
}

// Gives options that pass all construction checks, so a test can break one thing and know which
// check answered. The default order of 100 is valid too.
CustomerModuleActionOptions actionOptions(std::string key, std::string module, std::int64_t order = 100) {
  CustomerModuleActionOptions options{.key = CustomerModuleActionKey(std::move(key)),
                                      .requiredModuleKey = ModuleKey(std::move(module)),
                                      .displayNameKey = "moduleDevicesName",
                                      .iconKey = "devices",
                                      .sortOrder = order};
  // An action needs at least one of open and sectionBuilder. Setting open here makes the options
  // valid without a section, and its ready future leaves nothing to wait for.
  options.open = [](CustomerModuleOpenArguments) { return kit::Future<void>::ready(); };
  return options;
}

using talvaris::testing::errorOf;

// Runs a table in which each case starts from fresh valid options, applies one change and compares
// the whole error text. The part before the colon is the argument name, so a case also pins which
// argument is blamed. The checks on CustomerRef and CustomerModuleActionKey after the loop cover
// the values an action and its records are built from.
TEST(CustomerModuleActionTest, ConstructionChecksInOrder) {
  struct Case {
    const char* name;
    std::function<void(CustomerModuleActionOptions&)> change;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"valid", [](auto&) {}, ""},
      {"section only",
       [](auto& o) {
         // With open removed, the section builder alone must be enough for construction. Its null
         // result doesn't matter, as the test constructs the action and doesn't build a section.
         o.open = nullptr;
         o.sectionBuilder = [](const CustomerModuleSectionArguments&) { return nullptr; };
       },
       ""},
      {"no callback", [](auto& o) { o.open = nullptr; }, ": Invalid customer contribution"},
      {"no roles", [](auto& o) { o.allowedRoleKeys = {}; }, ": Invalid customer contribution"},
      {"customer role",
       [](auto& o) {
         // One role that isn't permitted rejects the whole list, even though owner beside it is
         // valid.
         o.allowedRoleKeys = {MembershipRole::owner, MembershipRole::customer};
       },
       ": Invalid customer contribution"},
      {"capability without dot", [](auto& o) { o.requiredActionCapability = "devicesview"; },
       ": Invalid customer contribution"},
      {"capability upper case", [](auto& o) { o.requiredReadCapability = "devices.View"; },
       ": Invalid customer contribution"},
      {"contribution before text key",
       [](auto& o) {
         // Breaks two rules at once. The contribution error must come out, which pins that the
         // callbacks are checked before displayNameKey; with the order swapped the text would name
         // displayNameKey.
         o.open = nullptr;
         o.displayNameKey = "Bad";
       },
       ": Invalid customer contribution"},
      {"display key", [](auto& o) { o.displayNameKey = "9devices"; },
       "displayNameKey: displayNameKey must match the format of text keys (^[a-z][A-Za-z0-9_]*$)"},
      {"icon key", [](auto& o) { o.iconKey = "Devices"; }, "iconKey: iconKey must match ^[a-z0-9_]+$"},
      {"negative order", [](auto& o) { o.sortOrder = -1; }, "sortOrder: sortOrder cannot be negative"},
  };
  for (const Case& c : cases) {
    CustomerModuleActionOptions options = actionOptions("customer_devices", "devices");
    c.change(options);
    EXPECT_EQ(errorOf([&] { CustomerModuleAction action(options); }), c.error) << c.name;
  }
  EXPECT_EQ(errorOf([] { CustomerRef::from(" ", "c-1"); }), ": Empty customer reference");
  EXPECT_EQ(errorOf([] { CustomerRef::from("org-1", "\t"); }), ": Empty customer reference");
  // Both parts are trimmed before they are stored, so padded input equals the plain reference.
  // This is also why a lone space or tab counts as empty in the checks above.
  EXPECT_EQ(CustomerRef::from(" org-1 ", "c-1\n"), CustomerRef::from("org-1", "c-1"));
  EXPECT_EQ(errorOf([] { CustomerModuleActionKey("Bad key"); }),
            "value: CustomerModuleActionKey must be non-empty and match ^[a-z0-9_]+$");
}

// Covers the sorted result, the two refusals and the registry without contributions.
TEST(CustomerModuleActionRegistryTest, ValidatesAndOrders) {
  const ModuleRegistry modules = registryOf({"devices", "locations", "customers"});
  auto action = [](std::string key, std::string module, std::int64_t order) {
    return std::make_shared<const CustomerModuleAction>(
        actionOptions(std::move(key), std::move(module), order));
  };
  // The input order differs from the expected one on purpose. zeta has order 50 and comes first
  // despite its key; the other two tie at 100, so key text decides and customer_devices goes
  // before manage_customer_locations, although it was passed last.
  CustomerModuleActionRegistry registry(
      {action("manage_customer_locations", "locations", 100), action("zeta", "devices", 50),
       action("customer_devices", "devices", 100)},
      modules);
  std::vector<std::string> keys;
  for (const auto& a : registry.actions()) keys.push_back(a->key().value());
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "customer_devices", "manage_customer_locations"}));

  // The duplicate wins over the missing module of the second one.
  EXPECT_EQ(errorOf([&] {
              CustomerModuleActionRegistry::validateAndFreeze(
                  {action("customer_devices", "devices", 1), action("customer_devices", "rentals", 2)},
                  modules);
            }),
            "actions: duplicate CustomerModuleActionKey in the registry");
  // The registry holds devices, locations and customers, so customer_cases can't be resolved. The
  // error must carry the action's key, which lets a maintainer find the faulty contribution among
  // many.
  EXPECT_EQ(errorOf([&] {
              CustomerModuleActionRegistry::validateAndFreeze({action("customer_cases", "customer_cases", 1)},
                                                              modules);
            }),
            "requiredModuleKey: the action customer_cases names a module missing from the ModuleRegistry");
  EXPECT_TRUE(CustomerModuleActionRegistry().actions().empty());
}

// Holds one spec and one customer reference, with builders for replies that match both. Tests
// start from a matching reply and alter the member they are about.
class RecordsPageTest : public ::testing::Test {
 protected:
  // The three callbacks are null because parse needs just the source module and the allowed
  // statuses from the spec. A parse that began to call one of them would break these tests.
  CustomerModuleRecordsSpec spec{{.sourceModule = ModuleKey("devices"),
                                  .requiredReadCapability = "devices.view",
                                  .titleKey = "moduleDevicesName",
                                  .fetch = nullptr,
                                  .routeFor = nullptr,
                                  .statusLabel = nullptr,
                                  .allowedStatuses = {"active", "broken"}}};
  const CustomerRef customer = CustomerRef::from("org-1", "c-1");

  // The status member is written even when no status is given; it then holds JSON null, which the
  // reader accepts as no status. A missing member is a different case and is refused. For id r1
  // the source id becomes d-r1, so the two can't be mixed up unnoticed.
  static kit::Json record(std::string id, kit::Json status = kit::Json()) {
    return kit::Json{{"id", id},
                     {"sourceRecordId", "d-" + id},
                     {"title", "Kocioł"},
                     {"updatedAt", "2026-03-01T10:00:00Z"},
                     {"status", std::move(status)}};
  }
  // The envelope repeats the spec's module and the fixture's organization and customer, since
  // parse compares them. observedAt carries an offset, so times with one must be readable as well
  // as those ending in Z.
  static kit::Json page(kit::Json records, bool hasMore = false, kit::Json nextId = kit::Json()) {
    return kit::Json{{"schemaVersion", 1},
                     {"sourceModule", "devices"},
                     {"organizationId", "org-1"},
                     {"customerId", "c-1"},
                     {"records", std::move(records)},
                     {"hasMore", hasMore},
                     {"nextId", std::move(nextId)},
                     {"observedAt", "2026-03-01T10:00:00+01:00"}};
  }
  // Catches kit::FormatError alone. An exception of another type passes through and fails the
  // test, so the reader can't quietly change the type it throws.
  std::string parseError(const kit::Json& reply) {
    try {
      spec.parse(reply, customer);
    } catch (const kit::FormatError& e) {
      return e.what();
    }
    return "";
  }
};

// Puts one fault into an otherwise good page and expects the whole page to be refused, even when
// other records in it are fine, as in the blank id case where r1 is valid.
TEST_F(RecordsPageTest, RejectsPagesAsAWhole) {
  auto withMember = [](kit::Json base, const std::string& key, kit::Json value) {
    // Sets one member on a copy of the base, so the shared builders stay unchanged and a case
    // shows just what differs.
    kit::JsonObjectBuilder b(std::move(base));
    b.set(key, std::move(value));
    return b.build();
  };
  // The two arrays sit on either side of the page limit: r0 to r49 is accepted, and one more
  // record, r50, is refused as a projection error, not a record error.
  kit::JsonArrayBuilder fifty, fiftyOne;
  for (int i = 0; i < 50; ++i) fifty.push(record("r" + std::to_string(i)));
  for (int i = 0; i < 51; ++i) fiftyOne.push(record("r" + std::to_string(i)));
  // Written out by hand because record() puts a status member into its result, and this case needs
  // a record without one.
  kit::Json noStatus =
      kit::Json{{"id", "r1"}, {"sourceRecordId", "d"}, {"title", ""}, {"updatedAt", "2026-03-01T10:00:00Z"}};
  struct Case {
    const char* name;
    kit::Json reply;
    std::string error;
  };
  // The cursor cases fix its meaning. When hasMore is true, nextId must be the id of the last
  // record: for r1, r2 the cursor r2 passes and r1 fails, and an empty page has no last record to
  // name. When hasMore is false the cursor isn't compared, so zz passes.
  const std::vector<Case> cases = {
      {"valid", page(kit::Json::array({record("r1", "active"), record("r2")})), ""},
      {"blank id", page(kit::Json::array({record("r1"), record(" ")})), "Invalid module record"},
      {"blank source id", page(kit::Json::array({withMember(record("r1"), "sourceRecordId", "\t")})),
       "Invalid module record"},
      {"fifty", page(fifty.build()), ""},
      {"fifty-one", page(fiftyOne.build()), "Invalid module records projection"},
      {"version 2", withMember(page(kit::Json::array()), "schemaVersion", 2),
       "Invalid module records projection"},
      {"organization case", withMember(page(kit::Json::array()), "organizationId", "ORG-1"),
       "Invalid module records projection"},
      {"other customer", withMember(page(kit::Json::array()), "customerId", "c-2"),
       "Invalid module records projection"},
      {"bad observedAt", withMember(page(kit::Json::array()), "observedAt", "yesterday"),
       "Invalid module records projection"},
      {"status key missing", page(kit::Json::array({noStatus})), "Invalid module record"},
      {"unknown status", page(kit::Json::array({record("r1", "retired")})), "Invalid module record"},
      {"blank event id", page(kit::Json::array({withMember(record("r1"), "eventId", " ")})),
       "Invalid module record"},
      {"repeated id", page(kit::Json::array({record("r1"), record("r1")})), "Invalid module record"},
      {"more without records", page(kit::Json::array(), true, "r1"), "Invalid module records cursor"},
      {"cursor not last", page(kit::Json::array({record("r1"), record("r2")}), true, "r1"),
       "Invalid module records cursor"},
      {"cursor last", page(kit::Json::array({record("r1"), record("r2")}), true, "r2"), ""},
      {"no more, any cursor", page(kit::Json::array({record("r1")}), false, "zz"), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(parseError(c.reply), c.error) << c.name;
}

TEST_F(RecordsPageTest, EveryRequiredMemberMustBeThereAndNameTheReference) {
  const auto read = [this](const kit::Json& reply) { return parseError(reply); };
  // hasMore is true here so that nextId becomes a required member; with false, removing it would
  // not have to produce the cursor error expected below.
  const kit::Json valid = page(kit::Json::array({record("r1", "active")}), true, "r1");
  kit::testing::expectMembersRequired(valid,
                                      {{"schemaVersion", "Invalid module records projection"},
                                       {"sourceModule", "Invalid module records projection"},
                                       {"organizationId", "Invalid module records projection"},
                                       {"customerId", "Invalid module records projection"},
                                       {"records", "Invalid module records projection"},
                                       {"hasMore", "Invalid module records projection"},
                                       {"observedAt", "Invalid module records projection"},
                                       {{"records", 0, "id"}, "Invalid module record"},
                                       {{"records", 0, "sourceRecordId"}, "Invalid module record"},
                                       {{"records", 0, "title"}, "Invalid module record"},
                                       {{"records", 0, "updatedAt"}, "Invalid module record"},
                                       {{"records", 0, "status"}, "Invalid module record"},
                                       {"nextId", "Invalid module records cursor"}},
                                      read);
  // These replies are well formed but belong to another module, organization or customer. They
  // must be refused as a projection, so records of one customer can't show up on another's card.
  kit::testing::expectChangesRefused(
      valid,
      {{"another module", {"sourceModule"}, "customers", "Invalid module records projection"},
       {"another organization", {"organizationId"}, "org-2", "Invalid module records projection"},
       {"another customer", {"customerId"}, "c-2", "Invalid module records projection"}},
      read);
}

// Checks that an accepted page comes through unaltered: spaces around the subtitle stay, and the
// records keep the reply's order. r2 stands before r1, so sorting by id would be noticed, and the
// cursor r1 is valid because it is last in the reply, not highest.
TEST_F(RecordsPageTest, KeepsRecordTextsAndOrder) {
  CustomerModuleRecordPage parsed =
      spec.parse(page(kit::Json::array({[] {
                                          kit::JsonObjectBuilder b(record("r2", "broken"));
                                          b.set("subtitle", " SN 1 ");
                                          b.set("eventId", "e-1");
                                          return b.build();
                                        }(),
                                        record("r1")}),
                      true, "r1"),
                 customer);
  ASSERT_EQ(parsed.records.size(), 2u);
  EXPECT_EQ(parsed.records[0].subtitle, " SN 1 ");
  EXPECT_EQ(parsed.records[0].status, "broken");
  EXPECT_EQ(parsed.records[0].eventId, "e-1");
  EXPECT_EQ(parsed.records[1].id, "r1");
  // The second record was built with a null status, which must arrive as an absent value and not
  // as some text.
  EXPECT_EQ(parsed.records[1].status, std::nullopt);
  EXPECT_TRUE(parsed.hasMore);
  EXPECT_EQ(parsed.nextId, "r1");
}

}  // namespace
}  // namespace talvaris::customers
