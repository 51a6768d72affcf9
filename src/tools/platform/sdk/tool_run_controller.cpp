// The run controller: availability, the run itself, session binding, export and archive.
#include "src/tools/platform/sdk/tool_run_controller.h"

#include <cmath>

#include "kit/async/future.h"
#include "kit/core/errors.h"
#include "src/core/request_ids.h"
#include "src/tools/platform/sdk/immutable_json.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_capability_delivery.h"
#include "src/tools/platform/sdk/tool_localization.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/platform/sdk/tool_session_port.h"

namespace talvaris {

namespace {

// An absent text, an empty one and one of nothing but whitespace all count as blank.
bool isBlank(const std::optional<std::string>& text) {
  if (!text) return true;
  for (unsigned char c : *text) {
    if (!(c == ' ' || (c >= '\t' && c <= '\r'))) return false;
  }
  return true;
}

ToolRunState failed(std::vector<ToolValidationIssue> issues) {
  return ToolRunState{
      .status = ToolRunStatus::failure, .issues = std::move(issues), .messageKey = "tool.run.failed"};
}

ToolRunState inputInvalid(std::vector<ToolValidationIssue> issues) {
  return ToolRunState{.status = ToolRunStatus::inputInvalid, .issues = std::move(issues)};
}

ToolRunState unavailable(std::string key) {
  return ToolRunState{.status = ToolRunStatus::unavailable, .messageKey = std::move(key)};
}

}  // namespace

// For a failure the first issue's code picks the text: the SDK's table is asked first, then the
// tool's own presentation. Without issues, or with an empty code, the state's messageKey is used.
std::string toolRunStateMessage(const ToolRunState& state, const ToolPresentationAdapter& presentation,
                                const std::string& languageCode) {
  if (state.status == ToolRunStatus::failure && !state.issues.empty()) {
    const std::string& code = state.issues.front().failureCode;
    if (hasToolMessage(code)) return localizeToolMessage(code, languageCode);
    if (!code.empty()) return presentation.localize(code, languageCode);
  }
  return localizeToolMessage(state.messageKey.value_or("host.cancelled"), languageCode);
}

std::shared_ptr<ToolRunController> ToolRunController::create(ToolHostServices services,
                                                             std::shared_ptr<const TalvarisTool> tool) {
  std::shared_ptr<ToolRunController> controller(new ToolRunController(std::move(services), std::move(tool)));
  // This cannot move into the constructor, because weak_from_this is empty until a shared_ptr owns
  // the controller.
  controller->listenToSession();
  return controller;
}

ToolRunController::ToolRunController(ToolHostServices services, std::shared_ptr<const TalvarisTool> tool)
    : services_(std::move(services)),
      tool_(std::move(tool)),
      policy_(ToolExecutionPolicy::fromManifest(tool_->manifest())) {
  // The starting point for onSession, which ignores a first event that repeats the session already
  // in place.
  lastFingerprint_ = currentFingerprint();
}

ToolRunController::~ToolRunController() {
  cancelRunToken();
}

void ToolRunController::listenToSession() {
  if (!services_.sessionPort) return;
  // The controller keeps the subscription, so a strong pointer in the callback could keep the
  // controller alive through itself.
  std::weak_ptr<ToolRunController> weak = weak_from_this();
  sessionSubscription_ = services_.sessionPort->changes().listen([weak](const ToolSessionSnapshot& snapshot) {
    if (auto self = weak.lock()) self->onSession(snapshot);
  });
}

std::optional<std::string> ToolRunController::currentFingerprint() const {
  if (!services_.sessionPort) return std::nullopt;
  return services_.sessionPort->current().fingerprint();
}

// A signed-in status alone is not enough: the snapshot must also name a subject that is not blank.
bool ToolRunController::signedInNow() const {
  if (!services_.sessionPort) return false;
  const ToolSessionSnapshot snapshot = services_.sessionPort->current();
  return snapshot.status == ToolSessionStatus::signedIn && !isBlank(snapshot.subject);
}

// The suffix is the session count that onSession moves on, so going from session A to B and back
// to A does not give the earlier string again.
std::optional<std::string> ToolRunController::presentationSessionFingerprint() const {
  const std::optional<std::string> fingerprint = currentFingerprint();
  if (!fingerprint) return std::nullopt;
  return *fingerprint + ":" + std::to_string(sessions_.generation());
}

// Tells whether a callback or a resumed run still belongs to the current run. It reads the live
// session rather than waiting for onSession, so a change counts even before its event arrives.
bool ToolRunController::isRunning(std::int64_t generation,
                                  const std::shared_ptr<ToolCancellationToken>& token) const {
  if (disposed_ || !running_ || generation != generation_.generation() || token != runToken_) return false;
  return !runFingerprint_ || currentFingerprint() == runFingerprint_;
}

// The result is compared by pointer, so an equal result of another run does not match. Without a
// stored fingerprint the result is current only if it is not bound to an account.
bool ToolRunController::isResultCurrent(std::int64_t generation,
                                        const std::shared_ptr<const ToolRunResult>& result) const {
  if (disposed_ || generation != generation_.generation() || !result || state_.result != result) return false;
  if (resultFingerprint_) return currentFingerprint() == resultFingerprint_;
  return !accountBound();
}

// The first obstacle found is the one reported: missing services, then a mode the manifest does
// not allow, then the missing sign-in.
std::optional<std::string> ToolRunController::availabilityIssue(const ToolExecutionPolicy& policy) const {
  const ToolManifest manifest = tool_->manifest();
  for (const auto& key : manifest.requiredServiceKeys()) {
    if (!services_.provides(key)) return "tool.unavailable.service";
  }
  for (const auto& key : policy.requiredServiceKeys()) {
    if (!services_.provides(key)) return "tool.unavailable.service";
  }
  if (!manifest.allows(policy.accessMode())) return "tool.unavailable.access";
  if (policy.accessMode() == ToolAccessMode::signedIn && !signedInNow()) return "tool.unavailable.session";
  return std::nullopt;
}

kit::Future<void> ToolRunController::run(kit::Json input) {
  // The coroutine holds the controller, so it stays alive while the executor is awaited.
  auto self = shared_from_this();
  // A new run retires the earlier one before its own input is even checked. When the earlier run
  // resumes, isRunning is false for it and it leaves the state alone.
  const std::int64_t g = generation_.begin().generation;
  cancelRunToken();
  running_ = false;
  resultFingerprint_.reset();
  // A new result must not be archived under the request id of the previous one.
  archiveRequestId_.reset();
  archiveFingerprint_.reset();

  kit::Json copy;
  try {
    // Size check, validation, policy and executor all work on this one copy, so they judge the
    // same input.
    copy = immutableJsonObject(input);
    if (!copy.isObject()) throw kit::FormatError("The tool input must be a JSON map.");
  } catch (const kit::FormatError&) {
    setState(inputInvalid({{"tool.input.invalid_json", std::nullopt}}));
    co_return;
  }
  const ToolManifest manifest = tool_->manifest();
  // The limit itself is allowed: with 65536, an input of 65536 encoded bytes passes and one of
  // 65537 is refused.
  if (encodedJsonBytes(copy) > manifest.maxInputBytes()) {
    setState(inputInvalid({{"tool.input.too_large", std::nullopt}}));
    co_return;
  }
  const ToolValidationResult validation = tool_->validateInput(copy);
  if (!validation.isValid()) {
    setState(inputInvalid(validation.issues()));
    co_return;
  }
  // The policy may depend on the input, so it is asked for only once the input is valid. A tool
  // that throws here is shown as unavailable, not as a failed run.
  try {
    policy_ = tool_->executionPolicyForInput(copy);
  } catch (...) {
    setState(unavailable("tool.unavailable.contract"));
    co_return;
  }
  if (std::optional<std::string> issue = availabilityIssue(policy_)) {
    setState(unavailable(*issue));
    co_return;
  }

  // Token, flag and fingerprint are set before the running state is published, because setState
  // calls the listeners at once and one of them may call cancel.
  auto token = std::make_shared<ToolCancellationToken>();
  runToken_ = token;
  running_ = true;
  runFingerprint_ = accountBound() ? currentFingerprint() : std::nullopt;
  const std::string runId = toolRunId(manifest.key(), kit::EventLoop::current().wallClockMicros(), g);
  setState(ToolRunState{.status = ToolRunStatus::running});

  std::weak_ptr<ToolRunController> weak = weak_from_this();
  ToolRunContext context{
      .requestId = runId,
      .cancellation = token,
      .reportProgress =
          [weak, g, token](double value) {
            // The tool may keep this callback longer than the run. The weak pointer, generation
            // and token make a late call do nothing.
            if (auto controller = weak.lock()) controller->reportProgress(g, token, value);
          },
      .capabilities = services_.capabilities,
      .personalLibrary = services_.personalLibrary,
      .externalServices = services_.externalServices,
  };

  // The exception is stored first and sorted later, because it matters only if this run is still
  // the current one.
  std::exception_ptr error;
  kit::Json output;
  try {
    std::shared_ptr<ToolExecutor> executor = tool_->executor();
    output = co_await executor->execute(copy, context);
  } catch (...) {
    error = std::current_exception();
  }
  // A run that was replaced, cancelled or overtaken by a session change drops its outcome here,
  // error or output, without touching the state.
  if (!isRunning(g, token)) co_return;
  // An executor that returns normally after its token was cancelled still counts as cancelled.
  if (!error && token->isCancelled()) error = std::make_exception_ptr(ToolExecutionCancelled());

  std::shared_ptr<const ToolRunResult> result;
  if (!error) {
    try {
      kit::Json checked = immutableJsonObject(output);
      // A refused output throws into the handler just below and ends as a failure without issues,
      // so the user sees the general "tool.run.failed" text.
      if (!checked.isObject() || encodedJsonBytes(checked) > manifest.maxOutputBytes() ||
          !tool_->validateOutput(checked).isValid()) {
        throw kit::FormatError("The tool output was refused.");
      }
      result = std::make_shared<const ToolRunResult>(ToolRunResult::fromManifest(manifest, runId, checked));
    } catch (...) {
      error = std::current_exception();
    }
  }
  if (error) {
    // Clears the run before setState, so that a listener may start another one.
    finishRun();
    try {
      std::rethrow_exception(error);
    } catch (const ToolExecutionCancelled&) {
      setState(ToolRunState{.status = ToolRunStatus::cancelled});
    } catch (const ToolExecutionFailure& failure) {
      setState(failed(failure.issues()));
    } catch (...) {
      setState(failed({}));
    }
    co_return;
  }

  running_ = false;
  runToken_.reset();
  // The run's fingerprint passes to the result before it is cleared. Both steps precede setState,
  // so a listener that exports at once finds the result current.
  resultFingerprint_ = runFingerprint_;
  runFingerprint_.reset();
  setState(ToolRunState{.status = ToolRunStatus::success, .progress = 1, .result = result});
  for (const auto& integration : manifest.optionalIntegrationKeys()) {
    // The listeners just called, or an earlier lookup, may have replaced the result, so this is
    // tested again for each integration.
    if (!isResultCurrent(g, result)) break;
    if (services_.integrations) (void)services_.integrations->find(manifest.key().value(), integration);
  }
}

void ToolRunController::reportProgress(std::int64_t generation,
                                       const std::shared_ptr<ToolCancellationToken>& token, double value) {
  if (!isRunning(generation, token)) return;
  // NaN would pass both range comparisons, hence the separate finite test. Values outside 0 to 1
  // are dropped, not clamped, and a value lower than the last one is accepted.
  if (!std::isfinite(value) || value < 0 || value > 1) return;
  setState(ToolRunState{.status = ToolRunStatus::running, .progress = value});
}

void ToolRunController::onSession(const ToolSessionSnapshot& snapshot) {
  const std::string fingerprint = snapshot.fingerprint();
  if (fingerprint == lastFingerprint_) return;
  lastFingerprint_ = fingerprint;
  sessions_.invalidate();
  // A run in progress takes precedence over a finished result. If it started under "A" and the
  // snapshot now gives "B", the run is cancelled and the state becomes unavailable.
  const std::optional<std::string>& bound = runFingerprint_ ? runFingerprint_ : resultFingerprint_;
  if (accountBound() && bound && *bound != fingerprint) {
    invalidateSessionBoundState();
    return;
  }
  if (disposed_) return;
  // The state itself is unchanged here, but presentationSessionFingerprint is not, so the
  // listeners still have to hear of it.
  auto listeners = listeners_;
  for (auto& [id, listener] : listeners) listener();
}

// The generation goes first, so that anything reacting to the cancelled token already finds its
// run outdated. The token must be cancelled before finishRun lets go of it.
void ToolRunController::invalidateSessionBoundState() {
  generation_.invalidate();
  cancelRunToken();
  finishRun();
  resultFingerprint_.reset();
  setState(unavailable("tool.unavailable.session_changed"));
}

void ToolRunController::cancel() {
  // Without this test a late cancel would replace a finished result with the cancelled state.
  if (state_.status != ToolRunStatus::running) return;
  generation_.invalidate();
  cancelRunToken();
  finishRun();
  setState(ToolRunState{.status = ToolRunStatus::cancelled});
}

// Returns to the default state and drops any result, since that result belongs to the earlier
// input.
void ToolRunController::invalidateInput() {
  generation_.invalidate();
  cancelRunToken();
  finishRun();
  resultFingerprint_.reset();
  setState(ToolRunState{});
}

kit::Future<void> ToolRunController::exportResult() {
  return exportSelected(std::nullopt);
}

kit::Future<void> ToolRunController::exportArtifact(std::string safeFileName) {
  return exportSelected(std::move(safeFileName));
}

// Without a name the tool makes its single export file; with one, exactly one of its files must
// match. The local result pointer keeps the result alive while the file is saved, even if the
// state moves on.
kit::Future<void> ToolRunController::exportSelected(std::optional<std::string> name) {
  auto self = shared_from_this();
  const std::shared_ptr<const ToolRunResult> result = state_.result;
  const std::shared_ptr<ToolExportPort> port = services_.exportPort;
  if (!result || !port || !tool_->canExportResult(*result)) co_return;
  const std::int64_t g = generation_.generation();
  if (!isResultCurrent(g, result)) {
    invalidateSessionBoundState();
    co_return;
  }
  bool failedExport = false;
  try {
    std::optional<ToolExportFile> file;
    if (!name) {
      file = tool_->createExportFile(*result);
    } else {
      for (auto& candidate : tool_->createExportFiles(*result)) {
        if (candidate.safeFileName() != *name) continue;
        // Two files of the same name fail the export instead of saving whichever comes first. The
        // error is caught below and shown as "tool.effect.export_failed".
        if (file) throw kit::StateError("Several export files are named " + *name + ".");
        file = std::move(candidate);
      }
      if (!file) throw kit::StateError("No export file is named " + *name + ".");
    }
    // The tool's own code has run since the last test, so the session is checked again before
    // anything is saved.
    if (!isResultCurrent(g, result)) co_return;
    co_await port->save(*file);
  } catch (...) {
    failedExport = true;
  }
  // A successful save changes no state. A failure is shown only while its result is still the one
  // on display.
  if (failedExport && isResultCurrent(g, result)) showEffect(result, "tool.effect.export_failed");
}

kit::Future<void> ToolRunController::archiveResult() {
  auto self = shared_from_this();
  const std::shared_ptr<const ToolRunResult> result = state_.result;
  const std::shared_ptr<ToolResultLibraryPort> library = services_.personalLibrary;
  // Only one archive call runs at a time; a second request meanwhile is ignored.
  if (archiving_ || !result || !library) co_return;
  if (!signedInNow()) {
    showEffect(result, "tool.unavailable.session");
    co_return;
  }
  const std::int64_t g = generation_.generation();
  // The ticket catches a session that changed and came back during the await, which comparing
  // fingerprints alone would miss.
  const kit::RequestClock<>::Ticket epoch = sessions_.current();
  const std::optional<std::string> fingerprint = currentFingerprint();
  // A retry for the same result and session reuses the request id, while another session gets a
  // new one.
  if (archiveFingerprint_ != fingerprint) {
    archiveFingerprint_ = fingerprint;
    archiveRequestId_ = newOperationRequestId();
  }
  if (!archiveRequestId_) archiveRequestId_ = newOperationRequestId();
  // Copied, because a run started during the await resets archiveRequestId_.
  const std::string requestId = *archiveRequestId_;

  archiving_ = true;
  bool archived = false;
  try {
    // The library's id is its receipt; a library that cannot read one fails the archive.
    (void)co_await library->archive(requestId, *result);
    archived = true;
  } catch (...) {
  }
  // Cleared before the checks below, so that an archive whose result is outdated does not block
  // the next one.
  archiving_ = false;
  if (isResultCurrent(g, result) && sessions_.isLatest(epoch) && currentFingerprint() == fingerprint) {
    showEffect(result, archived ? "tool.effect.archived" : "tool.effect.archive_failed");
  }
}

// The status stays success and the same result pointer is kept, so the result remains current and
// can be exported or archived again.
void ToolRunController::showEffect(const std::shared_ptr<const ToolRunResult>& result, std::string effect) {
  setState(ToolRunState{.status = ToolRunStatus::success,
                        .progress = 1,
                        .result = result,
                        .effectMessageKey = std::move(effect)});
}

void ToolRunController::dispose() {
  if (disposed_) return;
  // Set first, so that nothing triggered by the cancellation below can publish a state. Listeners
  // are not told of the disposal.
  disposed_ = true;
  generation_.invalidate();
  cancelRunToken();
  finishRun();
  resultFingerprint_.reset();
  sessionSubscription_.cancel();
  listeners_.clear();
}

// Forgets the token without cancelling it, so callers that want the run stopped call
// cancelRunToken first.
void ToolRunController::finishRun() {
  running_ = false;
  runToken_.reset();
  runFingerprint_.reset();
}

void ToolRunController::cancelRunToken() {
  if (runToken_) runToken_->cancel();
}

void ToolRunController::setState(ToolRunState state) {
  if (disposed_) return;
  state_ = std::move(state);
  // Listeners run on a copy because they may add or remove listeners, which would disturb
  // iteration over the member. One removed during this round may therefore still be called once.
  auto listeners = listeners_;
  for (auto& [id, listener] : listeners) listener();
}

std::function<void()> ToolRunController::addListener(std::function<void()> listener) {
  if (disposed_) return [] {};
  const int id = nextListener_++;
  listeners_[id] = std::move(listener);
  std::weak_ptr<ToolRunController> weak = weak_from_this();
  // The returned function may be called twice or after the controller is gone; it then does
  // nothing.
  return [weak, id] {
    if (auto self = weak.lock()) self->listeners_.erase(id);
  };
}

}  // namespace talvaris
