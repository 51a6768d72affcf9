// The customer operations' reading: the new-case count, the search, the buyer's address, the order's
// amount in its currency's digits, the note rule, the state texts and the request id of an identical retry.
#include "src/modules/platform_admin/logic/customer_operations.h"

#include <gtest/gtest.h>

#include "kit/json/document.h"
#include "src/modules/platform_admin/texts/platform_service_strings.h"

namespace talvaris::platform_admin {
namespace {

using kit::Json;

// Checks the path from a customer operations reply to the screen: customerOperationsOf and
// customerOrderAmountOf read raw JSON, and the search, address, amount and note functions turn
// what they read into text. These tests walk tables of cases, with SCOPED_TRACE naming the row
// that failed, so a new rule usually needs just one more row. The retry test differs: its calls
// share one CustomerCaseRequests and one id counter, so their order is part of what is checked.
// The last test covers the state texts, the language fallback and the unknown key.
TEST(CustomerOperations, ReadsTheNewCountOnlyAsAnInteger) {
  struct Case {
    const char* name;
    Json reply;
    std::optional<std::int64_t> count;
  };
  // The text "3" is not converted and 1.5 is not rounded: both read as no count, just like a
  // missing field. Zero stays a real count, distinct from none.
  const std::vector<Case> cases = {
      {"zero", Json{{"newCount", 0}}, 0},
      {"three", Json{{"newCount", 3}}, 3},
      {"a text", Json{{"newCount", "3"}}, std::nullopt},
      {"a fraction", Json{{"newCount", 1.5}}, std::nullopt},
      {"absent", Json::object(), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(customerOperationsOf(c.reply).newCount, c.count);
  }
}

TEST(CustomerOperations, FindsCasesByOrderContentAndWorkflowInReplyOrder) {
  // The bare text between the two objects is dropped without failing the whole reply, hence the
  // two cases expected below. The second case has a numeric orderId and no content, so the search
  // also runs over a case with those irregularities.
  const Json reply{
      {"cases",
       Json::array({Json{{"caseId", "c-1"},
                         {"orderId", "ORD-17"},
                         {"workflow", "new"},
                         {"content", Json{{"email", "Ala@Firma.pl"}, {"customerNote", "Faktura VAT"}}}},
                    "not a case", Json{{"caseId", "c-2"}, {"orderId", 42}, {"workflow", "closed"}}})}};
  const CustomerOperations operations = customerOperationsOf(reply);
  ASSERT_EQ(operations.cases.size(), 2u);
  // Joins the ids in the order returned, each followed by a space, so one text comparison checks
  // both which cases match and their order.
  const auto ids = [&](std::string_view typed) {
    std::string found;
    for (const CustomerCase* c : matchingCases(operations, customerSearchQuery(typed)))
      found += c->caseId + " ";
    return found;
  };
  struct Case {
    const char* typed;
    const char* found;
  };
  for (const Case& c : std::vector<Case>{{"", "c-1 c-2 "},
                                         {"   ", "c-1 c-2 "},
                                         {"ord-17", "c-1 "},
                                         {"  ALA@firma ", "c-1 "},
                                         {"faktura vat", "c-1 "},
                                         {"42", "c-2 "},
                                         {"closed", "c-2 "},
                                         {"nothing", ""}}) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(ids(c.typed), c.found);
  }
}

TEST(CustomerOperations, JoinsTheBuyerAddressSkippingEmptyParts) {
  struct Case {
    const char* name;
    Json fields;
    const char* shown;
  };
  // In the third row line1 is empty, line2 is a number, the city is missing and the country is
  // empty. What remains is "30-001", with no stray space after the postal code and no leading or
  // trailing comma.
  const std::vector<Case> cases = {
      {"all parts",
       Json{{"registeredAddress", Json{{"line1", "ul. Długa 5"},
                                       {"line2", "lok. 2"},
                                       {"postalCode", "00-001"},
                                       {"city", "Warszawa"}}},
            {"countryCode", "PL"}},
       "ul. Długa 5, lok. 2, 00-001 Warszawa, PL"},
      {"a city and a country", Json{{"registeredAddress", Json{{"city", "Kraków"}}}, {"countryCode", "PL"}},
       "Kraków, PL"},
      {"empty and non-text parts",
       Json{{"registeredAddress", Json{{"line1", ""}, {"line2", 7}, {"postalCode", "30-001"}}},
            {"countryCode", ""}},
       "30-001"},
      {"no address", Json::object(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(customerBuyerAddress(c.fields), c.shown);
  }
}

TEST(CustomerOperations, ShowsTheMinorAmountWithTheCurrencysDigits) {
  struct Case {
    Json order;
    const char* shown;
  };
  // The currency decides where the point goes: 12345 PLN has two fraction digits and gives 123.45,
  // 1234 BHD has three and gives 1.234, 500 JPY has none. Small values are padded, so 5 PLN is
  // 0.05. Without a currency, or with "zł" in place of a code, two digits are assumed. The text
  // "250" is not accepted as minor units, so the received amount "2.5" is shown instead.
  const std::vector<Case> cases = {
      {Json{{"amountMinor", 5}, {"currency", "PLN"}}, "0.05"},
      {Json{{"amountMinor", 10000}, {"currency", "PLN"}}, "100.00"},
      {Json{{"amountMinor", 12345}, {"currency", "PLN"}}, "123.45"},
      {Json{{"amountMinor", 500}, {"currency", "JPY"}}, "500"},
      {Json{{"amountMinor", 1234}, {"currency", "BHD"}}, "1.234"},
      {Json{{"amountMinor", 250}}, "2.50"},
      {Json{{"amountMinor", 250}, {"currency", "zł"}}, "2.50"},
      {Json{{"amountMinor", "250"}, {"amount", "2.5"}}, "2.5"},
      {Json{{"amount", 19.99}}, "19.99"},
      {Json::object(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kit::json::compact(c.order));
    EXPECT_EQ(customerOrderAmount(customerOrderAmountOf(c.order)), c.shown);
  }
}

TEST(CustomerOperations, TakesANoteOfThreeCharactersTrimmed) {
  struct Case {
    const char* typed;
    std::optional<std::string> note;
  };
  // The length is judged after trimming, so "ab " has two characters and gives none. The accepted
  // note is the trimmed text: "  abc " comes back as "abc".
  for (const Case& c : std::vector<Case>{{"ab ", std::nullopt},
                                         {"   ", std::nullopt},
                                         {"  abc ", "abc"},
                                         {"żół", "żół"},
                                         {"\n zwrot \t", "zwrot"}}) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(customerCaseNote(c.typed), c.note);
  }
}

TEST(CustomerOperations, AnIdenticalRetryReusesItsRequestId) {
  CustomerCaseRequests requests;
  int made = 0;
  // Every run of newId gives a new number, so the result shows whether it ran: a second "r1" means
  // the stored id was reused, and the "r2" after it that no id was made in between.
  const auto newId = [&made] { return "r" + std::to_string(++made); };
  EXPECT_EQ(requests.requestFor("c-1", Json(3), "closed", "done", newId), "r1");
  EXPECT_EQ(requests.requestFor("c-1", Json(3), "closed", "done", newId), "r1");
  // From here each call changes one value: the note, the target, the revision, then the case. Each
  // change gives a new id, and for c-1 it replaces the pending one, since a case holds a single
  // entry.
  EXPECT_EQ(requests.requestFor("c-1", Json(3), "closed", "other note", newId), "r2");
  EXPECT_EQ(requests.requestFor("c-1", Json(3), "in_progress", "other note", newId), "r3");
  EXPECT_EQ(requests.requestFor("c-1", Json(4), "in_progress", "other note", newId), "r4");
  EXPECT_EQ(requests.requestFor("c-2", Json(4), "in_progress", "other note", newId), "r5");
  // A confirmed change forgets its id: the same values are a new intent.
  requests.confirmed("c-1");
  EXPECT_EQ(requests.requestFor("c-1", Json(4), "in_progress", "other note", newId), "r6");
  // Confirming c-1 left the entry of c-2 alone, so its unconfirmed change still retries with r5.
  EXPECT_EQ(requests.requestFor("c-2", Json(4), "in_progress", "other note", newId), "r5");
}

TEST(PlatformServiceStrings, NamesKnownStatesAndCallsTheRestNotVerified) {
  const PlatformServiceStrings texts("pl");
  struct Case {
    Json value;
    const char* shown;
  };
  // An unknown text, a number and null all get the same wording, so a state without a text of its
  // own is shown as unconfirmed and not as a raw code.
  for (const Case& c : std::vector<Case>{{Json("paid"), "Opłacone"},
                                         {Json("review_required"), "Wymaga wyjaśnienia"},
                                         {Json("teleported"), "Niepotwierdzone"},
                                         {Json(7), "Niepotwierdzone"},
                                         {Json(nullptr), "Niepotwierdzone"}}) {
    SCOPED_TRACE(kit::json::compact(c.value));
    EXPECT_EQ(texts.status(c.value), c.shown);
  }
  // "fr" gets the English text, while a key that does not exist throws instead of leaving an empty
  // label.
  EXPECT_EQ(PlatformServiceStrings("de").text("open"), "Plattformbetrieb öffnen");
  EXPECT_EQ(PlatformServiceStrings("fr").text("open"), "Open platform operations");
  EXPECT_THROW((void)texts.text("missing"), std::exception);
}

}  // namespace
}  // namespace talvaris::platform_admin
