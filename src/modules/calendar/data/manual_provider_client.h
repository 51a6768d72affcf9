// The client of the backend's "manual-providers" edge function, through which an organization's owner
// connects Autenti (e-signature) and Outlook (one Exchange mailbox) with typed API credentials and then
// only names actions. A reply object carrying a text "code" is a failure even with a success status; an
// error reply gives its body's "code", else "MANUAL_UNAVAILABLE"; a reply that is not an object is a
// kit::FormatError. The credentials travel once, in "connect"'s "input", and the caller wipes them after.
//
//   kit::Future<kit::Json> reply = client->call(organizationId, ManualProviderKind::outlook, "status", {});
//   kit::Json status = co_await std::move(reply);
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <vector>
#include "src/core/ids.h"

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"

namespace kit::backend {
class Client;
}  // namespace kit::backend

namespace talvaris::calendar {

enum class ManualProviderKind { autenti, outlook };

// "autenti" or "outlook": the wire value and the text key of the provider's name.
std::string_view manualProviderKindName(ManualProviderKind kind);

class ManualProviderFailure : public std::runtime_error {
 public:
  explicit ManualProviderFailure(std::string code) : std::runtime_error(code), code_(std::move(code)) {}
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

inline constexpr const char* kManualUnavailable = "MANUAL_UNAVAILABLE";

// The action's further fields in the order they are sent.
using ManualProviderFields = std::vector<std::pair<std::string, kit::Json>>;

class ManualProviderClient {
 public:
  virtual ~ManualProviderClient() = default;
  // The reply object of `action` (a copy).
  virtual kit::Future<kit::Json> call(OrganizationId organizationId, ManualProviderKind kind,
                                      std::string action, ManualProviderFields fields) = 0;
};

class SupabaseManualProviderClient final : public ManualProviderClient {
 public:
  explicit SupabaseManualProviderClient(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<kit::Json> call(OrganizationId organizationId, ManualProviderKind kind, std::string action,
                              ManualProviderFields fields) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

// Overwrites the text's bytes before it is released (typed secrets).
void wipeSecretText(std::string& text);

// Over the application's backend client; no override needed.
extern const kit::Provider<std::shared_ptr<ManualProviderClient>> manualProviderClientProvider;

}  // namespace talvaris::calendar
