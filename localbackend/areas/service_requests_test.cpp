// The service-requests area seeds a fake backend that the organization's request store and writer read
// and write through the real client: demo requests of every kind, creates, versioned edits and cancels,
// and the backend's refusals as the writer's failure codes.
#include <gtest/gtest.h>
#include "kit/json/document.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/area_test_world.h"

#include <algorithm>
#include <set>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/modules/service_requests/data/service_request_read_store.h"
#include "src/modules/service_requests/data/service_request_writer.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::localbackend {

namespace {

// Signs in through the base and seeds accounts and devices beside the requests, since requests
// refer to customers and devices. The store and the writer share the base's client, so a write
// made through one is seen by the next read through the other.
struct ServiceRequestsAreaWorld : SignedInAreaWorld {
  ServiceRequestsAreaWorld() : SignedInAreaWorld({"accounts", "devices", "service_requests"}) {}
  // Reads again on each call, so a list taken before a write and one taken after it can be
  // compared.
  std::vector<service_requests::ServiceRequestReadModel> list() {
    return await(store.getForOrganization(org));
  }
  OrganizationId org = OrganizationId::require(demo::kOrganizationId);
  service_requests::SupabaseOrganizationServiceRequestReadStore store{client};
  service_requests::SupabaseOrganizationServiceRequestWriter writer{client};
};

// A success fails the expectation here without ending the test, so a code must still be returned.
// None of the comparisons in these tests expects unavailable, so a write that wrongly succeeded
// cannot pass as the expected refusal.
WriteOutcome failureOf(const service_requests::ServiceRequestWriteResult& result) {
  const auto* failure = std::get_if<service_requests::ServiceRequestWriteFailure>(&result);
  EXPECT_NE(failure, nullptr);
  return failure ? failure->code : WriteOutcome::unavailable;
}

TEST(ServiceRequestsArea, TheDemoRequestsCoverEveryKindAndReadNewestFirst) {
  ServiceRequestsAreaWorld world;
  const std::vector<service_requests::ServiceRequestReadModel> requests = world.list();
  // An assertion rather than an expectation, because requests[0] is read further down.
  ASSERT_GE(requests.size(), 8u);
  // The sets drop repeats, so their sizes count the distinct kinds and statuses in the seed and
  // not the requests.
  std::set<service_requests::ServiceRequestVariant> variants;
  std::set<service_requests::ServiceRequestStatus> statuses;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    variants.insert(requests[i].variant());
    statuses.insert(requests[i].status);
    if (i > 0) {
      // Equal times are allowed: two requests created in the same microsecond may come in either
      // order. The index is printed to show where the order breaks.
      EXPECT_LE(requests[i].createdAt.microsecondsSinceEpoch(),
                requests[i - 1].createdAt.microsecondsSinceEpoch())
          << i;
    }
  }
  // The number of kinds is exact while the number of statuses is a lower bound: seeding a further
  // status keeps the test passing, but losing a kind breaks it.
  EXPECT_EQ(variants.size(), 4u);
  EXPECT_GE(statuses.size(), 5u);
  // The read by id is a separate path of the store, so it is checked against the row the list
  // returned.
  const auto one = world.await(world.store.getByIdForOrganization(world.org, requests[0].id));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->title, requests[0].title);
}

TEST(ServiceRequestsArea, CreateUpdateAndCancelKeepVersionsAndRefuseWhatDoesNotFit) {
  ServiceRequestsAreaWorld world;
  // The count is taken from the seed and not written as a number, so adding demo requests does not
  // break the test.
  const std::size_t before = world.list().size();
  // Names neither customer nor device, which makes it a request of the organization itself. The
  // status is not part of the command.
  service_requests::CreateServiceRequestCommand create{
      .organizationId = OrganizationId::require(demo::kOrganizationId),
      .title = "Kontrola szczelności",
      .description = "Coroczna kontrola F-gazów.",
      .priority = service_requests::ServiceRequestPriority::high,
      .dueDate = kit::DateTime::local(2026, 3, 2)};
  EXPECT_TRUE(std::holds_alternative<service_requests::ServiceRequestWriteSuccess>(
      world.await(world.writer.create(create))));
  std::vector<service_requests::ServiceRequestReadModel> after = world.list();
  ASSERT_EQ(after.size(), before + 1);
  // The row is found by its title, so no seeded request may carry the same one. The result is an
  // iterator into `after`, which must stay unchanged for as long as `created` is used below.
  const auto created = std::find_if(after.begin(), after.end(),
                                    [](const auto& r) { return r.title == "Kontrola szczelności"; });
  ASSERT_NE(created, after.end());
  EXPECT_EQ(created->status, service_requests::ServiceRequestStatus::newRequest);
  ASSERT_TRUE(created->dueDate);
  // Local midnight of 2 March has to come back as day 2. In a zone ahead of UTC, passing the
  // moment on as a UTC date would give 1 March.
  EXPECT_EQ(created->dueDate->day(), 2);

  // A device of a customer named without that customer, or in another organization, is refused.
  struct Refusal {
    // Printed when a row fails, because the rows share one expectation.
    const char* name;
    service_requests::CreateServiceRequestCommand command;
    WriteOutcome code;
  };
  // The request created above is in this list too, but it has neither customer nor device and so
  // cannot be the one picked next.
  const std::vector<service_requests::ServiceRequestReadModel> demo = world.list();
  // The seed must hold a request with both a customer and a device. Its device then serves as one
  // that belongs to a customer.
  const auto customerDevice =
      std::find_if(demo.begin(), demo.end(), [](const auto& r) { return r.customerId && r.deviceId; });
  ASSERT_NE(customerDevice, demo.end());
  // Title and description are filled in each row, so the refusal comes from the link or the
  // organization and not from a missing text. The first two rows stay inside the signed-in
  // organization and are invalid; the third leaves it and is denied.
  const std::vector<Refusal> refusals{
      {"a customer's device as a company device",
       {.organizationId = OrganizationId::require(demo::kOrganizationId),
        .deviceId = customerDevice->deviceId,
        .title = "x",
        .description = "y"},
       WriteOutcome::invalid},
      {"an unknown customer",
       {.organizationId = OrganizationId::require(demo::kOrganizationId),
        .customerId = CustomerId::require("c7a1e3f5-2b4d-4000-8000-000000000999"),
        .title = "x",
        .description = "y"},
       WriteOutcome::invalid},
      {"another organization",
       {.organizationId = OrganizationId::require("5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c99"),
        .title = "x",
        .description = "y"},
       WriteOutcome::denied},
  };
  // An expectation, so the rows after a failing one still run.
  for (const Refusal& r : refusals)
    EXPECT_EQ(failureOf(world.await(world.writer.create(r.command))), r.code) << r.name;

  // Carries the version read after the create. The title changes and the priority goes from high
  // to normal, while the description is sent back as it was read.
  service_requests::UpdateServiceRequestCommand update{
      .organizationId = OrganizationId::require(demo::kOrganizationId),
      .requestId = created->id,
      .title = "Kontrola szczelności (F-gazy)",
      .description = created->description,
      .priority = service_requests::ServiceRequestPriority::normal,
      .expectedUpdatedAt = created->updatedAt};
  EXPECT_TRUE(std::holds_alternative<service_requests::ServiceRequestWriteSuccess>(
      world.await(world.writer.update(update))));
  // The same version again: changed meanwhile.
  EXPECT_EQ(failureOf(world.await(world.writer.update(update))), WriteOutcome::conflict);

  // The update moved the version on, so `created` is out of date. The cancel below needs the
  // version of this new read.
  const auto fresh = world.await(world.store.getByIdForOrganization(world.org, created->id));
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->title, "Kontrola szczelności (F-gazy)");
  service_requests::CancelServiceRequestCommand cancel{
      .organizationId = OrganizationId::require(demo::kOrganizationId),
      .requestId = created->id,
      .expectedUpdatedAt = fresh->updatedAt};
  EXPECT_TRUE(std::holds_alternative<service_requests::ServiceRequestWriteSuccess>(
      world.await(world.writer.cancel(cancel))));
  const auto cancelled = world.await(world.store.getByIdForOrganization(world.org, created->id));
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(cancelled->status, service_requests::ServiceRequestStatus::cancelled);
  // Sends the current version, so the refusal comes from the request being cancelled already:
  // invalid, where an old version would give a conflict.
  cancel.expectedUpdatedAt = cancelled->updatedAt;
  EXPECT_EQ(failureOf(world.await(world.writer.cancel(cancel))), WriteOutcome::invalid);
}

// Calls the backend's functions by name and compares their raw error codes, below the writer that
// turns them into outcomes. Each row gives a label, who calls, the function, its parameters and
// the expected code, with "none" for a call that is accepted.
TEST(ServiceRequestsArea, TheCallsRefuseWhomTheyMust) {
  // Rows and ids looked up in the seed, so that the cases below do not repeat seeded ids.
  struct Seeded {
    kit::Json open, completed, cancelled;
    std::string customer, customerDevice, otherCustomersDevice, companyDevice;
  };
  const Seeded seeded = lookUpSeeded([](const kit::backend::testing::FakeBackend& backend) {
    // Takes the first match, so the seed must keep at least one new, one completed and one
    // cancelled request.
    auto withStatus = [&](const char* status) {
      return selectRows(backend, "service_requests",
                        [&](const kit::Json& row) { return textOf(row, "status") == status; })
          .front();
    };
    Seeded found;
    found.open = withStatus("new");
    found.completed = withStatus("completed");
    found.cancelled = withStatus("cancelled");
    // The first device with a customer decides which customer the cases use; the next two lookups
    // are made relative to it.
    const kit::Json device = selectRows(backend, "devices", [](const kit::Json& row) {
                               return !textOf(row, "customer_id").empty();
                             }).front();
    found.customer = textOf(device, "customer_id");
    found.customerDevice = textOf(device, "id");
    // Needs a second customer with a device in the seed, or there is nothing to try against the
    // first customer.
    found.otherCustomersDevice = firstIdOf(backend, "devices", [&](const kit::Json& row) {
      return !textOf(row, "customer_id").empty() && textOf(row, "customer_id") != found.customer;
    });
    found.companyDevice = firstIdOf(backend, "devices",
                                    [](const kit::Json& row) { return textOf(row, "customer_id").empty(); });
    return found;
  });
  // Parameters shared by the cases. A null customer, device or due date stands for one that is not
  // given.
  auto fields = [&](const char* priority, kit::Json customer, kit::Json device, kit::Json due) {
    return kit::Json{{"organization_id_input", demo::kOrganizationId},
                     {"title_input", "Przegląd"},
                     {"description_input", "Coroczny."},
                     {"priority_input", priority},
                     {"customer_id_input", customer},
                     {"device_id_input", device},
                     {"due_date_input", due}};
  };
  // Parameters for a change to an existing request. It sends the request's own customer and device
  // back, so a refusal is not caused by a link that does not fit. The cancel cases use the same
  // set.
  auto change = [&](const kit::Json& request, const std::string& expected) {
    kit::JsonObjectBuilder params(
        fields("normal", request["customer_id"], request["device_id"], kit::Json()));
    params.set("request_id_input", request["id"]);
    params.set("expected_updated_at_input", expected);
    return params.build();
  };
  const kit::Json none;
  const kit::Json customer(seeded.customer);
  const char* kCreate = "create_service_request_for_organization";
  const char* kUpdate = "update_service_request_for_organization";
  const char* kCancel = "cancel_service_request_for_organization";
  // The version of the open request, sent by both the accepted update and the accepted cancel.
  const std::string openAt = textOf(seeded.open, "updated_at");
  // 22023 stands for a value that does not fit, 42501 for a missing right, P0002 for a row that is
  // not found and 40001 for an outdated version. The completed and cancelled requests are sent
  // with their own current versions, so they are refused for their status and not as conflicts.
  expectCalls({
      {"an unknown priority", "owner", kCreate, fields("urgent", none, none, none), "22023"},
      {"an unknown customer", "owner", kCreate,
       fields("normal", kit::Json("c7a1e3f5-2b4d-4f6a-8c0e-00000000dead"), none, none), "22023"},
      {"an unknown device", "owner", kCreate,
       fields("normal", none, kit::Json("a3b5c7d9-e1f3-4000-8000-00000000dead"), none), "22023"},
      {"another customer's device", "owner", kCreate,
       fields("normal", customer, kit::Json(seeded.otherCustomersDevice), none), "22023"},
      {"a customer's device for no customer", "owner", kCreate,
       fields("normal", none, kit::Json(seeded.customerDevice), none), "22023"},
      {"a due date that is no day", "owner", kCreate, fields("normal", none, none, kit::Json("soon")),
       "22023"},
      {"the customer's device", "owner", kCreate,
       fields("high", customer, kit::Json(seeded.customerDevice), kit::Json("2027-01-05")), "none"},
      {"the organization's own device", "member", kCreate,
       fields("low", none, kit::Json(seeded.companyDevice), none), "none"},
      {"a portal member", "portal", kCreate, fields("normal", none, none, none), "42501"},
      {"an update of an unknown request", "owner", kUpdate,
       change(withColumn(seeded.open, "id", kit::Json("00000000-0000-4000-8000-00000000dead")), openAt),
       "P0002"},
      {"an update against a version before", "owner", kUpdate,
       change(seeded.open, "2020-01-01T00:00:00.000Z"), "40001"},
      {"an update of a completed request", "owner", kUpdate,
       change(seeded.completed, textOf(seeded.completed, "updated_at")), "22023"},
      {"an update", "owner", kUpdate, change(seeded.open, openAt), "none"},
      {"cancelling a cancelled request", "owner", kCancel,
       change(seeded.cancelled, textOf(seeded.cancelled, "updated_at")), "22023"},
      {"cancelling", "owner", kCancel, change(seeded.open, openAt), "none"},
      {"the records: a portal member", "portal", "get_service_requests_customer_records",
       kit::Json{{"organization_id_input", demo::kOrganizationId}, {"customer_id_input", seeded.customer}},
       "42501"},
      {"the records: the organization's customer", "member", "get_service_requests_customer_records",
       kit::Json{{"organization_id_input", demo::kOrganizationId}, {"customer_id_input", seeded.customer}},
       "none"},
      {"the records: another organization's customer", "owner", "get_service_requests_customer_records",
       kit::Json{{"organization_id_input", demo::kSecondOrganizationId},
                 {"customer_id_input", seeded.customer}},
       "22023"},
  });
  // Run after the member's grants are cut down to viewing. The member's create was accepted in the
  // table above, and the update and cancel carry a current version, so 42501 here can only come
  // from the missing right.
  expectCalls(
      {
          {"creating without the right", "member", kCreate, fields("normal", none, none, none), "42501"},
          {"updating without the right", "member", kUpdate, change(seeded.open, openAt), "42501"},
          {"cancelling without the right", "member", kCancel, change(seeded.open, openAt), "42501"},
      },
      leaveTheMemberViewGrantsOnly);
}

}  // namespace
}  // namespace talvaris::localbackend
