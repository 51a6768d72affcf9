// The payments section's gateway and proof storage host.
#include "src/modules/platform_admin/data/subscription_payments_ports.h"

#include "kit/backend/client.h"
#include "kit/text/case_mapping.h"
#include "src/commerce/commerce_command_gateway.h"
#include "src/core/backend_client_provider.h"

namespace talvaris::platform_admin {

std::string hostOfAddress(std::string_view address) {
  const std::size_t start = address.find("://");
  std::string_view rest = start == std::string_view::npos ? address : address.substr(start + 3);
  // The path goes first, so that an '@' or ':' inside it is not taken for user data or a port.
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
  // A bracketed IPv6 host has colons of its own and would be cut in the middle.
  if (!rest.starts_with('[')) rest = rest.substr(0, rest.find(':'));
  return kit::text::toLower(std::string(rest));
}

const kit::Provider<std::shared_ptr<CommerceCommandGateway>> subscriptionPaymentsGatewayProvider =
    kit::Provider<std::shared_ptr<CommerceCommandGateway>>([](kit::Ref& ref)
                                                               -> std::shared_ptr<CommerceCommandGateway> {
      return std::make_shared<SupabaseCommerceCommandGateway>(ref.watch(backendClientProvider));
    }).named("subscriptionPaymentsGatewayProvider");

const kit::Provider<std::string> paymentProofStorageHostProvider =
    kit::Provider<std::string>([](kit::Ref& ref) -> std::string {
      return hostOfAddress(ref.watch(backendClientProvider)->url());
    }).named("paymentProofStorageHostProvider");

}  // namespace talvaris::platform_admin
