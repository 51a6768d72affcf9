// A scripted personal commerce store for the panel's tests: each operation answers from a settable
// function (by default a fixed demo reply) and every call is recorded by name.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/modules/personal_commerce/data/personal_commerce_store.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"

namespace talvaris::personal_commerce::testing {

// Stands in for the commerce store in tests by recording each operation and answering it from
// memory. Most operations call a public function field that a test can replace before or between
// calls, while the invoice, support and download operations give fixed answers. The static helpers
// build such functions from a value, a list or an error. Calls land in one list in the order they
// were made, and operations with richer arguments also keep those in lists of their own. The
// replies that are set by default are finished futures, so nothing waits unless a test supplies a
// pending one.
class ScriptedCommerceStore final : public PersonalCommerceStore {
 public:
  using Reply = std::function<kit::Future<kit::Json>()>;
  using ListReply = std::function<kit::Future<std::vector<kit::Json>>()>;

  // The JSON is held by the returned function, so the same reply can be given any number of times.
  static Reply value(kit::Json json) {
    return [json] { return kit::Future<kit::Json>::ready(json); };
  }
  static ListReply rows(std::vector<kit::Json> list) {
    return [list] { return kit::Future<std::vector<kit::Json>>::ready(list); };
  }
  // T has to be the result type of the reply being replaced: failing<kit::Json>(error) fits
  // walletReply, and failing<std::vector<kit::Json>>(error) fits ordersReply.
  template <class T>
  static std::function<kit::Future<T>()> failing(std::exception_ptr error) {
    return [error] { return kit::Future<T>::failed(error); };
  }

  // The comma operator runs note first and returns the reply, so the call is recorded even if the
  // reply function throws.
  kit::Future<kit::Json> catalog() override { return note("catalog"), catalogReply(); }
  kit::Future<kit::Json> wallet() override { return note("wallet"), walletReply(); }
  kit::Future<std::vector<kit::Json>> orders() override { return note("orders"), ordersReply(); }
  kit::Future<std::vector<kit::Json>> subscriptions() override {
    return note("subscriptions"), subscriptionsReply();
  }
  kit::Future<std::vector<kit::Json>> history(std::optional<ToolResultId> beforeId) override {
    // An absent id is stored as empty text, which marks a request for the first page: a first page
    // followed by one before "r7" leaves "" and "r7".
    historyCalls.push_back(beforeId ? beforeId->value() : "");
    note("history");
    return historyReply(beforeId);
  }
  kit::Future<kit::Json> historyQuota() override { return note("historyQuota"), quotaReply(); }
  kit::Future<kit::Json> orderReceipt(PersonalOrderId orderId) override {
    note("orderReceipt " + orderId.value());
    return receiptReply(orderId);
  }
  kit::Future<kit::Json> previewOrder(PersonalOrderRequest request) override {
    // The request is kept before the reply function runs, so a test can inspect it even when the
    // reply fails.
    previews.push_back(request);
    note("previewOrder");
    return previewReply(request);
  }
  kit::Future<kit::Json> createOrder(PersonalOrderRequest request) override {
    creates.push_back(request);
    note("createOrder");
    return createReply(request);
  }
  kit::Future<std::string> checkout(PersonalOrderId orderId) override {
    note("checkout " + orderId.value());
    return checkoutReply(orderId);
  }
  kit::Future<void> cancelRenewal(PersonalContractId contractId, std::int64_t expectedRevision,
                                  std::string requestId) override {
    // Each cancellation is stored as three texts: contract id, expected revision and request id.
    // Revision 3 is therefore compared as "3".
    cancels.push_back({contractId.value(), std::to_string(expectedRevision), requestId});
    note("cancelRenewal");
    return cancelReply();
  }
  kit::Future<kit::Json> invoiceContext(PersonalOrderId orderId) override {
    note("invoiceContext " + orderId.value());
    return kit::Future<kit::Json>::ready(kit::Json::object());
  }
  kit::Future<kit::Json> requestInvoice(PersonalOrderId orderId, kit::Json) override {
    note("requestInvoice " + orderId.value());
    return kit::Future<kit::Json>::ready(kit::Json::object());
  }
  kit::Future<std::optional<kit::Json>> supportContext(PersonalOrderId orderId) override {
    note("supportContext " + orderId.value());
    // No stored support request, which is a valid answer and not a failure.
    return kit::Future<std::optional<kit::Json>>::ready(std::nullopt);
  }
  kit::Future<kit::Json> requestSupport(PersonalOrderId orderId, kit::Json) override {
    note("requestSupport " + orderId.value());
    return kit::Future<kit::Json>::ready(kit::Json::object());
  }
  kit::Future<ToolExportFile> download(ToolResultId resultId, ToolArtifactId artifactId) override {
    note("download " + resultId.value() + " " + artifactId.value());
    // The file is the two-byte JSON object {} named after the artifact, so "a1" downloads as
    // "a1.json".
    return kit::Future<ToolExportFile>::ready(ToolExportFile(
        std::vector<std::uint8_t>{'{', '}'}, "application/json", artifactId.value() + ".json"));
  }
  std::optional<std::string> toolTitle(std::string_view toolKey, std::string_view) const override {
    if (toolKey == "demo_text_report") return "Text report";
    return std::nullopt;
  }
  std::shared_ptr<ToolSessionPort> sessionPort() const override { return session; }

  // Counts the calls that start with the prefix, so arguments can be left out: "checkout" matches
  // "checkout o1". Names that share a beginning are counted together, and "history" also counts
  // "historyQuota".
  int count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& call : calls) n += call.rfind(prefix, 0) == 0;
    return n;
  }

  // The same object that sessionPort() returns, so a test can drive the session the panel sees.
  std::shared_ptr<talvaris::testing::ManualToolSessionPort> session =
      std::make_shared<talvaris::testing::ManualToolSessionPort>();
  Reply catalogReply = value(kit::Json{{"providerMode", "test"}, {"skus", kit::Json::array()}});
  Reply walletReply = value(kit::Json{{"assets", kit::Json::array()}});
  ListReply ordersReply = rows({});
  ListReply subscriptionsReply = rows({});
  std::function<kit::Future<std::vector<kit::Json>>(std::optional<ToolResultId>)> historyReply =
      [](std::optional<ToolResultId>) { return kit::Future<std::vector<kit::Json>>::ready({}); };
  Reply quotaReply =
      value(kit::Json{{"records", 0}, {"maxRecords", 50}, {"bytes", 0}, {"maxBytes", 1048576}});
  std::function<kit::Future<kit::Json>(const PersonalOrderId&)> receiptReply = [](const PersonalOrderId&) {
    return kit::Future<kit::Json>::ready(kit::Json::object());
  };
  // This and createReply start empty: a test that reaches a preview or an order must set them
  // first, as calling an empty std::function throws.
  std::function<kit::Future<kit::Json>(const PersonalOrderRequest&)> previewReply;
  std::function<kit::Future<kit::Json>(const PersonalOrderRequest&)> createReply;
  std::function<kit::Future<std::string>(const PersonalOrderId&)> checkoutReply =
      [](const PersonalOrderId& id) {
        return kit::Future<std::string>::ready("https://checkout.stripe.com/c/pay/" + id.value());
      };
  std::function<kit::Future<void>()> cancelReply = [] { return kit::Future<void>::ready(); };

  std::vector<std::string> calls;
  std::vector<std::string> historyCalls;
  std::vector<PersonalOrderRequest> previews;
  std::vector<PersonalOrderRequest> creates;
  std::vector<std::vector<std::string>> cancels;

 private:
  void note(std::string call) { calls.push_back(std::move(call)); }
};

// The backend's preview of an order of one unit for 19.00 without a discount (the code asked for kept in its
// snapshot).
inline kit::Json previewJsonOf(const PersonalOrderRequest& r) {
  // The figures agree with each other: 1900 gross less 0 discount is 1900. The hash is 64
  // characters long and the same for every request, so it cannot tell two previews apart.
  kit::JsonObjectBuilder out(kit::Json{{"schemaVersion", 1},
                                       {"skuVersionId", r.skuVersionId.value()},
                                       {"quantity", 1},
                                       {"currency", r.currency},
                                       {"providerMode", r.providerMode},
                                       {"grossAmountMinor", 1900},
                                       {"discountAmountMinor", 0},
                                       {"amountMinor", 1900},
                                       {"calculationHash", std::string(64, 'c')}});
  if (r.discountCode) out.set("discountSnapshot", kit::Json{{"code", *r.discountCode}});
  return out.build();
}

}  // namespace talvaris::personal_commerce::testing
