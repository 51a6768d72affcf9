// The rentals adapter over the fake backend: the code table, what each call sends (parameters only when
// set), the envelope's and records' organization checks, the reply's types and the fault matrix.
#include "src/modules/rentals/data/supabase_rentals_store.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/testing/reply_checks.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"

namespace talvaris::rentals {
namespace {

using kit::Json;
using kit::backend::testing::InjectedFailure;
using talvaris::testing::FaultOutcome;
using talvaris::testing::StoreFault;

// Each test builds a StoreTestWorld, registers handlers on its fake backend for the RPC names it
// needs, and drives a SupabaseRentalsStore made from the world's client. rentalJson and pageJson
// supply well-formed replies, and a refused reply is usually one of these with a single value
// altered. Handlers return fixed data, record the parameters they receive, or return a variable
// captured by reference, in which case the value assigned just before a call decides what that
// call reads. Failures are compared as text, either the key of a write outcome or the message of
// the error.
constexpr const char* kStoreOrg = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";
// Differs from kStoreOrg in the last character only, so a comparison that stops short of the full
// id would take the two for the same organization.
constexpr const char* kStoreOtherOrg = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c02";

// Serves both as an entry of a page and as the whole reply of apply_my_rental_command, which is
// why it carries its own organizationId. It has no money fields, and the commands that succeed
// with it show that a record without them is accepted.
Json rentalJson(const std::string& id = "rental-1", const std::string& org = kStoreOrg) {
  return Json{{"id", id},
              {"organizationId", org},
              {"resourceId", "res-1"},
              {"number", "R-1"},
              {"resourceName", "Drill"},
              {"customerName", "Kowalski"},
              {"revision", 2},
              {"status", "draft"},
              {"startsAt", "2026-12-01T08:00:00.000Z"},
              {"endsAt", "2026-12-05T16:00:00.000Z"}};
}

// A cursor other than null is accepted only when it equals the id of the last record, so a caller
// that sets one has to choose it together with the records. The organization goes into the
// envelope alone; records keep the one they were built with.
Json pageJson(Json records, Json cursor = nullptr, const std::string& org = kStoreOrg) {
  return Json{
      {"organizationId", org}, {"records", std::move(records)}, {"nextCursor", cursor}, {"readOnly", false}};
}

// Reduces an error to text so that different exception types can be compared with one string
// equality. The pointer must not be null, because it is rethrown to recover the type.
std::string kindOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const WriteFailure& failure) {
    // This handler stands before the general one because handlers are tried in order, and the
    // general one would lose the kind.
    return std::string(writeOutcomeKey(failure.kind()));
  } catch (const std::exception& e) {
    // The prefix keeps an unrelated error from equalling an outcome key, while its message still
    // shows up in the test output.
    return std::string("other: ") + e.what();
  }
}

// The lambda copies the kind because the matcher is returned and used after this call has ended.
// The fault itself is ignored: only the resulting kind counts.
FaultOutcome failsWithKind(WriteOutcome kind) {
  return FaultOutcome::matches([kind](std::exception_ptr error, StoreFault) -> ::testing::AssertionResult {
    const std::string got = kindOf(error);
    if (got == writeOutcomeKey(kind)) return ::testing::AssertionSuccess();
    // An error that is no WriteFailure appears here as "other: " and its message, which tells a
    // wrong kind apart from an error that was never translated.
    return ::testing::AssertionFailure() << got << ", expected " << writeOutcomeKey(kind);
  });
}

TEST(SupabaseRentalsStore, MapsEveryBackendCodeByTheRentalsTable) {
  // The last four rows are codes outside the table. "42501 " with its trailing space shows that
  // the code is compared without trimming: it yields unavailable, although "42501" yields denied.
  const std::pair<const char*, WriteOutcome> rows[] = {
      {"28000", WriteOutcome::denied},         {"42501", WriteOutcome::denied},
      {"PT403", WriteOutcome::denied},         {"40001", WriteOutcome::conflict},
      {"23P01", WriteOutcome::conflict},       {"23505", WriteOutcome::conflict},
      {"55000", WriteOutcome::conflict},       {"PT409", WriteOutcome::conflict},
      {"22023", WriteOutcome::invalid},        {"23514", WriteOutcome::invalid},
      {"22P02", WriteOutcome::invalid},        {"PT428", WriteOutcome::mfaRequired},
      {"PGRST301", WriteOutcome::unavailable}, {"P0001", WriteOutcome::unavailable},
      {"42501 ", WriteOutcome::unavailable},   {"", WriteOutcome::unavailable}};
  for (const auto& [code, kind] : rows) {
    // All rows share one expectation line, so the trace is what tells which code failed.
    SCOPED_TRACE(code);
    EXPECT_EQ(rentalRefusalKind(code), kind);
  }
  // Through the wire: the code of a refused command becomes the failure's kind.
  talvaris::testing::StoreTestWorld world;
  // The handler itself succeeds, so an error in the loop below can come only from the injected
  // failure and not from the reply.
  world.fake->onRpc("apply_my_rental_command", [](const Json&, const auto&) { return rentalJson(); });
  SupabaseRentalsStore store(world.client);
  // The three codes cover a conflict, a demand for a second factor and a code that falls through
  // to unavailable.
  for (const char* code : {"23P01", "PT428", "PGRST301"}) {
    SCOPED_TRACE(code);
    // The failure has to be in place before the command is sent; otherwise the handler above
    // answers with a valid rental and the call has no error.
    world.fake->inject("POST", "/rest/v1/rpc/apply_my_rental_command", InjectedFailure::postgres(code));
    auto sent = store.command(OrganizationId::require(kStoreOrg),
                              RentalCommand{.operation = "reserve",
                                            .requestId = "req-1",
                                            .rentalId = RentalId::require("rental-1"),
                                            .expectedRevision = 2});
    // The future is driven to its end first, because its error is read right after.
    world.settle(sent);
    // An assertion rather than an expectation: without an error there would be nothing for kindOf
    // to rethrow.
    ASSERT_TRUE(sent.hasError());
    // The expected value comes from rentalRefusalKind itself, so this line checks only that the
    // code survives the way from the reply to the failure. The mapping as such is pinned by the
    // rows above.
    EXPECT_EQ(kindOf(sent.error()), writeOutcomeKey(rentalRefusalKind(code)));
  }
}

// The four handlers append to one list, so an index in `sent` is the position of the call across
// all operations. Adding or moving a call shifts the indexes checked at the end.
TEST(SupabaseRentalsStore, SendsOptionalParametersOnlyWhenSet) {
  talvaris::testing::StoreTestWorld world;
  std::vector<Json> sent;
  world.fake->onRpc("list_my_rentals", [&](const Json& p, const auto&) {
    sent.push_back(p);
    return pageJson(Json::array({rentalJson()}));
  });
  world.fake->onRpc("list_my_rental_options", [&](const Json& p, const auto&) {
    sent.push_back(p);
    // The label holds non-ASCII letters and is compared again below, so a change to the text on
    // its way out of the reply would be noticed.
    return Json{{"organizationId", kStoreOrg},
                {"options", Json::array({Json{{"id", "v-1"}, {"label", "Protokół"}}})}};
  });
  world.fake->onRpc("apply_my_rental_command", [&](const Json& p, const auto&) {
    sent.push_back(p);
    return rentalJson();
  });
  world.fake->onRpc("get_my_rental_command_receipt_v1", [&](const Json& p, const auto&) {
    sent.push_back(p);
    return Json{{"organizationId", kStoreOrg}, {"confirmed", true}};
  });
  SupabaseRentalsStore store(world.client);
  (void)talvaris::testing::settledValue(world, store.list(OrganizationId::require(kStoreOrg), std::nullopt));
  (void)talvaris::testing::settledValue(
      world, store.list(OrganizationId::require(kStoreOrg), RentalId::require("rental-1")));
  // The query is empty here on purpose: it is still expected as "" among the parameters, whereas
  // an unset resource leaves no key at all.
  const auto options = talvaris::testing::settledValue(
      world, store.options(OrganizationId::require(kStoreOrg), "document", "", ResourceId::require("res-1")));
  (void)talvaris::testing::settledValue(
      world, store.options(OrganizationId::require(kStoreOrg), "customer", "Kow", std::nullopt));
  (void)talvaris::testing::settledValue(
      world, store.command(
                 OrganizationId::require(kStoreOrg),
                 RentalCommand{.operation = "create", .requestId = "req-1", .changes = Json{{"notes", ""}}}));
  (void)talvaris::testing::settledValue(world,
                                        store.command(OrganizationId::require(kStoreOrg),
                                                      RentalCommand{.operation = "cancel",
                                                                    .requestId = "req-2",
                                                                    .rentalId = RentalId::require("rental-1"),
                                                                    .expectedRevision = 2}));
  EXPECT_TRUE(talvaris::testing::settledValue(
      world, store.isCommandConfirmed(OrganizationId::require(kStoreOrg), "req-2")));
  EXPECT_EQ(options, (std::vector<RentalOption>{{"v-1", "Protokół"}}));
  // Stops the test when a call is missing, since the lines below index up to sent[6].
  ASSERT_EQ(sent.size(), 7u);
  // Whole objects are compared, so an after_id_input sent as null would fail just as a wrong value
  // would.
  EXPECT_EQ(sent[0], (Json{{"organization_id_input", kStoreOrg}}));
  EXPECT_EQ(sent[1], (Json{{"organization_id_input", kStoreOrg}, {"after_id_input", "rental-1"}}));
  EXPECT_EQ(sent[2], (Json{{"organization_id_input", kStoreOrg},
                           {"lookup_kind_input", "document"},
                           {"query_input", ""},
                           {"resource_id_input", "res-1"}}));
  EXPECT_EQ(sent[3], (Json{{"organization_id_input", kStoreOrg},
                           {"lookup_kind_input", "customer"},
                           {"query_input", "Kow"}}));
  // A create names no rental and no revision, and neither key may appear.
  EXPECT_EQ(sent[4], (Json{{"organization_id_input", kStoreOrg},
                           {"operation_input", "create"},
                           {"request_id_input", "req-1"},
                           {"changes_input", Json{{"notes", ""}}}}));
  // The cancel command sets no changes, yet changes_input is expected as an empty object, so that
  // key is present for every command while the rental id and revision depend on being set.
  EXPECT_EQ(sent[5], (Json{{"organization_id_input", kStoreOrg},
                           {"operation_input", "cancel"},
                           {"request_id_input", "req-2"},
                           {"changes_input", Json::object()},
                           {"rental_id_input", "rental-1"},
                           {"expected_revision_input", 2}}));
  EXPECT_EQ(sent[6], (Json{{"organization_id_input", kStoreOrg}, {"request_id_input", "req-2"}}));
}

// The ids arrive as "b", then "a", so a store that sorted the records would fail here. The cursor
// "a" is valid because it names the last record received, not the greatest id.
TEST(SupabaseRentalsStore, ReadsAPageInOrderWithItsCursorAndReadOnlyFlag) {
  talvaris::testing::StoreTestWorld world;
  Json reply = pageJson(Json::array({rentalJson("b"), rentalJson("a")}), "a");
  // pageJson sets the flag to false, so it is turned to true here to show that it is read from the
  // reply.
  reply = kit::testing::jsonWith(reply, {"readOnly"}, true);
  world.fake->onRpc("list_my_rentals", [&](const Json&, const auto&) { return reply; });
  SupabaseRentalsStore store(world.client);
  const RentalPage page =
      talvaris::testing::settledValue(world, store.list(OrganizationId::require(kStoreOrg), std::nullopt));
  // The count is asserted first because the next line indexes the list.
  ASSERT_EQ(page.records.size(), 2u);
  EXPECT_EQ(page.records[0].id, "b");
  EXPECT_EQ(page.nextCursor, "a");
  EXPECT_TRUE(page.readOnly);
}

// Every helper below stores a reply, makes one call and returns the failure's message. An empty
// message stands for a call that succeeded, as the check of "rental-9" relies on.
TEST(SupabaseRentalsStore, RejectsMalformedRepliesWhole) {
  talvaris::testing::StoreTestWorld world;
  // One variable feeds all four handlers, which hold it by reference. Each helper therefore has to
  // assign it before starting its call.
  Json reply;
  world.fake->onRpc("list_my_rentals", [&](const Json&, const auto&) { return reply; });
  world.fake->onRpc("get_my_rental_command_receipt_v1", [&](const Json&, const auto&) { return reply; });
  world.fake->onRpc("apply_my_rental_command", [&](const Json&, const auto&) { return reply; });
  world.fake->onRpc("list_my_rental_options", [&](const Json&, const auto&) { return reply; });
  SupabaseRentalsStore store(world.client);
  const auto listFailure = [&](const Json& value) {
    reply = value;
    return talvaris::testing::settledFailure(world,
                                             store.list(OrganizationId::require(kStoreOrg), std::nullopt));
  };
  // Each row gives a case name, a path into the reply, the value put there and the message
  // expected. Two records are needed: the second can be spoiled while the first stays valid, and
  // the cursor "a" can name a record that exists but is not the last, which is "b".
  kit::testing::expectChangesRefused(
      pageJson(Json::array({rentalJson("a"), rentalJson("b")})),
      {{"another organization's envelope",
        {"organizationId"},
        kStoreOtherOrg,
        "Rental organization mismatch"},
       {"an envelope without organization", {"organizationId"}, nullptr, "Rental organization mismatch"},
       {"one record of another organization",
        {"records", 1, "organizationId"},
        kStoreOtherOrg,
        "Rental records organization mismatch"},
       {"one malformed record", {"records", 0, "amountMinor"}, 15.5, "Invalid rental amount"},
       {"records of another kind", {"records"}, Json::object(), "Rental reply: records must be a list"},
       {"a record that is no object", {"records", 0}, "a", "Rental reply: records must hold objects"},
       {"a cursor of another kind", {"nextCursor"}, 5, "Rental reply: nextCursor must be text or null"},
       {"a cursor naming an earlier record",
        {"nextCursor"},
        "a",
        "Rental reply: nextCursor must be the last record's id"},
       {"a blank cursor", {"nextCursor"}, "", "Rental reply: nextCursor must be the last record's id"},
       {"no read-only flag", {"readOnly"}, nullptr, "Rental reply: readOnly must be a boolean"}},
      listFailure);
  // The wrong type of the reply itself cannot be written as a change at a path, so it is checked
  // on its own.
  EXPECT_EQ(listFailure(Json::array({})), "Rental reply is not an object");
  // An empty page has no last record, so a cursor that names anything is refused.
  EXPECT_EQ(listFailure(pageJson(Json::array({}), "a")),
            "Rental reply: nextCursor must be the last record's id");
  // Here the key is absent, while the last row above gives it the value null; both must end in the
  // same message instead of a default of false.
  EXPECT_EQ(listFailure(kit::testing::jsonWithout(pageJson(Json::array({})), {"readOnly"})),
            "Rental reply: readOnly must be a boolean");

  const auto receiptFailure = [&](const Json& value) {
    reply = value;
    return talvaris::testing::settledFailure(
        world, store.isCommandConfirmed(OrganizationId::require(kStoreOrg), "req-1"));
  };
  // The text "true" must not be converted: an answer of the wrong type is refused rather than read
  // as a confirmation.
  kit::testing::expectChangesRefused(
      Json{{"organizationId", kStoreOrg}, {"confirmed", false}},
      {{"confirmed as text", {"confirmed"}, "true", "Rental reply: confirmed must be a boolean"},
       {"another organization", {"organizationId"}, kStoreOtherOrg, "Rental organization mismatch"}},
      receiptFailure);

  // The command carries neither a rental id nor a revision, since these cases depend only on the
  // reply.
  const auto commandFailure = [&](const Json& value) {
    reply = value;
    return talvaris::testing::settledFailure(
        world, store.command(OrganizationId::require(kStoreOrg),
                             RentalCommand{.operation = "reserve", .requestId = "req-1"}));
  };
  // The reply is the record itself, so a foreign organization yields the message for the envelope
  // and not the one for listed records.
  kit::testing::expectChangesRefused(rentalJson(),
                                     {{"a rental of another organization",
                                       {"organizationId"},
                                       kStoreOtherOrg,
                                       "Rental organization mismatch"}},
                                     commandFailure);
  // Neither the rental's id nor its revision is compared with the command's.
  EXPECT_EQ(commandFailure(kit::testing::jsonWith(rentalJson("rental-9"), {"revision"}, 99)), "");

  const auto optionsFailure = [&](const Json& value) {
    reply = value;
    return talvaris::testing::settledFailure(
        world, store.options(OrganizationId::require(kStoreOrg), "resource", "", std::nullopt));
  };
  // The id " " shows that whitespace alone counts as blank, and the number 1 that an id is not
  // converted to text. One bad option refuses the reply.
  kit::testing::expectChangesRefused(
      Json{{"organizationId", kStoreOrg},
           {"options", Json::array({Json{{"id", "r-1"}, {"label", "Drill"}}})}},
      {{"an id of another kind",
        {"options", 0, "id"},
        1,
        "Rental reply: an option needs a text id and label"},
       {"a blank id", {"options", 0, "id"}, " ", "Rental reply: an option needs a text id and label"},
       {"no label", {"options", 0, "label"}, nullptr, "Rental reply: an option needs a text id and label"},
       {"options of another kind", {"options"}, "r-1", "Rental reply: options must be a list"}},
      optionsFailure);
}

// Runs the same set of faults against all four operations, so an operation that translates
// refusals differently from the others stands out.
TEST(SupabaseRentalsStore, FaultMatrix) {
  talvaris::testing::StoreTestWorld world;
  world.fake->onRpc("list_my_rentals",
                    [](const Json&, const auto&) { return pageJson(Json::array({rentalJson()})); });
  world.fake->onRpc("list_my_rental_options", [](const Json&, const auto&) {
    return Json{{"organizationId", kStoreOrg}, {"options", Json::array({})}};
  });
  world.fake->onRpc("apply_my_rental_command", [](const Json&, const auto&) { return rentalJson(); });
  world.fake->onRpc("get_my_rental_command_receipt_v1", [](const Json&, const auto&) {
    return Json{{"organizationId", kStoreOrg}, {"confirmed", true}};
  });
  SupabaseRentalsStore store(world.client);
  // Builds a fresh table of expected outcomes for each operation. It starts from faults that pass
  // through unchanged, with a FormatError for a foreign organization, and then replaces five
  // entries by the write kinds that the backend's refusals become. An expired token ends as
  // unavailable, not as denied.
  const auto refusals = [] {
    return talvaris::testing::withOutcomes(
        talvaris::testing::passThroughFaults(
            FaultOutcome::throws<kit::FormatError>("Rental organization mismatch")),
        {{StoreFault::serverError, failsWithKind(WriteOutcome::unavailable)},
         {StoreFault::insufficientPrivilege, failsWithKind(WriteOutcome::denied)},
         {StoreFault::jwtExpired, failsWithKind(WriteOutcome::unavailable)},
         {StoreFault::serializationFailure, failsWithKind(WriteOutcome::conflict)},
         {StoreFault::invalidParameter, failsWithKind(WriteOutcome::invalid)}});
  };
  // Each call is wrapped in a lambda, so the request starts when the runner invokes it and not
  // while the table is built. The foreign reply of "list" is wrong in both its envelope and its
  // record, yet the envelope's message is expected, so the envelope has to be checked first.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "list",
         .method = "POST",
         .path = "/rest/v1/rpc/list_my_rentals",
         .foreignReply = pageJson(Json::array({rentalJson("r", kStoreOtherOrg)}), nullptr, kStoreOtherOrg),
         .call =
             [&] {
               return talvaris::testing::discard(
                   store.list(OrganizationId::require(kStoreOrg), std::nullopt));
             }},
        refusals()},
       {{.name = "options",
         .method = "POST",
         .path = "/rest/v1/rpc/list_my_rental_options",
         .foreignReply = Json{{"organizationId", kStoreOtherOrg}, {"options", Json::array({})}},
         .call =
             [&] {
               return talvaris::testing::discard(
                   store.options(OrganizationId::require(kStoreOrg), "resource", "", std::nullopt));
             }},
        refusals()},
       {{.name = "command",
         .method = "POST",
         .path = "/rest/v1/rpc/apply_my_rental_command",
         .foreignReply = rentalJson("rental-1", kStoreOtherOrg),
         .call =
             [&] {
               // Built inside the lambda because it is moved into the call; a command captured
               // from outside would be left moved-from for a second run.
               RentalCommand command{.operation = "reserve",
                                     .requestId = "req-1",
                                     .rentalId = RentalId::require("rental-1"),
                                     .expectedRevision = 2};
               return talvaris::testing::discard(
                   store.command(OrganizationId::require(kStoreOrg), std::move(command)));
             }},
        refusals()},
       {{.name = "receipt",
         .method = "POST",
         .path = "/rest/v1/rpc/get_my_rental_command_receipt_v1",
         .foreignReply = Json{{"organizationId", kStoreOtherOrg}, {"confirmed", true}},
         .call =
             [&] {
               // The foreign reply says confirmed is true, so skipping the organization check here
               // would report a command as applied on the word of another organization's receipt.
               return talvaris::testing::discard(
                   store.isCommandConfirmed(OrganizationId::require(kStoreOrg), "req-1"));
             }},
        refusals()}});
}

}  // namespace
}  // namespace talvaris::rentals
