// The service-requests area seeds a fake backend that the organization's request store and writer read
// and write through the real client: demo requests of every kind, creates, versioned edits and cancels,
// and the backend's refusals as the writer's failure codes.
#include <gtest/gtest.h>
#include "localbackend/areas/area_test_support.h"

#include <algorithm>
#include <set>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "src/modules/service_requests/service_request_read_store.h"
#include "src/modules/service_requests/service_request_writer.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::localbackend {

namespace {

struct ServiceRequestsAreaWorld : testing::OrganizationContextTestWorld {
  ServiceRequestsAreaWorld() {
    installLocalAreas(*backend, {"accounts", "devices", "service_requests"});
    localbackend::signInOnTheWire(*client, loop, "owner@demo.talvaris.test", "demo-owner-1");
  }
  template <class T>
  T await(kit::Future<T> future) {
    loop.runUntilIdle();
    EXPECT_TRUE(future.hasValue()) << (future.hasError() ? "failed" : "pending");
    return future.value();
  }
  std::vector<ServiceRequestReadModel> list() { return await(store.getForOrganization(org)); }
  OrganizationId org = OrganizationId::require(demo::kOrganizationId);
  SupabaseOrganizationServiceRequestReadStore store{client};
  SupabaseOrganizationServiceRequestWriter writer{client};
};

ServiceRequestWriteFailureCode failureOf(const ServiceRequestWriteResult& result) {
  const auto* failure = std::get_if<ServiceRequestWriteFailure>(&result);
  EXPECT_NE(failure, nullptr);
  return failure ? failure->code : ServiceRequestWriteFailureCode::unavailable;
}

TEST(ServiceRequestsArea, TheDemoRequestsCoverEveryKindAndReadNewestFirst) {
  ServiceRequestsAreaWorld world;
  const std::vector<ServiceRequestReadModel> requests = world.list();
  ASSERT_GE(requests.size(), 8u);
  std::set<ServiceRequestVariant> variants;
  std::set<ServiceRequestStatus> statuses;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    variants.insert(requests[i].variant());
    statuses.insert(requests[i].status);
    if (i > 0) {
      EXPECT_LE(requests[i].createdAt.microsecondsSinceEpoch(),
                requests[i - 1].createdAt.microsecondsSinceEpoch())
          << i;
    }
  }
  EXPECT_EQ(variants.size(), 4u);
  EXPECT_GE(statuses.size(), 5u);
  const auto one =
      world.await(world.store.getByIdForOrganization(world.org, ServiceRequestId::require(requests[0].id)));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->title, requests[0].title);
}

TEST(ServiceRequestsArea, CreateUpdateAndCancelKeepVersionsAndRefuseWhatDoesNotFit) {
  ServiceRequestsAreaWorld world;
  const std::size_t before = world.list().size();
  CreateServiceRequestCommand create{.organizationId = demo::kOrganizationId,
                                     .title = "Kontrola szczelności",
                                     .description = "Coroczna kontrola F-gazów.",
                                     .priority = ServiceRequestPriority::high,
                                     .dueDate = kit::DateTime::local(2026, 3, 2)};
  EXPECT_TRUE(std::holds_alternative<ServiceRequestWriteSuccess>(world.await(world.writer.create(create))));
  std::vector<ServiceRequestReadModel> after = world.list();
  ASSERT_EQ(after.size(), before + 1);
  const auto created = std::find_if(after.begin(), after.end(),
                                    [](const auto& r) { return r.title == "Kontrola szczelności"; });
  ASSERT_NE(created, after.end());
  EXPECT_EQ(created->status, ServiceRequestStatus::newRequest);
  ASSERT_TRUE(created->dueDate);
  EXPECT_EQ(created->dueDate->day(), 2);

  // A device of a customer named without that customer, or in another organization, is refused.
  struct Refusal {
    const char* name;
    CreateServiceRequestCommand command;
    ServiceRequestWriteFailureCode code;
  };
  const std::vector<ServiceRequestReadModel> demo = world.list();
  const auto customerDevice =
      std::find_if(demo.begin(), demo.end(), [](const auto& r) { return r.customerId && r.deviceId; });
  ASSERT_NE(customerDevice, demo.end());
  const std::vector<Refusal> refusals{
      {"a customer's device as a company device",
       {.organizationId = demo::kOrganizationId,
        .deviceId = customerDevice->deviceId,
        .title = "x",
        .description = "y"},
       ServiceRequestWriteFailureCode::invalidCommand},
      {"an unknown customer",
       {.organizationId = demo::kOrganizationId,
        .customerId = "c7a1e3f5-2b4d-4000-8000-000000000999",
        .title = "x",
        .description = "y"},
       ServiceRequestWriteFailureCode::invalidCommand},
      {"another organization",
       {.organizationId = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c99", .title = "x", .description = "y"},
       ServiceRequestWriteFailureCode::denied},
  };
  for (const Refusal& r : refusals)
    EXPECT_EQ(failureOf(world.await(world.writer.create(r.command))), r.code) << r.name;

  UpdateServiceRequestCommand update{.organizationId = demo::kOrganizationId,
                                     .requestId = created->id,
                                     .title = "Kontrola szczelności (F-gazy)",
                                     .description = created->description,
                                     .priority = ServiceRequestPriority::normal,
                                     .expectedUpdatedAt = created->updatedAt};
  EXPECT_TRUE(std::holds_alternative<ServiceRequestWriteSuccess>(world.await(world.writer.update(update))));
  // The same version again: changed meanwhile.
  EXPECT_EQ(failureOf(world.await(world.writer.update(update))), ServiceRequestWriteFailureCode::conflict);

  const auto fresh =
      world.await(world.store.getByIdForOrganization(world.org, ServiceRequestId::require(created->id)));
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->title, "Kontrola szczelności (F-gazy)");
  CancelServiceRequestCommand cancel{.organizationId = demo::kOrganizationId,
                                     .requestId = created->id,
                                     .expectedUpdatedAt = fresh->updatedAt};
  EXPECT_TRUE(std::holds_alternative<ServiceRequestWriteSuccess>(world.await(world.writer.cancel(cancel))));
  const auto cancelled =
      world.await(world.store.getByIdForOrganization(world.org, ServiceRequestId::require(created->id)));
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(cancelled->status, ServiceRequestStatus::cancelled);
  cancel.expectedUpdatedAt = cancelled->updatedAt;
  EXPECT_EQ(failureOf(world.await(world.writer.cancel(cancel))),
            ServiceRequestWriteFailureCode::invalidCommand);
}

}  // namespace
}  // namespace talvaris::localbackend
