/*
 * Defines the backend client's provider as a port without a default client.
 */
#include "src/core/backend_client_provider.h"

namespace talvaris {

const kit::Provider<std::shared_ptr<kit::backend::Client>> backendClientProvider =
    kit::portProvider<kit::backend::Client>("BackendClient");

}  // namespace talvaris
