// The local backend's world on disk: tables, auth users and sessions, and storage objects of a FakeBackend
// kept in one SQLite file, written after every change in one transaction: only the tables, the auth state
// and the objects whose revision moved are looked at, and of a table only the rows that differ are written.
//
//   talvaris::localbackend::BackendStore store(folder / "backend.sqlite3");
//   store.load(backend);
//   if (!store.seededAreas().contains("accounts")) { seedAccounts(backend); store.save(backend,
//   {"accounts"}); }
//   ...                                          // a request changed something
//   store.save(backend);                         // only what changed since the last save is written
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kit/json/json.h"

struct sqlite3;

namespace kit::backend::testing {
class FakeBackend;
}

namespace talvaris::localbackend {

class BackendStore {
 public:
  // Opens (or creates) the database file; its folder must exist. A file that is no database of ours, or
  // one SQLite cannot open, is a kit::StateError.
  explicit BackendStore(const std::filesystem::path& file);
  ~BackendStore();
  BackendStore(const BackendStore&) = delete;
  BackendStore& operator=(const BackendStore&) = delete;

  // The areas whose demo rows a save has written (cleared by clear()).
  std::set<std::string> seededAreas() const;
  // Forgets everything stored.
  void clear();
  // Puts the stored tables, auth state and objects into the backend.
  void load(kit::backend::testing::FakeBackend& backend);
  // Writes what differs from the last load or save and records `seeded` areas, all or nothing; with nothing
  // changed it touches neither the file nor the backend's data. A failure is a kit::StateError, and the
  // next save tries the same changes again.
  void save(const kit::backend::testing::FakeBackend& backend, const std::vector<std::string>& seeded = {});

 private:
  struct StoredTable {
    kit::Json rows;
    std::vector<std::string> primaryKey;
    std::uint64_t revision = 0;  // the backend's revision of the table when it was stored
  };

  void execute(const char* sql);

  sqlite3* db_ = nullptr;
  std::map<std::string, StoredTable> tables_;
  kit::Json auth_;
  std::map<std::string, std::string> objects_;
  // The backend's revisions the file holds (0: not known, look).
  std::uint64_t revision_ = 0;
  std::uint64_t authRevision_ = 0;
  std::uint64_t objectsRevision_ = 0;
};

}  // namespace talvaris::localbackend
