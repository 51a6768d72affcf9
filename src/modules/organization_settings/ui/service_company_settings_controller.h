// ServiceCompanySettingsController: the signed-in person's theme mode and interface language (stored per
// person through AccountSettingsRepository), and the owner's switch of one module preference of the active
// organization, one at a time (`updatingModuleKey` is the lock the screen shows).
//
//   auto settings = container.read(talvaris::serviceCompanySettingsControllerProvider.notifier());
//   co_await settings->setLocale(talvaris::SupportedAppLocale::german);
//   co_await settings->setModuleEnabled(false, "devices", snapshot);
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/async/request_clock.h"
#include "kit/state/notifier_provider.h"
#include "src/identity/account_settings_repository.h"
#include "src/l10n/supported_app_locale.h"
#include "src/organizations/active_organization_context_snapshot.h"

namespace talvaris::organization_settings {

struct ServiceCompanySettingsState {
  AccountThemeMode themeMode = AccountThemeMode::system;
  SupportedAppLocale locale = SupportedAppLocale::polish;
  bool isLoading = true;
  std::optional<std::string> updatingModuleKey{};

  friend bool operator==(const ServiceCompanySettingsState&, const ServiceCompanySettingsState&) = default;
};

// The preference was saved, but the module resolution could not be shown afresh.
class OrganizationModuleConfigurationRefreshException : public kit::StateError {
 public:
  OrganizationModuleConfigurationRefreshException()
      : kit::StateError("Organization module configuration could not be refreshed.") {}
};

class ServiceCompanySettingsController : public kit::Notifier<ServiceCompanySettingsState> {
 public:
  explicit ServiceCompanySettingsController(std::shared_ptr<const AccountSettingsRepository> repository)
      : repository_(std::move(repository)) {}

  ServiceCompanySettingsState build() override;

  // The newest load wins. A failed language read adopts nothing and keeps the language shown.
  kit::Future<void> loadSettings();
  kit::Future<void> setThemeMode(AccountThemeMode mode);
  // Applied at once as the person's choice; the backend saves run one after another in call order.
  kit::Future<void> setLocale(SupportedAppLocale locale);
  kit::Future<void> setModuleEnabled(bool enabled, std::string moduleKey,
                                     ActiveOrganizationContextSnapshot snapshot);

 private:
  ServiceCompanySettingsState current() const { return state(); }
  // The user or the session changed: a new load after the current notification.
  void accountChanged();
  std::shared_ptr<const AccountSettingsRepository> repository_{};
  kit::RequestClock<> accountLoads_;
  kit::RequestClock<> moduleWrites_;
  std::optional<std::int64_t> lastSnapshotEpoch_;
  std::optional<std::string> lastUserId_{};
  kit::Future<void> localeQueue_ = kit::Future<void>::ready();
};

// Over the application's backend client; the composition root may bind one with the identity updater.
extern const kit::Provider<std::shared_ptr<const AccountSettingsRepository>>
    accountSettingsRepositoryProvider;
// Kept while the application runs.
extern const kit::NotifierProvider<ServiceCompanySettingsController> serviceCompanySettingsControllerProvider;

}  // namespace talvaris::organization_settings
