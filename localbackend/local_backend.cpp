// The local backend: the fake's engine behind the loopback server, the SQLite store after each change.
#include "localbackend/local_backend.h"

#include <sys/stat.h>

#include <set>
#include <system_error>
#include <utility>

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/crypto/uuid.h"
#include "kit/http/client.h"
#include "kit/json/document.h"
#include "kit/qt/testing/loopback_http_server.h"
#include "kit/time/date_time.h"
#include "localbackend/backend_store.h"
#include "localbackend/demo_accounts.h"
#include "localbackend/row_rules.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
using kit::backend::testing::FakeBackend;

// The fake routes on its own address; the server hands it each request under that address.
constexpr const char* kEngineUrl = "http://localbackend.invalid";

bool mayChange(const std::string& method) {
  return method != "GET" && method != "HEAD";
}

kit::http::Response storeFailure(const std::string& message) {
  return FakeBackend::jsonResponse(503, Json{{"code", "PGRST000"},
                                             {"details", message},
                                             {"hint", "The local backend could not write its database."},
                                             {"message", "the change was not stored"}});
}

// The data folder's files (the database and SQLite's journals beside it) are readable by their owner only.
void ownerOnlyFiles(const std::filesystem::path& folder) {
  std::error_code error;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file(error)) ::chmod(entry.path().c_str(), 0600);
  }
}

std::filesystem::path preparedFolder(const std::filesystem::path& folder) {
  if (folder.empty()) throw kit::ArgumentError("the local backend needs a data folder");
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error)
    throw kit::StateError("the local backend cannot make " + folder.string() + ": " + error.message());
  ::chmod(folder.c_str(), 0700);
  ownerOnlyFiles(folder);
  return folder;
}

}  // namespace

struct LocalBackend::State {
  std::function<std::int64_t()> clock;
  std::function<void(const std::string&)> log;
  std::function<void(const std::string&)> mail;
  std::map<std::string, std::chrono::milliseconds> answerDelays;
  std::size_t mailsTold = 0;
  std::filesystem::path database;
  std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>(kEngineUrl, kLocalPublishableKey);
  std::unique_ptr<BackendStore> store;
  std::unique_ptr<kit::qt::testing::LoopbackHttpServer> server;  // last: it goes first

  std::int64_t nowSeconds() const {
    return clock ? clock() : kit::EventLoop::current().wallClockMicros() / 1000000;
  }
};

namespace {

// Mails are told, not sent: a link with a PKCE challenge gets the code that completes its flow.
void tellMails(LocalBackend::State& state) {
  const std::vector<kit::backend::testing::SentMail>& mails = state.backend->mails();
  for (; state.mailsTold < mails.size(); ++state.mailsTold) {
    const kit::backend::testing::SentMail& mail = mails[state.mailsTold];
    if (!state.mail) continue;
    std::string link = mail.redirectTo.empty() ? std::string("(no redirect)") : mail.redirectTo;
    const std::optional<std::string> user = state.backend->userIdByEmail(mail.email);
    if (!mail.codeChallenge.empty() && user) {
      const std::string code =
          state.backend->createAuthCode(*user, mail.codeChallenge, mail.kind == "recovery");
      link += (link.find('?') == std::string::npos ? "?code=" : "&code=") + code;
    }
    state.mail("mail (" + mail.kind + ") to " + mail.email + ": " + link);
  }
}

// As the hosted database's trigger on new auth users: a person who signs up gets an active profile of
// their own, with the names they gave, and no organization yet.
void addSignedUpProfile(LocalBackend::State& state, const kit::http::Request& request) {
  const std::optional<Json> body = kit::json::tryParse(request.body);
  if (!body || !body->isObject() || !body->at("email").isString()) return;
  const std::optional<std::string> user =
      state.backend->userIdByEmail(std::string(body->at("email").asString()));
  if (!user || !state.backend->hasTable("profiles")) return;
  for (const Json& row : state.backend->rows("profiles").elements()) {
    if (row["id"] == *user) return;
  }
  const Json metadata = state.backend->userJson(*user)["user_metadata"];
  auto name = [&metadata](const char* key) {
    const Json& value = metadata[key];
    return value.isString() ? value : Json("");
  };
  const std::string now =
      kit::DateTime::fromMicrosecondsSinceEpoch(state.nowSeconds() * 1000000, true).toIso8601();
  kit::JsonArrayBuilder rows(state.backend->rows("profiles"));
  rows.push(Json{{"id", *user},
                 {"email", state.backend->userJson(*user)["email"]},
                 {"first_name", name("first_name")},
                 {"last_name", name("last_name")},
                 {"role", nullptr},
                 {"service_company_id", nullptr},
                 {"customer_id", nullptr},
                 {"is_active", true},
                 {"created_at", now},
                 {"updated_at", now}});
  state.backend->setTable("profiles", rows.build(), state.backend->primaryKey("profiles"));
}

kit::Future<kit::http::Response> answerCall(std::weak_ptr<LocalBackend::State> weak,
                                            kit::http::Request request);

}  // namespace

LocalBackend::LocalBackend(LocalBackendOptions options) : state_(std::make_shared<State>()) {
  State& state = *state_;
  state.clock = std::move(options.clock);
  state.log = std::move(options.log);
  state.mail = std::move(options.mail);
  state.answerDelays = std::move(options.answerDelays);
  state.database = preparedFolder(options.dataFolder) / "backend.sqlite3";
  state.store = std::make_unique<BackendStore>(state.database);
  ownerOnlyFiles(state.database.parent_path());  // a database made just now
  FakeBackend& backend = *state.backend;
  backend.setRecordCalls(false);
  // No mail leaves this machine: a sign-up is confirmed at once.
  backend.setSignUpAutoConfirm(true);
  backend.setExpiredJwtCode("PGRST301");
  backend.setTotpCode(demo::kSecondFactorCode);
  if (state.clock) backend.setClock(state.clock);
  backend.setPasswordHashIterations(options.passwordHashIterations);
  installAccessRules(backend);
  backend.setInsertDefaults([&state](const std::string& table, Json row) {
    kit::JsonObjectBuilder filled(row);
    const std::vector<std::string>& key = state.backend->primaryKey(table);
    if (key.size() == 1 && key.front() == "id" && !filled.contains("id")) filled.set("id", kit::uuidV4());
    const std::string now =
        kit::DateTime::fromMicrosecondsSinceEpoch(state.nowSeconds() * 1000000, true).toIso8601();
    for (const char* column : {"created_at", "updated_at"}) {
      if (filled.contains(column)) continue;
      for (const Json& other : state.backend->rows(table).elements()) {
        if (other.isObject() && other.contains(column)) {
          filled.set(column, now);
          break;
        }
      }
    }
    return filled.build();
  });

  // As the tables' triggers do: a refused change stops the statement; a changed row gets a new updated_at
  // unless the call set one.
  backend.setUpdateTrigger(
      [&state, &backend](const std::string& table, const Json& before, Json after, const Json& changes) {
        refuseRowUpdate(backend, table, before, after);
        if (before == after || !after.isObject() || !after.contains("updated_at") ||
            changes.contains("updated_at"))
          return after;
        return kit::JsonObjectBuilder(after)
            .set("updated_at",
                 kit::DateTime::fromMicrosecondsSinceEpoch(state.nowSeconds() * 1000000, true).toIso8601())
            .build();
      });
  if (options.reset) state.store->clear();
  state.store->load(backend);
  const std::set<std::string> seeded = state.store->seededAreas();
  std::vector<std::string> newlySeeded;
  for (const LocalArea& area : options.areas) {
    if (seeded.count(area.name) != 0) continue;
    if (area.seed) area.seed(backend);
    newlySeeded.push_back(area.name);
  }
  state.store->save(backend, newlySeeded);
  for (const LocalArea& area : options.areas) {
    if (area.install) area.install(backend);
  }

  // A request brings at most a tool's largest input; two such may arrive at once.
  const std::size_t largestBody = kToolInputLimitBytes + kRowLimitBytes;
  state.server = std::make_unique<kit::qt::testing::LoopbackHttpServer>(
      [weak = std::weak_ptr<State>(state_)](const kit::http::Request& received) {
        return answerCall(weak, received);
      },
      kit::qt::testing::LoopbackLimits{
          .maxConnections = 64, .maxBodyBytes = largestBody, .maxBufferedBytes = 2 * largestBody});
  state.server->setRecordRequests(false);
}

LocalBackend::~LocalBackend() {
  state_->server.reset();
}

std::string LocalBackend::url() const {
  return "http://127.0.0.1:" + std::to_string(state_->server->port());
}

std::uint16_t LocalBackend::port() const {
  return state_->server->port();
}

const std::string& LocalBackend::publishableKey() const {
  return state_->backend->publishableKey();
}

kit::backend::Config LocalBackend::config() const {
  kit::backend::Config config = state_->backend->config();
  config.url = url();
  return config;
}

std::filesystem::path LocalBackend::databaseFile() const {
  return state_->database;
}

FakeBackend& LocalBackend::backend() {
  return *state_->backend;
}

void LocalBackend::persist() {
  state_->store->save(*state_->backend);
}

namespace {

kit::Future<kit::http::Response> answerCall(std::weak_ptr<LocalBackend::State> weak,
                                            kit::http::Request request) {
  std::shared_ptr<LocalBackend::State> state = weak.lock();
  if (!state) throw kit::StateError("the local backend has stopped");
  const std::string method = request.method;
  const std::string target = request.url.substr(0, request.url.find('?'));
  request.url = std::string(kEngineUrl) + request.url;
  for (const auto& [prefix, delay] : state->answerDelays) {
    if (target.rfind(prefix, 0) == 0) co_await kit::delay(delay);
  }
  kit::http::Response response = co_await state->backend->handle(request);
  tellMails(*state);
  if (method == "POST" && target == "/auth/v1/signup" && response.status == 200)
    addSignedUpProfile(*state, request);
  if (mayChange(method)) {
    try {
      state->store->save(*state->backend);
    } catch (const std::exception& e) {
      response = storeFailure(e.what());
    }
  }
  if (state->log) state->log(method + " " + target + " -> " + std::to_string(response.status));
  co_return response;
}

}  // namespace

}  // namespace talvaris::localbackend
