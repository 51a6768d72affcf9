// The onboarding page: the last recruitment application and the ways on.
#include "src/modules/personal_account/ui/account_onboarding_page.h"

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/state/list_load.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/commerce/commercial_configuration_repository.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/session_providers.h"
#include "src/modules/personal_account/texts/account_screens_keyed_texts.h"
#include "src/modules/personal_account/ui/personal_account_ports.h"
#include "src/organizations/service_company.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_logo.h"
#include "src/shared/controls/app_surfaces.h"

namespace talvaris::personal_account {

using namespace kit::ui;
using namespace kit::ui::material;
using namespace shared::controls::button_names;

namespace {

// The key of the status's row in AccountScreensTexts.
const char* statusLabel(RecruitmentApplicationStatus status) {
  // There is no default branch, so a compiler that checks enum switches can point here when a
  // status is added.
  switch (status) {
    case RecruitmentApplicationStatus::pending:
      return "awaitingReview";
    case RecruitmentApplicationStatus::needsInformation:
      return "moreInformationNeeded";
    case RecruitmentApplicationStatus::waitlisted:
      return "waitlisted";
    case RecruitmentApplicationStatus::approved:
      return "approved";
    case RecruitmentApplicationStatus::rejected:
      return "rejected";
  }
  // Reached only by a value outside the named statuses, which is then shown as awaiting review.
  return "awaitingReview";
}

// Two reads feed this page. refresh() reads the recruitment application alone, while
// refreshAccount() first renews the session's profile and then calls refresh(). The asynchronous
// parts are static and hold a Self pointer, so the state object outlives the wait even if the page
// is closed meanwhile.
class OnboardingState final : public ConsumerState<AccountOnboardingPage> {
 public:
  void initState() override {
    // The repository must be set before refresh(), which hands it to the first read. It is kept
    // for the life of the page, so later reads do not look up the client again.
    repository_ = std::make_shared<CommercialConfigurationRepository>(ref().read(backendClientProvider));
    refresh();
  }
  // Invalidating the clock makes tickets still in flight stale, so a late reply does not touch a
  // page that is gone.
  void dispose() override {
    clock_.invalidate();
    State::dispose();
  }

  // Shows one of three bodies by load phase, under an app bar that stays the same, so logging out
  // is possible while loading and after a failure too. The texts are read through ofScope(), so
  // the page must sit under a localisation scope.
  WidgetPtr build(BuildContext& context) override {
    const AccountScreensTexts strings = AccountScreensTexts::ofScope(context);
    auto text = [&strings](std::string_view key) { return std::string(strings.textOrKey(key)); };
    WidgetPtr content;
    if (read_ == kit::LoadPhase::loading) {
      content = keyed<Center>(Key("onboarding-loading"), make<CircularProgressIndicator>());
    } else if (read_ == kit::LoadPhase::failure) {
      // Retry goes through refreshAccount(), so it renews the profile as well as the application
      // that could not be read. The error card stays until the profile has been renewed; then the
      // loading body takes over.
      content = make<shared::controls::AppCard>(make<Column>(
          WidgetList{
              make<Text>(text("couldNotLoadApplication")), SizedBox::ofHeight(12),
              make<Align>(keyed<AppButton>(Key("onboarding-retry"), text("retry"),
                                           AppButtonOptions{.onPressed = [this] { refreshAccount(); }}),
                          Alignment::centerLeft())},
          FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch, .mainAxisSize = MainAxisSize::min}));
    } else {
      content = overview(context, strings);
    }
    return keyed<Scaffold>(
        Key("account-onboarding-page"),
        ScaffoldOptions{
            .appBar = make<AppBar>(AppBarOptions{
                .titleWidget = make<shared::controls::AppLogo>(shared::controls::AppLogoOptions{.size = 34}),
                .actions = {keyed<TextButton>(
                    Key("onboarding-logout"), text("logout"),
                    ButtonOptions{.onPressed = [this] { logout(); },
                                  .icon = make<Icon>("logout", IconOptions{.size = 18})})},
                .automaticallyImplyLeading = false}),
            .body = make<SingleChildScrollView>(make<Align>(
                make<SizedBox>(760, -1, make<Padding>(EdgeInsets::symmetric(0, 24), std::move(content))),
                Alignment::topCenter()))});
  }

 private:
  using Self = std::shared_ptr<OnboardingState>;

  // Builds the body for a finished read. No application is a normal result here, with its own
  // text, and the ways on below it are shown in either case.
  WidgetPtr overview(BuildContext& context, const AccountScreensTexts& strings) {
    auto text = [&strings](std::string_view key) { return std::string(strings.textOrKey(key)); };
    TextStyle title = Theme::of(context).textTheme.titleLarge;
    title.fontWeight = 700;
    WidgetList children{make<Text>(text("pastApplications"), TextOptions{.style = title}),
                        SizedBox::ofHeight(8), make<Text>(text("checkStatusYourPrevious")),
                        SizedBox::ofHeight(16)};
    if (!application_) {
      children.push_back(keyed<Text>(Key("onboarding-no-application"), text("youHaveNoPreviousApplication")));
    } else {
      WidgetList status{make<Text>(application_->companyName,
                                   TextOptions{.style = Theme::of(context).textTheme.titleMedium}),
                        SizedBox::ofHeight(4),
                        make<Text>(text("status") + ": " + text(statusLabel(application_->status)))};
      // An absent note and an empty one are treated alike; otherwise an empty note would leave a
      // gap and a blank line in the card.
      if (application_->ownerNote && !application_->ownerNote->empty()) {
        status.push_back(SizedBox::ofHeight(4));
        status.push_back(keyed<Text>(Key("onboarding-owner-note"), *application_->ownerNote));
      }
      children.push_back(keyed<shared::controls::AppCard>(
          Key("onboarding-application"),
          make<Column>(std::move(status), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start,
                                                      .mainAxisSize = MainAxisSize::min})));
    }
    children.push_back(SizedBox::ofHeight(20));
    const PersonalAccountHostedPages pages = ref().read(personalAccountHostedPagesProvider);
    // Stays empty when no activation page is hosted. The invitation button is then still shown,
    // but has no action to run.
    std::function<void()> openActivation;
    if (pages.invitationActivation) {
      // The page builder is copied into the callback because pages is local to this build, and the
      // press comes later.
      openActivation = [this, page = pages.invitationActivation] {
        kit::spawn(Navigator::of(this->context()).push(pageRoute([page](BuildContext&) { return page(); })));
      };
    }
    children.push_back(make<Wrap>(
        WidgetList{
            keyed<AppButton>(Key("onboarding-find-system"), text("findSystemYourBusiness"),
                             AppButtonOptions{.onPressed = widget().onFindSystem, .icon = "architecture"}),
            keyed<AppButton>(
                Key("onboarding-have-invitation"), text("iHaveInvitation"),
                AppButtonOptions{
                    .onPressed = openActivation, .icon = "key", .variant = AppButtonVariant::secondary}),
            keyed<AppButton>(Key("onboarding-refresh"), text("refreshStatus"),
                             AppButtonOptions{.onPressed = [this] { refreshAccount(); },
                                              .icon = "refresh",
                                              .variant = AppButtonVariant::ghost})},
        WrapOptions{.spacing = 12, .runSpacing = 8}));
    return make<shared::controls::AppCard>(
        make<Column>(std::move(children), FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch,
                                                      .mainAxisSize = MainAxisSize::min}),
        EdgeInsets::all(24));
  }

  // Sets the phase without setState() because both callers cover the rebuild: initState() runs
  // before the first build, and runRefreshAccount() calls this inside its own setState(). A new
  // caller elsewhere would have to do the same. Taking a ticket makes each earlier read outdated.
  void refresh() {
    const kit::RequestClock<>::Ticket generation = clock_.begin();
    read_ = kit::LoadPhase::loading;
    kit::spawn(readApplication(std::static_pointer_cast<OnboardingState>(retain()), generation, repository_));
  }

  // Reads the application and publishes it together with the phase. The ticket and the repository
  // arrive as arguments and live in the coroutine's frame, so a later refresh() cannot change them
  // during the wait.
  static kit::Future<void> readApplication(Self self, kit::RequestClock<>::Ticket generation,
                                           std::shared_ptr<CommercialConfigurationRepository> repository) {
    std::optional<ServiceCompanyRecruitmentApplication> application;
    bool failed = false;
    try {
      application = co_await repository->getMyRecruitmentApplication();
    } catch (...) {
      // The exception is only noted here; the checks below then apply to a failure as they do to a
      // reply, so an outdated read cannot replace newer content with the error card.
      failed = true;
    }
    // Two presses of refresh can leave two reads running. If the first began with ticket 1 and the
    // second with ticket 2, the reply to ticket 1 is dropped even when it arrives last.
    if (!self->mounted() || !self->clock_.isLatest(generation)) co_return;
    self->setState([&] {
      // After a failure the local value is still empty, so an application from an earlier read is
      // cleared as well.
      self->application_ = std::move(application);
      self->read_ = failed ? kit::LoadPhase::failure : kit::LoadPhase::ready;
    });
  }

  void refreshAccount() {
    kit::spawn(runRefreshAccount(std::static_pointer_cast<OnboardingState>(retain())));
  }

  // Renews the profile before the application is read again. Until the profile call ends, the page
  // keeps its present body, since the loading phase starts only in refresh().
  static kit::Future<void> runRefreshAccount(Self self) {
    bool failed = false;
    try {
      co_await self->ref().read(sessionControllerProvider.notifier())->refreshCurrentProfile();
    } catch (...) {
      failed = true;
    }
    // The page can be closed during the wait, and its context is needed for the message below.
    if (!self->mounted()) co_return;
    if (failed) {
      // A failed profile refresh is reported in passing and the body is left as it was; the
      // application is not read again.
      ScaffoldMessenger::of(self->context())
          .showSnackBar(
              {.content = std::string(
                   AccountScreensTexts::ofScope(self->context()).text("couldNotRefreshYourAccount"))});
      co_return;
    }
    self->setState([&] { self->refresh(); });
  }

  // The result is not awaited here; the session controller carries the logout through, and this
  // page does not change its own state for it.
  void logout() { kit::spawn(ref().read(sessionControllerProvider.notifier())->logout()); }

  std::shared_ptr<CommercialConfigurationRepository> repository_;
  // Empty both before the first read ends and when the person has no application; read_ tells the
  // two apart.
  std::optional<ServiceCompanyRecruitmentApplication> application_;
  kit::LoadPhase read_ = kit::LoadPhase::loading;
  kit::RequestClock<> clock_;
};

}  // namespace

std::unique_ptr<StateBase> AccountOnboardingPage::createState() const {
  return std::make_unique<OnboardingState>();
}

}  // namespace talvaris::personal_account
