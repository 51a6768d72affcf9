// SupportedAppLocale: the three interface languages, in order polish, english, german; any other
// language tag maps to english.
//
//   talvaris::SupportedAppLocale::fromLanguageCode(" de_AT ");  // SupportedAppLocale::german
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// languagePartOf, the one tag-to-language rule, belongs to the interface-language rules.
#include "src/tools/platform/personal_backend/ui_language.h"

namespace talvaris {

class SupportedAppLocale {
 public:
  enum Value { polish, english, german };

  constexpr SupportedAppLocale(Value value) : value_(value) {}  // NOLINT: implicit like an enum

  // None or blank gives english; otherwise trimmed, lower-cased and cut at the first '-' or '_'.
  static SupportedAppLocale fromLanguageCode(std::optional<std::string_view> tag);
  static constexpr std::array<Value, 3> supportedLocales() { return {polish, english, german}; }

  constexpr Value value() const { return value_; }
  // "pl", "en" or "de".
  std::string_view languageCode() const;

  friend constexpr bool operator==(SupportedAppLocale a, SupportedAppLocale b) {
    return a.value_ == b.value_;
  }

 private:
  Value value_;
};

}  // namespace talvaris
