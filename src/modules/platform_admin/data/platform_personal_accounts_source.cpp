// The personal accounts over the operator's RPC.
#include "src/modules/platform_admin/data/platform_personal_accounts_source.h"

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "kit/text/trim.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/backend_adapters/row_reader.h"
#include "src/core/backend_client_provider.h"
#include "src/core/read_failure.h"

namespace talvaris::platform_admin {
namespace {

// Lists the platform's personal accounts through one RPC and turns each row into a typed account.
// listAccounts first makes sure that the reply is a list, then hands every row with its context to
// platformPersonalAccountFromJson. That reader insists on the id and creation time but is lenient
// about names, e-mail and the active flag.
constexpr const char* kAccountsRpc = "list_platform_personal_accounts";

// A missing value and one of spaces only both end as "", and "  Anna " becomes "Anna". The result
// is copied into a string before the temporary that trim looks at is gone.
std::string accountText(const kit::Json& row, std::string_view key, std::string_view context) {
  return std::string(kit::text::trim(rowOptionalText(row, key, context).value_or("")));
}

}  // namespace

PlatformPersonalAccount platformPersonalAccountFromJson(const kit::Json& row, std::string_view context) {
  kit::json::asObject(row, context);
  // The type is checked before the value is taken, so a missing key, null, 1 or the text "true"
  // all leave the account inactive.
  const kit::Json* active = row.find("is_active");
  return PlatformPersonalAccount{.id = rowId<ProfileId>(row, "id", context),
                                 .firstName = accountText(row, "first_name", context),
                                 .lastName = accountText(row, "last_name", context),
                                 .email = accountText(row, "email", context),
                                 .isActive = active != nullptr && active->isBool() && active->asBool(),
                                 .createdAt = rowDateTime(row, "created_at", context)};
}

kit::Future<std::vector<PlatformPersonalAccount>> SupabasePlatformPersonalAccountsSource::listAccounts() {
  // This copy keeps the client alive across the suspension, whatever happens to the source object.
  std::shared_ptr<kit::backend::Client> client = client_;
  const kit::Json reply = co_await client->rpc(kAccountsRpc, kit::Json::object());
  if (!reply.isArray()) throw ReadFailure("personalAccountsBadReply");
  co_return rowsOf(reply, kAccountsRpc, [](const kit::Json& row, const std::string& context) {
    return platformPersonalAccountFromJson(row, context);
  });
}

// The provider exposes the port type, so its readers don't depend on the adapter class.
const kit::Provider<std::shared_ptr<PlatformPersonalAccountsSource>> platformPersonalAccountsSourceProvider =
    kit::Provider<std::shared_ptr<PlatformPersonalAccountsSource>>([](kit::Ref& ref) {
      return std::shared_ptr<PlatformPersonalAccountsSource>(
          std::make_shared<SupabasePlatformPersonalAccountsSource>(ref.watch(backendClientProvider)));
    }).named("platformPersonalAccountsSourceProvider");

}  // namespace talvaris::platform_admin
