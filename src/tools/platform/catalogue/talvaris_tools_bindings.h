// The application's tool services: the personal tools adapter over the shared backend client, the
// capability port that forwards to it (asking the credit balance to reload when an operation moves), the
// export port over the platform's save dialog, each tool's host services, the registry users see (with
// history offers).
//
//   ToolHostServices services = ref.watch(talvaris::talvarisToolServicesProvider(key));
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/state/notifier_provider.h"
#include "kit/state/provider.h"
#include "kit/ui/widget.h"
#include "src/l10n/supported_app_locale.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_capability_execution_port.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_key.h"
#include "src/tools/platform/sdk/tool_registry.h"

namespace kit {
class FilePicker;
}  // namespace kit

namespace talvaris {

class TalvarisPersonalToolsAdapter;
struct ActiveOrganizationContextSnapshot;

class PersonalCreditExecutionPort final : public ToolCapabilityExecutionPort {
 public:
  PersonalCreditExecutionPort(std::shared_ptr<TalvarisPersonalToolsAdapter> adapter,
                              std::function<void()> reload);

  kit::Future<ToolOperationReceipt> start(const ToolCapabilityRequest& request) override;
  kit::Future<ToolOperationReceipt> getOperation(const ToolOperationId& operationId) override;
  kit::Future<ToolOperationReceipt> cancel(const ToolOperationId& operationId) override;
  kit::Future<ToolCapabilityResult> getResult(const ToolResultId& resultId) override;
  kit::Future<ToolExportFile> download(const ToolResultId& resultId,
                                       const ToolArtifactId& artifactId) override;

 private:
  struct Shared {
    std::function<void()> reload;
    std::map<ToolOperationId, std::pair<std::int64_t, ToolOperationStatus>> seen{};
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
// None when the backend client is not initialised. Adopts the account's interface language on every
// session change; an answer for an older snapshot, another session or after sign-out is dropped.
extern const kit::Provider<std::shared_ptr<TalvarisPersonalToolsAdapter>>
    talvarisPersonalToolsAdapterProvider;
// Rises by one whenever something may have moved the personal credit balance (a capability operation, a
// purchase); the balance listens to it and reloads.
extern const kit::StateProvider<std::int64_t> personalCreditRefreshRevisionProvider;
// Raises that revision; what the commerce panel calls after a purchase.
extern const kit::Provider<std::function<void()>> talvarisPersonalCreditReloadProvider;
// The platform's save dialog, where users choose where a tool's file goes; none without one.
extern const kit::Provider<std::shared_ptr<ToolExportPort>> talvarisToolExportPortProvider;
// Empty: no tool integration is bound.
extern const kit::Provider<std::shared_ptr<ToolIntegrationRegistry>> talvarisToolIntegrationRegistryProvider;
// The sheet designer's help page on the maker's site: the path (a setting) under the site's address.
extern const kit::Provider<std::string> sheetHelpPathProvider;
// The key under which a tool finds its backend engine among its external services; none for tools
// without one.
std::optional<std::string> talvarisToolEngineServiceKey(const ToolKey& key);
// The help page's address: the site (https, a host and nothing after it), "/en" or "/de" unless Polish,
// then the path; none when the site or the path is unusable.
std::optional<std::string> sheetHelpAddress(std::string_view publicSiteUrl, std::string_view helpPath,
                                            SupportedAppLocale locale);
// The contract creator's stamp of the active-organization context: equal while the context stays.
std::string activeOrganizationContextStamp(const ActiveOrganizationContextSnapshot& snapshot);
// A tool's host services, rebuilt when the adapter, the export port or the integration registry changes
// (the contract tool's with an adapter also on every change of the organization context). With the
// adapter: the session port, the library, the credit-aware capability port and the backend services;
// "sheet_help" and "contract_launch" always, and the sheet designer's "sheet_step_picker" where the app has
// a file dialog. A replaced bundle's port no longer raises the revision.
extern const kit::Provider<ToolHostServices>::Family<ToolKey> talvarisToolServicesProvider;
// The IT utilities' keys (the composition binds them; none without it).
extern const kit::Provider<std::vector<std::string>> itUtilityKeysProvider;
// The keys of the tools that run in the browser and keep no personal history.
const std::vector<std::string>& browserToolHistoryExclusions();
// The registry shown to users: with an adapter, every tool wrapped with the history offer except the IT
// utilities and the browser tools, in the plain registry's order; without one the plain registry.
extern const kit::Provider<std::shared_ptr<const ToolRegistry>> talvarisToolsHistoryRegistryProvider;

// What the catalogue shows above the tools (the personal commerce shortcuts), given the action that opens
// the sign-in page returning to the catalogue; none by default.
using ToolsCatalogHeaderBuilder = std::function<kit::ui::WidgetPtr(std::function<void()> openAccount)>;
extern const kit::Provider<ToolsCatalogHeaderBuilder> talvarisToolsCatalogHeaderProvider;

}  // namespace talvaris
