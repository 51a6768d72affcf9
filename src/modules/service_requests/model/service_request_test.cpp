// The service request's stored texts and its derived variant.
#include "src/modules/service_requests/model/service_request.h"

#include <gtest/gtest.h>

namespace talvaris {
namespace {

TEST(ServiceRequestValues, StoredTextsReadBackExactly) {
  for (auto status :
       {ServiceRequestStatus::newRequest, ServiceRequestStatus::assigned, ServiceRequestStatus::accepted,
        ServiceRequestStatus::inProgress, ServiceRequestStatus::waitingForParts,
        ServiceRequestStatus::completed, ServiceRequestStatus::cancelled}) {
    EXPECT_EQ(serviceRequestStatusFromWire(serviceRequestStatusWire(status)), status);
  }
  EXPECT_EQ(serviceRequestStatusWire(ServiceRequestStatus::newRequest), "new");
  EXPECT_EQ(serviceRequestStatusFromWire("in_progress"), ServiceRequestStatus::inProgress);
  EXPECT_EQ(serviceRequestStatusFromWire("In_progress"), std::nullopt);
  EXPECT_EQ(serviceRequestStatusFromWire("newRequest"), std::nullopt);
  EXPECT_EQ(serviceRequestPriorityFromWire("critical"), ServiceRequestPriority::critical);
  EXPECT_EQ(serviceRequestPriorityFromWire("urgent"), std::nullopt);
  EXPECT_EQ(serviceRequestPriorityWire(ServiceRequestPriority::normal), "normal");
}

TEST(ServiceRequestValues, TheVariantFollowsCustomerAndDevice) {
  struct Case {
    std::optional<std::string> customer, device;
    ServiceRequestVariant variant;
  };
  for (const Case& c : {Case{std::nullopt, std::nullopt, ServiceRequestVariant::internal},
                        Case{"c-1", std::nullopt, ServiceRequestVariant::customerGeneral},
                        Case{std::nullopt, "d-1", ServiceRequestVariant::companyDevice},
                        Case{"c-1", "d-1", ServiceRequestVariant::customerDevice}}) {
    ServiceRequestReadModel request;
    request.id = "r-1";
    request.customerId = c.customer;
    request.deviceId = c.device;
    EXPECT_EQ(request.variant(), c.variant);
  }
  ServiceRequestReadModel request;
  request.id = "r-9";
  request.status = ServiceRequestStatus::inProgress;
  EXPECT_EQ(request.toString(),
            "ServiceRequestReadModel(r-9, ServiceRequestVariant.internal, ServiceRequestStatus.inProgress)");
}

}  // namespace
}  // namespace talvaris
