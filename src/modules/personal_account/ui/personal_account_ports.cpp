// The personal account's providers and their defaults.
#include "src/modules/personal_account/ui/personal_account_ports.h"

#include "kit/async/helpers.h"
#include "kit/os/url_launcher.h"
#include "src/core/platform_port_providers.h"

namespace talvaris::personal_account {

namespace {

kit::Future<void> launchIgnoringAnswer(std::shared_ptr<kit::UrlLauncher> launcher, std::string address) {
  (void)co_await launcher->launch(address, kit::LaunchTarget::newWindow);
}

}  // namespace

const kit::Provider<PersonalAccountExternalUriOpener> personalAccountExternalUriOpenerProvider(
    [](kit::Ref& ref) -> PersonalAccountExternalUriOpener {
      std::shared_ptr<kit::UrlLauncher> launcher = ref.watch(appUrlLauncherProvider);
      return [launcher](std::string address) { return launchIgnoringAnswer(launcher, std::move(address)); };
    });

const kit::Provider<PersonalAccountInvitePerson> personalAccountInvitePersonProvider([](kit::Ref&) {
  return PersonalAccountInvitePerson();
});

const kit::Provider<PersonalAccountHostedPages> personalAccountHostedPagesProvider([](kit::Ref&) {
  return PersonalAccountHostedPages{};
});

const kit::Provider<std::vector<PersonalAccountSettingsSectionBuilder>>
    personalAccountSettingsSectionsProvider([](kit::Ref&) {
      return std::vector<PersonalAccountSettingsSectionBuilder>{};
    });

}  // namespace talvaris::personal_account
