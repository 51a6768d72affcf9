// The personal credit balance.
#include "src/workspace/personal_credit_balance.h"

#include "kit/async/helpers.h"
#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "kit/json/readers.h"
#include "src/app/tools/talvaris_tools_bindings.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/session_providers.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/platform_context_providers.h"

namespace talvaris {

kit::Decimal personalCreditsFromWallet(const kit::Json& wallet) {
  const kit::Json& assets = wallet["assets"];
  if (!assets.isArray()) throw kit::FormatError("Invalid personal wallet");
  std::optional<kit::Decimal> credits;
  for (const kit::Json& asset : assets.elements()) {
    if (!asset.isObject() || !asset["assetKey"].isString())
      throw kit::FormatError("Invalid personal wallet asset");
    if (asset["assetKey"].asString() != "credits") continue;
    const kit::Json& available = asset["available"];
    if (credits || !available.isNumber()) throw kit::FormatError("Invalid personal credit balance");
    try {
      credits = kit::json::decimalValue(available, "personal credit balance");
    } catch (const kit::FormatError&) {
      credits.reset();  // a number no exact reading holds
    }
    if (!credits || credits->isNegative()) throw kit::FormatError("Invalid personal credit balance");
  }
  return credits.value_or(kit::Decimal());
}

PersonalCreditBalanceSnapshot PersonalCreditBalanceSnapshot::fromWallet(const kit::Json& wallet) {
  const kit::Json& access = wallet["commercialAccess"];
  const bool unlimited = access.isObject() && access["unlimited"].isBool() && access["unlimited"].asBool() &&
                         access["reasonCode"].isString() &&
                         access["reasonCode"].asString() == "platform_owner_commercial_exemption";
  return {personalCreditsFromWallet(wallet), unlimited};
}

bool showPersonalCreditBalance(const ResolvedPlatformContextState& state,
                               const AuthenticatedAppSurface& surface) {
  const auto* resolved = std::get_if<PlatformContextResolved>(&state);
  if (!resolved) return false;
  if (std::holds_alternative<AuthenticatedAppSurfacePersonalAccount>(surface)) return true;
  const auto* workspace = std::get_if<AuthenticatedAppSurfaceOrganizationWorkspace>(&surface);
  if (!workspace) return false;
  const OrganizationMembership* membership = resolved->context.activeMembership();
  if (!membership || !membership->isActive) return false;
  return membership->role == "owner" && membership->serviceCompanyId.value() == workspace->organizationId;
}

PersonalCreditBalanceController::PersonalCreditBalanceController(PersonalWalletLoader loader,
                                                                 std::string profileId)
    : loader_(std::move(loader)), profileId_(std::move(profileId)) {}

kit::AsyncValue<PersonalCreditBalanceSnapshot> PersonalCreditBalanceController::build() {
  // The first load starts once the provider holds this controller.
  std::weak_ptr<PersonalCreditBalanceController> weak = sharedSelf<PersonalCreditBalanceController>();
  kit::EventLoop::current().postMicrotask([weak] {
    if (auto self = weak.lock()) kit::spawn(self->refresh());
  });
  return kit::AsyncValue<PersonalCreditBalanceSnapshot>::loading();
}

kit::Future<void> PersonalCreditBalanceController::refresh() {
  auto self = sharedSelf<PersonalCreditBalanceController>();
  if (!mounted()) co_return;
  const std::int64_t ticket = ++requests_;
  setState(kit::AsyncValue<PersonalCreditBalanceSnapshot>::loading());
  if (inFlight_) {
    queued_ = true;
    co_return;
  }
  if (profileId_.empty() || !loader_) {
    setState(
        kit::AsyncValue<PersonalCreditBalanceSnapshot>::error(kit::StateError("tool.unavailable.session")));
    co_return;
  }
  inFlight_ = true;
  std::optional<kit::AsyncValue<PersonalCreditBalanceSnapshot>> outcome;
  try {
    kit::Json wallet = co_await loader_();
    outcome = kit::AsyncValue<PersonalCreditBalanceSnapshot>::data(
        PersonalCreditBalanceSnapshot::fromWallet(wallet));
  } catch (...) {
    outcome = kit::AsyncValue<PersonalCreditBalanceSnapshot>::error(std::current_exception());
  }
  inFlight_ = false;
  if (mounted() && ticket == requests_) setState(std::move(*outcome));
  if (mounted() && queued_) {
    queued_ = false;
    co_await refresh();
  }
}

const kit::Provider<PersonalWalletLoader> personalWalletLoaderProvider(
    [](kit::Ref& ref) -> PersonalWalletLoader {
      std::shared_ptr<kit::backend::Client> client = ref.read(backendClientProvider);
      return [client]() { return client->rpc("get_my_tool_wallet"); };
    });

const kit::NotifierProvider<PersonalCreditBalanceController> personalCreditBalanceProvider =
    kit::NotifierProvider<PersonalCreditBalanceController>([](kit::Ref& ref) {
      const std::optional<AppUser> user = ref.watch(currentUserProvider);
      PersonalWalletLoader loader = ref.watch(personalWalletLoaderProvider);
      (void)ref.watch(authenticatedAppSurfaceProvider);
      (void)ref.watch(activeOrganizationContextSnapshotProvider);
      auto controller = std::make_shared<PersonalCreditBalanceController>(
          std::move(loader), user ? user->id.value() : std::string());
      // A capability operation or a purchase may have moved the balance.
      std::weak_ptr<PersonalCreditBalanceController> weak = controller;
      ref.listen(talvarisPersonalCreditRefreshRevisionProvider, [weak] {
        if (auto live = weak.lock()) kit::spawn(live->refresh());
      });
      return controller;
    }).autoDispose();

}  // namespace talvaris
