// The organization settings' bindings: the account settings repository over the identity user updater
// (e-mail and password changes go to the backend's user endpoint over the platform's HTTP client, bound
// to the session that started them), and the file budget action offered to a platform owner only.
//
//   overrides.push_back(talvaris::organization_settings::accountSettingsRepositoryBinding(ports.http));
//   overrides.push_back(talvaris::organization_settings::organizationFileBudgetConfigureBinding());
#pragma once

#include <memory>

#include "kit/state/provider.h"

namespace kit::http {
class Client;
}

namespace talvaris::organization_settings {

kit::Override accountSettingsRepositoryBinding(std::shared_ptr<kit::http::Client> http);
// The file budget dialog for the acting platform owner; nothing for anybody else.
kit::Override organizationFileBudgetConfigureBinding();

}  // namespace talvaris::organization_settings
