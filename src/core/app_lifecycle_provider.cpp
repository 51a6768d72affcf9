// The lifecycle port's provider.
#include "src/core/app_lifecycle_provider.h"

#include "kit/os/platform_state.h"

namespace talvaris {

const kit::Provider<std::shared_ptr<kit::AppLifecycle>> appLifecycleProvider([](kit::Ref&) {
  return std::shared_ptr<kit::AppLifecycle>();
});

}  // namespace talvaris
