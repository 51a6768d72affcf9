// The local stand-in backend's engine on any request: the demo world with every area, the row and storage
// rules and the row limits, a request built from the input (method, path and query, a caller, headers,
// body) answered with a status of 200..599 and, for an error, a JSON body.
//
// Input: <method byte><caller byte><path and query>\0<extra header lines>\0<body>.
#include <memory>
#include <set>
#include <span>
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/async/manual_event_loop.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/http/client.h"
#include "kit/json/document.h"
#include "localbackend/areas/backend_state.h"
#include "localbackend/demo_ids.h"
#include "localbackend/local_area.h"
#include "localbackend/local_backend.h"
#include "localbackend/row_rules.h"

namespace {

using kit::backend::testing::FakeBackend;
using talvaris::fuzz::require;

constexpr const char* kUrl = "http://127.0.0.1:54321";

struct World {
  kit::ManualEventLoop loop;
  std::shared_ptr<FakeBackend> backend =
      std::make_shared<FakeBackend>(kUrl, talvaris::localbackend::kLocalPublishableKey);
  std::string ownerToken;
  std::string portalToken;

  World() {
    backend->setRecordCalls(false);  // a recorded call would outlive its input
    for (talvaris::localbackend::LocalArea& area : talvaris::localbackend::localAreas()) {
      if (area.seed) area.seed(*backend);
    }
    for (talvaris::localbackend::LocalArea& area : talvaris::localbackend::localAreas()) {
      if (area.install) area.install(*backend);
    }
    talvaris::localbackend::installAccessRules(*backend);
    ownerToken = signIn("owner@demo.talvaris.test", "demo-owner-1");
    portalToken = signIn("portal@demo.talvaris.test", "demo-portal-1");
    seeded = talvaris::localbackend::BackendState::of(*backend);
    for (const talvaris::localbackend::BackendState::Table& table : seeded.tables)
      seededNames.insert(table.name);
  }

  // Back to the seeded world, so that every input runs on the same state: only what the input changed is
  // put back (a table it left alone still shares the seeded rows), a table it made is dropped, and the
  // sign-ins are restored when they moved.
  void restore() {
    std::size_t kept = 0;
    for (const talvaris::localbackend::BackendState::Table& table : seeded.tables) {
      const std::span<const kit::Json> now = backend->rows(table.name).elements();
      const std::span<const kit::Json> then = table.rows.elements();
      if (now.data() != then.data() || now.size() != then.size())
        backend->setTable(table.name, table.rows, table.primaryKey);
      ++kept;
    }
    if (backend->tableNames().size() != kept) {
      for (const std::string& name : backend->tableNames()) {
        if (!seededNames.contains(name)) backend->dropTable(name);
      }
    }
    if (backend->exportAuthState() != seeded.auth) backend->importAuthState(seeded.auth);
    if (!backend->mails().empty()) backend->clearMails();
  }

  talvaris::localbackend::BackendState seeded;
  std::set<std::string> seededNames;

  kit::http::Response send(kit::http::Request request) {
    kit::Future<kit::http::Response> reply = backend->send(request);
    loop.runUntilIdle();
    require(reply.isReady(), "every call is answered");
    return reply.value();
  }

  // Like send, or none for a request the HTTP layer refuses to form (a header name that is no token,
  // which the loopback server's parser never passes on either).
  std::optional<kit::http::Response> trySend(kit::http::Request request) {
    try {
      return send(std::move(request));
    } catch (const kit::ArgumentError&) {
      return std::nullopt;
    }
  }

  std::string signIn(const std::string& email, const std::string& password) {
    kit::http::Request request{
        .method = "POST",
        .url = std::string(kUrl) + "/auth/v1/token?grant_type=password",
        .headers = {{"apikey", talvaris::localbackend::kLocalPublishableKey},
                    {"Content-Type", "application/json"}},
        .body = kit::json::compact(kit::Json{{"email", email}, {"password", password}})};
    kit::http::Response response = send(request);
    std::optional<kit::Json> body = kit::json::tryParse(response.body);
    require(response.status == 200 && body && (*body)["access_token"].isString(), "the demo people sign in");
    return std::string((*body)["access_token"].asString());
  }
};

const char* methodOf(std::uint8_t byte) {
  static const char* methods[] = {"GET", "POST", "PATCH", "DELETE", "PUT", "HEAD", "OPTIONS"};
  return methods[byte % 7];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static World world;
  std::string_view text = talvaris::fuzz::asText(data + 2, size - 2);
  std::vector<std::string_view> parts = talvaris::fuzz::splitParts(text, 3);

  kit::http::Request request{.method = methodOf(data[0]),
                             .url = std::string(kUrl) + "/" + std::string(parts[0])};
  switch (data[1] % 4) {
    case 0:
      break;  // no key at all
    case 1:
      request.headers.add("apikey", talvaris::localbackend::kLocalPublishableKey);
      break;
    case 2:
      request.headers.add("apikey", talvaris::localbackend::kLocalPublishableKey);
      request.headers.add("Authorization", "Bearer " + world.ownerToken);
      break;
    case 3:
      request.headers.add("apikey", talvaris::localbackend::kLocalPublishableKey);
      request.headers.add("Authorization", "Bearer " + world.portalToken);
      break;
  }
  std::string_view lines = parts[1];
  while (!lines.empty()) {
    std::size_t end = lines.find('\n');
    std::string_view line = lines.substr(0, end);
    lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) continue;
    request.headers.add(std::string(line.substr(0, colon)), std::string(line.substr(colon + 1)));
  }
  request.body = std::string(parts[2]);

  std::optional<kit::http::Response> answer = world.trySend(request);
  // Put back within the input: what it made is freed before it ends, so the leak check has nothing to
  // look at, and the next input starts on the seeded world.
  world.restore();
  if (!answer) return 0;
  const kit::http::Response& response = *answer;
  require(response.status >= 200 && response.status <= 599, "a status of 200..599");
  if (response.status >= 400 && request.method != "HEAD") {
    require(kit::json::tryParse(response.body).has_value(), "an error answers JSON");
  }
  return 0;
}
