// The parser of large texts against the careful parser: the same values and marks where it takes a text,
// a refusal wherever the careful one refuses; and through parseStrict, large texts read with it, their
// faults named as before and their values kept alive past the rest of their tree.
#include "kit/json/direct_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/core/errors.h"
#include "kit/json/careful_parser.h"
#include "kit/json/document.h"

namespace {

using kit::Json;

// Equal values whose reals carry the same exactness marks.
void expectSameTree(const Json& a, const Json& b) {
  ASSERT_EQ(a, b);
  ASSERT_EQ(a.hasExactDigits(), b.hasExactDigits());
  for (std::size_t i = 0; i < a.elements().size(); ++i) expectSameTree(a.elements()[i], b.elements()[i]);
  for (std::size_t i = 0; i < a.members().size(); ++i) {
    ASSERT_EQ(a.members()[i].key, b.members()[i].key);
    expectSameTree(a.members()[i].value, b.members()[i].value);
  }
}

std::string directNested(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonDirectParser, TakesWhatTheCarefulParserTakesAndBuildsTheSameValue) {
  struct Case {
    const char* name;
    std::string text;
    bool direct;  // whether the direct parser takes it (else the careful parser decides)
  };
  const Case cases[] = {
      {"scalars", R"([true, false, null, 0, -0, 12, -7, 0.5, -0.0, 1E2, 1e+2, 1.5e-3, 2.50])", true},
      {"int64 edges and beyond",
       "[9223372036854775807, -9223372036854775808, 9223372036854775808, "
       "18446744073709551615, 18446744073709551616, -9223372036854775809]",
       true},
      {"long reals marked",
       R"([1234567890.12345, 1234567890.123456, 0.10000000000000001, 100000000000000000000.0,
        1.2345678901234567e2, 123456789012345678901234])",
       true},
      {"escapes", R"(["\"\\\/\b\f\n\r\t", "\u0000\u001f\u007f", "\u00e9\u20ac", "\ud83d\ude00 tail"])", true},
      {"raw non-ASCII", "[\"Łódź ✓ \xF0\x9F\x98\x80\", \"plain text longer than fourteen\"]", true},
      {"names with escapes and repeats",
       R"({"z": 1, "a\u0142": 2, "z": 3, "m": {"k\n": 1, "k\n": [2], "x": {"\"q\"": null}}, "a\u0142b": 4})",
       true},
      {"whitespace and byte order mark", "\xEF\xBB\xBF \t\r\n{ \"a\" : [ 1 , 2 ] } \n", true},
      {"empty containers", R"([[], {}, [{}], {"x": []}, ""])", true},
      {"a large object",
       [] {
         std::string text = "{";
         for (int i = 0; i < 40; ++i)
           text += (i ? ",\"" : "\"") + std::to_string(i % 37) + "\":" + std::to_string(i);
         return text + "}";
       }(),
       true},
      {"deep at the limit", directNested(512), true},
      {"underflow to zero", "[1e-400, -1e-400]", false},
      {"past the depth limit", directNested(513), false},
      {"lone high surrogate", R"(["\uD800"])", false},
      {"lone low surrogate", R"(["\uDC00"])", false},
      {"high then non-low", R"(["\uD800\u0041"])", false},
      {"bad escape", R"(["\x"])", false},
      {"short unicode escape", R"(["\u12"])", false},
      {"invalid UTF-8 continuation", "[\"\xC3\x28\"]", false},
      {"overlong UTF-8", "[\"\xC0\xAF\"]", false},
      {"UTF-8 surrogate", "[\"\xED\xA0\x80\"]", false},
      {"truncated UTF-8 at the end", "[\"\xE2\x82", false},
      {"control character", "[\"a\x01\"]", false},
      {"control character after an escape", "[\"\\n\x01\"]", false},
      {"leading zero", "[01]", false},
      {"lone minus", "[-]", false},
      {"dot without digits", "[1.]", false},
      {"exponent without digits", "[1e]", false},
      {"plus sign", "[+1]", false},
      {"missing colon", R"({"a" 1})", false},
      {"number as name", "{1: 2}", false},
      {"trailing comma", "[1,]", false},
      {"missing comma", "[1 2]", false},
      {"unclosed array", "[1, 2", false},
      {"unclosed string", "[\"abc", false},
      {"unclosed object", R"({"a": 1)", false},
      {"empty", "", false},
      {"two values", "1 2", false},
      {"short literal", "[tru]", false},
      {"overflow", "[1e999]", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Json> direct = kit::json::detail::parseDirectly(c.text);
    EXPECT_EQ(direct.has_value(), c.direct);
    std::optional<Json> careful;
    try {
      careful = kit::json::detail::parseCarefully(c.text, "case");
    } catch (const kit::FormatError&) {
    }
    if (direct) {
      ASSERT_TRUE(careful.has_value()) << "took what the careful parser refuses";
      expectSameTree(*direct, *careful);
    }
  }
}

// A document past the size (4 MiB) from which parseStrict reads it directly: parts with coordinates, names
// with escapes and long reals, `fault` put in before the end.
std::string largeDocument(const std::string& fault = {}) {
  std::string text = R"({"parts":[)";
  for (int part = 0; text.size() < (std::size_t{9} << 19); ++part) {
    if (part > 0) text += ',';
    text += R"({"id":)" + std::to_string(part) + R"(,"name":"Część \"A\" )" + std::to_string(part) +
            R"(","scale":1234567890.123456,"at":[)" + std::to_string(part * 0.25) + ",-" +
            std::to_string(part % 97) + R"(],"meta":{"z":1,"z":2}})";
  }
  return text + fault + "]}";
}

TEST(JsonDirectParser, LargeTextsReadAsTheCarefulParserReadsThem) {
  const std::string text = largeDocument();
  const Json parsed = kit::json::parseStrict(text, "drawing");
  EXPECT_EQ(parsed, kit::json::detail::parseCarefully(text, "drawing"));
  EXPECT_FALSE(parsed["parts"][3]["scale"].hasExactDigits());
  EXPECT_TRUE(parsed["parts"][3]["at"][0].hasExactDigits());
  // A value the direct parser does not take is still read, by the careful parser.
  const std::string underflow = largeDocument(",1e-400");
  EXPECT_EQ(kit::json::parseStrict(underflow, "drawing")["parts"].elements().back(), Json(0.0));
  // A fault is named where it is, as for any text.
  const std::string broken = largeDocument(",{\"a\" 1}");
  try {
    kit::json::parseStrict(broken, "drawing");
    ADD_FAILURE() << "a broken text was taken";
  } catch (const kit::FormatError& e) {
    const std::string expected = "drawing: invalid JSON at byte " + std::to_string(broken.size() - 3) + ": ";
    EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected) << e.what();
  }
}

TEST(JsonDirectParser, AValueKeptFromALargeTreeOutlivesTheRest) {
  Json kept;
  Json name;
  {
    const Json parsed = kit::json::parseStrict(largeDocument(), "drawing");
    kept = parsed["parts"][1234];
    name = parsed["parts"][7]["name"];
  }
  EXPECT_EQ(kept["id"], Json(1234));
  EXPECT_EQ(kept["at"], Json::array({Json(1234 * 0.25), Json(-(1234 % 97))}));
  EXPECT_EQ(kept["meta"], Json({{"z", 2}}));
  EXPECT_EQ(name, Json("Część \"A\" 7"));
}

}  // namespace
