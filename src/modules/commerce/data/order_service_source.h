// OrderServiceSource: the after-sale services of one organization order (the invoice context and request,
// the support state and request), every call carrying `subject_input` "organization" and the order id
// before the dialog's own values; with its backend adapter.
//
//   auto source = ref.read(talvaris::commerce::orderServiceSourceProvider);
//   kit::Json context = co_await source->invoiceContext(orderId);
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"
#include "src/commerce/commerce_ids.h"

namespace kit::backend {
class Client;
}

namespace talvaris::commerce {

class OrderServiceSource {
 public:
  virtual ~OrderServiceSource() = default;
  // A reply that is not an object is a kit::FormatError; refusals reach the caller unchanged.
  virtual kit::Future<kit::Json> invoiceContext(SubscriptionOrderId orderId) = 0;
  virtual kit::Future<void> requestInvoice(SubscriptionOrderId orderId, kit::Json values) = 0;
  // None when the backend holds no support request for the order yet.
  virtual kit::Future<std::optional<kit::Json>> supportState(SubscriptionOrderId orderId) = 0;
  virtual kit::Future<void> requestSupport(SubscriptionOrderId orderId, kit::Json values) = 0;
};

class SupabaseOrderServiceSource final : public OrderServiceSource {
 public:
  explicit SupabaseOrderServiceSource(std::shared_ptr<kit::backend::Client> client);
  kit::Future<kit::Json> invoiceContext(SubscriptionOrderId orderId) override;
  kit::Future<void> requestInvoice(SubscriptionOrderId orderId, kit::Json values) override;
  kit::Future<std::optional<kit::Json>> supportState(SubscriptionOrderId orderId) override;
  kit::Future<void> requestSupport(SubscriptionOrderId orderId, kit::Json values) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

// The base parameters and then `values` (whose keys never replace the base ones).
kit::Json orderServiceParameters(const SubscriptionOrderId& orderId, const kit::Json& values);

// A SupabaseOrderServiceSource over backendClientProvider.
extern const kit::Provider<std::shared_ptr<OrderServiceSource>> orderServiceSourceProvider;

}  // namespace talvaris::commerce
