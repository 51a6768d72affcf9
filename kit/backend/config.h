// The backend client's configuration: project address, publishable key and auth options.
//
//   kit::backend::Config config{.url = "https://abc.supabase.co", .publishableKey = key};
//   config.auth.storage = std::make_shared<kit::backend::MemorySessionStorage>();
//   auto client = kit::backend::Client::create(config, http);
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "kit/http/client.h"

namespace kit {
class RandomSource;
}

namespace kit::backend {

class SessionStorage;

enum class AuthFlow { implicit, pkce };

struct AuthOptions {
  AuthFlow flow = AuthFlow::pkce;
  // Refresh the access token before it expires, on the event loop's clock.
  bool autoRefreshToken = true;
  // Keep the session in `storage` and restore it on initialize().
  bool persistSession = true;
  // Whether the app hands incoming links to Client::auth().getSessionFromUrl (the client itself only offers
  // it).
  bool detectSessionInUrl = true;
  // Null: a MemorySessionStorage.
  std::shared_ptr<SessionStorage> storage{};
  // The session lives under this key, the PKCE verifier under key + "-code-verifier".
  std::string storageKey = "supabase.auth.token";
  // How long before the expiry the automatic refresh runs.
  std::chrono::seconds refreshLeadTime{60};
  // After a refresh that failed for lack of an answer: the first retry delay, doubled up to the maximum.
  std::chrono::milliseconds refreshRetryDelay{2000};
  std::chrono::milliseconds refreshRetryMaxDelay{60000};
  // The PKCE verifier's random bytes; null means the secure source.
  RandomSource* random = nullptr;
};

struct Config {
  std::string url{};             // project address, such as "https://abc.supabase.co" (no trailing path)
  std::string publishableKey{};  // sent as `apikey`, and as the bearer while no session is held
  AuthOptions auth{};
  std::string clientInfo = "talvaris-kit/1.0";  // the X-Client-Info header
  // The database schema of REST and RPC calls: sent as Accept-Profile on reads and Content-Profile on
  // writes and RPC, so that a deployment that serves another schema works unchanged.
  std::string schema = "public";
  http::Headers extraHeaders{};  // sent with every call
  // Limits applied to every call unless a call sets its own.
  http::Options httpOptions{};
};

}  // namespace kit::backend
