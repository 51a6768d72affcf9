// ReadFailure: a backend call whose answer cannot be used (its reply has no form the reader knows, or the
// backend failed the call), named by the key of its text in the owner's text table, with an optional
// detail for the logs (never shown). what() is "<key>" or "<key>: <detail>", a developer's text; a screen
// shows the key's row in the user's language. It is a kit::FormatError, as a refused reply is; for a
// write it is an unconfirmed outcome (writeOutcomeOf gives unavailable).
//
//   if (!reply.isArray()) throw talvaris::ReadFailure("catalogReplyInvalid");
//   texts.failure(error);  // the row of "catalogReplyInvalid" when it is one of the table's failure rows
#pragma once

#include <exception>
#include <optional>
#include <string>

#include "kit/core/errors.h"
#include "kit/json/readers.h"

namespace talvaris {

class ReadFailure : public kit::FormatError {
 public:
  explicit ReadFailure(std::string key, std::string detail = {});
  const std::string& key() const { return key_; }
  // The key, as the store fault matrix's failsWithCode reads a failure.
  const std::string& code() const { return key_; }
  // What was found (keys, a column), for the logs; empty when the key says all.
  const std::string& detail() const { return detail_; }

 private:
  std::string key_;
  std::string detail_;
};

// The key a ReadFailure or a keyed WriteFailure names; none for anything else (none included).
std::optional<std::string> failureKeyOf(const std::exception_ptr& error);
std::optional<std::string> failureKeyOf(const std::exception& error);

// A JSON reader's refusal that throws ReadFailure(key) whatever broke, the member's name as the detail.
kit::json::Refuse refuseReading(std::string key);

}  // namespace talvaris
