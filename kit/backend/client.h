// The hosted backend's client: auth, REST tables, RPC, edge functions and storage over its HTTP wire
// protocol.
//
//   auto client = kit::backend::Client::create(config, http);     // http: a kit::http::Client
//   co_await client->auth().initialize();
//   kit::Json params{{"customer_id_input", id}};
//   kit::Json card = co_await client->rpc("get_my_customer_card", std::move(params));
//   kit::backend::FunctionInvokeOptions list{.body = kit::Json{{"op", "list"}}};
//   auto reply = co_await client->invoke("project-documents", std::move(list));
//
// Every call carries `apikey`, `Authorization: Bearer <access token, else the key>` and `X-Client-Info`;
// REST and RPC calls also name the configured schema (`Accept-Profile` on reads, `Content-Profile` on
// writes and RPC).
// Created shared: calls in flight keep the client alive.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "kit/backend/auth_client.h"
#include "kit/backend/config.h"
#include "kit/backend/query.h"

namespace kit::backend {

struct FunctionBytes {
  std::string bytes{};
  std::string contentType = "application/octet-stream";
};

struct FunctionInvokeOptions {
  std::variant<std::monostate, Json, FunctionBytes> body{};
  http::Headers headers{};  // added to the client's own; a header given here wins
  std::optional<std::chrono::milliseconds> timeout{};
  std::string method = "POST";
  // Cancelling it aborts the call: it fails with kit::http::HttpError of kind cancelled.
  CancellationToken cancellation{};
};

enum class FunctionBodyKind { json, bytes, text };

// A 2xx answer of an edge function; the body is decoded by its content type.
struct FunctionResponse {
  int status = 0;
  http::Headers headers{};
  FunctionBodyKind kind = FunctionBodyKind::text;
  std::string body{};  // the raw bytes
  Json json{};         // the decoded body when kind is json
};

class Client : public std::enable_shared_from_this<Client> {
 public:
  // A StateError when the URL or the key is empty.
  static std::shared_ptr<Client> create(Config config, std::shared_ptr<http::Client> http);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  AuthClient& auth() { return auth_; }
  const AuthClient& auth() const { return auth_; }

  QueryBuilder from(std::string table) { return QueryBuilder(shared_from_this(), std::move(table)); }
  // POST /rest/v1/rpc/<name> with the parameters as a JSON object; the answer's JSON (null when empty).
  Future<Json> rpc(std::string name, Json params = Json::object());
  // Fails with FunctionError (status and body kept) outside 200-299.
  Future<FunctionResponse> invoke(std::string name, FunctionInvokeOptions options);
  Future<FunctionResponse> invoke(std::string name);
  // The object's bytes, read as the signed-in user (GET /storage/v1/object/<bucket>/<path>).
  Future<std::string> download(std::string bucket, std::string path);

  const Config& config() const { return config_; }
  const std::string& url() const { return config_.url; }
  std::string restUrl() const { return config_.url + "/rest/v1"; }
  std::string authUrl() const { return config_.url + "/auth/v1"; }
  // The headers every call sends, for callers that talk to an endpoint directly.
  http::Headers headers() const;

 private:
  friend class AuthClient;
  friend class FilterBuilder;
  Client(Config config, std::shared_ptr<http::Client> http);
  http::Request baseRequest(std::string method, std::string url) const;
  // baseRequest with the schema header of a REST or RPC call of this method.
  http::Request restRequest(std::string method, std::string url) const;
  // Sends with the current session (refreshed first when it has expired).
  Future<http::Response> sendAuthorized(http::Request request);
  Future<QueryResult> executeQuery(http::Request request, bool maybeSingle);
  std::string redact(std::string text) const { return auth_.redact(std::move(text)); }

  Config config_;
  std::shared_ptr<http::Client> http_;
  AuthClient auth_;
};

}  // namespace kit::backend
