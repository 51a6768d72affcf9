// Qt Network and QtKeychain behind kit/qt's seam, in the process: for programs that load them at start (the
// tests, the tools) and inside the library that kit/qt/qt_network_library.h loads on first use. Uses Qt and
// the standard library only, so that the library needs nothing of the program that loads it.
//
//   kit::qt::QtHttpClient client(kit::qt::qtNetworkAccess());
//   kit::qt::QtSecretStore secrets(kit::qt::qtKeychainAccess(), "Talvaris");
#pragma once

#include <memory>

#include "kit/qt/qt_network_access.h"

namespace kit::qt {

// A QNetworkAccessManager of its own; replies still open when it goes are deleted with it.
std::shared_ptr<QtNetworkAccess> qtNetworkAccess();

// QtKeychain's jobs (the Secret Service, KWallet, the macOS keychain, Windows' credential store).
std::shared_ptr<QtKeychainAccess> qtKeychainAccess();

}  // namespace kit::qt
