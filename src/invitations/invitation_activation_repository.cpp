// Activating access invitations and installing the session the activation opened.
#include "src/invitations/invitation_activation_repository.h"

#include <memory>

#include "kit/async/helpers.h"
#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/session.h"
#include "kit/http/client.h"
#include "kit/json/document.h"
#include "kit/text/trim.h"
#include "src/core/backend_client_provider.h"
#include "src/core/platform_port_providers.h"
#include "src/identity/session_state_providers.h"

namespace talvaris {

namespace {

using ActivationOutcome = AccessInvitationActivationOutcome;

// Sends an invitation activation to the backend function and, when the reply opens a session,
// trades its refresh token for a full session and installs that in the client. The attempt is
// pinned at the start to the auth epoch, the session held then and the caller's stillWanted hook,
// and that pin is checked again after the function reply and after the exchange. Before the server
// has accepted, trouble ends as a plain failure; afterwards it ends as acceptedNeedsLogin, because
// the invitation is already accepted. The providers at the end connect the repository to the app's
// client, epoch and HTTP client.
std::string activationTrimmed(std::string_view text) {
  return std::string(kit::text::trim(text));
}

// Missing and whitespace-only text both come back as nullopt, so callers need one test; " tok-1 "
// comes back as "tok-1".
std::optional<std::string> activationNonBlank(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string value = activationTrimmed(*text);
  if (value.empty()) return std::nullopt;
  return value;
}

// Changes the bytes A to Z and leaves the rest, so UTF-8 letters outside ASCII pass through
// untouched and the locale has no influence.
std::string activationLowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Relies on the outcome of a default-constructed result being failure; a different default in the
// result type would change the early exits of activate().
AccessInvitationActivationResult activationFailureResult() {
  return AccessInvitationActivationResult{};
}

// Copies field by field, not as a whole, so the refresh token and recipientEmail stay behind. A
// field added to the result type reaches the needs-login page only when it is also copied here.
AccessInvitationActivationResult activationNeedsLoginResult(const AccessInvitationActivationResult& parsed) {
  AccessInvitationActivationResult result;
  result.outcome = ActivationOutcome::acceptedNeedsLogin;
  result.invitationId = parsed.invitationId;
  result.organizationName = parsed.organizationName;
  result.roleKey = parsed.roleKey;
  result.role = parsed.role;
  result.relationship = parsed.relationship;
  result.capabilityKeys = parsed.capabilityKeys;
  return result;
}

AccessInvitationActivationResult activationWithoutRefreshToken(AccessInvitationActivationResult result) {
  result.refreshToken.reset();
  return result;
}

// Who was signed in at one moment. Both fields empty means signed out, which is a valid binding
// too: an attempt begun signed out goes stale when a session appears. A renewed access token for
// the same user also counts as a change.
struct ActivationSessionBinding {
  std::optional<std::string> userId;
  std::optional<std::string> accessToken;
};

ActivationSessionBinding activationBindingOf(const kit::backend::Client& client) {
  const std::optional<kit::backend::Session>& session = client.auth().currentSession();
  if (!session) return {};
  return {session->user.id, session->accessToken};
}

// Brings the error's details to something the reply parser can read. An object passes as it is,
// text is parsed as JSON, and null details fall back to the raw body; unparsable text, arrays and
// numbers become null, which leaves the parser with little but the status.
kit::Json activationErrorDetails(const kit::backend::FunctionError& error) {
  const kit::Json& details = error.details();
  if (details.isObject() || details.isNull()) {
    if (details.isNull() && !error.body().empty()) {
      std::optional<kit::Json> parsed = kit::json::tryParse(error.body());
      return parsed ? *parsed : kit::Json(nullptr);
    }
    return details;
  }
  if (details.isString()) {
    std::optional<kit::Json> parsed = kit::json::tryParse(details.asString());
    return parsed ? *parsed : kit::Json(nullptr);
  }
  return kit::Json(nullptr);
}

}  // namespace

kit::Json accessInvitationActivationBody(const AccessInvitationActivationRequest& request) {
  kit::JsonObjectBuilder body;
  if (std::optional<std::string> token = activationNonBlank(request.token))
    body.set("token", kit::Json(*token));
  if (std::optional<std::string> code = activationNonBlank(request.code)) body.set("code", kit::Json(*code));
  if (std::optional<std::string> email = activationNonBlank(request.email))
    body.set("email", kit::Json(*email));
  // Unlike the optional fields above, the names are sent even when blank, as empty strings.
  body.set("firstName", kit::Json(activationTrimmed(request.firstName)));
  body.set("lastName", kit::Json(activationTrimmed(request.lastName)));
  body.set("password", kit::Json(request.password));
  if (request.previewOnly) body.set("previewOnly", kit::Json(true));
  if (std::optional<std::string> name = activationNonBlank(request.organizationName)) {
    body.set("customerName", kit::Json(*name));
    body.set("companyName", kit::Json(*name));
  }
  return body.build();
}

std::string invitationRefreshTokenAddress(const std::string& restUrl) {
  constexpr std::string_view rest = "/rest/v1";
  std::string base = restUrl;
  // The size test must come first: for a base shorter than the ending, the unsigned subtraction
  // would wrap. Just the last ending is replaced, so a base without it keeps its path and gets the
  // token suffix appended.
  if (base.size() >= rest.size() && base.compare(base.size() - rest.size(), rest.size(), rest) == 0)
    base.replace(base.size() - rest.size(), rest.size(), "/auth/v1");
  return base + "/token?grant_type=refresh_token";
}

AccessInvitationRepository::AccessInvitationRepository(std::shared_ptr<kit::backend::Client> client,
                                                       EpochReader epoch, HttpClientFactory http)
    : client_(std::move(client)), epoch_(std::move(epoch)), http_(std::move(http)) {}

kit::Future<AccessInvitationActivationResult> AccessInvitationRepository::activate(
    AccessInvitationActivationRequest request) {
  // The members are copied into locals because the coroutine can outlive the repository while it
  // waits; nothing after this point touches the object itself.
  std::shared_ptr<kit::backend::Client> client = client_;
  EpochReader epochReader = epoch_;
  HttpClientFactory makeHttp = http_;
  const int epoch = epochReader();
  const ActivationSessionBinding binding = activationBindingOf(*client);
  kit::http::Headers headers = client->headers();
  // The token seen at the start goes into the headers shared by the function call and the
  // exchange, so both speak for the same session even if the client's session changes in between.
  if (binding.accessToken) headers.set("Authorization", "Bearer " + *binding.accessToken);
  std::function<bool()> stillWanted = request.stillWanted;
  // Holds its captures by value so that it stays valid across the waits. A negative epoch means
  // the provider is gone, and an empty stillWanted hook counts as still wanted.
  auto current = [epoch, epochReader, stillWanted, client, binding] {
    if (epoch < 0 || epochReader() != epoch) return false;
    if (stillWanted && !stillWanted()) return false;
    const ActivationSessionBinding now = activationBindingOf(*client);
    return now.userId == binding.userId && now.accessToken == binding.accessToken;
  };
  // Checked before anything is sent: an attempt that is stale already must not use up the
  // invitation on the server.
  if (!current()) co_return activationFailureResult();

  kit::backend::FunctionInvokeOptions options;
  options.body = accessInvitationActivationBody(request);
  options.headers = headers;
  options.timeout = std::chrono::duration_cast<std::chrono::milliseconds>(kInvitationActivationTimeLimit);
  AccessInvitationActivationResult parsed;
  try {
    kit::Future<kit::backend::FunctionResponse> call =
        client->invoke("activate-access-invitation", std::move(options));
    kit::backend::FunctionResponse response = co_await kit::timeout(call, kInvitationActivationTimeLimit);
    const kit::Json data =
        response.kind == kit::backend::FunctionBodyKind::json ? response.json : kit::Json(nullptr);
    parsed = parseAccessInvitationActivationResponse(data, response.status);
  } catch (const kit::backend::FunctionError& error) {
    if (!current()) co_return activationFailureResult();
    // A refused reply never hands on a session, whatever its body carries.
    co_return activationWithoutRefreshToken(
        parseAccessInvitationActivationResponse(activationErrorDetails(error), error.status()));
  } catch (...) {
    co_return activationFailureResult();
  }

  // In these three outcomes the server has taken the invitation, so an attempt gone stale must
  // report a needed login; a plain failure would invite a pointless second try.
  const bool accepted = parsed.outcome == ActivationOutcome::activated ||
                        parsed.outcome == ActivationOutcome::acceptedNeedsPasswordReset ||
                        parsed.outcome == ActivationOutcome::acceptedNeedsLogin;
  if (!current()) co_return accepted ? activationNeedsLoginResult(parsed) : activationFailureResult();
  // Previews leave here whatever the reply holds, so a refresh token in a preview reply is dropped
  // and not exchanged.
  if (request.previewOnly || parsed.outcome != ActivationOutcome::activated)
    co_return activationWithoutRefreshToken(parsed);
  if (!parsed.refreshToken) co_return activationNeedsLoginResult(parsed);

  // The exchange: a session of the invited person, checked against who asked, then installed.
  try {
    std::shared_ptr<kit::http::Client> http = makeHttp();
    kit::http::Request exchange;
    exchange.method = "POST";
    exchange.url = invitationRefreshTokenAddress(client->restUrl());
    exchange.headers = headers;
    exchange.headers.set("Content-Type", "application/json");
    exchange.headers.set("x-supabase-api-version", "2024-01-01");
    exchange.body = kit::json::compact(
        kit::JsonObjectBuilder().set("refresh_token", kit::Json(*parsed.refreshToken)).build());
    exchange.options.totalTimeout = kInvitationActivationTimeLimit;
    kit::Future<kit::http::Response> sent = http->send(std::move(exchange));
    kit::http::Response response = co_await kit::timeout(sent, kInvitationActivationTimeLimit);
    http.reset();
    if (!current() || response.status < 200 || response.status > 299)
      co_return activationNeedsLoginResult(parsed);
    std::optional<kit::Json> body = kit::json::tryParse(response.body);
    // The shape is tested before the session is built; an expires_at sent as text counts as
    // missing.
    if (!body || !body->isObject() || !(*body)["expires_at"].isInteger())
      co_return activationNeedsLoginResult(parsed);
    const kit::backend::Session session = kit::backend::Session::fromJson(*body, 0);
    if (session.isExpired() || session.user.id.empty()) co_return activationNeedsLoginResult(parsed);
    // A person already signed in may be replaced only by a session of the same user; an attempt
    // begun signed out has no user to compare.
    if (binding.userId && session.user.id != *binding.userId) co_return activationNeedsLoginResult(parsed);
    if (std::optional<std::string> email = activationNonBlank(request.email);
        email && activationLowerAscii(session.user.email) != activationLowerAscii(*email)) {
      co_return activationNeedsLoginResult(parsed);
    }
    if (!current()) co_return activationNeedsLoginResult(parsed);
    if (request.beforeSessionInstall) request.beforeSessionInstall();
    // The hook runs the caller's code, which may move the epoch or change the session, so the
    // attempt is checked once more right before the install.
    if (!current()) co_return activationNeedsLoginResult(parsed);
    kit::Future<kit::backend::AuthResponse> installed =
        client->auth().recoverSession(kit::json::compact(*body));
    co_await installed;
    co_return activationWithoutRefreshToken(parsed);
  } catch (...) {
    // The invitation stays accepted although the exchange or install threw, so the person is sent
    // to the login and not shown a failure.
    co_return activationNeedsLoginResult(parsed);
  }
}

const kit::Provider<std::shared_ptr<AccessInvitationActivationSource>>
    accessInvitationActivationSourceProvider =
        kit::Provider<std::shared_ptr<AccessInvitationActivationSource>>(
            [](kit::Ref& ref) -> std::shared_ptr<AccessInvitationActivationSource> {
              kit::Ref reader = ref;  // not mounted once this build is over
              AccessInvitationRepository::EpochReader epoch = [reader] {
                return reader.mounted() ? reader.read(sessionAuthEpochProvider) : -1;
              };
              // Needs no mounted check of its own: activate() calls it straight after the attempt
              // check, with no wait in between, and that check fails on the epoch -1 of a disposed
              // provider.
              AccessInvitationRepository::HttpClientFactory http = [reader] {
                return reader.read(appHttpClientProvider);
              };
              return std::make_shared<AccessInvitationRepository>(ref.read(backendClientProvider),
                                                                  std::move(epoch), std::move(http));
            })
            .named("accessInvitationActivationSourceProvider");

const kit::StateProvider<bool> invitationContinueAsExistingAccountProvider =
    kit::StateProvider<bool>([](kit::Ref&) {
      return false;
    }).named("invitationContinueAsExistingAccountProvider");

const kit::StateProvider<std::optional<std::string>> invitationExistingAccountMaterialProvider =
    kit::StateProvider<std::optional<std::string>>([](kit::Ref&) {
      return std::optional<std::string>();
    }).named("invitationExistingAccountMaterialProvider");

const kit::Provider<bool> invitationAuthSessionPresentProvider =
    kit::Provider<bool>([](kit::Ref& ref) {
      // The session itself is not observed; watching the epoch is what triggers the recomputation,
      // so a session change that leaves the epoch alone does not update this value.
      ref.watch(sessionAuthEpochProvider);
      return ref.read(backendClientProvider)->auth().currentSession().has_value();
    }).named("invitationAuthSessionPresentProvider");

}  // namespace talvaris
