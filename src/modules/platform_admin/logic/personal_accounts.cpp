// The personal accounts provider and the row texts.
#include "src/modules/platform_admin/logic/personal_accounts.h"

#include "kit/intl/date_format.h"
#include "kit/text/trim.h"
#include "kit/time/time_zone.h"
#include "src/modules/platform_admin/data/platform_personal_accounts_source.h"

namespace talvaris::platform_admin {

// Loads the account list through the watched source, so that a replaced source causes a new load,
// and turns an account's names and creation time into row texts that depend on nothing but their
// arguments.
const kit::FutureProvider<std::vector<PlatformPersonalAccount>> platformPersonalAccountsProvider =
    kit::FutureProvider<std::vector<PlatformPersonalAccount>>(
        [](kit::Ref& ref) { return ref.watch(platformPersonalAccountsSourceProvider)->listAccounts(); })
        .named("platformPersonalAccountsProvider")
        .autoDispose();

std::string personalAccountName(const PlatformPersonalAccount& account) {
  // Trimming drops the joining space when one name is empty: "" and "Nowak" give "Nowak".
  return std::string(kit::text::trim(account.firstName + " " + account.lastName));
}

std::string personalAccountCreatedDay(const PlatformPersonalAccount& account, const kit::TimeZone& zone) {
  // The zone decides the day: 2025-01-31T23:30:00Z is 01.02.2025 in Warsaw but 31.01.2025 in UTC.
  return kit::intl::formatDateTime(account.createdAt, "dd.MM.yyyy", "en", zone, kit::intl::pattern);
}

}  // namespace talvaris::platform_admin
