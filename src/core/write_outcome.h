// WriteOutcome: how a write of any module ended. Each adapter maps its backend's codes to it in one place;
// a screen shows it through its module's own text table, by the outcome's key.
//
//   if (code == "42501") return talvaris::WriteOutcome::denied;
//   strings.text(talvaris::writeOutcomeKey(outcome));  // the module's text for "denied"
#pragma once

#include <string_view>

namespace talvaris {

enum class WriteOutcome {
  stored,       // the write was stored
  invalid,      // the backend refused the values
  denied,       // the acting person may not write
  conflict,     // the record changed since it was read
  blocked,      // a rule of the record refuses it (other records depend on it)
  unavailable,  // the backend failed or could not be reached
  mfaRequired,  // a second factor is needed first
};

// "stored", "invalid", "denied", "conflict", "blocked", "unavailable", "mfaRequired".
constexpr std::string_view writeOutcomeKey(WriteOutcome outcome) {
  switch (outcome) {
    case WriteOutcome::stored:
      return "stored";
    case WriteOutcome::invalid:
      return "invalid";
    case WriteOutcome::denied:
      return "denied";
    case WriteOutcome::conflict:
      return "conflict";
    case WriteOutcome::blocked:
      return "blocked";
    case WriteOutcome::unavailable:
      return "unavailable";
    case WriteOutcome::mfaRequired:
      return "mfaRequired";
  }
  return "unavailable";
}

}  // namespace talvaris
