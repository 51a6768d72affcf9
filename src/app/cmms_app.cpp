// The root view and its frames.
#include "src/app/cmms_app.h"
#include "src/app/legal/public_legal_document_page.h"
#include "src/legal/platform_settings_store.h"

#include <filesystem>

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/os/url_launcher.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/media_query.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"
#include "src/app/acting_context_coordinator.h"
#include "src/app/app_theme.h"
#include "src/app/auth/email_change_confirmed_page.h"
#include "src/app/auth/login_page.h"
#include "src/app/auth/password_reset_page.h"
#include "src/app/auth/public_identity_session_endpoint.h"
#include "src/app/auth/registration_page.h"
#include "src/app/auth/splash_page.h"
#include "src/app/download_page.h"
#include "src/app/root_dispatch.h"
#include "src/app/root_entry_bookkeeping.h"
#include "src/app/texts/app_shell_keyed_texts.h"
#include "src/core/app_settings_providers.h"
#include "src/core/platform_port_providers.h"
#include "src/core/public_offer_selection.h"
#include "src/core/web_address.h"
#include "src/identity/identity_session_controller.h"
#include "src/identity/session_providers.h"
#include "src/invitations/invitation_material.h"
#include "src/l10n/localization_scope.h"
#include "src/l10n/public_locale_controller.h"
#include "src/l10n/supported_app_locale.h"
#include "src/shared/controls/app_update_notice.h"
#include "src/shared/controls/shared_navigation.h"
#include "src/tools/platform/catalogue/talvaris_tools_page.h"

namespace talvaris {

using namespace kit::ui;
using namespace kit::ui::material;

namespace {

// The signed-out page for a session that cannot be used.
class SessionAccessIssuePage final : public ConsumerWidget {
 public:
  explicit SessionAccessIssuePage(SessionAccessIssue issue) : issue(issue) {}
  WidgetPtr build(BuildContext& context, WidgetRef& ref) const override {
    const AppShellTexts strings = AppShellTexts::ofScope(context);
    // The confirmation texts are the default, so an issue kind other than the two tested below
    // shows them and not an empty page.
    const char* title = "sessionConfirmationTitle";
    const char* body = "sessionConfirmationBody";
    if (issue.kind == SessionAccessIssueKind::missingProfile) {
      title = "sessionMissingProfileTitle";
      body = "sessionMissingProfileBody";
    } else if (issue.kind == SessionAccessIssueKind::inactiveProfile) {
      title = "sessionInactiveProfileTitle";
      body = "sessionInactiveProfileBody";
    }
    // The button callbacks hold this shared pointer by value, so they keep the controller alive
    // beyond this build call.
    std::shared_ptr<SessionController> session = ref.read(sessionControllerProvider.notifier());
    WidgetList children{
        make<Text>(
            std::string(strings.textOrKey(title)),
            TextOptions{.style = Theme::of(context).textTheme.headlineSmall, .align = TextAlign::center}),
        make<SizedBox>(-1, 12),
        make<Text>(std::string(strings.textOrKey(body)), TextOptions{.align = TextAlign::center}),
        make<SizedBox>(-1, 20),
    };
    // Retry is offered only where the issue allows it, while logout is always there, so the page
    // never leaves the person without an action.
    if (issue.retryable) {
      children.push_back(keyed<FilledButton>(
          Key("session-access-issue-retry"), std::string(strings.text("retry")),
          ButtonOptions{.onPressed = [session] { kit::spawn(session->retryRestoreSession()); },
                        .icon = make<Icon>("refresh", IconOptions{.size = 18})}));
      children.push_back(make<SizedBox>(-1, 8));
    }
    children.push_back(
        keyed<OutlinedButton>(Key("session-access-issue-logout"), std::string(strings.text("logout")),
                              ButtonOptions{.onPressed = [session] { kit::spawn(session->logout()); },
                                            .icon = make<Icon>("logout", IconOptions{.size = 18})}));
    auto card = make<Card>(make<Column>(std::move(children), FlexOptions{.mainAxisSize = MainAxisSize::min}),
                           CardOptions{.padding = EdgeInsets::all(28)});
    return keyed<Scaffold>(
        Key("session-access-issue-page"),
        ScaffoldOptions{.body = make<Center>(make<Padding>(
                            EdgeInsets::all(24),
                            make<ConstrainedBox>(BoxConstraints{.maxWidth = 460}, std::move(card))))});
  }
  const SessionAccessIssue issue;
};

// Stands for a screen that this build does not hold yet (the signed-in home, the tools host, ...).
class PendingRootScreen final : public ConsumerWidget {
 public:
  explicit PendingRootScreen(RootBranch branch) : branch(branch) {}
  WidgetPtr build(BuildContext& context, WidgetRef& ref) const override {
    const AppShellTexts strings = AppShellTexts::ofScope(context);
    std::optional<AppUser> user = ref.watch(currentUserProvider);
    WidgetList children{make<Text>(user ? user->firstName + " " + user->lastName : std::string("Talvaris"),
                                   TextOptions{.style = Theme::of(context).textTheme.headlineSmall})};
    // Without a user there is no session to end, so the placeholder then shows just the
    // application name.
    if (user) {
      std::shared_ptr<SessionController> session = ref.read(sessionControllerProvider.notifier());
      children.push_back(make<SizedBox>(-1, 16));
      children.push_back(
          keyed<OutlinedButton>(Key("pending-home-logout"), std::string(strings.text("logout")),
                                ButtonOptions{.onPressed = [session] { kit::spawn(session->logout()); },
                                              .icon = make<Icon>("logout", IconOptions{.size = 18})}));
    }
    // The key holds the numeric value of the branch, so a branch with value 3 gives
    // "root-pending-3". Reordering RootBranch changes these keys.
    return keyed<Scaffold>(
        Key("root-pending-" + std::to_string(static_cast<int>(branch))),
        ScaffoldOptions{.body = make<Center>(make<Column>(std::move(children),
                                                          FlexOptions{.mainAxisSize = MainAxisSize::min}))});
  }
  const RootBranch branch;
};

// Gives its child a fresh state whenever its key changes.
class EntryIdentity final : public StatelessWidget {
 public:
  explicit EntryIdentity(WidgetPtr child) : child(std::move(child)) {}
  // The wrapper passes its child through unchanged. It exists to carry a key for a widget that a
  // builder has already made, as in the public offer branch.
  WidgetPtr build(BuildContext&) const override { return child; }
  const WidgetPtr child;
};

// Chooses the root screen from the entry address, the session and the bookkeeping. The screens'
// callbacks record an entry as handled inside setState, and the rebuild that follows dispatches
// again and reaches another branch.
class CmmsAppState final : public ConsumerState<CmmsApp> {
 public:
  WidgetPtr build(BuildContext&) override {
    WidgetRef& r = ref();
    const std::string& entry = widget().entryPath;
    const std::optional<WebAddress> address = WebAddress::parse(entry);
    // An entry that does not parse is used whole as the path. The address checks further down
    // cover the same case.
    const std::string path = address ? address->path : entry;
    const std::string normalized = normalizedEntryPath(path);
    // The bookkeeping must learn of the entry before it is asked about activation and handled
    // entries below.
    bookkeeping_.noteEntry(normalized, entry);
    RootDispatchInput input{.path = path};
    // This first dispatch knows only the path, and just two of its results are used. Both return
    // before the session providers are watched, so these branches do not depend on the session
    // being restored.
    RootBranch early = dispatchRootBranch(input);
    if (early == RootBranch::sessionStatusEndpoint) {
      // A missing "view" value compares unequal to "account", so the account is shown only on an
      // explicit request.
      const bool account = address && address->singleQueryValue("view") == "account";
      return frame(
          make<PublicIdentitySessionEndpoint>(PublicIdentitySessionEndpointOptions{.showAccount = account}),
          sessionStatusLanguage(address), false);
    }
    if (early == RootBranch::toolsHost) {
      return frame(make<TalvarisToolsPage>(path), std::string(r.watch(publicLocaleProvider).languageCode()));
    }
    std::optional<AppUser> user = r.watch(currentUserProvider);
    const int epoch = r.watch(sessionAuthEpochProvider);
    input.sessionInitialized = r.watch(sessionInitializedProvider);
    std::optional<SessionAccessIssue> issue = r.watch(sessionAccessIssueProvider);
    input.signedIn = user.has_value();
    input.sessionAccessIssue = issue.has_value();
    const std::optional<ProfileId> userId = user ? std::optional(user->id) : std::nullopt;
    // The activation is looked up for the present session epoch and user, so it is read only after
    // both have been watched.
    const std::optional<RootActivationRecord> activation = bookkeeping_.currentActivation(epoch, userId);
    input.activationPending = bookkeeping_.activationPending(activation);
    // Unlike the account and public offer marks, this one is not tied to an entry key.
    input.commerceReturnHandled = bookkeeping_.commerceReturnHandled();
    // The key joins session, user and address. An entry handled by one user in epoch 4 has another
    // key in epoch 5 or for another user, and so counts as new.
    const RootEntryKey entryKey{.epoch = epoch, .userId = userId, .entryAddress = entry};
    input.accountEntryHandled = bookkeeping_.accountEntryHandled(entryKey);
    input.publicOfferHandled = bookkeeping_.publicOfferHandled(entryKey);
    const std::string language(r.watch(publicLocaleProvider).languageCode());
    // The second dispatch sees the same path with the session and bookkeeping flags filled in.
    // Every flag must be set above this line, otherwise the choice is made on its default.
    const RootBranch branch = dispatchRootBranch(input);
    switch (branch) {
      case RootBranch::splash:
      case RootBranch::registrationWhileSignedIn:
        return frame(make<SplashPage>(), language);
      case RootBranch::emailChangeConfirmed:
        return frame(make<EmailChangeConfirmedPage>(), language);
      case RootBranch::registration:
        return frame(make<RegistrationPage>([this] { openSignInAddress(); }), language);
      case RootBranch::publicLegalDocument:
        // The path is parsed again to learn which document is meant. A path without a known
        // document key falls through to the placeholder.
        if (const std::optional<PlatformLegalDocumentKey> key =
                PlatformLegalDocumentKeyRpc::fromPublicPath(path))
          return frame(make<PublicLegalDocumentPage>(*key), language);
        return frame(make<PendingRootScreen>(branch), language);
      case RootBranch::download:
        return frame(make<DownloadPage>(), language);
      case RootBranch::passwordReset:
        return frame(make<PasswordResetPage>(), language);
      case RootBranch::sessionAccessIssue:
        // The dereference relies on the dispatch choosing this branch only when
        // input.sessionAccessIssue is set.
        return frame(make<SessionAccessIssuePage>(*issue), language);
      case RootBranch::login:
        return frame(make<LoginPage>(), language);
      case RootBranch::accountEntry:
        // The selection changes state that others watch, so it is put off until after the frame
        // and the splash fills the gap. Marking the entry handled then triggers the rebuild that
        // leaves this branch.
        scheduleAccountEntry(entryKey);
        return frame(make<SplashPage>(), language);
      case RootBranch::publicOfferEntry: {
        // Its identity starts it afresh per user, session and query.
        const Key identity(
            publicOfferEntryIdentity(entryKey, address && address->query ? *address->query : ""));
        // The provider's default is an empty builder, which tests false and leads to the
        // placeholder below. The other builder branches work the same way.
        if (const PublicOfferEntryBuilder& entryPage = r.watch(publicOfferEntryProvider)) {
          std::optional<PublicOfferSelection> selection =
              address ? PublicOfferSelection::fromEntry(*address) : std::nullopt;
          // Both callbacks copy the entry key, so a late call marks the entry the page was built
          // for and not whichever is current by then.
          std::function<void()> account = [this, entryKey] { leavePublicOffer(entryKey, true); };
          std::function<void()> activated = [this, entryKey] { leavePublicOffer(entryKey, false); };
          return frame(keyed<EntryIdentity>(identity, entryPage(std::move(selection), account, activated)),
                       language);
        }
        return frame(keyed<PendingRootScreen>(identity, branch), language);
      }
      case RootBranch::commerceReturn:
        if (const CommerceReturnPageBuilder& returnPage = r.watch(commerceReturnPageProvider)) {
          std::string order = address ? address->singleQueryValue("order").value_or("") : std::string();
          // The page only reports the organization. Selecting it, marking the return handled and
          // navigating all happen in openReturnedOrganization.
          std::function<void(const OrganizationId&)> open = [this](const OrganizationId& organizationId) {
            openReturnedOrganization(organizationId);
          };
          return frame(returnPage(std::move(order), std::move(open)), language);
        }
        return frame(make<PendingRootScreen>(branch), language);
      case RootBranch::invitationGate:
        if (const InvitationEntryGateBuilder& gate = r.watch(invitationEntryGateProvider)) {
          // The branch needs an activation to be present, as it is dereferenced here. The record
          // is copied into the callback, so a later build cannot change which activation gets
          // completed.
          std::function<void()> opened = [this, record = *activation] { finishActivation(record); };
          return frame(gate(invitationPersonInputFromActivationRoute(entry), std::move(opened)), language);
        }
        return frame(make<PendingRootScreen>(branch), language);
      case RootBranch::authenticatedHome:
        // This branch does not go through frame(), so it adds the locale scope alone. The
        // MaterialApp, the themes and the update notice of frame() are not put around this home.
        if (const AuthenticatedHomeBuilder& home = r.watch(authenticatedSessionHomeProvider))
          return make<LocaleScope>(language, home(language));
        return frame(make<PendingRootScreen>(branch), language);
      // Branches without a case of their own end in the placeholder, whose key tells which branch
      // it was.
      default:
        return frame(make<PendingRootScreen>(branch), language);
    }
  }

 private:
  // The locale scope goes outside the MaterialApp, so that pages looking up their texts with
  // ofScope find it above them. The flag is inverted on its way into the options; only the
  // session-status endpoint passes false.
  static WidgetPtr frame(WidgetPtr home, const std::string& language, bool withNavigator = true) {
    MaterialAppOptions options{
        .title = "Talvaris",
        .theme = AppTheme::lightTheme(),
        .darkTheme = AppTheme::darkTheme(),
        .themeMode = ThemeMode::system,
        .themeAnimationDuration = std::chrono::milliseconds(200),
        // Every screen, signed in or not, under the update notice.
        .home = [home](BuildContext&) -> WidgetPtr { return make<shared::controls::AppUpdateNotice>(home); },
        .withoutNavigator = !withNavigator};
    return make<LocaleScope>(language, make<MaterialApp>(std::move(options)));
  }

  // The session-status endpoint speaks its `lang`, else the system's language.
  std::string sessionStatusLanguage(const std::optional<WebAddress>& address) {
    std::optional<std::string> lang = address ? address->singleQueryValue("lang") : std::nullopt;
    // The platform's language is read and not watched, so a change of it does not rebuild the
    // endpoint by itself.
    const std::string tag = lang ? *lang : ref().read(platformLanguageTagProvider);
    // The tag is first made canonical and then mapped to a supported locale, so the query text
    // never reaches the locale scope as it was typed.
    return std::string(SupportedAppLocale::fromLanguageCode(canonicalLanguageCode(tag)).languageCode());
  }

  // The registration page's way back in a web deployment: the offer's sign-in address, else "/login" of
  // the entry address.
  void openSignInAddress() {
    const std::string& entry = widget().entryPath;
    std::optional<WebAddress> address = WebAddress::parse(entry);
    // An entry without a scheme, such as the folder path of a desktop start, cannot be turned into
    // a web address to launch, so nothing happens.
    if (!address || address->scheme.empty()) return;
    std::optional<std::string> target =
        publicOfferAuthenticationCallback(*address, ref().read(webAppHostProvider));
    // Without an offer callback the entry address itself is rewritten. A registration path with a
    // query and a fragment becomes "/login" with neither, on the same scheme and host.
    if (!target) {
      address->path = "/login";
      address->query.reset();
      address->fragment.reset();
      target = address->toString();
    }
    std::shared_ptr<kit::UrlLauncher> launcher = ref().read(appUrlLauncherProvider);
    // The target is launched only if it passes the URL check, and it replaces the page in the same
    // window.
    if (kit::isLaunchableUrl(*target)) kit::spawn(launcher->launch(*target, kit::LaunchTarget::sameWindow));
  }

  // The invited organization was opened: the activation address is handled for this record.
  void finishActivation(const RootActivationRecord& record) {
    // The gate may report back after this state has left the tree, when setState and the providers
    // must no longer be used.
    if (!mounted()) return;
    const std::string& entry = widget().entryPath;
    const std::optional<WebAddress> address = WebAddress::parse(entry);
    const std::string normalized = normalizedEntryPath(address ? address->path : entry);
    bool completed = false;
    // The closure writes to a local by reference and the result is read straight afterwards, so
    // this relies on setState running it before returning.
    setState([this, &normalized, &record, &completed] {
      completed = bookkeeping_.completeActivation(normalized, record);
    });
    // If the bookkeeping does not accept the record for the present entry, the person stays where
    // they are.
    if (!completed) return;
    // The navigation function may be empty, in which case the rebuild from setState is the only
    // effect.
    if (const std::function<void(const std::string&)>& go = ref().read(appNavigateToLocationProvider))
      go("/");
  }

  // "/account" selects the personal account once per user, session and address, after the frame.
  void scheduleAccountEntry(const RootEntryKey& key) {
    // Build can run several times before the frame ends. Remembering the key first keeps repeated
    // builds from queuing the same callback again.
    if (accountEntryScheduled_ == key) return;
    accountEntryScheduled_ = key;
    // The scheduler may run the callback after this state is destroyed, so it holds a weak
    // reference and not the raw pointer.
    kit::WeakRef<CmmsAppState> self = weak_.get();
    frameSchedulerOf(context()).addPostFrameCallback([self, key](kit::Duration) {
      CmmsAppState* state = self.get();
      if (state == nullptr || !state->mounted() || state->bookkeeping_.accountEntryHandled(key)) return;
      std::optional<AppUser> user = state->ref().read(currentUserProvider);
      // Everything is checked again because the person may have signed out, changed user, started
      // a new session or moved to another address since the build. A stale request is dropped
      // without selecting anything.
      if (!user || key.userId != user->id || !sessionEpochIsCurrent(state->ref(), key.epoch) ||
          state->widget().entryPath != key.entryAddress) {
        return;
      }
      // The account is selected before the entry is marked, so the rebuild caused by the mark
      // already finds the personal account chosen.
      state->ref().read(actingContextCoordinatorProvider)->selectPersonalAccount(user->id);
      state->setState([state, key] { state->bookkeeping_.markAccountEntryHandled(key); });
    });
  }

  // The public offer entry is left for the personal account (its account action) or for the workspace of
  // the organization whose offer was approved.
  void leavePublicOffer(const RootEntryKey& key, bool toAccount) {
    if (!mounted()) return;
    // Signed out there is no personal account to select.
    if (toAccount && key.userId)
      ref().read(actingContextCoordinatorProvider)->selectPersonalAccount(*key.userId);
    // The entry is marked on both ways out. Without the mark the next build would dispatch to the
    // offer again.
    setState([this, key] { bookkeeping_.markPublicOfferHandled(key); });
  }

  // The return page's owner opens the organization: it becomes the active one and its setup page shows.
  void openReturnedOrganization(const OrganizationId& organizationId) {
    if (!mounted()) return;
    std::optional<AppUser> user = ref().read(currentUserProvider);
    // An organization is selected on behalf of a user, so a session that has ended meanwhile
    // leaves everything unchanged.
    if (!user) return;
    if (!ref()
             .read(actingContextCoordinatorProvider)
             ->selectOrganization(organizationId, user->id, {organizationId}))
      return;
    // This is reached only when the coordinator accepted the selection. A refusal returns earlier,
    // so the return page stays and its entry is not marked handled.
    setState([this] { bookkeeping_.markCommerceReturnHandled(); });
    if (const std::function<void(const std::string&)>& go = ref().read(appNavigateToLocationProvider))
      go("/organization-setup");
  }

  // Lives as long as the state and so survives rebuilds. Changes that should lead to another
  // screen are made inside setState.
  RootEntryBookkeeping bookkeeping_;
  // The last key for which a callback was queued, which is not the same as handled: that mark is
  // set only when the callback succeeds.
  std::optional<RootEntryKey> accountEntryScheduled_;
  // Declared last and therefore destroyed first, before the members that a callback would use
  // through a weak reference.
  kit::WeakFactory<CmmsAppState> weak_{this};
};

}  // namespace

// An override supplies the real gate. It receives the person input taken from the activation route
// and a callback to call once the organization is open.
const kit::Provider<InvitationEntryGateBuilder> invitationEntryGateProvider([](kit::Ref&) {
  return InvitationEntryGateBuilder();
});

// The builder receives the order text from the address, or an empty one, and a callback that takes
// the organization to open.
const kit::Provider<CommerceReturnPageBuilder> commerceReturnPageProvider([](kit::Ref&) {
  return CommerceReturnPageBuilder();
});

// The builder receives the selection, which is empty when the address holds none, then the
// callback for the account and the one for an approved offer.
const kit::Provider<PublicOfferEntryBuilder> publicOfferEntryProvider([](kit::Ref&) {
  return PublicOfferEntryBuilder();
});

// The builder receives the language code, which build() also gives to the locale scope around the
// home.
const kit::Provider<AuthenticatedHomeBuilder> authenticatedSessionHomeProvider([](kit::Ref&) {
  return AuthenticatedHomeBuilder();
});

std::unique_ptr<StateBase> CmmsApp::createState() const {
  // A new state starts with empty bookkeeping, so entries handled under an earlier state count as
  // new.
  return std::make_unique<CmmsAppState>();
}

std::string desktopEntryPath() {
  std::error_code error;
  // The overload with an error code reports failure without throwing, for example when the working
  // folder has been deleted. The root path then stands in.
  std::filesystem::path folder = std::filesystem::current_path(error);
  if (error) return "/";
  std::string path = folder.generic_string();
  // Entry paths start with a slash. A Windows folder such as "C:/work" becomes "/C:/work", while a
  // POSIX folder already has one. The empty test comes first because front() needs a character.
  if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
  return path;
}

}  // namespace talvaris
