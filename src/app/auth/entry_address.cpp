// The entry address.
#include "src/app/auth/entry_address.h"

namespace talvaris {

const kit::Provider<std::string> appEntryAddressProvider =
    kit::Provider<std::string>([](kit::Ref&) { return std::string("/"); }).named("appEntryAddressProvider");

}  // namespace talvaris
