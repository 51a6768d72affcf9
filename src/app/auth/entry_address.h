// The address the application was started at: the page address in a web deployment, the working folder
// as a file address on the desktop. The entry binds it; pages that read their link (the password reset
// page, Google sign-in) take it from here.
//
//   std::string entry = ref.read(talvaris::appEntryAddressProvider);
#pragma once

#include <string>

#include "kit/state/provider.h"

namespace talvaris {

extern const kit::Provider<std::string> appEntryAddressProvider;

}  // namespace talvaris
