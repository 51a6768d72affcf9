// The session's secret store: the OS credential store (QtSecretStore), and an owner-only file where no
// credential service answers.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

namespace kit {
class SecretStore;
}

namespace talvaris::runner {

std::shared_ptr<kit::SecretStore> makeSessionSecretStore(const std::string& service, std::ostream& console);

}  // namespace talvaris::runner
