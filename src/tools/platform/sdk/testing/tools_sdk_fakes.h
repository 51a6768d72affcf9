// Fakes of the tools SDK's ports for tests: a scripted capability port, a session port set by hand, an
// export port and a library that record calls, a configurable tool whose runs the test completes, and a
// tool that only shows a page (a stand-in of a tool another build brings).
//
//   talvaris::testing::ScriptedCapabilityPort port;
//   port.receipts = {running(0), delivered(1)};   // start, then each poll, in order
#pragma once

#include <chrono>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/async/completer.h"
#include "kit/async/manual_event_loop.h"
#include "kit/async/stream.h"
#include "kit/json/json.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_capability_execution_port.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_session_port.h"

namespace talvaris::testing {

inline constexpr const char* kOperationId = "11111111-1111-4111-8111-111111111111";
inline constexpr const char* kResultId = "22222222-2222-4222-8222-222222222222";
inline constexpr const char* kRequestId = "33333333-3333-4333-8333-333333333333";

// A descriptor whose hash and length fit `bytes`.
ToolArtifactDescriptor artifactFor(std::string_view id, const std::string& name, const std::string& bytes,
                                   const std::string& mime = "application/octet-stream");
ToolOperationReceipt receiptOf(ToolOperationStatus status, std::int64_t revision,
                               std::vector<ToolArtifactDescriptor> artifacts = {},
                               std::string_view operationId = kOperationId);

// Answers start with the first receipt and each poll with the next (the last repeats); results and files
// from its maps. Any answer may be replaced by an error.
class ScriptedCapabilityPort final : public ToolCapabilityExecutionPort {
 public:
  kit::Future<ToolOperationReceipt> start(const ToolCapabilityRequest& request) override;
  kit::Future<ToolOperationReceipt> getOperation(const ToolOperationId& operationId) override;
  kit::Future<ToolOperationReceipt> cancel(const ToolOperationId& operationId) override;
  kit::Future<ToolCapabilityResult> getResult(const ToolResultId& resultId) override;
  kit::Future<ToolExportFile> download(const ToolResultId& resultId,
                                       const ToolArtifactId& artifactId) override;

  std::deque<ToolOperationReceipt> receipts;
  std::optional<ToolCapabilityResult> result;
  std::vector<std::pair<ToolArtifactId, std::string>> files;  // artifact id, bytes
  std::function<void()> onDownload;                           // runs inside each download
  bool cancelFails = false;

  int starts = 0;
  int polls = 0;
  int cancels = 0;
  std::vector<ToolArtifactId> downloads;
  std::optional<ToolCapabilityRequest> lastRequest;
};

// A service (an engine) that records each request and answers with its reply or error, or holds the
// answer for the test to complete.
class ScriptedServicePort final : public ToolExternalServicePort {
 public:
  kit::Future<kit::Json> invoke(const kit::Json& request, const ToolRunContext& context) override;
  kit::Json reply;
  std::exception_ptr error;
  bool hold = false;
  std::vector<kit::Json> requests;
  std::deque<kit::Completer<kit::Json>> held;
};

// A run's error as one word: the first issue's code of a ToolExecutionFailure, "cancelled", or "error: " and
// the message of any other error.
std::string errorOutcome(std::exception_ptr error);
// The outcome of a run's future as one word: "pending", "ok", or its errorOutcome.
std::string runOutcome(const kit::Future<kit::Json>& future);

class ManualToolSessionPort final : public ToolSessionPort {
 public:
  ToolSessionSnapshot current() const override { return snapshot_; }
  kit::Stream<ToolSessionSnapshot> changes() const override { return changes_.stream(); }
  // Replaces the snapshot and tells listeners at once.
  void set(ToolSessionSnapshot snapshot);
  void signIn(const std::string& subject, std::int64_t revision);
  void signOut(std::int64_t revision);

 private:
  ToolSessionSnapshot snapshot_{};
  kit::StreamController<ToolSessionSnapshot> changes_{kit::StreamMode::broadcast,
                                                      kit::StreamDelivery::synchronous};
};

class RecordingExportPort final : public ToolExportPort {
 public:
  kit::Future<void> save(const ToolExportFile& file) override;
  std::vector<std::string> saved;
  bool fails = false;
};

class RecordingLibrary final : public ToolResultLibraryPort {
 public:
  kit::Future<ToolResultId> archive(const std::string& requestId, const ToolRunResult& result) override;
  std::vector<std::string> requestIds;
  // Each call answers with the next completer's future; without one, kResultId.
  std::deque<kit::Completer<ToolResultId>> pending;
};

// A tool whose manifest, checks and policy the test sets; each execute waits for the test to complete it.
// The run callback of an input page.
using ToolRunStarter = std::function<void(const kit::Json&)>;

class ControlledTool final : public TalvarisTool,
                             public ToolExecutor,
                             public std::enable_shared_from_this<ControlledTool> {
 public:
  explicit ControlledTool(ToolManifest manifest);

  ToolManifest manifest() const override { return manifest_; }
  std::shared_ptr<ToolExecutor> executor() const override;
  std::shared_ptr<const ToolPresentationAdapter> presentation() const override { return presentation_; }
  ToolValidationResult validateInput(const kit::Json& input) const override;
  ToolValidationResult validateOutput(const kit::Json& output) const override;
  bool canExportResult(const ToolRunResult&) const override { return exportable; }
  ToolExecutionPolicy executionPolicyForInput(const kit::Json& input) const override;
  std::vector<ToolExportFile> createExportFiles(const ToolRunResult& result) const override;
  kit::Future<kit::Json> execute(const kit::Json& input, const ToolRunContext& context) override;
  std::optional<std::string> guideUri(std::string_view publicSiteUrl,
                                      std::string_view languageCode) const override {
    return guide ? guide(publicSiteUrl, languageCode) : std::nullopt;
  }
  // Starts a run as the input page's run button would; false when the page shown offers none.
  bool startRun(const kit::Json& input);

  std::shared_ptr<std::weak_ptr<const ToolRunStarter>> lastRun_ =
      std::make_shared<std::weak_ptr<const ToolRunStarter>>();
  ToolManifest manifest_;
  std::shared_ptr<const ToolPresentationAdapter> presentation_;
  std::optional<ToolExecutionPolicy> policy;
  bool policyThrows = false;
  bool exportable = true;
  std::vector<ToolValidationIssue> inputIssues;
  std::vector<ToolExportFile> exportFiles;
  // The tool's guide address; none when empty.
  std::function<std::optional<std::string>(std::string_view, std::string_view)> guide;
  std::deque<kit::Completer<kit::Json>> runs;
  std::vector<ToolRunContext> contexts;
};

// A tool that runs nothing and shows one page, built from the host's binding (its services) in the
// page's language; its texts (name and description keys) come from `texts`.
class PageTool final : public TalvarisTool, public ToolExecutor {
 public:
  using Page = std::function<std::shared_ptr<const kit::ui::Widget>(const ToolInputBinding& binding,
                                                                    const std::string& language)>;
  using Texts = std::function<std::string(const std::string& key, const std::string& language)>;
  PageTool(ToolManifest manifest, Page page, Texts texts);

  ToolManifest manifest() const override { return manifest_; }
  std::shared_ptr<ToolExecutor> executor() const override { return nullptr; }
  std::shared_ptr<const ToolPresentationAdapter> presentation() const override { return presentation_; }
  ToolValidationResult validateInput(const kit::Json&) const override;
  ToolValidationResult validateOutput(const kit::Json&) const override;
  bool canExportResult(const ToolRunResult&) const override { return false; }
  kit::Future<kit::Json> execute(const kit::Json& input, const ToolRunContext& context) override;

 private:
  ToolManifest manifest_;
  std::shared_ptr<const ToolPresentationAdapter> presentation_;
};

// A manifest for `key` with the given access modes, byte limits and optional integrations.
ToolManifest testManifest(const std::string& key, std::vector<ToolAccessMode> modes,
                          std::int64_t maxInputBytes = 1000, std::int64_t maxOutputBytes = 1000,
                          std::vector<std::string> optionalIntegrations = {});

// A file of a scripted delivery.
struct DeliveredFile {
  std::string id;
  std::string name;
  std::string mime;
  std::string bytes;
};

// What an executor's test runs it in: a scripted capability port, a scripted engine, a cancellation token
// and the run context that carries them, on a manual loop.
struct ExecutorTestWorld {
  // The context carries the port and the token, and the engine under `engineKey` when one is given.
  explicit ExecutorTestWorld(std::optional<std::string> engineKey = std::nullopt);
  void registerEngine(const std::string& key);
  // The port answers running, then delivered with `files` and `report` as the result's provenance, and
  // serves the files' bytes.
  void deliver(const std::vector<DeliveredFile>& files, const kit::Json& report = kit::Json::object());
  // The run of `input` by `executor`, settled by at most `polls` polls.
  kit::Future<kit::Json> run(ToolExecutor& executor, const kit::Json& input, int polls = 20);

  kit::ManualEventLoop loop;
  std::shared_ptr<ScriptedCapabilityPort> port = std::make_shared<ScriptedCapabilityPort>();
  std::shared_ptr<ToolCancellationToken> token = std::make_shared<ToolCancellationToken>();
  std::shared_ptr<ScriptedServicePort> engine = std::make_shared<ScriptedServicePort>();
  ToolRunContext context;
};

// Runs `loop` and moves its clock in the capability's poll steps (500 ms) until `future` is ready, at most
// `steps` steps; the future as it then stands.
template <class T>
kit::Future<T> settledByPolls(kit::ManualEventLoop& loop, kit::Future<T> future, int steps = 20) {
  loop.runUntilIdle();
  for (int i = 0; i < steps && !future.isReady(); ++i) {
    loop.advance(std::chrono::milliseconds(500));
    loop.runUntilIdle();
  }
  return future;
}

}  // namespace talvaris::testing
