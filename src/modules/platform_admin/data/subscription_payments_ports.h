// What the payments section reaches the backend through: the commerce command gateway of its payment
// commands and the host that stores transfer proofs.
//
//   std::shared_ptr<CommerceCommandGateway> gateway = ref.read(subscriptionPaymentsGatewayProvider);
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kit/state/provider.h"

namespace talvaris {
class CommerceCommandGateway;
}

namespace talvaris::platform_admin {

// SupabaseCommerceCommandGateway over the run's backend client.
extern const kit::Provider<std::shared_ptr<CommerceCommandGateway>> subscriptionPaymentsGatewayProvider;
// The backend's own host, lower-case (its storage signs the proofs' addresses). A proof address
// elsewhere is never opened.
extern const kit::Provider<std::string> paymentProofStorageHostProvider;

// The host of a configured address ("https://abc.supabase.co" -> "abc.supabase.co"), lower-case.
std::string hostOfAddress(std::string_view address);

}  // namespace talvaris::platform_admin
