// The IT utilities as tools of the tool platform: one ItUtilityTool per definition (its own executor and
// presentation), the browser engine that runs a utility and picks its files (on the desktop a placeholder
// that fails "browserUnavailable" and opens nothing), and the shared input form UtilityForm.
//
//   for (const auto& tool : talvaris::it_utilities::itUtilityTools()) tool->manifest().key();
//   auto tool = std::make_shared<ItUtilityTool>(*findUtilityDefinition("env_compare"), {.engine = engine});
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/core/weak_ref.h"
#include "kit/ui/state.h"
#include "kit/ui/widget.h"
#include "src/tools/it_utilities/it_utility_definitions.h"
#include "src/tools/platform/sdk/talvaris_tool.h"

namespace talvaris::it_utilities {

struct PickedFile {
  std::string name;
  std::string bytes;
  friend bool operator==(const PickedFile&, const PickedFile&) = default;
};

// What runs the utilities in a browser page. Refusals are kit::FormatError with a failure code.
class UtilityBrowserEngine {
 public:
  virtual ~UtilityBrowserEngine() = default;
  // The output {"name", "mime", "bytes"} of one run of the utility on a checked input.
  virtual kit::Future<kit::Json> runUtility(std::string_view key, const kit::Json& input) = 0;
  // The files the user chose for one slot (none: nothing chosen).
  virtual kit::Future<std::vector<PickedFile>> pickUtilityFiles(std::string_view key, std::size_t slot) = 0;
  virtual void openPage(const std::string& address) = 0;
};

// The desktop build's engine: both operations fail with "browserUnavailable"; pages are not opened.
class DesktopUtilityBrowserEngine final : public UtilityBrowserEngine {
 public:
  kit::Future<kit::Json> runUtility(std::string_view key, const kit::Json& input) override;
  kit::Future<std::vector<PickedFile>> pickUtilityFiles(std::string_view key, std::size_t slot) override;
  void openPage(const std::string&) override {}
};

struct ItUtilityOptions {
  std::shared_ptr<UtilityBrowserEngine> engine = std::make_shared<DesktopUtilityBrowserEngine>();
  // The maker's web site (a setting), where the guide pages live.
  std::string siteUrl{};
};

// The manifest of a utility: "0.1.0", anonymous, "<key>.input" and "<key>.output" version 1, 17 MiB of input
// and 12 MiB of output JSON.
ToolManifest itUtilityManifest(const UtilityDefinition& definition);

class ItUtilityTool final : public TalvarisTool,
                            public ToolExecutor,
                            public std::enable_shared_from_this<ItUtilityTool> {
 public:
  ItUtilityTool(const UtilityDefinition& definition, ItUtilityOptions options = {});

  const UtilityDefinition& definition() const { return definition_; }
  const ItUtilityOptions& options() const { return options_; }

  ToolManifest manifest() const override { return manifest_; }
  std::shared_ptr<ToolExecutor> executor() const override;
  // Its screens: UtilityForm keyed by the utility's key; the download of the output file and its collapsed
  // preview; the utility's messages.
  std::shared_ptr<const ToolPresentationAdapter> presentation() const override;
  // One issue with the input check's code.
  ToolValidationResult validateInput(const kit::Json& input) const override;
  // One issue "invalidOutput" unless the output is a file of this utility.
  ToolValidationResult validateOutput(const kit::Json& output) const override;
  bool canExportResult(const ToolRunResult&) const override { return true; }
  std::vector<ToolExportFile> createExportFiles(const ToolRunResult& result) const override;

  // Checks again, then runs through the engine; a refusal of either is ToolExecutionFailure with its code.
  kit::Future<kit::Json> execute(const kit::Json& input, const ToolRunContext& context) override;

 private:
  const UtilityDefinition& definition_;
  ItUtilityOptions options_;
  ToolManifest manifest_;
};

// The ten tools, in the definitions' order (on the desktop engine, without a site).
const std::vector<std::shared_ptr<const ItUtilityTool>>& itUtilityTools();

// The input screen of every utility: the processing note and the guide, one drop-down per option, one file
// chooser per slot, the error line and the run button.
class UtilityForm final : public kit::ui::StatefulWidget {
 public:
  UtilityForm(std::shared_ptr<const ItUtilityTool> tool, ToolInputBinding binding, std::string locale)
      : tool(std::move(tool)), binding(std::move(binding)), locale(std::move(locale)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::shared_ptr<const ItUtilityTool> tool;
  const ToolInputBinding binding;
  const std::string locale;
};

class UtilityFormState final : public kit::ui::State<UtilityForm> {
 public:
  // The run input of the chosen files and options.
  kit::Json runInput() const;

 protected:
  void initState() override;
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) override;

 private:
  static kit::Future<void> pick(kit::WeakRef<UtilityFormState> self,
                                std::shared_ptr<UtilityBrowserEngine> engine, std::string key,
                                std::size_t slot);
  void changed();

  std::vector<std::vector<PickedFile>> groups_;
  std::vector<std::pair<std::string, std::string>> options_;
  bool busy_ = false;
  std::optional<std::string> errorCode_;
  kit::WeakFactory<UtilityFormState> weak_{this};  // last member, so it dies first
};

}  // namespace talvaris::it_utilities
