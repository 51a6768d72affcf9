// The tools SDK fakes.
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"

#include "kit/async/future.h"
#include "kit/crypto/sha256.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/semantics.h"
#include "kit/ui/text.h"
#include "src/tools/platform/sdk/tool_execution_policy.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::testing {

namespace {

// Stands in for the tools SDK's ports, tools and run environment, with answers that tests script
// through plain fields. ExecutorTestWorld ties the pieces together: deliver() loads the capability
// port with receipts, a result and file bytes, and run() starts an executor and moves the manual
// loop until its future settles or the polls run out. ControlledTool leaves its runs open for the
// test to complete, while PageTool only shows a page. runOutcome and errorOutcome reduce what came
// out to a short text.
template <class T>
kit::Future<T> ready(T value) {
  kit::Completer<T> completer;
  completer.complete(std::move(value));
  return completer.future();
}

template <class T>
kit::Future<T> failing(std::exception_ptr error) {
  kit::Completer<T> completer;
  completer.completeError(std::move(error));
  return completer.future();
}

std::vector<std::uint8_t> bytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

// Shows the input binding's issues and the result's payload member "text".
class ControlledPresentation final : public ToolPresentationAdapter {
 public:
  // The tool and its presentation share this slot, so a const buildInput can still hand the newest
  // run callback to startRun.
  explicit ControlledPresentation(std::shared_ptr<std::weak_ptr<const ToolRunStarter>> lastRun)
      : lastRun_(std::move(lastRun)) {}
  std::shared_ptr<const kit::ui::Widget> buildInput(const ToolInputBinding& binding,
                                                    const std::string&) const override {
    // The page holds its run; the tool only looks at it, so that nothing holds the controller in a cycle.
    auto run = binding.enabled ? std::make_shared<const ToolRunStarter>(binding.run) : nullptr;
    *lastRun_ = run;
    std::string issues;
    for (const auto& issue : binding.issues) issues += issue.failureCode + " ";
    kit::ui::GestureDetector::Callbacks callbacks;
    // The tap callback owns the run, so the weak slot expires once the widget is dropped. A
    // disabled binding gets no onTap and an empty slot.
    if (run) callbacks.onTap = [run] { (*run)(kit::Json{{"text", "x"}}); };
    return kit::ui::make<kit::ui::Column>(kit::ui::WidgetList{
        kit::ui::keyed<kit::ui::Text>(kit::ui::Key("controlled-input"), "input " + issues),
        kit::ui::keyed<kit::ui::GestureDetector>(kit::ui::Key("controlled-run"), callbacks,
                                                 kit::ui::make<kit::ui::Text>("Run"))});
  }
  std::shared_ptr<const kit::ui::Widget> buildResult(const ToolResultBinding& binding,
                                                     const std::string&) const override {
    const kit::Json& text = binding.result->payload()["text"];
    return kit::ui::keyed<kit::ui::Text>(
        kit::ui::Key("controlled-result"),
        "result " + (text.isString() ? std::string(text.asString()) : std::string()));
  }
  std::string localize(const std::string& key, const std::string& languageCode) const override {
    return key + "@" + languageCode;
  }

 private:
  std::shared_ptr<std::weak_ptr<const ToolRunStarter>> lastRun_;
};

}  // namespace

ToolArtifactDescriptor artifactFor(std::string_view id, const std::string& name, const std::string& bytes,
                                   const std::string& mime) {
  return ToolArtifactDescriptor({.artifactId = toolArtifactId(id),
                                 .safeFileName = name,
                                 .mimeType = mime,
                                 .sha256 = kit::sha256Hex(std::string_view(bytes)),
                                 .byteLength = static_cast<std::int64_t>(bytes.size())});
}

ToolOperationReceipt receiptOf(ToolOperationStatus status, std::int64_t revision,
                               std::vector<ToolArtifactDescriptor> artifacts, std::string_view operationId) {
  std::optional<ToolResultId> resultId;
  // Only a delivered receipt names a result; for every other status resultId stays empty.
  if (status == ToolOperationStatus::delivered) resultId = toolResultId(kResultId);
  return ToolOperationReceipt({.operationId = toolOperationId(operationId),
                               .resultId = resultId,
                               .revision = revision,
                               .status = status,
                               .artifacts = std::move(artifacts)});
}

// Reads the first receipt without taking it, so receipts must not be empty.
kit::Future<ToolOperationReceipt> ScriptedCapabilityPort::start(const ToolCapabilityRequest& request) {
  ++starts;
  lastRequest = request;
  return ready(receipts.front());
}

kit::Future<ToolOperationReceipt> ScriptedCapabilityPort::getOperation(const ToolOperationId&) {
  ++polls;
  // Drops the current receipt before answering, but never the last one. With {running, delivered},
  // start() gives running, the first poll delivered, and so does each later poll.
  if (receipts.size() > 1) receipts.pop_front();
  return ready(receipts.front());
}

kit::Future<ToolOperationReceipt> ScriptedCapabilityPort::cancel(const ToolOperationId&) {
  ++cancels;
  if (cancelFails)
    return failing<ToolOperationReceipt>(std::make_exception_ptr(kit::StateError("cancel refused")));
  return ready(receipts.front());
}

kit::Future<ToolCapabilityResult> ScriptedCapabilityPort::getResult(const ToolResultId&) {
  if (!result) return failing<ToolCapabilityResult>(std::make_exception_ptr(kit::StateError("no result")));
  return ready(*result);
}

kit::Future<ToolExportFile> ScriptedCapabilityPort::download(const ToolResultId&,
                                                             const ToolArtifactId& artifactId) {
  // Recorded before the lookup, so downloads also lists requests that fail.
  downloads.push_back(artifactId);
  // Runs before the files are read, so the hook can still change what this download finds.
  if (onDownload) onDownload();
  for (const auto& [id, bytes] : files) {
    // Bytes alone are not enough: the result must also list an artifact with the same id, as it
    // supplies the MIME type and file name.
    if (id != artifactId || !result) continue;
    for (const auto& descriptor : result->artifacts()) {
      if (descriptor.artifactId() == id) {
        return ready(ToolExportFile(bytesOf(bytes), descriptor.mimeType(), descriptor.safeFileName()));
      }
    }
  }
  return failing<ToolExportFile>(std::make_exception_ptr(kit::StateError("no such artifact")));
}

kit::Future<kit::Json> ScriptedServicePort::invoke(const kit::Json& request, const ToolRunContext&) {
  requests.push_back(request);
  // Holding comes before the error, so with both set the future stays open until the test
  // completes it.
  if (hold) {
    held.emplace_back();
    return held.back().future();
  }
  if (error) return failing<kit::Json>(error);
  return ready(reply);
}

void ManualToolSessionPort::set(ToolSessionSnapshot snapshot) {
  // Stored before the event goes out, because listeners run synchronously and may read current().
  snapshot_ = std::move(snapshot);
  changes_.add(snapshot_);
}

void ManualToolSessionPort::signIn(const std::string& subject, std::int64_t revision) {
  set(ToolSessionSnapshot{ToolSessionStatus::signedIn, subject, revision});
}

void ManualToolSessionPort::signOut(std::int64_t revision) {
  set(ToolSessionSnapshot{ToolSessionStatus::inactive, std::nullopt, revision});
}

kit::Future<void> RecordingExportPort::save(const ToolExportFile& file) {
  // The name is recorded for failed saves too.
  saved.push_back(file.safeFileName());
  kit::Completer<void> completer;
  if (fails) {
    completer.completeError(kit::StateError("disk full"));
  } else {
    completer.complete();
  }
  return completer.future();
}

kit::Future<ToolResultId> RecordingLibrary::archive(const std::string& requestId, const ToolRunResult&) {
  requestIds.push_back(requestId);
  if (pending.empty()) return ready(toolResultId(kResultId));
  // The queue gives up its completer here, so the test needs its own copy to complete the answer
  // after this call.
  kit::Completer<ToolResultId> next = pending.front();
  pending.pop_front();
  return next.future();
}

// lastRun_ is declared before presentation_, so its slot already exists when the presentation
// receives it.
ControlledTool::ControlledTool(ToolManifest manifest)
    : manifest_(std::move(manifest)), presentation_(std::make_shared<ControlledPresentation>(lastRun_)) {}

bool ControlledTool::startRun(const kit::Json& input) {
  // The lock keeps the callback alive through the call, even if the run makes the page rebuild and
  // drop it.
  const std::shared_ptr<const ToolRunStarter> run = lastRun_->lock();
  if (!run) return false;
  (*run)(input);
  return true;
}

std::shared_ptr<ToolExecutor> ControlledTool::executor() const {
  // The tool is its own executor. shared_from_this() needs the tool to be owned by a shared_ptr,
  // and the cast is needed because this method is const while execute() changes the tool.
  return std::const_pointer_cast<ControlledTool>(shared_from_this());
}

ToolValidationResult ControlledTool::validateInput(const kit::Json&) const {
  if (inputIssues.empty()) return ToolValidationResult::valid();
  return ToolValidationResult::invalid(inputIssues);
}

ToolValidationResult ControlledTool::validateOutput(const kit::Json& output) const {
  // Only a boolean true refuses the output; {"refused": "yes"} or {"refused": false} passes.
  if (output["refused"].isBool() && output["refused"].asBool()) {
    return ToolValidationResult::invalid({{"tool.output.refused", std::nullopt}});
  }
  return ToolValidationResult::valid();
}

ToolExecutionPolicy ControlledTool::executionPolicyForInput(const kit::Json& input) const {
  // Throwing wins over a set policy; with neither, the base class decides.
  if (policyThrows) throw kit::StateError("no policy");
  if (policy) return *policy;
  return TalvarisTool::executionPolicyForInput(input);
}

std::vector<ToolExportFile> ControlledTool::createExportFiles(const ToolRunResult& result) const {
  // An empty list means the base class's export, not an export of no files.
  if (!exportFiles.empty()) return exportFiles;
  return TalvarisTool::createExportFiles(result);
}

kit::Future<kit::Json> ControlledTool::execute(const kit::Json&, const ToolRunContext& context) {
  contexts.push_back(context);
  kit::Completer<kit::Json> completer;
  // The test completes this copy. Both lists grow by one per call, so contexts[i] belongs to
  // runs[i] until the test removes an entry.
  runs.push_back(completer);
  return completer.future();
}

namespace {

// Passes page and text requests to the functions PageTool was given. Both must be set, since an
// empty std::function throws when called.
class PagePresentation final : public ToolPresentationAdapter {
 public:
  PagePresentation(PageTool::Page page, PageTool::Texts texts)
      : page_(std::move(page)), texts_(std::move(texts)) {}
  std::shared_ptr<const kit::ui::Widget> buildInput(const ToolInputBinding& binding,
                                                    const std::string& language) const override {
    return page_(binding, language);
  }
  std::shared_ptr<const kit::ui::Widget> buildResult(const ToolResultBinding&,
                                                     const std::string&) const override {
    return kit::ui::SizedBox::shrink();
  }
  std::string localize(const std::string& key, const std::string& language) const override {
    return texts_(key, language);
  }

 private:
  PageTool::Page page_;
  PageTool::Texts texts_;
};

}  // namespace

PageTool::PageTool(ToolManifest manifest, Page page, Texts texts)
    : manifest_(std::move(manifest)),
      presentation_(std::make_shared<PagePresentation>(std::move(page), std::move(texts))) {}

ToolValidationResult PageTool::validateInput(const kit::Json&) const {
  return ToolValidationResult::valid();
}

ToolValidationResult PageTool::validateOutput(const kit::Json&) const {
  return ToolValidationResult::valid();
}

kit::Future<kit::Json> PageTool::execute(const kit::Json&, const ToolRunContext&) {
  return kit::Future<kit::Json>::ready(kit::Json::object());
}

ToolManifest testManifest(const std::string& key, std::vector<ToolAccessMode> modes,
                          std::int64_t maxInputBytes, std::int64_t maxOutputBytes,
                          std::vector<std::string> optionalIntegrations) {
  // The names derive from the key: "sheet" gives "sheet.name", "sheet.description", "sheet.input"
  // and "sheet.output".
  return ToolManifest({.key = ToolKey(key),
                       .productVersion = "1.0.0",
                       .nameKey = key + ".name",
                       .descriptionKey = key + ".description",
                       .accessModes = std::move(modes),
                       .inputSchemaId = key + ".input",
                       .inputSchemaVersion = 1,
                       .outputSchemaId = key + ".output",
                       .outputSchemaVersion = 1,
                       .maxInputBytes = maxInputBytes,
                       .maxOutputBytes = maxOutputBytes,
                       .optionalIntegrationKeys = std::move(optionalIntegrations)});
}

ExecutorTestWorld::ExecutorTestWorld(std::optional<std::string> engineKey) {
  context.capabilities = port;
  context.cancellation = token;
  if (engineKey) registerEngine(*engineKey);
}

void ExecutorTestWorld::registerEngine(const std::string& key) {
  // Builds a new registry with this one entry, so a second call replaces the first key. The engine
  // is shared, so a reply set on it later still takes effect.
  context.externalServices =
      std::make_shared<ToolExternalServiceRegistry>(ToolExternalServiceRegistry::Services{{key, engine}});
}

void ExecutorTestWorld::deliver(const std::vector<DeliveredFile>& files, const kit::Json& report) {
  std::vector<ToolArtifactDescriptor> artifacts;
  // Old bytes go first, so a second deliver() serves only its own files; the port's counters are
  // left as they are.
  port->files.clear();
  for (const DeliveredFile& file : files) {
    artifacts.push_back(artifactFor(file.id, file.name, file.bytes, file.mime));
    port->files.emplace_back(toolArtifactId(file.id), file.bytes);
  }
  // start() consumes nothing, so an executor sees running at revision 0 and then delivered at
  // revision 1 on its first poll. The artifacts are copied because the result below needs the same
  // list.
  port->receipts = {receiptOf(ToolOperationStatus::running, 0),
                    receiptOf(ToolOperationStatus::delivered, 1, artifacts)};
  port->result = ToolCapabilityResult({.resultId = toolResultId(kResultId),
                                       .operationId = toolOperationId(kOperationId),
                                       .artifacts = artifacts,
                                       .provenance = report});
}

kit::Future<kit::Json> ExecutorTestWorld::run(ToolExecutor& executor, const kit::Json& input, int polls) {
  // The executor is started before the loop moves. With polls at 3 the clock advances at most 1.5
  // seconds, and a future still open then comes back pending.
  return settledByPolls(loop, executor.execute(input, context), polls);
}

std::string runOutcome(const kit::Future<kit::Json>& future) {
  if (!future.isReady()) return "pending";
  if (!future.hasError()) return "ok";
  return errorOutcome(future.error());
}

// The exception pointer must not be null. Rethrowing lets the catch clauses sort by type, with
// std::exception last as the general case; an error of another type passes on to the caller.
std::string errorOutcome(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const ToolExecutionFailure& failure) {
    return failure.issues().front().failureCode;
  } catch (const ToolExecutionCancelled&) {
    return "cancelled";
  } catch (const std::exception& e) {
    return std::string("error: ") + e.what();
  }
}

}  // namespace talvaris::testing
