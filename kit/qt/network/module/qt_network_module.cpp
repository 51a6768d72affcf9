// The loadable library's entry (kit/qt/qt_network_library.h opens it).
#include "kit/qt/network/qt_network_access.h"

// Returns one static table with the version and the two access factories, through an exported C
// symbol whose unmangled name can be looked up at run time.
extern "C" __attribute__((visibility("default"))) const kit::qt::QtNetworkLibrary* kit_qt_network_library() {
  static const kit::qt::QtNetworkLibrary library{.version = kit::qt::kQtNetworkLibraryVersion,
                                                 .network = &kit::qt::qtNetworkAccess,
                                                 .keychain = &kit::qt::qtKeychainAccess};
  return &library;
}
