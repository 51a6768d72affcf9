// TalvarisPersonalToolsAdapter: the tools SDK joined to the hosted backend for tools used outside an
// organization. Capability operations run against the backend for signed-in users and, for tools whose
// policy is free, as free runs through "tool-products" (also for guests); results can be archived in the
// personal library; the account's interface language is read and saved. Calls that need a user refuse
// without a matching session and drop answers that arrive after the session changed.
//
//   auto adapter = talvaris::TalvarisPersonalToolsAdapter::create(client, sessionPort, toolsByKey);
//   ToolOperationReceipt receipt = co_await adapter->start(request);
//
// The guest id sent with free runs is random, lives only in memory and is never logged.
#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/tools/platform/personal_backend/personal_commerce_ids.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_capability.h"

namespace kit::backend {
class Client;
}  // namespace kit::backend

namespace talvaris {

class ToolExportPort;
class ToolExternalServicePort;
class ToolSessionPort;
struct ToolRunContext;
struct ToolSessionSnapshot;

// The failure code of any error: a tool failure's first issue, a time-out, the backend's refusals and the
// edge functions' statuses and detail codes; "tool.service.unavailable" for anything else.
std::string personalToolFailureCode(std::exception_ptr error);

// A free run held in memory: its files already decoded and checked against their descriptors.
struct FreeRunEntry {
  // The run's request id, which is also its result's id.
  ToolOperationId operationId;
  std::string requestHash;
  std::vector<ToolArtifactDescriptor> artifacts;
  // Artifact id and bytes, in reply order.
  std::vector<std::pair<ToolArtifactId, std::string>> files;
  kit::Json provenance = kit::Json::object();
};

// Reads a "tool-products" reply of a free run: storage mode, operation id, 1 to 16 files of at most 32 MiB
// together with distinct names and ids. ToolExecutionFailure "tool.capability.artifact_mismatch" when a
// rule fails; a bad descriptor is a ToolArgumentError, bad base64 a kit::FormatError.
FreeRunEntry readFreeRunReply(const kit::Json& reply, const std::string& requestId, std::string requestHash);

// What a priced preview and an order creation send (quantity is always 1).
struct PersonalOrderRequest {
  PersonalSkuVersionId skuVersionId;
  std::string currency;
  std::string providerMode;
  std::optional<std::string> discountCode{};
  // Creation only.
  std::string requestId{};
  std::string expectedCalculationHash{};
};

class TalvarisPersonalToolsAdapter : public ToolResultLibraryPort,
                                     public std::enable_shared_from_this<TalvarisPersonalToolsAdapter> {
 public:
  using ToolsByKey = std::map<ToolKey, std::shared_ptr<const TalvarisTool>>;

  static std::shared_ptr<TalvarisPersonalToolsAdapter> create(std::shared_ptr<kit::backend::Client> client,
                                                              std::shared_ptr<ToolSessionPort> sessionPort,
                                                              ToolsByKey tools);

  // Capability operations (the execution port forwards to them).
  kit::Future<ToolOperationReceipt> start(ToolCapabilityRequest request);
  kit::Future<ToolOperationReceipt> getOperation(ToolOperationId operationId);
  kit::Future<ToolOperationReceipt> cancel(ToolOperationId operationId);
  kit::Future<ToolCapabilityResult> getResult(ToolResultId resultId);
  kit::Future<ToolExportFile> download(ToolResultId resultId, ToolArtifactId artifactId);
  // The tool's public execution policy; a backend refusal reaches the caller unmapped.
  kit::Future<kit::Json> executionPolicy(ToolKey key);
  // A signed-in RPC whose reply must be an object; refusals become tool failure codes.
  kit::Future<kit::Json> rpc(std::string name, kit::Json params);

  // The personal library: keeps a run's result (uploading its export files unless the backend holds it).
  kit::Future<ToolResultId> archive(const std::string& requestId, const ToolRunResult& result) override;
  // The history id of a run's result, or none when it was never kept.
  kit::Future<std::optional<ToolResultId>> archivedResultId(ToolRunResult result);

  // The account's interface language ("en" without a row or for an unsupported code).
  kit::Future<std::string> myUiLanguage();
  // Saves one after another in call order; kit::ArgumentError "Unsupported UI language" at once.
  kit::Future<void> saveMyUiLanguage(std::string code);

  // Personal commerce: one backend call each within the session binding (the catalogue two). Object replies
  // come back as immutable copies; lists as immutable objects in reply order.
  // Asks "commerce-currencies" to refresh its rates (its failure is ignored), then reads the catalogue.
  kit::Future<kit::Json> catalog();
  kit::Future<kit::Json> wallet();
  kit::Future<std::vector<kit::Json>> orders();
  kit::Future<std::vector<kit::Json>> subscriptions();
  // The page of result history after `beforeId` (none: the first page).
  kit::Future<std::vector<kit::Json>> history(std::optional<ToolResultId> beforeId = std::nullopt);
  kit::Future<kit::Json> historyQuota();
  kit::Future<kit::Json> orderReceipt(PersonalOrderId orderId);
  // Priced preview and order creation of one unit; refusals become "tool.currency.unavailable",
  // "tool.discount.{unavailable,unsupported,changed,invalid}" or personalToolFailureCode's code.
  kit::Future<kit::Json> previewOrder(PersonalOrderRequest request);
  kit::Future<kit::Json> createOrder(PersonalOrderRequest request);
  // The checkout address: https on exactly the checkout host, else "tool.capability.unavailable".
  kit::Future<std::string> checkout(PersonalOrderId orderId);
  // Succeeds only when the provider answers "cancel_at_period_end".
  kit::Future<void> cancelRenewal(PersonalContractId contractId, std::int64_t expectedRevision,
                                  std::string requestId);
  // A list RPC: every element an object; refusals reach the caller unchanged.
  kit::Future<std::vector<kit::Json>> listRpc(std::string name, kit::Json params = kit::Json::object());
  // Invoice and support requests of a personal order; refusals reach the caller unchanged.
  kit::Future<kit::Json> invoiceContext(PersonalOrderId orderId);
  kit::Future<kit::Json> requestInvoice(PersonalOrderId orderId, kit::Json params);
  kit::Future<std::optional<kit::Json>> supportContext(PersonalOrderId orderId);
  kit::Future<kit::Json> requestSupport(PersonalOrderId orderId, kit::Json params);
  // The display title of a tool key in a language; none for a tool the adapter does not hold (callers
  // show their "product" text). A malformed key is the key's ToolArgumentError.
  std::optional<std::string> toolTitle(std::string_view toolKey, std::string_view languageCode) const;
  // The one host name whose https addresses a checkout may open (a deployment setting).
  void setCheckoutHost(std::string host) { checkoutHost_ = std::move(host); }

  // The backend services a tool's host registers under service keys: the party cards of the contract
  // tool ("identity_directory"), a tool's personal result history ("sheet_history", saving through the
  // export port when one is given) and a tool's engine through "tool-products" (under its engine key;
  // `productVersion` fixed, or else the adapter's tool's own).
  std::shared_ptr<ToolExternalServicePort> identityDirectoryService();
  std::shared_ptr<ToolExternalServicePort> resultHistoryService(ToolKey toolKey,
                                                                std::shared_ptr<ToolExportPort> exportPort);
  std::shared_ptr<ToolExternalServicePort> domainService(ToolKey toolKey,
                                                         std::optional<std::string> productVersion);

  const std::shared_ptr<ToolSessionPort>& sessionPort() const { return sessionPort_; }
  // Whether the free-run cache of the current session holds this id (a run's operation, request or result).
  bool holdsFreeRun(std::string_view id) const;

 private:
  struct HistoryWrite {
    std::string runId;
    std::string fingerprint;
    std::string requestId;
    std::string inputHash;
    std::optional<kit::Future<ToolResultId>> pending;
    std::uint64_t upload = 0;
    std::optional<ToolResultId> resultId;
  };

  TalvarisPersonalToolsAdapter(std::shared_ptr<kit::backend::Client> client,
                               std::shared_ptr<ToolSessionPort> sessionPort, ToolsByKey tools);

  std::optional<std::string> clientUserId() const;
  ToolSessionSnapshot requireBound() const;
  void checkBound(const ToolSessionSnapshot& before) const;
  ToolSessionSnapshot requirePublicBound();
  void checkPublicBound(const ToolSessionSnapshot& before, const std::optional<std::string>& user);
  const FreeRunEntry* cached(std::string_view id) const;
  kit::Future<ToolOperationReceipt> startFree(ToolCapabilityRequest request);
  kit::Future<ToolOperationReceipt> cachedReceipt(ToolOperationId id);
  kit::Future<std::optional<ToolResultId>> durableHistoryResult(ToolRunResult result);
  kit::Future<ToolResultId> archiveFiles(ToolRunResult result, std::shared_ptr<const TalvarisTool> tool,
                                         std::string requestId, std::string inputHash);
  kit::Future<ToolResultId> archiveInBound(std::string requestId, ToolRunResult result);
  kit::Future<kit::Json> boundCall(std::string name, kit::Json params);
  kit::Future<kit::Json> discountOrderRpc(std::string name, kit::Json params);
  kit::Future<kit::Json> boundInvoke(std::string name, kit::Json body);
  // The three services' work (personal_tool_services.cpp).
  friend class PersonalToolServiceAccess;
  kit::Future<kit::Json> invokeIdentity(kit::Json request, ToolRunContext context);
  kit::Future<kit::Json> invokeHistory(ToolKey toolKey, std::shared_ptr<ToolExportPort> exportPort,
                                       kit::Json request, ToolRunContext context);
  kit::Future<kit::Json> invokeHistoryBound(ToolKey toolKey, std::shared_ptr<ToolExportPort> exportPort,
                                            kit::Json request, ToolRunContext context,
                                            std::string fingerprint);
  kit::Future<kit::Json> invokeDomain(ToolKey toolKey, std::optional<std::string> productVersion,
                                      kit::Json request, ToolRunContext context);
  kit::Future<void> saveLanguageInTurn(kit::Future<void> previous, std::string language,
                                       ToolSessionSnapshot taken);

  std::shared_ptr<kit::backend::Client> client_;
  std::shared_ptr<ToolSessionPort> sessionPort_;
  ToolsByKey tools_;
  const std::string guestId_;
  std::vector<FreeRunEntry> freeRuns_;  // oldest first, at most two
  std::optional<std::string> cacheFingerprint_;
  std::map<ToolKey, HistoryWrite> historyWrites_;
  std::uint64_t nextUpload_ = 0;
  kit::Future<void> languageChain_;
  std::string checkoutHost_ = "checkout.stripe.com";
};

}  // namespace talvaris
