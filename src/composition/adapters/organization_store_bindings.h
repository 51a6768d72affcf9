// The overrides that bind the numbering and file budget ports to their backend
// adapters over the application's backend client; the composition root adds them to the root scope.
//
//   kit::ProviderContainer root(talvaris::organizationStoreBindings());
#pragma once

#include <vector>

#include "kit/state/provider.h"

namespace talvaris {

std::vector<kit::Override> organizationStoreBindings();

}  // namespace talvaris
