// WebAddress: an address of the web application or a relative reference, split into its parts as typed
// (the path and the query stay percent-encoded), with decoded query lookups and a builder for new queries.
//
//   auto a = talvaris::WebAddress::parse("https://app.talvaris.test/activate?invitation_token=abc");
//   a->host;                          // "app.talvaris.test"
//   a->queryValues("invitation_token");  // {"abc"}
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvaris {

struct WebAddress {
  std::string scheme{};  // lower-cased; empty for a relative reference
  bool hasAuthority = false;
  std::string userInfo{};
  std::string host{};  // lower-cased
  std::optional<int> port{};
  std::string path{};                     // as typed
  std::optional<std::string> query{};     // without the "?"; present also when empty
  std::optional<std::string> fragment{};  // without the "#"

  // None for text that is no address: blanks or control characters in it, a broken scheme or port.
  static std::optional<WebAddress> parse(std::string_view text);

  // The decoded values of a query parameter, in order.
  std::vector<std::string> queryValues(std::string_view name) const;
  // The value when the parameter occurs exactly once.
  std::optional<std::string> singleQueryValue(std::string_view name) const;
  // The port, or the scheme's own (443 for https, 80 for http).
  std::optional<int> effectivePort() const;

  std::string toString() const;
};

// A query string from decoded pairs, each part percent-encoded.
std::string buildQuery(const std::vector<std::pair<std::string, std::string>>& pairs);

// An https address on `host` (which may carry a port) with the path and the query pairs (none: no "?").
std::string httpsAddress(std::string_view host, std::string_view path,
                         const std::vector<std::pair<std::string, std::string>>& query = {});

// "pl", "en" or "de" unchanged; anything else none.
std::optional<std::string> supportedLanguageParameter(const std::optional<std::string>& value);

}  // namespace talvaris
