// The SQLite side of the local backend: one row per table row, the auth state as one document, objects as
// blobs. Every statement binds its values; none is built from data.
#include "localbackend/backend_store.h"

#include <sqlite3.h>

#include <span>
#include <utility>

#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"

namespace talvaris::localbackend {
namespace {

// Keeps a FakeBackend's tables, auth state and objects in SQLite, next to in-memory copies of what
// the file is known to hold. load() fills the backend and the copies from the file. save() uses
// the backend's revision counters to pick what to look at, compares that with the copies and
// writes the differences in one transaction. The copies and revisions move on only after COMMIT,
// so a failed save finds the same differences again. On a file that already has content, load() or
// clear() must come before save(), because stored tables missing from the copies would otherwise
// stay in the file unnoticed.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS store_meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS backend_tables (name TEXT PRIMARY KEY, primary_key TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS backend_rows (
  table_name TEXT NOT NULL, position INTEGER NOT NULL, row TEXT NOT NULL,
  PRIMARY KEY (table_name, position));
CREATE TABLE IF NOT EXISTS auth_state (id INTEGER PRIMARY KEY CHECK (id = 1), state TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS storage_objects (key TEXT PRIMARY KEY, bytes BLOB NOT NULL);
)sql";

// One prepared statement, finalized when it goes.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    // If this throws, the destructor does not run, but nothing leaks: SQLite leaves the statement
    // null when preparing fails.
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) fail();
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so callers may bind a
    // temporary such as the result of compact().
    if (sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
      fail();
    return *this;
  }
  Statement& bindBlob(int index, const std::string& bytes) {
    if (sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
      fail();
    return *this;
  }
  Statement& bind(int index, std::int64_t number) {
    if (sqlite3_bind_int64(statement_, index, number) != SQLITE_OK) fail();
    return *this;
  }
  // True while there is a row to read.
  bool step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code != SQLITE_DONE) fail();
    return false;
  }
  // Runs the statement to its end, then resets it and clears its bindings. SQLite refuses new
  // bindings on a statement that was stepped and not reset, so the loops in save() depend on this
  // to reuse one statement for many rows.
  void run() {
    while (step()) {
    }
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  // Reads TEXT and BLOB columns alike, by length, so zero bytes inside an object survive. SQLite
  // returns a null pointer for NULL and also for a zero-length blob; both become an empty string.
  std::string text(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    return bytes == nullptr
               ? std::string()
               : std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
  }

 private:
  // The message belongs to the connection's latest failed call, so this has to run before any
  // other call on the same connection.
  [[noreturn]] void fail() const {
    throw kit::StateError(std::string("local backend store: ") + sqlite3_errmsg(db_));
  }

  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

kit::Json textArray(const std::vector<std::string>& texts) {
  kit::JsonArrayBuilder array;
  for (const std::string& text : texts) array.push(text);
  return array.build();
}

}  // namespace

BackendStore::BackendStore(const std::filesystem::path& file) {
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // The message lives in the connection, so it is copied before the close. SQLite usually hands
    // out a handle even when opening fails, and that handle must be closed too.
    std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw kit::StateError("local backend store: cannot open " + file.string() + ": " + message);
  }
  sqlite3_busy_timeout(db_, 5000);
  // Opening does not yet read the file, so one that is no database is first noticed by these
  // statements. The destructor does not run for a constructor that throws, hence the close in the
  // handler.
  try {
    execute("PRAGMA journal_mode = WAL");
    execute("PRAGMA synchronous = FULL");
    execute(kSchema);
  } catch (...) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

BackendStore::~BackendStore() {
  // SQLite refuses to close a connection with unfinalized statements; each Statement here is a
  // local of a method, so none is left by now.
  sqlite3_close(db_);
}

void BackendStore::execute(const char* sql) {
  char* error = nullptr;
  // sqlite3_exec runs several statements separated by semicolons and stops at the first error; the
  // schema and clear() rely on that.
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error != nullptr ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw kit::StateError("local backend store: " + message);
  }
}

std::set<std::string> BackendStore::seededAreas() const {
  std::set<std::string> areas;
  // Keys are stored as "area:" plus the name and substr counts from 1, so position 6 is the first
  // character after the prefix: "area:accounts" gives "accounts".
  Statement query(db_, "SELECT substr(key, 6) FROM store_meta WHERE key LIKE 'area:%' AND value = 'seeded'");
  while (query.step()) areas.insert(query.text(0));
  return areas;
}

void BackendStore::clear() {
  // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
  // not halfway through the changes.
  execute("BEGIN IMMEDIATE");
  try {
    execute(
        "DELETE FROM store_meta; DELETE FROM backend_tables; DELETE FROM backend_rows; DELETE FROM "
        "auth_state;"
        "DELETE FROM storage_objects;");
    execute("COMMIT");
  } catch (...) {
    // Called directly, not through execute(), so that a failing rollback cannot replace the error
    // being rethrown.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  tables_.clear();
  auth_ = kit::Json();
  objects_.clear();
  // With empty copies and zero revisions the next save treats everything the backend holds as new.
  revision_ = authRevision_ = objectsRevision_ = 0;
}

// Reads and parses everything into locals first, so a document that does not parse throws before
// the backend or the copies are touched.
void BackendStore::load(kit::backend::testing::FakeBackend& backend) {
  std::map<std::string, StoredTable> tables;
  {
    Statement query(db_, "SELECT name, primary_key FROM backend_tables ORDER BY name");
    while (query.step()) {
      std::vector<std::string> key;
      const kit::Json columns = kit::Json::parse(query.text(1));
      for (const kit::Json& column : columns.elements()) key.emplace_back(column.asString());
      // A table without rows has no entry in backend_rows, so it starts with an empty array here
      // and keeps it.
      tables[query.text(0)] = StoredTable{kit::Json::array(), std::move(key), 0};
    }
  }
  {
    // The order brings a table's rows together and in position order; the grouping below needs
    // both.
    Statement query(db_, "SELECT table_name, row FROM backend_rows ORDER BY table_name, position");
    std::string current;
    kit::JsonArrayBuilder rows;
    auto flush = [&] {
      // The name is still empty at the first row, and rows whose table is not in backend_tables
      // are left out.
      if (!current.empty() && tables.count(current) != 0) tables[current].rows = rows.build();
      rows = kit::JsonArrayBuilder();
    };
    while (query.step()) {
      std::string name = query.text(0);
      if (name != current) {
        flush();
        current = name;
      }
      rows.push(kit::Json::parse(query.text(1)));
    }
    // No change of name follows the last table, so its rows are handed over here.
    flush();
  }
  kit::Json auth;
  {
    Statement query(db_, "SELECT state FROM auth_state WHERE id = 1");
    if (query.step()) auth = kit::Json::parse(query.text(0));
  }
  std::map<std::string, std::string> objects;
  {
    Statement query(db_, "SELECT key, bytes FROM storage_objects");
    while (query.step()) objects[query.text(0)] = query.text(1);
  }

  for (const auto& [name, table] : tables) backend.setTable(name, table.rows, table.primaryKey);
  if (auth.isObject()) backend.importAuthState(auth);
  for (const auto& [key, bytes] : objects) {
    // Splits at the first slash only: "files/a/b.txt" becomes "files" and "a/b.txt".
    const std::size_t slash = key.find('/');
    backend.putObject(key.substr(0, slash), key.substr(slash + 1), bytes);
  }
  // Read after the rows were put in, so the next save skips tables that have not moved since.
  for (auto& [name, table] : tables) table.revision = backend.tableRevision(name);
  tables_ = std::move(tables);
  auth_ = std::move(auth);
  objects_ = std::move(objects);
  // What the backend held besides is found by the next save.
  revision_ = authRevision_ = objectsRevision_ = 0;
}

void BackendStore::save(const kit::backend::testing::FakeBackend& backend,
                        const std::vector<std::string>& seeded) {
  const std::uint64_t revision = backend.revision();
  // Seed marks have to be written even when the backend did not move, so a call with areas never
  // returns here.
  if (seeded.empty() && revision_ != 0 && revision == revision_) return;
  const bool authMoved = authRevision_ == 0 || backend.authRevision() != authRevision_;
  const bool objectsMoved = objectsRevision_ == 0 || backend.objectsRevision() != objectsRevision_;
  std::map<std::string, StoredTable> written;
  std::vector<std::string> dropped;
  kit::Json auth = authMoved ? backend.exportAuthState() : auth_;

  execute("BEGIN IMMEDIATE");
  try {
    // The statements live inside the try block, so unwinding finalizes them before the handler
    // rolls back.
    Statement putTable(db_, "INSERT OR REPLACE INTO backend_tables (name, primary_key) VALUES (?1, ?2)");
    Statement dropTable(db_, "DELETE FROM backend_tables WHERE name = ?1");
    Statement dropRows(db_, "DELETE FROM backend_rows WHERE table_name = ?1 AND position >= ?2");
    Statement putRow(db_, "INSERT INTO backend_rows (table_name, position, row) VALUES (?1, ?2, ?3)");
    Statement changeRow(db_, "UPDATE backend_rows SET row = ?3 WHERE table_name = ?1 AND position = ?2");
    for (const std::string& name : backend.tableNames()) {
      const std::uint64_t tableRevision = backend.tableRevision(name);
      auto stored = tables_.find(name);
      if (stored != tables_.end() && stored->second.revision == tableRevision) continue;
      const kit::Json& rows = backend.rows(name);
      const std::vector<std::string>& key = backend.primaryKey(name);
      // When only the key changed, the rows below compare equal and this is the only write for the
      // table.
      if (stored == tables_.end() || stored->second.primaryKey != key)
        putTable.bind(1, name).bind(2, kit::json::compact(textArray(key))).run();
      // Rows are kept by position: the common start stays, rows of a table of the same length change in
      // place, any other change rewrites the rows from the first one that differs.
      const std::span<const kit::Json> before =
          stored == tables_.end() ? std::span<const kit::Json>() : stored->second.rows.elements();
      const std::span<const kit::Json> after = rows.elements();
      std::size_t same = 0;
      while (same < before.size() && same < after.size() && before[same] == after[same]) ++same;
      // From A,B,C to A,X,C only position 1 is updated. From A,B,C to A,B,C,D the common start is
      // 3, nothing is deleted and D goes in at position 3. From A,B,C to B,C the common start is
      // 0, so all rows are rewritten.
      if (before.size() == after.size()) {
        for (std::size_t i = same; i < after.size(); ++i) {
          if (before[i] == after[i]) continue;
          changeRow.bind(1, name)
              .bind(2, static_cast<std::int64_t>(i))
              .bind(3, kit::json::compact(after[i]))
              .run();
        }
      } else {
        // The old tail goes first, since inserting at a position still in use would break the
        // primary key.
        dropRows.bind(1, name).bind(2, static_cast<std::int64_t>(same)).run();
        for (std::size_t i = same; i < after.size(); ++i)
          putRow.bind(1, name)
              .bind(2, static_cast<std::int64_t>(i))
              .bind(3, kit::json::compact(after[i]))
              .run();
      }
      // Held back until after COMMIT; put into the copies now, it would claim rows that a later
      // failure rolls back.
      written[name] = StoredTable{rows, key, tableRevision};
    }
    for (const auto& [name, table] : tables_) {
      if (backend.hasTable(name)) continue;
      dropTable.bind(1, name).run();
      dropRows.bind(1, name).bind(2, std::int64_t{0}).run();
      dropped.push_back(name);
    }
    // The revision can move while the content ends up the same; then nothing is written, but the
    // new revision is still remembered below.
    if (authMoved && !(auth == auth_)) {
      Statement putAuth(db_, "INSERT OR REPLACE INTO auth_state (id, state) VALUES (1, ?1)");
      putAuth.bind(1, kit::json::compact(auth)).run();
    }
    if (objectsMoved) {
      const std::map<std::string, std::string>& objects = backend.objects();
      Statement putObject(db_, "INSERT OR REPLACE INTO storage_objects (key, bytes) VALUES (?1, ?2)");
      Statement dropObject(db_, "DELETE FROM storage_objects WHERE key = ?1");
      for (const auto& [key, bytes] : objects) {
        auto stored = objects_.find(key);
        if (stored == objects_.end() || stored->second != bytes)
          putObject.bind(1, key).bindBlob(2, bytes).run();
      }
      for (const auto& [key, bytes] : objects_) {
        if (objects.count(key) == 0) dropObject.bind(1, key).run();
      }
    }
    // Marked in the same transaction as the rows, so an area never counts as seeded without its
    // data.
    Statement markSeeded(db_, "INSERT OR REPLACE INTO store_meta (key, value) VALUES (?1, 'seeded')");
    for (const std::string& area : seeded) markSeeded.bind(1, "area:" + area).run();
    execute("COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  // The transaction is committed from here on, so the copies may now follow the file.
  for (auto& [name, table] : written) tables_[name] = std::move(table);
  for (const std::string& name : dropped) tables_.erase(name);
  if (authMoved) {
    auth_ = std::move(auth);
    authRevision_ = backend.authRevision();
  }
  if (objectsMoved) {
    objects_ = backend.objects();
    objectsRevision_ = backend.objectsRevision();
  }
  revision_ = revision;
}

}  // namespace talvaris::localbackend
