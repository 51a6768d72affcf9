// The application's lifecycle port (foreground, background), bound by the composition root to the host's;
// none when the host reports no lifecycle (then the application counts as in the foreground).
//
//   std::shared_ptr<kit::AppLifecycle> lifecycle = ref.read(talvaris::appLifecycleProvider);
#pragma once
#include <memory>

#include "kit/state/provider.h"

namespace kit {
class AppLifecycle;
}

namespace talvaris {

extern const kit::Provider<std::shared_ptr<kit::AppLifecycle>> appLifecycleProvider;

}  // namespace talvaris
