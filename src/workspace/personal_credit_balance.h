// The signed-in person's personal tool-credit balance: the wallet's reading, the controller that loads it
// (one load at a time; a refresh during a load drops that load's answer and loads once more after it) and
// where the balance may be shown.
//
//   auto balance = ref.watch(talvaris::personalCreditBalanceProvider);   // AsyncValue of the snapshot
//   kit::spawn(ref.read(talvaris::personalCreditBalanceProvider.notifier())->refresh());
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/money/decimal.h"
#include "kit/state/notifier_provider.h"
#include "src/app/authenticated_app_surface.h"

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

class PersonalCreditBalanceController final
    : public kit::Notifier<kit::AsyncValue<PersonalCreditBalanceSnapshot>> {
 public:
  // `profileId` empty: nobody is signed in, and every refresh ends in the error "tool.unavailable.session".
  PersonalCreditBalanceController(PersonalWalletLoader loader, std::string profileId);
  kit::AsyncValue<PersonalCreditBalanceSnapshot> build() override;
  // Never fails: a failure becomes the error state.
  kit::Future<void> refresh();
  std::int64_t requests() const { return requests_; }

 private:
  PersonalWalletLoader loader_;
  std::string profileId_;
  std::int64_t requests_ = 0;
  bool inFlight_ = false;
  bool queued_ = false;
};

// The wallet read of the signed-in person (RPC "get_my_tool_wallet"); tests and hosts replace it.
extern const kit::Provider<PersonalWalletLoader> personalWalletLoaderProvider;
// A new controller (and a first load) per signed-in person, wallet loader, surface and organization
// context; disposed when no badge watches it.
extern const kit::NotifierProvider<PersonalCreditBalanceController> personalCreditBalanceProvider;

}  // namespace talvaris
