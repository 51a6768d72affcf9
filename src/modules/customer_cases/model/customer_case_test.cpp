// The strict case readers: each rule of a case, a target, a detail and a document, as a table of values
// and the message the reader answers.
#include "src/modules/customer_cases/model/customer_case.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "src/l10n/app_localizations.h"
#include "src/modules/customer_cases/testing/customer_case_fakes.h"
#include "src/modules/customer_cases/texts/customer_cases_strings.h"

namespace talvaris::customer_cases {
namespace {

using kit::Json;
using testing::caseJson;
using testing::caseUuid;

// Puts customer case JSON through the strict readers and compares the message they throw with the
// expected one, where an empty text stands for acceptance. A row starts from a valid value, built
// by caseJson, caseDocumentJson or the local detail and message, and may be changed in one place
// by with or without before failureOf runs the reader on it. Both helpers build a new object from
// a const one, so rows made from the same base do not affect each other. The last test leaves the
// readers aside and looks up display texts by language and key.
Json with(const Json& object, const char* key, Json value) {
  kit::JsonObjectBuilder b(object);
  b.set(key, std::move(value));
  return b.build();
}
// Takes the key out altogether, which is a different case from setting it to null: the complaint
// rows below test an absent target and a null target separately.
Json without(const Json& object, const char* key) {
  kit::JsonObjectBuilder b(object);
  b.remove(key);
  return b.build();
}

// Turns a reader call into a text that a table can hold: the message of the kit::FormatError, or
// "" when the call returns. Another exception type is not caught here, so it fails the test
// instead of passing for a refusal.
template <class F>
std::string failureOf(F read) {
  try {
    read();
  } catch (const kit::FormatError& e) {
    return e.what();
  }
  return "";
}

TEST(CaseIds, AcceptAnyLetterCaseAndVersionsOneToEight) {
  struct Row {
    const char* id;
    bool valid;
  };
  // The first digit of the third group is the version: 1, 4 and 8 pass, 0 and 9 do not. The first
  // digit of the fourth group must be 8, 9, a or b, so c000 is refused. The row with a missing
  // hyphen has one more digit at its end and keeps the usual 36 characters, so a check of the
  // length alone would let it through.
  const Row rows[] = {
      {"f1c3e5a7-9b2d-4000-8000-000000000001", true},  {"F1C3E5A7-9B2D-4ABC-BDEF-00000000000A", true},
      {"f1c3e5a7-9b2d-1000-a000-000000000001", true},  {"f1c3e5a7-9b2d-8000-9000-000000000001", true},
      {"f1c3e5a7-9b2d-0000-8000-000000000001", false}, {"f1c3e5a7-9b2d-9000-8000-000000000001", false},
      {"f1c3e5a7-9b2d-4000-c000-000000000001", false}, {"f1c3e5a7-9b2d-4000-8000-00000000000g", false},
      {"f1c3e5a79b2d-4000-8000-0000000000001", false}, {"", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    // The same id goes through the yes-or-no check and the throwing reader, so the two cannot
    // drift apart unnoticed.
    EXPECT_EQ(isCaseUuid(row.id), row.valid);
    EXPECT_EQ(failureOf([&] { (void)caseId<CustomerCaseId>(Json(row.id)); }),
              row.valid ? "" : "Invalid case identity");
  }
  // A JSON number is refused with the identity message too; it is not converted to text first.
  EXPECT_EQ(failureOf([] { (void)caseId<CustomerCaseId>(Json(7)); }), "Invalid case identity");
}

TEST(CustomerCaseReader, RejectsEachBrokenRuleWithItsMessage) {
  const Json inquiry = caseJson(1);
  const Json complaint = caseJson(2, "complaint");
  struct Row {
    const char* name;
    Json value;
    const char* failure;
  };
  // A revision of 1 << 63 is 9223372036854775808, one more than a signed 64-bit integer holds, and
  // must be refused rather than wrap to a negative number. Extra keys are kept on a case but
  // refused on a target, whose key set is exact. A target belongs to a complaint alone: an order
  // with one fails just as a complaint without one. An empty target title passes, while a blank
  // subject or customer name does not.
  const Row rows[] = {
      {"a valid inquiry", inquiry, ""},
      {"a valid complaint", complaint, ""},
      {"extra keys are kept", with(with(inquiry, "quantity", "2.5"), "unit", "m"), ""},
      {"not an object", Json::array({}), "Invalid case response"},
      {"case id not a UUID", with(inquiry, "caseId", "c-1"), "Invalid case identity"},
      {"organization missing", without(inquiry, "organizationId"), "Invalid case identity"},
      {"schema version 2", with(inquiry, "schemaVersion", 2), "Invalid customer case"},
      {"revision 0", with(inquiry, "revision", 0), "Invalid customer case"},
      {"revision as text", with(inquiry, "revision", "3"), "Invalid customer case"},
      {"revision beyond the signed range", with(inquiry, "revision", std::uint64_t{1} << 63U),
       "Invalid customer case"},
      {"unknown kind", with(inquiry, "kind", "question"), "Invalid customer case"},
      {"unknown state", with(inquiry, "state", "open"), "Invalid customer case"},
      {"unknown source", with(inquiry, "source", "mail"), "Invalid customer case"},
      {"blank subject", with(inquiry, "subject", " \t "), "Invalid customer case"},
      {"blank customer name", with(inquiry, "customerName", ""), "Invalid customer case"},
      {"an order with a target", with(caseJson(3, "order"), "target", complaint["target"]),
       "Invalid case target"},
      {"a complaint without target", without(complaint, "target"), "Invalid case target"},
      {"a complaint with a null target", with(complaint, "target", nullptr), "Invalid case target"},
      {"a target with another key", with(complaint, "target", with(complaint["target"], "x", 1)),
       "Invalid shared target"},
      {"a target revision beyond the signed range",
       with(complaint, "target", with(complaint["target"], "revision", ~std::uint64_t{0})),
       "Invalid shared target"},
      {"a target with an empty title", with(complaint, "target", with(complaint["target"], "title", "")), ""},
      {"a project id not a UUID", with(inquiry, "projectId", "p-1"), "Invalid case identity"},
      {"a created time that is no date", with(inquiry, "createdAt", 5), "Invalid customer case"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(failureOf([&] { (void)CustomerCase::fromJson(row.value); }), row.failure);
  }
  // The exact message is left open for a time that is text but no date; the row above with the
  // number 5 does fix it. Any non-empty failure passes here.
  EXPECT_NE(failureOf([&] { (void)CustomerCase::fromJson(with(inquiry, "updatedAt", "yesterday")); }), "");
  // The label is put together from the target's number and title, in that order. Dereferencing
  // target() relies on the complaint row above, which shows that this value is accepted.
  EXPECT_EQ(CustomerCase::fromJson(complaint).target()->label(), "PRJ-00012 · Modernizacja kotłowni");
}

// Each required key of a case, a target and a detail, absent: refused with the message of its rule.
TEST(CustomerCaseReader, EveryRequiredKeyMustBeThere) {
  // A complaint is the base because it carries a target as well, so one value serves both the case
  // keys and the target keys.
  const Json complaint = caseJson(2, "complaint");
  struct Row {
    const char* key;
    const char* failure;
  };
  // A missing id is reported by the identity rule and the other keys by the rule of the case
  // itself, so the message depends on which reader meets the gap.
  const Row caseKeys[] = {
      {"caseId", "Invalid case identity"},     {"organizationId", "Invalid case identity"},
      {"customerId", "Invalid case identity"}, {"schemaVersion", "Invalid customer case"},
      {"revision", "Invalid customer case"},   {"kind", "Invalid customer case"},
      {"state", "Invalid customer case"},      {"source", "Invalid customer case"},
      {"subject", "Invalid customer case"},    {"description", "Invalid customer case"},
      {"number", "Invalid customer case"},     {"customerName", "Invalid customer case"},
      {"createdAt", "Invalid customer case"},  {"updatedAt", "Invalid customer case"},
  };
  for (const Row& row : caseKeys) {
    SCOPED_TRACE(std::string("case without ") + row.key);
    EXPECT_EQ(failureOf([&] { (void)CustomerCase::fromJson(without(complaint, row.key)); }), row.failure);
  }
  const Row targetKeys[] = {{"id", "Invalid case identity"},
                            {"type", "Invalid shared target"},
                            {"revision", "Invalid shared target"},
                            {"title", "Invalid shared target"},
                            {"number", "Invalid shared target"}};
  for (const Row& row : targetKeys) {
    SCOPED_TRACE(std::string("target without ") + row.key);
    // The key is taken out of a copy of the target, and that copy then replaces the target in the
    // complaint, so the rest of the case stays valid.
    EXPECT_EQ(
        failureOf([&] {
          (void)CustomerCase::fromJson(with(complaint, "target", without(complaint["target"], row.key)));
        }),
        row.failure);
  }
  const Json detail{{"case", caseJson(1)},
                    {"canManage", true},
                    {"canWrite", true},
                    {"messages", Json::array({Json{{"messageId", caseUuid(100)},
                                                   {"body", "Tekst"},
                                                   {"authorKind", "customer"},
                                                   {"createdAt", "2026-11-10T09:30:00Z"}}})},
                    {"nextMessageCursor", nullptr}};
  // Proves the base valid before keys are removed from it. Were it already refused, the rows below
  // could pass for the wrong reason; ASSERT stops the test at that point.
  ASSERT_EQ(failureOf([&] { (void)CaseDetail::fromJson(detail); }), "");
  // A missing case is read as a value that is no object, hence the response message rather than
  // the detail message.
  const Row detailKeys[] = {{"case", "Invalid case response"},
                            {"canManage", "Invalid case detail"},
                            {"canWrite", "Invalid case detail"},
                            {"messages", "Invalid case detail"}};
  for (const Row& row : detailKeys) {
    SCOPED_TRACE(std::string("detail without ") + row.key);
    EXPECT_EQ(failureOf([&] { (void)CaseDetail::fromJson(without(detail, row.key)); }), row.failure);
  }
  const Row messageKeys[] = {{"messageId", "Invalid case identity"},
                             {"body", "Invalid message"},
                             {"authorKind", "Invalid message"},
                             {"createdAt", "Invalid message"}};
  for (const Row& row : messageKeys) {
    SCOPED_TRACE(std::string("message without ") + row.key);
    // Index 0 is the one message of the base, and the shortened copy becomes the whole list of the
    // detail under test.
    const Json message = without(detail["messages"][0], row.key);
    EXPECT_EQ(
        failureOf([&] { (void)CaseDetail::fromJson(with(detail, "messages", Json::array({message}))); }),
        row.failure);
  }
}

// Message ids start at 100, so message(0) has caseUuid(100) and message(49) has caseUuid(149). The
// cursor rows below count on this.
Json message(int n) {
  return Json{{"messageId", caseUuid(100 + n)},
              {"body", "Tekst"},
              {"authorKind", "customer"},
              {"createdAt", "2026-11-10T09:30:00Z"}};
}

// Builds messages numbered from 0, so the last of them has the id caseUuid(99 + messages). The two
// permissions differ on purpose of the check further down: a reader that swapped them would be
// noticed.
Json detail(int messages, Json cursor = nullptr) {
  kit::JsonArrayBuilder list;
  for (int i = 0; i < messages; ++i) list.push(message(i));
  return Json{{"case", caseJson(1)},
              {"canManage", true},
              {"canWrite", false},
              {"messages", std::move(list).build()},
              {"nextMessageCursor", cursor}};
}

TEST(CaseDetailReader, HoldsAtMostFiftyValidMessages) {
  struct Row {
    const char* name;
    Json value;
    const char* failure;
  };
  // Fifty messages have the ids 100 to 149, so the cursor 149 names the last one and passes. The
  // row with 51 has a null cursor, which leaves the count as its only broken rule. With two
  // messages the last id is 101, so the cursor 100 is refused although it names a message of the
  // page. An empty cursor text is not taken for a missing one: it fails as an id.
  const Row rows[] = {
      {"50 messages", detail(50, Json(caseUuid(149))), ""},
      {"51 messages", detail(51), "Invalid case detail"},
      {"canWrite missing", without(detail(1), "canWrite"), "Invalid case detail"},
      {"a null cursor", detail(1, nullptr), ""},
      {"an empty cursor", detail(1, Json("")), "Invalid case identity"},
      {"a cursor of an earlier message", detail(2, Json(caseUuid(100))), "Invalid message cursor"},
      {"a cursor without messages", detail(0, Json(caseUuid(100))), "Invalid message cursor"},
      {"a message of an unknown author",
       with(detail(0), "messages", Json::array({with(message(1), "authorKind", "bot")})), "Invalid message"},
      {"a message without id", with(detail(0), "messages", Json::array({without(message(1), "messageId")})),
       "Invalid case identity"},
      {"a message that is text", with(detail(0), "messages", Json::array({Json("hi")})), "Invalid message"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(failureOf([&] { (void)CaseDetail::fromJson(row.value); }), row.failure);
  }
  // Two messages have the ids 100 and 101, so 101 is the cursor that the reader must accept and
  // hand on.
  const CaseDetail read = CaseDetail::fromJson(detail(2, Json(caseUuid(101))));
  EXPECT_TRUE(read.canManage);
  EXPECT_FALSE(read.canWrite);
  EXPECT_EQ(read.messages.size(), 2u);
  EXPECT_EQ(read.nextCursor, caseUuid(101));
}

TEST(CaseDocumentReader, AcceptsOnlyVerifiedVersions) {
  const Json document = testing::caseDocumentJson(1, caseUuid(1));
  const Json version = document["currentVersion"];
  struct Row {
    const char* name;
    Json value;
    const char* failure;
  };
  // The version is changed first and then put back into the document, so the other fields stay
  // valid. Both SHA-256 rows are near misses: 64 digits in upper case, and 63 in lower case. A
  // version that is text fails as no object, before its fields matter.
  const Row rows[] = {
      {"a verified version", document, ""},
      {"a pending version", with(document, "currentVersion", with(version, "state", "pending")),
       "Invalid document"},
      {"upper-case SHA-256 digits",
       with(document, "currentVersion", with(version, "sha256", std::string(64, 'A'))), "Invalid document"},
      {"a short SHA-256", with(document, "currentVersion", with(version, "sha256", std::string(63, 'a'))),
       "Invalid document"},
      {"zero bytes", with(document, "currentVersion", with(version, "byteSize", 0)), "Invalid document"},
      {"a version id not a UUID", with(document, "currentVersion", with(version, "versionId", "v1")),
       "Invalid case identity"},
      {"a version that is text", with(document, "currentVersion", "v1"), "Invalid case response"},
      {"a document id not a UUID", with(document, "documentId", 1), "Invalid case identity"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(failureOf([&] { (void)CaseDocument::fromJson(row.value); }), row.failure);
  }
  const CaseDocument verified = CaseDocument::fromJson(document);
  EXPECT_EQ(verified.name, "plan.pdf");
  EXPECT_EQ(verified.byteSize, 3);
  // A document with no current version at all is accepted, unlike one whose version is present but
  // pending. With the title gone too, the name is empty and the read still succeeds.
  const CaseDocument pending = CaseDocument::fromJson(without(without(document, "currentVersion"), "title"));
  EXPECT_FALSE(pending.versionId.has_value());
  EXPECT_EQ(pending.name, "");
}

TEST(CustomerCasesStrings, PicksTheLanguageAndFallsBackToTheLoadFailureText) {
  struct Row {
    const char* language;
    const char* key;
    const char* text;
  };
  // Case states and failure codes are looked up through the same text function. A key it does not
  // know gives the load failure text in the chosen language, not an empty text or the key itself.
  const Row rows[] = {
      {"pl", "under_review", "W trakcie sprawdzania"},
      {"en", "under_review", "Under review"},
      {"de", "under_review", "In Prüfung"},
      {"en", "new", "New case"},
      {"en", "no such key", "Cases could not be loaded. Retry."},
      {"pl", "fileQuotaExceeded",
       "Brakuje miejsca w limicie przechowywania organizacji. Poproś właściciela o zwiększenie "
       "limitu."}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.language) + " " + row.key);
    EXPECT_EQ(CustomerCasesStrings(*lookupAppLocalizations(row.language)).text(row.key), row.text);
  }
}

}  // namespace
}  // namespace talvaris::customer_cases
