// The operator's personal accounts reply from any input (a status byte, then the body): the row reader
// takes or refuses each element with a format error, and the source over a backend answering with the
// input gives accounts whose ids are never blank, or a failure of the backend, the wire or the reply.
#include <string>

#include "fuzz/fuzz_backend.h"
#include "fuzz/fuzz_support.h"
#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "kit/http/client.h"
#include "kit/json/document.h"
#include "src/modules/platform_admin/data/platform_personal_accounts_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  std::vector<std::string_view> parts = talvaris::fuzz::splitParts(talvaris::fuzz::asText(data, size), 2);
  if (std::optional<kit::Json> body = kit::json::tryParse(parts[1]); body && body->isArray()) {
    for (const kit::Json& row : body->elements()) {
      try {
        const talvaris::platform_admin::PlatformPersonalAccount account =
            talvaris::platform_admin::platformPersonalAccountFromJson(row, "row");
        require(!account.id.value().empty(), "an account has an id");
      } catch (const kit::FormatError&) {
      }
    }
  }

  talvaris::fuzz::ScriptedBackend backend(parts[0], {parts[1]});
  talvaris::platform_admin::SupabasePlatformPersonalAccountsSource source(backend.client());
  auto listed = source.listAccounts();
  backend.settle(listed);
  if (listed.hasError()) {
    try {
      std::rethrow_exception(listed.error());
    } catch (const kit::FormatError&) {
    } catch (const kit::backend::BackendError&) {
    } catch (const kit::http::HttpError&) {
    }
  } else {
    for (const auto& account : listed.value())
      require(!account.id.value().empty(), "a listed account has an id");
  }
  return 0;
}
