// The identity picker's flow, apart from its screen: search the directory ("find", pages of at most 30
// cards), pick a card, confirm it and capture that revision ("capture") as a party import. Every reply is
// applied only while the flow's generation and session fingerprint are those of its call; an unconfirmed
// capture keeps its request id so a retry repeats it, a changed card or access drops the selection.
//
//   auto flow = std::make_shared<ContractIdentitySearch>(settings, [&] { rebuild(); }, onImported);
//   flow->editQuery("Kłodzkie");
//   kit::spawn(flow->search());
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "src/tools/contracts_b2b/contract_model.h"
#include "src/tools/platform/sdk/tool_host_services.h"

namespace talvaris {
class ToolCancellationToken;
}

namespace talvaris::contracts_b2b {

inline constexpr std::size_t kIdentityQueryLimit = 160;

class ContractIdentitySearch : public std::enable_shared_from_this<ContractIdentitySearch> {
 public:
  struct Settings {
    std::shared_ptr<ToolExternalServicePort> directory{};
    std::optional<std::string> sessionFingerprint{};
    std::int64_t formGeneration = 0;
    bool enabled = true;
  };

  ContractIdentitySearch(Settings settings, std::function<void()> changed,
                         std::function<void(const ContractIdentityImport&)> onImported);

  // New settings from the form: a reset unless the fingerprint, the form generation and the directory are
  // the same and `enabled` did not go from true to false.
  void reconfigure(Settings settings);
  const Settings& settings() const { return settings_; }

  // Every change of the search text drops the results, the selection and the message.
  void editQuery(std::string text);
  const std::string& query() const { return query_; }
  // Enabled, idle, not unconfirmed, a directory, and at least 2 characters once trimmed.
  bool canSearch() const;
  bool controlsEnabled() const;

  kit::Future<void> search(bool more = false);
  void select(const ContractIdentity& card);
  void setConsent(bool ticked);
  bool canCapture() const;
  kit::Future<void> capture();
  // Back to the start (the search text too); cancels the running call.
  void clear();

  const std::vector<ContractIdentity>& results() const { return results_; }
  const std::optional<std::string>& afterId() const { return afterId_; }
  // The contract text key of the message under the block.
  const std::optional<std::string>& error() const { return error_; }
  const std::optional<ContractIdentity>& selected() const { return selected_; }
  const std::optional<std::string>& importId() const { return importId_; }
  bool busy() const { return busy_; }
  bool searched() const { return searched_; }
  bool unconfirmed() const { return unconfirmed_; }
  bool consent() const { return consent_; }

 private:
  bool current(std::int64_t generation, const std::optional<std::string>& fingerprint) const;
  std::shared_ptr<ToolCancellationToken> freshToken();
  kit::Future<kit::Json> invoke(kit::Json request, std::string requestId,
                                std::shared_ptr<ToolCancellationToken> token);
  void notify();

  Settings settings_;
  std::function<void()> changed_;
  std::function<void(const ContractIdentityImport&)> onImported_;
  std::string query_;
  std::vector<ContractIdentity> results_;
  std::optional<std::string> afterId_;
  std::optional<std::string> error_;
  std::optional<std::string> importId_;
  std::optional<ContractIdentity> selected_;
  std::shared_ptr<ToolCancellationToken> token_;
  bool busy_ = false;
  bool searched_ = false;
  bool unconfirmed_ = false;
  bool consent_ = false;
  std::int64_t generation_ = 0;
};

}  // namespace talvaris::contracts_b2b
