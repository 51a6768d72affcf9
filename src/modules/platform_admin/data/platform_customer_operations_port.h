// The operator's customer operations over the backend: the one read of every case and the status change
// of one case, behind a port the screens read through platformCustomerOperationsPortProvider.
//
//   std::shared_ptr<PlatformCustomerOperationsPort> port = ref.read(platformCustomerOperationsPortProvider);
//   kit::Json reply = co_await port->readOperations();
//   CustomerCaseUpdate change{.caseId = "c-1", .expectedRevision = kit::Json(3), .workflow = "closed",
//                             .note = "Zamknięte", .requestId = newOperationRequestId()};
//   co_await port->updateCase(std::move(change));
#pragma once

#include <memory>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"

namespace kit::backend {
class Client;
}

namespace talvaris::platform_admin {

struct CustomerCaseUpdate {
  std::string caseId;
  kit::Json expectedRevision;  // the case's revision as read
  std::string workflow;
  std::string note;  // trimmed
  std::string requestId;
};

class PlatformCustomerOperationsPort {
 public:
  virtual ~PlatformCustomerOperationsPort() = default;
  // The reply object of every case; a reply of another kind is a kit::FormatError.
  virtual kit::Future<kit::Json> readOperations() = 0;
  // The reply is not read; any failure passes unchanged.
  virtual kit::Future<void> updateCase(CustomerCaseUpdate update) = 0;
};

// Over the RPCs get_platform_customer_operations and update_platform_customer_case.
class SupabasePlatformCustomerOperations final : public PlatformCustomerOperationsPort {
 public:
  explicit SupabasePlatformCustomerOperations(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<kit::Json> readOperations() override;
  kit::Future<void> updateCase(CustomerCaseUpdate update) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

// A SupabasePlatformCustomerOperations over backendClientProvider.
extern const kit::Provider<std::shared_ptr<PlatformCustomerOperationsPort>>
    platformCustomerOperationsPortProvider;

}  // namespace talvaris::platform_admin
