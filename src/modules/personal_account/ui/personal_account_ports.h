// The personal account's outside effects and the pages other parts of the product host on it, each a
// provider that a host (the composition root, a test) replaces: opening an outside address, inviting a
// person into an owned organization, creating an owned organization, the invitation pages, the tools
// catalogue, the platform service notice and the extra sections of the account settings page.
//
//   ref.read(talvaris::personal_account::personalAccountExternalUriOpenerProvider)("https://talvaris.com/zbuduj-system");
//   if (auto invite = ref.read(talvaris::personal_account::personalAccountInvitePersonProvider)) ...;   //
//   unbound: no button
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/core/errors.h"
#include "kit/state/provider.h"
#include "kit/ui/widget.h"
#include "src/core/ids.h"

namespace kit::ui {
class BuildContext;
}

namespace talvaris {
struct AppUser;
struct ActiveOrganizationContextSnapshot;
}  // namespace talvaris

namespace talvaris::personal_account {

// Opens an address outside the application. The default hands it to the platform URL launcher (a new
// browser window) and ignores its answer.
using PersonalAccountExternalUriOpener = std::function<kit::Future<void>(std::string address)>;
extern const kit::Provider<PersonalAccountExternalUriOpener> personalAccountExternalUriOpenerProvider;

// Shows the person invite dialog for an owned organization; answers the invited recipient's e-mail when
// the inviter chose to manage the invited person, else none. Empty by default: the home page then shows
// no invite buttons.
using PersonalAccountInvitePerson = std::function<kit::Future<std::optional<std::string>>(
    kit::ui::BuildContext& context, OrganizationId organizationId, std::string organizationName,
    const ActiveOrganizationContextSnapshot& snapshot)>;
extern const kit::Provider<PersonalAccountInvitePerson> personalAccountInvitePersonProvider;

// Creating an owned organization is `ownedOrganizationCreatorProvider` (src/organizations/people).

// The tools catalogue's body: the shown tool (none: the catalogue), opening a tool, going back.
struct PersonalToolsCatalogRequest {
  std::optional<std::string> toolKey{};
  std::function<void(std::string toolKey)> openTool{};
  std::function<void()> back{};  // set only when a tool is shown
};

// The invitation pages, bound by the invitations' entry.
struct PersonalAccountInvitationPages {
  std::function<kit::ui::WidgetPtr(std::optional<std::string> material)> acceptance{};
  std::function<kit::ui::WidgetPtr()> activation{};
};
extern const kit::Provider<PersonalAccountInvitationPages> personalAccountInvitationPagesProvider;

// The tools catalogue's body, bound by this module's entry.
using PersonalToolsCatalogPage = std::function<kit::ui::WidgetPtr(const PersonalToolsCatalogRequest&)>;
extern const kit::Provider<PersonalToolsCatalogPage> personalToolsCatalogPageProvider;

// The platform's service notice, bound by the platform administration's entry.
using PlatformServiceNoticePage = std::function<kit::ui::WidgetPtr(const ProfileId& profileId)>;
extern const kit::Provider<PlatformServiceNoticePage> platformServiceNoticePageProvider;

// Pages that other parts of the product build; an unset builder hides or disables what opens it (the
// tools page then says the area is not available). Unbound, they are the three providers above.
struct PersonalAccountHostedPages {
  // The invitation acceptance entry with pasted material (none: the entry asks for it).
  std::function<kit::ui::WidgetPtr(std::optional<std::string> material)> invitationAcceptance{};
  // The invitation activation page without material (it asks for the e-mail and the code).
  std::function<kit::ui::WidgetPtr()> invitationActivation{};
  std::function<kit::ui::WidgetPtr(const PersonalToolsCatalogRequest&)> toolsCatalog{};
  // The platform's service notice a platform owner sees on top of the home page.
  std::function<kit::ui::WidgetPtr(const ProfileId& profileId)> platformServiceNotice{};
};
extern const kit::Provider<PersonalAccountHostedPages> personalAccountHostedPagesProvider;

// Sections of the account settings destination, shown in order after the name section and before the
// application update and privacy sections (party sharing, profile links, identity verification, ...).
using PersonalAccountSettingsSectionBuilder = std::function<kit::ui::WidgetPtr(const AppUser& user)>;
extern const kit::Provider<std::vector<PersonalAccountSettingsSectionBuilder>>
    personalAccountSettingsSectionsProvider;

}  // namespace talvaris::personal_account
