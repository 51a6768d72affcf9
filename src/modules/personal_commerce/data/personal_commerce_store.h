// PersonalCommerceStore: what the personal commerce panel and its dialogs ask of the backend (catalogue,
// wallet, orders, recurring purchases, result history, previews and orders, checkout, renewal cancellation,
// invoice and support requests, downloads), and its adapter over the personal tools adapter.
//
//   auto store = talvaris::personal_commerce::personalCommerceStoreOf(adapter);
//   kit::Json wallet = co_await store->wallet();
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"
#include "src/tools/platform/sdk/tool_files.h"
#include "src/tools/platform/sdk/tool_ids.h"

namespace talvaris {
class ToolSessionPort;
}  // namespace talvaris

namespace talvaris::personal_commerce {

class PersonalCommerceStore {
 public:
  virtual ~PersonalCommerceStore() = default;
  virtual kit::Future<kit::Json> catalog() = 0;
  virtual kit::Future<kit::Json> wallet() = 0;
  virtual kit::Future<std::vector<kit::Json>> orders() = 0;
  virtual kit::Future<std::vector<kit::Json>> subscriptions() = 0;
  virtual kit::Future<std::vector<kit::Json>> history(std::optional<ToolResultId> beforeId) = 0;
  virtual kit::Future<kit::Json> historyQuota() = 0;
  virtual kit::Future<kit::Json> orderReceipt(PersonalOrderId orderId) = 0;
  virtual kit::Future<kit::Json> previewOrder(PersonalOrderRequest request) = 0;
  virtual kit::Future<kit::Json> createOrder(PersonalOrderRequest request) = 0;
  virtual kit::Future<std::string> checkout(PersonalOrderId orderId) = 0;
  virtual kit::Future<void> cancelRenewal(PersonalContractId contractId, std::int64_t expectedRevision,
                                          std::string requestId) = 0;
  virtual kit::Future<kit::Json> invoiceContext(PersonalOrderId orderId) = 0;
  virtual kit::Future<kit::Json> requestInvoice(PersonalOrderId orderId, kit::Json params) = 0;
  virtual kit::Future<std::optional<kit::Json>> supportContext(PersonalOrderId orderId) = 0;
  virtual kit::Future<kit::Json> requestSupport(PersonalOrderId orderId, kit::Json params) = 0;
  virtual kit::Future<ToolExportFile> download(ToolResultId resultId, ToolArtifactId artifactId) = 0;
  // None for a tool this store does not know (the panel shows its "product" text).
  virtual std::optional<std::string> toolTitle(std::string_view toolKey, std::string_view language) const = 0;
  // The session the calls are bound to.
  virtual std::shared_ptr<ToolSessionPort> sessionPort() const = 0;
};

// Each operation one call of the adapter's.
std::shared_ptr<PersonalCommerceStore> personalCommerceStoreOf(
    std::shared_ptr<TalvarisPersonalToolsAdapter> adapter);

// The store of the running app: none until the module's entry binds it (no adapter: none).
extern const kit::Provider<std::shared_ptr<PersonalCommerceStore>> personalCommerceStoreProvider;

// The error text key of a failed invoice submit: "conflict" (40001), "locked", "taxRequired",
// "emailRequired" (by the refusal's message), else "saveFailed".
std::string_view invoiceSubmitErrorKey(std::exception_ptr error);

}  // namespace talvaris::personal_commerce
