// Test-only: what every module's providers test checks of its guards: who its read guard lets read (and so
// call the store) and that its ports fail until the composition binds them.
//
//   for (const ReadGuardCase& row : readGuardCases("costs", "costs.access_denied")) { ... }
//   expectUnboundPort([&] { (void)container.read(costsStoreProvider); }, "CostsStore must be bound ...");
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace talvaris::testing {

// A person of `role` holding `keys`, with the module on or off, and the read's outcome ("" when it reads).
struct ReadGuardCase {
  std::string name;
  const char* role;
  std::set<std::string> keys;
  bool moduleAllowed;
  std::string outcome;
};

// An owner without keys and a member with "<module>.view" read; a member with "<module>.manage" only, an
// owner with the module off and a customer-portal membership get `denied`.
std::vector<ReadGuardCase> readGuardCases(const std::string& module, const std::string& denied);

// Fails the current test unless `read` throws a kit::StateError whose message is `message`.
void expectUnboundPort(const std::function<void()>& read, const char* message);

}  // namespace talvaris::testing
