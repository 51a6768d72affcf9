// The store against a fake backend: what a request changed reaches the file and comes back on load, a call
// that changed nothing leaves the file alone, and a failed request or save leaves no part of its change.
#include "localbackend/backend_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "localbackend/temporary_folder.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
using kit::backend::testing::FakeBackend;

// A second connection to the file, as another process would hold it.
class Observer {
 public:
  // Checks a BackendStore from outside, through the file it writes. StoreWorld pairs a seeded
  // FakeBackend with a store; stored() reads the file back through a second store into a fresh
  // backend, and held() gives the live backend in the same shape, so equal documents mean the save
  // was complete. A separate SQLite connection notices commits and plants a trigger that makes a
  // save fail. The cases of a test share one world and run in order, so later ones build on what
  // earlier ones left.
  explicit Observer(const std::filesystem::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open the store");
  }
  ~Observer() { sqlite3_close(db_); }
  // Moves whenever another connection commits a change to the file.
  std::int64_t dataVersion() {
    sqlite3_stmt* statement = nullptr;
    // The number means something only against an earlier reading on the same connection, so a test
    // keeps one Observer for all its readings.
    sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &statement, nullptr);
    sqlite3_step(statement);
    const std::int64_t version = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return version;
  }
  void execute(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db_));
  }

 private:
  sqlite3* db_ = nullptr;
};

// Member order matters: the store opens its file inside the folder, so the folder is built before
// it, and the store closes the database before the folder is destroyed.
struct StoreWorld {
  kit::ManualEventLoop loop;
  TemporaryFolder folder;
  std::filesystem::path file() const { return folder.path() / "backend.sqlite3"; }
  std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
  BackendStore store{file()};

  StoreWorld() {
    backend->setClock([] { return std::int64_t{1767225600}; });
    backend->setTable("devices", Json::parse(R"([{"id": 1, "name": "Pump"}, {"id": 2, "name": "Valve"},
                                                 {"id": 3, "name": "Fan"}])"));
    backend->setTable("notes", Json::array({Json{{"id", "n1"}, {"text", "first"}}}));
    // No test changes this table, so each comparison also shows that saving other tables leaves
    // its rows alone.
    backend->setTable("ballast", Json::array({Json{{"id", 1}}, Json{{"id", 2}}}));
    // The handlers capture a raw pointer because the backend itself keeps them; a shared_ptr would
    // make the backend own itself and never be freed.
    backend->onRpc("count_devices",
                   [b = backend.get()](const Json&, const kit::backend::testing::CallContext&) {
                     return Json(static_cast<std::int64_t>(b->rows("devices").size()));
                   });
    // Writes a note, then refuses when asked to: the note must not stay.
    backend->onRpc("add_note",
                   [b = backend.get()](const Json& params, const kit::backend::testing::CallContext&) {
                     kit::JsonArrayBuilder notes(b->rows("notes"));
                     notes.push(Json{{"id", params.at("id")}, {"text", "added"}});
                     b->setTable("notes", notes.build());
                     // The note is already in the table when this throws, so a refused call has a
                     // real change to undo. A call without "refuse" passes the isBool check as
                     // false and keeps its note.
                     if (params["refuse"].isBool() && params["refuse"].asBool())
                       throw kit::backend::BackendError(400, "P0001", "refused");
                     return Json();
                   });
    // The first save finds no known revisions and writes everything; the saves in the tests then
    // write only differences.
    store.save(*backend);
  }

  // Returns the HTTP status. The loop runs until idle before the response is read, because
  // handle() gives a result that may only become ready there.
  int call(const std::string& method, const std::string& path, const std::string& body = {}) {
    kit::http::Request request{.method = method, .url = backend->url() + path, .body = body};
    request.headers.add("apikey", backend->publishableKey());
    request.headers.add("Content-Type", "application/json");
    auto response = backend->handle(request);
    loop.runUntilIdle();
    return response.value().status;
  }

  // Every table and object the file holds, as a fresh backend loads them.
  Json stored() {
    FakeBackend fresh;
    // A connection of its own sees only committed data, so a change the store merely holds in
    // memory does not show up here.
    BackendStore reader(file());
    reader.load(fresh);
    kit::JsonObjectBuilder out;
    for (const std::string& name : fresh.tableNames()) out.set(name, fresh.rows(name));
    // The prefix keeps objects apart from tables of the same name, as in "object files/a.txt".
    for (const auto& [key, bytes] : fresh.objects()) out.set("object " + key, bytes);
    return out.build();
  }
  // Primary keys and auth state are not part of this document, so a test that cares about them has
  // to check them separately.
  Json held() const {
    kit::JsonObjectBuilder out;
    for (const std::string& name : backend->tableNames()) out.set(name, backend->rows(name));
    for (const auto& [key, bytes] : backend->objects()) out.set("object " + key, bytes);
    return out.build();
  }
};

TEST(BackendStore, WhatARequestWroteComesBackOnLoad) {
  StoreWorld world;
  struct Case {
    const char* name;
    std::function<void(StoreWorld&)> change;
  };
  // The order counts: device 4 from the first case is deleted in the fourth, and "links" gets its
  // new key one case after it is created. The device cases reach the different ways of writing
  // rows: the append inserts at position 3, the rename updates position 1, deleting the first row
  // rewrites from position 0, and deleting the last one only removes position 2.
  const std::vector<Case> cases = {
      {"a row appended",
       [](StoreWorld& w) { EXPECT_EQ(w.call("POST", "/rest/v1/devices", R"({"id": 4})"), 201); }},
      {"a middle row changed",
       [](StoreWorld& w) {
         EXPECT_EQ(w.call("PATCH", "/rest/v1/devices?id=eq.2", R"({"name": "Gate"})"), 204);
       }},
      {"the first row deleted",
       [](StoreWorld& w) { EXPECT_EQ(w.call("DELETE", "/rest/v1/devices?id=eq.1"), 204); }},
      {"the last row deleted",
       [](StoreWorld& w) { EXPECT_EQ(w.call("DELETE", "/rest/v1/devices?id=eq.4"), 204); }},
      {"two tables changed by hand",
       [](StoreWorld& w) {
         w.backend->setTable("notes", Json::array());
         w.backend->setTable("devices", Json::array({Json{{"id", 7}, {"name", "Boiler"}}}));
       }},
      {"a new table with another key",
       [](StoreWorld& w) {
         w.backend->setTable("links", Json::array({Json{{"a", 1}, {"b", 2}}}), {"a", "b"});
       }},
      {"a key changed alone",
       [](StoreWorld& w) { w.backend->setTable("links", w.backend->rows("links"), {"a"}); }},
      {"an RPC that writes",
       [](StoreWorld& w) { EXPECT_EQ(w.call("POST", "/rest/v1/rpc/add_note", R"({"id": "n2"})"), 204); }},
      {"an object", [](StoreWorld& w) { w.backend->putObject("files", "a.txt", "A"); }},
      {"the object replaced", [](StoreWorld& w) { w.backend->putObject("files", "a.txt", "B"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change(world);
    world.store.save(*world.backend);
    EXPECT_EQ(world.stored(), world.held());
  }
  // The key change does not show in stored(), so it is checked on a backend loaded from the file.
  FakeBackend reloaded;
  BackendStore reader(world.file());
  reader.load(reloaded);
  EXPECT_EQ(reloaded.primaryKey("links"), std::vector<std::string>({"a"}));
}

TEST(BackendStore, ACallThatChangedNothingLeavesTheFileAlone) {
  StoreWorld world;
  Observer observer(world.file());
  struct Case {
    const char* name;
    std::function<void(StoreWorld&)> call;
    // Whether the save after the call is expected to commit a change to the file.
    bool writes;
  };
  const std::vector<Case> cases = {
      {"a read", [](StoreWorld& w) { EXPECT_EQ(w.call("GET", "/rest/v1/devices?select=id"), 200); }, false},
      {"a read-only RPC", [](StoreWorld& w) { EXPECT_EQ(w.call("POST", "/rest/v1/rpc/count_devices"), 200); },
       false},
      {"a refused insert",
       [](StoreWorld& w) { EXPECT_EQ(w.call("POST", "/rest/v1/devices", R"({"id": 1})"), 409); }, false},
      {"a refused RPC",
       [](StoreWorld& w) {
         EXPECT_EQ(w.call("POST", "/rest/v1/rpc/add_note", R"({"id": "n9", "refuse": true})"), 400);
       },
       false},
      {"an insert",
       [](StoreWorld& w) { EXPECT_EQ(w.call("POST", "/rest/v1/notes", R"({"id": "n3"})"), 201); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Json before = world.held();
    // Read anew for each case, so that whatever stored() did to the file in the case before is not
    // counted.
    const std::int64_t version = observer.dataVersion();
    c.call(world);
    world.store.save(*world.backend);
    // Holds in both directions: a quiet call must not commit a change, and the insert must.
    EXPECT_EQ(observer.dataVersion() != version, c.writes);
    // A refused call must also leave the backend as it was, not just the file.
    if (!c.writes) EXPECT_EQ(world.held(), before);
    EXPECT_EQ(world.stored(), world.held());
  }
}

// A save the database refuses part-way writes nothing, and the next one writes all of what was missed.
TEST(BackendStore, AFailedSaveLeavesNoPartOfItsChangeAndTheNextOneWritesIt) {
  StoreWorld world;
  const Json before = world.stored();
  Observer observer(world.file());
  // ABORT undoes only the failing insert and leaves the transaction open, so removing the rest of
  // the save is up to the store's own ROLLBACK.
  observer.execute(
      "CREATE TRIGGER refuse_notes BEFORE INSERT ON backend_rows WHEN NEW.table_name = 'notes' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  world.backend->setTable("devices", Json::array({Json{{"id", 9}}}));
  // Appending makes the table longer, so the save uses INSERT and meets the trigger; a row changed
  // in place would go through UPDATE and pass it.
  EXPECT_EQ(world.call("POST", "/rest/v1/notes", R"({"id": "n4"})"), 201);
  EXPECT_THROW(world.store.save(*world.backend), kit::StateError);
  EXPECT_EQ(world.stored(), before);
  observer.execute("DROP TRIGGER refuse_notes");
  // Nothing changed in the backend since the failure; this save has work to do only because the
  // failed one did not remember its revisions.
  world.store.save(*world.backend);
  EXPECT_EQ(world.stored(), world.held());
}

}  // namespace
}  // namespace talvaris::localbackend
