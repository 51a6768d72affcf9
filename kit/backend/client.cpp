// The backend client: shared headers, REST results, RPC, edge functions and storage.
#include "kit/backend/client.h"

#include "kit/backend/errors.h"
#include "kit/backend/session_storage.h"
#include "kit/backend/url_encoding.h"
#include "kit/json/document.h"

namespace kit::backend {
namespace {

// Redirects that reach this point, such as 302, count as failures and take the callers' error
// path, just like 4xx and 5xx.
bool isClientSuccess(int status) {
  return status >= 200 && status < 300;
}

std::optional<std::int64_t> countFromContentRange(const std::optional<std::string>& header) {
  if (!header) return std::nullopt;
  std::size_t slash = header->rfind('/');
  // The size test has to come before the '*' test, because it guards the index for a header that
  // ends in its slash.
  if (slash == std::string::npos || slash + 1 >= header->size() || (*header)[slash + 1] == '*')
    return std::nullopt;
  try {
    return std::stoll(header->substr(slash + 1));
  } catch (const std::exception&) {
    // std::stoll throws both for text that is not a number and for one too large for its type;
    // either way the count is dropped and the query itself still succeeds.
    return std::nullopt;
  }
}

// An empty body is a valid reply and becomes JSON null; other text that does not parse throws a
// FormatError that starts with `what`.
Json parseReply(const std::string& body, const char* what) {
  if (body.empty()) return nullptr;
  std::optional<Json> value = json::tryParse(body);
  if (!value) throw FormatError(std::string(what) + ": the reply is not JSON");
  return std::move(*value);
}

// Changes the bytes A-Z alone, independent of the locale, so UTF-8 sequences pass through
// untouched.
std::string clientLowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

// The config is checked and normalised here, before the constructor takes it over. Trailing
// slashes are dropped because the endpoint paths are appended with their own leading slash. The
// client must be owned by a shared_ptr, since its coroutines and from() call shared_from_this().
std::shared_ptr<Client> Client::create(Config config, std::shared_ptr<http::Client> http) {
  if (config.url.empty()) throw StateError("backend client: the project address is empty");
  if (config.publishableKey.empty()) throw StateError("backend client: the publishable key is empty");
  if (config.schema.empty()) throw StateError("backend client: the schema is empty");
  if (!http) throw ArgumentError("backend client: no HTTP client");
  while (!config.url.empty() && config.url.back() == '/') config.url.pop_back();
  if (!config.auth.storage) config.auth.storage = std::make_shared<MemorySessionStorage>();
  // std::make_shared cannot reach the private constructor, hence the plain new.
  return std::shared_ptr<Client>(new Client(std::move(config), std::move(http)));
}

// auth_ receives a reference to a client still under construction. Members initialise in
// declaration order, so config_ and http_ must stay declared before auth_ to be ready by then;
// shared_from_this() does not work yet at this stage.
Client::Client(Config config, std::shared_ptr<http::Client> http)
    : config_(std::move(config)), http_(std::move(http)), auth_(*this) {}

Client::~Client() = default;

http::Headers Client::headers() const {
  http::Headers headers;
  // The configured extras go in first, so the set calls below decide the three standard headers.
  for (const auto& [name, value] : config_.extraHeaders.entries()) headers.add(name, value);
  headers.set("apikey", config_.publishableKey);
  const auto& session = auth_.currentSession();
  headers.set("Authorization", "Bearer " + (session ? session->accessToken : config_.publishableKey));
  headers.set("X-Client-Info", config_.clientInfo);
  return headers;
}

// The headers capture the session as it is now; sendAuthorized rewrites Authorization if it has to
// refresh the token later.
http::Request Client::baseRequest(std::string method, std::string url) const {
  http::Request request;
  request.method = std::move(method);
  request.url = std::move(url);
  request.headers = headers();
  request.options = config_.httpOptions;
  return request;
}

http::Request Client::restRequest(std::string method, std::string url) const {
  // Worked out before the next line moves `method` away.
  const bool read = method == "GET" || method == "HEAD";
  http::Request request = baseRequest(std::move(method), std::move(url));
  request.headers.set(read ? "Accept-Profile" : "Content-Profile", config_.schema);
  return request;
}

// Refreshes only when the session has expired and holds a refresh token; otherwise the request
// goes out with the headers it was built with.
Future<http::Response> Client::sendAuthorized(http::Request request) {
  auto self = shared_from_this();
  const auto& session = auth_.currentSession();
  if (session && session->isExpiredAt(auth_.nowSeconds()) && !session->refreshToken.empty()) {
    // An expired token would only be refused; a failed refresh leaves the old one, which the server refuses
    // with its own clear error.
    try {
      co_await auth_.refreshSession();
    } catch (const std::exception&) {
    }
    // Read again after the await, because the refresh may have replaced or ended the session, and
    // the request still carries the token from before.
    const auto& now = auth_.currentSession();
    request.headers.set("Authorization", "Bearer " + (now ? now->accessToken : config_.publishableKey));
  }
  co_return co_await http_->send(std::move(request));
}

// With maybeSingle, a read is judged here by the size of the returned array: no rows give null,
// one row is unwrapped from its array, and two or more throw.
Future<QueryResult> Client::executeQuery(http::Request request, bool maybeSingle) {
  auto self = shared_from_this();
  // Taken now because the request is moved into sendAuthorized, yet the method is needed after the
  // reply.
  const bool read = request.method == "GET" || request.method == "HEAD";
  http::Response response = co_await sendAuthorized(std::move(request));
  if (!isClientSuccess(response.status)) {
    // Redaction comes before parsing, so the error is built from the redacted text alone.
    BackendError error = parseBackendError(response.status, redact(response.body));
    if (maybeSingle && !read && error.code() == "PGRST116" && error.details() &&
        error.details()->find("0 rows") != std::string::npos) {
      co_return QueryResult{response.status, nullptr, std::nullopt};
    }
    throw error;
  }
  QueryResult result;
  result.status = response.status;
  result.count = countFromContentRange(response.headers.get("Content-Range"));
  result.data = parseReply(response.body, "REST reply");
  if (maybeSingle && read) {
    if (!result.data.isArray()) throw FormatError("REST reply: expected an array of rows");
    if (result.data.size() > 1) {
      // Uses the status and code PostgREST itself gives for this case, so callers can handle both
      // alike; three rows give the details "Results contain 3 rows, ...".
      throw BackendError(406, "PGRST116", "JSON object requested, multiple (or no) rows returned",
                         "Results contain " + std::to_string(result.data.size()) + " rows, application/" +
                             "vnd.pgrst.object+json requires 1 row");
    }
    result.data = result.data.empty() ? Json(nullptr) : Json(result.data.at(0));
  }
  co_return result;
}

Future<Json> Client::rpc(std::string name, Json params) {
  auto self = shared_from_this();
  if (name.empty()) throw ArgumentError("RPC name must not be empty");
  // Null means no arguments and is sent as {}; arrays and scalars are rejected before anything is
  // sent.
  if (params.isNull()) params = Json::object();
  if (!params.isObject()) throw ArgumentError("RPC parameters must be a JSON object: " + name);
  http::Request request = restRequest("POST", restUrl() + "/rpc/" + percentEncode(name));
  request.headers.set("Content-Type", "application/json");
  request.headers.set("Accept", "application/json");
  request.body = kit::json::compact(params);
  http::Response response = co_await sendAuthorized(std::move(request));
  if (!isClientSuccess(response.status)) throw parseBackendError(response.status, redact(response.body));
  co_return parseReply(response.body, "RPC reply");
}

Future<FunctionResponse> Client::invoke(std::string name) {
  return invoke(std::move(name), FunctionInvokeOptions{});
}

// A body left unset sends neither content nor a Content-Type of its own.
Future<FunctionResponse> Client::invoke(std::string name, FunctionInvokeOptions options) {
  auto self = shared_from_this();
  if (name.empty()) throw ArgumentError("function name must not be empty");
  http::Request request = baseRequest(options.method, config_.url + "/functions/v1/" + percentEncode(name));
  if (const Json* json = std::get_if<Json>(&options.body)) {
    request.headers.set("Content-Type", "application/json");
    request.body = kit::json::compact(*json);
  } else if (const FunctionBytes* bytes = std::get_if<FunctionBytes>(&options.body)) {
    request.headers.set("Content-Type", bytes->contentType);
    request.body = bytes->bytes;
  }
  // Applied after the body's Content-Type, so a caller can replace that too.
  for (const auto& [header, value] : options.headers.entries()) request.headers.set(header, value);
  if (options.timeout) request.options.totalTimeout = *options.timeout;
  request.options.cancellation = options.cancellation;
  http::Response response = co_await sendAuthorized(std::move(request));

  std::string type = clientLowerAscii(response.headers.get("Content-Type").value_or(""));
  // "Application/JSON ; charset=utf-8" ends up as "application/json". Without a semicolon find
  // returns npos, and substr keeps the whole text.
  type = type.substr(0, type.find(';'));
  while (!type.empty() && type.back() == ' ') type.pop_back();
  FunctionResponse reply;
  reply.status = response.status;
  reply.headers = response.headers;
  reply.body = std::move(response.body);
  if (type == "application/json") {
    // An empty body declared as JSON decodes to null. One that does not parse is no failure here:
    // the kind stays text and the raw body is kept.
    std::optional<Json> parsed =
        reply.body.empty() ? std::optional<Json>(Json()) : json::tryParse(reply.body);
    if (parsed) {
      reply.kind = FunctionBodyKind::json;
      reply.json = std::move(*parsed);
    }
  } else if (type == "application/octet-stream") {
    reply.kind = FunctionBodyKind::bytes;
  }
  if (!isClientSuccess(reply.status)) {
    std::string body = redact(reply.body);
    // Error bodies often come without a content type: JSON is read whatever the header says.
    std::optional<Json> parsed = body.empty() ? std::optional<Json>(Json()) : json::tryParse(body);
    // A body that is not JSON becomes a JSON string, copied here before the next line moves `body`
    // away.
    Json details = parsed ? std::move(*parsed) : Json(body);
    throw FunctionError(name, reply.status, std::move(body), std::move(details));
  }
  co_return reply;
}

Future<std::string> Client::download(std::string bucket, std::string path) {
  auto self = shared_from_this();
  if (bucket.empty() || path.empty()) throw ArgumentError("storage download needs a bucket and a path");
  while (!path.empty() && path.front() == '/') path.erase(0, 1);
  http::Request request = baseRequest(
      "GET", config_.url + "/storage/v1/object/" + percentEncode(bucket) + "/" + percentEncodePath(path));
  http::Response response = co_await sendAuthorized(std::move(request));
  if (!isClientSuccess(response.status)) throw parseStorageError(response.status, redact(response.body));
  // A member of a local is not moved implicitly on co_return, so without std::move the whole
  // object would be copied.
  co_return std::move(response.body);
}

}  // namespace kit::backend
