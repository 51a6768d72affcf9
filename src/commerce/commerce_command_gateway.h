// CommerceCommandGateway: the one road of the operator's commercial commands. Each command asks the
// backend for a step-up grant bound to the command, target, expected revision and parameters, then runs
// with that grant and a fresh request id (two payment commands in an edge function, the rest in an RPC).
//
//   talvaris::SupabaseCommerceCommandGateway gateway(client);
//   kit::Json reply = co_await gateway.execute("plan.archive", params, planId, revision);
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"

namespace kit::backend {
class Client;
}

namespace talvaris {

class CommerceCommandGateway {
 public:
  virtual ~CommerceCommandGateway() = default;
  // The backend's reply as it came; its refusals reach the caller unchanged.
  virtual kit::Future<kit::Json> execute(std::string command, kit::Json parameters, std::string target,
                                         std::optional<std::int64_t> expectedRevision) = 0;
};

// Commands that run in the financial-action edge function (compared exactly).
bool isFinancialActionCommand(const std::string& command);

class SupabaseCommerceCommandGateway final : public CommerceCommandGateway {
 public:
  using RequestIds = std::function<std::string()>;
  // `requestIds` makes one id per execute (default: random lower-case UUIDs).
  explicit SupabaseCommerceCommandGateway(std::shared_ptr<kit::backend::Client> client,
                                          RequestIds requestIds = {});

  // A backend refusal of the execution is passed on; any other failure of it is repeated once with the
  // same grant and request id, so the backend can tell a repetition from a new command.
  kit::Future<kit::Json> execute(std::string command, kit::Json parameters, std::string target,
                                 std::optional<std::int64_t> expectedRevision) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
  RequestIds requestIds_;
};

}  // namespace talvaris
