// The record dialog's payload: the local refusals of contacts, tags, languages and addresses, the legacy
// address lines, the kept members of edited entries, and the write attempt's outcome table.
#include "src/modules/customers/ui/customer_card_record_payload.h"

#include <gtest/gtest.h>

#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "src/modules/customers/ui/customer_card_write_attempt.h"

namespace talvaris::customers {
namespace {

using kit::Json;
using K = CustomerCardRecordKind;

// Opens the draft as for adding: the null record supplies no entry values, and the fixed UTC time
// keeps the tests independent of the clock.
CustomerCardRecordDraft emptyDraft() {
  return customerCardRecordDraftOf(nullptr, kit::DateTime::utc(2025, 3, 1, 9));
}

// Sets the id, the kind and the fields. The kind is "address" for each entry built here; the tests
// still pass the kind separately when they ask for a payload.
CustomerCardRecord entryWith(Json fields, std::string id = "r-1") {
  CustomerCardRecord record{.id = CustomerCardEntryId::require(id)};
  record.recordKind = "address";
  record.fields = std::move(fields);
  return record;
}

// Joins count tags with commas, each exactly length characters: a run of x and a closing letter
// that moves with i, so up to 26 tags stay distinct. tagsOf(3, 3) gives "xxa,xxb,xxc". The length
// must be at least 1, because length - 1 is converted to an unsigned size.
std::string tagsOf(int count, int length) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i) out += ",";
    out += std::string(static_cast<std::size_t>(length - 1), 'x') + static_cast<char>('a' + i % 26);
  }
  return out;
}

TEST(CustomerCardRecordPayload, RefusesInvalidContactsLocally) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> texts;
    bool valid;
  };
  // The tag rows sit on both sides of two limits: 12 tags pass and 13 fail, 80 characters pass and
  // 81 fail. The accepted text of 12 tags is 12 * 80 characters plus 11 commas, 971 in all, so the
  // limit of 80 holds for a tag and not for the whole text.
  const std::vector<Case> cases{
      {"name, e-mail and phone empty", {{"businessRole", "Kierownik"}}, false},
      {"only a phone", {{"phone", "600 100 200"}}, true},
      {"13 tags", {{"name", "A"}, {"tags", tagsOf(13, 3)}}, false},
      {"12 tags of 80 characters", {{"name", "A"}, {"tags", tagsOf(12, 80)}}, true},
      {"a tag of 81 characters", {{"name", "A"}, {"tags", tagsOf(1, 81)}}, false},
      {"language pt-BR", {{"name", "A"}, {"contactLanguage", "pt-BR"}}, true},
      {"language de", {{"name", "A"}, {"contactLanguage", "de"}}, true},
      {"language PT", {{"name", "A"}, {"contactLanguage", "PT"}}, false},
      {"language e", {{"name", "A"}, {"contactLanguage", "e"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a new draft, so no text set by an earlier row can make a later one
    // valid.
    CustomerCardRecordDraft draft = emptyDraft();
    for (const auto& [k, v] : c.texts) draft.texts[k] = v;
    EXPECT_EQ(customerCardRecordPayload(K::contact, nullptr, draft).has_value(), c.valid);
  }
  CustomerCardRecordDraft draft = emptyDraft();
  draft.texts["name"] = "  Anna Nowak ";
  // Split on commas this is "a ", " " and "b"; the blank piece is dropped and the others are
  // trimmed, which leaves two tags.
  draft.texts["tags"] = "a , ,b";
  draft.primary = true;
  const Json payload = *customerCardRecordPayload(K::contact, nullptr, draft);
  EXPECT_EQ(payload["fields"]["name"], Json("Anna Nowak"));
  EXPECT_EQ(payload["fields"]["tags"], Json::array({"a", "b"}));
  EXPECT_EQ(payload["fields"]["email"], Json());
  EXPECT_EQ(payload["fields"]["preferredChannel"], Json());
  EXPECT_EQ(payload["primary"], Json(true));
  EXPECT_FALSE(payload.contains("recordId"));
  // An emptied tag text yields an empty array, whereas the untouched e-mail above compares equal
  // to null.
  draft.texts["tags"] = "";
  EXPECT_EQ((*customerCardRecordPayload(K::contact, nullptr, draft))["fields"]["tags"], Json::array());
}

TEST(CustomerCardRecordPayload, BuildsAddressesAndKeepsUnknownMembers) {
  // A city alone is enough for an address, and with no street line it becomes the whole formatted
  // text.
  CustomerCardRecordDraft cityOnly = emptyDraft();
  cityOnly.texts["city"] = "Gdańsk";
  const Json city = *customerCardRecordPayload(K::address, nullptr, cityOnly);
  EXPECT_EQ(city["fields"]["formatted"], Json("Gdańsk"));
  EXPECT_EQ(city["fields"]["role"], Json("unspecified"));
  // The default role does not count as content: with no text filled in there is no payload.
  EXPECT_EQ(customerCardRecordPayload(K::address, nullptr, emptyDraft()), std::nullopt);

  // This entry has no street, so its line1 and formatted are texts in their own right: they open
  // in the draft and go back unchanged. The draft is not edited here, and legacyCode must still
  // come through from the entry.
  const CustomerCardRecord legacy =
      entryWith(Json{{"line1", "Portowa 4"}, {"formatted", "Portowa 4, Gdańsk"}, {"legacyCode", "X1"}});
  const CustomerCardRecordDraft legacyDraft =
      customerCardRecordDraftOf(&legacy, kit::DateTime::utc(2025, 1, 1));
  EXPECT_EQ(legacyDraft.texts.at("line1"), "Portowa 4");
  EXPECT_EQ(legacyDraft.texts.at("formatted"), "Portowa 4, Gdańsk");
  const Json kept = *customerCardRecordPayload(K::address, &legacy, legacyDraft);
  EXPECT_EQ(kept["fields"]["legacyCode"], Json("X1"));
  EXPECT_EQ(kept["fields"]["formatted"], Json("Portowa 4, Gdańsk"));
  EXPECT_EQ(kept["recordId"], Json("r-1"));

  // With a street present the stored lines count as derived: the draft opens with both blank, and
  // the payload computes them anew instead of sending the old text back.
  const CustomerCardRecord structured = entryWith(Json{{"street", "Długa"},
                                                       {"buildingNumber", "5"},
                                                       {"city", "Warszawa"},
                                                       {"postalCode", "00-001"},
                                                       {"line1", "stare"},
                                                       {"formatted", "stare"}});
  CustomerCardRecordDraft structuredDraft =
      customerCardRecordDraftOf(&structured, kit::DateTime::utc(2025, 1, 1));
  EXPECT_EQ(structuredDraft.texts.at("line1"), "");
  EXPECT_EQ(structuredDraft.texts.at("formatted"), "");
  // Street, building and unit join as "Długa 5/3", and the formatted text adds ", 00-001 Warszawa"
  // to that line.
  structuredDraft.texts["unitNumber"] = "3";
  const Json recomputed = *customerCardRecordPayload(K::address, &structured, structuredDraft);
  EXPECT_EQ(recomputed["fields"]["line1"], Json("Długa 5/3"));
  EXPECT_EQ(recomputed["fields"]["formatted"], Json("Długa 5/3, 00-001 Warszawa"));
}

TEST(CustomerCardRecordPayload, SendsActivitiesWithTheirTimeInUtc) {
  // The zone must be in force before the local time below is made, and it lasts until the end of
  // the test. On 1 March Warsaw is one hour ahead of UTC, so 10:30 becomes 09:30.
  kit::testing::ScopedLocalTimeZone warsaw("Europe/Warsaw");
  CustomerCardRecordDraft draft = emptyDraft();
  EXPECT_EQ(customerCardRecordPayload(K::activity, nullptr, draft), std::nullopt);
  draft.texts["body"] = "Rozmowa o przeglądzie";
  draft.activityKind = "call";
  draft.occurredAt = kit::DateTime::local(2025, 3, 1, 10, 30);
  const Json payload = *customerCardRecordPayload(K::activity, nullptr, draft);
  EXPECT_EQ(payload["fields"]["kind"], Json("call"));
  EXPECT_EQ(payload["fields"]["title"], Json());
  // The first 19 characters hold the date and the time down to the second; a fraction or zone
  // suffix after them is not compared.
  EXPECT_EQ(payload["occurredAt"].asString().substr(0, 19), "2025-03-01T09:30:00");
  EXPECT_FALSE(payload.contains("primary"));
}

TEST(CustomerCardWriteAttempt, HoldsOnlyUnconfirmedOutcomes) {
  struct Case {
    const char* name;
    std::exception_ptr error;
    CustomerCardWriteOutcome outcome;
    bool held;
  };
  // Each of these errors gets the same 400 and the same message, so the code alone decides the
  // row's outcome; the "503" below is passed as a code too.
  auto backend = [](const char* code) {
    return std::make_exception_ptr(kit::backend::BackendError(400, code, "refused"));
  };
  const std::vector<Case> cases{
      {"40001", backend("40001"), CustomerCardWriteOutcome::conflict, false},
      {"42501", backend("42501"), CustomerCardWriteOutcome::refused, false},
      {"P0001", backend("P0001"), CustomerCardWriteOutcome::refused, false},
      {"PGRST202", backend("PGRST202"), CustomerCardWriteOutcome::refused, false},
      {"22023", backend("22023"), CustomerCardWriteOutcome::refused, false},
      {"23505", backend("23505"), CustomerCardWriteOutcome::refused, false},
      {"PGRST301", backend("PGRST301"), CustomerCardWriteOutcome::unconfirmed, true},
      {"a 503 gateway", backend("503"), CustomerCardWriteOutcome::unconfirmed, true},
      {"a malformed receipt", std::make_exception_ptr(kit::FormatError("Invalid customer write receipt")),
       CustomerCardWriteOutcome::unconfirmed, true},
      {"a lost connection", std::make_exception_ptr(kit::TimeoutError()),
       CustomerCardWriteOutcome::unconfirmed, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CustomerCardWriteAttempt attempt;
    attempt.prepare(CustomerCardCommand{.command = "contact.upsert",
                                        .customerId = CustomerId::require("c-1"),
                                        .organizationId = OrganizationId::require("org-1"),
                                        .requestId = "rq-1"});
    EXPECT_EQ(attempt.settle(c.error), c.outcome);
    EXPECT_EQ(attempt.held(), c.held);
    if (c.held) {
      EXPECT_EQ(attempt.requestId(), "rq-1");
    }
  }
  EXPECT_EQ(customerCardWriteMessageKey(CustomerCardWriteOutcome::unconfirmed), "customerSaveUncertain");
  EXPECT_EQ(customerCardWriteMessageKey(CustomerCardWriteOutcome::conflict), "customerRevisionConflict");
}

}  // namespace
}  // namespace talvaris::customers
