// ServiceHistoryRepository: a device's history from the table `service_history_entries`, newest first.
//
//   talvaris::ServiceHistoryRepository history(client);
//   auto entries = co_await history.getForDevice("d-1");  // StateError for an unknown event type
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"
#include "src/modules/service_history/model/service_history_entry.h"

namespace kit::backend {
class Client;
}

namespace talvaris::service_history {

class ServiceHistoryRepository {
 public:
  explicit ServiceHistoryRepository(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}

  kit::Future<std::vector<ServiceHistoryEntry>> getForDevice(DeviceId deviceId) const;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

// One instance per provider scope over the bound backend client; without its binding it fails as that port
// does.
extern const kit::Provider<std::shared_ptr<const ServiceHistoryRepository>> serviceHistoryRepositoryProvider;

}  // namespace talvaris::service_history
