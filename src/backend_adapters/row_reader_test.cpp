// The strict row readers: one table of malformed rows per reader with the message each gives, and the
// values they read.
#include "src/backend_adapters/row_reader.h"
#include "src/backend_adapters/row_id_reader.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "src/core/kernel_argument_error.h"

namespace talvaris {
namespace {

using kit::Json;

// Runs the row and id readers on small hand-made rows and checks both the values read and the
// exact refusals. Readers with a context go through expectRefusals, which compares whole messages
// from a table of these cases. Readers with a Refuse get a callback that throws the column and the
// rule's name, so that one table can hold the outcome of several readers side by side. Tests that
// depend on the local zone or the clock first set up a manual event loop, and a fixed zone where
// days are read.
struct MalformedRow {
  const char* name;
  Json row;
  std::string message;
};

// Passes each row to the reader and wants a kit::FormatError whose whole message matches. A reader
// that returns is recorded as a failure and the loop goes on to the next case. An exception of
// another type is not caught here, so it ends the test and the remaining cases do not run.
template <class Read>
void expectRefusals(const std::vector<MalformedRow>& cases, Read read) {
  for (const MalformedRow& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      read(c.row);
      ADD_FAILURE() << "read a malformed row";
    } catch (const kit::FormatError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

// Missing and null give the same message, since a required column treats them alike. A row that is
// not an object is reported without a column name, because the check on the row comes before the
// lookup.
TEST(RowReader, RequiredAndOptionalTextsRefuseOtherKinds) {
  expectRefusals(
      {
          {"missing", Json::object(), "parts: name is required"},
          {"null", {{"name", nullptr}}, "parts: name is required"},
          {"number", {{"name", 5}}, "parts: name must be text"},
          {"row not an object", Json::array(), "parts must be an object"},
      },
      [](const Json& row) { rowText(row, "name", "parts"); });
  expectRefusals({{"number", {{"notes", 5}}, "parts: notes must be text"},
                  {"list", {{"notes", Json::array()}}, "parts: notes must be text"}},
                 [](const Json& row) { rowOptionalText(row, "notes", "parts"); });
  EXPECT_EQ(rowOptionalText(Json::object(), "notes", "parts"), std::nullopt);
  EXPECT_EQ(rowOptionalText(Json{{"notes", nullptr}}, "notes", "parts"), std::nullopt);
  // An empty text is a value for this reader. Turning blanks into none is left to
  // rowOptionalTrimmedText.
  EXPECT_EQ(rowOptionalText(Json{{"notes", ""}}, "notes", "parts"), "");
}

// Trimmed texts refused in the caller's words: the refusal names the column and the broken rule.
TEST(RowReader, TrimmedTextsTrimAndRefuseInTheCallersWords) {
  // The enumerator's number indexes kRules, so the names must stand in the order of
  // kit::json::Broken. It throws, as a Refuse must; had it returned, the readers would throw
  // kit::ArgumentError, which the lambda that collects outcomes does not catch.
  const kit::json::Refuse naming = [](std::string_view key, kit::json::Broken rule) {
    static constexpr const char* kRules[] = {"absent", "kind", "range", "blank"};
    throw kit::FormatError(std::string(key) + " " + kRules[static_cast<int>(rule)]);
  };
  // Mixes upper and lower case so that the comparison further down shows the case is kept.
  const std::string uuid = "8F14E45F-ceea-467f-a0e6-2f7b1c1e2b3a";
  struct Case {
    const char* name;
    Json row;
    std::string required;  // the text read, or the refusal
    std::string optional;  // "(none)" for nothing
    std::string nullable;
  };
  // The three expected columns part on two rows. A blank text is refused by the required and
  // nullable readers but is none for the optional one. Null is refused as absent by the required
  // reader alone. The padded text ends in a no-break space, so trimming has to cover more than
  // ASCII blanks.
  const std::vector<Case> cases = {
      {"padded", {{"v", "  Kraków\u00A0"}}, "Kraków", "Kraków", "Kraków"},
      {"blank", {{"v", " \t "}}, "v blank", "(none)", "v blank"},
      {"empty", {{"v", ""}}, "v blank", "(none)", "v blank"},
      {"null", {{"v", nullptr}}, "v absent", "(none)", "(none)"},
      {"absent", Json::object(), "v absent", "(none)", "v absent"},
      {"number", {{"v", 5}}, "v kind", "v kind", "v kind"},
      {"row not an object", Json::array(), "v absent", "(none)", "v absent"},
  };
  // Folds the three possible results into one string: the text read, "(none)", or the refusal's
  // message. That lets one equality check per reader cover values and failures.
  auto outcome = [](const std::function<std::optional<std::string>()>& read) -> std::string {
    try {
      return read().value_or("(none)");
    } catch (const kit::FormatError& e) {
      return e.what();
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(outcome([&] { return rowTrimmedText(c.row, "v", naming); }), c.required);
    EXPECT_EQ(outcome([&] { return rowOptionalTrimmedText(c.row, "v", naming); }), c.optional);
    EXPECT_EQ(outcome([&] { return rowNullableTrimmedText(c.row, "v", naming); }), c.nullable);
    // The id forms read and refuse as the texts they are made of.
    EXPECT_EQ(outcome([&] { return rowId<CustomerId>(c.row, "v", naming).value(); }), c.required);
    // The return type is spelled out because the branches return std::nullopt and a string, from
    // which the compiler could not deduce one type.
    EXPECT_EQ(outcome([&]() -> std::optional<std::string> {
                std::optional<CustomerId> id = rowNullableId<CustomerId>(c.row, "v", naming);
                if (!id) return std::nullopt;
                return id->value();
              }),
              c.nullable);
  }

  // The blanks around the id go and its letters stay as sent.
  EXPECT_EQ(trimmedUuidValue(Json(" " + uuid + "\n"), naming), uuid);
  // A UUID cut short, a number, null and a blank text are each refused. Only the exception's type
  // is checked here, not which rule was named.
  for (const Json& reply : {Json("8f14e45f"), Json(7), Json(nullptr), Json(" ")}) {
    SCOPED_TRACE(kit::json::compact(reply));
    EXPECT_THROW(trimmedUuidValue(reply, naming), kit::FormatError);
  }
  // The pointers returned by find refer to members of this value, so it stays alive in a named
  // variable while they are used.
  const Json lenient = Json::parse(R"({"t": " a ", "b": "  ", "n": 1})");
  EXPECT_EQ(trimmedTextIfAny(lenient.find("t")), "a");
  EXPECT_EQ(trimmedTextIfAny(lenient.find("b")), std::nullopt);
  EXPECT_EQ(trimmedTextIfAny(lenient.find("n")), std::nullopt);
  // A null pointer is what find gives for an absent member, so it has to read as none.
  EXPECT_EQ(trimmedTextIfAny(nullptr), std::nullopt);
}

// The "must not be blank" cases come from the id templates, not from the text reader: an empty
// text is a valid text but makes no id. Absence and wrong kind are refused earlier, by rowText or
// rowOptionalText.
TEST(RowReader, IdColumnsBecomeTypedIdsAndRefuseBlankOrOtherKinds) {
  expectRefusals({{"missing", Json::object(), "orders: customer_id is required"},
                  {"null", {{"customer_id", nullptr}}, "orders: customer_id is required"},
                  {"number", {{"customer_id", 7}}, "orders: customer_id must be text"},
                  {"empty", {{"customer_id", ""}}, "orders: customer_id must not be blank"},
                  {"blanks only", {{"customer_id", " \t "}}, "orders: customer_id must not be blank"}},
                 [](const Json& row) { rowId<CustomerId>(row, "customer_id", "orders"); });
  expectRefusals({{"number", {{"device_id", 7}}, "orders: device_id must be text"},
                  {"blank", {{"device_id", "  "}}, "orders: device_id must not be blank"}},
                 [](const Json& row) { rowOptionalId<DeviceId>(row, "device_id", "orders"); });
  // The padded " c-1 " equals the id made from "c-1". This form hands the raw text to the id type,
  // so the trimming happens there.
  EXPECT_EQ(rowId<CustomerId>(Json{{"customer_id", " c-1 "}}, "customer_id", "orders"),
            CustomerId::require("c-1"));
  EXPECT_EQ(rowOptionalId<DeviceId>(Json::object(), "device_id", "orders"), std::nullopt);
  EXPECT_EQ(rowOptionalId<DeviceId>(Json{{"device_id", nullptr}}, "device_id", "orders"), std::nullopt);
  EXPECT_EQ(rowOptionalId<DeviceId>(Json{{"device_id", "d-1"}}, "device_id", "orders"),
            DeviceId::require("d-1"));
}

// A real is refused here even without a fraction: 30.0 fails, though rowWholeNumber would read it
// as 30.
TEST(RowReader, IntegersRefuseRealsAndDefaultOnlyWhenAbsentOrNull) {
  expectRefusals({{"missing", Json::object(), "plans: interval_days is required"},
                  {"real", {{"interval_days", 30.0}}, "plans: interval_days must be an integer"},
                  {"text", {{"interval_days", "30"}}, "plans: interval_days must be an integer"}},
                 [](const Json& row) { rowInt(row, "interval_days", "plans"); });
  EXPECT_EQ(rowIntOr(Json::object(), "current_stock", "parts", 0), 0);
  EXPECT_EQ(rowIntOr(Json{{"current_stock", nullptr}}, "current_stock", "parts", 0), 0);
  // Negative stock comes through unchanged; the reader checks the kind and sets no lower bound.
  EXPECT_EQ(rowIntOr(Json{{"current_stock", -4}}, "current_stock", "parts", 0), -4);
  // The fallback must not hide a value of the wrong kind: 2.5 is refused and does not become 0.
  expectRefusals({{"fraction", {{"current_stock", 2.5}}, "parts: current_stock must be an integer"}},
                 [](const Json& row) { rowIntOr(row, "current_stock", "parts", 0); });
}

// Covers both paths of rowWholeNumber: 3 is a JSON integer and -3.0 a real without a fraction.
// 1e300 has no fraction either but lies beyond 2^53, so it gets the same message as 2.9. Text and
// null fail earlier, in the number reader, and so carry different words.
TEST(RowReader, WholeNumbersAreReadWithoutCuttingAFraction) {
  EXPECT_EQ(rowWholeNumber(Json{{"quantity", 3}}, "quantity", "usage"), 3);
  EXPECT_EQ(rowWholeNumber(Json{{"quantity", -3.0}}, "quantity", "usage"), -3);
  expectRefusals(
      {{"fraction", {{"quantity", 2.9}}, "usage: quantity must be a whole number, got 2.9"},
       {"negative fraction", {{"quantity", -2.5}}, "usage: quantity must be a whole number, got -2.5"},
       {"beyond exact reals", {{"quantity", 1e300}}, "usage: quantity must be a whole number, got 1e+300"},
       {"text", {{"quantity", "2"}}, "usage: quantity must be a number"},
       {"null", {{"quantity", nullptr}}, "usage: quantity is required"}},
      [](const Json& row) { rowWholeNumber(row, "quantity", "usage"); });
}

TEST(RowReader, TruncatedIntegersCutTowardZeroAndRefuseWhatNoInt64Holds) {
  EXPECT_EQ(rowTruncatedInt(Json{{"revision", 2.9}}, "revision", "offers"), 2);
  EXPECT_EQ(rowTruncatedInt(Json{{"revision", -2.5}}, "revision", "offers"), -2);
  // This is 2^53 + 1, which a double rounds to 9007199254740992. Reading it back unchanged shows
  // that integers are not passed through a double.
  EXPECT_EQ(rowTruncatedInt(Json{{"revision", 9007199254740993}}, "revision", "offers"), 9007199254740993);
  EXPECT_EQ(rowOptionalTruncatedInt(Json{{"revision", nullptr}}, "revision", "offers"), std::nullopt);
  // The int64 range ends near 9.22e18 on both sides, so -9.3e18 is just outside it. The cases go
  // through the optional reader, which shows that it forwards the refusals of the required one.
  expectRefusals({{"beyond the integers", {{"revision", 1e52}}, "offers: revision is out of range"},
                  {"below the integers", {{"revision", -9.3e18}}, "offers: revision is out of range"},
                  {"text", {{"revision", "2"}}, "offers: revision must be a number"}},
                 [](const Json& row) { rowOptionalTruncatedInt(row, "revision", "offers"); });
}

TEST(RowReader, NumbersReadIntegersAsRealsAndDefault) {
  // A JSON integer is accepted where a real is expected: 120 reads as 120.0.
  EXPECT_EQ(rowNumberOr(Json{{"labor_cost", 120}}, "labor_cost", "reports", 0), 120.0);
  EXPECT_EQ(rowNumberOr(Json::object(), "labor_cost", "reports", 0), 0.0);
  EXPECT_EQ(rowOptionalNumber(Json{{"unit_cost", nullptr}}, "unit_cost", "movements"), std::nullopt);
  // Numbers are not parsed out of texts, so "12.5" is refused, and true does not count as 1.
  expectRefusals({{"text", {{"unit_cost", "12.5"}}, "movements: unit_cost must be a number"},
                  {"bool", {{"unit_cost", true}}, "movements: unit_cost must be a number"}},
                 [](const Json& row) { rowOptionalNumber(row, "unit_cost", "movements"); });
  expectRefusals({{"text", {{"is_active", "yes"}}, "plans: is_active must be true or false"}},
                 [](const Json& row) { rowBoolOr(row, "is_active", "plans", true); });
  EXPECT_TRUE(rowBoolOr(Json::object(), "is_active", "plans", true));
  // The fallback is true, so a false result proves that the value in the row wins.
  EXPECT_FALSE(rowBoolOr(Json{{"is_active", false}}, "is_active", "plans", true));
}

TEST(RowReader, DateTimesAreIso8601AndKeepTheirInstantExactly) {
  // The microseconds are nonzero down to the last digit, so any rounding on the way in or out
  // would change the stamp.
  const kit::DateTime t =
      rowDateTime(Json{{"updated_at", "2026-01-05T08:30:00.654321+00:00"}}, "updated_at", "x");
  EXPECT_EQ(versionStamp(t), "2026-01-05T08:30:00.654321+00:00");
  // 10:30 at +02:00 is the same instant as 08:30 in UTC, and both texts must give one stamp, since
  // stamps are compared as texts.
  EXPECT_EQ(
      versionStamp(rowDateTime(Json{{"updated_at", "2026-01-05T10:30:00.654321+02:00"}}, "updated_at", "x")),
      "2026-01-05T08:30:00.654321+00:00");
  // A text without a zone is read as a local time and must not be marked as UTC.
  EXPECT_FALSE(rowDateTime(Json{{"at", "2026-01-05T08:30:00"}}, "at", "x").isUtc());
  EXPECT_EQ(timestampForWrite(t), "2026-01-05T08:30:00.654321Z");
  // The 30th of February has a valid shape but is no real day, and it is refused, not moved on
  // into March. The cases run through validateDateTime, which drops the value but must fail with
  // the messages of rowDateTime.
  expectRefusals({{"missing", Json::object(), "customers: created_at is required"},
                  {"not a date",
                   {{"created_at", "yesterday"}},
                   "customers: created_at must be an ISO 8601 date-time, got \"yesterday\""},
                  {"day 30 of February",
                   {{"created_at", "2026-02-30T00:00:00Z"}},
                   "customers: created_at must be an ISO 8601 date-time, got \"2026-02-30T00:00:00Z\""},
                  {"a number", {{"created_at", 1700000000}}, "customers: created_at must be text"}},
                 [](const Json& row) { validateDateTime(row, "created_at", "customers"); });
  expectRefusals({{"not a text", {{"last_completed_at", 5}}, "plans: last_completed_at must be text"}},
                 [](const Json& row) { validateOptionalDateTime(row, "last_completed_at", "plans"); });
  // An absent column passes the optional check, while the number in the case before it does not.
  EXPECT_NO_THROW(validateOptionalDateTime(Json::object(), "last_completed_at", "plans"));
}

TEST(RowReader, DayColumnsReadAsLocalMidnight) {
  kit::ManualEventLoop loop;
  // Local midnight depends on the zone, so the zone is fixed; otherwise the UTC instant expected
  // below would change with the machine.
  kit::testing::ScopedLocalTimeZone zone("Europe/Warsaw");
  const kit::DateTime day = rowDay(Json{{"next_due_date", "2024-03-01"}}, "next_due_date", "plans");
  EXPECT_FALSE(day.isUtc());
  EXPECT_EQ(day.fields(), (kit::CivilTime{2024, 3, 1, 0, 0, 0, 0}));
  // Warsaw is one hour ahead of UTC on that date, so its midnight is 23:00 UTC on the day before,
  // which is the 29th because 2024 is a leap year.
  EXPECT_EQ(day.toUtc().toIso8601(), "2024-02-29T23:00:00.000000Z");
  EXPECT_EQ(rowOptionalDay(Json{{"warranty_until", nullptr}}, "warranty_until", "devices"), std::nullopt);
  // A full date-time in a day column keeps its instant in UTC and is not cut to midnight.
  EXPECT_TRUE(
      rowOptionalDay(Json{{"warranty_until", "2024-03-01T12:00:00Z"}}, "warranty_until", "devices")->isUtc());
  // 2023 has no 29th of February. The text has the shape of a day, so the message speaks of a
  // calendar day and not of a date-time.
  expectRefusals({{"no such day",
                   {{"next_due_date", "2023-02-29"}},
                   "plans: next_due_date must be a calendar day, got \"2023-02-29\""},
                  {"missing", Json::object(), "plans: next_due_date is required"}},
                 [](const Json& row) { rowDay(row, "next_due_date", "plans"); });
}

// Date-times, days and nullable texts refused in the caller's words; the lenient date-time never refuses.
TEST(RowReader, DateTimesDaysAndNullableTextsRefuseInTheCallersWords) {
  kit::ManualEventLoop loop;
  // The expected instants of the day column are Warsaw midnights written in UTC, so they hold only
  // in this zone.
  kit::testing::ScopedLocalTimeZone zone("Europe/Warsaw");
  // As in the trimmed text test, the names must follow the order of kit::json::Broken, because the
  // enumerator is used as the index.
  const kit::json::Refuse naming = [](std::string_view key, kit::json::Broken rule) {
    static constexpr const char* kRules[] = {"absent", "kind", "range", "blank"};
    throw kit::FormatError(std::string(key) + " " + kRules[static_cast<int>(rule)]);
  };
  struct Case {
    const char* name;
    Json row;
    std::string required;  // the UTC instant read, or the refusal
    std::string optional;  // "(none)" for nothing
    std::string day;       // the calendar day's UTC instant, or the refusal
    std::string ifAny;     // the lenient reading
  };
  // The date-time and day readers accept opposite texts. "2024-03-01" is out of range for the
  // date-time readers and a day for the calendar reader, while the full instant is the reverse.
  // The padded day passes because the calendar reader trims. 1700000000 is refused by kind and not
  // taken for seconds since an epoch. The last column never holds a refusal: what the lenient
  // reader cannot read is "(none)".
  const std::vector<Case> cases = {
      {"instant",
       {{"v", "2026-01-05T10:30:00.5+02:00"}},
       "2026-01-05T08:30:00.500000Z",
       "2026-01-05T08:30:00.500000Z",
       "v range",
       "2026-01-05T08:30:00.500000Z"},
      {"day", {{"v", "2024-03-01"}}, "v range", "v range", "2024-02-29T23:00:00.000000Z", "(none)"},
      {"padded day", {{"v", " 2024-03-01\n"}}, "v range", "v range", "2024-02-29T23:00:00.000000Z", "(none)"},
      {"no such day", {{"v", "2023-02-29"}}, "v range", "v range", "v range", "(none)"},
      {"words", {{"v", "yesterday"}}, "v range", "v range", "v range", "(none)"},
      {"empty", {{"v", ""}}, "v range", "v range", "v range", "(none)"},
      {"number", {{"v", 1700000000}}, "v kind", "v kind", "v kind", "(none)"},
      {"null", {{"v", nullptr}}, "v absent", "(none)", "(none)", "(none)"},
      {"absent", Json::object(), "v absent", "(none)", "(none)", "(none)"},
      {"row not an object", Json::array(), "v absent", "(none)", "(none)", "(none)"},
  };
  // Writes the time in UTC so that local midnights and instants can be compared in one form. The
  // fraction comes out with six digits, so ".5" is expected as ".500000".
  auto outcome = [](const std::function<std::optional<kit::DateTime>()>& read) -> std::string {
    try {
      std::optional<kit::DateTime> time = read();
      return time ? time->toUtc().toIso8601() : "(none)";
    } catch (const kit::FormatError& e) {
      return e.what();
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(outcome([&] { return rowDateTime(c.row, "v", naming); }), c.required);
    EXPECT_EQ(outcome([&] { return rowOptionalDateTime(c.row, "v", naming); }), c.optional);
    EXPECT_EQ(outcome([&] { return rowOptionalCalendarDay(c.row, "v", naming); }), c.day);
    EXPECT_EQ(outcome([&] { return rowDateTimeIfAny(c.row, "v"); }), c.ifAny);
  }
  // The table compares UTC texts and so cannot show which kind of time was returned; this checks
  // that a calendar day stays a local time.
  EXPECT_FALSE(rowOptionalCalendarDay(Json{{"v", "2024-03-01"}}, "v", naming)->isUtc());

  // Nullable texts: selected, so absent is refused; null is none; a text comes as sent, blank too.
  auto text = [&](const Json& row) -> std::string {
    try {
      return rowNullableText(row, "v", naming).value_or("(none)");
    } catch (const kit::FormatError& e) {
      return e.what();
    }
  };
  EXPECT_EQ(text(Json{{"v", " Kraków "}}), " Kraków ");
  // A blank text comes back as sent. rowNullableTrimmedText would refuse the same row as blank.
  EXPECT_EQ(text(Json{{"v", " "}}), " ");
  EXPECT_EQ(text(Json{{"v", nullptr}}), "(none)");
  EXPECT_EQ(text(Json::object()), "v absent");
  // A row that is not an object is reported as lacking the column, in the same words as an empty
  // object.
  EXPECT_EQ(text(Json::array()), "v absent");
  EXPECT_EQ(text(Json{{"v", 5}}), "v kind");
}

TEST(RowReader, ValidatedOnlyColumnsMustBePresent) {
  // Absent fails here although null is allowed: a column that was selected must be in the reply
  // even when it holds nothing.
  expectRefusals({{"absent", Json::object(), "history: work_order_id is required"},
                  {"number", {{"work_order_id", 1}}, "history: work_order_id must be text"}},
                 [](const Json& row) { validateNullableText(row, "work_order_id", "history"); });
  EXPECT_NO_THROW(validateNullableText(Json{{"work_order_id", nullptr}}, "work_order_id", "history"));
}

TEST(RowReader, EnumerationsWithADefault) {
  enum class Colour { red, green };
  // The lookup walks this table from the front and returns the first match, in either direction.
  constexpr kit::json::WireName<Colour> kColours[] = {{"red", Colour::red}, {"green", Colour::green}};
  EXPECT_EQ(enumByWireOr(Json{{"c", "green"}}, "c", "x", kColours, Colour::red), Colour::green);
  // Wire texts are matched exactly, case included, so "GREEN" is unknown and reads as the
  // fallback.
  EXPECT_EQ(enumByWireOr(Json{{"c", "GREEN"}}, "c", "x", kColours, Colour::red), Colour::red);
  EXPECT_EQ(enumByWireOr(Json{{"c", ""}}, "c", "x", kColours, Colour::red), Colour::red);
  // The fallback covers unknown texts, not missing ones: null is still refused as a required
  // column.
  expectRefusals({{"null", {{"c", nullptr}}, "x: c is required"}},
                 [&](const Json& row) { enumByWireOr(row, "c", "x", kColours, Colour::red); });
  EXPECT_EQ(wireOf(kColours, Colour::green), "green");
}

TEST(RowReader, RepliesMustBeListsOfObjects) {
  // Passes on the context it is given, so that a bad column is reported under its element and not
  // under the list as a whole.
  auto read = [](const Json& reply) {
    return rowsOf(reply, "parts",
                  [](const Json& row, const std::string& context) { return rowText(row, "id", context); });
  };
  EXPECT_EQ(read(Json::array({{{"id", "a"}}, {{"id", "b"}}})), (std::vector<std::string>{"a", "b"}));
  // Elements are counted from zero, so "parts[1]" is the second one. In the last two cases the
  // first element is good and the reply is refused all the same: one bad row is enough.
  expectRefusals({{"object reply", Json::object(), "parts must be an array"},
                  {"null reply", nullptr, "parts must be an array"},
                  {"element not an object", Json::array({{{"id", "a"}}, 7}), "parts[1] must be an object"},
                  {"bad element", Json::array({{{"id", "a"}}, {{"id", 1}}}), "parts[1]: id must be text"}},
                 read);
}

TEST(RowReader, OrganizationChecks) {
  // A call's organization is checked as the stores name it.
  EXPECT_EQ(OrganizationId::require("\u00A0 org-1 \t", "organizationId").value(), "org-1");
  // The last text is an ideographic space, so blankness is not limited to ASCII blanks.
  for (const std::string blank : {"", "   ", "\t\n", "\u3000"}) {
    SCOPED_TRACE(blank);
    try {
      OrganizationId::require(blank, "organizationId");
      ADD_FAILURE() << "accepted a blank id";
    } catch (const KernelArgumentError& e) {
      EXPECT_EQ(e.argumentName(), "organizationId");
      // The error carries the text as the caller passed it, not the trimmed one.
      EXPECT_EQ(e.invalidValue(), blank);
      EXPECT_EQ(e.message(), "must not be blank");
    }
  }
  const OrganizationId org1 = OrganizationId::require("org-1");
  EXPECT_NO_THROW(requireRowOrganization(org1, org1, "parts[0]"));
  // The row in this case is only there to fit the table, since the lambda ignores it and compares
  // two ids directly. The column name in the message is fixed inside requireRowOrganization.
  expectRefusals(
      {{"other organization", Json::object(),
        "parts[0]: service_company_id belongs to another organization"}},
      [&](const Json&) { requireRowOrganization(OrganizationId::require("org-2"), org1, "parts[0]"); });
}

TEST(RowReader, WritesTrimOptionalTextsToNullAndArchiveInUtc) {
  EXPECT_EQ(optionalTextForWrite(std::string("  Regał 4 ")), Json("Regał 4"));
  EXPECT_EQ(optionalTextForWrite(std::string(" \t")), Json(nullptr));
  EXPECT_EQ(optionalTextForWrite(std::nullopt), Json(nullptr));
  // The second "b" is dropped and the first keeps its place. " a" stays because ids are compared
  // without trimming.
  EXPECT_EQ(distinctIds({"b", "a", "b", " a"}), (std::vector<std::string>{"b", "a", " a"}));
  // archiveTimestampNow takes the time from the current event loop, so a loop has to exist before
  // the call.
  kit::ManualEventLoop loop;
  const std::string now = archiveTimestampNow();
  // Checks the form and the zone of the stamp, not the time it holds.
  EXPECT_EQ(now.back(), 'Z');
  EXPECT_TRUE(kit::parseIso8601(now).isUtc());
}

}  // namespace
}  // namespace talvaris
