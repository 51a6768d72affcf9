// The service request's stored texts and its derived variant.
#include "src/modules/service_requests/model/service_request.h"

#include <gtest/gtest.h>

namespace talvaris::service_requests {
namespace {

// Pins the exact texts that statuses and priorities are stored as, and checks that a request's
// variant comes from which of its two optional ids are set. The first test goes both ways through
// the Wire and FromWire functions. The second builds read models and asks them for variant() and
// toString().
TEST(ServiceRequestValues, StoredTextsReadBackExactly) {
  for (auto status :
       {ServiceRequestStatus::newRequest, ServiceRequestStatus::assigned, ServiceRequestStatus::accepted,
        ServiceRequestStatus::inProgress, ServiceRequestStatus::waitingForParts,
        ServiceRequestStatus::completed, ServiceRequestStatus::cancelled}) {
    // FromWire gives an optional, so a text that cannot be read back yields nullopt and fails the
    // comparison too. The list above is written by hand: a new status is covered only once it is
    // added there.
    EXPECT_EQ(serviceRequestStatusFromWire(serviceRequestStatusWire(status)), status);
  }
  EXPECT_EQ(serviceRequestStatusWire(ServiceRequestStatus::newRequest), "new");
  EXPECT_EQ(serviceRequestStatusFromWire("in_progress"), ServiceRequestStatus::inProgress);
  // Matching is case-sensitive, and the enumerator's name is not accepted as a stored text:
  // newRequest is stored as "new", so "newRequest" reads as nullopt.
  EXPECT_EQ(serviceRequestStatusFromWire("In_progress"), std::nullopt);
  EXPECT_EQ(serviceRequestStatusFromWire("newRequest"), std::nullopt);
  EXPECT_EQ(serviceRequestPriorityFromWire("critical"), ServiceRequestPriority::critical);
  EXPECT_EQ(serviceRequestPriorityFromWire("urgent"), std::nullopt);
  EXPECT_EQ(serviceRequestPriorityWire(ServiceRequestPriority::normal), "normal");
}

TEST(ServiceRequestValues, TheVariantFollowsCustomerAndDevice) {
  struct Case {
    std::optional<CustomerId> customer;
    std::optional<DeviceId> device;
    ServiceRequestVariant variant;
  };
  const std::optional<CustomerId> customer = CustomerId::from("c-1");
  const std::optional<DeviceId> device = DeviceId::from("d-1");
  // The four cases are the full table of customer set or unset against device set or unset.
  for (const Case& c : {Case{std::nullopt, std::nullopt, ServiceRequestVariant::internal},
                        Case{customer, std::nullopt, ServiceRequestVariant::customerGeneral},
                        Case{std::nullopt, device, ServiceRequestVariant::companyDevice},
                        Case{customer, device, ServiceRequestVariant::customerDevice}}) {
    ServiceRequestReadModel request{.id = ServiceRequestId::require("r-1"),
                                    .organizationId = OrganizationId::require("org-1"),
                                    .customerId = c.customer,
                                    .deviceId = c.device};
    EXPECT_EQ(request.variant(), c.variant);
  }
  ServiceRequestReadModel request{.id = ServiceRequestId::require("r-9"),
                                  .organizationId = OrganizationId::require("org-1")};
  // toString() prints the enumerator's name, inProgress, and not the stored text "in_progress".
  request.status = ServiceRequestStatus::inProgress;
  EXPECT_EQ(request.toString(),
            "ServiceRequestReadModel(r-9, ServiceRequestVariant.internal, ServiceRequestStatus.inProgress)");
}

}  // namespace
}  // namespace talvaris::service_requests
