// The signed-in person's personal tool-credit balance: the wallet's reading, the controller that loads it
// through the personal tools adapter and where the balance may be shown.
//
//   auto balance = ref.watch(talvaris::personalCreditBalanceProvider);   // AsyncValue of the snapshot
//   kit::spawn(ref.read(talvaris::personalCreditBalanceProvider.notifier())->refresh());
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/async/request_clock.h"
#include "kit/async/stream.h"
#include "kit/json/json.h"
#include "kit/money/decimal.h"
#include "kit/state/notifier_provider.h"
#include "src/app/authenticated_app_surface.h"
#include "src/tools/platform/sdk/tool_session_port.h"

namespace talvaris {

struct PersonalCreditBalanceSnapshot {
  kit::Decimal credits{};
  bool unlimited = false;
  // kit::FormatError "Invalid personal wallet", "Invalid personal wallet asset" or "Invalid personal credit
  // balance" for a malformed wallet.
  static PersonalCreditBalanceSnapshot fromWallet(const kit::Json& wallet);
  friend bool operator==(const PersonalCreditBalanceSnapshot&,
                         const PersonalCreditBalanceSnapshot&) = default;
};

// The "credits" asset's `available`, exact; 0 without one.
kit::Decimal personalCreditsFromWallet(const kit::Json& wallet);

// On the personal account; in an organization workspace only to the active owner of that organization.
bool showPersonalCreditBalance(const ResolvedPlatformContextState& state,
                               const AuthenticatedAppSurface& surface);

using PersonalWalletLoader = std::function<kit::Future<kit::Json>()>;

// Loads the wallet of the session port's signed-in person: one load at a time; a refresh during a load
// drops that load's answer and loads once more after it. Every session change refreshes.
class PersonalCreditBalanceController final
    : public kit::Notifier<kit::AsyncValue<PersonalCreditBalanceSnapshot>> {
 public:
  PersonalCreditBalanceController(PersonalWalletLoader loader, std::shared_ptr<ToolSessionPort> session);
  ~PersonalCreditBalanceController() override;
  kit::AsyncValue<PersonalCreditBalanceSnapshot> build() override;
  // Never fails: a failure becomes the error state. Signed out or in error: the error
  // "tool.unavailable.session"; while the session loads: loading.
  kit::Future<void> refresh();
  void dispose();
  std::int64_t requests() const { return requests_.generation(); }

 private:
  bool current(const kit::RequestClock<>::Ticket& ticket, const std::string& fingerprint) const;

  PersonalWalletLoader loader_;
  std::shared_ptr<ToolSessionPort> session_;
  kit::Subscription subscription_;
  kit::RequestClock<> requests_;
  bool disposed_ = false;
  bool inFlight_ = false;
  bool queued_ = false;
};

// The personal tools adapter's wallet; without an adapter a loader failing "tool.unavailable.session".
extern const kit::Provider<PersonalWalletLoader> personalWalletLoaderProvider;
// A controller over that loader and the adapter's session port (without an adapter the inactive one),
// made anew when the adapter changes and disposed when no badge watches it; it refreshes on the credit
// refresh revision, on every change of the organization context and of the surface.
extern const kit::NotifierProvider<PersonalCreditBalanceController> personalCreditBalanceProvider;

}  // namespace talvaris
