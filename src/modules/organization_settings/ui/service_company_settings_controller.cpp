// The settings controller: account preferences and the owner's module switch.
#include "src/modules/organization_settings/ui/service_company_settings_controller.h"

#include "kit/async/completer.h"
#include "kit/async/event_loop.h"
#include "kit/async/request_clock.h"
#include "src/core/app_settings_providers.h"
#include "src/core/backend_client_provider.h"
#include "src/core/write_failure.h"
#include "src/identity/session_providers.h"
#include "src/identity/session_state_providers.h"
#include "src/l10n/public_locale_controller.h"
#include "src/organizations/configuration/organization_configuration_editor.h"
#include "src/organizations/configuration/organization_configuration_providers.h"
#include "src/organizations/current_organization_module_resolution.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/platform/organization_module_effective_resolution.h"

namespace talvaris::organization_settings {
namespace {

// No user maps to an empty optional, so comparing two results covers signing in, signing out and
// switching accounts alike, while two signed-out states compare equal.
std::optional<std::string> userIdOf(const std::optional<AppUser>& user) {
  if (!user) return std::nullopt;
  return user->id.value();
}

// Completes once `future` settles, whichever way.
kit::Future<void> settledQuietly(const kit::Future<void>& future) {
  kit::Completer<void> settled;
  // The callback ignores the outcome, so a failed save turns into a normal completion and awaiting
  // the result does not throw. setLocale relies on this to keep its queue moving after a failure.
  future.onComplete([settled](const kit::Future<void>&) { settled.complete(); });
  return settled.future();
}

}  // namespace

// Returns a state holding just the current language and leaves the account's settings to a later
// loadSettings. The listeners set up here keep the state in step with the language, the session,
// the user and the organization context.
ServiceCompanySettingsState ServiceCompanySettingsController::build() {
  const kit::Ref& ref = this->ref();
  // The listeners hold a weak pointer, so a subscription does not keep the controller alive; each
  // one locks it before use.
  std::weak_ptr<ServiceCompanySettingsController> weak = sharedSelf<ServiceCompanySettingsController>();
  ServiceCompanySettingsState initial;
  initial.locale = ref.read(publicLocaleProvider);
  ref.listen(publicLocaleProvider, [weak](const SupportedAppLocale& locale) {
    auto self = weak.lock();
    // An unchanged language is dropped here, so a value the state already holds causes no second
    // update.
    if (!self || !self->mounted() || self->current().locale == locale) return;
    ServiceCompanySettingsState next = self->current();
    next.locale = locale;
    self->setState(next);
  });
  ref.listen(sessionAuthEpochProvider, [weak](const int&) {
    if (auto self = weak.lock()) self->accountChanged();
  });
  // Recorded before listening, so the listener can ignore a notification in which the user's id
  // stayed the same, such as a change to other user data.
  lastUserId_ = userIdOf(ref.read(currentUserProvider));
  ref.listen(currentUserProvider, [weak](const std::optional<AppUser>& user) {
    auto self = weak.lock();
    if (!self || userIdOf(user) == self->lastUserId_) return;
    self->lastUserId_ = userIdOf(user);
    self->accountChanged();
  });
  lastSnapshotEpoch_ = ref.read(activeOrganizationContextSnapshotProvider).epoch;
  ref.listen(activeOrganizationContextSnapshotProvider,
             [weak](const ActiveOrganizationContextSnapshot& snapshot) {
               auto self = weak.lock();
               if (!self || self->lastSnapshotEpoch_ == snapshot.epoch) return;
               self->lastSnapshotEpoch_ = snapshot.epoch;
               // Outdates the ticket of a write still running for the old context. Its releaseLock
               // then does nothing, so the key has to be cleared below; otherwise setModuleEnabled
               // would keep refusing new writes.
               self->moduleWrites_.invalidate();
               if (self->mounted() && self->current().updatingModuleKey) {
                 ServiceCompanySettingsState next = self->current();
                 next.updatingModuleKey.reset();
                 self->setState(next);
               }
             });
  // Deferred because loadSettings works on the current state, which exists only once this method
  // has returned `initial`.
  kit::EventLoop::current().postMicrotask([weak] {
    if (auto self = weak.lock(); self && self->mounted()) self->loadSettings();
  });
  return initial;
}

// Outdates a running load at once, so its late answer cannot land in the new account's state. The
// new load waits for a microtask and so starts after the notification that led here has returned.
void ServiceCompanySettingsController::accountChanged() {
  accountLoads_.invalidate();
  std::weak_ptr<ServiceCompanySettingsController> weak = sharedSelf<ServiceCompanySettingsController>();
  kit::EventLoop::current().postMicrotask([weak] {
    if (auto self = weak.lock(); self && self->mounted()) self->loadSettings();
  });
}

kit::Future<void> ServiceCompanySettingsController::loadSettings() {
  // Keeps the controller alive across the awaits below; mounted() still has to be checked after
  // them.
  auto self = sharedSelf<ServiceCompanySettingsController>();
  if (!mounted()) co_return;
  const std::optional<AppUser> user = ref().read(currentUserProvider);
  // When loads overlap, only the one that began last may write its result.
  const kit::RequestClock<>::Ticket load = accountLoads_.begin();
  auto publicLocale = ref().read(publicLocaleProvider.notifier());
  if (!user) {
    // Signed out, there is no account language. The language is dropped first and the public one
    // read afterwards, so the state takes the value that results.
    publicLocale->adoptAccountLanguage(std::nullopt);
    ServiceCompanySettingsState next = current();
    next.themeMode = AccountThemeMode::system;
    next.locale = ref().read(publicLocaleProvider);
    next.isLoading = false;
    setState(next);
    co_return;
  }
  {
    ServiceCompanySettingsState next = current();
    next.isLoading = true;
    setState(next);
  }
  auto repository = repository_;
  std::optional<AccountThemeMode> theme;
  std::optional<SupportedAppLocale> language;
  try {
    theme = co_await repository->getThemeMode(user->id);
    // The inner try keeps a theme that has loaded when only the language fails. If the theme
    // fails, the language is not requested and the state keeps its old values apart from the
    // loading flag.
    try {
      language = co_await repository->getLocale(user->id);
    } catch (...) {
      language.reset();  // unknown: the language shown stays
    }
  } catch (...) {
    theme.reset();
  }
  // The user or the controller may have changed during the awaits. An outdated load leaves without
  // touching isLoading, which then belongs to the newer load.
  if (!mounted() || !accountLoads_.isLatest(load) ||
      userIdOf(ref().read(currentUserProvider)) != user->id.value())
    co_return;
  // Taken again after the awaits, so changes made meanwhile, such as a module update in progress,
  // are not overwritten by an old copy.
  ServiceCompanySettingsState next = current();
  next.isLoading = false;
  if (theme) {
    // Adopted before the language is read back for the state two lines further down.
    if (language) publicLocale->adoptAccountLanguage(language);
    next.themeMode = *theme;
    next.locale = ref().read(publicLocaleProvider);
  }
  setState(next);
}

kit::Future<void> ServiceCompanySettingsController::setThemeMode(AccountThemeMode mode) {
  auto self = sharedSelf<ServiceCompanySettingsController>();
  const std::optional<AppUser> user = ref().read(currentUserProvider);
  if (!user) throw WriteFailure(WriteOutcome::denied, "noSignedInUser");
  const int epoch = ref().read(sessionAuthEpochProvider);
  // The save comes before the state change, so a failure reaches the caller with the old theme
  // still in place.
  co_await repository_->saveThemeMode(user->id, mode);
  // The epoch catches a session change that leaves the user id the same. The save has already
  // returned, but its result belongs to a session that has ended, so the state stays as it is and
  // the caller gets a conflict.
  if (!mounted() || userIdOf(ref().read(currentUserProvider)) != user->id.value() ||
      !sessionEpochIsCurrent(ref(), epoch)) {
    throw WriteFailure(WriteOutcome::conflict, "staleAccount");
  }
  ServiceCompanySettingsState next = current();
  next.themeMode = mode;
  setState(next);
}

namespace {

// All that a queued save needs, captured when the language was chosen. A save that waits its turn
// still writes for the user who chose it.
struct LocaleTurn {
  std::function<bool()> originHolds;
  kit::Future<void> previous;
  std::shared_ptr<const AccountSettingsRepository> repository;
  ProfileId userId;
  SupportedAppLocale locale;
};

kit::Future<void> saveLocaleInTurn(std::shared_ptr<const LocaleTurn> turn) {
  co_await turn->previous;  // never fails: the queue swallows
  // Checked after the wait and before sending, so a save queued behind others does not go out once
  // its session has ended. The second check reports a session that ended during the save itself.
  if (!turn->originHolds()) throw kit::StateError("Session changed");
  co_await turn->repository->saveLocale(turn->userId, turn->locale);
  if (!turn->originHolds()) throw kit::StateError("Session changed");
}

}  // namespace

kit::Future<void> ServiceCompanySettingsController::setLocale(SupportedAppLocale locale) {
  const std::optional<AppUser> user = ref().read(currentUserProvider);
  if (!user)
    return kit::Future<void>::failed(std::make_exception_ptr(kit::StateError("Authentication required")));
  const int epoch = ref().read(sessionAuthEpochProvider);
  // The language on screen changes at once, before anything is saved, and a failed save does not
  // take it back. The listener from build() carries it into the state.
  ref().read(publicLocaleProvider.notifier())->select(locale);
  std::weak_ptr<ServiceCompanySettingsController> weak = sharedSelf<ServiceCompanySettingsController>();
  const std::string userId = user->id.value();
  auto originHolds = [weak, userId, epoch] {
    auto self = weak.lock();
    return self && self->mounted() && userIdOf(self->ref().read(currentUserProvider)) == userId &&
           sessionEpochIsCurrent(self->ref(), epoch);
  };
  // Takes the current tail of the queue as `previous`, so this must happen before localeQueue_ is
  // replaced. With two quick choices the second save starts only after the first has settled, and
  // the last choice is written last.
  auto turn = std::make_shared<const LocaleTurn>(LocaleTurn{.originHolds = originHolds,
                                                            .previous = localeQueue_,
                                                            .repository = repository_,
                                                            .userId = user->id,
                                                            .locale = locale});
  kit::Future<void> save = saveLocaleInTurn(std::move(turn));
  // The queue keeps the version that cannot fail, while the caller gets the save itself with its
  // error.
  localeQueue_ = settledQuietly(save);
  return save;
}

kit::Future<void> ServiceCompanySettingsController::setModuleEnabled(
    bool enabled, std::string moduleKey, ActiveOrganizationContextSnapshot snapshot) {
  auto self = sharedSelf<ServiceCompanySettingsController>();
  // The role is taken from the snapshot the caller acted on, and a snapshot without a fingerprint
  // is refused as well.
  if (!snapshot.fingerprint || snapshot.fingerprint->membershipRole != MembershipRole::owner) {
    throw kit::StateError("Only an organization owner can change module preferences.");
  }
  auto tracker = ref().read(activeOrganizationContextSnapshotProvider.notifier());
  // Throws when the organization context has moved on from the snapshot. It is repeated after the
  // awaits below, because the context can change during each of them.
  tracker->requireCurrent(snapshot);
  // One module write at a time; the key in the state doubles as the lock.
  if (current().updatingModuleKey)
    throw kit::StateError("A module preference update is already in progress.");
  const kit::RequestClock<>::Ticket write = moduleWrites_.begin();
  {
    ServiceCompanySettingsState next = current();
    next.updatingModuleKey = moduleKey;
    setState(next);
  }
  // Runs after success and failure alike. The ticket check matters when the context changes
  // mid-write and a second write begins: the first one, ending late, must not release the second
  // one's lock.
  auto releaseLock = [this, write] {
    if (mounted() && moduleWrites_.isLatest(write) && current().updatingModuleKey) {
      ServiceCompanySettingsState next = current();
      next.updatingModuleKey.reset();
      setState(next);
    }
  };
  // Held back so that the lock is released in one place before the error goes on to the caller.
  std::exception_ptr failure;
  try {
    const std::optional<PlatformContext> context = ref().read(activeOrganizationPlatformContextProvider);
    const OrganizationConfigurationCommandActor actor{
        .platformInternalFullAccess = context && grantsPlatformInternalFullAccess(*context),
        .mayEditConfiguredModules = false};
    auto editor =
        OrganizationConfigurationEditor::create(ref().read(organizationConfigurationCommandProvider), actor);
    co_await editor->selectOrganization(snapshot.fingerprint->organizationId);
    tracker->requireCurrent(snapshot);
    if (!editor->read()) throw OrganizationModuleConfigurationRefreshException();
    // The editor works in steps: set the preference in its draft, preview it, then apply that
    // preview. An absent or invalid preview stops here, before anything is sent.
    editor->setModulePreference(enabled, moduleKey);
    const auto preview = editor->previewModulePreference(moduleKey);
    if (!preview) throw kit::StateError("The module preference cannot be previewed.");
    if (!preview->isValid()) throw kit::StateError("The module preference draft is invalid.");
    const OrganizationConfigurationEditorApplyResult result = co_await editor->applyPreview();
    tracker->requireCurrent(snapshot);
    if (!result.committed) {
      // The underlying error is passed on where there is one, so the caller sees the real cause
      // and not the general message below.
      if (editor->failure() && editor->failure()->cause) std::rethrow_exception(editor->failure()->cause);
      throw kit::StateError("The module preference could not be saved.");
    }
    // The change is committed from here on. A failing reload means only that the shown modules may
    // be out of date, so it is noted in this flag and not reported as a failed save.
    bool refreshed = true;
    try {
      // Invalidated before the read, so the read below waits for a resolution made after the
      // change.
      ref().invalidate(currentOrganizationModuleResolutionProvider);
      tracker->requireCurrent(snapshot);
      (void)co_await ref().read(currentOrganizationModuleResolutionProvider.future());
      tracker->requireCurrent(snapshot);
    } catch (const StaleActiveOrganizationContextException&) {
      // A changed context is not a failed reload, so it leaves under its own type; this handler
      // has to stand before the general one.
      throw;
    } catch (...) {
      refreshed = false;
    }
    // Reached only after a commit. The separate exception type lets a caller tell a saved change
    // that could not be reloaded from one that was not saved.
    if (!refreshed || !result.adopted) throw OrganizationModuleConfigurationRefreshException();
  } catch (...) {
    failure = std::current_exception();
  }
  // Comes before the rethrow, so by the time the caller sees the error another module can be
  // switched.
  releaseLock();
  if (failure) std::rethrow_exception(failure);
}

const kit::Provider<std::shared_ptr<const AccountSettingsRepository>> accountSettingsRepositoryProvider(
    [](kit::Ref& ref) {
      // An empty address is handed to the repository as no address at all.
      const std::string web = ref.watch(appWebUrlProvider);
      return std::make_shared<const AccountSettingsRepository>(
          ref.watch(backendClientProvider),
          [](const kit::backend::UserAttributes&, std::optional<std::string>) -> kit::Future<void> {
            return kit::Future<void>::failed(
                std::make_exception_ptr(kit::StateError("Identity user updater binding missing")));
          },
          web.empty() ? std::nullopt : std::optional<std::string>(web));
    });

const kit::NotifierProvider<ServiceCompanySettingsController> serviceCompanySettingsControllerProvider =
    kit::NotifierProvider<ServiceCompanySettingsController>([](kit::Ref& ref) {
      return std::make_shared<ServiceCompanySettingsController>(ref.watch(accountSettingsRepositoryProvider));
    }).named("serviceCompanySettingsControllerProvider");

}  // namespace talvaris::organization_settings
