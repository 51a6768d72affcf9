// The personal credit balance.
#include "src/workspace/personal_credit_balance.h"

#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "kit/json/readers.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"

namespace talvaris {

// Turns wallet JSON into an exact credit amount and an exemption flag, decides where the amount
// may show, and keeps it loaded as provider state. The provider at the end joins the adapter's
// wallet call and its session port in one controller; session changes and the provider's listeners
// all lead to refresh(). That method starts a load only while inFlight_ is clear, and publishes
// the answer only if current() accepts the load's ticket and session fingerprint. Once dispose()
// has run, no further state is set.
kit::Decimal personalCreditsFromWallet(const kit::Json& wallet) {
  const kit::Json& assets = wallet["assets"];
  if (!assets.isArray()) throw kit::FormatError("Invalid personal wallet");
  std::optional<kit::Decimal> credits;
  for (const kit::Json& asset : assets.elements()) {
    if (!asset.isObject() || !asset["assetKey"].isString())
      throw kit::FormatError("Invalid personal wallet asset");
    // Other assets are skipped before their `available` is looked at, so {"assetKey": "gold"}
    // without an amount is accepted.
    if (asset["assetKey"].asString() != "credits") continue;
    const kit::Json& available = asset["available"];
    // credits is already set when a second "credits" entry arrives, so duplicates are refused
    // rather than summed or overwritten.
    if (credits || !available.isNumber()) throw kit::FormatError("Invalid personal credit balance");
    try {
      credits = kit::json::decimalValue(available, "personal credit balance");
    } catch (const kit::FormatError&) {
      credits.reset();  // a number no exact reading holds
    }
    // A number that could not be read exactly arrives here as empty and gets the same message as a
    // negative one; zero passes.
    if (!credits || credits->isNegative()) throw kit::FormatError("Invalid personal credit balance");
  }
  return credits.value_or(kit::Decimal());
}

PersonalCreditBalanceSnapshot PersonalCreditBalanceSnapshot::fromWallet(const kit::Json& wallet) {
  const kit::Json& access = wallet["commercialAccess"];
  // Each test guards the read after it, and a missing or oddly typed commercialAccess means false,
  // not an exception. Unlimited true with the reason "promo" gives false too.
  const bool unlimited = access.isObject() && access["unlimited"].isBool() && access["unlimited"].asBool() &&
                         access["reasonCode"].isString() &&
                         access["reasonCode"].asString() == "platform_owner_commercial_exemption";
  return {personalCreditsFromWallet(wallet), unlimited};
}

bool showPersonalCreditBalance(const ResolvedPlatformContextState& state,
                               const AuthenticatedAppSurface& surface) {
  const auto* resolved = std::get_if<PlatformContextResolved>(&state);
  // Until the context is resolved nothing is shown, not even on the personal account.
  if (!resolved) return false;
  if (std::holds_alternative<AuthenticatedAppSurfacePersonalAccount>(surface)) return true;
  const auto* workspace = std::get_if<AuthenticatedAppSurfaceOrganizationWorkspace>(&surface);
  if (!workspace) return false;
  const OrganizationMembership* membership = resolved->context.activeMembership();
  if (!membership || !membership->isActive) return false;
  // An active owner of o1 looking at the workspace of o2 passes the role test and fails the id
  // test.
  return membership->role == MembershipRole::owner &&
         membership->serviceCompanyId == workspace->organizationId;
}

PersonalCreditBalanceController::PersonalCreditBalanceController(PersonalWalletLoader loader,
                                                                 std::shared_ptr<ToolSessionPort> session)
    : loader_(std::move(loader)), session_(std::move(session)) {}

PersonalCreditBalanceController::~PersonalCreditBalanceController() {
  subscription_.cancel();
}

kit::AsyncValue<PersonalCreditBalanceSnapshot> PersonalCreditBalanceController::build() {
  std::weak_ptr<PersonalCreditBalanceController> weak = sharedSelf<PersonalCreditBalanceController>();
  if (session_) {
    // The listener holds a weak pointer, so it does not keep the controller alive. It ignores the
    // snapshot passed in because refresh() reads the current one itself.
    subscription_ = session_->changes().listen([weak](const ToolSessionSnapshot&) {
      if (auto self = weak.lock()) kit::spawn(self->refresh());
    });
  }
  // The first load starts once the provider holds this controller.
  kit::EventLoop::current().postMicrotask([weak] {
    if (auto self = weak.lock()) kit::spawn(self->refresh());
  });
  return kit::AsyncValue<PersonalCreditBalanceSnapshot>::loading();
}

void PersonalCreditBalanceController::dispose() {
  // The flag stops a queued reload, and invalidating the clock outdates the ticket of a load still
  // waiting, so its answer is dropped.
  disposed_ = true;
  requests_.invalidate();
  subscription_.cancel();
}

bool PersonalCreditBalanceController::current(const kit::RequestClock<>::Ticket& ticket,
                                              const std::string& fingerprint) const {
  if (disposed_ || !mounted() || !requests_.isLatest(ticket)) return false;
  const ToolSessionSnapshot now = session_->current();
  // The ticket catches a newer refresh; the fingerprint catches a session that differs from the
  // one the load began with.
  return now.fingerprint() == fingerprint && now.status == ToolSessionStatus::signedIn;
}

kit::Future<void> PersonalCreditBalanceController::refresh() {
  // Held in the coroutine's frame, so the controller stays alive while the wallet is awaited.
  auto self = sharedSelf<PersonalCreditBalanceController>();
  if (disposed_ || !mounted()) co_return;
  // The ticket is taken before the inFlight_ check, so even a refresh that only queues outdates
  // the running load. Since queued_ is a flag, three refreshes during one load lead to one more
  // load, not three.
  const kit::RequestClock<>::Ticket ticket = requests_.begin();
  setState(kit::AsyncValue<PersonalCreditBalanceSnapshot>::loading());
  if (inFlight_) {
    queued_ = true;
    co_return;
  }
  const ToolSessionSnapshot taken = session_ ? session_->current() : ToolSessionSnapshot{};
  // The state stays loading; the next session change calls refresh() again.
  if (taken.status == ToolSessionStatus::loading) co_return;
  if (taken.status != ToolSessionStatus::signedIn || !loader_) {
    setState(
        kit::AsyncValue<PersonalCreditBalanceSnapshot>::error(kit::StateError("tool.unavailable.session")));
    co_return;
  }
  inFlight_ = true;
  const std::string fingerprint = taken.fingerprint();
  std::optional<kit::AsyncValue<PersonalCreditBalanceSnapshot>> outcome;
  try {
    kit::Json wallet = co_await loader_();
    outcome = kit::AsyncValue<PersonalCreditBalanceSnapshot>::data(
        PersonalCreditBalanceSnapshot::fromWallet(wallet));
  } catch (...) {
    outcome = kit::AsyncValue<PersonalCreditBalanceSnapshot>::error(std::current_exception());
  }
  // Success and failure both reach this line, as the catch keeps the exception in outcome. The
  // flag must be cleared before the queued refresh below, which would otherwise only queue itself
  // again.
  inFlight_ = false;
  if (current(ticket, fingerprint)) setState(std::move(*outcome));
  if (!disposed_ && mounted() && queued_) {
    queued_ = false;
    co_await refresh();
  }
}

const kit::Provider<PersonalWalletLoader> personalWalletLoaderProvider(
    [](kit::Ref& ref) -> PersonalWalletLoader {
      std::shared_ptr<TalvarisPersonalToolsAdapter> adapter = ref.watch(talvarisPersonalToolsAdapterProvider);
      if (!adapter) {
        return [] {
          return kit::Future<kit::Json>::failed(
              std::make_exception_ptr(kit::StateError("tool.unavailable.session")));
        };
      }
      std::weak_ptr<TalvarisPersonalToolsAdapter> weak = adapter;
      // The adapter is looked up at each call, so a loader kept after the adapter is gone returns
      // a failed future.
      return [weak]() -> kit::Future<kit::Json> {
        auto live = weak.lock();
        if (!live) {
          return kit::Future<kit::Json>::failed(
              std::make_exception_ptr(kit::StateError("tool.unavailable.session")));
        }
        return live->wallet();
      };
    });

const kit::NotifierProvider<PersonalCreditBalanceController> personalCreditBalanceProvider =
    kit::NotifierProvider<PersonalCreditBalanceController>([](kit::Ref& ref) {
      std::shared_ptr<TalvarisPersonalToolsAdapter> adapter = ref.watch(talvarisPersonalToolsAdapterProvider);
      std::shared_ptr<ToolSessionPort> session =
          adapter ? adapter->sessionPort() : std::make_shared<InactivePersonalToolSession>();
      auto controller = std::make_shared<PersonalCreditBalanceController>(
          ref.watch(personalWalletLoaderProvider), std::move(session));
      std::weak_ptr<PersonalCreditBalanceController> weak = controller;
      auto refresh = [weak] {
        if (auto live = weak.lock()) kit::spawn(live->refresh());
      };
      // A capability operation or a purchase may have moved the balance; so may another context.
      ref.listen(personalCreditRefreshRevisionProvider, refresh);
      ref.listen(activeOrganizationContextSnapshotProvider, refresh);
      ref.listen(authenticatedAppSurfaceProvider, refresh);
      ref.onDispose([weak] {
        if (auto live = weak.lock()) live->dispose();
      });
      return controller;
    }).autoDispose();

}  // namespace talvaris
