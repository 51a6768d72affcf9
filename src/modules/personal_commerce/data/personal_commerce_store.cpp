// The personal commerce store over the personal tools adapter.
#include "src/modules/personal_commerce/data/personal_commerce_store.h"

#include "kit/backend/errors.h"

namespace talvaris::personal_commerce {

namespace {

// Puts the store interface in front of the personal tools adapter, passing each call straight
// through and adding no caching, retries or error handling, so results and failures reach the
// caller as the adapter gives them. The factory is the way to obtain one, and it returns no store
// when there is no adapter. The provider starts out empty and has to be overridden before pages
// can use a store. Failed invoice requests are turned into text keys by a separate function that
// works on the exception alone.
class AdapterPersonalCommerceStore final : public PersonalCommerceStore {
 public:
  explicit AdapterPersonalCommerceStore(std::shared_ptr<TalvarisPersonalToolsAdapter> adapter)
      : adapter_(std::move(adapter)) {}

  kit::Future<kit::Json> catalog() override { return adapter_->catalog(); }
  kit::Future<kit::Json> wallet() override { return adapter_->wallet(); }
  kit::Future<std::vector<kit::Json>> orders() override { return adapter_->orders(); }
  kit::Future<std::vector<kit::Json>> subscriptions() override { return adapter_->subscriptions(); }
  kit::Future<std::vector<kit::Json>> history(std::optional<ToolResultId> beforeId) override {
    return adapter_->history(std::move(beforeId));
  }
  kit::Future<kit::Json> historyQuota() override { return adapter_->historyQuota(); }
  kit::Future<kit::Json> orderReceipt(PersonalOrderId orderId) override {
    return adapter_->orderReceipt(std::move(orderId));
  }
  kit::Future<kit::Json> previewOrder(PersonalOrderRequest request) override {
    return adapter_->previewOrder(std::move(request));
  }
  kit::Future<kit::Json> createOrder(PersonalOrderRequest request) override {
    return adapter_->createOrder(std::move(request));
  }
  kit::Future<std::string> checkout(PersonalOrderId orderId) override {
    return adapter_->checkout(std::move(orderId));
  }
  kit::Future<void> cancelRenewal(PersonalContractId contractId, std::int64_t expectedRevision,
                                  std::string requestId) override {
    // The revision and the request id are the caller's; nothing here makes a new id, so a caller
    // that repeats a request decides whether to reuse the old one.
    return adapter_->cancelRenewal(std::move(contractId), expectedRevision, std::move(requestId));
  }
  kit::Future<kit::Json> invoiceContext(PersonalOrderId orderId) override {
    return adapter_->invoiceContext(std::move(orderId));
  }
  kit::Future<kit::Json> requestInvoice(PersonalOrderId orderId, kit::Json params) override {
    return adapter_->requestInvoice(std::move(orderId), std::move(params));
  }
  kit::Future<std::optional<kit::Json>> supportContext(PersonalOrderId orderId) override {
    return adapter_->supportContext(std::move(orderId));
  }
  kit::Future<kit::Json> requestSupport(PersonalOrderId orderId, kit::Json params) override {
    return adapter_->requestSupport(std::move(orderId), std::move(params));
  }
  kit::Future<ToolExportFile> download(ToolResultId resultId, ToolArtifactId artifactId) override {
    return adapter_->download(std::move(resultId), std::move(artifactId));
  }
  std::optional<std::string> toolTitle(std::string_view toolKey, std::string_view language) const override {
    return adapter_->toolTitle(toolKey, language);
  }
  std::shared_ptr<ToolSessionPort> sessionPort() const override { return adapter_->sessionPort(); }

 private:
  // Never null, since the factory checks before constructing; the methods above dereference it
  // without a test. Shared ownership keeps the adapter alive as long as the store.
  std::shared_ptr<TalvarisPersonalToolsAdapter> adapter_;
};

}  // namespace

std::shared_ptr<PersonalCommerceStore> personalCommerceStoreOf(
    std::shared_ptr<TalvarisPersonalToolsAdapter> adapter) {
  // Without this check the caller would get a store that looks usable but dereferences a null
  // adapter on its first call.
  if (!adapter) return nullptr;
  return std::make_shared<AdapterPersonalCommerceStore>(std::move(adapter));
}

const kit::Provider<std::shared_ptr<PersonalCommerceStore>> personalCommerceStoreProvider =
    kit::Provider<std::shared_ptr<PersonalCommerceStore>>([](kit::Ref&) {
      // Readers get a null pointer until an override is in place, so they must test it before
      // calling.
      return std::shared_ptr<PersonalCommerceStore>();
    }).named("personalCommerceStoreProvider");

// The returned views point at string literals, so they stay valid after the exception is gone.
std::string_view invoiceSubmitErrorKey(std::exception_ptr error) {
  try {
    // Rethrowing is how the type inside an exception_ptr is reached. The pointer must hold an
    // exception, because rethrowing a null one is undefined behaviour.
    std::rethrow_exception(error);
  } catch (const kit::backend::BackendError& e) {
    // The code is tested before the messages, so an error with code 40001 is "conflict" whatever
    // its message says.
    if (e.code() == "40001") return "conflict";
    if (e.message() == "invoice.request_locked") return "locked";
    if (e.message() == "invoice.tax_number_required") return "taxRequired";
    if (e.message() == "invoice.email_required") return "emailRequired";
  } catch (...) {
  }
  // Reached both by a backend error that matches none of the tests and by an exception of another
  // type, which the catch-all swallows.
  return "saveFailed";
}

}  // namespace talvaris::personal_commerce
