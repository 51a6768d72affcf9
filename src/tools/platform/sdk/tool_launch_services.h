// Services a host registers for tools that start from the host's side: the sheet designer's help page
// ("sheet_help") and its STEP file dialog ("sheet_step_picker"), and the contract creator's launch intent
// ("contract_launch").
//
//   auto help = std::make_shared<talvaris::SheetHelpService>([] { return openHelpPage(); });
//   auto launch = std::make_shared<talvaris::ContractLaunchService>(stamp, [] { return address; });
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/os/file_picker.h"
#include "src/tools/platform/sdk/tool_host_services.h"

namespace talvaris {

// The host's open dialog handed to a tool that lets the user choose a file; it answers no requests.
class ToolFilePickerService final : public ToolExternalServicePort {
 public:
  explicit ToolFilePickerService(std::shared_ptr<kit::FilePicker> picker) : picker_(std::move(picker)) {}
  const std::shared_ptr<kit::FilePicker>& picker() const { return picker_; }
  // Fails: the dialog is opened by the tool's screen, never through a request.
  kit::Future<kit::Json> invoke(const kit::Json& request, const ToolRunContext& context) override;

 private:
  std::shared_ptr<kit::FilePicker> picker_;
};

// Runs its action (unless the run was cancelled) and answers an empty object.
class SheetHelpService final : public ToolExternalServicePort {
 public:
  explicit SheetHelpService(std::function<kit::Future<void>()> action) : action_(std::move(action)) {}
  kit::Future<kit::Json> invoke(const kit::Json& request, const ToolRunContext& context) override;

 private:
  std::function<kit::Future<void>()> action_;
};

// What the host asks the contract creator to open: a contract type (^pl\.[a-z0-9_.]{1,100}$) or none, and
// the mode "blank" or "draft".
struct ContractLaunchIntent {
  std::optional<std::string> contractType{};
  std::string mode = "draft";

  // Only the address's query counts; unusable values give no type and "draft".
  static ContractLaunchIntent fromUri(const std::string& address);
  // {"contractType": text or null, "mode": text}
  kit::Json toJson() const;
  friend bool operator==(const ContractLaunchIntent&, const ContractLaunchIntent&) = default;
};

// The host's stamp of its context (an opaque text equal while the context stays) is none without a
// capture function.
class ContractLaunchService final : public ToolExternalServicePort {
 public:
  using ContextCapture = std::function<std::string()>;
  ContractLaunchService(ContextCapture capture, std::function<std::string()> launchAddress)
      : capture_(std::move(capture)), launchAddress_(std::move(launchAddress)) {}

  // Throws ToolExecutionCancelled once the run is cancelled.
  kit::Future<kit::Json> invoke(const kit::Json& request, const ToolRunContext& context) override;
  std::optional<std::string> contextStamp() const;
  bool capturesContext() const { return static_cast<bool>(capture_); }
  std::string launchAddress() const { return launchAddress_ ? launchAddress_() : std::string(); }

 private:
  ContextCapture capture_;
  std::function<std::string()> launchAddress_;
};

}  // namespace talvaris
