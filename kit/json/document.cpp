// Whole JSON documents: nlohmann's parser and writer behind kit's error kinds.
#include "kit/json/document.h"

#include "kit/core/errors.h"

namespace kit::json {
namespace {

// Tokens quoted from the input in nlohmann's messages are cut to this many bytes.
constexpr std::size_t kTokenLimit = 16;

std::string prefix(std::string_view context) {
  return context.empty() ? std::string() : std::string(context) + ": ";
}

// The token between [start, end) shortened and made printable ASCII.
void shortenToken(std::string& reason, std::size_t start, std::size_t end) {
  std::string token = reason.substr(start, end - start);
  bool cut = token.size() > kTokenLimit;
  if (cut) token.resize(kTokenLimit);
  for (char& c : token) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) c = '?';
  }
  if (cut) token += "...";
  reason.replace(start, end - start, token);
}

// nlohmann's message without its tag and line/column prefix, with quoted input cut short.
std::string reasonOf(const std::exception& error) {
  std::string reason = error.what();
  if (reason.starts_with("[json.exception.")) {
    std::size_t close = reason.find("] ");
    if (close != std::string::npos) reason.erase(0, close + 2);
  }
  if (reason.starts_with("parse error")) {
    std::size_t colon = reason.find(": ");
    if (colon != std::string::npos) reason.erase(0, colon + 2);
  }
  for (std::string_view marker : {std::string_view("last read: '"), std::string_view("parsing '")}) {
    std::size_t at = reason.find(marker);
    if (at == std::string::npos) continue;
    std::size_t start = at + marker.size();
    std::size_t end = reason.rfind("'; expected ");
    if (end == std::string::npos || end < start) end = reason.size() - 1;
    if (end >= start && reason[end] == '\'') shortenToken(reason, start, end);
    break;
  }
  return reason;
}

// Refuses nesting beyond kMaxDepth before the parser builds it. Brackets inside strings do not count.
void checkDepth(std::string_view text, std::string_view context) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > kMaxDepth) {
          throw FormatError(prefix(context) + "invalid JSON at byte " + std::to_string(i + 1) +
                            ": nested deeper than " + std::to_string(kMaxDepth) + " levels");
        }
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
}

std::string write(const Json& value, int indent) {
  try {
    return value.dump(indent, ' ', false, Json::error_handler_t::strict);
  } catch (const Json::type_error&) {
    throw FormatError("JSON value holds text that is not valid UTF-8");
  }
}

}  // namespace

Json parseStrict(std::string_view text, std::string_view context) {
  checkDepth(text, context);
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    throw FormatError(prefix(context) + "invalid JSON at byte " + std::to_string(e.byte) + ": " +
                      reasonOf(e));
  } catch (const Json::exception& e) {
    throw FormatError(prefix(context) + "invalid JSON: " + reasonOf(e));
  }
}

std::string pretty(const Json& value, int indent) {
  if (indent < 0) throw ArgumentError("indent must not be negative: " + std::to_string(indent));
  return write(value, indent);
}

std::string compact(const Json& value) {
  return write(value, -1);
}

Json deepCopy(const Json& value) {
  return value;
}

}  // namespace kit::json
