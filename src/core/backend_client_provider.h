// backendClientProvider: the backend client that start-up initialised; the composition root binds it.
//
//   std::shared_ptr<kit::backend::Client> client = ref.read(talvaris::backendClientProvider);
#pragma once
#include <memory>

#include "kit/state/provider.h"

namespace kit::backend {
class Client;
}

namespace talvaris {

// Read without a binding it fails with "BackendClient requires a product composition override.".
extern const kit::Provider<std::shared_ptr<kit::backend::Client>> backendClientProvider;

}  // namespace talvaris
