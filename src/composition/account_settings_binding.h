// The account settings repository bound to the identity user updater: e-mail and password changes go
// to the backend's user endpoint over the platform's HTTP client, bound to the session that started them.
//
//   overrides.push_back(talvaris::accountSettingsRepositoryBinding(ports.http));
#pragma once

#include <memory>

#include "kit/state/provider.h"

namespace kit::http {
class Client;
}

namespace talvaris {

kit::Override accountSettingsRepositoryBinding(std::shared_ptr<kit::http::Client> http);

}  // namespace talvaris
