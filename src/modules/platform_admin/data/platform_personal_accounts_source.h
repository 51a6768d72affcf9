// The personal accounts of the platform for the operator: the port, its adapter over the RPC
// list_platform_personal_accounts and the provider binding it to the run's backend client.
//
//   std::vector<PlatformPersonalAccount> accounts =
//       co_await ref.read(platformPersonalAccountsSourceProvider)->listAccounts();
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"
#include "src/modules/platform_admin/model/platform_personal_account.h"

namespace kit::backend {
class Client;
}

namespace talvaris::platform_admin {

// One row: "id" and "created_at" (ISO-8601) required; the names and e-mail trimmed, absent as empty;
// "is_active" true only as the JSON true. A kit::FormatError naming `context` otherwise.
PlatformPersonalAccount platformPersonalAccountFromJson(const kit::Json& row, std::string_view context);

class PlatformPersonalAccountsSource {
 public:
  virtual ~PlatformPersonalAccountsSource() = default;
  // In the reply's order.
  virtual kit::Future<std::vector<PlatformPersonalAccount>> listAccounts() = 0;
};

class SupabasePlatformPersonalAccountsSource final : public PlatformPersonalAccountsSource {
 public:
  explicit SupabasePlatformPersonalAccountsSource(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  // A reply that is not a list is kit::FormatError "Nieprawidłowa odpowiedź listy kont."; a row that is
  // not an object, or one the reader refuses, fails the whole read.
  kit::Future<std::vector<PlatformPersonalAccount>> listAccounts() override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

// A SupabasePlatformPersonalAccountsSource over backendClientProvider.
extern const kit::Provider<std::shared_ptr<PlatformPersonalAccountsSource>>
    platformPersonalAccountsSourceProvider;

}  // namespace talvaris::platform_admin
