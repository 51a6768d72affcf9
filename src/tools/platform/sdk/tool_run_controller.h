// ToolRunController: the controller behind one tool screen. It validates an input, decides whether the
// tool may run here and now, runs the executor with a cancellation token and progress, freezes the output
// into a ToolRunResult and offers export and archiving. Results made for a signed-in session never
// outlive it, and a late answer of an earlier run never overwrites a newer state.
//
//   auto controller = talvaris::ToolRunController::create(services, tool);
//   kit::spawn(controller->run(input));          // the outcome lands in controller->state()
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/request_clock.h"
#include "kit/async/stream.h"
#include "kit/json/json.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_execution_policy.h"
#include "src/tools/platform/sdk/tool_host_services.h"

namespace kit {
template <class T>
class Future;
}  // namespace kit

namespace talvaris {

class ToolCancellationToken;

struct ToolRunState {
  ToolRunStatus status = ToolRunStatus::idle;
  // 0 to 1: the last reported fraction while running, 1 on success.
  double progress = 0;
  std::vector<ToolValidationIssue> issues{};
  // Present only with success.
  std::shared_ptr<const ToolRunResult> result{};
  // Why the run is unavailable or failed ("tool.unavailable.session", "tool.run.failed", ...).
  std::optional<std::string> messageKey{};
  // The outcome of an export or archive of a successful result.
  std::optional<std::string> effectMessageKey{};
};

// The text of an unavailable, failed or cancelled run in `languageCode`: a failure's code in the SDK's
// table, or else in the tool's own (an engine's refusal), before the state's generic message.
std::string toolRunStateMessage(const ToolRunState& state, const ToolPresentationAdapter& presentation,
                                const std::string& languageCode);

class ToolRunController : public std::enable_shared_from_this<ToolRunController> {
 public:
  static std::shared_ptr<ToolRunController> create(ToolHostServices services,
                                                   std::shared_ptr<const TalvarisTool> tool);
  ~ToolRunController();
  ToolRunController(const ToolRunController&) = delete;
  ToolRunController& operator=(const ToolRunController&) = delete;

  const ToolRunState& state() const { return state_; }
  const ToolHostServices& services() const { return services_; }
  const std::shared_ptr<const TalvarisTool>& tool() const { return tool_; }

  // Completes when the run has settled. Fails (state unchanged) only when validateInput throws.
  kit::Future<void> run(kit::Json input);
  // Only while running: the state becomes cancelled and the executor's later answer is dropped.
  void cancel();
  // The input changed: back to idle, dropping any run and result.
  void invalidateInput();
  // The tool's default file, or its one export file of that name, through the host's export port.
  kit::Future<void> exportResult();
  kit::Future<void> exportArtifact(std::string safeFileName);
  // Keeps the current result in the personal library; one request id per result and session.
  kit::Future<void> archiveResult();
  // The session fingerprint, ":" and the session epoch; absent without a session port.
  std::optional<std::string> presentationSessionFingerprint() const;
  void dispose();
  bool isDisposed() const { return disposed_; }

  // Returns the function that removes the listener.
  std::function<void()> addListener(std::function<void()> listener);

 private:
  ToolRunController(ToolHostServices services, std::shared_ptr<const TalvarisTool> tool);
  void listenToSession();
  std::optional<std::string> currentFingerprint() const;
  bool signedInNow() const;
  bool accountBound() const { return policy_.accessMode() == ToolAccessMode::signedIn; }
  bool isRunning(std::int64_t generation, const std::shared_ptr<ToolCancellationToken>& token) const;
  bool isResultCurrent(std::int64_t generation, const std::shared_ptr<const ToolRunResult>& result) const;
  std::optional<std::string> availabilityIssue(const ToolExecutionPolicy& policy) const;
  void reportProgress(std::int64_t generation, const std::shared_ptr<ToolCancellationToken>& token,
                      double value);
  void onSession(const ToolSessionSnapshot& snapshot);
  void invalidateSessionBoundState();
  void finishRun();
  void cancelRunToken();
  void setState(ToolRunState state);
  void showEffect(const std::shared_ptr<const ToolRunResult>& result, std::string effect);
  kit::Future<void> exportSelected(std::optional<std::string> name);

  ToolHostServices services_;
  std::shared_ptr<const TalvarisTool> tool_;
  ToolRunState state_{};
  kit::RequestClock<> generation_;
  std::shared_ptr<ToolCancellationToken> runToken_;
  bool running_ = false;
  std::optional<std::string> runFingerprint_;
  std::optional<std::string> resultFingerprint_;
  std::optional<std::string> lastFingerprint_;
  kit::RequestClock<> sessions_;  // moves on with every session change
  bool archiving_ = false;
  std::optional<std::string> archiveRequestId_;
  std::optional<std::string> archiveFingerprint_;
  bool disposed_ = false;
  ToolExecutionPolicy policy_;
  kit::Subscription sessionSubscription_;
  std::map<int, std::function<void()>> listeners_;
  int nextListener_ = 0;
};

}  // namespace talvaris
