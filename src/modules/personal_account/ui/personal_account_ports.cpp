// The personal account's providers and their defaults.
#include "src/modules/personal_account/ui/personal_account_ports.h"

#include "kit/async/helpers.h"
#include "kit/os/url_launcher.h"
#include "src/core/platform_port_providers.h"

namespace talvaris::personal_account {

namespace {

// Supplies the default for each replaceable effect or hosted page of the personal account, so a
// host overrides just what it has. Apart from the address opener, which works at once through the
// platform launcher, the defaults are empty functions, empty structs or an empty list, and callers
// must test for that before use. The hosted pages provider holds nothing of its own: it gathers
// the values of three others by watching them, so replacing one of those reaches it too.
kit::Future<void> launchIgnoringAnswer(std::shared_ptr<kit::UrlLauncher> launcher, std::string address) {
  (void)co_await launcher->launch(address, kit::LaunchTarget::newWindow);
}

}  // namespace

const kit::Provider<PersonalAccountExternalUriOpener> personalAccountExternalUriOpenerProvider(
    [](kit::Ref& ref) -> PersonalAccountExternalUriOpener {
      std::shared_ptr<kit::UrlLauncher> launcher = ref.watch(appUrlLauncherProvider);
      // The closure shares ownership of the launcher, which therefore lives as long as somebody
      // holds the opener. The address moves into the coroutine's own parameter, so it outlasts
      // this call.
      return [launcher](std::string address) { return launchIgnoringAnswer(launcher, std::move(address)); };
    });

const kit::Provider<PersonalAccountInvitePerson> personalAccountInvitePersonProvider([](kit::Ref&) {
  return PersonalAccountInvitePerson();
});

const kit::Provider<PersonalAccountInvitationPages> personalAccountInvitationPagesProvider([](kit::Ref&) {
  return PersonalAccountInvitationPages{};
});

const kit::Provider<PersonalToolsCatalogPage> personalToolsCatalogPageProvider([](kit::Ref&) {
  return PersonalToolsCatalogPage();
});

const kit::Provider<PlatformServiceNoticePage> platformServiceNoticePageProvider([](kit::Ref&) {
  return PlatformServiceNoticePage();
});

const kit::Provider<PersonalAccountHostedPages> personalAccountHostedPagesProvider([](kit::Ref& ref) {
  const PersonalAccountInvitationPages invitations = ref.watch(personalAccountInvitationPagesProvider);
  return PersonalAccountHostedPages{.invitationAcceptance = invitations.acceptance,
                                    .invitationActivation = invitations.activation,
                                    .toolsCatalog = ref.watch(personalToolsCatalogPageProvider),
                                    .platformServiceNotice = ref.watch(platformServiceNoticePageProvider)};
});

const kit::Provider<std::vector<PersonalAccountSettingsSectionBuilder>>
    personalAccountSettingsSectionsProvider([](kit::Ref&) {
      return std::vector<PersonalAccountSettingsSectionBuilder>{};
    });

}  // namespace talvaris::personal_account
