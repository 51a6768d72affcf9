// The parser of large texts against the careful parser: the same values and marks where it takes a text,
// a refusal wherever the careful one refuses; and through parseStrict, large texts read with it, their
// faults named as before and their values kept alive past the rest of their tree.
#include "kit/json/direct_parser.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kit/core/errors.h"
#include "kit/json/careful_parser.h"
#include "kit/json/document.h"
#include "kit/json/json_nodes.h"
#include "kit/json/shortest_decimal.h"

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

// The double std::from_chars reads from a literal (the standard's correctly rounded reading), as bits.
std::uint64_t bitsOfLiteral(const std::string& literal) {
  double d = 0;
  const auto [ptr, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), d);
  EXPECT_TRUE(ec == std::errc() && ptr == literal.data() + literal.size()) << literal;
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

// The value the direct parser reads from one literal.
Json readDirectly(const std::string& literal) {
  const std::optional<Json> parsed = kit::json::detail::parseDirectly("[" + literal + "]");
  if (!parsed) {
    ADD_FAILURE() << "refused " << literal;
    return Json();
  }
  return (*parsed)[0];
}

TEST(JsonDirectParser, ReadsEachNumberAsItsKindWithTheNearestDouble) {
  struct Case {
    const char* literal;
    Json::Kind kind;
    bool exact;  // hasExactDigits
  };
  const Case cases[] = {
      {"180.17933438838418", Json::Kind::real, false},  // 17 digits above 2^53
      {"5.314007638655767", Json::Kind::real, false},   // 16 digits below 2^53
      {"9007199254740993.0", Json::Kind::real, false},  // a tie between two doubles: to even
      {"9007199254740993e0", Json::Kind::real, false},
      {"9007199254740995e0", Json::Kind::real, false},
      {"1152921504606847104e0", Json::Kind::real, false},  // halfway in a 64-bit significand
      {"1152921504606847105e-3", Json::Kind::real, false},
      {"1234567890123456785e-1", Json::Kind::real, false},  // 19 digits below 2^63
      {"9999999999999999999e-3", Json::Kind::real, false},  // 19 digits above 2^63
      {"0.000000000000000000012345678901234567", Json::Kind::real, false},
      {"0.00000000000000000001", Json::Kind::real, true},
      {"1.00000000000000000000", Json::Kind::real, true},  // more digits than held, all zeros
      {"1234567890123456e-5", Json::Kind::real, false},
      {"1234567890123450e-5", Json::Kind::real, true},  // a trailing zero: 15 significant digits
      {"123456789012345600.0", Json::Kind::real, false},
      {"1234567890123450000.0", Json::Kind::real, true},
      {"123456789012345000000", Json::Kind::real, true},  // beyond 64 bits
      {"0.30000000000000004", Json::Kind::real, false},
      {"1.7976931348623157e308", Json::Kind::real, false},
      {"5e-324", Json::Kind::real, true},
      {"1e21", Json::Kind::real, true},
      {"1.0", Json::Kind::real, true},
      {"-0.0", Json::Kind::real, true},
      {"0e0", Json::Kind::real, true},
      {"0.1e1", Json::Kind::real, true},
      {"8.5e-23", Json::Kind::real, true},  // a power of ten beyond 10^22
      {"-0", Json::Kind::integer, true},
      {"100", Json::Kind::integer, true},
      {"999999999999999999", Json::Kind::integer, true},  // 18 digits
      {"-999999999999999999", Json::Kind::integer, true},
      {"-9223372036854775808", Json::Kind::integer, true},  // 19 digits: the shared reader
      {"9999999999999999999", Json::Kind::unsignedInteger, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.literal);
    const Json value = readDirectly(c.literal);
    EXPECT_EQ(value.kind(), c.kind);
    EXPECT_EQ(value.hasExactDigits(), c.exact);
    EXPECT_EQ(value, kit::json::detail::parseCarefully(std::string("[") + c.literal + "]", "case")[0]);
    if (c.kind == Json::Kind::real) {
      const double d = value.asDouble();
      std::uint64_t bits;
      std::memcpy(&bits, &d, sizeof bits);
      EXPECT_EQ(bits, bitsOfLiteral(c.literal));
    } else if (c.kind == Json::Kind::integer) {
      std::int64_t i = 0;
      std::from_chars(c.literal, c.literal + std::strlen(c.literal), i);
      EXPECT_EQ(value.asInt(), i);
    }
  }
}

// `count` random digits, the first not zero.
std::string randomDigits(std::mt19937_64& random, int count) {
  std::string digits = std::to_string(random() % 9 + 1);
  while (static_cast<int>(digits.size()) < count) digits += static_cast<char>('0' + random() % 10);
  return digits;
}

// The literals as one array's text.
std::string arrayText(const std::vector<std::string>& literals) {
  std::string text = "[";
  for (const std::string& literal : literals) text += literal + ",";
  text.back() = ']';
  return text;
}

// Literals of 16 to 19 digits with the point anywhere and exponents up to 22, as coordinates and measures
// are written, and the neighbours of doubles' halfway points: every one reads as std::from_chars reads it.
TEST(JsonDirectParser, ReadsLongLiteralsAsTheStandardReaderDoes) {
  std::mt19937_64 random(93);
  std::vector<std::string> literals;
  for (int i = 0; i < 200000; ++i) {
    const int digits = 16 + static_cast<int>(random() % 4);
    const std::string mantissa = randomDigits(random, digits);
    const int point = static_cast<int>(random() % (digits + 1));
    std::string literal = (random() & 1) ? "-" : "";
    if (point == 0) {
      literal += "0." + mantissa;
    } else if (point == digits) {
      literal += mantissa;
    } else {
      literal += mantissa.substr(0, point) + "." + mantissa.substr(point);
    }
    if (random() % 3 == 0) literal += "e" + std::to_string(static_cast<int>(random() % 45) - 22);
    if (point == digits && literal.find('e') == std::string::npos) literal += ".0";
    literals.push_back(literal);
  }
  // Halfway between two doubles above 2^60, and one away on either side.
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t below = (std::uint64_t{1} << 60) + (random() % (std::uint64_t{1} << 59)) * 256;
    for (const std::uint64_t m : {below + 127, below + 128, below + 129})
      literals.push_back(std::to_string(m) + "e0");
  }
  const std::optional<Json> parsed = kit::json::detail::parseDirectly(arrayText(literals));
  ASSERT_TRUE(parsed.has_value());
  ASSERT_EQ(parsed->size(), literals.size());
  int failures = 0;
  for (std::size_t i = 0; i < literals.size(); ++i) {
    const std::string& literal = literals[i];
    const double d = (*parsed)[i].asDouble();
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    if (bits != bitsOfLiteral(literal) && ++failures <= 10) ADD_FAILURE() << "misread " << literal;
  }
  EXPECT_EQ(failures, 0);
}

// A real's text written from the digits its literal left (see writeShortestDecimal of a Json) and from
// its double alone.
std::string writtenFrom(const Json& value, const kit::json::DecimalLayout& layout) {
  char room[kit::json::kDecimalRoom];
  return std::string(room, kit::json::writeShortestDecimal(room, value, layout));
}
std::string writtenFrom(double value, const kit::json::DecimalLayout& layout) {
  char room[kit::json::kDecimalRoom];
  return std::string(room, kit::json::writeShortestDecimal(room, value, layout));
}

// Each literal, read by the direct parser, written in both layouts from what its value kept as from its
// double alone.
void expectWrittenAsTheirDoubles(const std::vector<std::string>& literals) {
  const std::optional<Json> parsed = kit::json::detail::parseDirectly(arrayText(literals));
  ASSERT_TRUE(parsed.has_value());
  int failures = 0;
  for (std::size_t i = 0; i < literals.size(); ++i) {
    const Json& value = (*parsed)[i];
    for (const auto* layout : {&kit::json::kJsonDecimalLayout, &kit::json::kEcmaScriptDecimalLayout}) {
      if (writtenFrom(value, *layout) != writtenFrom(value.asDouble(), *layout) && ++failures <= 10)
        ADD_FAILURE() << "wrote " << literals[i] << " as " << writtenFrom(value, *layout);
    }
  }
  EXPECT_EQ(failures, 0);
}

// Literals of at most 17 significant digits of a normal double keep their digit count (less trailing
// zeros) and their point; every other real keeps none. Either way the text written is the double's
// shortest.
TEST(JsonDirectParser, KeepsTheDigitsOfShortLiteralsWhichAreTheShortest) {
  struct Case {
    const char* literal;
    int count;  // 0: none kept
    int point;
  };
  const Case cases[] = {
      {"117.625", 6, 3},
      {"-117.625", 6, 3},
      {"1.0", 1, 1},
      {"1.2500", 3, 1},
      {"0.00125", 3, -2},
      {"1e21", 1, 22},
      {"12.5e-30", 3, -28},
      {"123456789012345e0", 15, 15},
      {"123456789012345.0", 15, 15},  // 16 digits written, 15 significant
      {"1.2345678901234500e-3", 15, -2},
      {"1.79769313486231e308", 15, 309},
      {"0.1000000000000001", 16, 0},   // 16 digits: the count and point name a grid only
      {"0.10000000000000001", 17, 0},  // 17 digits, shortest "0.1"
      {"0.30000000000000004", 17, 0},
      {"0.30000000000000005", 17, 0},  // the same double, whose shortest end in 4
      {"1.7976931348623157e308", 17, 309},
      {"1.797693134862315e308", 16, 309},
      {"123456789012345678", 0, 0},    // an integer
      {"0.123456789012345678", 0, 0},  // 18 digits
      {"2.2250738585072e-308", 0, 0},  // 14 digits below the least normal double
      {"5e-324", 0, 0},
      {"4e-324", 0, 0},  // reads as 5e-324
      {"0.0", 0, 0},
      {"-0.0", 0, 0},
      {"100", 0, 0},
      {"1e-400", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.literal);
    const std::optional<Json> parsed = kit::json::detail::parseDirectly(std::string("[") + c.literal + "]");
    if (!parsed) {
      EXPECT_EQ(c.count, 0);
      continue;
    }
    const Json& value = (*parsed)[0];
    int count = 0;
    int point = 0;
    EXPECT_EQ(kit::JsonAccess::keptDigits(value, count, point), c.count != 0);
    if (c.count != 0) {
      EXPECT_EQ(count, c.count);
      EXPECT_EQ(point, c.point);
    }
    for (const auto* layout : {&kit::json::kJsonDecimalLayout, &kit::json::kEcmaScriptDecimalLayout})
      EXPECT_EQ(writtenFrom(value, *layout), writtenFrom(value.asDouble(), *layout));
  }
  // Literals of 1 to 15 digits, the point anywhere, with and without exponents and trailing zeros.
  std::mt19937_64 random(9315);
  std::vector<std::string> literals;
  for (int i = 0; i < 200000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 15);
    const std::string mantissa = randomDigits(random, digits);
    const int point = static_cast<int>(random() % (digits + 1));
    std::string literal = (random() & 1) ? "-" : "";
    literal += point == 0 ? "0." + mantissa : mantissa.substr(0, point) + "." + mantissa.substr(point);
    if (literal.back() == '.') literal += std::string(random() % 3, '0') + "0";
    if (random() % 3 == 0) literal += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
    literals.push_back(literal);
  }
  expectWrittenAsTheirDoubles(literals);
}

// Literals of 16 and 17 digits name the grid their double's shortest digits are first looked for on; the
// text written is the double's shortest whether they are those digits, longer ones or none that fit.
TEST(JsonDirectParser, WritesLongLiteralsAsTheShortestDigitsOfTheirDouble) {
  std::vector<std::string> literals = {"0.30000000000000005",       "9.999999999999999e22",
                                       "1.0000000000000001e23",     "9007199254740993.0",
                                       "9007199254740995.0",        "4503599627370497.5",
                                       "2.2250738585072014e-308",   "2.2250738585072009e-308",
                                       "4.9406564584124654e-324",   "1.7976931348623157e308",
                                       "123456789012345.67",        "0.000001234567890123456",
                                       "1234567890123456.7e-30",    "999999999999999868928.0",
                                       "99999999999999991611392.0", "1.0000000000000002",
                                       "0.9999999999999999",        "1.4999999999999999",
                                       "1.0000076293945312",  // 1 + 2^-17, halfway between it and ...313
                                       "0.1000000000000000055511",  "5e-1",
                                       "1152921504606846976.0"};
  std::mt19937_64 random(1631);
  const auto shortest = [](double d) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, d, std::chars_format::scientific).ptr);
  };
  for (int i = 0; i < 200000; ++i) {
    // Any finite double; coordinates as drawings write them; powers of two and their neighbours.
    std::uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (std::isfinite(d)) literals.push_back(shortest(d));
    // Fewer significant bits: some lie halfway between two decimals of their shortest length.
    bits &= ~((std::uint64_t{1} << (random() % 53)) - 1);
    std::memcpy(&d, &bits, sizeof d);
    if (std::isfinite(d)) literals.push_back(shortest(d));
    literals.push_back(shortest(static_cast<double>(random() >> 11) / 9007199254740992.0 * 2000.0 - 1000.0));
    const double power = std::ldexp(1.0, static_cast<int>(random() % 2000) - 1000);
    literals.push_back(shortest(random() & 1 ? power : std::nextafter(power, random() & 2 ? 0.0 : 1e300)));
    // Digits that need not be the shortest.
    const int digits = 16 + static_cast<int>(random() % 2);
    const std::string mantissa = randomDigits(random, digits);
    const int point = static_cast<int>(random() % digits) + 1;
    std::string literal = mantissa.substr(0, point) + "." + mantissa.substr(point) + "0";
    literal += "e" + std::to_string(static_cast<int>(random() % 60) - 40);
    literals.push_back(literal);
  }
  expectWrittenAsTheirDoubles(literals);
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
  Json last;  // from the document's last block, one of the large ones
  {
    const Json parsed = kit::json::parseStrict(largeDocument(), "drawing");
    kept = parsed["parts"][1234];
    name = parsed["parts"][7]["name"];
    last = parsed["parts"].elements().back();
  }
  EXPECT_EQ(last["meta"], Json({{"z", 2}}));
  EXPECT_EQ(last["at"].size(), 2u);
  EXPECT_EQ(kept["id"], Json(1234));
  EXPECT_EQ(kept["at"], Json::array({Json(1234 * 0.25), Json(-(1234 % 97))}));
  EXPECT_EQ(kept["meta"], Json({{"z", 2}}));
  EXPECT_EQ(name, Json("Część \"A\" 7"));
}

}  // namespace
