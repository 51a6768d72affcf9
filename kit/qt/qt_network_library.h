// Qt Network and QtKeychain loaded on first use, from the library the build puts beside the executable
// (kit/qt/network/module): a start that sends no request and keeps no secret loads neither, nor the Kerberos
// and proxy libraries that come with Qt Network (a millisecond and more and over a MB at every start).
//
//   kit::qt::QtHttpClient client(kit::qt::loadedNetworkAccess());
//   kit::qt::QtSecretStore secrets(kit::qt::loadedKeychainAccess(), "Talvaris");
#pragma once

#include <memory>
#include <string>

#include "kit/qt/qt_network_access.h"

namespace kit::qt {

// The library beside the running executable (needs a QCoreApplication).
std::string networkLibraryBesideExecutable();

// Opens the library at `path` once per process and hands out its entry; a kit::StateError saying why
// when it cannot be opened, has no entry or was built with other headers (every later call says the same).
const QtNetworkLibrary& openNetworkLibrary(const std::string& path);

// Requests through the library, opened at the first request; when it cannot be opened, each request fails
// with an HttpError of kind network that says why.
std::shared_ptr<QtNetworkAccess> loadedNetworkAccess(std::string path = networkLibraryBesideExecutable());

// The credential store through the library, opened at the first use; when it cannot be opened, the store
// counts as unreachable (a QtSecretStore then keeps secrets in memory and says why).
std::shared_ptr<QtKeychainAccess> loadedKeychainAccess(std::string path = networkLibraryBesideExecutable());

}  // namespace kit::qt
