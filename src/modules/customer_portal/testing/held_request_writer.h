// A customer's service-request writer for the portal's tests: every create waits until the test completes
// it, and the commands sent are kept.
#pragma once

#include <deque>
#include <vector>

#include "kit/async/completer.h"
#include "src/modules/customer_portal/data/portal_service_request_ports.h"

namespace talvaris::customer_portal::testing {

struct HeldRequestWriter final : CustomerServiceRequestWriter {
  mutable std::vector<CreateCustomerServiceRequestCommand> sent;
  mutable std::deque<kit::Completer<service_requests::ServiceRequestWriteResult>> held;
  kit::Future<service_requests::ServiceRequestWriteResult> create(
      CreateCustomerServiceRequestCommand command) const override {
    sent.push_back(std::move(command));
    held.emplace_back();
    return held.back().future();
  }
};

}  // namespace talvaris::customer_portal::testing
