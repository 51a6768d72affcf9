// The root view and its frames.
#include "src/app/cmms_app.h"

#include <filesystem>

#include "kit/async/helpers.h"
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
#include "src/app/app_theme.h"
#include "src/app/root_dispatch.h"
#include "src/features/auth/login_page.h"
#include "src/features/auth/splash_page.h"
#include "src/identity/identity_session_controller.h"
#include "src/identity/session_providers.h"
#include "src/l10n/b4_strings.h"
#include "src/l10n/public_locale_controller.h"

namespace talvaris {

using namespace kit::ui;
using namespace kit::ui::material;

namespace {

// The signed-out page for a session that cannot be used.
class SessionAccessIssuePage final : public ConsumerWidget {
 public:
  explicit SessionAccessIssuePage(SessionAccessIssue issue) : issue(issue) {}
  WidgetPtr build(BuildContext& context, WidgetRef& ref) const override {
    const B4Strings strings = B4Strings::of(context);
    const char* title = "sessionConfirmationTitle";
    const char* body = "sessionConfirmationBody";
    if (issue.kind == SessionAccessIssueKind::missingProfile) {
      title = "sessionMissingProfileTitle";
      body = "sessionMissingProfileBody";
    } else if (issue.kind == SessionAccessIssueKind::inactiveProfile) {
      title = "sessionInactiveProfileTitle";
      body = "sessionInactiveProfileBody";
    }
    std::shared_ptr<SessionController> session = ref.read(sessionControllerProvider.notifier());
    WidgetList children{
        make<Text>(
            std::string(strings.text(title)),
            TextOptions{.style = Theme::of(context).textTheme.headlineSmall, .align = TextAlign::center}),
        make<SizedBox>(-1, 12),
        make<Text>(std::string(strings.text(body)), TextOptions{.align = TextAlign::center}),
        make<SizedBox>(-1, 20),
    };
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
    const B4Strings strings = B4Strings::of(context);
    std::optional<AppUser> user = ref.watch(currentUserProvider);
    WidgetList children{make<Text>(user ? user->firstName + " " + user->lastName : std::string("Talvaris"),
                                   TextOptions{.style = Theme::of(context).textTheme.headlineSmall})};
    if (user) {
      std::shared_ptr<SessionController> session = ref.read(sessionControllerProvider.notifier());
      children.push_back(make<SizedBox>(-1, 16));
      children.push_back(
          keyed<OutlinedButton>(Key("pending-home-logout"), std::string(strings.text("logout")),
                                ButtonOptions{.onPressed = [session] { kit::spawn(session->logout()); },
                                              .icon = make<Icon>("logout", IconOptions{.size = 18})}));
    }
    return keyed<Scaffold>(
        Key("root-pending-" + std::to_string(static_cast<int>(branch))),
        ScaffoldOptions{.body = make<Center>(make<Column>(std::move(children),
                                                          FlexOptions{.mainAxisSize = MainAxisSize::min}))});
  }
  const RootBranch branch;
};

class CmmsAppState final : public ConsumerState<CmmsApp> {
 public:
  WidgetPtr build(BuildContext&) override {
    WidgetRef& r = ref();
    const std::string& path = widget().entryPath;
    RootDispatchInput input{.path = path};
    RootBranch early = dispatchRootBranch(input);
    if (early == RootBranch::sessionStatusEndpoint || early == RootBranch::toolsHost) {
      return frame(make<PendingRootScreen>(early), "en");
    }
    std::optional<AppUser> user = r.watch(currentUserProvider);
    (void)r.watch(sessionAuthEpochProvider);
    input.sessionInitialized = r.watch(sessionInitializedProvider);
    std::optional<SessionAccessIssue> issue = r.watch(sessionAccessIssueProvider);
    input.signedIn = user.has_value();
    input.sessionAccessIssue = issue.has_value();
    input.commerceReturnHandled = commerceReturnHandled_;
    const std::string language(r.watch(publicLocaleProvider).languageCode());
    const RootBranch branch = dispatchRootBranch(input);
    switch (branch) {
      case RootBranch::splash:
      case RootBranch::registrationWhileSignedIn:
      case RootBranch::accountEntry:
        return frame(make<SplashPage>(), language);
      case RootBranch::sessionAccessIssue:
        return frame(make<SessionAccessIssuePage>(*issue), language);
      case RootBranch::login:
        return frame(make<LoginPage>(), language);
      case RootBranch::authenticatedHome:
        if (const AuthenticatedHomeBuilder& home = r.watch(authenticatedSessionHomeProvider))
          return make<LocaleScope>(language, home(language));
        return frame(make<PendingRootScreen>(branch), language);
      default:
        return frame(make<PendingRootScreen>(branch), language);
    }
  }

 private:
  static WidgetPtr frame(WidgetPtr home, const std::string& language) {
    return make<LocaleScope>(language, make<MaterialApp>(MaterialAppOptions{
                                           .title = "Talvaris",
                                           .theme = AppTheme::lightTheme(),
                                           .darkTheme = AppTheme::darkTheme(),
                                           .themeMode = ThemeMode::system,
                                           .themeAnimationDuration = std::chrono::milliseconds(200),
                                           .home = [home](BuildContext&) { return home; }}));
  }

  bool commerceReturnHandled_ = false;
};

}  // namespace

const kit::Provider<AuthenticatedHomeBuilder> authenticatedSessionHomeProvider([](kit::Ref&) {
  return AuthenticatedHomeBuilder();
});

std::unique_ptr<StateBase> CmmsApp::createState() const {
  return std::make_unique<CmmsAppState>();
}

std::string desktopEntryPath() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::current_path(error);
  if (error) return "/";
  std::string path = folder.generic_string();
  if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
  return path;
}

}  // namespace talvaris
