// An in-process fake of the hosted backend that speaks its HTTP wire protocol, so that the real
// kit::backend::Client runs against it in tests (directly as its kit::http::Client, or served over a socket).
//
//   kit::ManualEventLoop loop;
//   auto backend = std::make_shared<kit::backend::testing::FakeBackend>();
//   backend->setTable("devices", kit::Json::array({{{"id", 1}, {"name", "Pump"}}}));
//   std::string user = backend->addUser("ala@example.com", "secret-pass");
//   auto client = kit::backend::Client::create(backend->config(), backend);
//   backend->inject("POST", "/rest/v1/rpc/", kit::backend::testing::InjectedFailure::postgres("40001"));
//
// Covered: tables with filters, order, limit/range, single and counts, inserts, upserts, updates and deletes;
// RPC and edge-function handlers; storage objects; auth users (salted password hashes), sessions with expiry
// on the loop's clock, random refresh tokens with rotation and revocation, PKCE codes, MFA; injected
// failures; every call recorded. A write or RPC runs as one transaction (a failed one puts back every table
// it changed). Row and storage rules, row size limits, column defaults on insert, the exported state and the
// revisions of what changed let a server keep the fake's world on disk.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/async/completer.h"
#include "kit/backend/config.h"
#include "kit/http/client.h"
#include "kit/json/json.h"

namespace kit::backend::testing {

// What an injected failure does to the next matching call(s).
struct InjectedFailure {
  enum class Kind { postgres, status, timeout, network };
  Kind kind = Kind::network;
  int status = 0;
  std::string code;
  std::string message;
  std::string body;

  // A PostgREST error with the code; the status follows PostgREST's mapping unless given.
  static InjectedFailure postgres(std::string code, std::string message = "injected failure",
                                  std::optional<int> status = std::nullopt);
  // A reply with this status and body.
  static InjectedFailure httpStatus(int status, std::string body = {});
  // No answer: the call fails with the request's head or total time-out on the loop's clock, or stays
  // pending.
  static InjectedFailure timeout();
  // The connection fails (kit::http::HttpError network).
  static InjectedFailure network();
};

// The caller of an RPC or function, as the backend sees it.
struct CallContext {
  std::optional<std::string> userId;  // none for the publishable key
  const http::Request* request = nullptr;
  // The session's assurance level as its token claims it: "aal1" after a password, "aal2" after a second
  // factor was verified in that session; empty without a session.
  std::string aal{};
};

// Whether the caller may see a row of a table (read) or leave it written (write), as row-level security
// decides.
enum class RowAccess { read, write };
using RowRule = std::function<bool(const std::string& table, const Json& row, RowAccess access,
                                   const CallContext& context)>;
// Whether the caller may download (read) or upload (write) the object at `path` of `bucket`, as the storage
// service's policies decide (a path's folders usually name whose file it is: "<organization>/<file>").
using StorageRule = std::function<bool(const std::string& bucket, const std::string& path, RowAccess access,
                                       const CallContext& context)>;
// The sizes a row written over REST, or an RPC's parameters, may have: one column's value (a text's bytes,
// another value's JSON) and the whole row as JSON. Zero is no limit.
struct RowLimits {
  std::size_t valueBytes = 0;
  std::size_t rowBytes = 0;
};
// The defaults the database fills into a row being inserted (ids, timestamps).
using InsertDefaults = std::function<Json(const std::string& table, Json row)>;
// What the database's triggers make of a row being updated: the row before and after the change, and
// the columns the call set.
using UpdateTrigger =
    std::function<Json(const std::string& table, const Json& before, Json after, const Json& changes)>;
// What a table's after-insert trigger does with each row the statement stored (it may change other tables).
using InsertTrigger = std::function<void(const Json& row)>;

// The mails the auth service would send.
struct SentMail {
  std::string kind;  // "signup", "recovery", "email_change"
  std::string email;
  std::string redirectTo;
  std::string codeChallenge;
};

class FakeBackend final : public http::Client {
 public:
  using RpcHandler = std::function<Json(const Json& params, const CallContext& context)>;
  using FunctionHandler =
      std::function<http::Response(const http::Request& request, const CallContext& context)>;

  explicit FakeBackend(std::string url = "https://fake-project.supabase.test",
                       std::string key = "sb_publishable_fake");
  ~FakeBackend() override;

  const std::string& url() const { return url_; }
  const std::string& publishableKey() const { return key_; }
  // A configuration for a client of this backend (auth storage left to the caller).
  Config config() const;

  // --- schemas ---
  // The schemas REST and RPC calls may name in Accept-Profile (reads) or Content-Profile (writes, RPC);
  // the first is the default when a call names none. Any other is refused as PostgREST does (PGRST106).
  void setSchemas(std::vector<std::string> schemas) { schemas_ = std::move(schemas); }
  const std::vector<std::string>& schemas() const { return schemas_; }

  // --- tables ---
  void setTable(const std::string& table, Json rows, std::vector<std::string> primaryKey = {"id"});
  const Json& rows(const std::string& table) const;
  bool hasTable(const std::string& table) const { return tables_.count(table) != 0; }
  void dropTable(const std::string& table) { tables_.erase(table); }
  std::vector<std::string> tableNames() const;
  const std::vector<std::string>& primaryKey(const std::string& table) const;
  // A read-only view: its rows are computed for each read, for the caller (a view that checks who asks),
  // then filtered, ordered and limited as a table's and passed through the row rule; a write is refused
  // with 55000 as the database refuses it on a view that cannot be updated. Views are not tables: they
  // are not listed by tableNames().
  using ViewRows = std::function<Json(const CallContext& context)>;
  void setView(const std::string& view, ViewRows rows) { views_[view] = std::move(rows); }
  // Every table call passes the rule: reads see only the rows it lets read, updates and deletes touch only
  // rows it lets read and write, and a row written that it refuses to write fails the whole statement
  // with 42501. Unset, all rows pass. The call's filters go before the rule, which is asked about
  // the rows they select.
  void setRowRule(RowRule rule) { rowRule_ = std::move(rule); }
  // A value over the limit fails the statement with 22001, a row over it with 54000; nothing is written.
  void setRowLimits(RowLimits limits) { rowLimits_ = limits; }
  // The limits of one RPC's parameters in place of the rows' (a function that takes a large document).
  void setRpcLimits(const std::string& rpc, RowLimits limits) { rpcLimits_[rpc] = limits; }
  // Applied to each row an insert (or an upsert that inserts) adds, before it is checked and stored.
  void setInsertDefaults(InsertDefaults defaults) { insertDefaults_ = std::move(defaults); }
  // Applied to each row an update (or an upsert that merges) changes, before it is checked and stored.
  void setUpdateTrigger(UpdateTrigger trigger) { updateTrigger_ = std::move(trigger); }
  // Run once an insert (or an upsert that inserts) into `table` has succeeded, for each row it added, in
  // order; a refused or failed statement runs none. Several triggers of a table run in the order added.
  void onInsert(const std::string& table, InsertTrigger trigger) {
    insertTriggers_[table].push_back(std::move(trigger));
  }

  // --- RPC, functions, storage ---
  // A handler may throw kit::backend::BackendError to refuse; a null answer is sent as 204.
  void onRpc(const std::string& name, RpcHandler handler);
  void onFunction(const std::string& name, FunctionHandler handler);
  // The handler of a function (empty when none), so that a later one can hand other calls on to it.
  FunctionHandler functionHandler(const std::string& name) const;
  // The same for an RPC.
  RpcHandler rpcHandler(const std::string& name) const;
  void putObject(const std::string& bucket, const std::string& path, std::string bytes);
  // Every download and upload passes the rule (403 otherwise). Unset, any signed-in user reads and writes
  // every object; nobody signed in reaches none.
  void setStorageRule(StorageRule rule) { storageRule_ = std::move(rule); }
  // Stored objects by "bucket/path".
  const std::map<std::string, std::string>& objects() const { return objects_; }

  // --- revisions ---
  // Each change takes the next number of one counter, so that a store writes only what moved since it
  // last looked: revision() is the latest number given out; a table's is that of its last change (rows or
  // key), authRevision() that of the last auth call or change of users, sessions, tokens, codes or the id
  // counter, objectsRevision() that of the last stored object. A refused write leaves them as they were.
  std::uint64_t revision() const { return revision_; }
  std::uint64_t tableRevision(const std::string& table) const;
  std::uint64_t authRevision() const { return authRevision_; }
  std::uint64_t objectsRevision() const { return objectsRevision_; }
  static http::Response jsonResponse(int status, const Json& body);

  // --- auth ---
  // Passwords are kept as salted PBKDF2 hashes of this cost (low by default, so that tests stay quick; a
  // server sets the real one before it adds or imports users).
  void setPasswordHashIterations(int iterations) { passwordIterations_ = iterations; }
  // Returns the new user's id. Unconfirmed users cannot sign in with a password.
  std::string addUser(const std::string& email, const std::string& password,
                      Json userMetadata = Json::object(), bool confirmed = true);
  // The same with a chosen id (an existing user of that id is replaced).
  void addUserWithId(const std::string& id, const std::string& email, const std::string& password,
                     Json userMetadata = Json::object(), bool confirmed = true);
  // A new session of an existing user, as the token endpoint answers it (for a function that signs the
  // person in, as an invitation's activation does).
  Json openSession(const std::string& userId, const std::string& method = "password");
  std::string addFactor(const std::string& userId, const std::string& friendlyName, bool verified = true);
  void setTotpCode(std::string code) { totpCode_ = std::move(code); }
  const std::string& totpCode() const { return totpCode_; }
  void setAccessTokenLifetime(std::chrono::seconds lifetime) { tokenLifetime_ = lifetime; }
  void setSignUpAutoConfirm(bool on) { autoConfirm_ = on; }
  void setGoogleEnabled(bool on) { googleEnabled_ = on; }
  // The code REST calls with an expired token get (PGRST303 unless set; older services answer PGRST301).
  void setExpiredJwtCode(std::string code) { expiredJwtCode_ = std::move(code); }
  // Seconds since the epoch the auth service reads; unset, the event loop's wall clock.
  void setClock(std::function<std::int64_t()> nowSeconds) { clock_ = std::move(nowSeconds); }
  // Ends every session of the user: their refresh tokens stop working.
  void revokeSessions(const std::string& userId);
  // The code a provider's (or a mail link's) redirect brings back for the PKCE challenge.
  std::string createAuthCode(const std::string& userId, const std::string& codeChallenge,
                             bool recovery = false);
  const std::vector<SentMail>& mails() const { return mails_; }
  void clearMails() { mails_.clear(); }
  std::size_t liveSessions(const std::string& userId) const;
  std::optional<std::string> userIdByEmail(const std::string& email) const;
  Json userJson(const std::string& userId) const;

  // --- state ---
  // Users (with their password hashes), sessions, tokens, codes and the id counter (no tables, objects or
  // handlers), and back. Restoring replaces what the backend held; a user stored with a clear "password"
  // (as older states were) gets it hashed, and tokens of the older guessable form are dropped. Live tokens
  // are kept and stored only as their SHA-256 ("token_sha256"); one an older state stored in the clear is
  // taken by its hash.
  Json exportAuthState() const;
  void importAuthState(const Json& state);

  // --- failures ---
  // The next `times` calls whose method matches ("*" for any) and whose path starts with `pathPrefix` fail.
  void inject(std::string method, std::string pathPrefix, InjectedFailure failure, int times = 1);
  // Answers the calls held by timeout() injections that have not timed out, as if they had got through.
  void releasePending();
  std::size_t pendingCount() const;

  // --- the wire ---
  Future<http::Response> handle(const http::Request& request);
  Future<http::Response> send(http::Request request) override;
  Future<http::StreamedResponse> sendStreamed(http::Request request) override;

  const std::vector<http::Request>& calls() const { return calls_; }
  // On by default; a long-running server turns it off so that its memory stays bounded.
  void setRecordCalls(bool on) { recordCalls_ = on; }
  std::vector<http::Request> callsTo(const std::string& method, const std::string& pathPrefix) const;

 private:
  struct Table {
    Json rows = Json::array();
    std::vector<std::string> primaryKey;
    std::uint64_t revision = 0;
  };
  struct UserRecord {
    std::string id;
    std::string email;
    std::string passwordHash;
    bool confirmed = true;
    Json userMetadata = Json::object();
    std::optional<std::string> newEmail;
    std::vector<Json> factors;  // {id, friendly_name, factor_type, status}
  };
  struct SessionRecord {
    std::string userId;
    bool revoked = false;
    std::string aal = "aal1";
    std::string method = "password";
  };
  struct RefreshRecord {
    std::string sessionId;
    bool used = false;
  };
  struct AccessRecord {
    std::string sessionId;
    std::int64_t expiresAt = 0;
  };
  struct AuthCode {
    std::string userId;
    std::string challenge;
    bool recovery = false;
  };
  // A table's rows by the text of one column, at the table's revision.
  struct ColumnIndex {
    std::uint64_t revision = 0;
    std::unordered_map<std::string, std::vector<std::size_t>> byText;
    std::vector<std::size_t> others;  // cells of another kind than text or null
  };
  struct Injection {
    std::string method;
    std::string pathPrefix;
    InjectedFailure failure;
    int remaining;
  };
  struct Caller {
    std::optional<std::string> userId;
    std::optional<std::string> sessionId;
    std::string aal;
    std::optional<http::Response> refusal;  // set when the token is not acceptable
  };
  static CallContext contextOf(const Caller& caller, const http::Request& request) {
    return CallContext{caller.userId, &request, caller.aal};
  }

  Future<http::Response> fail(const http::Request& request, const InjectedFailure& failure);
  http::Response route(const http::Request& request);
  http::Response handleRest(const http::Request& request, const std::string& path);
  // The schema the call names, or the default; nullopt when it names one that is not served.
  std::optional<std::string> schemaOf(const http::Request& request) const;
  http::Response handleTable(const http::Request& request, const std::string& table, const Caller& caller);
  http::Response handleRpc(const http::Request& request, const std::string& name, const Caller& caller);
  http::Response handleFunction(const http::Request& request, const std::string& name);
  http::Response handleStorage(const http::Request& request, const std::string& path);
  bool rowAllowed(const std::string& table, const Json& row, RowAccess access, const Caller& caller,
                  const http::Request& request) const;
  // The rows of a table a query's first filter, `column=eq.text`, may select, by position in order: those
  // whose cell is that text and those whose cell is no text (which the filter itself compares). Built
  // when first asked after the table changed.
  std::vector<std::size_t> rowsMaybeEqual(const std::string& table, const std::string& column,
                                          const std::string& text);
  // Throws the refusal of a value or row over the limits.
  void requireWithinLimits(const Json& row, const RowLimits& limits) const;
  http::Response handleAuth(const http::Request& request, const std::string& path);
  http::Response issueSession(const std::string& userId, const std::string& sessionId);
  std::string newSession(const std::string& userId, const std::string& method);
  Caller callerOf(const http::Request& request, bool forAuth) const;
  std::int64_t nowSeconds() const;
  // Ids look like UUIDs and count up, so that tests read them in order.
  std::string nextId();
  void authChanged() { authRevision_ = ++revision_; }
  // The table as it stood before the statement in progress first changed it (nullopt: it did not exist),
  // so that a failed statement or RPC leaves every table as it found it.
  void keepForRollback(const std::string& table);
  // A secret nobody can guess: 32 bytes of the secure random source, base64url.
  static std::string newSecret();

  std::string url_;
  std::string key_;
  std::vector<std::string> schemas_{"public"};
  std::map<std::string, Table> tables_;
  std::map<std::string, std::map<std::string, ColumnIndex>> columnIndexes_;  // by table, then column
  std::map<std::string, RpcHandler> rpcs_;
  std::map<std::string, FunctionHandler> functions_;
  std::map<std::string, ViewRows> views_;
  std::map<std::string, std::string> objects_;  // "bucket/path"
  std::map<std::string, UserRecord> users_;
  std::map<std::string, SessionRecord> sessions_;
  std::map<std::string, RefreshRecord> refreshTokens_;
  std::map<std::string, AccessRecord> accessTokens_;
  std::map<std::string, AuthCode> authCodes_;
  std::map<std::string, std::string> challenges_;  // challenge id -> factor id
  std::vector<SentMail> mails_;
  std::vector<Injection> injections_;
  std::vector<http::Request> calls_;
  std::vector<std::pair<http::Request, Completer<http::Response>>> pending_;
  RowRule rowRule_;
  StorageRule storageRule_;
  RowLimits rowLimits_;
  std::map<std::string, RowLimits> rpcLimits_;
  InsertDefaults insertDefaults_;
  UpdateTrigger updateTrigger_;
  std::map<std::string, std::vector<InsertTrigger>> insertTriggers_;
  std::function<std::int64_t()> clock_;
  std::string expiredJwtCode_ = "PGRST303";
  std::string totpCode_ = "123456";
  std::chrono::seconds tokenLifetime_{3600};
  int passwordIterations_ = 1000;
  bool autoConfirm_ = false;
  bool recordCalls_ = true;
  bool googleEnabled_ = true;
  std::uint64_t counter_ = 0;
  std::uint64_t revision_ = 0;
  std::uint64_t authRevision_ = 0;
  std::uint64_t objectsRevision_ = 0;
  std::optional<std::map<std::string, std::optional<Table>>> rollback_;  // set while a write runs
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);                // timers of held calls check it
};

}  // namespace kit::backend::testing
