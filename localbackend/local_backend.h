// The local stand-in of the hosted backend: a FakeBackend serving the demo world over a loopback port of
// 127.0.0.1, its state kept in SQLite in a data folder and written after every call that may change it.
//
//   talvaris::localbackend::LocalBackend server({.dataFolder = folder, .areas = localAreas()});
//   server.url();             // "http://127.0.0.1:<free port>", with server.publishableKey() for clients
//
// At start the stored world is loaded; an area never seeded in this folder (all of them in a new folder,
// or with `reset`) seeds its demo rows first; then every area installs its calls. Runs on the current kit
// event loop, which must be Qt's. Inserts get an id and timestamps, updates a new updated_at, as the
// hosted tables' defaults and triggers give them. Rows, storage and sizes follow the hosted rules
// (installAccessRules), and passwords are kept as salted PBKDF2 hashes (a folder that kept them in clear is
// hashed when it loads).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/backend/config.h"
#include "kit/crypto/password_hash.h"
#include "localbackend/local_area.h"

namespace kit::backend::testing {
class FakeBackend;
}

namespace talvaris::localbackend {

struct LocalBackendOptions {
  std::filesystem::path dataFolder;  // made when missing (owner only); holds backend.sqlite3
  bool reset = false;                // forget the stored world and seed every area again
  std::vector<LocalArea> areas;
  // Seconds since the epoch for tokens and timestamps; unset, the event loop's wall clock.
  std::function<std::int64_t()> clock{};
  // Each answered call as "METHOD /path -> status"; unset, nothing is told.
  std::function<void(const std::string&)> log{};
  // The mails the auth service sends (sign-up, recovery, email change), one line each with the link and,
  // for a PKCE flow, the code the link brings back; unset, nothing is told.
  std::function<void(const std::string&)> mail{};
  // Calls whose path starts with a key are answered that much later, as a slow hosted service answers
  // (the currency conversion preview); empty, every call at once.
  std::map<std::string, std::chrono::milliseconds> answerDelays{};
  // The cost of the password hashes it writes (stored hashes keep their own).
  int passwordHashIterations = kit::kPasswordHashIterations;
};

class LocalBackend {
 public:
  explicit LocalBackend(LocalBackendOptions options);
  ~LocalBackend();
  LocalBackend(const LocalBackend&) = delete;
  LocalBackend& operator=(const LocalBackend&) = delete;

  std::string url() const;
  std::uint16_t port() const;
  const std::string& publishableKey() const;
  // A client configuration for this server (auth storage left to the caller).
  kit::backend::Config config() const;
  std::filesystem::path databaseFile() const;

  kit::backend::testing::FakeBackend& backend();
  // Writes the backend's state now (the server does so after every call that may change it).
  void persist();

  struct State;  // the server's parts, shared with the calls in flight

 private:
  std::shared_ptr<State> state_;
};

// The publishable key of every local backend: no secret, it only names the project.
inline constexpr const char* kLocalPublishableKey = "sb_publishable_talvaris_local";

}  // namespace talvaris::localbackend
