// Unicode case mapping and case-insensitive search over UTF-8 text (ICU, full mappings).
//
//   kit::text::toLower("ŁÓDŹ");                        // "łódź"
//   kit::text::containsIgnoringCase("Straße", "STRASSE"); // true
#pragma once

#include <string>
#include <string_view>

namespace kit::text {

// Lower and upper case by the rules of `language` (a BCP 47 tag such as "pl", "de", "tr"; empty means the
// language-neutral root rules). Full mappings may change the length: "ß" upper-cases to "SS".
// Ill-formed UTF-8 comes out as U+FFFD.
std::string toLower(std::string_view text, std::string_view language = {});
std::string toUpper(std::string_view text, std::string_view language = {});

// Only a..z upper-cased, every other byte as it is: for ASCII codes such as "pln" -> "PLN".
std::string asciiUpper(std::string_view text);

// Full default case folding, for comparing texts without regard to case: "Straße" and "STRASSE" both
// fold to "strasse". Not for display.
std::string foldCase(std::string_view text);

// True when the folded, canonically composed needle occurs in the folded, composed haystack; so "Łódź"
// contains "ŁÓ", and an "é" typed as e + combining accent finds a precomposed "é". An empty needle
// is contained in every text.
bool containsIgnoringCase(std::string_view haystack, std::string_view needle);

}  // namespace kit::text
