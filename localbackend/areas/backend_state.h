// A backend's tables and auth state (users, sessions, the id counter), taken to start another backend, or
// the same one again, from them; handlers, rules and stored objects are left as they are.
//
//   talvaris::localbackend::BackendState seeded = talvaris::localbackend::BackendState::of(backend);
//   seeded.restore(backend);  // back to the seeded rows and sign-ins
#pragma once

#include <string>
#include <vector>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/json.h"

namespace talvaris::localbackend {

struct BackendState {
  struct Table {
    std::string name;
    kit::Json rows;
    std::vector<std::string> primaryKey;
  };
  std::vector<Table> tables;
  kit::Json auth;

  static BackendState of(const kit::backend::testing::FakeBackend& backend) {
    BackendState state;
    for (const std::string& name : backend.tableNames())
      state.tables.push_back({name, backend.rows(name), backend.primaryKey(name)});
    state.auth = backend.exportAuthState();
    return state;
  }

  void restore(kit::backend::testing::FakeBackend& backend) const {
    for (const Table& table : tables) backend.setTable(table.name, table.rows, table.primaryKey);
    backend.importAuthState(auth);
  }
};

}  // namespace talvaris::localbackend
