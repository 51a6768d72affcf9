// Case mapping and folding through ICU's UnicodeString.
#include "kit/text/case_mapping.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <string>

#include "kit/core/errors.h"

namespace kit::text {
namespace {

// Converts UTF-8 to ICU's UTF-16 strings, maps or folds them there and converts the result back.
// Search brings both texts into one folded, composed form before it looks for the needle.
// `asciiUpper` works on the bytes directly, without ICU.
icu::UnicodeString fromUtf8(std::string_view text) {
  // ICU lengths are `int32_t`; without this check the cast below could give a negative or
  // shortened length.
  if (text.size() > INT32_MAX)
    throw ArgumentError("text too long for case mapping: " + std::to_string(text.size()));
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

icu::Locale localeOf(std::string_view language) {
  // The root locale is named explicitly, so the result does not depend on the process's default
  // locale.
  if (language.empty()) return icu::Locale::getRoot();
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(
      icu::StringPiece(language.data(), static_cast<int32_t>(language.size())), status);
  if (U_FAILURE(status) || locale.isBogus()) {
    throw ArgumentError("language is not a valid language tag: " + std::string(language));
  }
  return locale;
}

// Folded and composed, the form that search compares.
icu::UnicodeString searchForm(std::string_view text) {
  // Folding comes first and composing last: "CAFE" + U+0301 folds to "cafe" + U+0301, then
  // composes to the same "café" that a precomposed "CAFÉ" gives.
  icu::UnicodeString folded = fromUtf8(text).foldCase(U_FOLD_CASE_DEFAULT);
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  // Without the normalizer the search still ignores case, but composed and decomposed accents no
  // longer match.
  if (U_FAILURE(status)) return folded;
  icu::UnicodeString composed = nfc->normalize(folded, status);
  return U_SUCCESS(status) ? composed : folded;
}

}  // namespace

std::string toLower(std::string_view text, std::string_view language) {
  return toUtf8(fromUtf8(text).toLower(localeOf(language)));
}

std::string toUpper(std::string_view text, std::string_view language) {
  return toUtf8(fromUtf8(text).toUpper(localeOf(language)));
}

std::string foldCase(std::string_view text) {
  return toUtf8(fromUtf8(text).foldCase(U_FOLD_CASE_DEFAULT));
}

bool containsIgnoringCase(std::string_view haystack, std::string_view needle) {
  // Needed because ICU's `indexOf` returns -1 for an empty string.
  if (needle.empty()) return true;
  const icu::UnicodeString folded = searchForm(needle);
  return searchForm(haystack).indexOf(folded) >= 0;
}

std::string asciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Bytes of non-ASCII characters in UTF-8 are 0x80 or above, so they stay outside this range.
    // For 'p': 112 - 97 + 65 = 80, 'P'.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace kit::text
