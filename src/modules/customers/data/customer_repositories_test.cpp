// Customers and locations on the wire: filters, order, written records, the optimistic location update,
// malformed rows and the fault matrix.
#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/json/testing/json_edit.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/core/kernel_argument_error.h"
#include "src/modules/customers/data/customer_location_repository.h"
#include "src/modules/customers/data/customer_repository.h"
#include "src/modules/customers/testing/customer_row_json.h"

namespace talvaris::customers {
namespace {

using kit::Json;
using talvaris::testing::FaultOutcome;
using talvaris::testing::StoreTestWorld;

// Runs both repositories against a fake backend and checks two sides of each call: the value that
// comes out of the future and the request the fake recorded. The fixture seeds both tables anew
// for each test, and a future has to be settled through the world before its value or error is
// read. Single tests then replace a table, inject a raw reply or hand a call to the fault matrix.
// The foreign replies there show the main difference between the repositories: customer rows are
// checked against the organization, location rows carry no organization to check.
Json customerRow(const std::string& id, const std::string& organization, const std::string& created,
                 Json archivedAt = nullptr) {
  // The name is built from the id, so a test can expect "Customer c-new" for c-new. A JSON null in
  // archivedAt makes the customer active. The update time has microseconds, so a reader that cut
  // them off would be noticed.
  return testing::customerRowJson({.id = id,
                                   .organization = organization,
                                   .name = "Customer " + id,
                                   .email = "a@b.pl",
                                   .createdAt = created,
                                   .updatedAt = "2026-01-02T10:00:00.123456+00:00",
                                   .archivedAt = std::move(archivedAt)});
}

// The structured address is untidy on purpose of the read test: " Długa " has to come out trimmed
// and the line1 entry has to be dropped, leaving street and city. The microseconds in updated_at
// matter to the update test, which expects the same digits back in the filter.
Json locationRow(const std::string& id, const std::string& customer, const std::string& created) {
  return Json{{"id", id},
              {"customer_id", customer},
              {"name", "Site " + id},
              {"address", "Długa 1, Łódź"},
              {"address_components", {{"street", " Długa "}, {"city", "Łódź"}, {"line1", "ignored"}}},
              {"contact_person", nullptr},
              {"contact_phone", "+48 1"},
              {"notes", nullptr},
              {"created_at", created},
              {"updated_at", "2026-01-05T08:30:00.654321+00:00"}};
}

std::vector<std::string> customerIds(const std::vector<Customer>& customers) {
  std::vector<std::string> ids;
  for (const Customer& c : customers) ids.push_back(c.id.value());
  return ids;
}

// Gives an empty text for a future without an error, so comparing with "" is the check for
// success; settle the future first. The KernelArgumentError handler stands before the general one
// because handlers are tried in order, and it adds the argument's name and the refused value to
// the message.
template <class T>
std::string customerErrorText(const kit::Future<T>& future) {
  if (!future.hasError()) return "";
  try {
    std::rethrow_exception(future.error());
  } catch (const KernelArgumentError& e) {
    return e.argumentName() + ": " + e.message() + " [" + e.invalidValue() + "]";
  } catch (const std::exception& e) {
    return e.what();
  }
}

struct CustomersFixture : ::testing::Test {
  // The world has to stay declared above the repositories: members are initialized in declaration
  // order, and both repositories take world.client.
  StoreTestWorld world;
  CustomerRepository customers{world.client};
  CustomerLocationRepository locations{world.client};

  // Rows are seeded out of date order, so a list in table order fails the order checks. Newest
  // first, the customers are c-new (January 2026), c-arch (June 2025, archived), c-old (January
  // 2025), and the locations are l-2, l-3, l-1.
  void SetUp() override {
    world.fake->setTable("customers", Json::array({customerRow("c-old", "org-1", "2025-01-01T00:00:00+00:00"),
                                                   customerRow("c-new", "org-1", "2026-01-01T00:00:00+00:00"),
                                                   customerRow("c-arch", "org-1", "2025-06-01T00:00:00+00:00",
                                                               "2026-02-01T00:00:00+00:00")}));
    world.fake->setTable("customer_locations",
                         Json::array({locationRow("l-1", "c-new", "2025-01-01T00:00:00+00:00"),
                                      locationRow("l-2", "c-new", "2026-01-01T00:00:00+00:00"),
                                      locationRow("l-3", "c-old", "2025-03-01T00:00:00+00:00")}));
  }

  template <class T>
  T run(kit::Future<T> future) {
    world.settle(future);
    // A failed future shows its error text here before value() is read. With T void the return
    // statement below is still valid, so the same helper serves the writes.
    EXPECT_EQ(customerErrorText(future), "");
    return future.value();
  }
};

TEST_F(CustomersFixture, ReadsTheTrimmedOrganizationsCustomersByArchiveStateNewestFirst) {
  // The padded id finds the same customers as "org-1", and the first recorded address below
  // carries eq.org-1 without blanks.
  EXPECT_EQ(customerIds(run(customers.getForCompany(OrganizationId::require("  org-1 ")))),
            (std::vector<std::string>{"c-new", "c-old"}));
  EXPECT_EQ(customerIds(run(customers.getForOrganization(OrganizationId::require("org-1"), true))),
            (std::vector<std::string>{"c-arch"}));
  EXPECT_EQ(customerIds(run(customers.getForCompanyIncludingArchived(OrganizationId::require("org-1")))),
            (std::vector<std::string>{"c-new", "c-arch", "c-old"}));
  const auto calls = world.fake->callsTo("GET", "/rest/v1/customers");
  // Stops the test on a wrong count, since the lines below index calls 0 to 2 in the order the
  // three reads were made.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_NE(calls[0].url.find(
                "select=*&service_company_id=eq.org-1&archived_at=is.null&order=created_at.desc.nullslast"),
            std::string::npos)
      << calls[0].url;
  EXPECT_NE(calls[1].url.find("archived_at=not.is.null"), std::string::npos) << calls[1].url;
  // The read that includes archived customers must not mention the column at all. select=* names
  // no columns, so a match anywhere in the address could come from a filter alone.
  EXPECT_EQ(calls[2].url.find("archived_at"), std::string::npos) << calls[2].url;
  EXPECT_EQ(calls[0].headers.get("Accept-Profile"), "public");
}

TEST_F(CustomersFixture, ReadsOneCustomerOfTheOrganizationOnly) {
  EXPECT_EQ(
      run(customers.getByIdForOrganization(CustomerId::require("c-new"), OrganizationId::require("org-1")))
          ->name,
      "Customer c-new");
  // c-arch exists in org-1 but is archived, so the default read answers with no customer; the next
  // read finds it once archived customers are allowed.
  EXPECT_FALSE(
      run(customers.getByIdForOrganization(CustomerId::require("c-arch"), OrganizationId::require("org-1")))
          .has_value());
  EXPECT_EQ(run(customers.getByIdForOrganization(CustomerId::require("c-arch"),
                                                 OrganizationId::require("org-1"), true))
                ->id,
            "c-arch");
  // With org-2 the request's own organization filter matches no row, so the answer is an empty
  // optional. That differs from a reply which does contain a foreign row: that one is a
  // FormatError.
  EXPECT_FALSE(
      run(customers.getByIdForOrganization(CustomerId::require("c-new"), OrganizationId::require("org-2")))
          .has_value());
  const Customer c =
      *run(customers.getByIdForOrganization(CustomerId::require("c-new"), OrganizationId::require("org-1")));
  EXPECT_EQ(c.serviceCompanyId, "org-1");
  EXPECT_EQ(c.email, "a@b.pl");
  EXPECT_FALSE(c.nip.has_value());
  EXPECT_EQ(c.updatedAt.toIso8601WithOffset(), "2026-01-02T10:00:00.123456+00:00");
}

TEST_F(CustomersFixture, AMalformedRowRefusesTheWholeList) {
  struct Case {
    const char* name;
    std::function<void(Json&)> breakRow;
  };
  // Each case spoils one field of an otherwise valid row, so a refusal can be put down to that
  // field. The last row is well formed and fails on its organization alone.
  const std::vector<Case> cases = {
      {"no created_at", [](Json& r) { r = kit::testing::jsonWithout(r, {"created_at"}); }},
      {"created_at not a date-time",
       [](Json& r) { r = kit::testing::jsonWith(r, {"created_at"}, "yesterday"); }},
      {"null name", [](Json& r) { r = kit::testing::jsonWith(r, {"name"}, nullptr); }},
      {"numeric email", [](Json& r) { r = kit::testing::jsonWith(r, {"email"}, 5); }},
      {"another organization",
       [](Json& r) { r = kit::testing::jsonWith(r, {"service_company_id"}, "org-2"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json bad = customerRow("c-bad", "org-1", "2026-03-01T00:00:00+00:00");
    c.breakRow(bad);
    // Status 200 makes the transport succeed, which leaves reading the rows as the step that
    // fails. The valid c-ok comes first in the reply to show that good rows are not handed out
    // when a later one is bad.
    world.fake->inject(
        "GET", "/rest/v1/customers",
        kit::backend::testing::InjectedFailure::httpStatus(
            200,
            kit::json::compact(Json::array({customerRow("c-ok", "org-1", "2026-01-01T00:00:00Z"), bad}))));
    auto future = customers.getForCompany(OrganizationId::require("org-1"));
    world.settle(future);
    // Has to stop the test when there is no error, because the next line rethrows the stored
    // exception.
    ASSERT_TRUE(future.hasError());
    EXPECT_THROW(std::rethrow_exception(future.error()), kit::FormatError);
  }
}

TEST_F(CustomersFixture, CustomerReadsRunTheFaultMatrix) {
  const Json foreign = Json::array({customerRow("c-x", "org-2", "2026-01-01T00:00:00Z")});
  // A row of org-2 in a reply for org-1 has to end as a FormatError, in the list and in the single
  // read, since both compare the row's organization with the requested one.
  const auto faults = talvaris::testing::passThroughFaults(FaultOutcome::formatError());
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "list",
         .method = "GET",
         .path = "/rest/v1/customers",
         .foreignReply = foreign,
         .call =
             [&] {
               return talvaris::testing::discard(customers.getForCompany(OrganizationId::require("org-1")));
             }},
        faults},
       {{.name = "by id",
         .method = "GET",
         .path = "/rest/v1/customers",
         .foreignReply = foreign,
         .call =
             [&] {
               return talvaris::testing::discard(customers.getByIdForOrganization(
                   CustomerId::require("c-x"), OrganizationId::require("org-1")));
             }},
        faults}});
}

TEST_F(CustomersFixture, LocationsOfDistinctCustomersNewestFirstWithTheirAddresses) {
  EXPECT_TRUE(run(locations.getForCustomers({})).empty());
  // Seeding a table is not a request, so an empty call log proves that the empty id list was
  // answered without the backend.
  EXPECT_TRUE(world.fake->calls().empty());
  // c-new is passed twice; its two locations and the one of c-old make three rows, with no row
  // repeated.
  const auto found = run(locations.getForCustomers(
      {CustomerId::require("c-new"), CustomerId::require("c-old"), CustomerId::require("c-new")}));
  ASSERT_EQ(found.size(), 3u);
  // l-2 is from January 2026 and l-3 from March 2025, so l-1 from January 2025 is last. Customers
  // are mixed: the order is by date across the whole list, not per customer.
  EXPECT_EQ(found[0].id, "l-2");
  EXPECT_EQ(found[1].id, "l-3");
  ASSERT_TRUE(found[0].addressComponents.has_value());
  // Compares a vector of pairs, so the order of the components counts as well as their trimmed
  // texts.
  EXPECT_EQ(found[0].addressComponents->components(),
            (std::vector<std::pair<std::string, std::string>>{{"street", "Długa"}, {"city", "Łódź"}}));
  const auto calls = world.fake->callsTo("GET", "/rest/v1/customer_locations");
  ASSERT_EQ(calls.size(), 1u);
  // Decoded, the filter reads in.(c-new,c-old): %28 and %29 are the brackets and %2C the comma.
  // The second c-new is gone and the first order is kept.
  EXPECT_NE(calls[0].url.find("customer_id=in.%28c-new%2Cc-old%29&order=created_at.desc.nullslast"),
            std::string::npos)
      << calls[0].url;
}

TEST_F(CustomersFixture, StructuredAddressesAreReadStrictly) {
  struct Case {
    const char* name;
    Json components;
    std::string error;  // empty: read, with `kept` components
    std::size_t kept;
  };
  // Null or blank parts count as absent, while a value of the wrong type refuses the row. So
  // {city: null, street: "A"} keeps one component, but {city: 12} is an error and not an address
  // without a city.
  const std::vector<Case> cases = {
      {"null", nullptr, "", 0},
      {"only a blank component", {{"city", "  "}}, "", 0},
      {"a text", "Długa 1", "Invalid postal address", 0},
      {"a numeric component", {{"city", 12}}, "Invalid postal address field", 0},
      {"null component skipped", {{"city", nullptr}, {"street", "A"}}, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json row = locationRow("l-9", "c-new", "2026-01-01T00:00:00Z");
    row = kit::testing::jsonWith(row, {"address_components"}, c.components);
    // Replaces the whole seeded table, so l-9 with this case's components is the one row getById
    // can find.
    world.fake->setTable("customer_locations", Json::array({row}));
    auto future = locations.getById(CustomerLocationId::require("l-9"));
    world.settle(future);
    EXPECT_EQ(customerErrorText(future), c.error);
    if (c.error.empty()) {
      const auto& address = future.value()->addressComponents;
      // No address and an address without components both count as 0, so the null and the blank
      // case pass with either form.
      EXPECT_EQ(address ? address->components().size() : 0u, c.kept);
    }
  }
}

TEST_F(CustomersFixture, AddAndDeleteSendTheRecordAndTheFilter) {
  CustomerLocation location = *run(locations.getById(CustomerLocationId::require("l-1")));
  // The blanks show that a written name goes out exactly as it was given, unlike address
  // components, which are trimmed when read.
  location.name = "  Hala  ";
  // A missing address must be sent as an explicit null and not left out of the record.
  location.addressComponents.reset();
  run(locations.addLocation(location));
  const auto posts = world.fake->callsTo("POST", "/rest/v1/customer_locations");
  ASSERT_EQ(posts.size(), 1u);
  // Compares the whole body, so extra keys fail too: the location was read with an id and both
  // times, and none of them may appear in the record.
  EXPECT_EQ(Json::parse(posts[0].body), (Json{{"customer_id", "c-new"},
                                              {"name", "  Hala  "},
                                              {"address", "Długa 1, Łódź"},
                                              {"address_components", nullptr},
                                              {"contact_person", nullptr},
                                              {"contact_phone", "+48 1"},
                                              {"notes", nullptr}}));
  EXPECT_EQ(posts[0].headers.get("Content-Profile"), "public");
  run(locations.deleteLocation(CustomerLocationId::require("l-1")));
  // l-1 was readable at the start of this test, so its absence now is the delete's doing.
  EXPECT_FALSE(run(locations.getById(CustomerLocationId::require("l-1"))).has_value());
}

TEST_F(CustomersFixture, UpdateMatchesTheExactVersionTextAndNeedsTheRowBack) {
  CustomerLocation location = *run(locations.getById(CustomerLocationId::require("l-1")));
  location.notes = "gate code 12";
  run(locations.updateLocation(location));
  const auto patches = world.fake->callsTo("PATCH", "/rest/v1/customer_locations");
  ASSERT_EQ(patches.size(), 1u);
  // The version travels as text with all six fraction digits. %3A is the colon and %2B the plus of
  // the offset, which has to be escaped because a bare plus in a query is commonly read as a
  // blank.
  EXPECT_NE(patches[0].url.find("id=eq.l-1&updated_at=eq.2026-01-05T08%3A30%3A00.654321%2B00%3A00"),
            std::string::npos)
      << patches[0].url;
  // Without this header the backend would not send the changed row back, and the update could not
  // be confirmed.
  EXPECT_EQ(patches[0].headers.get("Prefer"), "return=representation");
  // The stamp serves as a filter and is not written by the client.
  EXPECT_FALSE(Json::parse(patches[0].body).contains("updated_at"));
  EXPECT_EQ(world.fake->rows("customer_locations")[0]["notes"], "gate code 12");

  // Someone else changed the row since it was read.
  Json rows = world.fake->rows("customer_locations");
  // Moves the stored stamp of l-1, the first seeded row, while `location` still holds the one from
  // January 5. The next update therefore filters on a version that no row has.
  rows = kit::testing::jsonWith(rows, {0, "updated_at"}, "2026-01-06T09:00:00.000001+00:00");
  world.fake->setTable("customer_locations", rows);
  location.notes = "stale edit";
  auto stale = locations.updateLocation(location);
  world.settle(stale);
  EXPECT_EQ(customerErrorText(stale), "Location update not confirmed");
  // The note of the first update is still there, so the refused edit changed nothing.
  EXPECT_EQ(world.fake->rows("customer_locations")[0]["notes"], "gate code 12");

  // After reading again the update goes through.
  CustomerLocation fresh = *run(locations.getById(CustomerLocationId::require("l-1")));
  // `fresh` carries the January 6 stamp, so its filter matches the stored row again.
  fresh.notes = "fresh edit";
  run(locations.updateLocation(fresh));
  EXPECT_EQ(world.fake->rows("customer_locations")[0]["notes"], "fresh edit");
}

TEST_F(CustomersFixture, LocationCallsRunTheFaultMatrix) {
  // The customer of this row belongs elsewhere, yet the location matrices expect success: the
  // repository gets no organization id and has nothing to compare the row with.
  const Json foreign = Json::array({locationRow("l-x", "c-of-org-2", "2026-01-01T00:00:00Z")});
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "GET",
       .path = "/rest/v1/customer_locations",
       .foreignReply = foreign,
       .call =
           [&] {
             return talvaris::testing::discard(locations.getForCustomers({CustomerId::require("c-new")}));
           }},
      talvaris::testing::passThroughFaults(FaultOutcome::succeeds()));
  // The update needs a location with a real id and stamp, so one is read between the matrices; the
  // insert below uses it too.
  CustomerLocation location = *run(locations.getById(CustomerLocationId::require("l-1")));
  // The reply is a single object here, not an array, because the update asks for one row. Any row
  // that comes back counts as confirmation, so the foreign one succeeds.
  talvaris::testing::runStoreFaultMatrix(world,
                                         {.method = "PATCH",
                                          .path = "/rest/v1/customer_locations",
                                          .foreignReply = foreign[0],
                                          .call = [&] { return locations.updateLocation(location); }},
                                         talvaris::testing::passThroughFaults(FaultOutcome::succeeds()));
  // addLocation does not look at the reply's rows, so a foreign row in it makes no difference.
  talvaris::testing::runStoreFaultMatrix(world,
                                         {.method = "POST",
                                          .path = "/rest/v1/customer_locations",
                                          .foreignReply = foreign,
                                          .call = [&] { return locations.addLocation(location); }},
                                         talvaris::testing::passThroughFaults(FaultOutcome::succeeds()));
}

// The reads and the delete the tables above leave out.
TEST_F(CustomersFixture, TheRemainingCallsRunTheFaultMatrix) {
  const Json foreignCustomers = Json::array({customerRow("c-x", "org-2", "2026-01-01T00:00:00Z")});
  const Json foreignLocation = locationRow("l-x", "c-of-org-2", "2026-01-01T00:00:00Z");
  const OrganizationId org = OrganizationId::require("org-1");
  // Customer reads expect a FormatError for the foreign row because its org-2 is compared with
  // `org`. The location read accepts it, and the delete ignores the rows in its reply.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "archived customers",
         .method = "GET",
         .path = "/rest/v1/customers",
         .foreignReply = foreignCustomers,
         .call = [&] { return talvaris::testing::discard(customers.getForOrganization(org, true)); }},
        talvaris::testing::passThroughFaults(FaultOutcome::formatError())},
       {{.name = "customers with the archived",
         .method = "GET",
         .path = "/rest/v1/customers",
         .foreignReply = foreignCustomers,
         .call = [&] { return talvaris::testing::discard(customers.getForCompanyIncludingArchived(org)); }},
        talvaris::testing::passThroughFaults(FaultOutcome::formatError())},
       // A location row names its customer only; the callers check the customer's organization.
       {{.name = "one location",
         .method = "GET",
         .path = "/rest/v1/customer_locations",
         .foreignReply = Json::array({foreignLocation}),
         .call =
             [&] {
               return talvaris::testing::discard(locations.getById(CustomerLocationId::require("l-1")));
             }},
        talvaris::testing::passThroughFaults(FaultOutcome::succeeds())},
       {{.name = "delete location",
         .method = "DELETE",
         .path = "/rest/v1/customer_locations",
         .foreignReply = Json::array({foreignLocation}),
         .call = [&] { return locations.deleteLocation(CustomerLocationId::require("l-3")); }},
        talvaris::testing::passThroughFaults(FaultOutcome::succeeds())}});
}

}  // namespace
}  // namespace talvaris::customers
