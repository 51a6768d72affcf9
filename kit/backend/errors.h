// The hosted backend's error replies as exceptions: REST/RPC, authentication and edge functions.
//
//   try { co_await client->rpc("get_my_customer_card", params); }
//   catch (const kit::backend::BackendError& e) { if (e.code() == "42501") ...; }
//
// Network failures and time-outs are not turned into these: they stay kit::http::HttpError, so a caller can
// tell "refused" from "no answer". Messages never carry tokens.
#pragma once

#include <exception>
#include <optional>
#include <string>

#include "kit/core/errors.h"
#include "kit/json/json.h"

namespace kit::backend {

// A refused REST or RPC call: PostgREST's {code, message, details, hint} with the HTTP status.
class BackendError : public Error {
 public:
  BackendError(int status, std::string code, std::string message,
               std::optional<std::string> details = std::nullopt,
               std::optional<std::string> hint = std::nullopt);
  int status() const { return status_; }
  const std::string& code() const { return code_; }
  const std::string& message() const { return message_; }
  const std::optional<std::string>& details() const { return details_; }
  const std::optional<std::string>& hint() const { return hint_; }

 private:
  int status_;
  std::string code_;
  std::string message_;
  std::optional<std::string> details_;
  std::optional<std::string> hint_;
};

// A refused authentication call. `code` is the backend's error code ("invalid_credentials",
// "refresh_token_not_found", ...), empty when it sent none; `status` is absent for errors raised locally.
class AuthError : public Error {
 public:
  AuthError(std::string message, std::optional<int> status = std::nullopt, std::string code = {});
  const std::string& message() const { return message_; }
  const std::optional<int>& status() const { return status_; }
  const std::string& code() const { return code_; }

 private:
  std::string message_;
  std::optional<int> status_;
  std::string code_;
};

// An edge function that answered outside 200-299. `details` is the body decoded (JSON when it parses, else
// the text as a JSON string); `body` is the raw body.
class FunctionError : public Error {
 public:
  FunctionError(std::string name, int status, std::string body, Json details);
  const std::string& functionName() const { return name_; }
  int status() const { return status_; }
  const std::string& body() const { return body_; }
  const Json& details() const { return details_; }

 private:
  std::string name_;
  int status_;
  std::string body_;
  Json details_;
};

// Reads PostgREST's error JSON; a body that is not such an object still gives an error with the status
// ("PGRST" codes absent: the code is the status as text, the message the first 200 bytes of the body).
BackendError parseBackendError(int status, const std::string& body);
// Reads GoTrue's error JSON in both of its shapes: {error, error_description} and {code, error_code, msg}
// (also a bare {message}). Non-JSON bodies give the status's generic text.
AuthError parseAuthError(int status, const std::string& body);
// Storage's {statusCode, error, message}, as a BackendError with the error word as its code.
BackendError parseStorageError(int status, const std::string& body);

// The text a caller searches for a refusal's words: a BackendError's message, code and what(), joined by
// spaces; any other std::exception's what(); empty for anything else.
std::string errorTextForm(const std::exception_ptr& error);

// Replaces every occurrence of each secret (of at least 8 bytes) by "[redacted]".
std::string redactSecrets(std::string text, std::initializer_list<const std::string*> secrets);

}  // namespace kit::backend
