// The application's tool services: the personal tools adapter over the shared backend client, the
// capability port that forwards to it (asking the credit balance to reload when an operation moves), the
// export port over the platform's save dialog, each tool's host services, the registry users see (with
// history offers) and the compiled release check.
//
//   ToolHostServices services = ref.watch(talvaris::talvarisToolServicesProvider(key));
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/state/notifier_provider.h"
#include "kit/state/provider.h"
#include "kit/ui/widget.h"
#include "src/extension_contracts/release_binding.h"
#include "src/tools_sdk/talvaris_tool.h"
#include "src/tools_sdk/tool_capability_execution_port.h"
#include "src/tools_sdk/tool_host_services.h"
#include "src/tools_sdk/tool_key.h"
#include "src/tools_sdk/tool_registry.h"

namespace kit {
class FilePicker;
}  // namespace kit

namespace talvaris {

class TalvarisPersonalToolsAdapter;

class PersonalCreditExecutionPort final : public ToolCapabilityExecutionPort {
 public:
  PersonalCreditExecutionPort(std::shared_ptr<TalvarisPersonalToolsAdapter> adapter,
                              std::function<void()> reload);

  kit::Future<ToolOperationReceipt> start(const ToolCapabilityRequest& request) override;
  kit::Future<ToolOperationReceipt> getOperation(const std::string& operationId) override;
  kit::Future<ToolOperationReceipt> cancel(const std::string& operationId) override;
  kit::Future<ToolCapabilityResult> getResult(const std::string& resultId) override;
  kit::Future<ToolExportFile> download(const std::string& resultId, const std::string& artifactId) override;

 private:
  struct Shared {
    std::function<void()> reload;
    std::map<std::string, std::pair<std::int64_t, ToolOperationStatus>> seen{};
  };
  std::shared_ptr<TalvarisPersonalToolsAdapter> adapter_;
  std::shared_ptr<Shared> shared_;
};

// Saves a tool's file through the platform's save dialog under its safe name; a cancelled dialog saves
// nothing and is no failure.
class FilePickerToolExportPort final : public ToolExportPort {
 public:
  explicit FilePickerToolExportPort(std::shared_ptr<kit::FilePicker> picker) : picker_(std::move(picker)) {}
  kit::Future<void> save(const ToolExportFile& file) override;

 private:
  std::shared_ptr<kit::FilePicker> picker_;
};

// The tools built into the app, as the composition registers them.
extern const kit::Provider<std::shared_ptr<const ToolRegistry>> talvarisToolRegistryProvider;
// None when the backend client is not initialised.
extern const kit::Provider<std::shared_ptr<TalvarisPersonalToolsAdapter>>
    talvarisPersonalToolsAdapterProvider;
// Rises by one whenever something may have moved the personal credit balance (a capability operation, a
// purchase); the balance listens to it and reloads.
extern const kit::StateProvider<std::int64_t> talvarisPersonalCreditRefreshRevisionProvider;
// Raises that revision; what the capability port and the commerce panel call.
extern const kit::Provider<std::function<void()>> talvarisPersonalCreditReloadProvider;
// Over the platform's save dialog; none without one.
extern const kit::Provider<std::shared_ptr<ToolExportPort>> talvarisToolExportPortProvider;
// The key under which a tool finds its backend engine among its external services; none for tools
// without one.
std::optional<std::string> talvarisToolEngineServiceKey(const ToolKey& key);
// A tool's host services; with the personal tools adapter also its engine, the sheet designer's result
// history and the contract tool's party cards.
extern const kit::Provider<ToolHostServices>::Family<ToolKey> talvarisToolServicesProvider;
// The registry shown to users: with history offers when there is an adapter.
extern const kit::Provider<std::shared_ptr<const ToolRegistry>> talvarisToolsHistoryRegistryProvider;

// What the catalogue shows above the tools (the personal commerce shortcuts), given the action that opens
// the sign-in page returning to the catalogue; none by default.
using ToolsCatalogHeaderBuilder = std::function<kit::ui::WidgetPtr(std::function<void()> openAccount)>;
extern const kit::Provider<ToolsCatalogHeaderBuilder> talvarisToolsCatalogHeaderProvider;

// The release record of the tools built into this app.
std::vector<CompiledReleaseBinding> compiledToolReleaseBindings();
// Checks every tool of the registry against the record: kit::StateError "Compiled release mismatch" (or
// "Invalid compiled release binding") stops the composition of the tools.
void verifyCompiledToolReleases(const ToolRegistry& registry,
                                const std::vector<CompiledReleaseBinding>& bindings);

}  // namespace talvaris
