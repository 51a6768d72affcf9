// Tests of the strict JSON readers: values, refusals and their messages.
#include "kit/json/readers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <stdexcept>
#include <vector>

#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/json/member_readers.h"

namespace {

using kit::Json;
using namespace kit::json;
using ::testing::HasSubstr;

// Runs the readers on small JSON values and checks both what they return and how they refuse. A
// refusal is turned into text so it can be compared: messageOf gives the message of a
// kit::FormatError, and refusalOf gives the "key:rule" text that kNaming throws through the
// caller-worded readers. Many tests are tables of cases walked in one loop, where SCOPED_TRACE
// names the failing row. The shared tables and helpers hold no changing state; the static counters
// of MoveCounted do, so the test that reads them sets them to zero first.
enum class Status { open, done };
// enumByWire walks this table in order and returns the first entry whose text equals the member,
// so "done" gives Status::done. A text with no row here, such as "archived" in the refusal table,
// ends in the unknown-value message.
constexpr WireName<Status> kStatuses[] = {{"open", Status::open}, {"done", Status::done}};

// Catches kit::FormatError alone, so an exception of an unrelated type leaves the helper and fails
// the test instead of passing for a refusal. A read that throws nothing gives "(no error)", which
// matches no expected message, so a reader that accepts a bad value shows up as a plain text
// mismatch.
std::string messageOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const kit::FormatError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(JsonReaders, ReadEveryKindOfMember) {
  // One row holds a member of each kind, with values picked for a rule: the UUID is in upper case
  // to show the change to lower case, "rating" is an integer that is read as a double, and "since"
  // is 29 February of a leap year.
  Json row = Json::parse(R"({
    "id": "8F14E45F-CEEA-467F-A0E6-2F7B1C1E2B3A", "name": "Nowak", "email": null,
    "active": true, "visits": 12, "balance": -3.5, "rating": 4, "status": "done",
    "since": "2024-02-29", "address": {"city": "Kraków"}
  })");
  const char* ctx = "customer row";
  EXPECT_EQ(requiredUuid(row, "id", ctx), "8f14e45f-ceea-467f-a0e6-2f7b1c1e2b3a");
  EXPECT_EQ(requiredText(row, "name", ctx), "Nowak");
  EXPECT_EQ(requiredNonEmptyText(row, "name", ctx), "Nowak");
  EXPECT_EQ(optionalText(row, "name", ctx), "Nowak");
  EXPECT_TRUE(requiredBool(row, "active", ctx));
  EXPECT_EQ(optionalBool(row, "active", ctx), true);
  EXPECT_EQ(requiredInt(row, "visits", ctx, 0, 1000), 12);
  EXPECT_EQ(optionalInt(row, "visits", ctx), 12);
  EXPECT_DOUBLE_EQ(requiredNumber(row, "balance", ctx), -3.5);
  EXPECT_DOUBLE_EQ(requiredNumber(row, "rating", ctx), 4.0);
  EXPECT_EQ(enumByWire(row, "status", ctx, kStatuses), Status::done);
  EXPECT_EQ(requiredDate(row, "since", ctx), (CivilDate{2024, 2, 29}));
  EXPECT_EQ(optionalDate(row, "since", ctx), (CivilDate{2024, 2, 29}));
  // A nested object is read in two steps: requiredObject hands back the inner object, and
  // memberContext builds the context for its members. The inner reader knows nothing of the outer
  // row, so without memberContext a refusal would not say where the member sits.
  EXPECT_EQ(requiredText(requiredObject(row, "address", ctx), "city", memberContext(ctx, "address")),
            "Kraków");
  EXPECT_EQ(messageOf([&] { requiredText(row["address"], "zip", memberContext(ctx, "address")); }),
            "customer row: address: zip is required");
  // Comparing addresses shows that asObject returns the very value it was given and makes no copy.
  // The reference is therefore good only as long as the caller's value lives.
  EXPECT_EQ(&asObject(row, ctx), &row);
}

TEST(JsonReaders, OptionalReadersTakeAbsentAndNullAsNothing) {
  // The two rows are the two ways of having nothing: the key is missing, or it is there with null.
  // Each optional reader must treat them alike, and the bounds 0 to 10 given to optionalInt do not
  // turn nothing into a range error.
  for (const char* text : {R"({})", R"({"v": null})"}) {
    SCOPED_TRACE(text);
    Json row = Json::parse(text);
    EXPECT_EQ(optionalText(row, "v", "row"), std::nullopt);
    EXPECT_EQ(optionalBool(row, "v", "row"), std::nullopt);
    EXPECT_EQ(optionalInt(row, "v", "row", 0, 10), std::nullopt);
    EXPECT_EQ(optionalDate(row, "v", "row"), std::nullopt);
    EXPECT_EQ(optionalUuid(row, "v", "row"), std::nullopt);
  }
}

TEST(JsonReaders, RefuseTheFirstBrokenRuleWithTheCallersContext) {
  // A case keeps its JSON as text and its read as a function of the parsed row. The loop below
  // parses the text, so a case cannot touch the row of another one.
  struct Case {
    const char* name;
    const char* row;
    std::function<void(const Json&)> read;
    const char* message;
  };
  const char* ctx = "customer row";
  // The wording of a range refusal follows the bounds passed: 0 and 100 give "between 0 and 100",
  // a minimum of 0 with the default maximum gives "at least 0", and kIntMin with 7 gives "at most
  // 7". When the row itself is an array or null, the message is about the row and names no member,
  // even for an optional reader. An empty context drops the "context: " prefix altogether.
  const Case cases[] = {
      {"text absent", R"({})", [&](const Json& r) { requiredText(r, "name", ctx); },
       "customer row: name is required"},
      {"text null", R"({"name": null})", [&](const Json& r) { requiredText(r, "name", ctx); },
       "customer row: name is required"},
      {"text is a number", R"({"name": 5})", [&](const Json& r) { requiredText(r, "name", ctx); },
       "customer row: name must be text"},
      {"optional text is a bool", R"({"email": false})",
       [&](const Json& r) { optionalText(r, "email", ctx); }, "customer row: email must be text"},
      {"empty text", R"({"name": ""})", [&](const Json& r) { requiredNonEmptyText(r, "name", ctx); },
       "customer row: name must not be empty"},
      {"bool as text", R"({"active": "true"})", [&](const Json& r) { requiredBool(r, "active", ctx); },
       "customer row: active must be true or false"},
      {"optional bool as number", R"({"active": 1})", [&](const Json& r) { optionalBool(r, "active", ctx); },
       "customer row: active must be true or false"},
      {"int absent", R"({})", [&](const Json& r) { requiredInt(r, "visits", ctx); },
       "customer row: visits is required"},
      {"int as text", R"({"visits": "12"})", [&](const Json& r) { requiredInt(r, "visits", ctx); },
       "customer row: visits must be an integer"},
      {"int above range", R"({"visits": 101})", [&](const Json& r) { requiredInt(r, "visits", ctx, 0, 100); },
       "customer row: visits must be between 0 and 100"},
      {"int below minimum", R"({"visits": -1})", [&](const Json& r) { optionalInt(r, "visits", ctx, 0); },
       "customer row: visits must be at least 0"},
      {"int above maximum", R"({"visits": 8})",
       [&](const Json& r) { requiredInt(r, "visits", ctx, kIntMin, 7); },
       "customer row: visits must be at most 7"},
      {"number as text", R"({"balance": "1.5"})", [&](const Json& r) { requiredNumber(r, "balance", ctx); },
       "customer row: balance must be a number"},
      {"object is an array", R"({"address": []})", [&](const Json& r) { requiredObject(r, "address", ctx); },
       "customer row: address must be an object"},
      {"row is an array", R"([{"name": "Nowak"}])", [&](const Json& r) { requiredText(r, "name", ctx); },
       "customer row must be an object"},
      {"row is null", R"(null)", [&](const Json& r) { optionalText(r, "name", ctx); },
       "customer row must be an object"},
      {"value not an array", R"({})", [&](const Json& r) { asArray(r, "customer reply"); },
       "customer reply must be an array"},
      {"unknown wire value", R"({"status": "archived"})",
       [&](const Json& r) { enumByWire(r, "status", ctx, kStatuses); },
       "customer row: status has an unknown value \"archived\""},
      {"wire value not text", R"({"status": 1})",
       [&](const Json& r) { enumByWire(r, "status", ctx, kStatuses); }, "customer row: status must be text"},
      {"not a calendar day", R"({"since": "2023-02-29"})",
       [&](const Json& r) { requiredDate(r, "since", ctx); },
       "customer row: since must be a calendar day as yyyy-MM-dd, got \"2023-02-29\""},
      {"date with time", R"({"since": "2023-02-01T10:00:00Z"})",
       [&](const Json& r) { optionalDate(r, "since", ctx); },
       "customer row: since must be a calendar day as yyyy-MM-dd, got \"2023-02-01T10:00:00Z\""},
      {"bad uuid", R"({"id": "8f14e45f-ceea-467f-a0e6"})", [&](const Json& r) { requiredUuid(r, "id", ctx); },
       "customer row: id must be a UUID, got \"8f14e45f-ceea-467f-a0e6\""},
      {"array member is an object", R"({"items": {}})",
       [&](const Json& r) {
         // The lambda is not called here, since "items" is an object and is refused first. It
         // still has to return a value, because the element type of the resulting vector is
         // deduced from it.
         requiredArray(r, "items", ctx, [](const Json&, const std::string&) { return 0; });
       },
       "customer row: items must be an array"},
      {"no context", R"({})", [](const Json& r) { requiredText(r, "name", ""); }, "name is required"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json row = Json::parse(c.row);
    // The whole message is compared, not a part of it, so a change in wording, in the order of the
    // checks or in the quoting of the value breaks a row of the table.
    EXPECT_EQ(messageOf([&] { c.read(row); }), c.message);
  }
}

TEST(JsonReaders, EveryRequiredReaderRefusesAnAbsentOrNullMember) {
  struct Reader {
    const char* name;
    std::function<void(const Json&)> read;
  };
  // A stand-alone element reader that requiredArray can be instantiated with. It does not run in
  // this test, as the member is refused before there is an element to read.
  const auto element = [](const Json&, const std::string&) { return 0; };
  const Reader readers[] = {
      {"object", [](const Json& r) { requiredObject(r, "v", "row"); }},
      {"text", [](const Json& r) { requiredText(r, "v", "row"); }},
      {"non-empty text", [](const Json& r) { requiredNonEmptyText(r, "v", "row"); }},
      {"bool", [](const Json& r) { requiredBool(r, "v", "row"); }},
      {"int", [](const Json& r) { requiredInt(r, "v", "row"); }},
      {"number", [](const Json& r) { requiredNumber(r, "v", "row"); }},
      {"truncated int", [](const Json& r) { requiredTruncatedInt(r, "v", "row"); }},
      {"date", [](const Json& r) { requiredDate(r, "v", "row"); }},
      {"uuid", [](const Json& r) { requiredUuid(r, "v", "row"); }},
      {"enumeration", [](const Json& r) { enumByWire(r, "v", "row", kStatuses); }},
      {"array", [&](const Json& r) { requiredArray(r, "v", "row", element); }},
  };
  for (const Reader& reader : readers) {
    // The first row has a member, but under another key, and the second has the right key with
    // null. Both must give the same sentence, so a caller cannot tell a missing member from a null
    // one by the message.
    for (const char* row : {R"({"w": 1})", R"({"v": null})"}) {
      SCOPED_TRACE(std::string(reader.name) + " in " + row);
      EXPECT_EQ(messageOf([&] { reader.read(Json::parse(row)); }), "row: v is required");
    }
  }
}

TEST(JsonReaders, IntegersAreExactAndRealsAreNotIntegers) {
  // The values sit on the edges of the integer types: "over" is 2^63, one more than kIntMax,
  // "umax" is 2^64-1, the largest unsigned 64-bit value, and "beyond" is 2^64. The first two are
  // still integers that do not fit the result, while the last is no longer an integer at all,
  // hence the different refusals.
  Json row = Json::parse(R"({"whole": 12, "real": 12.0, "max": 9223372036854775807,
    "min": -9223372036854775808, "over": 9223372036854775808, "umax": 18446744073709551615,
    "beyond": 18446744073709551616})");
  EXPECT_EQ(requiredInt(row, "whole", "row"), 12);
  EXPECT_EQ(requiredInt(row, "max", "row"), kIntMax);
  EXPECT_EQ(requiredInt(row, "min", "row"), kIntMin);
  EXPECT_DOUBLE_EQ(requiredNumber(row, "real", "row"), 12.0);
  EXPECT_EQ(messageOf([&] { requiredInt(row, "real", "row"); }), "row: real must be an integer");
  EXPECT_EQ(messageOf([&] { requiredInt(row, "over", "row"); }),
            "row: over is out of the 64-bit integer range");
  // Once the caller gives a bound, an unsigned value past int64 is refused in the words of that
  // bound. The text about the 64-bit range, as for "over" above, appears when both bounds are left
  // at their defaults.
  EXPECT_EQ(messageOf([&] { requiredInt(row, "umax", "row", 0); }), "row: umax must be at least 0");
  // Above 2^64-1 the parser keeps only a real.
  EXPECT_EQ(messageOf([&] { requiredInt(row, "beyond", "row"); }), "row: beyond must be an integer");
  EXPECT_THROW(requiredInt(row, "whole", "row", 5, 4), kit::ArgumentError);
  // The bounds are checked before the member is looked at: 5 above 4 is an error of the caller
  // even though "absent" would otherwise give nullopt. A wrong call is thus found whatever the
  // data holds.
  EXPECT_THROW(optionalInt(row, "absent", "row", 5, 4), kit::ArgumentError);
}

TEST(JsonReaders, DecimalsAreReadExactlyFromNumbersAndTexts) {
  // The keys come in pairs around a limit. "fifteen" has 15 significant digits and is read,
  // "sixteen" has one more and is refused. "nearTenth" would become the same double as 0.1, so
  // accepting it would return a number that was not written. "beyond64" has 24 digits and is
  // refused as a number, while the 29 digits of "textBeyondDoubles" pass because a text never goes
  // through double. "tooLong" has 39 digits, one more than kit::Decimal holds.
  const Json row = Json::parse(R"({
    "real": 12.50, "integer": 12, "tenth": 0.1, "sum": 306.27, "exponent": 1.5e2, "negative": -0.05,
    "text": "12.50", "negativeText": "-3", "unsigned": 18446744073709551615,
    "fifteen": 1234567890.12345, "textBeyondDoubles": "12345678901234567890.123456789",
    "sixteen": 1234567890.123456, "nearTenth": 0.10000000000000001, "beyond64": 123456789012345678901234,
    "comma": "12,50", "textExponent": "1e3", "blankText": " 1", "flag": true, "list": [1],
    "tooLong": "123456789012345678901234567890123456789", "tooSmall": 1e-39, "none": null
  })");
  struct Case {
    const char* key;
    std::optional<std::string> value;  // none: refused
  };
  const Case cases[] = {
      {"real", "12.5"},
      {"integer", "12"},
      {"tenth", "0.1"},
      {"sum", "306.27"},
      {"exponent", "150"},
      {"negative", "-0.05"},
      {"text", "12.5"},
      {"negativeText", "-3"},
      {"unsigned", "18446744073709551615"},
      {"fifteen", "1234567890.12345"},
      {"textBeyondDoubles", "12345678901234567890.123456789"},
      {"sixteen", std::nullopt},
      {"nearTenth", std::nullopt},
      {"beyond64", std::nullopt},
      {"comma", std::nullopt},
      {"textExponent", std::nullopt},
      {"blankText", std::nullopt},
      {"flag", std::nullopt},
      {"list", std::nullopt},
      {"tooLong", std::nullopt},
      {"tooSmall", std::nullopt},
      {"none", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    if (c.value) {
      // The text form is compared here and the value on the next line. toString drops trailing
      // zeros and exponents, so 12.50 gives "12.5" and 1.5e2 gives "150".
      EXPECT_EQ(requiredDecimal(row, c.key, "part row").toString(), *c.value);
      EXPECT_EQ(optionalDecimal(row, c.key, "part row"), kit::Decimal::parse(*c.value));
    } else {
      // The refused rows break different rules, so only the start of the message, context and key,
      // is common to them. The full wording is checked for two of them after the loop.
      EXPECT_THAT(messageOf([&] { requiredDecimal(row, c.key, "part row"); }),
                  HasSubstr(std::string("part row: ") + c.key));
    }
  }
  EXPECT_EQ(optionalDecimal(row, "none", "part row"), std::nullopt);
  EXPECT_EQ(optionalDecimal(row, "absent", "part row"), std::nullopt);
  EXPECT_EQ(messageOf([&] { requiredDecimal(row, "sixteen", "part row"); }),
            "part row: sixteen has more digits than can be read exactly");
  EXPECT_EQ(messageOf([&] { requiredDecimal(row, "none", "part row"); }), "part row: none is required");
  EXPECT_EQ(decimalValue(Json("7.25"), "price").toString(), "7.25");
}

TEST(JsonReaders, DecimalsTravelAsTheRealsTheyAre) {
  struct Case {
    const char* decimal;
    const char* wire;
  };
  // A whole amount keeps a fraction on the wire, 12 as "12.0", so that it parses back as a real.
  // The limit is on significant digits and not on size: 10000000000000000000 has twenty digits but
  // only one significant one, so it travels as "1e+19", and 123456789012.345 uses all 15.
  const Case cases[] = {
      {"12.5", "12.5"},
      {"12", "12.0"},
      {"0", "0.0"},
      {"-0.05", "-0.05"},
      {"306.27", "306.27"},
      {"123456789012.345", "123456789012.345"},
      {"10000000000000000000", "1e+19"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.decimal);
    const Json number = decimalNumber(kit::Decimal::parse(c.decimal));
    EXPECT_TRUE(number.isReal());
    EXPECT_EQ(compact(number), c.wire);
    // Closes the circle: the written text is parsed and read again, and must give the decimal it
    // started from. This is what the 15-digit limit protects; the 16 digits of the value after the
    // loop are refused with kit::ArgumentError before a double is made of them.
    EXPECT_EQ(decimalValue(Json::parse(compact(number)), "wire"), kit::Decimal::parse(c.decimal));
  }
  EXPECT_THROW(decimalNumber(kit::Decimal::parse("1234567890.123456")), kit::ArgumentError);
}

TEST(JsonReaders, NumbersMustBeFinite) {
  // The value is built in code because JSON text has no way to write infinity.
  Json row = {{"n", std::numeric_limits<double>::infinity()}};
  EXPECT_EQ(messageOf([&] { requiredNumber(row, "n", "row"); }), "row: n must be a finite number");
}

TEST(JsonReaders, DatesMustBeRealCalendarDays) {
  struct Case {
    const char* text;
    std::optional<CivilDate> date;
  };
  // The leap years cover each branch of the Gregorian rule: 2024 is divisible by 4, 1900 by 100
  // but not by 400, and 2000 by 400. The last rows are about form: a month of one digit, other
  // separators, a trailing space, and "+023", which has the right length but a sign where a digit
  // must stand.
  const Case cases[] = {
      {"2024-02-29", CivilDate{2024, 2, 29}},
      {"2000-02-29", CivilDate{2000, 2, 29}},
      {"2023-02-29", std::nullopt},
      {"1900-02-29", std::nullopt},
      {"2023-02-28", CivilDate{2023, 2, 28}},
      {"2023-04-31", std::nullopt},
      {"2023-12-31", CivilDate{2023, 12, 31}},
      {"0001-01-01", CivilDate{1, 1, 1}},
      {"9999-12-31", CivilDate{9999, 12, 31}},
      {"0000-01-01", std::nullopt},
      {"2023-13-01", std::nullopt},
      {"2023-00-10", std::nullopt},
      {"2023-01-00", std::nullopt},
      {"2023-1-01", std::nullopt},
      {"2023/01/01", std::nullopt},
      {"2023-01-01 ", std::nullopt},
      {"+023-01-01", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseIsoDate(c.text), c.date);
  }
}

TEST(JsonReaders, UuidsInEitherCaseComeBackLowerCase) {
  Json ok = {{"id", "00000000-0000-0000-0000-000000000000"},
             {"mixed", "AbCdEf01-2345-6789-aBcD-EF0123456789"}};
  EXPECT_EQ(requiredUuid(ok, "id", "row"), "00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(optionalUuid(ok, "mixed", "row"), "abcdef01-2345-6789-abcd-ef0123456789");

  // Several of these keep the full length of 36 characters, so a length check alone would let them
  // through: the one with a hyphen moved by a place, the one with a "g", the one with underscores,
  // and the one that gives up its last digit for a leading space. The others are too short or too
  // long.
  for (const char* text : {"", "8f14e45f-ceea-467f-a0e6-2f7b1c1e2b3", "8f14e45f-ceea-467f-a0e6-2f7b1c1e2b3a0",
                           "8f14e45fceea467fa0e62f7b1c1e2b3a", "8f14e45f-ceea-467fa-0e6-2f7b1c1e2b3a",
                           "8f14e45g-ceea-467f-a0e6-2f7b1c1e2b3a", "{8f14e45f-ceea-467f-a0e6-2f7b1c1e2b3}",
                           "8f14e45f_ceea_467f_a0e6_2f7b1c1e2b3a", " 8f14e45f-ceea-467f-a0e6-2f7b1c1e2b3"}) {
    SCOPED_TRACE(text);
    Json row = {{"id", text}};
    EXPECT_THAT(messageOf([&] { requiredUuid(row, "id", "row"); }), HasSubstr("row: id must be a UUID"));
  }
}

TEST(JsonReaders, MessagesQuoteOnlyAShortPrintablePieceOfTheValue) {
  // 5001 bytes, starting with a control character that must not reach a log or a screen as it is.
  std::string wire = "\x01" + std::string(5000, 'x');
  Json row = {{"status", wire}};
  std::string message = messageOf([&] { enumByWire(row, "status", "order", kStatuses); });
  // Forty bytes of the value are kept: the control character, shown as "?", and 39 of the 5000
  // letters. The dots mark the cut.
  EXPECT_EQ(message, "order: status has an unknown value \"?" + std::string(39, 'x') + "...\"");

  // A cut never splits a UTF-8 sequence: 39 ASCII bytes, then a two-byte letter across the limit.
  Json polish = {{"status", std::string(39, 'a') + "ł" + "rest"}};
  // The two bytes of the Polish letter are bytes 40 and 41 of the value, so a cut at 40 would
  // leave half of it. The piece ends one byte earlier, after the 39 letters "a", and the message
  // stays valid UTF-8.
  EXPECT_EQ(messageOf([&] { enumByWire(polish, "status", "order", kStatuses); }),
            "order: status has an unknown value \"" + std::string(39, 'a') + "...\"");
}

struct Item {
  std::string name;
  std::int64_t quantity;
};

// Has the shape requiredArray and arrayOf expect of an element reader. The context is passed on
// unchanged, which is how the index gets into each message. Values in braces are evaluated from
// left to right, so an element without both members is refused for its name. A quantity below 1 is
// refused as well.
Item readItem(const Json& element, const std::string& context) {
  return {requiredText(element, "name", context), requiredInt(element, "quantity", context, 1)};
}

TEST(JsonReaders, ArraysReadEachElementWithItsIndexInTheContext) {
  Json reply = Json::parse(R"({"items": [{"name": "bolt", "quantity": 3}, {"name": "nut", "quantity": 5}]})");
  std::vector<Item> items = requiredArray(reply, "items", "order reply", readItem);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].name, "nut");
  EXPECT_EQ(items[1].quantity, 5);

  Json broken = Json::parse(R"({"items": [{"name": "bolt", "quantity": 3}, {"name": "nut"}]})");
  EXPECT_EQ(messageOf([&] { requiredArray(broken, "items", "order reply", readItem); }),
            "order reply: items[1]: quantity is required");
  Json notObject = Json::parse(R"({"items": [{"name": "bolt", "quantity": 3}, 7]})");
  // readItem does not check that the element is an object; the first member reader it calls does
  // so, and reports the element by its index.
  EXPECT_EQ(messageOf([&] { requiredArray(notObject, "items", "order reply", readItem); }),
            "order reply: items[1] must be an object");

  Json rows = Json::parse(R"([{"name": "bolt", "quantity": 0}])");
  // For an array that is the whole value there is no key, so the index follows the context
  // directly: "item reply[0]", without the colon that stands before a member.
  EXPECT_EQ(messageOf([&] { arrayOf(rows, "item reply", readItem); }),
            "item reply[0]: quantity must be at least 1");
  EXPECT_TRUE(arrayOf(Json::array(), "item reply", readItem).empty());
}

TEST(JsonReaders, EveryElementGetsItsOwnContextAsTheIndexGrows) {
  // Twelve elements take the index from one digit to two. The contexts are written into one reused
  // text, so the step from "[9]" to "[10]" is where a wrong prefix length or a leftover character
  // would show. The quantities run from 1 to 12, one more than the index.
  kit::JsonArrayBuilder built;
  for (int i = 0; i < 12; ++i) built.push(Json{{"name", "n"}, {"quantity", i + 1}});
  const Json rows = built.build();
  const Json reply = Json{{"items", rows}};
  // A prefix longer than a short string holds in place, and one without a key.
  const std::string longContext = "maintenance plan reply of the device";
  struct Case {
    std::function<std::vector<std::string>(std::vector<std::string>&)> read;
    std::string first, tenth, last;
  };
  // Makes an element reader that notes each context it sees. The inner lambda returns std::string
  // by value, and both that and push_back copy the text. This matters, because the reference it
  // receives points to the one text that is rewritten for the next element; a kept reference or
  // view would change with it.
  auto collect = [](std::vector<std::string>& seen) {
    return [&seen](const Json&, const std::string& context) {
      seen.push_back(context);
      return context;
    };
  };
  const std::vector<Case> cases = {
      {[&](std::vector<std::string>& seen) { return arrayOf(rows, "rows", collect(seen)); }, "rows[0]",
       "rows[9]", "rows[11]"},
      {[&](std::vector<std::string>& seen) { return arrayOf(rows, longContext, collect(seen)); },
       longContext + "[0]", longContext + "[9]", longContext + "[11]"},
      {[&](std::vector<std::string>& seen) { return requiredArray(reply, "items", "order", collect(seen)); },
       "order: items[0]", "order: items[9]", "order: items[11]"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> seen;
    const std::vector<std::string> read = c.read(seen);
    ASSERT_EQ(read.size(), 12u);
    EXPECT_EQ(read, seen);  // the values kept are the texts each call saw
    EXPECT_EQ(read[0], c.first);
    EXPECT_EQ(read[9], c.tenth);
    EXPECT_EQ(read[11], c.last);
  }
  // The element at index 10 has quantity 11, the first above the limit of 10. The ten before it
  // are within range, as is quantity 10 at index 9, so the message must carry the two-digit index.
  EXPECT_EQ(messageOf([&] {
              arrayOf(rows, "rows", [](const Json& row, const std::string& context) {
                return requiredInt(row, "quantity", context, 1, 10);
              });
            }),
            "rows[10]: quantity must be between 1 and 10");
}

// Counts how often its objects are moved or copied. The counters are static, so they cover all
// instances, temporaries included, and keep their values until someone resets them.
struct MoveCounted {
  static inline int moves = 0;
  static inline int copies = 0;
  std::int64_t value = 0;
  explicit MoveCounted(std::int64_t v) : value(v) {}
  MoveCounted(MoveCounted&& other) noexcept : value(other.value) { ++moves; }
  MoveCounted(const MoveCounted& other) : value(other.value) { ++copies; }
};

TEST(JsonReaders, ArrayElementsAreMadeWhereTheyAreKept) {
  // The object and the text are there so that not every element takes the same path in the reader
  // below: both become -1.
  const Json rows = Json::parse(R"([1, 2, 3, {"a": 4}, "text"])");
  MoveCounted::moves = 0;
  MoveCounted::copies = 0;
  // The reader returns a fresh object, and readElements builds it directly in the slot of the
  // vector. The space for all elements is reserved beforehand; without that, growth of the vector
  // would move the earlier ones and the count would not stay at zero.
  std::vector<MoveCounted> made = arrayOf(rows, "rows", [](const Json& element, const std::string&) {
    return MoveCounted(element.isInteger() ? element.asInt() : -1);
  });
  ASSERT_EQ(made.size(), 5u);
  EXPECT_EQ(made[2].value, 3);
  EXPECT_EQ(made[3].value, -1);
  EXPECT_EQ(MoveCounted::moves, 0);
  EXPECT_EQ(MoveCounted::copies, 0);

  // A type that takes any value keeps what the reader returned, not the maker.
  std::vector<std::any> any = arrayOf(rows, "rows", [](const Json& element, const std::string&) {
    // The fallback is spelled as std::int64_t because any_cast asks for the exact stored type. A
    // value held as a plain int would make the cast below throw.
    return std::any(element.isInteger() ? element.asInt() : std::int64_t{-1});
  });
  ASSERT_EQ(any.size(), 5u);
  EXPECT_EQ(std::any_cast<std::int64_t>(any[1]), 2);
  // Elements the reader returns by reference are copied, as before.
  std::vector<Json> same =
      arrayOf(rows, "rows", [](const Json& element, const std::string&) -> const Json& { return element; });
  EXPECT_EQ(Json::array(std::vector<Json>(same)), rows);
}

}  // namespace

namespace {

// A caller's refusal that says what it was asked about: "key:rule".
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// Broken gains one. The "?" is reached only by a value outside the four names.
const char* ruleName(Broken rule) {
  switch (rule) {
    case Broken::absent:
      return "absent";
    case Broken::kind:
      return "kind";
    case Broken::range:
      return "range";
    case Broken::blank:
      return "blank";
  }
  return "?";
}

// Throws its own type and not kit::FormatError, which shows that the readers let the caller's
// exception pass unchanged. Readers of a bare value pass an empty key, so their refusals read
// ":range" or ":absent".
const Refuse kNaming = [](std::string_view key, Broken rule) {
  throw Refusal(std::string(key) + ":" + ruleName(rule));
};

// The refusal a read ended in, or "(read)" when nothing was refused.
std::string refusalOf(const std::function<void()>& read) {
  // Only a Refusal is turned into text. A kit::FormatError or kit::ArgumentError from a reader
  // that should have asked the caller's refusal leaves this function and fails the test.
  try {
    read();
  } catch (const Refusal& e) {
    return e.what();
  }
  return "(read)";
}

TEST(JsonReaders, RefusalsInTheCallersWordsNameTheKeyAndTheBrokenRule) {
  const Json row = Json::parse(R"({"t": "abc", "n": 7, "nul": null, "num": 1, "real": 2.0,
                                    "big": 18446744073709551615, "long": "żółw"})");
  struct Case {
    const char* name;
    std::function<void()> read;
    std::string refusal;
  };
  // Reads that should succeed carry their own EXPECT_EQ, and "(read)" then confirms that nothing
  // was refused. The text "żółw" is 4 UTF-16 units but 7 bytes in UTF-8, so it passes a limit of 4
  // and fails one of 3; counting bytes would refuse both. A whole real is of the wrong kind, while
  // an integer past int64 is out of range. An array as container counts as lacking the member,
  // unlike the context readers, which refuse the container.
  const std::vector<Case> cases = {
      {"required text", [&] { EXPECT_EQ(requiredText(row, "t", kNaming), "abc"); }, "(read)"},
      {"required text absent", [&] { requiredText(row, "x", kNaming); }, "x:absent"},
      {"required text null", [&] { requiredText(row, "nul", kNaming); }, "nul:absent"},
      {"required text of a number", [&] { requiredText(row, "num", kNaming); }, "num:kind"},
      {"optional text absent", [&] { EXPECT_EQ(optionalText(row, "x", kNaming), std::nullopt); }, "(read)"},
      {"optional text null", [&] { EXPECT_EQ(optionalText(row, "nul", kNaming), std::nullopt); }, "(read)"},
      {"optional text of a number", [&] { optionalText(row, "num", kNaming); }, "num:kind"},
      {"required int", [&] { EXPECT_EQ(requiredInt(row, "n", kNaming, 1, 7), 7); }, "(read)"},
      {"required int above", [&] { requiredInt(row, "n", kNaming, 1, 6); }, "n:range"},
      {"required int below", [&] { requiredInt(row, "n", kNaming, 8); }, "n:range"},
      {"required int of a whole real", [&] { requiredInt(row, "real", kNaming); }, "real:kind"},
      {"required int past int64", [&] { requiredInt(row, "big", kNaming); }, "big:range"},
      {"required int of a text", [&] { requiredInt(row, "t", kNaming); }, "t:kind"},
      {"required int absent", [&] { requiredInt(row, "x", kNaming); }, "x:absent"},
      {"optional int null", [&] { EXPECT_EQ(optionalInt(row, "nul", kNaming), std::nullopt); }, "(read)"},
      {"optional int of a text", [&] { optionalInt(row, "t", kNaming); }, "t:kind"},
      {"text within its length", [&] { EXPECT_EQ(textValue(row.find("long"), kNaming, 4), "żółw"); },
       "(read)"},
      {"text past its length", [&] { textValue(row.find("long"), kNaming, 3); }, ":range"},
      {"bare text absent", [&] { textValue(nullptr, kNaming); }, ":absent"},
      {"optional bare text null",
       [&] { EXPECT_EQ(optionalTextValue(row.find("nul"), kNaming, 1), std::nullopt); }, "(read)"},
      {"optional bare text past its length", [&] { optionalTextValue(row.find("t"), kNaming, 2); }, ":range"},
      {"bare int", [&] { EXPECT_EQ(intValue(row.find("n"), kNaming, 7, 7), 7); }, "(read)"},
      {"bare int out of range", [&] { intValue(row.find("n"), kNaming, 8, 9); }, ":range"},
      {"member of an array", [&] { requiredText(Json::parse("[1]"), "t", kNaming); }, "t:absent"},
      {"text member in place", [&] { EXPECT_EQ(requiredTextMember(row, "t", kNaming).asString(), "abc"); },
       "(read)"},
      {"text member null", [&] { requiredTextMember(row, "nul", kNaming); }, "nul:absent"},
      {"text member of a number", [&] { requiredTextMember(row, "num", kNaming); }, "num:kind"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusalOf(c.read), c.refusal);
  }
}

TEST(JsonReaders, NumbersListsAndIntegerTextsInTheCallersWords) {
  // "past" is 2^63 written as a text, one more than an int64 holds, and "big" is 2^64-1 as a
  // number. "huge" is finite and so a proper number, but its whole part fits no int64.
  const Json row = Json::parse(R"({"int": -7, "cut": 2.9, "neg": -2.5, "huge": 1e300, "text": "-12",
                                    "plus": "+5", "blank": "", "frac": "1.5", "pad": " 5", "past": "9223372036854775808",
                                    "big": 18446744073709551615, "real": 12.0, "yes": true, "nul": null,
                                    "list": [1, 2, 3], "obj": {}})");
  struct Case {
    const char* name;
    std::function<void()> read;
    std::string refusal;
  };
  // optionalIntOrIntText splits refusals by what was sent: a text that is not exactly an integer
  // within int64 is Broken::range, be it "+5", "1.5", " 5" or empty, while a real or a truth value
  // is Broken::kind. For the array readers the last argument is the largest size allowed, so 3
  // accepts the three elements and 2 does not. The optional one returns a pointer to the member
  // inside the row, or nullptr for null, so the row must outlive it.
  const std::vector<Case> cases = {
      {"truncated integer", [&] { EXPECT_EQ(requiredTruncatedInt(row, "int", kNaming), -7); }, "(read)"},
      {"truncated real", [&] { EXPECT_EQ(requiredTruncatedInt(row, "cut", kNaming), 2); }, "(read)"},
      {"truncated toward zero", [&] { EXPECT_EQ(requiredTruncatedInt(row, "neg", kNaming), -2); }, "(read)"},
      {"truncated past int64", [&] { requiredTruncatedInt(row, "huge", kNaming); }, "huge:range"},
      {"truncated of a text", [&] { requiredTruncatedInt(row, "text", kNaming); }, "text:kind"},
      {"truncated null", [&] { requiredTruncatedInt(row, "nul", kNaming); }, "nul:absent"},
      {"integer text", [&] { EXPECT_EQ(optionalIntOrIntText(row, "text", kNaming), -12); }, "(read)"},
      {"integer as it is", [&] { EXPECT_EQ(optionalIntOrIntText(row, "int", kNaming), -7); }, "(read)"},
      {"integer absent", [&] { EXPECT_EQ(optionalIntOrIntText(row, "x", kNaming), std::nullopt); }, "(read)"},
      {"integer null", [&] { EXPECT_EQ(optionalIntOrIntText(row, "nul", kNaming), std::nullopt); }, "(read)"},
      {"integer text with a plus", [&] { optionalIntOrIntText(row, "plus", kNaming); }, "plus:range"},
      {"integer text blank", [&] { optionalIntOrIntText(row, "blank", kNaming); }, "blank:range"},
      {"integer text with a fraction", [&] { optionalIntOrIntText(row, "frac", kNaming); }, "frac:range"},
      {"integer text padded", [&] { optionalIntOrIntText(row, "pad", kNaming); }, "pad:range"},
      {"integer text past int64", [&] { optionalIntOrIntText(row, "past", kNaming); }, "past:range"},
      {"integer past int64", [&] { optionalIntOrIntText(row, "big", kNaming); }, "big:range"},
      {"integer of a whole real", [&] { optionalIntOrIntText(row, "real", kNaming); }, "real:kind"},
      {"integer of a truth value", [&] { optionalIntOrIntText(row, "yes", kNaming); }, "yes:kind"},
      {"list", [&] { EXPECT_EQ(requiredArrayMember(row, "list", kNaming, 3).size(), 3u); }, "(read)"},
      {"list past its size", [&] { requiredArrayMember(row, "list", kNaming, 2); }, "list:range"},
      {"list absent", [&] { requiredArrayMember(row, "x", kNaming); }, "x:absent"},
      {"list of an object", [&] { requiredArrayMember(row, "obj", kNaming); }, "obj:kind"},
      {"optional list null", [&] { EXPECT_EQ(optionalArrayMember(row, "nul", kNaming), nullptr); }, "(read)"},
      {"optional list", [&] { EXPECT_EQ(optionalArrayMember(row, "list", kNaming), row.find("list")); },
       "(read)"},
      {"optional list of a text", [&] { optionalArrayMember(row, "text", kNaming); }, "text:kind"},
      {"optional list past its size", [&] { optionalArrayMember(row, "list", kNaming, 0); }, "list:range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refusalOf(c.read), c.refusal);
  }
}

TEST(JsonReaders, ARefusalWithOneMessageAndOneThatDoesNotThrow) {
  const Json row = Json::parse(R"({"n": "7"})");
  // refuseWith ignores key and rule: here the kind is wrong, yet the message is the caller's
  // sentence alone.
  EXPECT_EQ(messageOf([&] { requiredInt(row, "n", refuseWith("Invalid revision")); }), "Invalid revision");
  // A refusal that returns breaks its contract. The reader has no value to hand out at that point,
  // so it throws kit::ArgumentError rather than going on.
  const Refuse silent = [](std::string_view, Broken) {};
  EXPECT_THROW(requiredInt(row, "n", silent), kit::ArgumentError);
  // "n" is a text, so kNaming would throw a Refusal for its kind. That kit::ArgumentError comes
  // instead shows that the bounds 2 and 1 are checked before the member.
  EXPECT_THROW(requiredInt(row, "n", kNaming, 2, 1), kit::ArgumentError);
}

TEST(JsonReaders, LenientReadersGiveNothingForOtherKinds) {
  const Json row = Json::parse(R"({"t": "a b", "n": 5, "neg": -1, "big": 18446744073709551615, "real": 5.0,
                                    "yes": true, "nul": null, "list": [1], "d": 2.50})");
  EXPECT_EQ(textIfText(row.find("t")), "a b");
  EXPECT_EQ(textIfText(row.find("n")), std::nullopt);
  EXPECT_EQ(textIfText(nullptr), std::nullopt);
  EXPECT_EQ(textMemberIfText(row, "t"), "a b");
  EXPECT_EQ(textMemberIfText(row, "nul"), std::nullopt);
  // The container here is a text and not an object. The lenient reader finds no member in it and
  // does not throw.
  EXPECT_EQ(textMemberIfText(Json("t"), "t"), std::nullopt);

  struct IntCase {
    const char* key;
    std::int64_t min;
    std::int64_t max;
    std::optional<std::int64_t> read;
  };
  // Both bounds are inclusive, as 5 within 1 to 5 and -1 within -1 to 0 show. The row of "big"
  // with the range up to -1 guards against wrapping: 2^64-1 turned into a signed 64-bit value
  // would be -1 and would seem to fit, so the unsigned value must be judged before any conversion.
  const IntCase ints[] = {
      {"n", 1, 5, 5},
      {"n", 1, 4, std::nullopt},
      {"n", 6, 9, std::nullopt},
      {"neg", -1, 0, -1},
      {"big", 1, kIntMax, std::nullopt},
      {"big", kIntMin, -1, std::nullopt},
      {"big", kIntMin, kIntMax, std::nullopt},
      {"neg", kIntMin, kIntMax, -1},
      {"real", 1, 9, std::nullopt},
      {"t", 1, 9, std::nullopt},
      {"nul", 1, 9, std::nullopt},
  };
  for (const IntCase& c : ints) {
    // The same key appears with several ranges, so the trace adds the bounds to tell the cases
    // apart.
    SCOPED_TRACE(std::string(c.key) + " in " + std::to_string(c.min) + ".." + std::to_string(c.max));
    EXPECT_EQ(intIfWithin(row[c.key], c.min, c.max), c.read);
    // No bounds is the whole int64 range.
    if (c.min == kIntMin && c.max == kIntMax) EXPECT_EQ(intIfWithin(row[c.key]), c.read);
  }

  struct ScalarCase {
    const char* key;
    const char* text;
  };
  const ScalarCase scalars[] = {{"t", "a b"}, {"n", "5"},   {"neg", "-1"}, {"yes", "true"},
                                {"nul", ""},  {"list", ""}, {"absent", ""}};
  for (const ScalarCase& c : scalars) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(scalarText(row[c.key]), c.text);
  }

  // textForm differs from scalarText on the last two rows: null becomes "null" and a list its JSON
  // text, where scalarText gives an empty string for both.
  const ScalarCase forms[] = {{"t", "a b"}, {"n", "5"}, {"yes", "true"}, {"nul", "null"}, {"list", "[1]"}};
  for (const ScalarCase& c : forms) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(textForm(row[c.key]), c.text);
  }
  EXPECT_EQ(textForm(Json::parse(R"({"a":[1,"b"]})")), R"({"a":[1,"b"]})");

  struct BoolCase {
    const char* key;
    std::optional<bool> read;
  };
  // Only a JSON truth value counts. The number 5 and a text are not converted, and null and a
  // missing key give nothing too.
  const BoolCase bools[] = {{"yes", true},
                            {"n", std::nullopt},
                            {"t", std::nullopt},
                            {"nul", std::nullopt},
                            {"absent", std::nullopt}};
  for (const BoolCase& c : bools) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(boolMemberIfBool(row, c.key), c.read);
  }
  // A false member must come back as a present value of false, not as none. A caller who tests the
  // optional itself, and not its content, would confuse the two.
  EXPECT_EQ(boolMemberIfBool(Json::parse(R"({"f": false})"), "f"), false);
  EXPECT_EQ(boolMemberIfBool(Json::parse("[true]"), "f"), std::nullopt);
}

}  // namespace
