// Password reset over the backend's authentication.
#include "src/identity/password_reset_repository.h"

#include "kit/backend/auth_client.h"
#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/session.h"
#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/json/json.h"
#include "kit/text/trim.h"
#include "src/core/app_settings_providers.h"
#include "src/core/backend_client_provider.h"
#include "src/core/write_failure.h"

namespace talvaris {

namespace {

// Builds the address a reset mail leads to, takes in the link the user comes back with and sets
// the new password, through the backend client's authentication calls. The redirect address is
// derived once, at construction, and sendResetEmail refuses without it. A returning link is cut
// into path, query and fragment, its code or tokens go to the client, and the session the client
// then holds decides the answer through isRecoverySession. updateRecoveryPassword names no
// session, so it relies on the one initializeRecoveryLink left in the client.
std::string trimmedResetText(std::string_view text) {
  return std::string(kit::text::trim(text));
}

// The path, the query and the fragment of an address.
struct ResetAddressParts {
  std::string path;
  std::string query;
  std::string fragment;
};

ResetAddressParts splitResetAddress(std::string_view address) {
  ResetAddressParts parts;
  std::size_t hash = address.find('#');
  if (hash != std::string_view::npos) {
    parts.fragment = std::string(address.substr(hash + 1));
    address = address.substr(0, hash);
  }
  std::size_t question = address.find('?');
  if (question != std::string_view::npos) {
    parts.query = std::string(address.substr(question + 1));
    address = address.substr(0, question);
  }
  std::size_t scheme = address.find("://");
  if (scheme != std::string_view::npos) {
    std::size_t slash = address.find('/', scheme + 3);
    address = slash == std::string_view::npos ? std::string_view() : address.substr(slash);
  }
  parts.path = std::string(address);
  return parts;
}

std::string resetQueryValue(const std::string& query, std::string_view name) {
  std::size_t start = 0;
  // The bound includes the size so that an empty query still ends cleanly after one empty pair.
  // For "a=1&b=2" the pairs start at 0 and 4, and start then becomes 8, past the size of 7.
  while (start <= query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    std::string_view pair(query.data() + start, end - start);
    std::size_t equals = pair.find('=');
    // Without "=" the position is npos and substr takes the whole pair, so a bare "code" matches
    // and yields an empty value, the same answer as a missing name.
    if (pair.substr(0, equals) == name) {
      return equals == std::string_view::npos ? std::string() : std::string(pair.substr(equals + 1));
    }
    start = end + 1;
  }
  return {};
}

}  // namespace

std::optional<std::string> passwordResetRedirectAddress(const std::string& appWebUrl) {
  const std::string base = trimmedResetText(appWebUrl);
  std::size_t scheme = base.find("://");
  if (base.empty() || scheme == std::string::npos || scheme == 0) return std::nullopt;
  std::size_t authorityEnd = base.find_first_of("/?#", scheme + 3);
  std::string authority = base.substr(
      scheme + 3, authorityEnd == std::string::npos ? std::string::npos : authorityEnd - scheme - 3);
  if (authority.empty()) return std::nullopt;
  return base.substr(0, scheme + 3) + authority + "/reset-password";
}

bool isRecoverySession(const std::optional<kit::backend::Session>& session) {
  if (!session || session->accessToken.empty()) return false;
  const std::string& token = session->accessToken;
  std::size_t first = token.find('.');
  if (first == std::string::npos) return false;
  std::size_t second = token.find('.', first + 1);
  // Exactly three parts are required, with a middle one that is not empty: "a.b", "a..c" and
  // "a.b.c.d" are all refused before anything is decoded.
  if (second == std::string::npos || second == first + 1 ||
      token.find('.', second + 1) != std::string::npos) {
    return false;
  }
  try {
    kit::Json claims = kit::Json::parse(kit::base64UrlDecode(token.substr(first + 1, second - first - 1)));
    if (!claims.isObject() || !claims.contains("amr") || !claims["amr"].isArray()) return false;
    const kit::Json& methods = claims["amr"];
    // One matching entry is enough. Entries that are not objects are passed over, so
    // {"amr":["recovery"]} does not count as a recovery session.
    for (const kit::Json& entry : methods.elements()) {
      if (entry.isObject() && entry.contains("method") && entry["method"] == kit::Json("recovery"))
        return true;
    }
  } catch (...) {
    return false;
  }
  return false;
}

PasswordResetRepository::PasswordResetRepository(std::shared_ptr<kit::backend::Client> client,
                                                 std::string appWebUrl)
    : client_(std::move(client)), redirect_(passwordResetRedirectAddress(appWebUrl)) {}

kit::Future<void> PasswordResetRepository::sendResetEmail(std::string email) {
  if (!redirect_) throw WriteFailure(WriteOutcome::unavailable, "passwordResetNeedsWebAddress");
  // The copy lives in the coroutine frame and keeps the client alive while the call is pending,
  // whatever happens to the repository.
  std::shared_ptr<kit::backend::Client> client = client_;
  co_await client->auth().resetPasswordForEmail(trimmedResetText(email), *redirect_);
}

kit::Future<PasswordRecoveryLinkResult> PasswordResetRepository::initializeRecoveryLink(
    std::string entryAddress) {
  std::shared_ptr<kit::backend::Client> client = client_;
  ResetAddressParts parts = splitResetAddress(trimmedResetText(entryAddress));
  // Brings the path to one form before the comparison: "reset-password/" becomes
  // "/reset-password", and an empty path becomes "/".
  std::string path = trimmedResetText(parts.path);
  if (path.empty()) path = "/";
  if (path.front() != '/') path.insert(path.begin(), '/');
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path != "/reset-password") co_return PasswordRecoveryLinkResult::expired;
  auto recoveryOrExpired = [client] {
    return isRecoverySession(client->auth().currentSession()) ? PasswordRecoveryLinkResult::ready
                                                              : PasswordRecoveryLinkResult::expired;
  };
  try {
    // A code in the query wins over tokens in the fragment. The fragment counts only with type
    // "recovery" and both tokens present; the session is then set from the refresh token. With
    // neither, no call is made and the session already held decides.
    const std::string code = trimmedResetText(resetQueryValue(parts.query, "code"));
    const std::string type = resetQueryValue(parts.fragment, "type");
    const std::string accessToken = trimmedResetText(resetQueryValue(parts.fragment, "access_token"));
    const std::string refreshToken = trimmedResetText(resetQueryValue(parts.fragment, "refresh_token"));
    if (!code.empty()) {
      (void)co_await client->auth().exchangeCodeForSession(code);
    } else if (type == "recovery" && !accessToken.empty() && !refreshToken.empty()) {
      (void)co_await client->auth().setSession(refreshToken);
    }
    co_return recoveryOrExpired();
  } catch (const kit::backend::AuthError&) {
    // A refused link can still answer ready when the client already holds a recovery session.
    co_return recoveryOrExpired();
  } catch (...) {
    co_return PasswordRecoveryLinkResult::error;
  }
}

kit::Future<void> PasswordResetRepository::updateRecoveryPassword(std::string password) {
  std::shared_ptr<kit::backend::Client> client = client_;
  kit::backend::UserAttributes attributes{.password = std::move(password)};
  (void)co_await client->auth().updateUser(std::move(attributes));
}

const kit::Provider<std::shared_ptr<PasswordResetRepository>> passwordResetRepositoryProvider =
    kit::Provider<std::shared_ptr<PasswordResetRepository>>([](kit::Ref& ref) {
      return std::make_shared<PasswordResetRepository>(ref.read(backendClientProvider),
                                                       ref.read(appWebUrlProvider));
    }).named("passwordResetRepositoryProvider");

}  // namespace talvaris
