// Tests of the RFC 8785 canonicalizer and the tool input hash.
#include "src/tools/platform/sdk/json_canonicalizer.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris {
namespace {

using kit::Json;

// Returns the printed form of the exception so that a caller can check it as well. ADD_FAILURE is
// used since a fatal assertion cannot stand in a function that returns a value. An exception of
// another type passes through and fails the calling test.
std::string expectFailure(const Json& value, const std::string& message, const std::string& pointer) {
  try {
    canonicalize(value);
    ADD_FAILURE() << "canonicalized";
    return "";
  } catch (const JsonCanonicalizationException& error) {
    EXPECT_EQ(error.message(), message);
    EXPECT_EQ(error.pointer(), pointer);
    return error.what();
  }
}

TEST(Canonicalize, WritesTheRfcSampleExactly) {
  const Json input = Json::parse(R"({
    "numbers": [333333333.33333329, 1E30, 4.50, 2e-3, 0.000000000000000000000000001],
    "string": "\u20ac$\u000F\u000aA'\u0042\u0022\u005c\\\"\/",
    "literals": [null, true, false]
  })");
  // The members change places, and each number takes its shortest form: 333333333.33333329 reads
  // as the double written 333333333.3333333, and 4.50 loses its zero.
  EXPECT_EQ(canonicalize(input),
            "{\"literals\":[null,true,false],\"numbers\":[333333333.3333333,1e+30,4.5,0.002,1e-27],"
            "\"string\":\"\xE2\x82\xAC$\\u000f\\nA'B\\\"\\\\\\\\\\\"/\"}");
}

// The emoji tells UTF-16 order from byte order. Its first code unit is D83D, below FB33, so it
// comes before the Hebrew letter, while in UTF-8 its first byte F0 is above EF and would put it
// last.
TEST(Canonicalize, SortsMembersByUtf16CodeUnits) {
  const Json input = Json::parse(R"({
    "\u20ac": "Euro Sign", "\r": "Carriage Return", "\ufb33": "Hebrew Letter Dalet With Dagesh",
    "1": "One", "\ud83d\ude00": "Emoji: Grinning Face", "\u0080": "Control", "\u00f6": "Latin Small Letter O"
  })");
  std::vector<std::string> order;
  const Json back = Json::parse(canonicalize(input));
  // Each value names its key, so the values in member order show how the keys were sorted without
  // having to spell out control characters.
  for (const kit::JsonMember& member : back.members()) order.push_back(std::string(member.value.asString()));
  EXPECT_EQ(order, (std::vector<std::string>{"Carriage Return", "One", "Control", "Latin Small Letter O",
                                             "Euro Sign", "Emoji: Grinning Face",
                                             "Hebrew Letter Dalet With Dagesh"}));

  const Json keys = kit::JsonObjectBuilder().set("a", 1).set("Z", 2).set("\xE2\x82\xAC", 3).build();
  EXPECT_EQ(canonicalize(keys), "{\"Z\":2,\"a\":1,\"\xE2\x82\xAC\":3}");
}

TEST(Canonicalize, OrdersAndCompactsNestedValues) {
  // The members are set as b, a, so an output in insertion order would fail here. The array keeps
  // its own order, since only object members are sorted.
  const Json input = kit::JsonObjectBuilder().set("b", 1).set("a", Json::array({true, nullptr})).build();
  EXPECT_EQ(canonicalize(input), R"({"a":[true,null],"b":1})");
  EXPECT_EQ(canonicalize(Json::object()), "{}");
  EXPECT_EQ(canonicalize(Json::array()), "[]");
  EXPECT_EQ(canonicalize(Json::parse(R"([[],{},[{}],{"x":[]}])")), R"([[],{},[{}],{"x":[]}])");
  // Names alike in their first eight bytes, or prefixes of one another, or short.
  EXPECT_EQ(
      canonicalize(Json::parse(
          R"({"abcdefghj":1,"abcdefgh":2,"abcdefgh\u0000":3,"abcdefghi":4,"abc":5,"b":6,"":7,"abcdefgg~":8})")),
      R"({"":7,"abc":5,"abcdefgg~":8,"abcdefgh":2,"abcdefgh\u0000":3,"abcdefghi":4,"abcdefghj":1,"b":6})");

  // One array stands under two names. It must be written in full at both places, as a value met
  // before is neither a cycle nor a reference.
  const Json shared = Json::array({1, 2});
  const Json twice = kit::JsonObjectBuilder().set("p", shared).set("q", shared).build();
  EXPECT_EQ(canonicalize(twice), R"({"p":[1,2],"q":[1,2]})");
}

TEST(Canonicalize, EscapesOnlyWhatTheSchemeEscapes) {
  EXPECT_EQ(canonicalize(Json("a\tb\nc")), R"("a\tb\nc")");
  EXPECT_EQ(canonicalize(Json(std::string("\x01\x1f\x08\x0c\r", 5))), R"("\u0001\u001f\b\f\r")");
  // A letter beyond ASCII, the slash and 0x7F pass through as they are. 0x7F lies outside the
  // escaped control range, which ends at 0x1F.
  EXPECT_EQ(canonicalize(Json("\xC3\xA9/\x7F")), "\"\xC3\xA9/\x7F\"");
  EXPECT_EQ(canonicalize(Json("\"\\")), R"("\"\\")");
  // U+1F600 stays its four UTF-8 bytes.
  EXPECT_EQ(canonicalizeUtf8(Json("\xF0\x9F\x98\x80")),
            (std::vector<std::uint8_t>{'"', 0xF0, 0x9F, 0x98, 0x80, '"'}));
}

TEST(Canonicalize, RefusesLoneSurrogatesWithTheirPath) {
  // Surrogates encoded on their own (WTF-8), as text from outside may carry them.
  const std::string loneHigh = "ab\xED\xA0\xBD";
  // The bytes ED B8 80 encode U+DE00, a low surrogate. The x after them is no hex digit, so it
  // ends the C++ escape and is a letter of the text.
  const std::string loneLow = "\xED\xB8\x80x";
  const Json value = Json{{"list", Json::array({"ok", loneHigh})}};
  // The pointer leads to the bad string itself: index 1 of the array under "list", after the good
  // string at index 0.
  expectFailure(value, "string contains a lone UTF-16 surrogate", "/list/1");
  const Json key = Json{{loneLow, 1}};
  // For a bad name the pointer ends in that name, with its invalid bytes kept as they came.
  expectFailure(key, "string contains a lone UTF-16 surrogate", "/" + loneLow);
  // The bad name comes second, so the check must reach names after the first. FF can occur nowhere
  // in UTF-8, which gives the general message and not the one about surrogates.
  const Json laterKey = Json{{"a", 1}, {"b\xFF", 2}};
  expectFailure(laterKey, "string is not valid UTF-8", "/b\xFF");
  // A pair written as two surrogates is one character.
  EXPECT_EQ(canonicalize(Json("\xED\xA0\xBD\xED\xB8\x80")), "\"\xF0\x9F\x98\x80\"");
  // C3 opens a two-byte sequence that never continues. The value is the root, so its pointer is
  // empty.
  expectFailure(Json("\xC3"), "string is not valid UTF-8", "");
}

TEST(Canonicalize, WritesNumbersAsEcmaScriptDoes) {
  struct Case {
    const char* name;
    Json value;
    const char* text;
  };
  // Builds a double from its exact bit pattern, so that neighbours one step apart can be told from
  // each other without relying on how a decimal literal is rounded.
  auto bits = [](std::uint64_t b) { return Json(std::bit_cast<double>(b)); };
  // Plain digits are used from 1e-6 up to just below 1e21, and an exponent outside that range,
  // hence the cases on both sides of each bound. Digits are the fewest that read back as the same
  // double, filled up with zeros: 2^60 is 1152921504606846976 but is written 1152921504606847000.
  // Integers follow the same rule as doubles.
  const std::vector<Case> cases = {
      {"zero", Json(0.0), "0"},
      {"negative zero", Json(-0.0), "0"},
      {"integer zero", Json(0), "0"},
      {"one as double", Json(1.0), "1"},
      {"one as integer", Json(1), "1"},
      {"twelve as double", Json(12.0), "12"},
      {"tenth", Json(0.1), "0.1"},
      {"two and a half", Json(2.5), "2.5"},
      {"minus three", Json(-3), "-3"},
      {"1e20", Json(1e20), "100000000000000000000"},
      {"1e21", Json(1e21), "1e+21"},
      {"1e-6", Json(0.000001), "0.000001"},
      {"1e-7", Json(1e-7), "1e-7"},
      {"1.5e-7", Json(1.5e-7), "1.5e-7"},
      {"1.5e300", Json(1.5e300), "1.5e+300"},
      {"seventeen digits", Json(1.2345678901234568e20), "123456789012345680000"},
      {"smallest subnormal", bits(0x0000000000000001), "5e-324"},
      {"negative smallest subnormal", bits(0x8000000000000001), "-5e-324"},
      {"largest double", bits(0x7fefffffffffffff), "1.7976931348623157e+308"},
      {"negative largest double", bits(0xffefffffffffffff), "-1.7976931348623157e+308"},
      {"2^53", bits(0x4340000000000000), "9007199254740992"},
      {"-2^53", bits(0xc340000000000000), "-9007199254740992"},
      {"2^68", bits(0x4430000000000000), "295147905179352830000"},
      {"below 1e23", bits(0x44b52d02c7e14af5), "9.999999999999997e+22"},
      {"1e23", bits(0x44b52d02c7e14af6), "1e+23"},
      {"above 1e23", bits(0x44b52d02c7e14af7), "1.0000000000000001e+23"},
      {"below 1e21", bits(0x444b1ae4d6e2ef4e), "999999999999999700000"},
      {"just below 1e21", bits(0x444b1ae4d6e2ef4f), "999999999999999900000"},
      {"1e21 bits", bits(0x444b1ae4d6e2ef50), "1e+21"},
      {"below 1e-6", bits(0x3eb0c6f7a0b5ed8c), "9.999999999999997e-7"},
      {"1e-6 bits", bits(0x3eb0c6f7a0b5ed8d), "0.000001"},
      {"third 1", bits(0x41b3de4355555553), "333333333.3333332"},
      {"third 2", bits(0x41b3de4355555554), "333333333.33333325"},
      {"third 3", bits(0x41b3de4355555555), "333333333.3333333"},
      {"third 4", bits(0x41b3de4355555556), "333333333.3333334"},
      {"third 5", bits(0x41b3de4355555557), "333333333.33333343"},
      {"small negative", bits(0xbecbf647612f3696), "-0.0000033333333333333333"},
      {"fraction", bits(0x43143ff3c1cb0959), "1424953923781206.2"},
      {"2^53 as integer", Json(std::int64_t{9007199254740992}), "9007199254740992"},
      {"2^60 as integer", Json(std::int64_t{1} << 60), "1152921504606847000"},
      {"2^63 as unsigned", Json(std::uint64_t{1} << 63), "9223372036854776000"},
      {"min int64", Json(std::numeric_limits<std::int64_t>::min()), "-9223372036854776000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(canonicalize(c.value), c.text);
  }
}

// Literals read by the parser of large texts (a text past 4 MiB) and by the parser of small ones: the same
// ECMAScript text, whether the literal was written in its shortest form or not.
TEST(Canonicalize, WritesTheNumbersOfALargeTextAsEcmaScriptDoes) {
  struct Case {
    const char* literal;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"0.30000000000000004", "0.30000000000000004"},
      {"0.10000000000000001", "0.1"},  // 17 digits whose shortest form is shorter
      {"1.2345678901234567800", "1.2345678901234567"},
      {"9007199254740993.0", "9007199254740992"},
      {"180.17933438838418", "180.17933438838418"},
      {"-635.3295709289519", "-635.3295709289519"},
      {"1234567890123456789e-10", "123456789.01234567"},
      {"1152921504606847105e-3", "1152921504606847"},
      {"0.000000000000000000012345678901234567", "1.2345678901234567e-20"},
      {"1.0", "1"},
      {"2.50", "2.5"},
      {"100", "100"},
      {"-0", "0"},
      {"-0.0", "0"},
      {"1e21", "1e+21"},
      {"1e20", "100000000000000000000"},
      {"0.0000001", "1e-7"},
      {"0.000001", "0.000001"},
      {"5e-324", "5e-324"},
      {"1.7976931348623157e308", "1.7976931348623157e+308"},
  };
  std::string small = "[";
  std::string expected = "[";
  for (const Case& c : cases) {
    // A size of 1 means that only the opening bracket is there, so no comma goes before the first
    // number. Both strings grow in step and keep the literals and their expected texts aligned.
    if (small.size() > 1) {
      small += ',';
      expected += ',';
    }
    small += c.literal;
    expected += c.text;
  }
  small += ']';
  expected += ']';
  // The padding of 5 MiB alone takes the text past the 4 MiB bound, and the same array of numbers
  // follows it.
  const std::string large =
      R"({"pad":")" + std::string(std::size_t{5} << 20, 'x') + R"(","values":)" + small + "}";
  EXPECT_EQ(canonicalize(kit::json::parseStrict(small, "numbers")), expected);
  const std::string whole = canonicalize(kit::json::parseStrict(large, "numbers"));
  // "pad" sorts before "values", so the canonical text ends with the array and the closing brace.
  // Comparing just that tail keeps the padding out of a failure message.
  EXPECT_EQ(whole.substr(whole.size() - expected.size() - 1), expected + "}");
  // Each literal is also read alone as a root value, where a failure names the literal and not the
  // whole array.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.literal);
    EXPECT_EQ(canonicalize(kit::json::parseStrict(c.literal, "number")), c.text);
  }
}

TEST(Canonicalize, RefusesIntegersADoubleCannotHoldAndNonFiniteNumbers) {
  const char* representability = "integer is not exactly representable as an IEEE-754 double";
  // 9007199254740993 is 2^53 + 1. It needs 54 significant bits and a double has 53, so it would
  // silently become 9007199254740992. The integer is refused so that two different inputs do not
  // share one text.
  expectFailure(Json(std::int64_t{9007199254740993}), representability, "");
  expectFailure(Json(std::numeric_limits<std::int64_t>::max()), representability, "");
  expectFailure(Json(std::numeric_limits<std::uint64_t>::max()), representability, "");
  expectFailure(Json::array({1, Json(-std::int64_t{9007199254740993})}), representability, "/1");
  // The name holds both characters that a JSON pointer must escape: ~ becomes ~0 and / becomes ~1,
  // so a~b/c appears as a~0b~1c.
  const Json nonFinite = Json{{"a~b/c", Json::array({std::nan("")})}};
  expectFailure(nonFinite, "NaN and infinity are not JSON numbers", "/a~0b~1c/0");
  expectFailure(Json(std::numeric_limits<double>::infinity()), "NaN and infinity are not JSON numbers", "");
}

// Canonical text may hold an integer that no double equals, such as 1152921504606847000, since the
// nearest double is 2^60. It must still be accepted when read back, because its digits are exactly
// the text of that double.
TEST(Canonicalize, ItsTextOfALargeNumberReadsBackAndCanonicalizesToItself) {
  struct Case {
    const char* name;
    Json value;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"2^60", Json(std::int64_t{1} << 60), "1152921504606847000"},
      {"a real above the int64 range", Json(1.2345678931348623e19), "12345678931348623000"},
      {"min int64", Json(std::numeric_limits<std::int64_t>::min()), "-9223372036854776000"},
      {"2^63", Json(std::uint64_t{1} << 63), "9223372036854776000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(canonicalize(c.value), c.text);
    const Json reread = kit::json::parseStrict(c.text, "canonical text");
    EXPECT_EQ(canonicalize(reread), c.text);
  }
  // Digits that are not the nearest double's text still say more than a double holds.
  const char* representability = "integer is not exactly representable as an IEEE-754 double";
  // 2^60 + 1 is 1152921504606846977. Its nearest double is written 1152921504606847000, which are
  // other digits, so the integer is refused. The next value differs from an accepted text only in
  // its last digit.
  expectFailure(Json(std::int64_t{(std::int64_t{1} << 60) + 1}), representability, "");
  expectFailure(kit::json::parseStrict("12345678931348623001", "digits"), representability, "");
}

TEST(Canonicalize, CanonicalTextReadsBackAsAValueWithTheSameCanonicalText) {
  // The fourth text starts with a real of twenty whole digits. Its canonical text has neither
  // point nor exponent, so the second reading meets an integer where the first met a real.
  const char* texts[] = {
      R"({"b":1,"a":[true,null],"\u00e9":"x","\ud83d\ude00":2,"\u20ac":3})",
      R"([1.0,-0.0,1e21,1e-7,123456789012345678901234,0.1,5e-324,1.7976931348623157e308])",
      R"(["\u0000\u001f\"\\\/\u007f\u2028"])",
      R"([12345678931348623157.308,9007199254740992,1152921504606846976])",
      R"({"x":{"y":{"z":[{}]}},"a":{"b":"c","a":"d"}})",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const std::string canonical = canonicalize(kit::json::parseStrict(text, "case"));
    // Compares the canonical text with its own canonical text, so no expected strings are needed:
    // a second pass must change nothing.
    EXPECT_EQ(canonicalize(kit::json::parseStrict(canonical, "canonical text")), canonical);
  }
}

TEST(Canonicalize, PrintsAnEmptyPointerAsRoot) {
  const char* nonFinite = "NaN and infinity are not JSON numbers";
  // The pointer of a root failure stays empty in pointer(); only the printed message shows <root>
  // in its place.
  const std::string what = expectFailure(Json(std::nan("")), nonFinite, "");
  EXPECT_EQ(what, "JsonCanonicalizationException: NaN and infinity are not JSON numbers at <root>");
  const Json nested = Json{{"x", Json::array({std::nan("")})}};
  EXPECT_EQ(expectFailure(nested, nonFinite, "/x/0"),
            "JsonCanonicalizationException: NaN and infinity are not JSON numbers at /x/0");
}

TEST(Canonicalize, HandlesDeepNestingWithoutRecursion) {
  Json value = 1;
  // Moving the value into its wrapper avoids copying the growing nest at each of the 20000 steps.
  for (int i = 0; i < 20000; ++i) value = Json::array({std::move(value)});
  const std::string text = canonicalize(value);
  // 20000 opening brackets, one digit and 20000 closing brackets make 40001 characters. The digit
  // is at index 20000, so five characters from 19998 show the centre.
  EXPECT_EQ(text.size(), 40001u);
  EXPECT_EQ(text.substr(19998, 5), "[[1]]");
  // Freeing the value does not recurse either.
}

TEST(CanonicalizeInPieces, HandsOverTheSameTextInOrder) {
  kit::JsonArrayBuilder rows;
  // The names are given as z, a, m, so each row needs sorting. The text mixes in letters beyond
  // ASCII, and the halves alternate between whole numbers and fractions.
  for (int i = 0; i < 20000; ++i)
    rows.push(Json{{"z", i}, {"a", "zażółć " + std::to_string(i)}, {"m", i * 0.5}});
  const Json big = rows.build();
  std::string joined;
  int pieces = 0;
  canonicalizeInPieces(big, [&](std::string_view piece) {
    joined += piece;
    ++pieces;
  });
  // Guards the test itself: if the whole text came in one call, joining the pieces would prove
  // nothing about their order.
  EXPECT_GT(pieces, 3);
  EXPECT_EQ(joined, canonicalize(big));
  // Ties the hash to the text: it must equal the SHA-256 of the whole canonical string, however
  // the bytes were fed to it.
  EXPECT_EQ(toolInputHash(big), kit::sha256Hex(canonicalize(big)));
  // A NaN has no canonical text, so the hash must throw and not return the digest of what was
  // written before it.
  rows.push(std::nan(""));
  EXPECT_THROW(toolInputHash(rows.build()), JsonCanonicalizationException);
}

// What the tree road gives for a text: its canonical text, or the printed form of its failure.
std::string treeOutcome(std::string_view text) {
  try {
    return canonicalize(kit::json::parseStrict(text, "case"));
  } catch (const kit::FormatError& error) {
    return std::string("failed: ") + error.what();
  }
}

// The same through the text road, each way it can be called; every way must give one outcome.
std::string textOutcome(std::string_view text) {
  std::string whole;
  try {
    whole = canonicalizeText(text, "case");
  } catch (const kit::FormatError& error) {
    whole = std::string("failed: ") + error.what();
  }
  std::string pieces;
  try {
    canonicalizeTextInPieces(text, "case", [&](std::string_view piece) { pieces += piece; });
  } catch (const kit::FormatError& error) {
    // Assigns and does not append, because pieces may have been handed over before the failure.
    // The partial text is dropped and only the error is compared.
    pieces = std::string("failed: ") + error.what();
  }
  EXPECT_EQ(pieces, whole) << "pieces";
  return whole;
}

// Wraps a 0 in the given number of arrays: nested(2) is [[0]].
std::string nested(int depth) {
  return std::string(static_cast<std::size_t>(depth), '[') + "0" +
         std::string(static_cast<std::size_t>(depth), ']');
}

TEST(CanonicalizeText, GivesWhatTheTreeOfTheTextGives) {
  struct Case {
    const char* name;
    std::string text;
  };
  // No expected results are listed, as the tree road is the reference. Broken texts belong here
  // too, and the edges come in neighbours, such as 18446744073709551615, the largest 64-bit
  // unsigned integer, and 18446744073709551616, one past it.
  const std::vector<Case> cases = {
      {"members sorted", R"({"b":1,"a":[true,null],"\u20ac":3,"Z":2})"},
      {"names alike in their first bytes",
       R"({"abcdefghj":1,"abcdefgh":2,"abcdefgh\u0000":3,"abcdefgh":4,"abc":5})"},
      {"utf-16 order", R"({"\ud83d\ude00":1,"\ufb00":2,"\u00e9":3,"e":4})"},
      {"repeated name takes its last value", R"({"b":0,"a":1,"c":2,"a":{"x":[3]}})"},
      {"repeated name thrice", R"({"a":1,"a":2,"a":3})"},
      {"repeated name with a surrogate pair", R"({"\ud83d\ude00":1,"\ufb00":2,"\ud83d\ude00":3})"},
      {"integers beyond 64 bits", R"([123456789012345680000,-98765432109876543210,18446744073709551616])"},
      {"integer beyond 64 bits in a member", R"({"scale":1e3,"big":100000000000000000000000,"k":"9"})"},
      {"int64 and uint64 edges", R"([9223372036854775807,-9223372036854775808,18446744073709551615])"},
      {"2^53 and its neighbour", R"([9007199254740992,9007199254740993])"},
      {"numbers", R"([1.0,-0.0,0,-0,1e21,1e-7,0.1,2.50,5e-324,1.7976931348623157e308,4.35E+2])"},
      {"number too large", "[1e400]"},
      {"short decimals as written",
       R"([0.000001,0.0000001,-0.0,-0.50,5.000,10.0,-20.25,1000.0,0.1,123456789012345.5,12345678901234.5])"},
      {"short decimals near 15 digits",
       R"([0.000123456789012345,0.0001234567890123456,999999999999999.0,0.100000000000000000001,-0.00])"},
      {"number too small", "[1e-400,-2.5e-330]"},
      {"ties of 16 digits go to the even double",
       R"([9007199254740993.0,9007199254740995.0,-9007199254740993.0])"},
      {"17 digits that are the shortest",
       R"([0.30000000000000004,333333333.33333325,-0.0000033333333333333333])"},
      {"17 digits a shorter decimal reads as",
       R"([0.10000000000000001,1.0000000000000001,0.99999999999999999])"},
      {"16 digits a neighbour reads as", R"([1.000000000000001,333333333.3333332,9.999999999999999e22])"},
      {"16 and 17 digits with exponents",
       R"([1.2345678901234567e-7,1.2345678901234567E+21,12345678901234567e-10])"},
      {"16 digits at the edges of the exact range",
       R"([1.234567890123456e-12,1.2345678901234567e-11,1.234567890123456e35,12345678901234567e19])"},
      {"17 digits near the ends of the double range",
       R"([2.2250738585072014e-308,4.9406564584124654e-324,1.7976931348623157e308,8.98846567431158e307])"},
      {"short decimals with exponents", R"([7.85e3,1.5e-7,-2.5E+0,1e20,1e21,0.1e-5,0.1e-6,100e-2,0e99999])"},
      {"integers of 20 to 39 digits",
       R"([188949885827745513472,-188949885827745513473,99999999999999999999999999999999999999,)"
       R"(999999999999999999999999999999999999999,340282366920938463463374607431768211456])"},
      {"escapes", R"(["\u0000\u001f\"\\\/\u007f\u2028\t\n\b\f\r","\u00e9\ud83d\ude00"])"},
      {"escaped lone high surrogate", R"(["ok","\ud83d"])"},
      {"escaped lone low surrogate name", R"({"\ude00":1})"},
      {"byte order mark", "\xEF\xBB\xBF{\"a\":1}"},
      {"blanks around", " \n\t{ \"a\" : [ 1 , 2 ] }\r\n"},
      {"empty containers", R"([[],{},[{}],{"x":[]}])"},
      {"scalar root", "\"text\""},
      {"invalid UTF-8", "[\"\xC3\"]"},
      {"trailing comma", "[1,2,]"},
      {"trailing content", "{} {}"},
      {"empty text", ""},
      {"unclosed", R"({"a":[1,2)"},
      {"deepest allowed nesting", nested(static_cast<int>(kit::json::kMaxDepth))},
      {"one level too deep", nested(static_cast<int>(kit::json::kMaxDepth) + 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // For a refused text the printed errors must be equal, so both roads have to report the same
    // failure in the same words.
    EXPECT_EQ(textOutcome(c.text), treeOutcome(c.text));
  }
}

// A small deterministic generator of JSON texts with the forms the text road must read as the tree does.
class TextGenerator {
 public:
  // The seed must not be zero: the shifts and XORs in next() turn a zero state into zero again,
  // and every draw would be the same.
  explicit TextGenerator(std::uint64_t seed) : state_(seed) {}

  std::string document() {
    std::string out;
    value(out, 0);
    return out;
  }

 private:
  // A xorshift step. The same seed gives the same sequence, so a failing text comes up again on
  // the next run.
  std::uint64_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  // Gives 0 to n - 1; n must not be zero, as it is the divisor.
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }

  void value(std::string& out, int depth) {
    // Beyond depth 5 only the first four cases can be drawn, and they are scalars. That bounds the
    // recursion, with containers opening at depths 0 to 5.
    switch (below(depth > 5 ? 4 : 7)) {
      case 0:
        out += below(2) ? "true" : below(2) ? "false" : "null";
        return;
      case 1:
        number(out);
        return;
      case 2:
      case 3:
        text(out);
        return;
      case 4:
      case 5: {
        out += '[';
        // Draws 0 to 5 elements, so empty arrays occur as well.
        const std::size_t n = below(6);
        for (std::size_t i = 0; i < n; ++i) {
          if (i > 0) out += ',';
          value(out, depth + 1);
        }
        out += ']';
        return;
      }
      default: {
        out += '{';
        const std::size_t n = below(6);
        for (std::size_t i = 0; i < n; ++i) {
          if (i > 0) out += ',';
          text(out);  // few names, so that some repeat
          out += ':';
          value(out, depth + 1);
        }
        out += '}';
        return;
      }
    }
  }

  void number(std::string& out) {
    if (below(2)) out += '-';
    // One number in four may have up to 25 digits, enough to pass the 64-bit range; the others
    // have at most 8.
    const std::size_t digits = 1 + below(below(4) == 0 ? 25 : 8);
    const bool belowOne = below(5) == 0;
    // JSON allows no leading zeros, so the whole part is either a single 0 or starts with 1 to 9.
    // With a 0 the digit loop below is skipped and a fraction always follows.
    out += belowOne ? '0' : static_cast<char>('1' + below(9));
    for (std::size_t i = 1; i < digits && !belowOne; ++i) out += static_cast<char>('0' + below(10));
    if (belowOne || below(3) == 0) {
      out += '.';
      // Leading and trailing zeros: around the bounds of the short decimals written as they are.
      for (std::size_t i = 0, n = below(3) == 0 ? below(8) : 0; i < n; ++i) out += '0';
      // At least one digit is drawn, because JSON requires one after the point.
      for (std::size_t i = 0, n = 1 + below(18); i < n; ++i) out += static_cast<char>('0' + below(10));
      for (std::size_t i = 0, n = below(3) == 0 ? below(4) : 0; i < n; ++i) out += '0';
    }
    if (below(4) == 0) {
      out += below(2) ? 'e' : 'E';
      if (below(2)) out += below(2) ? '-' : '+';
      // Exponents usually stay below 30. One in eight is drawn from 0 to 399, which can leave the
      // range of a double at either end.
      out += std::to_string(below(below(8) == 0 ? 400 : 30));
    }
  }

  void text(std::string& out) {
    static const char* const kPieces[] = {
        "a",   "b",    "Z", "\\u00e9", "\xC3\xA9", "\\u20ac", "\\ufb00", "\\ud83d\\ude00", "\xF0\x9F\x98\x80",
        "\\n", "\\\"", "~", "/",       "\\u0001",  "\\ud800", " "};
    out += '"';
    // Zero to two pieces, so the empty string comes up often, also as a name.
    for (std::size_t i = 0, n = below(3); i < n; ++i) out += kPieces[below(std::size(kPieces))];
    out += '"';
  }

  std::uint64_t state_;
};

TEST(CanonicalizeText, GivesWhatTheTreeGivesOnGeneratedTexts) {
  TextGenerator generator(0x5DEECE66Du);
  int canonicalized = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string text = generator.document();
    const std::string tree = treeOutcome(text);
    ASSERT_EQ(textOutcome(text), tree) << text;
    // Searching backwards from position 0 tests for the prefix at the start only. The count makes
    // sure that the agreement does not rest mainly on matching errors.
    if (tree.rfind("failed: ", 0) != 0) ++canonicalized;
  }
  // Most generated texts have a canonical form; the failures are lone surrogates and too large numbers.
  EXPECT_GT(canonicalized, 1500);
}

// Numbers as writers print them: the shortest text of a double and the text with 17 digits, in plain and
// exponent forms, with their last digit moved by one either way, across magnitudes and around powers of two.
TEST(CanonicalizeText, GivesWhatTheTreeGivesOnPrintedDoubles) {
  std::uint64_t state = 0x2545F4914F6CDD1Du;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  // Changes the last digit before any exponent: 1.5e-7 moved by 1 becomes 1.6e-7. There is no
  // carry, so 0.9 moved up, or a final 0 moved down, returns unchanged.
  auto moveLastDigit = [](std::string text, int by) {
    std::size_t last = text.find_first_of("eE");
    last = (last == std::string::npos ? text.size() : last) - 1;
    if (text[last] == '.') return text;
    const int digit = text[last] - '0' + by;
    if (digit < 0 || digit > 9) return text;
    text[last] = static_cast<char>('0' + digit);
    return text;
  };
  for (int batch = 0; batch < 200; ++batch) {
    std::string text = "[";
    for (int i = 0; i < 50; ++i) {
      double value;
      if (i % 5 == 0) {
        value = std::bit_cast<double>(next());  // any magnitude
        // Random bits with an all-ones exponent are infinity or NaN, which JSON cannot write, so
        // they are passed over.
        if (!std::isfinite(value)) continue;
      } else if (i % 5 == 1) {
        // A power of two or a double beside one, where the gap below is half the gap above.
        const std::uint64_t power = (next() % 2046 + 1) << 52;
        // The power has an exponent field of 1 to 2046 and a zero fraction. Adding 0 to 4 and
        // taking 2 away lands at most two doubles to either side, and the result stays finite.
        value = std::bit_cast<double>(power + next() % 5 - 2);
      } else {
        // Keeps the top 53 bits and divides by 2^53, which gives an exact value from 0 up to but
        // not including 1. The next line centres it on zero and scales it by 1e-30 to 1e29.
        const double unit = static_cast<double>(next() >> 11) / 9007199254740992.0;
        value = (unit - 0.5) * std::pow(10.0, static_cast<double>(next() % 60) - 30.0);
      }
      char buffer[64];
      const std::string forms[] = {
          std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr),
          std::string(
              buffer,
              std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr),
          std::string(
              buffer,
              std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17).ptr),
          std::string(buffer,
                      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr),
      };
      for (const std::string& form : forms) {
        // A whole number printed without a point is an integer to the parser; a point makes it a real.
        const std::string real = form.find_first_of(".eE") == std::string::npos ? form + ".0" : form;
        // Each printed number goes in unchanged and with its last digit one lower and one higher:
        // 0.5 also gives 0.4 and 0.6. The moved ones are often not the shortest text of a double,
        // so copying the digits would not do.
        for (int by : {0, -1, 1}) {
          if (text.size() > 1) text += ',';
          text += moveLastDigit(real, by);
        }
      }
    }
    text += ']';
    ASSERT_EQ(textOutcome(text), treeOutcome(text)) << text;
  }
}

TEST(ToolInputHashOfText, IsTheHashOfTheTextsValue) {
  const char* texts[] = {R"({})", R"({"b":1,"a":[true,null]})", R"([123456789012345680000,{"a":1,"a":2}])"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(toolInputHashOfText(text, "case"), toolInputHash(kit::json::parseStrict(text, "case")));
  }
  // Blanks and member order do not count: this is the value whose digest is also fixed in the test
  // of toolInputHash.
  EXPECT_EQ(toolInputHashOfText(R"( { "b" : 1 , "a" : [ true , null ] } )", "case"),
            "51705a2c9eb3e7e410a58f696a770c3ac3885a0cf43eb7fc88f5e47c11d4d30d");
  // The three failures arise at different points: an unclosed text, a string that is not valid
  // Unicode, and well-formed JSON whose integer has no exact double. The last must carry the
  // canonicalizer's own exception type.
  EXPECT_THROW(toolInputHashOfText("[1,", "case"), kit::FormatError);
  EXPECT_THROW(toolInputHashOfText(R"(["\ud800"])", "case"), kit::FormatError);
  EXPECT_THROW(toolInputHashOfText("[9007199254740993]", "case"), JsonCanonicalizationException);
}

TEST(ToolInputHash, IsTheSha256OfTheCanonicalBytes) {
  // Fixed digests, not computed ones, catch a change of the canonical form that both sides of a
  // comparison would share. This one is the SHA-256 of the two bytes {}.
  EXPECT_EQ(toolInputHash(Json::object()),
            "44136fa355b3678a1146ad16f7e8649e94fb4fc21fe77e8310c060f61caaff8a");
  const Json ab = Json{{"b", 1}, {"a", Json::array({true, nullptr})}};
  EXPECT_EQ(toolInputHash(ab), "51705a2c9eb3e7e410a58f696a770c3ac3885a0cf43eb7fc88f5e47c11d4d30d");
}

TEST(ToolInputHash, KeyOrderDoesNotMatterAndTwelveEqualsTwelvePointZero) {
  const Json one = Json::parse(R"({"mode":"deliver","size":{"w":12,"h":3.5}})");
  const Json other = Json::parse(R"({"size":{"h":3.5,"w":12.0},"mode":"deliver"})");
  // Makes sure that the parser kept 12 as an integer and 12.0 as a real. Without that difference
  // the equal hashes below would show nothing about numbers.
  ASSERT_EQ(one["size"]["w"].kind(), Json::Kind::integer);
  ASSERT_TRUE(other["size"]["w"].isReal());
  // Distinct values in kit::Json, one canonical number: the hash treats them as the same input.
  EXPECT_NE(kit::json::compact(one), kit::json::compact(other));
  EXPECT_EQ(toolInputHash(one), toolInputHash(other));
  // The counterpart: a width of 12.5 is another number and must change the hash.
  EXPECT_NE(toolInputHash(one),
            toolInputHash(Json::parse(R"({"mode":"deliver","size":{"w":12.5,"h":3.5}})")));
}

}  // namespace
}  // namespace talvaris
