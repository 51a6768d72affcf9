// The rentals area through the real client and the rentals adapter: the demo rentals in every status,
// pages of 50, read-only pages without "rentals.manage", the lookups, the command rules (status, expected
// revision, overlaps, replay under a request id) and receipts, and who may call what.
#include <gtest/gtest.h>

#include <stdexcept>

#include <set>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/area_test_world.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/modules/rentals/data/supabase_rentals_store.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::localbackend {

namespace {

using kit::Json;
using kit::backend::testing::FakeBackend;
using rentals::RentalCommand;
using rentals::RentalPage;
using rentals::RentalRecord;
using rentals::RentalStatus;

// Gives the demo member one capability in the demo organization. The row id depends on the key,
// ending in 0001 for "rentals.view" and 0002 for anything else, so the view and manage grants can
// stand side by side.
void grantMember(FakeBackend& backend, const char* key) {
  appendRow(backend, "organization_member_capabilities",
            Json{{"id", std::string("f0000000-0000-4000-8000-00000000") +
                            (std::string(key) == "rentals.view" ? "0001" : "0002")},
                 {"service_company_id", demo::kOrganizationId},
                 {"profile_id", demo::kMemberId},
                 {"capability_key", key}});
}

// A signed-in session with a store on top of its client, by default as the owner. The `prepare`
// function changes the seeded backend, for example to add rentals or grant a capability.
struct RentalsAreaWorld : SignedInAreaWorld {
  explicit RentalsAreaWorld(const char* email = "owner@demo.talvaris.test",
                            const char* password = "demo-owner-1",
                            const std::function<void(FakeBackend&)>& prepare = {})
      : SignedInAreaWorld({"accounts", "devices", "rentals"}, email, password, prepare) {}
  // Turns a write failure into its outcome key, so tests compare with "conflict", "denied" or
  // "invalid" instead of the backend's codes. Other exceptions are reported by their text.
  std::string failureName(std::exception_ptr error) const override {
    try {
      std::rethrow_exception(error);
    } catch (const WriteFailure& e) {
      return std::string(writeOutcomeKey(e.kind()));
    } catch (...) {
      return whatOf(std::current_exception());
    }
  }
  // Takes the first match on the first page, which is sorted by latest start. Of the two issued
  // demo rentals that is number 3, starting 10 December, and not the overdue number 4.
  RentalRecord byStatus(RentalStatus status) {
    for (const RentalRecord& r : await(store.list(orgId, std::nullopt)).records)
      if (r.status == status) return r;
    // The failure marks the test, and the throw ends it, since there is no record to return.
    ADD_FAILURE() << "no rental in that status";
    throw std::runtime_error("no rental in that status");
  }
  // Id and expected revision come from the record passed in. Passing an older copy is therefore
  // how a test sends an outdated revision.
  kit::Future<RentalRecord> command(const std::string& operation, const RentalRecord& record, Json changes,
                                    const std::string& requestId) {
    RentalCommand c{.operation = operation,
                    .requestId = requestId,
                    .changes = std::move(changes),
                    .rentalId = record.id,
                    .expectedRevision = record.revision};
    return store.command(orgId, std::move(c));
  }
  // Members are initialised in the order they are declared, so `org` has to stand before `orgId`,
  // which is built from it.
  const std::string org = demo::kOrganizationId;
  const OrganizationId orgId = OrganizationId::require(org);
  rentals::SupabaseRentalsStore store{client};
};

TEST(RentalsArea, TheDemoRentalsCoverEveryStatusWithOneOverdue) {
  RentalsAreaWorld world;
  const RentalPage page = world.await(world.store.list(world.orgId, std::nullopt));
  std::set<RentalStatus> statuses;
  int overdue = 0;
  for (const RentalRecord& r : page.records) {
    statuses.insert(r.status);
    // The time is fixed, so the result does not depend on the day the test runs. On 17 December
    // 2026 rental 4 is past its end of 1 December, while rental 3, also issued, runs until 15
    // January.
    if (r.isOverdue(kit::DateTime::utc(2026, 12, 17, 9, 0))) ++overdue;
  }
  // There are six demo rentals but five statuses, because "issued" occurs twice.
  EXPECT_EQ(statuses.size(), 5u);
  EXPECT_EQ(overdue, 1);
  EXPECT_FALSE(page.readOnly);
  // Six rentals fit on one page of 50, so there is nothing to continue with.
  EXPECT_EQ(page.nextCursor, std::nullopt);
}

TEST(RentalsArea, PagesHoldFiftyAndTheCursorLeadsOn) {
  RentalsAreaWorld world("owner@demo.talvaris.test", "demo-owner-1", [](FakeBackend& backend) {
    // Sixty more rentals make 66 with the demo ones. They all start in 2025, before any demo
    // rental, so the first page holds the 6 demo rentals and 44 of these, and the second the other
    // 16. Their equal starts also test that the order holds between calls.
    for (int i = 0; i < 60; ++i) {
      char id[48];
      // The ids run from 900 to 959, padded to twelve digits, which keeps them distinct from the
      // seeded 1 to 6. Each is 36 characters long and fits the buffer.
      std::snprintf(id, sizeof id, "e4f6a8b0-2c3d-4000-8000-%012d", 900 + i);
      appendRow(backend, "rentals",
                Json{{"id", id},
                     {"organizationId", demo::kOrganizationId},
                     {"resourceId", "r"},
                     {"number", id},
                     {"customerName", "K"},
                     {"revision", 1},
                     {"status", "draft"},
                     {"startsAt", "2025-01-01T00:00:00.000Z"},
                     {"endsAt", "2025-01-02T00:00:00.000Z"}});
    }
  });
  const RentalPage first = world.await(world.store.list(world.orgId, std::nullopt));
  ASSERT_EQ(first.records.size(), 50u);
  ASSERT_TRUE(first.nextCursor.has_value());
  // The cursor names the last record already shown, so the next page begins behind it.
  EXPECT_EQ(*first.nextCursor, first.records.back().id);
  const RentalPage second = world.await(world.store.list(world.orgId, first.nextCursor));
  EXPECT_EQ(second.records.size(), 16u);
  EXPECT_EQ(second.nextCursor, std::nullopt);
}

TEST(RentalsArea, AMemberWhoMayOnlyViewGetsAReadOnlyPage) {
  // The demo member has no rental rights from the seed; this single grant opens the list and
  // nothing more.
  RentalsAreaWorld world("member@demo.talvaris.test", "demo-member-1",
                         [](FakeBackend& backend) { grantMember(backend, "rentals.view"); });
  EXPECT_TRUE(world.await(world.store.list(world.orgId, std::nullopt)).readOnly);
  const RentalRecord draft = world.byStatus(RentalStatus::draft);
  // The draft could be reserved as far as status and revision go, so only the missing
  // "rentals.manage" can cause this refusal.
  EXPECT_EQ(world.failure(world.command("reserve", draft, Json::object(), "req-m")), "denied");
}

TEST(RentalsArea, LookupsMatchTheQueryAndDocumentsBelongToTheirResource) {
  RentalsAreaWorld world;
  // The query is in lower case while the label begins with a capital, so this also covers matching
  // without regard to case.
  const auto resources = world.await(world.store.options(world.orgId, "resource", "koparka", std::nullopt));
  ASSERT_EQ(resources.size(), 1u);
  EXPECT_EQ(resources[0].label, "Koparka gąsienicowa CAT 301");
  EXPECT_FALSE(world.await(world.store.options(world.orgId, "customer", "", std::nullopt)).empty());
  // Both seeded documents belong to the resource found above, and the empty query filters none of
  // them out.
  EXPECT_EQ(
      world.await(world.store.options(world.orgId, "document", "", ResourceId::require(resources[0].id)))
          .size(),
      2u);
  // The documents of an unknown resource, or of another organization's, are not listed.
  EXPECT_EQ(world.failure(world.store.options(world.orgId, "document", "", ResourceId::require("other"))),
            "invalid");
}

TEST(RentalsArea, CommandsFollowTheStatusRules) {
  RentalsAreaWorld world;
  RentalRecord draft = world.byStatus(RentalStatus::draft);
  // The condition note is valid, so the refusal comes from the status alone: only a reserved
  // rental can be issued.
  EXPECT_EQ(world.failure(world.command("issue", draft, Json{{"conditionNote", "ok"}}, "req-1")), "conflict");
  EXPECT_EQ(world.failure(world.command("return", draft, Json{{"conditionNote", "ok"}}, "req-2")),
            "conflict");
  // The refused commands before this one left the revision alone, so the first copy of the draft
  // still works. Its resource has only a returned rental besides, and that does not block the
  // period.
  const RentalRecord reserved = world.await(world.command("reserve", draft, Json::object(), "req-3"));
  EXPECT_EQ(reserved.status, RentalStatus::reserved);
  EXPECT_EQ(reserved.revision, draft.revision + 1);
  // The revision the user acted on is gone.
  EXPECT_EQ(world.failure(world.command("cancel", draft, Json::object(), "req-4")), "conflict");
  // Status and revision are right this time, which leaves the empty note as the reason. It gives
  // "invalid" and not "conflict".
  EXPECT_EQ(world.failure(world.command("issue", reserved, Json{{"conditionNote", ""}}, "req-5")), "invalid");
  // The refused attempt did not raise the revision, so the same `reserved` record can be used
  // again. An empty list of documents is accepted.
  const RentalRecord issued = world.await(world.command(
      "issue", reserved, Json{{"conditionNote", "ok"}, {"documentVersionIds", Json::array({})}}, "req-6"));
  EXPECT_EQ(issued.status, RentalStatus::issued);
  EXPECT_EQ(issued.issueConditionNote, "ok");
  // Settling is allowed while the rental is still out and does not change its status.
  const RentalRecord settled = world.await(
      world.command("settle", issued, Json{{"paymentRecorded", true}, {"depositStatus", "held"}}, "req-7"));
  EXPECT_TRUE(settled.paymentRecorded);
  // The settled record carries the current revision and is still issued, so it is the status rule
  // that refuses the cancellation.
  EXPECT_EQ(world.failure(world.command("cancel", settled, Json::object(), "req-8")), "conflict");
}

TEST(RentalsArea, AnOverlappingReservationIsAConflictAndAReplayAnswersItsFirstResult) {
  RentalsAreaWorld world;
  // The excavator is the resource of the issued rental 3, which the period below falls into.
  const std::string excavator =
      world.await(world.store.options(world.orgId, "resource", "CAT", std::nullopt))[0].id;
  const std::string customer =
      world.await(world.store.options(world.orgId, "customer", "", std::nullopt))[0].id;
  // A create sends no rental id and no expected revision, because there is no earlier state to
  // compare with.
  RentalCommand create{.operation = "create",
                       .requestId = "req-create",
                       .changes = Json{{"resourceId", excavator},
                                       {"customerId", customer},
                                       {"startsAt", "2026-12-20T08:00:00.000Z"},
                                       {"endsAt", "2026-12-22T08:00:00.000Z"},
                                       {"notes", ""},
                                       {"amountMinor", 1250},
                                       {"depositMinor", nullptr},
                                       {"currency", "EUR"}}};
  // Succeeds although the period lies inside an issued rental: a draft does not occupy the
  // resource, so overlaps are not checked yet.
  const RentalRecord created = world.await(world.store.command(world.orgId, create));
  EXPECT_EQ(created.status, RentalStatus::draft);
  // The amount travels as minor units with its currency: 1250 and "EUR" make 12.50 euros.
  EXPECT_EQ(created.amount, kit::Money::ofMinor(1250, kit::Currency::of("EUR")));
  // The same request id again: the first result, no second rental.
  const RentalRecord replayed = world.await(world.store.command(world.orgId, create));
  // A second run would have built its id from a table one row longer, so equal ids show that the
  // stored result was returned.
  EXPECT_EQ(replayed.id, created.id);
  EXPECT_TRUE(world.await(world.store.isCommandConfirmed(world.orgId, "req-create")));
  EXPECT_FALSE(world.await(world.store.isCommandConfirmed(world.orgId, "req-never")));
  // The excavator is issued until 15 January.
  EXPECT_EQ(world.failure(world.command("reserve", created, Json::object(), "req-overlap")), "conflict");
  // The refused command left no receipt, so its request id stays unconfirmed.
  EXPECT_FALSE(world.await(world.store.isCommandConfirmed(world.orgId, "req-overlap")));
}

TEST(RentalsArea, WhoMayCallWhat) {
  const Json org{{"organization_id_input", demo::kOrganizationId}};
  const Json lookup{{"organization_id_input", demo::kOrganizationId},
                    {"lookup_kind_input", "resource"},
                    {"query_input", ""}};
  // No command was made under this request id. The owner's call still succeeds, because an unknown
  // id is answered with "not confirmed" and not with an error.
  const Json receipt{{"organization_id_input", demo::kOrganizationId}, {"request_id_input", "req-1"}};
  // Aims at demo rental 1, a draft at revision 1, so the command is valid in itself and the
  // outcome depends on who calls.
  const Json cancel{{"organization_id_input", demo::kOrganizationId},
                    {"operation_input", "cancel"},
                    {"request_id_input", "req-9"},
                    {"changes_input", Json::object()},
                    {"rental_id_input", "e4f6a8b0-2c3d-4000-8000-000000000001"},
                    {"expected_revision_input", 1}};
  // Each row gives a description, the caller, the RPC, its parameters and the expected error code,
  // with "none" for success. A signed-in caller without the right gets 42501, while an anonymous
  // one gets PGRST301.
  expectCalls(
      {{"the list: anonymous", "anonymous", "list_my_rentals", org, "PGRST301"},
       {"the list: a stranger", "stranger", "list_my_rentals", org, "42501"},
       {"the list: a portal customer", "portal", "list_my_rentals", org, "42501"},
       {"the list: a member without the right", "member", "list_my_rentals", org, "42501"},
       {"the list: the owner", "owner", "list_my_rentals", org, "none"},
       {"the lookups: a stranger", "stranger", "list_my_rental_options", lookup, "42501"},
       {"the lookups: the owner", "owner", "list_my_rental_options", lookup, "none"},
       {"a command: a member without the right", "member", "apply_my_rental_command", cancel, "42501"},
       {"a command: the owner", "owner", "apply_my_rental_command", cancel, "none"},
       {"a receipt: a stranger", "stranger", "get_my_rental_command_receipt_v1", receipt, "42501"},
       {"a receipt: the owner", "owner", "get_my_rental_command_receipt_v1", receipt, "none"}});
  // The same member and the same calls as above, now with the right to view: the list opens, the
  // command stays refused.
  expectCalls(
      {{"the list: a member who may view", "member", "list_my_rentals", org, "none"},
       {"a command: a member who may only view", "member", "apply_my_rental_command", cancel, "42501"}},
      [](FakeBackend& backend) { grantMember(backend, "rentals.view"); });
  // With both rights the member can do what the owner did in the first table.
  expectCalls({{"a command: a member who may manage", "member", "apply_my_rental_command", cancel, "none"}},
              [](FakeBackend& backend) {
                grantMember(backend, "rentals.view");
                grantMember(backend, "rentals.manage");
              });
}

// Every id a command or a lookup takes is looked up within the caller's organization: the owner of both
// demo organizations, acting in the second, reaches none of the first's resources, customers or documents.
TEST(RentalsArea, AnotherOrganizationsResourceCustomerAndDocumentsAreRefused) {
  const std::string second = demo::kSecondOrganizationId;
  // The ids ending in 91 exist only in this test; the preparation step at the end adds their rows
  // to the second organization. The other two belong to the first organization's seeded data.
  const std::string ownResource = "d3e5f7a9-1b2c-4000-8000-000000000091";
  const std::string ownCustomer = "c7a1e3f5-2b4d-4f6a-8c0e-000000000091";
  const std::string firstResource = "d3e5f7a9-1b2c-4000-8000-000000000001";
  const std::string firstCustomer = demo::kPortalCustomerId;
  // Only organization, resource, customer and request id vary. The period is valid, so a 22023 can
  // only come from the resource or the customer, and the distinct request ids keep a row from
  // being answered as a replay.
  const auto create = [&](const std::string& organization, const std::string& resource,
                          const std::string& customer, const char* requestId) {
    return Json{{"organization_id_input", organization},
                {"operation_input", "create"},
                {"request_id_input", requestId},
                {"changes_input", Json{{"resourceId", resource},
                                       {"customerId", customer},
                                       {"startsAt", "2027-02-01T08:00:00.000Z"},
                                       {"endsAt", "2027-02-03T08:00:00.000Z"}}}};
  };
  // Always asks as the second organization, so the resource decides whether the lookup is allowed.
  const auto documents = [&](const std::string& resource) {
    return Json{{"organization_id_input", second},
                {"lookup_kind_input", "document"},
                {"query_input", ""},
                {"resource_id_input", resource}};
  };
  // The issued excavator's rental of the first organization, returned with another resource's document.
  const auto giveBack = [&](const std::string& document) {
    // Rental 3 is issued and at revision 1, so only the document can make the return fail. Both
    // uses share one request id, so each row needs a backend of its own: on a shared one the
    // second would be a replay and answer with the first result.
    return Json{{"organization_id_input", demo::kOrganizationId},
                {"operation_input", "return"},
                {"request_id_input", "req-return"},
                {"changes_input",
                 Json{{"conditionNote", "ok"}, {"documentVersionIds", Json::array({Json(document)})}}},
                {"rental_id_input", "e4f6a8b0-2c3d-4000-8000-000000000003"},
                {"expected_revision_input", 1}};
  };
  // The accepted rows are the counterpart of the refused ones: the same caller and the same
  // command succeed once the ids belong together, so the refusals are not caused by the rest of
  // the request.
  expectCalls(
      {{"the second's resource for the second's customer", "owner", "apply_my_rental_command",
        create(second, ownResource, ownCustomer, "req-a"), "none"},
       {"the first's resource in the second", "owner", "apply_my_rental_command",
        create(second, firstResource, ownCustomer, "req-b"), "22023"},
       {"the first's customer in the second", "owner", "apply_my_rental_command",
        create(second, ownResource, firstCustomer, "req-c"), "22023"},
       {"both of the first in the second", "owner", "apply_my_rental_command",
        create(second, firstResource, firstCustomer, "req-d"), "22023"},
       {"the documents of the second's resource", "owner", "list_my_rental_options", documents(ownResource),
        "none"},
       {"the documents of the first's resource from the second", "owner", "list_my_rental_options",
        documents(firstResource), "22023"},
       {"a return with the resource's own document", "owner", "apply_my_rental_command",
        giveBack("a5b7c9d1-3e4f-4000-8000-000000000001"), "none"},
       {"a return with another resource's document", "owner", "apply_my_rental_command",
        giveBack("a5b7c9d1-3e4f-4000-8000-000000000092"), "22023"}},
      [&](FakeBackend& backend) {
        // The second organization gets a resource, a document for it and a customer. The document
        // is also the one the first organization's return must not accept, since it belongs to a
        // different resource.
        appendRow(backend, "rental_resources",
                  Json{{"id", ownResource}, {"organizationId", second}, {"label", "Podnośnik koszowy"}});
        appendRow(backend, "rental_documents",
                  Json{{"id", "a5b7c9d1-3e4f-4000-8000-000000000092"},
                       {"resourceId", ownResource},
                       {"label", "Instrukcja podnośnika.pdf"}});
        // A create finds the customer by `service_company_id` and takes its label from "name", so
        // the row needs both.
        appendRow(backend, "customers",
                  Json{{"id", ownCustomer}, {"service_company_id", second}, {"name", "Hotel Bałtyk"}});
      });
}

}  // namespace
}  // namespace talvaris::localbackend
