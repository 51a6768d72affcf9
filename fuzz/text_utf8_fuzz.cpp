// kit/text's helpers on any bytes: sanitizeUtf8 gives valid UTF-8 that it leaves alone, lengths agree
// with the sanitized text, truncation and slicing give valid UTF-8 within their limits, trimming gives a
// part of the text, the case mappings keep valid UTF-8.
#include <string>

#include "fuzz/fuzz_support.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "kit/text/utf8.h"
#include "kit/text/uuid_text.h"

// Sets the results for the raw text against those for its sanitized copy, so each helper has to
// treat ill-formed bytes as sanitizeUtf8 does. The two bytes taken first give the start and count,
// both 0 to 15, and the checks run on what remains.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using talvaris::fuzz::require;
  std::string_view text = talvaris::fuzz::asText(data, size);
  std::size_t start = talvaris::fuzz::takeByte(text) % 16;
  std::size_t count = talvaris::fuzz::takeByte(text) % 16;
  namespace t = kit::text;
  std::string clean = t::sanitizeUtf8(text);
  require(t::isValidUtf8(clean), "sanitized text is valid UTF-8");
  // Comparing the two booleans covers both directions: valid text must not change, and invalid
  // text must not come back as it was.
  require(t::isValidUtf8(text) == (clean == text), "valid text is left alone, invalid text is changed");
  require(t::utf16Length(text) == t::utf16Length(clean), "lengths count ill-formed bytes as U+FFFD");
  require(t::codePointLength(text) == t::codePointLength(clean), "code points count the same way");
  std::string cut = t::truncateUtf16(text, count);
  // A character beyond U+FFFF takes two UTF-16 units, so with a count of 1 the cut cannot keep it
  // or half of it.
  require(t::isValidUtf8(cut) && t::utf16Length(cut) <= count, "a UTF-16 truncation fits");
  require(t::truncateUtf16(clean, count) == cut, "truncation reads the sanitized text");
  std::string cutPoints = t::truncateCodePoints(text, count);
  require(t::isValidUtf8(cutPoints) && t::codePointLength(cutPoints) <= count,
          "a code point truncation fits");
  // The start may fall between the two units of such a character, and the slice must still be
  // valid.
  std::string slice = t::sliceUtf16(text, start, count);
  require(t::isValidUtf8(slice) && t::utf16Length(slice) <= count, "a UTF-16 slice fits");
  std::string slicePoints = t::sliceCodePoints(text, start, count);
  require(t::isValidUtf8(slicePoints) && t::codePointLength(slicePoints) <= count, "a code point slice fits");
  std::string_view trimmed = t::trim(text);
  // Comparing addresses, not contents, shows that the result is a view into the text and not of
  // some other buffer.
  require(trimmed.data() >= text.data() && trimmed.data() + trimmed.size() <= text.data() + text.size(),
          "trimming gives a part of the text");
  require(t::trim(trimmed) == trimmed, "trimming twice changes nothing");
  require(t::isBlank(text) == trimmed.empty(), "blank means nothing is left after trimming");
  if (kit::isUuid(text)) require(text.size() == 36, "a UUID text has 36 characters");
  // The mappings get the raw text, so they must cope with ill-formed bytes themselves. Turkish is
  // the locale where i has its own capital, İ, which takes two bytes in UTF-8 instead of one.
  for (const std::string& mapped : {t::toLower(text), t::toUpper(text, "tr"), t::foldCase(text)}) {
    require(t::isValidUtf8(mapped), "case mapping gives valid UTF-8");
  }
  require(t::containsIgnoringCase(clean, ""), "every text contains the empty text");
  require(t::containsIgnoringCase(clean, clean), "a text contains itself");
  return 0;
}
