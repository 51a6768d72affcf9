// EntityNumberingPolicy: how new records of a kind get their numbers (automatic by the backend with a
// prefix, or typed by hand); the backend assigns the numbers, the client carries prefix and padding.
//
//   auto policy = talvaris::EntityNumberingPolicy::fromJson(reply);   // "Invalid numbering policy"
#pragma once

#include <cstdint>
#include <string>

#include "kit/core/errors.h"
#include "kit/json/json.h"

namespace talvaris {

struct EntityNumberingPolicy {
  std::int64_t revision = 0;
  int padding = 6;
  bool automatic = true;
  std::string prefix = "R-";

  // Used while no store is bound.
  static EntityNumberingPolicy defaults() { return {}; }
  // schemaVersion 1, revision >= 0, automatic a boolean, prefix a text, padding 1..12; else a
  // kit::FormatError "Invalid numbering policy". The prefix pattern is the dialog's to check.
  static EntityNumberingPolicy fromJson(const kit::Json& json);

  friend bool operator==(const EntityNumberingPolicy&, const EntityNumberingPolicy&) = default;
};

// A refused numbering call: "denied", "conflict", "invalid" or "error".
class NumberingFailure : public kit::Error {
 public:
  explicit NumberingFailure(std::string code)
      : kit::Error("NumberingFailure(" + code + ")"), code_(std::move(code)) {}
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

// The dialog's prefix rule: ^[A-Za-z0-9 ./_-]{0,24}$ on the text as typed.
bool isValidNumberingPrefix(const std::string& prefix);

}  // namespace talvaris
