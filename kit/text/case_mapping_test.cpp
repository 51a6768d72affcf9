// Tests of case mapping, folding and case-insensitive search.
#include "kit/text/case_mapping.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/core/errors.h"

namespace {

using namespace kit::text;

// Checks mapping, folding and search mostly through tables of UTF-8 literals, with a trace of the
// row so that a failure names its input. The rows favour cases where a one-to-one character
// mapping would go wrong: texts that grow, rules that depend on the language, and combining
// accents.
TEST(CaseMapping, MapsPolishAndGermanWithFullMappings) {
  struct Case {
    const char* name;
    const char* text;
    const char* language;
    const char* lower;
    const char* upper;
  };
  // In Turkish, "I" lower-cases to dotless "ı". Under the root rules "İ" becomes two code points,
  // "i" and U+0307, written here as its bytes CC 87.
  const std::vector<Case> cases = {
      {"polish root", "ŁÓDŹ", "", "łódź", "ŁÓDŹ"},
      {"polish pl", "Zażółć Gęślą Jaźń", "pl", "zażółć gęślą jaźń", "ZAŻÓŁĆ GĘŚLĄ JAŹŃ"},
      {"german sharp s grows", "Straße", "de", "straße", "STRASSE"},
      {"german root", "ß", "", "ß", "SS"},
      {"turkish dotless i", "Iı", "tr", "ıı", "II"},
      {"root dotted capital I", "İ", "", "i\xCC\x87", "İ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(toLower(c.text, c.language), c.lower);
    EXPECT_EQ(toUpper(c.text, c.language), c.upper);
  }
}

TEST(CaseMapping, ReplacesIllFormedBytesAndRejectsBadLanguageTags) {
  // 0xFF cannot occur in UTF-8, so it comes out as EF BF BD, the encoding of U+FFFD.
  EXPECT_EQ(toLower("A\xFF"), "a\xEF\xBF\xBD");
  EXPECT_THROW(toLower("A", "not a tag!"), kit::ArgumentError);
}

TEST(CaseMapping, AsciiUpperLeavesEverythingButLowerLettersAsItIs) {
  const struct {
    const char* in;
    const char* out;
  } rows[] = {{"pln", "PLN"}, {"eUr 1z", "EUR 1Z"}, {"łódź", "łóDź"}, {"", ""}, {"AZaz@[`{", "AZAZ@[`{"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.in);
    EXPECT_EQ(kit::text::asciiUpper(row.in), row.out);
  }
}

TEST(CaseFolding, FoldsToOneFormForComparison) {
  EXPECT_EQ(foldCase("Straße"), "strasse");
  EXPECT_EQ(foldCase("STRASSE"), "strasse");
  EXPECT_EQ(foldCase("ŁÓDŹ"), "łódź");
  // Lower-casing would end this word in the final sigma "ς"; folding gives "σ" in every position.
  EXPECT_EQ(foldCase("ΣΑΣ"), "σασ");
}

TEST(CaseFolding, SearchFindsNeedlesRegardlessOfCase) {
  struct Case {
    const char* name;
    const char* haystack;
    const char* needle;
    bool found;
  };
  // Sharp s is tried on both sides, since haystack and needle must each fold to "ss". "Lodz" does
  // not contain "Łódź" because folding keeps diacritics.
  const std::vector<Case> cases = {
      {"polish prefix", "Łódź", "ŁÓ", true},
      {"polish lower needle", "ŁÓDŹ Bałuty", "bału", true},
      {"sharp s against SS", "Hauptstraße 5", "STRASSE", true},
      {"SS against sharp s", "HAUPTSTRASSE", "straße", true},
      {"decomposed needle finds precomposed", "Café", "cafe\xCC\x81", true},
      {"empty needle", "anything", "", true},
      {"empty haystack", "", "a", false},
      {"diacritics matter", "Lodz", "Łódź", false},
      {"absent", "Warszawa", "Kraków", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(containsIgnoringCase(c.haystack, c.needle), c.found);
  }
}

}  // namespace
