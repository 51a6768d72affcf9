// The backend's error bodies from any bytes: parseBackendError, parseAuthError and parseStorageError
// always give an error that keeps the status, and an edge function's body decodes as the client does it.
// The first byte picks the status.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/backend/errors.h"
#include "kit/json/document.h"
#include "kit/text/utf8.h"

// Feeds one status and one body to the three parsers in turn, then builds a FunctionError from the
// same pair. No exception is caught here, so a parser that throws on odd bytes ends the run just
// as a failed require does.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  std::string_view text = talvaris::fuzz::asText(data, size);
  static constexpr int kStatuses[] = {400, 401, 403, 404, 406, 409, 422, 429, 500, 502, 503, 0, 200, 600};
  // The remainder keeps the index inside the table: a byte of 17 gives 17 % 14 = 3, status 404.
  // This must run before body is copied, so the selector byte stays out of it.
  int status = kStatuses[talvaris::fuzz::takeByte(text) % std::size(kStatuses)];
  std::string body(text);

  kit::backend::BackendError rest = kit::backend::parseBackendError(status, body);
  require(rest.status() == status, "a REST error keeps the status");
  require(!rest.code().empty(), "a REST error has a code");
  require(!rest.message().empty(), "a REST error has a message");
  // Arbitrary bytes may be invalid UTF-8 already, so whole characters are demanded only when the
  // body itself was valid.
  if (kit::text::isValidUtf8(body)) {
    require(kit::text::isValidUtf8(rest.message()), "a REST error's message is whole characters");
    require(kit::text::isValidUtf8(rest.what()), "a REST error's text is whole characters");
  }

  kit::backend::AuthError auth = kit::backend::parseAuthError(status, body);
  require(auth.status() == status, "an auth error keeps the status");
  require(!auth.message().empty(), "an auth error has a message");

  kit::backend::BackendError storage = kit::backend::parseStorageError(status, body);
  require(storage.status() == status, "a storage error keeps the status");
  require(!storage.code().empty() && !storage.message().empty(), "a storage error has a code and a message");

  // An empty body bypasses the parser and yields a default Json, not the raw-text fallback below.
  std::optional<kit::Json> parsed =
      body.empty() ? std::optional<kit::Json>(kit::Json()) : kit::json::tryParse(body);
  // A body that fails to parse is kept as its raw text.
  kit::Json details = parsed ? std::move(*parsed) : kit::Json(body);
  kit::backend::FunctionError function("fuzz-function", status, body, details);
  require(function.status() == status && function.body() == body, "a function error keeps status and body");
  return 0;
}
