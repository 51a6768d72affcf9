// The customer cases bound to the backend and the platform.
#include "src/modules/customer_cases/customer_cases_bindings.h"

#include "kit/os/file_picker.h"
#include "kit/state/ref.h"
#include "kit/text/safe_file_name.h"
#include "src/core/backend_client_provider.h"
#include "src/core/platform_port_providers.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/customer_cases/data/supabase_customer_case_store.h"
#include "src/modules/customer_cases/logic/customer_case_providers.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/platform/module_access_decision.h"
#include "src/platform/module_key_catalog.h"

namespace talvaris::customer_cases {

// Connects the case providers to the application: two stores over the backend client, the flag
// that lets a case become a project, and the saver of case files. Each override watches what it is
// built from, so a new client or picker gives a new store or saver, and a changed permission or
// module decision gives a new flag. The saver's lambda holds the picker by shared pointer and
// passes it on by value, so the picker lives until the save dialog has finished.
kit::Future<void> saveCaseFile(std::shared_ptr<kit::FilePicker> picker, std::string name, std::string bytes) {
  kit::SaveFileOptions options;
  options.suggestedName = kit::safeFileName(name, "dokument");
  (void)co_await picker->saveFile(std::move(options), std::move(bytes));
}

std::vector<kit::Override> customerCaseBindings() {
  return {customerCaseStoreProvider.overrideWith([](kit::Ref& ref) -> std::shared_ptr<CustomerCaseStore> {
            return std::make_shared<SupabaseCustomerCaseStore>(ref.watch(backendClientProvider));
          }),
          caseDocumentStoreProvider.overrideWith([](kit::Ref& ref) -> std::shared_ptr<CaseDocumentStore> {
            return std::make_shared<SupabaseCaseDocumentStore>(ref.watch(backendClientProvider));
          }),
          customerCaseConversionAvailableProvider.overrideWith([](kit::Ref& ref) {
            (void)ref.watch(activeOrganizationContextSnapshotProvider);
            (void)ref.watch(sessionAuthEpochProvider);
            // Watched before the module check below can return, so a change of the permission is
            // followed even while the module refuses.
            const bool mayConvert = ref.watch(currentPersonCanPerformProvider("projects.manage"));
            // Loading and failure count before the value: a decision still held from earlier does
            // not open the conversion during a reload or after an error.
            const auto& projects = ref.watch(currentModuleAccessProvider(module_keys::projects()));
            // A read-only projects module takes no new project either.
            if (projects.isLoading() || projects.hasError() || !projects.hasValue() ||
                !projects.requireValue().isAllowed() || projects.requireValue().readOnly())
              return false;
            return mayConvert;
          }),
          caseFileSaverProvider.overrideWith([](kit::Ref& ref) -> CaseFileSaver {
            std::shared_ptr<kit::FilePicker> picker = ref.watch(appFilePickerProvider);
            return [picker](std::string name, std::string bytes) {
              return saveCaseFile(picker, std::move(name), std::move(bytes));
            };
          })};
}

}  // namespace talvaris::customer_cases
