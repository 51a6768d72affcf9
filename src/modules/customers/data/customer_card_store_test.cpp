// The customer card store: the strict readers' tables of named format errors, the parameters each RPC
// sends, and the fault matrix over the five operations.
#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/customers/data/customer_card_store.h"
#include "src/modules/customers/testing/customer_card_fixtures.h"

namespace talvaris::customers {
namespace {

using kit::Json;
using talvaris::testing::withMember;
using talvaris::testing::withNested;
using talvaris::testing::withoutMember;
using talvaris::testing::withoutNested;
using testing::customerCardJson;
using testing::customerHistoryRowJson;
using testing::customerRecordRowJson;
using testing::customerRecordsPageJson;
using testing::kCardCustomer;
using testing::kCardOrg;
using testing::kCardOtherOrg;

// Turns the outcome of a reader into text that a table row can hold: "" when nothing is thrown,
// the bare message for a kit::FormatError, and "other: " plus the message for another
// std::exception. The prefix keeps a wrong exception type from matching an expected message, even
// when the wording is the same.
std::string failureOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const kit::FormatError& e) {
    return e.what();
  } catch (const std::exception& e) {
    return std::string("other: ") + e.what();
  }
  return "";
}

// The tables compare these with the whole exception text, so a rewording in the readers has to be
// repeated here. The card reader answers with kScope for a wrong schema version, id, revision or
// access flag, and with kInvalid for a broken shape, name, phone or time.
constexpr const char* kScope = "Customer scope mismatch";
constexpr const char* kInvalid = "Invalid customer card response";

// Each row starts from one accepted card and changes only what its name says, so a failing row
// points at a single rule. The ids passed to the reader match the unchanged card; without that the
// accepting rows would end in kScope.
TEST(CustomerCardStoreReaders, ReadsTheCardStrictly) {
  const Json card = customerCardJson();
  const CustomerId customer = CustomerId::require(kCardCustomer);
  const OrganizationId organization = OrganizationId::require(kCardOrg);
  // An empty error means that the reply must be accepted, because failureOf returns "" when
  // nothing is thrown.
  struct Case {
    const char* name;
    Json reply;
    std::string error;
  };
  // 18446744073709551615 is 2^64 - 1 and does not fit a signed 64-bit integer; it must end as an
  // ordinary scope mismatch, not as a wrapped number or another exception type. The two read-only
  // rows differ only in canArchive: with canManage false, true is refused as inconsistent and
  // false is accepted.
  const std::vector<Case> cases{
      {"a managed card", card, ""},
      {"a list instead of an object", Json::array({card}), kInvalid},
      {"schema version 2", withMember(card, "schemaVersion", 2), kScope},
      {"a schema version past the 64-bit range",
       withMember(card, "schemaVersion", Json::parse("18446744073709551615")), kScope},
      {"another customer", withNested(card, "customer", "id", "c-2"), kScope},
      {"another organization", withNested(card, "customer", "service_company_id", kCardOtherOrg), kScope},
      {"revision 0", withNested(card, "customer", "revision", 0), kScope},
      {"a text revision", withNested(card, "customer", "revision", "4"), kScope},
      {"no canEditParty", withoutMember(card, "canEditParty"), kScope},
      {"a text readOnly", withMember(card, "readOnly", "false"), kScope},
      {"read-only but archivable",
       withMember(withMember(withMember(card, "readOnly", true), "canManage", false), "canArchive", true),
       "Inconsistent customer access projection"},
      {"read-only without rights",
       withMember(withMember(withMember(card, "readOnly", true), "canManage", false), "canArchive", false),
       ""},
      {"a party of another id", withNested(card, "customer", "party_id", talvaris::testing::kPartyB),
       "Party binding mismatch"},
      {"a broken party", withMember(card, "party", withMember(talvaris::testing::partyJson(), "revision", 0)),
       "Invalid PartyRef"},
      {"a party that is no object", withMember(card, "party", "p"), kInvalid},
      {"no name", withoutNested(card, "customer", "name"), kInvalid},
      {"a numeric phone", withNested(card, "customer", "phone", 600100200), kInvalid},
      {"an unparsable update time", withNested(card, "customer", "updated_at", "wczoraj"), kInvalid},
      {"an unparsable creation time", withNested(card, "customer", "created_at", "2025-13-01"), kInvalid},
      {"archived", withNested(card, "customer", "archived_at", "2025-03-01T00:00:00Z"), ""},
  };
  // The trace puts the row's name into a failure message, since all rows share the same assertion
  // lines.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The parsed card is dropped here; the loop looks only at how the call ends, and the values
    // are checked after it.
    const std::string error = failureOf([&] { readCustomerCardReply(c.reply, customer, organization); });
    // For the broken party, "Invalid PartyRef" serves as a marker rather than as the exact text:
    // the row only asks for some kit::FormatError, so the party code may word its message freely.
    if (c.error == "Invalid PartyRef") {
      EXPECT_NE(error, "");
      // rfind with position 0 can match only at the start of the text, which makes it a prefix
      // test: "other: x" gives 0, while a plain format message gives npos.
      EXPECT_EQ(error.rfind("other:", 0), std::string::npos) << error;
    } else {
      EXPECT_EQ(error, c.error);
    }
  }
  const CustomerCardRead read = readCustomerCardReply(card, customer, organization);
  EXPECT_EQ(read.customer.id, kCardCustomer);
  EXPECT_EQ(read.customer.serviceCompanyId, kCardOrg);
  EXPECT_EQ(read.customer.phone, std::nullopt);
  EXPECT_EQ(read.localAlias, "Północ");
  EXPECT_EQ(read.revision, 4);
  EXPECT_FALSE(read.archived);
  // The archived flag follows archived_at: the unchanged card reads as not archived, and the same
  // card with a time in that member reads as archived.
  EXPECT_TRUE(readCustomerCardReply(withNested(card, "customer", "archived_at", "2025-03-01T00:00:00Z"),
                                    customer, organization)
                  .archived);
}

// Builds the query the page replies are checked against. The cursors and the filter stay empty,
// and the customer and organization are those the unchanged rows carry, so only a row altered on
// purpose falls out of scope.
CustomerCardRecordsQuery pageOf(CustomerCardRecordKind kind) {
  return {.customerId = CustomerId::require(kCardCustomer),
          .kind = kind,
          .organizationId = OrganizationId::require(kCardOrg)};
}

// The reader gets the query along with the reply because the requested kind decides which rows fit
// and which cursor counts.
TEST(CustomerCardStoreReaders, ReadsPagesStrictly) {
  const Json contact = customerRecordRowJson("r-1");
  // All copies share the id "r-1", and the page of 50 is still accepted: the reader limits the
  // number of rows but does not refuse repeated ids.
  std::vector<Json> fifty(50, contact);
  std::vector<Json> fiftyOne(51, contact);
  // The two states differ in revision (5 and 4) and in name, so a value read from the wrong one
  // shows up in the assertions.
  const Json afterState = Json{{"revision", 5}, {"is_primary", true}, {"fields", Json{{"name", "Po"}}}};
  const Json beforeState = Json{{"revision", 4},
                                {"is_primary", true},
                                {"occurred_at", "2025-01-01T10:00:00Z"},
                                {"fields", Json{{"name", "Przed"}}}};
  using K = CustomerCardRecordKind;
  // The kind is the one asked for, not the one in the rows; the address row on a contact page
  // depends on that difference.
  struct Case {
    const char* name;
    K kind;
    Json reply;
    std::string error;
  };
  // With more to come, an entry page needs a nextId exactly equal to its last row's id: after
  // "r-1", both "r-9" and " r-1" fail, and an empty page has no row to match. History ignores
  // nextId and wants its own cursor, where the number 17 is fine although 7 is refused as a
  // nextId. 9223372036854775808 is 2^63, one more than a signed 64-bit revision can hold.
  const std::vector<Case> cases{
      {"exactly 50 contacts", K::contact, customerRecordsPageJson(fifty), ""},
      {"51 contacts", K::contact, customerRecordsPageJson(fiftyOne), "Invalid customer page"},
      {"records that are no list", K::contact,
       withMember(customerRecordsPageJson({}), "records", Json::object()), "Invalid customer page"},
      {"a text hasMore", K::contact, withMember(customerRecordsPageJson({}), "hasMore", "no"),
       "Invalid customer page"},
      {"a row that is no object", K::contact, customerRecordsPageJson({Json("r")}), kInvalid},
      {"an address row on the contact page", K::contact,
       customerRecordsPageJson({customerRecordRowJson("r-2", "address")}), "Customer record scope mismatch"},
      {"a row of another customer", K::contact,
       customerRecordsPageJson({withMember(contact, "customer_id", "c-2")}),
       "Customer record scope mismatch"},
      {"a row of another organization", K::contact,
       customerRecordsPageJson({withMember(contact, "organization_id", kCardOtherOrg)}),
       "Customer record scope mismatch"},
      {"a row without fields", K::contact, customerRecordsPageJson({withoutMember(contact, "fields")}),
       kInvalid},
      {"a text revision", K::contact, customerRecordsPageJson({withMember(contact, "revision", "2")}),
       kInvalid},
      {"a revision past the 64-bit range", K::contact,
       customerRecordsPageJson({withMember(contact, "revision", Json::parse("9223372036854775808"))}),
       kInvalid},
      {"a blank entry id", K::contact, customerRecordsPageJson({withMember(contact, "id", " ")}), kInvalid},
      {"a history row with a blank entry id", K::history,
       customerRecordsPageJson({customerHistoryRowJson("", afterState, Json())}), kInvalid},
      {"more without a cursor", K::contact, customerRecordsPageJson({contact}, true),
       "Missing customer page cursor"},
      {"more with a cursor", K::contact, customerRecordsPageJson({contact}, true, "r-1"), ""},
      {"a cursor past another entry", K::contact, customerRecordsPageJson({contact}, true, "r-9"),
       "Invalid customer page cursor"},
      {"a padded cursor", K::contact, customerRecordsPageJson({contact}, true, " r-1"),
       "Invalid customer page cursor"},
      {"a cursor on an empty page", K::contact, customerRecordsPageJson({}, true, "r-1"),
       "Invalid customer page cursor"},
      {"a numeric cursor", K::contact, customerRecordsPageJson({contact}, true, 7), kInvalid},
      {"history of every kind", K::history,
       customerRecordsPageJson(
           {customerHistoryRowJson("c", afterState, Json()),
            withMember(customerHistoryRowJson("r-1", afterState, beforeState), "record_kind", "contact")}),
       ""},
      {"a history row with neither state", K::history,
       customerRecordsPageJson({customerHistoryRowJson("c", Json(), Json())}), kInvalid},
      {"history with more and only nextId", K::history,
       customerRecordsPageJson({customerHistoryRowJson("c", afterState, Json())}, true, "x"),
       "Missing customer page cursor"},
      {"history with more and a numeric cursor", K::history,
       customerRecordsPageJson({customerHistoryRowJson("c", afterState, Json())}, true, Json(), 17), ""},
  };
  // The query is rebuilt for each row from its kind, so a contact row and a history row go through
  // the same call.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(failureOf([&] { readCustomerCardRecordsReply(c.reply, pageOf(c.kind)); }), c.error);
  }

  // The first row has only a before state and the second only an after state, which shows where
  // the reader takes its values from when one side is null.
  const CustomerCardRecordsPage history = readCustomerCardRecordsReply(
      customerRecordsPageJson({customerHistoryRowJson("c", Json(), beforeState),
                               customerHistoryRowJson("c", Json{{"name", "bez rewizji"}}, Json())},
                              true, Json(), 17),
      pageOf(K::history));
  // The numeric cursor 17 is kept as the text "17", so callers handle one type whichever form the
  // reply used.
  EXPECT_EQ(history.nextHistoryId, "17");
  // This reference stays valid because history is a named object that outlives it. With no after
  // state, the revision, primary flag, fields and occurrence time all come from the before state.
  const CustomerCardRecord& fromBefore = history.records.at(0);
  EXPECT_EQ(fromBefore.revision, 4);
  EXPECT_TRUE(fromBefore.isPrimary);
  EXPECT_EQ(fromBefore.fields, (Json{{"name", "Przed"}}));
  EXPECT_TRUE(fromBefore.occurredAt.has_value());
  EXPECT_EQ(fromBefore.after, std::nullopt);
  // This history row ends up with one time in both places, unlike the contact row below, whose two
  // times differ.
  EXPECT_EQ(fromBefore.updatedAt, fromBefore.createdAt);
  EXPECT_EQ(fromBefore.authorId, std::nullopt);
  const CustomerCardRecord& noRevision = history.records.at(1);
  // A state without a revision falls back to 1 instead of being refused. This is looser than on
  // entry rows, where a revision given as text is an error.
  EXPECT_EQ(noRevision.revision, 1);
  // This state has no "fields" member, so the state object itself becomes the fields; the before
  // state above has one, and there only the inner object is taken.
  EXPECT_EQ(noRevision.fields, (Json{{"name", "bez rewizji"}}));

  // The record is copied out on purpose: the page is a temporary that is destroyed at the end of
  // this statement, so a reference into it would dangle.
  const CustomerCardRecord row =
      readCustomerCardRecordsReply(customerRecordsPageJson({contact}), pageOf(K::contact)).records.at(0);
  EXPECT_EQ(row.id, CustomerCardEntryId::require("r-1"));
  EXPECT_EQ(row.revision, 2);
  EXPECT_EQ(row.authorId, "p-1");
  EXPECT_NE(row.updatedAt, row.createdAt);
}

// Covers the two replies that are read without a query. These readers can judge only shape and
// size; comparing a receipt with the customer that was asked for is left to the store's command.
TEST(CustomerCardStoreReaders, ReadsReceiptsAndDuplicates) {
  constexpr const char* kReceipt = "Invalid customer write receipt";
  // The smallest receipt that is accepted: the other members may be absent.
  const Json receipt = Json{{"customerId", kCardCustomer}, {"revision", 5}};
  struct Case {
    const char* name;
    Json reply;
    std::string error;
  };
  // Optional members may be missing, and recordId may also be null, but a value of the wrong type
  // is refused even though recordId has no place in the result. A reply that is no object fails
  // earlier, with the general message instead of the receipt one.
  const std::vector<Case> receipts{
      {"a bare receipt", receipt, ""},
      {"a text existingRelation", withMember(receipt, "existingRelation", "yes"), kReceipt},
      {"revision 0", withMember(receipt, "revision", 0), kReceipt},
      {"no customer id", withoutMember(receipt, "customerId"), kReceipt},
      {"a blank customer id", withMember(receipt, "customerId", " "), kReceipt},
      {"a numeric recordId", withMember(receipt, "recordId", 7), kReceipt},
      {"a null recordId", withMember(receipt, "recordId", Json()), ""},
      {"a list", Json::array({receipt}), kInvalid},
  };
  for (const Case& c : receipts) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(failureOf([&] { readCustomerCardWriteReceipt(c.reply); }), c.error);
  }
  // Flags left out of the reply read as false, so a receipt never claims an existing relation or
  // an archived customer unless it says so.
  const CustomerCardWriteResult bare = readCustomerCardWriteReceipt(receipt);
  EXPECT_FALSE(bare.existingRelation);
  EXPECT_FALSE(bare.archived);
  const CustomerCardWriteResult existing = readCustomerCardWriteReceipt(
      withMember(withMember(receipt, "existingRelation", true), "archived", true));
  EXPECT_TRUE(existing.existingRelation);
  EXPECT_TRUE(existing.archived);

  // A null archived_at stands for a customer that is not archived; the last check of this test
  // puts a time there and expects the flag to turn true.
  const Json candidate = Json{
      {"id", "c-9"}, {"name", "Północ"}, {"party_id", talvaris::testing::kPartyB}, {"archived_at", Json()}};
  // One more than the limit. The reply is rejected as a whole, not cut down to the first ten.
  std::vector<Json> eleven(11, candidate);
  // A wrong outer shape or too many entries gives the candidates message, while a bad entry inside
  // a proper list gives kInvalid. Ten identical candidates pass, so the reader does not remove
  // repeats.
  const std::vector<Case> duplicates{
      {"no candidates", Json::array(), ""},
      {"ten candidates", Json::array(std::vector<Json>(10, candidate)), ""},
      {"eleven candidates", Json::array(std::move(eleven)), "Invalid duplicate candidates"},
      {"an object", candidate, "Invalid duplicate candidates"},
      {"a candidate without a party", Json::array({withoutMember(candidate, "party_id")}), kInvalid},
      {"a candidate with a blank id", Json::array({withMember(candidate, "id", "")}), kInvalid},
      {"a candidate with a blank party", Json::array({withMember(candidate, "party_id", " ")}), kInvalid},
  };
  for (const Case& c : duplicates) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(failureOf([&] { readCustomerDuplicateCandidates(c.reply); }), c.error);
  }
  EXPECT_TRUE(readCustomerDuplicateCandidates(
                  Json::array({withMember(candidate, "archived_at", "2025-01-01T00:00:00Z")}))
                  .at(0)
                  .archived);
}

// Drives the store against a fake backend and compares the parameters it sends, then checks that a
// well-formed receipt for another customer is still refused.
TEST(SupabaseCustomerCardStore, SendsTheArgumentsAsGivenAndChecksTheCommandReceipt) {
  talvaris::testing::StoreTestWorld world;
  // The three handlers below all write to this one variable, so each call's parameters must be
  // checked before the next call overwrites them.
  Json lastParams;
  // Echoing the customer id from the request makes the receipt match the command; a fixed,
  // different id would make the store refuse it.
  world.fake->onRpc("apply_my_customer_card_command", [&](const Json& params, const auto&) {
    lastParams = params;
    return Json{{"customerId", params["customer_id_input"]}, {"revision", 6}};
  });
  world.fake->onRpc("create_my_customer_relation", [&](const Json& params, const auto&) {
    lastParams = params;
    return Json{{"customerId", "c-new"}, {"revision", 1}, {"existingRelation", false}};
  });
  // An empty list is a valid answer, which leaves the sent parameters as the only thing to check
  // for this call.
  world.fake->onRpc("find_my_customer_duplicate_candidates", [&](const Json& params, const auto&) {
    lastParams = params;
    return Json::array();
  });
  SupabaseCustomerCardStore store(world.client);
  // Kept in a variable because the same command is sent again at the end of the test; it is passed
  // by value, so the first call leaves it intact.
  CustomerCardCommand command{.command = "contact.archive",
                              .customerId = CustomerId::require(kCardCustomer),
                              .expectedRevision = 4,
                              .organizationId = OrganizationId::require(kCardOrg),
                              .payload = Json{{"recordId", "r-1"}},
                              .requestId = "rq-1"};
  EXPECT_EQ(talvaris::testing::settledValue(world, store.command(command)).revision, 6);
  // The whole object is compared, so an extra or a missing parameter fails the test just as a
  // wrong value does.
  EXPECT_EQ(lastParams, (Json{{"customer_id_input", kCardCustomer},
                              {"organization_id_input", kCardOrg},
                              {"expected_revision_input", 4},
                              {"command_input", "contact.archive"},
                              {"payload_input", Json{{"recordId", "r-1"}}},
                              {"request_id_input", "rq-1"}}));

  // Picks an existing party. Its reference is split into two parameters, the id and the expected
  // revision 3, so the backend receives both.
  CustomerCardCreate picked{.email = "a@b.example",
                            .existingParty = PartyRef(talvaris::testing::kPartyA, 3),
                            .organizationId = OrganizationId::require(kCardOrg),
                            .requestId = "rq-2"};
  EXPECT_EQ(talvaris::testing::settledValue(world, store.create(picked)).customerId, "c-new");
  // Options that were not set are sent as explicit nulls, not left out. address_input is null as
  // well, and CustomerCardCreate has no member that could fill it.
  EXPECT_EQ(lastParams, (Json{{"organization_id_input", kCardOrg},
                              {"request_id_input", "rq-2"},
                              {"party_id_input", talvaris::testing::kPartyA},
                              {"expected_party_revision_input", 3},
                              {"kind_input", Json()},
                              {"party_fields_input", Json()},
                              {"alias_input", Json()},
                              {"email_input", "a@b.example"},
                              {"phone_input", Json()},
                              {"address_input", Json()}}));
  // The other way to create: no existing party, but a kind and typed-in fields. The party id then
  // goes out as null, and the enum travels as the text "person".
  CustomerCardCreate manual{.kind = PartyKind::person,
                            .manualFields = Json{{"givenName", "Anna"}},
                            .organizationId = OrganizationId::require(kCardOrg),
                            .requestId = "rq-3"};
  (void)talvaris::testing::settledValue(world, store.create(manual));
  EXPECT_EQ(lastParams["party_id_input"], Json());
  EXPECT_EQ(lastParams["kind_input"], Json("person"));
  EXPECT_EQ(lastParams["party_fields_input"], (Json{{"givenName", "Anna"}}));

  (void)talvaris::testing::settledValue(
      world, store.duplicates(OrganizationId::require(kCardOrg),
                              Json{{"name", "Północ"}, {"taxIdentifier", Json()}}));
  // The port's duplicates call takes no customer to exclude, so this parameter goes out as null.
  EXPECT_EQ(lastParams["exclude_customer_id_input"], Json());
  // The query passes through untouched: the null taxIdentifier is kept, and the absent email and
  // phone are not added.
  EXPECT_EQ(lastParams["query_input"], (Json{{"name", "Północ"}, {"taxIdentifier", Json()}}));

  // Takes over from the echoing handler above. The receipt is valid in itself, so only the
  // comparison with the command's customer id can refuse it.
  world.fake->onRpc("apply_my_customer_card_command", [](const Json&, const auto&) {
    return Json{{"customerId", "c-other"}, {"revision", 6}};
  });
  EXPECT_EQ(talvaris::testing::settledFailure(world, store.command(command)), "Customer receipt mismatch");
}

// Every operation first gets a handler with an acceptable reply, then runs through the same list
// of faults. A new operation on the port needs both a handler and a run here.
TEST(SupabaseCustomerCardStore, EveryOperationPassesBackendFailuresOnUnchanged) {
  talvaris::testing::StoreTestWorld world;
  world.fake->onRpc("get_my_customer_card", [](const Json&, const auto&) { return customerCardJson(); });
  world.fake->onRpc("get_my_customer_card_records", [](const Json&, const auto&) {
    return customerRecordsPageJson({customerRecordRowJson("r-1")});
  });
  world.fake->onRpc("apply_my_customer_card_command", [](const Json&, const auto&) {
    return Json{{"customerId", kCardCustomer}, {"revision", 5}};
  });
  world.fake->onRpc("find_my_customer_duplicate_candidates",
                    [](const Json&, const auto&) { return Json::array(); });
  world.fake->onRpc("create_my_customer_relation", [](const Json&, const auto&) {
    return Json{{"customerId", "c-new"}, {"revision", 1}};
  });
  SupabaseCustomerCardStore store(world.client);
  // One list serves all five runs, so the operations are held to the same behaviour.
  const auto faults = talvaris::testing::passThroughFaults(talvaris::testing::FaultOutcome::formatError());
  const std::string rpc = "/rest/v1/rpc/";
  // The foreign reply is a complete card whose only flaw is its organization, so it tests the
  // scope check and not the shape checks.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = rpc + "get_my_customer_card",
       .foreignReply = withNested(customerCardJson(), "customer", "service_company_id", kCardOtherOrg),
       .call =
           [&] {
             return talvaris::testing::discard(
                 store.read(CustomerId::require(kCardCustomer), OrganizationId::require(kCardOrg)));
           }},
      faults);
  // Here the organization is wrong on the row, as a records reply names its owner on each row and
  // not on the page.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = rpc + "get_my_customer_card_records",
       .foreignReply = customerRecordsPageJson(
           {withMember(customerRecordRowJson("r-1"), "organization_id", kCardOtherOrg)}),
       .call =
           [&] {
             return talvaris::testing::discard(store.records(pageOf(CustomerCardRecordKind::contact)));
           }},
      faults);
  // The receipt has a valid shape but names another customer, which only the store's own
  // comparison catches. The command leaves out its revision and payload, so the defaults 1 and an
  // empty object apply.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = rpc + "apply_my_customer_card_command",
       .foreignReply = Json{{"customerId", "c-of-another-organization"}, {"revision", 5}},
       .call =
           [&] {
             return talvaris::testing::discard(
                 store.command({.command = "relationship.archive",
                                .customerId = CustomerId::require(kCardCustomer),
                                .organizationId = OrganizationId::require(kCardOrg),
                                .requestId = "rq"}));
           }},
      faults);
  // Candidates carry no organization that could be compared, so the refused reply is one of the
  // wrong shape: an object where a list is required.
  talvaris::testing::runStoreFaultMatrix(world,
                                         {.method = "POST",
                                          .path = rpc + "find_my_customer_duplicate_candidates",
                                          .foreignReply = Json::object(),
                                          .call =
                                              [&] {
                                                return talvaris::testing::discard(store.duplicates(
                                                    OrganizationId::require(kCardOrg), Json::object()));
                                              }},
                                         faults);
  // A new customer's id is not known beforehand, so there is nothing to compare a receipt with;
  // the refused reply is malformed instead, with a numeric id and no revision.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = rpc + "create_my_customer_relation",
       .foreignReply = Json{{"customerId", 7}},
       .call =
           [&] {
             return talvaris::testing::discard(
                 store.create({.organizationId = OrganizationId::require(kCardOrg), .requestId = "rq"}));
           }},
      faults);
}

}  // namespace
}  // namespace talvaris::customers
