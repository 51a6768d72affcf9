// Google sign-in over the backend's OAuth flow.
#include "src/app/auth/google_oauth.h"

#include "kit/backend/auth_client.h"
#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/http/client.h"
#include "kit/json/json.h"
#include "kit/os/url_launcher.h"
#include "kit/state/provider_container.h"
#include "src/app/auth/entry_address.h"
#include "src/core/app_settings_providers.h"
#include "src/core/backend_client_provider.h"
#include "src/core/platform_port_providers.h"
#include "src/core/public_offer_selection.h"
#include "src/core/web_address.h"

namespace talvaris {

namespace {

// Works out where Google sign-in may return to, asks the backend whether Google is enabled, and
// sends the browser to the sign-in address. googleOAuthRedirect() rebuilds the return address from
// accepted parts of the entry address, and start() runs its argument through the same function as
// a check. availability() serves both the provider at the end and start(), which asks again before
// each sign-in. Because a session can appear during any wait, start() repeats its session check
// after each request to the backend.
constexpr std::int64_t kGoogleSettingsLimit = 16384;
constexpr std::size_t kRedirectTokenLimit = 512;
constexpr std::size_t kToolsReturnLimit = 2048;

bool endsWithText(std::string_view text, std::string_view suffix) {
  // The size comparison must come first: with a shorter text the subtraction would wrap around and
  // substr would throw.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

std::string_view googleOAuthStartKey(GoogleOAuthStart start) {
  switch (start) {
    case GoogleOAuthStart::redirectStarted:
      return "redirectStarted";
    case GoogleOAuthStart::browserNotOpened:
      return "browserNotOpened";
    case GoogleOAuthStart::notConfigured:
      return "notConfigured";
    case GoogleOAuthStart::unavailable:
      return "unavailable";
    case GoogleOAuthStart::unsupported:
      return "unsupported";
    case GoogleOAuthStart::sessionChanged:
      return "sessionChanged";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so a compiler can
  // warn when a new enumerator lacks a case.
  return "unavailable";
}

std::optional<std::string> googleOAuthRedirect(const std::string& entryAddress, bool isWeb,
                                               const std::string& webAppHost) {
  if (!isWeb || webAppHost.empty()) return std::nullopt;
  std::optional<WebAddress> entry = WebAddress::parse(entryAddress);
  if (!entry || entry->scheme != "https" || !entry->hasAuthority || !entry->userInfo.empty() ||
      entry->host != webAppHost || entry->effectivePort() != 443) {
    return std::nullopt;
  }
  const std::optional<std::string> lang = supportedLanguageParameter(entry->singleQueryValue("lang"));
  // Parameters are appended in a fixed order, language first. start() compares whole strings, so
  // changing this order changes which addresses it accepts.
  std::vector<std::pair<std::string, std::string>> query;
  if (lang) query.emplace_back("lang", *lang);
  // Both spellings lead to "/activate". This branch returns early, so an activation link never
  // carries a returnTo.
  if (entry->path == "/activate" || entry->path == "/activate/") {
    std::optional<std::string> token = entry->singleQueryValue("invitation_token");
    // A token of 512 bytes is kept and one of 513 is left out; the redirect is still built, only
    // without it.
    if (token && token->size() <= kRedirectTokenLimit) query.emplace_back("invitation_token", *token);
    return httpsAddress(webAppHost, "/activate", query);
  }
  // The offer callback is returned as it is, without the query collected above.
  if (std::optional<std::string> callback = publicOfferAuthenticationCallback(*entry, webAppHost)) {
    return callback;
  }
  if (std::optional<std::string> returnTo = entry->singleQueryValue("returnTo");
      returnTo && returnTo->size() <= kToolsReturnLimit) {
    std::optional<WebAddress> inner = WebAddress::parse(*returnTo);
    if (inner && inner->scheme.empty() && !inner->hasAuthority && !inner->fragment &&
        inner->path.rfind("/tools/", 0) == 0) {
      query.emplace_back("returnTo", *returnTo);
    }
  }
  return httpsAddress(webAppHost, "/login", query);
}

std::optional<std::string> googleOAuthSettingsAddress(const std::string& restUrl) {
  std::optional<WebAddress> rest = WebAddress::parse(restUrl);
  if (!rest || !rest->hasAuthority || !rest->userInfo.empty() || rest->host.empty()) return std::nullopt;
  const bool local = rest->host == "localhost" || rest->host == "127.0.0.1";
  // Plain http is accepted for the two local host names only.
  if (rest->scheme != "https" && !(rest->scheme == "http" && local)) return std::nullopt;
  if (!endsWithText(rest->path, "/rest/v1")) return std::nullopt;
  WebAddress settings = *rest;
  // The 8 is the length of "/rest/v1", checked just above. A leading path survives:
  // "/base/rest/v1" becomes "/base/auth/v1/settings". A path ending in "/rest/v1/" does not match
  // and gives no address.
  settings.path = rest->path.substr(0, rest->path.size() - 8) + "/auth/v1/settings";
  settings.query.reset();
  settings.fragment.reset();
  return settings.toString();
}

SupabaseGoogleOAuthGateway::SupabaseGoogleOAuthGateway(std::shared_ptr<kit::backend::Client> client,
                                                       std::shared_ptr<kit::http::Client> http,
                                                       std::shared_ptr<kit::UrlLauncher> launcher,
                                                       std::string webAppHost)
    : client_(std::move(client)),
      http_(std::move(http)),
      launcher_(std::move(launcher)),
      webAppHost_(std::move(webAppHost)) {}

kit::Future<GoogleOAuthAvailability> SupabaseGoogleOAuthGateway::availability() {
  // Local copies keep both clients alive in the coroutine frame even if the gateway is released
  // during the request.
  std::shared_ptr<kit::backend::Client> client = client_;
  std::shared_ptr<kit::http::Client> http = http_;
  if (!client || !http) co_return GoogleOAuthAvailability::unavailable;
  std::optional<std::string> address = googleOAuthSettingsAddress(client->restUrl());
  std::optional<std::string> apiKey = client->headers().get("apikey");
  if (!address || !apiKey || apiKey->empty()) co_return GoogleOAuthAvailability::unavailable;
  kit::http::Request request{.method = "GET", .url = *address};
  request.headers.add("apikey", *apiKey);
  // With redirects off, a 3xx answer comes back as it is and fails the status check below, and the
  // API key is sent only to the address built above.
  request.options = kit::http::Options{.followRedirects = false,
                                       .headTimeout = std::chrono::seconds(8),
                                       .chunkTimeout = std::chrono::seconds(8),
                                       .maxBodyBytes = kGoogleSettingsLimit};
  kit::http::Response response;
  try {
    response = co_await http->send(std::move(request));
  } catch (...) {
    co_return GoogleOAuthAvailability::unavailable;
  }
  // Exactly 16384 bytes still pass. The size is checked here as well, so the limit does not rest
  // on the HTTP client alone.
  if (response.status != 200 || static_cast<std::int64_t>(response.body.size()) > kGoogleSettingsLimit) {
    co_return GoogleOAuthAvailability::unavailable;
  }
  // A missing header is accepted. One that does not start with a number, or is too large for long
  // long, makes std::stoll throw and counts as unavailable.
  if (std::optional<std::string> length = response.headers.get("content-length")) {
    try {
      if (std::stoll(*length) > kGoogleSettingsLimit) co_return GoogleOAuthAvailability::unavailable;
    } catch (...) {
      co_return GoogleOAuthAvailability::unavailable;
    }
  }
  try {
    kit::Json settings = kit::Json::parse(response.body);
    if (!settings.isObject() || !settings["external"].isObject())
      co_return GoogleOAuthAvailability::unavailable;
    const kit::Json& google = settings["external"]["google"];
    // A missing or non-boolean value means the answer cannot be read, which is unavailable; only
    // an explicit false means notConfigured.
    if (!google.isBool()) co_return GoogleOAuthAvailability::unavailable;
    co_return google.asBool() ? GoogleOAuthAvailability::enabled : GoogleOAuthAvailability::notConfigured;
  } catch (...) {
    co_return GoogleOAuthAvailability::unavailable;
  }
}

kit::Future<GoogleOAuthStart> SupabaseGoogleOAuthGateway::start(std::function<bool()> isCurrent,
                                                                std::string redirect) {
  std::shared_ptr<kit::backend::Client> client = client_;
  std::shared_ptr<kit::UrlLauncher> launcher = launcher_;
  if (googleOAuthRedirect(redirect, true, webAppHost_) != redirect) co_return GoogleOAuthStart::unsupported;
  // Captures by reference are valid here because isCurrent and client live in this coroutine's
  // frame for as long as the lambda is used.
  auto changed = [&] { return !isCurrent() || client->auth().currentSession().has_value(); };
  if (changed()) co_return GoogleOAuthStart::sessionChanged;
  try {
    GoogleOAuthAvailability availability = co_await this->availability();
    if (changed()) co_return GoogleOAuthStart::sessionChanged;
    if (availability == GoogleOAuthAvailability::notConfigured) co_return GoogleOAuthStart::notConfigured;
    if (availability != GoogleOAuthAvailability::enabled) co_return GoogleOAuthStart::unavailable;
    kit::backend::OAuthOptions options{.redirectTo = redirect};
    std::string address = co_await client->auth().getOAuthSignInUrl("google", std::move(options));
    // Checked once more right before the browser leaves, since fetching the address was another
    // wait.
    if (changed()) co_return GoogleOAuthStart::sessionChanged;
    // Without a launcher the expression is false before anything is awaited, and the result is
    // browserNotOpened.
    const bool opened = launcher && co_await launcher->launch(address, kit::LaunchTarget::sameWindow);
    co_return opened ? GoogleOAuthStart::redirectStarted : GoogleOAuthStart::browserNotOpened;
  } catch (const kit::backend::AuthError& error) {
    const std::string& code = error.code();
    // These codes are read as a provider that is not set up, the same result as a false in the
    // settings; other codes count as unavailable.
    if (code == "provider_disabled" || code == "oauth_provider_not_supported" ||
        code == "validation_failed") {
      co_return GoogleOAuthStart::notConfigured;
    }
    co_return GoogleOAuthStart::unavailable;
  } catch (...) {
    co_return GoogleOAuthStart::unavailable;
  }
}

const kit::Provider<std::string> googleOAuthEntryUriProvider = kit::Provider<std::string>([](kit::Ref& ref) {
                                                                 return ref.watch(appEntryAddressProvider);
                                                               }).named("googleOAuthEntryUriProvider");

// False unless overridden, and then googleOAuthRedirect() yields nothing, so availability is
// reported as unsupported.
const kit::Provider<bool> googleOAuthIsWebProvider =
    kit::Provider<bool>([](kit::Ref&) { return false; }).named("googleOAuthIsWebProvider");

const kit::Provider<std::optional<std::string>> googleOAuthRedirectProvider =
    kit::Provider<std::optional<std::string>>([](kit::Ref& ref) {
      return googleOAuthRedirect(ref.watch(googleOAuthEntryUriProvider), ref.watch(googleOAuthIsWebProvider),
                                 ref.watch(webAppHostProvider));
    }).named("googleOAuthRedirectProvider");

const kit::Provider<std::shared_ptr<GoogleOAuthGateway>> googleOAuthGatewayProvider =
    kit::Provider<std::shared_ptr<GoogleOAuthGateway>>([](kit::Ref& ref)
                                                           -> std::shared_ptr<GoogleOAuthGateway> {
      return std::make_shared<SupabaseGoogleOAuthGateway>(
          ref.read(backendClientProvider), ref.read(appHttpClientProvider), ref.read(appUrlLauncherProvider),
          ref.read(webAppHostProvider));
    }).named("googleOAuthGatewayProvider");

const kit::FutureProvider<GoogleOAuthAvailability> googleOAuthAvailabilityProvider =
    kit::FutureProvider<GoogleOAuthAvailability>([](kit::Ref& ref) -> kit::Future<GoogleOAuthAvailability> {
      // Without a redirect the answer is ready at once: no gateway is read and no request is sent.
      if (!ref.watch(googleOAuthRedirectProvider))
        return kit::Future<GoogleOAuthAvailability>::ready(GoogleOAuthAvailability::unsupported);
      std::shared_ptr<GoogleOAuthGateway> gateway = ref.read(googleOAuthGatewayProvider);
      return gateway->availability();
    })
        .named("googleOAuthAvailabilityProvider")
        .autoDispose();

}  // namespace talvaris
