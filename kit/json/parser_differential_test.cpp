// The parser against nlohmann-json, the library kit/json used before: the same values, the same refusals
// at the same bytes, and the same compact text; and round trips through the writer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/core/errors.h"
#include "kit/json/document.h"

namespace {

using kit::Json;
using Reference = nlohmann::ordered_json;

// Rebuilds the library's tree as a kit::Json, one call per nested value, so that both parsers'
// results can be compared with ==. The library stores non-negative integers as unsigned, so 12
// comes in through the uint64 case and must still equal the parser's own 12.
Json fromReference(const Reference& value) {
  switch (value.type()) {
    case Reference::value_t::null:
      return Json();
    case Reference::value_t::boolean:
      return Json(value.get<bool>());
    case Reference::value_t::number_integer:
      return Json(value.get<std::int64_t>());
    case Reference::value_t::number_unsigned:
      return Json(value.get<std::uint64_t>());
    case Reference::value_t::number_float:
      return Json(value.get<double>());
    case Reference::value_t::string:
      return Json(value.get_ref<const std::string&>());
    case Reference::value_t::array: {
      kit::JsonArrayBuilder out;
      for (const Reference& element : value) out.push(fromReference(element));
      return std::move(out).build();
    }
    case Reference::value_t::object: {
      kit::JsonObjectBuilder out;
      for (const auto& [key, member] : value.items()) out.set(key, fromReference(member));
      return out.build();
    }
    default:
      ADD_FAILURE() << "unexpected reference value";
      return Json();
  }
}

// The 1-based byte of a refusal, or 0 when the message names none.
std::size_t refusedAt(const std::string& message) {
  // The marker is 8 characters long, so the number starts at + 8, and stoul stops at the first
  // character after its digits.
  std::size_t at = message.find("at byte ");
  return at == std::string::npos ? 0 : std::stoul(message.substr(at + 8));
}

std::string nested(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonParserDifferential, AgreesWithTheFormerLibraryOnTrickyTexts) {
  struct Case {
    const char* name;
    std::string text;
  };
  // The integer edges step through the number kinds: up to 2^63 - 1 an integer, up to 2^64 - 1 an
  // unsigned one, from 2^64 a real. In the case of a long integer before a fault, the expected
  // byte counts in the text as given, so a position taken from the text widened with ".0" would be
  // two too high.
  const Case cases[] = {
      {"negative zero integer", "-0"},
      {"negative zero real", "[-0.0, 0.0, 0e0, -0e-0]"},
      {"largest exponent", "[1e308, -1.7976931348623157e308]"},
      {"smallest subnormal", "[5e-324, 4.9406564584124654e-324, 2.2250738585072014e-308]"},
      {"underflow to zero", "[1e-400, -1e-400]"},
      {"tenth and friends", "[0.1, 0.2, 0.30000000000000004, 1e21, 1e15, 1e16, 1e-5, 0.0001, 123456.789]"},
      {"2^53 and around", "[9007199254740992, 9007199254740993, -9007199254740993]"},
      {"int64 edges", "[9223372036854775807, -9223372036854775808]"},
      {"2^63", "9223372036854775808"},
      {"2^64 - 1", "18446744073709551615"},
      {"2^64", "18446744073709551616"},
      {"below int64", "-9223372036854775809"},
      {"long integer", "123456789012345678901234567890"},
      {"long integers among values",
       R"([{"a":188949885827745513472,"b":"123456789012345678901","c":-99999999999999999999},1e5,12,-0])"},
      {"long integer then a fault", "[123456789012345678901234567890, tru]"},
      {"exponent forms", "[1E2, 1e+2, 1.5e-3, 12.0, 2.50]"},
      {"escapes", R"(["\"\\\/\b\f\n\r\t", "\u0000\u001f\u007f", "\u00e9\u20ac"])"},
      {"surrogate pair", R"(["\ud83d\ude00", "\uD834\uDD1E"])"},
      {"raw non-ASCII", "[\"Łódź ✓ \xF0\x9F\x98\x80\"]"},
      {"member order and repeats", R"({"z": 1, "a": 2, "z": 3, "m": {"k": 1, "k": [2]}})"},
      {"whitespace", " \t\r\n{ \"a\" : [ 1 , 2 ] } \n"},
      {"byte order mark", "\xEF\xBB\xBF[1]"},
      {"empty containers", R"([[], {}, [{}], {"x": []}])"},
      {"deep at the limit", nested(512)},
      {"lone high surrogate", R"(["\uD800"])"},
      {"lone low surrogate", R"(["\uDC00"])"},
      {"high then non-low", R"(["\uD800\u0041"])"},
      {"bad escape", R"(["\x"])"},
      {"short unicode escape", R"(["\u12"])"},
      {"invalid UTF-8 continuation", "[\"\xC3\x28\"]"},
      {"overlong UTF-8", "[\"\xC0\xAF\"]"},
      {"UTF-8 surrogate", "[\"\xED\xA0\x80\"]"},
      {"UTF-8 beyond U+10FFFF", "[\"\xF4\x90\x80\x80\"]"},
      {"truncated UTF-8", "[\"\xE2\x82\"]"},
      {"control character", "[\"a\x01\"]"},
      {"leading zero", "[01]"},
      {"lone minus", "[-]"},
      {"dot without digits", "[1.]"},
      {"exponent without digits", "[1e]"},
      {"plus sign", "[+1]"},
      {"missing colon", R"({"a" 1})"},
      {"number as name", "{1: 2}"},
      {"trailing comma in object", R"({"a": 1,})"},
      {"missing comma", "[1 2]"},
      {"unclosed array", "[1, 2"},
      {"unclosed object", R"({"a": 1)"},
      {"empty", ""},
      {"only whitespace", "  "},
      {"two values", "1 2"},
      {"NaN", "[NaN]"},
      {"single quotes", "['a']"},
      {"overflow", "[1e999]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stays empty when parseStrict accepts the text; the checks below take an empty message to
    // mean acceptance.
    std::string ours;
    Json parsed;
    try {
      parsed = kit::json::parseStrict(c.text, "case");
    } catch (const kit::FormatError& e) {
      ours = e.what();
    }
    // The library's outcome picks the expectation: a value must match in content and in compact
    // text, a parse error must match in position, and a number overflow must match in wording.
    try {
      Reference reference = Reference::parse(c.text);
      // ASSERT leaves the whole test, so a disagreement about acceptance also ends the cases after
      // it, while a failed EXPECT lets them run.
      ASSERT_EQ(ours, "") << "refused what the former library accepts";
      EXPECT_EQ(parsed, fromReference(reference));
      EXPECT_EQ(kit::json::compact(parsed), reference.dump());
    } catch (const Reference::parse_error& e) {
      ASSERT_NE(ours, "") << "accepted what the former library refuses";
      // A message that names no byte counts as 0 here, so it fails against any real position.
      EXPECT_EQ(refusedAt(ours), e.byte) << ours;
    } catch (const Reference::out_of_range&) {
      // The library reports 1e999 as out_of_range rather than as a parse error, so there is no
      // byte to compare, only the message. Its "case" prefix is the name given to parseStrict.
      EXPECT_THAT(ours, ::testing::HasSubstr("case: invalid JSON: number overflow"));
    }
  }
}

TEST(JsonParserDifferential, RefusesNestingPastTheLimitAtItsBracket) {
  for (const std::string& text :
       {nested(513), "[" + nested(512) + "]", std::string(513, '{'), "{\"a\":" + nested(600) + "}"}) {
    // Cut short so that a failure does not print hundreds of brackets.
    SCOPED_TRACE(text.substr(0, 8));
    try {
      kit::json::parseStrict(text, "case");
      ADD_FAILURE() << "accepted";
    } catch (const kit::FormatError& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr("nested deeper than 512 levels"));
    }
  }
}

// A document with every kind of value, grown from a seed.
std::string variedDocument(int rows) {
  std::string out = "[";
  for (int i = 0; i < rows; ++i) {
    if (i > 0) out += ',';
    // The numbers change kind or sign from row to row: id is -50000 in row 0 and first positive in
    // row 7 (55433 - 50000 = 5433), and big is the int64 maximum in row 0 and unsigned from row 1
    // on. The name mixes raw UTF-8 with escapes, which the raw string literals pass to the parser
    // undecoded.
    out += R"({"id":)" + std::to_string(i * 7919 - 50000) + R"(,"ratio":)" + std::to_string(i) + ".125e-" +
           std::to_string(i % 30) + R"(,"name":"Część \"nr\" )" + std::to_string(i) +
           R"( \u00fc\ud83d\ude00\t","big":)" +
           std::to_string(9223372036854775807ull + static_cast<unsigned>(i)) + R"(,"points":[[1.5,-2.25],[)" +
           std::to_string(i) + R"(,0.1]],"flags":{"on":true,"off":false,"none":null}})";
  }
  return out + "]";
}

TEST(JsonRoundTrip, ParseWriteParseGivesTheSameValue) {
  const std::string texts[] = {variedDocument(300), R"({"a":{"b":{"c":[[],{},"",0,-0.0,1e-7]}}})",
                               "[1.7976931348623157e308,5e-324,18446744073709551615,-9223372036854775808]",
                               nested(512)};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 30));
    Json first = kit::json::parseStrict(text, "first");
    std::string compact = kit::json::compact(first);
    EXPECT_EQ(kit::json::parseStrict(compact, "compact"), first);
    // Writing must settle at once: the compact text, parsed and written again, has to come back
    // byte for byte.
    EXPECT_EQ(kit::json::compact(kit::json::parseStrict(compact, "again")), compact);
    EXPECT_EQ(kit::json::parseStrict(kit::json::pretty(first, 3), "pretty"), first);
    // The library reads our output too, so a mistake shared by our writer and parser does not
    // cancel itself out.
    EXPECT_EQ(fromReference(Reference::parse(compact)), first);
  }
}

// Compares bytes, not values, so member order, escapes and number spelling all count; the ordered
// variant of the library keeps members in document order. The default indent has to equal the
// library's 2, and indent 0 still breaks lines, unlike the compact form.
TEST(JsonRoundTrip, WritesWhatTheFormerLibraryWrites) {
  Json value = kit::json::parseStrict(variedDocument(50), "doc");
  Reference reference = Reference::parse(variedDocument(50));
  EXPECT_EQ(kit::json::compact(value), reference.dump());
  EXPECT_EQ(kit::json::pretty(value), reference.dump(2));
  EXPECT_EQ(kit::json::pretty(value, 0), reference.dump(0));
}

}  // namespace
