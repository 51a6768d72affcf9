// The personal accounts overview: the list read afresh while the tab watches it, and what a row shows.
//
//   const kit::AsyncValue<std::vector<PlatformPersonalAccount>>& accounts =
//       ref.watch(platformPersonalAccountsProvider);
#pragma once

#include <string>
#include <vector>

#include "kit/state/async_provider.h"
#include "src/modules/platform_admin/model/platform_personal_account.h"

namespace kit {
class TimeZone;
}

namespace talvaris::platform_admin {

// The source's listAccounts(); disposed when nothing watches it, so the tab reads the list anew.
extern const kit::FutureProvider<std::vector<PlatformPersonalAccount>> platformPersonalAccountsProvider;

// First and last name joined by a space and trimmed; empty when the account has neither.
std::string personalAccountName(const PlatformPersonalAccount& account);
// The creation day in `zone` as dd.MM.yyyy.
std::string personalAccountCreatedDay(const PlatformPersonalAccount& account, const kit::TimeZone& zone);

}  // namespace talvaris::platform_admin
