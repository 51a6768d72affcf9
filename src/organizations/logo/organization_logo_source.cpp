// The logo source over the organization-logo edge function, two RPCs and the logo bucket.
#include "src/organizations/logo/organization_logo_source.h"

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "kit/json/json.h"
#include "kit/json/readers.h"
#include "src/core/read_failure.h"

namespace talvaris {
namespace {

// Reads, uploads and removes logos under one pattern: copy the user id and session id at the
// start, call the backend, then compare them with the current session. read() compares after each
// of its two calls. upload() and remove() run the change callback only after the comparison has
// passed, and upload() also needs a confirmed version first. The ids are held as copies, so a
// later session change cannot alter what is compared.
struct PinnedLogoSession {
  std::string userId;
  std::string sessionId;
};

// Being signed out and having a token without a readable session id both end in the same error as
// a changed session.
PinnedLogoSession pinLogoSession(const kit::backend::Client& client) {
  const auto& session = client.auth().currentSession();
  if (!session) throw kit::StateError("Identity session changed");
  const std::optional<std::string> id = accessTokenSessionId(session->accessToken);
  if (!id) throw kit::StateError("Identity session changed");
  return {session->user.id, *id};
}

void requireLogoSession(const kit::backend::Client& client, const PinnedLogoSession& pinned) {
  const PinnedLogoSession now = pinLogoSession(client);
  // The token itself is not compared, so a renewed token with the same user and session id still
  // passes.
  if (now.userId != pinned.userId || now.sessionId != pinned.sessionId) {
    throw kit::StateError("Identity session changed");
  }
}

}  // namespace

std::optional<std::string> accessTokenSessionId(const std::string& accessToken) {
  const std::size_t first = accessToken.find('.');
  if (first == std::string::npos) return std::nullopt;
  const std::size_t second = accessToken.find('.', first + 1);
  // The payload lies between the first two dots: in "aa.bbbb.cc" they are at 2 and 7, so 7 - 2 - 1
  // = 4 characters are taken. Without a second dot the rest of the token is taken.
  const std::string payload =
      accessToken.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  // Bad base64 and bad JSON both end as no id instead of an exception.
  try {
    const kit::Json claims = kit::Json::parse(kit::base64UrlDecode(payload));
    const kit::Json* id = claims.isObject() ? claims.find("session_id") : nullptr;
    if (id == nullptr || !id->isString()) return std::nullopt;
    return std::string(id->asString());
  } catch (...) {
    return std::nullopt;
  }
}

kit::Future<std::string> SupabaseOrganizationLogoSource::read(OrganizationId organizationId,
                                                              OrganizationLogoReference logo) {
  // The local shared pointer keeps the client alive while the coroutine is suspended, even if this
  // source is destroyed meanwhile.
  auto client = client_;
  const PinnedLogoSession pinned = pinLogoSession(*client);
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("asset_id_input", logo.assetId.value());
  const kit::Json asset = co_await client->rpc("get_my_organization_logo_asset", params.build());
  if (!asset.isObject()) throw ReadFailure("logoReplyInvalid", "Logo version mismatch");
  requireLogoSession(*client, pinned);
  const kit::Json& version = asset["version"];
  const kit::Json& objectName = asset["objectName"];
  // The slash is part of the prefix: for "org-1" the name must start with "org-1/", so an object
  // under "org-10/" is refused.
  if (kit::json::intIfWithin(version) != logo.version || !objectName.isString() ||
      !std::string_view(objectName.asString()).starts_with(organizationId.value() + "/")) {
    throw ReadFailure("logoReplyInvalid", "Logo version mismatch");
  }
  std::string bytes = co_await client->download("organization-logos", std::string(objectName.asString()));
  // The download is a second suspension during which the session may have changed, so the earlier
  // check does not cover it.
  requireLogoSession(*client, pinned);
  co_return bytes;
}

kit::Future<OrganizationLogoReference> SupabaseOrganizationLogoSource::upload(OrganizationId organizationId,
                                                                              std::int64_t expectedVersion,
                                                                              std::string bytes) {
  auto client = client_;
  // Copied before the await so that the call afterwards does not go through this object.
  auto onChanged = onChanged_;
  const PinnedLogoSession pinned = pinLogoSession(*client);
  kit::backend::FunctionInvokeOptions options;
  options.body =
      kit::backend::FunctionBytes{.bytes = std::move(bytes), .contentType = "application/octet-stream"};
  options.headers = {{"x-organization-id", organizationId.value()},
                     {"x-expected-revision", std::to_string(expectedVersion)}};
  const kit::backend::FunctionResponse response =
      co_await client->invoke("organization-logo", std::move(options));
  requireLogoSession(*client, pinned);
  const kit::Json& reply = response.json;
  const std::optional<OrganizationLogoAssetId> asset =
      reply.isObject() && reply["assetId"].isString()
          ? OrganizationLogoAssetId::from(reply["assetId"].asString())
          : std::nullopt;
  // With expectedVersion 3 only a reply of version 4 with a usable asset id counts as saved;
  // anything else throws before the callback runs.
  if (!asset || kit::json::intIfWithin(reply["version"]) != expectedVersion + 1) {
    throw ReadFailure("logoSaveUnconfirmed", "Invalid confirmed logo");
  }
  if (onChanged) onChanged(organizationId);
  co_return OrganizationLogoReference{*asset, expectedVersion + 1};
}

kit::Future<void> SupabaseOrganizationLogoSource::remove(OrganizationId organizationId,
                                                         std::int64_t expectedVersion) {
  auto client = client_;
  auto onChanged = onChanged_;
  const PinnedLogoSession pinned = pinLogoSession(*client);
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", organizationId.value());
  params.set("expected_revision_input", expectedVersion);
  co_await client->rpc("remove_my_organization_logo", params.build());
  // The reply's content is not examined: the call finishing without an exception counts as
  // removal, provided the session is still the same.
  requireLogoSession(*client, pinned);
  if (onChanged) onChanged(organizationId);
}

}  // namespace talvaris
