// The account settings repository over the identity user updater, and the file budget action.
#include "src/modules/organization_settings/organization_settings_bindings.h"

#include "kit/backend/client.h"
#include "kit/crypto/random.h"
#include "src/core/app_settings_providers.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/account_settings_repository.h"
#include "src/identity/current_platform_identity_provider.h"
#include "src/identity/identity_user_updater.h"
#include "src/modules/organization_settings/ui/organization_file_budget_editor.h"
#include "src/modules/organization_settings/ui/service_company_settings_controller.h"
#include "src/organizations/platform_context_providers.h"

namespace talvaris::organization_settings {
namespace {

// Holds the updater for the whole change: its coroutine reads the updater after each await.
kit::Future<void> updateIdentityUser(std::shared_ptr<IdentityUserUpdater> updater,
                                     kit::backend::UserAttributes attributes,
                                     std::optional<std::string> redirect) {
  co_await updater->update(std::move(attributes), std::move(redirect));
}

}  // namespace

// Rebuilds the repository whenever the watched web address or backend client changes. The HTTP
// client may be null: the repository is still created, but each user update then fails.
kit::Override accountSettingsRepositoryBinding(std::shared_ptr<kit::http::Client> http) {
  return accountSettingsRepositoryProvider.overrideWith([http](kit::Ref& ref) {
    const std::string web = ref.watch(appWebUrlProvider);
    std::shared_ptr<kit::backend::Client> client = ref.watch(backendClientProvider);
    std::shared_ptr<kit::backend::SessionStorage> storage = client->config().auth.storage;
    // Shared, because the update function below keeps the updater alive and hands a further
    // reference to each running change.
    auto updater = std::make_shared<IdentityUserUpdater>(
        client, [http] { return http; }, storage, kit::secureRandomSource());
    AccountSettingsRepository::UpdateUser update =
        [updater, http, storage](const kit::backend::UserAttributes& attributes,
                                 std::optional<std::string> redirect) -> kit::Future<void> {
      // An e-mail change keeps its confirmation verifier in the session storage.
      if (!http || (attributes.email && !storage)) {
        // Without an HTTP client every change is refused; without storage only an e-mail change
        // is, so other attributes still go through. The refusal is a failed future rather than a
        // throw, so callers handle it like any failed update.
        return kit::Future<void>::failed(
            std::make_exception_ptr(kit::StateError("Identity user update unavailable")));
      }
      return updateIdentityUser(updater, attributes, std::move(redirect));
    };
    // An empty web address becomes no address at all, so the repository never receives an empty
    // string as one.
    return std::make_shared<const AccountSettingsRepository>(
        client, std::move(update), web.empty() ? std::nullopt : std::optional<std::string>(web));
  });
}

// Offers the file budget action only while the loaded identity is a platform owner. The identity
// is watched, so signing in or out replaces the action.
kit::Override organizationFileBudgetConfigureBinding() {
  return organizationFileBudgetConfigureProvider.overrideWith([](kit::Ref& ref) {
    const std::optional<ProfileId> operatorId =
        loadedPlatformOwner(ref.watch(currentPlatformIdentityProvider));
    // Anyone else gets a default-constructed action that carries no operator.
    if (!operatorId) return OrganizationFileBudgetConfigure();
    // The operator id is copied into the action, so it stays the one checked above even when the
    // action runs later.
    return OrganizationFileBudgetConfigure(
        [operatorId = *operatorId](kit::ui::BuildContext& context, OrganizationId organizationId) {
          return configureFileBudgetAsOperator(context, operatorId, std::move(organizationId));
        });
  });
}

}  // namespace talvaris::organization_settings
