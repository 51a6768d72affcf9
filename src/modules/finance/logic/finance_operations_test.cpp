// The provider operations' inputs and result readers: what a period retrieval, an issue, a PDF, a
// counterparty page, a company preview and a connect send and accept.
#include "src/modules/finance/logic/finance_operations.h"

#include <gtest/gtest.h>

#include "kit/crypto/base64.h"
#include "kit/json/document.h"
#include "src/modules/finance/testing/finance_json.h"

namespace talvaris::finance {
namespace {

using testing::connectionJson;
using testing::documentJson;

// Compares what the input builders send with expected JSON, and runs the readers over tables of
// good and broken replies. The records come fresh from shared JSON samples. A helper turns a
// thrown error into text, with an empty text for success, so accepted and refused rows can share
// one loop, and SCOPED_TRACE names the row that failed.
FinanceConnection connection() {
  return FinanceConnection::fromJson(connectionJson());
}
// The sample number 7 decides the document's id, which the tests compare with documentUuidOf(7).
FinanceDocument document() {
  return FinanceDocument::fromJson(documentJson(7));
}

// Keeps the two error kinds apart: a FinanceFailure comes back as its prefix and code, a
// FormatError as its bare message. An exception of another type is not caught here and fails the
// test.
std::string failureOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const FinanceFailure& failure) {
    return "FinanceFailure " + failure.code();
  } catch (const kit::FormatError& error) {
    return error.what();
  }
  return "";
}

TEST(FinanceOperationInputs, CarryTheReferencesOfTheConnectionAndTheDocument) {
  // With no cursor given, the whole object is compared as compact text, so a stray cursor key
  // would fail as surely as a wrong value.
  const kit::Json sync = financeSyncInput(connection(), 2026, 3, "purchase", std::nullopt);
  EXPECT_EQ(kit::json::compact(sync),
            kit::json::compact(kit::Json::object({{"connectionId", testing::kConnection},
                                                  {"expectedConnectionRevision", 2},
                                                  {"year", 2026},
                                                  {"month", 3},
                                                  {"direction", "purchase"}})));
  EXPECT_EQ(financeSyncInput(connection(), 2026, 3, "sale", std::string("c-2"))["cursor"].asString(), "c-2");

  const kit::Json issue = financeIssueInput(connection(), document());
  // The connection is at revision 2 and the document at revision 3, so mixing up the two
  // references would show.
  EXPECT_EQ(issue["expectedConnectionRevision"].asInt(), 2);
  EXPECT_EQ(issue["documentId"].asString(), testing::documentUuidOf(7));
  EXPECT_EQ(issue["expectedDocumentRevision"].asInt(), 3);
  // The type is tested before the value, so a text or a number in place of the boolean fails
  // cleanly.
  EXPECT_TRUE(issue["confirmIssue"].isBool() && issue["confirmIssue"].asBool());
  // Asking for the PDF must not confirm an issue, so the key has to be absent and not merely
  // false.
  EXPECT_FALSE(financePdfInput(connection(), document()).contains("confirmIssue"));
  EXPECT_EQ(financePdfInput(connection(), document())["documentId"].asString(), testing::documentUuidOf(7));
}

TEST(FinanceOperationResults, ASyncReplyNeedsACountAndATextCursor) {
  struct Row {
    const char* name;
    kit::Json result;
    std::string failure;
    std::int64_t imported;
    std::optional<std::string> cursor;
  };
  // The count past the range is parsed from text because 9223372036854775808 is 2 to the power 63,
  // one more than the int64 field can hold. The refused rows fill count and cursor only to
  // complete the struct.
  const Row rows[] = {
      {"three and a cursor", kit::Json::object({{"imported", 3}, {"nextCursor", "p2"}}), "", 3, "p2"},
      {"none, no cursor", kit::Json::object({{"imported", 0}}), "", 0, std::nullopt},
      {"a null cursor", kit::Json::object({{"imported", 1}, {"nextCursor", nullptr}}), "", 1, std::nullopt},
      {"no count", kit::Json::object({{"nextCursor", "p2"}}), "FinanceFailure unconfirmed", 0, {}},
      {"a negative count", kit::Json::object({{"imported", -1}}), "FinanceFailure unconfirmed", 0, {}},
      {"a count as text", kit::Json::object({{"imported", "3"}}), "FinanceFailure unconfirmed", 0, {}},
      {"a count past the 64-bit range",
       kit::Json::parse(R"({"imported": 9223372036854775808})"),
       "FinanceFailure unconfirmed",
       0,
       {}},
      {"a number cursor",
       kit::Json::object({{"imported", 3}, {"nextCursor", 4}}),
       "FinanceFailure unconfirmed",
       0,
       {}},
      {"not an object", kit::Json::array({}), "FinanceFailure unconfirmed", 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FinanceSyncOutcome outcome;
    EXPECT_EQ(failureOf([&] { outcome = readFinanceSyncResult(row.result); }), row.failure);
    // A refused reply leaves the outcome at its defaults, so there is nothing more to compare.
    if (!row.failure.empty()) continue;
    EXPECT_EQ(outcome.imported, row.imported);
    EXPECT_EQ(outcome.nextCursor, row.cursor);
  }
}

// Takes a value of any JSON type, so a row can also send a text where the file object belongs.
kit::Json operationsPdfReply(kit::Json file) {
  return kit::Json::object({{"file", std::move(file)}});
}
// Encodes the bytes correctly, so a row built with it can be refused only for its type or its
// content, not for broken Base64.
kit::Json pdfFile(const std::string& bytes, const char* mime = "application/pdf") {
  return kit::Json::object({{"mimeType", mime}, {"base64", kit::base64Encode(bytes)}});
}

TEST(FinanceOperationResults, APdfReplyMustDecodeToAPdf) {
  struct Row {
    const char* name;
    kit::Json result;
    std::string failure;
  };
  // The messages follow the order of the checks: the file's shape first, then type, text and
  // length, and last the decoding and the signature. The long row is 4 characters over the limit,
  // which keeps its length a multiple of four and the text valid Base64. Without the length check
  // it would decode and fail with "Invalid finance PDF" instead.
  const Row rows[] = {
      {"a PDF", operationsPdfReply(pdfFile("%PDF-1.7\n%%EOF")), ""},
      {"exactly the signature", operationsPdfReply(pdfFile("%PDF-")), ""},
      {"four bytes", operationsPdfReply(pdfFile("%PDF")), "Invalid finance PDF"},
      {"an HTML page", operationsPdfReply(pdfFile("<html>%PDF-</html>")), "Invalid finance PDF"},
      {"not Base64",
       operationsPdfReply(kit::Json::object({{"mimeType", "application/pdf"}, {"base64", "%%%"}})),
       "Invalid finance PDF"},
      {"another type", operationsPdfReply(pdfFile("%PDF-1.7", "text/plain")), "Invalid finance file"},
      {"no text", operationsPdfReply(kit::Json::object({{"mimeType", "application/pdf"}, {"base64", 5}})),
       "Invalid finance file"},
      {"too long",
       operationsPdfReply(kit::Json::object(
           {{"mimeType", "application/pdf"}, {"base64", std::string(kFinancePdfBase64Limit + 4, 'A')}})),
       "Invalid finance file"},
      {"no file", kit::Json::object({}), "Invalid finance record"},
      {"a file that is text", operationsPdfReply(kit::Json("JVBERi0=")), "Invalid finance record"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(failureOf([&] { (void)readFinancePdf(row.result); }), row.failure);
  }
  // The bytes come back whole, with the signature still in front.
  EXPECT_EQ(readFinancePdf(operationsPdfReply(pdfFile("%PDF-1.7 body"))), "%PDF-1.7 body");
  EXPECT_EQ(financePdfFileName(document()), "faktura-" + testing::documentUuidOf(7) + ".pdf");
}

// The extra taxId shows that the readers ignore members they do not use. The company tests use the
// same shape.
kit::Json counterparty(const char* id, const char* name) {
  return kit::Json::object({{"id", id}, {"name", name}, {"taxId", "123"}});
}

TEST(FinanceOperationResults, CounterpartyPagesAppendOnlyNewIds) {
  const std::vector<FinanceChoice> held{{"1", "Alfa"}, {"2", "Beta"}};
  const FinanceCounterpartyPage page = mergeFinanceCounterparties(
      held,
      kit::Json::object(
          {{"counterparties", kit::Json::array({counterparty("2", "Beta bis"), counterparty("3", "Gamma")})},
           {"nextCursor", "c-3"}}));
  // Id "2" arrives again as "Beta bis" but keeps its place and its held name; only "3" is added,
  // at the end.
  EXPECT_EQ(page.counterparties, (std::vector<FinanceChoice>{{"1", "Alfa"}, {"2", "Beta"}, {"3", "Gamma"}}));
  EXPECT_EQ(page.nextCursor, "c-3");
  // An empty list is a valid page, and without a cursor it ends the paging.
  EXPECT_EQ(mergeFinanceCounterparties(held, kit::Json::object({{"counterparties", kit::Json::array({})}}))
                .nextCursor,
            std::nullopt);

  struct Row {
    const char* name;
    kit::Json result;
    const char* failure;
  };
  // Each row breaks one thing only. The cursor row sends an empty list, so nothing but the number
  // cursor can cause the refusal.
  const Row rows[] = {
      {"no list", kit::Json::object({{"counterparties", "x"}}), "Invalid counterparties"},
      {"an element not an object", kit::Json::object({{"counterparties", kit::Json::array({1})}}),
       "Invalid finance record"},
      {"an element without a name",
       kit::Json::object({{"counterparties", kit::Json::array({kit::Json::object({{"id", "9"}})})}}),
       "Invalid counterparties"},
      {"an element with a blank id",
       kit::Json::object({{"counterparties", kit::Json::array({counterparty(" ", "Delta")})}}),
       "Invalid counterparties"},
      {"a number cursor", kit::Json::object({{"counterparties", kit::Json::array({})}, {"nextCursor", 2}}),
       "Invalid counterparties"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(failureOf([&] { (void)mergeFinanceCounterparties(held, row.result); }), row.failure);
  }
}

TEST(FinanceOperationResults, ACompanyPreviewIsAListOfIdsAndNames) {
  EXPECT_EQ(
      readFinanceCompanies(kit::Json::object(
          {{"companies", kit::Json::array({counterparty("42", "Firma"), counterparty("43", "Druga")})}})),
      (std::vector<FinanceChoice>{{"42", "Firma"}, {"43", "Druga"}}));
  // A reply without the list is refused; it is not read as a preview with no companies.
  EXPECT_EQ(failureOf([] { (void)readFinanceCompanies(kit::Json::object({})); }), "Invalid company list");
  EXPECT_EQ(failureOf([] {
              (void)readFinanceCompanies(kit::Json::object({{"companies", kit::Json::array({"Firma"})}}));
            }),
            "Invalid finance record");
  // An empty id counts as blank, just like one made of spaces.
  EXPECT_EQ(failureOf([] {
              (void)readFinanceCompanies(
                  kit::Json::object({{"companies", kit::Json::array({counterparty("", "Firma")})}}));
            }),
            "Invalid company list");
}

TEST(FinanceConnectionInputs, FollowTheProvider) {
  struct Row {
    const char* name;
    FinanceConnectionForm form;
    bool ready;
    const char* environment;
    const char* account;
    const char* username;
  };
  // The first two rows put "ignored" in the field their provider does not use, so a leak into the
  // input would show. Rows that stop at the token take the form's default environment,
  // "production".
  const Row rows[] = {
      {"SaldeoSMART test",
       {FinanceConnectionProvider::saldeo, " jan ", "ignored", " tok ", "test"},
       true,
       "test",
       "jan",
       "jan"},
      {"Fakturownia",
       {FinanceConnectionProvider::fakturownia, "ignored", " firma ", "tok", "test"},
       true,
       "production",
       "firma",
       ""},
      {"SaldeoSMART without a username",
       {FinanceConnectionProvider::saldeo, "  ", "firma", "tok"},
       false,
       "production",
       "",
       ""},
      {"Fakturownia without an account",
       {FinanceConnectionProvider::fakturownia, "jan", " ", "tok"},
       false,
       "production",
       "",
       ""},
      {"a blank token",
       {FinanceConnectionProvider::saldeo, "jan", "", "  "},
       false,
       "production",
       "jan",
       "jan"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(financeConnectionFormReady(row.form), row.ready);
    // A form that is not ready is not turned into an input here, so the expected texts of those
    // rows are never compared.
    if (!row.ready) continue;
    const kit::Json input = financeConnectionInput(row.form, std::nullopt);
    EXPECT_EQ(input["environment"].asString(), row.environment);
    EXPECT_EQ(input["account"].asString(), row.account);
    EXPECT_EQ(input["username"].asString(), row.username);
    // Holds for both ready rows: " tok " is trimmed and "tok" stays as it is.
    EXPECT_EQ(input["apiToken"].asString(), "tok");
    EXPECT_FALSE(input.contains("companyId"));
    // The same form with a chosen company gains the key that was absent above.
    EXPECT_EQ(financeConnectionInput(row.form, std::string("42"))["companyId"].asString(), "42");
  }
}

}  // namespace
}  // namespace talvaris::finance
