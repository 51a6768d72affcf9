// Member readers beside kit/json/readers.h for the shapes replies send beyond its plain kinds: a text
// member kept in place, integers cut from reals or sent as texts, bounded lists, a value's text form and
// a lenient truth value. The refusing forms take the caller's words (kit::json::Refuse), as there.
//
//   const kit::Json& list = kit::json::requiredArrayMember(reply, "cases", kit::json::refuseWith("Invalid
//   page"), 100); std::optional<std::int64_t> minor = kit::json::optionalIntOrIntText(row, "amountMinor",
//   refuse);
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kit/json/json.h"
#include "kit/json/readers.h"

namespace kit::json {

// A text member itself, for a caller that views or shares its bytes in place (it lives as long as the
// object): absent or null is Broken::absent, another kind Broken::kind.
const Json& requiredTextMember(const Json& object, std::string_view key, const Refuse& refuse);
// Any finite number cut toward zero (2.9 is 2, -2.5 is -2); absent or null is Broken::absent, another kind
// Broken::kind, one no int64 holds Broken::range.
std::int64_t requiredTruncatedInt(const Json& object, std::string_view key, const Refuse& refuse);
// An integer sent as a JSON integer or as the text of a decimal integer ("-12", as replies send bigint
// columns): absent or null gives none; another kind (a real too) is Broken::kind; a text that is no such
// integer, or one past int64, is Broken::range.
std::optional<std::int64_t> optionalIntOrIntText(const Json& object, std::string_view key,
                                                 const Refuse& refuse);
// An array member of at most `maxSize` elements: absent or null is Broken::absent (the optional form gives
// nullptr), another kind Broken::kind, more elements Broken::range.
const Json& requiredArrayMember(const Json& object, std::string_view key, const Refuse& refuse,
                                std::size_t maxSize = kNoLengthLimit);
const Json* optionalArrayMember(const Json& object, std::string_view key, const Refuse& refuse,
                                std::size_t maxSize = kNoLengthLimit);

// Lenient: the truth value of a bool member; none for anything else (a container that is no object too).
std::optional<bool> boolMemberIfBool(const Json& object, std::string_view key);
// A value's text form: a text as it is, any other value (containers too) its compact JSON.
std::string textForm(const Json& value);

}  // namespace kit::json
