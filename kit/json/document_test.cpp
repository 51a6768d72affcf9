// Tests of strict JSON parsing, writing and copying.
#include "kit/json/document.h"
#include "kit/json/compact_size.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "kit/core/errors.h"
#include "kit/json/careful_parser.h"

namespace {

using kit::Json;
using namespace kit::json;
using ::testing::HasSubstr;
using ::testing::Not;

// Returns the error text so that a test can compare it whole. An accepted text gives "(no error)",
// which then fails the comparison readably. Only FormatError is caught; an exception of another
// type escapes and fails the test.
std::string parseMessage(std::string_view text) {
  try {
    parseStrict(text, "customer reply");
  } catch (const kit::FormatError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(JsonDocument, KeepsMemberOrderNumberKindsAndExactIntegers) {
  const std::string text = R"({"zeta":12,"alpha":12.0,"big":18446744073709551615,"neg":-9223372036854775808,)"
                           R"("name":"Łódź ✓"})";
  // Each number picks a different kind: 12 is an integer while 12.0 is a real,
  // 18446744073709551615 is the largest unsigned 64-bit value and does not fit a signed one, and
  // -9223372036854775808 is the smallest signed one.
  Json value = parseStrict(text, "reply");
  EXPECT_EQ(value["zeta"].kind(), Json::Kind::integer);
  EXPECT_TRUE(value["alpha"].isReal());
  EXPECT_EQ(value["big"].asUint(), 18446744073709551615u);
  // Byte equality covers what the checks above do not: member order, the ".0" kept on 12.0, and
  // non-ASCII letters written without escapes.
  EXPECT_EQ(compact(value), text);
}

TEST(JsonDocument, MarksRealsWhoseLiteralHasMoreDigitsThanADouble) {
  // Digit runs inside texts neither count as reals nor shift the places of the reals after them.
  const std::string text =
      R"({"id":"1234567890123456789.5","short":12.50,"fifteen":1234567890.12345,"sixteen":1234567890.123456,)"
      R"("tenth":0.10000000000000001,"zeros":100000000000000000000.0,"whole":12345678901234567,)"
      R"("huge":123456789012345678901234,"exp":1.2345678901234567e2,"list":[0.5,"x\"1234567890123456.5",)"
      R"(7.25,9876543210.9876543]})";
  struct Case {
    const char* key;
    bool exact;
  };
  // The line runs between fifteen and sixteen significant digits. Trailing zeros do not count, so
  // "zeros" stays exact despite its length. "whole" has seventeen digits but fits a 64-bit
  // integer, whereas "huge" does not fit, becomes a real and loses digits.
  const Case cases[] = {
      {"short", true}, {"fifteen", true}, {"sixteen", false}, {"tenth", false},
      {"zeros", true}, {"whole", true},   {"huge", false},    {"exp", false},
  };
  // Both parsers go through the same table, so a change to how one of them marks digits has to be
  // matched in the other.
  for (const Json& value : {parseStrict(text, "reply"), detail::parseCarefully(text, "reply")}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.key);
      EXPECT_EQ(value[c.key].hasExactDigits(), c.exact);
    }
    // Element 1 is the text with an escaped quote and a long digit run. If its digits were counted
    // as a real, the marks of 7.25 and of the seventeen-digit number after it would land on the
    // wrong elements.
    EXPECT_TRUE(value["list"][0].hasExactDigits());
    EXPECT_TRUE(value["list"][2].hasExactDigits());
    EXPECT_FALSE(value["list"][3].hasExactDigits());
    // The mark changes neither the value nor its text.
    EXPECT_EQ(value["sixteen"], Json(1234567890.123456));
  }
  // A value made from a double has no literal whose digits could have been lost.
  EXPECT_TRUE(Json(0.1).hasExactDigits());
  // Sixteen digits alone in a short document, in no run longer than themselves.
  EXPECT_FALSE(parseStrict(R"({"v":1234567890123456e0})", "reply")["v"].hasExactDigits());
  // The exponent e0 makes these reals, since a plain integer of this size would be exact anyway.
  // Fifteen digits pass where sixteen fail.
  EXPECT_TRUE(parseStrict(R"({"v":123456789012345e0})", "reply")["v"].hasExactDigits());
}

TEST(JsonDocument, ParseErrorsBecomeFormatErrorsWithContextAndPosition) {
  struct Case {
    const char* name;
    std::string text;
    const char* expected;
  };
  // The position is the byte where the text stops being valid: in "[1,]" the bracket at byte 4,
  // not the comma. An unterminated string of four bytes reports byte 5, one past its end. Number
  // overflow carries no position.
  const Case cases[] = {
      {"empty", "", "customer reply: invalid JSON at byte 1: "},
      {"trailing comma", "[1,]", "customer reply: invalid JSON at byte 4: "},
      {"bad literal", "[tru]", "customer reply: invalid JSON at byte 5: "},
      {"trailing content", "{} x", "customer reply: invalid JSON at byte 4: "},
      {"unterminated string", "\"abc", "customer reply: invalid JSON at byte 5: "},
      {"comment", "[1] // note", "customer reply: invalid JSON at byte 5: "},
      {"invalid UTF-8", "\"\xC3\x28\"", "customer reply: invalid JSON at byte 3: "},
      {"lone surrogate", R"("\uD800")", "customer reply: invalid JSON at byte 8: "},
      {"number overflow", "[1e999]", "customer reply: invalid JSON: number overflow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string message = parseMessage(c.text);
    EXPECT_THAT(message, HasSubstr(c.expected));
    EXPECT_THAT(message, Not(HasSubstr("json.exception")));
  }
}

TEST(JsonDocument, ADefaultViewIsAnEmptyText) {
  // A view without data (as a defaulted std::string_view has) is refused like "", never read.
  EXPECT_FALSE(kit::json::tryParse(std::string_view()).has_value());
  EXPECT_THAT(parseMessage(std::string()), HasSubstr("invalid JSON at byte 1"));
}

TEST(JsonDocument, ParseErrorsQuoteOnlyAFewBytesOfTheText) {
  // The raw control byte after the long run is what makes the text invalid, so the error arises
  // with 100000 bytes already read in the same string.
  std::string longString = "[\"" + std::string(100000, 'q') + "\x01\"]";
  std::string message = parseMessage(longString);
  EXPECT_THAT(message, HasSubstr("last read: '\"qqqqqqqqqqqqqqq...'"));
  EXPECT_LT(message.size(), 200u);

  // The exponent makes the number overflow, the other road by which a huge token could end up in a
  // message.
  std::string longNumber = "[1" + std::string(100000, '0') + "e999]";
  EXPECT_LT(parseMessage(longNumber).size(), 200u);
}

TEST(JsonDocument, RefusesNestingBeyondTheLimit) {
  auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_NO_THROW(parseStrict(nested(kMaxDepth), "reply"));
  // The position is that of the first bracket too many: with 513 opening brackets, byte 513.
  EXPECT_EQ(parseMessage(nested(kMaxDepth + 1)),
            "customer reply: invalid JSON at byte 513: nested deeper than 512 levels");
  EXPECT_THAT(parseMessage(nested(100000)), HasSubstr("nested deeper than 512 levels"));

  // Brackets inside strings, escaped quotes included, are text.
  std::string inText = "[\"\\\"" + std::string(2000, '[') + "\"]";
  // The escaped quote becomes one byte, followed by 2000 brackets, hence 2001. Counting those
  // brackets as nesting would pass the limit of 512 and refuse the text.
  EXPECT_EQ(parseStrict(inText, "reply")[0].asString().size(), 2001u);
}

TEST(JsonDocument, WritesPrettyAndCompactText) {
  Json value = Json::parse(R"({"b": [1, 2.5], "a": {"c": null}, "e": {}})");
  EXPECT_EQ(compact(value), R"({"b":[1,2.5],"a":{"c":null},"e":{}})");
  EXPECT_EQ(pretty(value),
            "{\n"
            "  \"b\": [\n"
            "    1,\n"
            "    2.5\n"
            "  ],\n"
            "  \"a\": {\n"
            "    \"c\": null\n"
            "  },\n"
            "  \"e\": {}\n"
            "}");
  EXPECT_EQ(pretty(Json::array({1}), 4), "[\n    1\n]");
  EXPECT_THROW(pretty(value, -1), kit::ArgumentError);
}

TEST(JsonDocument, WrittenTextReadsBackAsTheSameValue) {
  const char* texts[] = {
      R"({"b":[1,2.5],"a":{"c":null},"e":{},"t":true})",
      R"([0,-0,-0.0,1e-7,1.5e300,123456789012345678901234,18446744073709551615,-9223372036854775808])",
      R"("\u0000\u001f\"\\\/\u007f\u2028\ud83d\ude00\u00e9")",
      R"({"a":1,"a":2,"":[[],[{}]]})",
      "\xEF\xBB\xBF[\"\xC5\x81\xC3\xB3\x64\xC5\xBA\"]",
      "  \n\t 123 ",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const Json value = parseStrict(text, "case");
    const std::string written = compact(value);
    // Equality compares kinds before values, so a real written without its point or exponent would
    // read back as an integer and fail here.
    EXPECT_EQ(parseStrict(written, "compact"), value);
    // Compared with the first written text, not the source, because whitespace, escapes and
    // repeated names need not survive the first writing.
    EXPECT_EQ(compact(parseStrict(written, "compact")), written);
    for (int indent : {0, 1, 2, 8}) EXPECT_EQ(parseStrict(pretty(value, indent), "pretty"), value);
  }
}

TEST(JsonDocument, WritingRefusesInvalidUtf8InsteadOfAlteringIt) {
  // Built directly because parseStrict would refuse the byte; constructing a text copies its bytes
  // unchecked. The nested braces make an object, as the inner pair starts with a string.
  Json value = {{"name", std::string("Nowak\xFF")}};
  EXPECT_THROW(compact(value), kit::FormatError);
  EXPECT_THROW(pretty(value), kit::FormatError);
}

TEST(JsonDocument, DeepCopyIsIndependentOfTheOriginal) {
  Json original = Json::parse(R"({"address": {"lines": ["a", "b"]}})");
  Json copy = deepCopy(original);
  // Values are immutable: a changed copy is built from the old one and leaves it as it was.
  Json lines = kit::JsonArrayBuilder().push("changed").push(copy["address"]["lines"][1]).build();
  // Changes are rebuilt from the inside out: lines, then address, then the root. Setting an
  // existing name keeps its place and a new one goes last, which gives the order expected below.
  Json address = kit::JsonObjectBuilder(copy["address"]).set("lines", lines).set("zip", "00-001").build();
  copy = kit::JsonObjectBuilder(copy).set("address", address).build();
  EXPECT_EQ(compact(copy), R"({"address":{"lines":["changed","b"],"zip":"00-001"}})");
  EXPECT_EQ(compact(original), R"({"address":{"lines":["a","b"]}})");
}

// The counted size is the written text's, escapes, replaced bytes and numbers included, with the special
// bytes before, inside and after each run of eight plain ones.
TEST(JsonDocument, CountsTheCompactTextWithoutWritingIt) {
  // Thirty-seven is four runs of eight and five bytes over, so the remainder is counted too.
  const std::string plain(37, 'a');
  std::vector<Json> values = {Json(),
                              Json(true),
                              Json(-12),
                              Json(2.5e-7),
                              Json(std::numeric_limits<std::uint64_t>::max()),
                              Json::array({1, Json::object({{"k", "v"}}), Json::array()})};
  for (const std::string& special :
       std::vector<std::string>{"\"", "\\", "\n", std::string(1, '\x01'), "\x7f", "\xc3\xb3", "\xff",
                                "\xe2\x82", std::string(1, '\0')}) {
    // Offset 7 is the last byte of the first run, 8 the first of the second, and 37 puts the
    // special bytes right before the closing quote.
    for (std::size_t at : {0u, 7u, 8u, 9u, 16u, 37u})
      values.push_back(Json::object({{"text", plain.substr(0, at) + special + plain.substr(at)}}));
  }
  // The real writer is the reference, in its replacing form because compact would throw on the
  // ill-formed texts.
  for (const Json& value : values)
    EXPECT_EQ(compactSizeReplacingInvalidUtf8(value), compactReplacingInvalidUtf8(value).size())
        << compactReplacingInvalidUtf8(value);
  // The fast path still escapes what it must.
  EXPECT_EQ(compact(Json(plain + "\"" + plain)), "\"" + plain + "\\\"" + plain + "\"");
}

}  // namespace
