// Parsing the backend's error replies.
#include "kit/backend/errors.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "kit/http/status.h"
#include "kit/json/document.h"
#include "kit/text/trim.h"

namespace kit::backend {
namespace {

std::optional<Json> parseObject(const std::string& body) {
  std::optional<Json> value = json::tryParse(body);
  if (!value || !value->isObject()) return std::nullopt;
  return value;
}

std::optional<std::string> textMember(const Json& object, const char* key) {
  const Json* it = object.find(key);
  if (it == nullptr || it->isNull()) return std::nullopt;
  if (it->isString()) return std::string(it->asString());
  return kit::json::compact(*it);
}

// A member that says something: none for a blank text, which tells no more than an absent one.
std::optional<std::string> wordMember(const Json& object, const char* key) {
  std::optional<std::string> text = textMember(object, key);
  if (text && kit::text::isBlank(*text)) return std::nullopt;
  return text;
}

// A short, printable excerpt of a body that is not JSON (HTML error pages, proxies).
// At most 200 bytes, cut before a character rather than through it; control characters become spaces.
std::string excerpt(const std::string& body) {
  std::size_t end = std::min<std::size_t>(body.size(), 200);
  if (end < body.size()) {
    while (end > 0 && (static_cast<unsigned char>(body[end]) & 0xC0) == 0x80) --end;
  }
  std::string out;
  for (char c : std::string_view(body).substr(0, end)) {
    auto byte = static_cast<unsigned char>(c);
    out += (byte < 0x20 || byte == 0x7F) ? ' ' : c;
  }
  return out;
}

std::string genericText(int status) {
  std::string_view phrase = http::reasonPhrase(status);
  return phrase.empty() ? "HTTP status " + std::to_string(status) : std::string(phrase);
}

}  // namespace

BackendError::BackendError(int status, std::string code, std::string message,
                           std::optional<std::string> details, std::optional<std::string> hint)
    : Error("backend error " + code + " (HTTP " + std::to_string(status) + "): " + message),
      status_(status),
      code_(std::move(code)),
      message_(std::move(message)),
      details_(std::move(details)),
      hint_(std::move(hint)) {}

AuthError::AuthError(std::string message, std::optional<int> status, std::string code)
    : Error("auth error" + (code.empty() ? std::string() : " " + code) +
            (status ? " (HTTP " + std::to_string(*status) + ")" : std::string()) + ": " + message),
      message_(std::move(message)),
      status_(status),
      code_(std::move(code)) {}

FunctionError::FunctionError(std::string name, int status, std::string body, Json details)
    : Error("edge function " + name + " failed with HTTP " + std::to_string(status)),
      name_(std::move(name)),
      status_(status),
      body_(std::move(body)),
      details_(std::move(details)) {}

BackendError parseBackendError(int status, const std::string& body) {
  if (auto object = parseObject(body)) {
    auto code = wordMember(*object, "code");
    auto message = wordMember(*object, "message");
    if (code || message) {
      return BackendError(status, code.value_or(std::to_string(status)),
                          message.value_or(genericText(status)), textMember(*object, "details"),
                          textMember(*object, "hint"));
    }
  }
  std::string text = excerpt(body);
  return BackendError(status, std::to_string(status), text.empty() ? genericText(status) : text);
}

AuthError parseAuthError(int status, const std::string& body) {
  auto object = parseObject(body);
  if (!object) return AuthError(genericText(status), status);
  std::string code;
  if (auto errorCode = textMember(*object, "error_code")) {
    code = *errorCode;
  } else if (const Json* it = object->find("code"); it != nullptr && it->isString()) {
    code = std::string(it->asString());  // newer replies put the HTTP status under "code" as a number
  } else if (auto error = textMember(*object, "error")) {
    code = *error;
  }
  std::optional<std::string> message = wordMember(*object, "msg");
  if (!message) message = wordMember(*object, "error_description");
  if (!message) message = wordMember(*object, "message");
  if (!message) message = wordMember(*object, "error");
  return AuthError(message.value_or(genericText(status)), status, std::move(code));
}

BackendError parseStorageError(int status, const std::string& body) {
  if (auto object = parseObject(body)) {
    auto error = wordMember(*object, "error");
    auto message = wordMember(*object, "message");
    if (error || message) {
      return BackendError(status, error.value_or(std::to_string(status)),
                          message.value_or(genericText(status)), textMember(*object, "statusCode"));
    }
  }
  std::string text = excerpt(body);
  return BackendError(status, std::to_string(status), text.empty() ? genericText(status) : text);
}

std::string redactSecrets(std::string text, std::initializer_list<const std::string*> secrets) {
  for (const std::string* secret : secrets) {
    if (secret == nullptr || secret->size() < 8) continue;
    for (std::size_t at = text.find(*secret); at != std::string::npos; at = text.find(*secret, at)) {
      text.replace(at, secret->size(), "[redacted]");
      at += 10;
    }
  }
  return text;
}

std::string errorTextForm(const std::exception_ptr& error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const BackendError& e) {
    return e.message() + " " + e.code() + " " + e.what();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return {};
}

}  // namespace kit::backend
