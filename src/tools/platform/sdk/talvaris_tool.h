// The abstract tool and the ports a host offers it: TalvarisTool with its ToolExecutor and
// ToolPresentationAdapter (which builds the tool's screens on kit/ui), the export and personal-library
// ports, and ToolRunContext.
//
//   class TextStatisticsTool : public talvaris::TalvarisTool { ... };
//   auto policy = tool.executionPolicyForInput(input);   // default: from the manifest
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/json/json.h"
#include "src/tools/platform/sdk/tool_bindings.h"
#include "src/tools/platform/sdk/tool_execution_policy.h"
#include "src/tools/platform/sdk/tool_files.h"
#include "src/tools/platform/sdk/tool_ids.h"
#include "src/tools/platform/sdk/tool_manifest.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/platform/sdk/tool_session_port.h"
#include "src/tools/platform/sdk/tool_validation.h"

namespace kit {
template <class T>
class Future;
}  // namespace kit
namespace kit::ui {
class Widget;
}  // namespace kit::ui

namespace talvaris {

class ToolCancellationToken;
class ToolCapabilityExecutionPort;
class ToolResultLibraryPort;
class ToolExternalServiceRegistry;

// What one execution receives besides its input.
struct ToolRunContext {
  std::string requestId{};
  std::shared_ptr<ToolCancellationToken> cancellation{};
  // Values outside 0..1 are ignored by the controller.
  std::function<void(double)> reportProgress{};
  std::shared_ptr<ToolCapabilityExecutionPort> capabilities{};
  std::shared_ptr<ToolResultLibraryPort> personalLibrary{};
  std::shared_ptr<const ToolExternalServiceRegistry> externalServices{};
};

class ToolExecutor {
 public:
  virtual ~ToolExecutor() = default;
  // Completes with the output map; may fail with ToolExecutionFailure, ToolExecutionCancelled or any error.
  virtual kit::Future<kit::Json> execute(const kit::Json& input, const ToolRunContext& context) = 0;
};

class ToolPresentationAdapter {
 public:
  virtual ~ToolPresentationAdapter() = default;
  // The input screen for the binding, in `languageCode`.
  virtual std::shared_ptr<const kit::ui::Widget> buildInput(const ToolInputBinding& binding,
                                                            const std::string& languageCode) const = 0;
  // The result view for the binding, in `languageCode`.
  virtual std::shared_ptr<const kit::ui::Widget> buildResult(const ToolResultBinding& binding,
                                                             const std::string& languageCode) const = 0;
  // The display text of one of the tool's text keys (at least name and description) in `languageCode`.
  virtual std::string localize(const std::string& key, const std::string& languageCode) const = 0;
};

// A presentation made of three functions: the input screen, the result view and the texts of the tool's keys.
//
//   std::make_shared<const ToolScreens>(
//       ToolScreens::Parts{.input = makeSheetEditor, .result = makeSheetResult, .text = sheetText});
class ToolScreens final : public ToolPresentationAdapter {
 public:
  struct Parts {
    std::function<std::shared_ptr<const kit::ui::Widget>(const ToolInputBinding&, const std::string&)> input;
    std::function<std::shared_ptr<const kit::ui::Widget>(const ToolResultBinding&, const std::string&)>
        result;
    std::function<std::string(const std::string& key, const std::string& languageCode)> text;
  };

  // Each part must be set.
  explicit ToolScreens(Parts parts);
  std::shared_ptr<const kit::ui::Widget> buildInput(const ToolInputBinding& binding,
                                                    const std::string& languageCode) const override;
  std::shared_ptr<const kit::ui::Widget> buildResult(const ToolResultBinding& binding,
                                                     const std::string& languageCode) const override;
  std::string localize(const std::string& key, const std::string& languageCode) const override;

 private:
  Parts parts_;
};

class TalvarisTool {
 public:
  virtual ~TalvarisTool() = default;

  // Must describe the same tool on every call; the registry checks the key and the name key.
  virtual ToolManifest manifest() const = 0;
  virtual std::shared_ptr<ToolExecutor> executor() const = 0;
  virtual std::shared_ptr<const ToolPresentationAdapter> presentation() const = 0;
  virtual ToolValidationResult validateInput(const kit::Json& input) const = 0;
  virtual ToolValidationResult validateOutput(const kit::Json& output) const = 0;
  virtual bool canExportResult(const ToolRunResult& result) const = 0;

  virtual ToolExecutionPolicy executionPolicyForInput(const kit::Json& input) const;
  virtual std::vector<ToolExportFile> createExportFiles(const ToolRunResult& result) const;
  virtual ToolExportFile createExportFile(const ToolRunResult& result) const;
  // The address of the tool's web guide on the maker's site (`publicSiteUrl`, a setting) for the
  // language; none for a tool without a guide (the default) or without a site.
  virtual std::optional<std::string> guideUri(std::string_view publicSiteUrl,
                                              std::string_view languageCode) const;
  // The release its engine service is asked for when that is not the manifest's own (the default: none).
  virtual std::optional<std::string> engineProductVersion() const { return std::nullopt; }
};

// A tool made of one manifest, one executor and one presentation, which it hands out as they were made.
template <class Executor, class Presentation = ToolScreens>
class ToolParts : public TalvarisTool {
 public:
  ToolManifest manifest() const override { return manifest_; }
  std::shared_ptr<ToolExecutor> executor() const override { return executor_; }
  std::shared_ptr<const ToolPresentationAdapter> presentation() const override { return presentation_; }

 protected:
  ToolParts(ToolManifest manifest, std::shared_ptr<Executor> executor,
            std::shared_ptr<const Presentation> presentation)
      : manifest_(std::move(manifest)),
        executor_(std::move(executor)),
        presentation_(std::move(presentation)) {}

  ToolManifest manifest_;
  std::shared_ptr<Executor> executor_;
  std::shared_ptr<const Presentation> presentation_;
};

class ToolExportPort {
 public:
  virtual ~ToolExportPort() = default;
  // Completes when saved; an error means the export failed.
  virtual kit::Future<void> save(const ToolExportFile& file) = 0;
};

class ToolResultLibraryPort {
 public:
  virtual ~ToolResultLibraryPort() = default;
  // Stores the result under an idempotency id; completes with the durable id of the stored result.
  virtual kit::Future<ToolResultId> archive(const std::string& requestId, const ToolRunResult& result) = 0;
};

}  // namespace talvaris
