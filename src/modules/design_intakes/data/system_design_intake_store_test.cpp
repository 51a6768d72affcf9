// The intake store on the wire: how rows read (camelCase before snake_case, the enumerations' fallbacks,
// the display name, the strict failures), each call's name and parameters in order, the answers each
// operation accepts, and the fault matrix over all six.
#include "src/modules/design_intakes/data/system_design_intake_store.h"

#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/json/document.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/design_intakes/testing/intake_rows.h"

namespace talvaris::design_intakes {
namespace {

using kit::Json;
using talvaris::design_intakes::testing::intakeRow;
using talvaris::design_intakes::testing::replyRow;
using talvaris::testing::FaultOutcome;

// Checks the intake code in three layers. Rows go straight into the readers, then hand-made
// answers go into the free functions, and finally the repository runs against a fake backend that
// records what was sent. Failures are mostly compared as text, with the empty string standing for
// success, both in the helper below and in settledFailure. The last test leaves the recording
// world aside and drives all six operations through the shared fault matrix.
std::string readFailure(const Json& row) {
  try {
    (void)readSystemDesignIntake(row, "intake");
  } catch (const kit::FormatError& e) {
    return e.what();
  }
  // Reached only when the row was read. Just FormatError is turned into text; any other exception
  // leaves the helper and fails the test.
  return "";
}

// Builds a changed copy and leaves the given row as it was, so one base row can serve several
// cases.
Json without(const Json& row, const std::string& key) {
  return kit::JsonObjectBuilder(row).remove(key).build();
}

TEST(SystemDesignIntakeRecord, ReadsEachKeyCamelCaseFirstThenSnakeCase) {
  // teamSize is taken out first so that each case alone decides which spellings are present.
  const Json base = without(intakeRow("i-1"), "teamSize");
  struct Case {
    const char* name;
    Json row;
    std::string teamSize;
  };
  // A null camelCase value counts as absent: with teamSize null and team_size "200+", the reader
  // gives "200+". When both hold text, "1-5" wins over "21-50".
  const std::vector<Case> cases = {
      {"snake_case alone", kit::JsonObjectBuilder(base).set("team_size", "21-50").build(), "21-50"},
      {"both: camelCase",
       kit::JsonObjectBuilder(base).set("teamSize", "1-5").set("team_size", "21-50").build(), "1-5"},
      {"camelCase null: snake_case",
       kit::JsonObjectBuilder(base).set("teamSize", nullptr).set("team_size", "200+").build(), "200+"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readSystemDesignIntake(c.row, "intake").teamSize, c.teamSize);
  }
  // Every other snake_case key is read as well.
  const Json snake{{"id", "i-2"},
                   {"path", "individual"},
                   {"status", "preparing_offer"},
                   {"industry", "HVAC"},
                   {"team_size", "6-20"},
                   {"important_processes", "P"},
                   {"organize_needs", "O"},
                   {"current_tools", "Excel"},
                   {"missing_functions", "M"},
                   {"budget_note", "B"},
                   {"timeline_note", "T"},
                   {"contact_name", "Jan"},
                   {"contact_email", "jan@x.example"},
                   {"company_name", "Chłód"},
                   {"organization_id", "org-1"},
                   {"available_modules_note", "A"},
                   {"subscription_growth_note", "G"},
                   {"individual_scope_note", "S"},
                   {"created_at", "2025-03-05T23:30:00Z"}};
  // This row has no camelCase key at all, so a field whose snake_case spelling is not read shows
  // up as a failed read or an empty value.
  const SystemDesignIntake intake = readSystemDesignIntake(snake, "intake");
  EXPECT_EQ(intake.path, SystemDesignIntakePath::individual);
  EXPECT_EQ(intake.status, SystemDesignIntakeStatus::preparingOffer);
  EXPECT_EQ(intake.currentTools, "Excel");
  EXPECT_EQ(intake.missingFunctions, "M");
  EXPECT_EQ(intake.budgetNote, "B");
  EXPECT_EQ(intake.timelineNote, "T");
  EXPECT_EQ(intake.contactEmail, "jan@x.example");
  EXPECT_EQ(intake.organizationId, "org-1");
  EXPECT_EQ(intake.availableModulesNote, "A");
  EXPECT_EQ(intake.subscriptionGrowthNote, "G");
  EXPECT_EQ(intake.individualScopeNote, "S");
  // The time is written back with six fractional digits, so the expected text is longer than the
  // "2025-03-05T23:30:00Z" that went in.
  EXPECT_EQ(intake.createdAt.toIso8601(), "2025-03-05T23:30:00.000000Z");
}

// Unknown text is not an error for these two keys: path falls back to subscriptionMatch and status
// to newItem. A missing key or a number still fails, as RequiredKeysAndKindsAreRefused shows.
TEST(SystemDesignIntakeRecord, EnumerationsReadTheirWireValuesWithFallbacks) {
  struct Case {
    Json path;
    Json status;
    SystemDesignIntakePath expectedPath;
    SystemDesignIntakeStatus expectedStatus;
  };
  // Path and status fall back independently. "archived" becomes newItem while its path is still
  // read, and "Individual" with a capital letter misses the case-sensitive match while its status
  // is still read.
  const std::vector<Case> cases = {
      {"individual", "closed", SystemDesignIntakePath::individual, SystemDesignIntakeStatus::closed},
      {"subscription_match", "archived", SystemDesignIntakePath::subscriptionMatch,
       SystemDesignIntakeStatus::newItem},
      {"Individual", "needs_clarification", SystemDesignIntakePath::subscriptionMatch,
       SystemDesignIntakeStatus::needsClarification},
      {"", "preparing_offer", SystemDesignIntakePath::subscriptionMatch,
       SystemDesignIntakeStatus::preparingOffer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kit::json::compact(c.path) + " " + kit::json::compact(c.status));
    const SystemDesignIntake intake =
        readSystemDesignIntake(intakeRow("i-1", {{"path", c.path}, {"status", c.status}}), "intake");
    EXPECT_EQ(intake.path, c.expectedPath);
    EXPECT_EQ(intake.status, c.expectedStatus);
  }
  // Writing a status and reading it back must give the same value for each listed status; one
  // whose text the reader did not know would come back as newItem.
  for (SystemDesignIntakeStatus status : kIntakeStatuses)
    EXPECT_EQ(intakeStatusOf(databaseValue(status)), status);
  // The round trip would also pass if writer and reader shared the same wrong spelling, so two
  // wire texts are pinned literally.
  EXPECT_EQ(databaseValue(SystemDesignIntakeStatus::newItem), "new");
  EXPECT_EQ(databaseValue(SystemDesignIntakeStatus::needsClarification), "needs_clarification");
}

// A company of blanks only counts as no company, the same as an empty or null one. "Anna Nowak"
// has to match the contact name that intakeRow fills in.
TEST(SystemDesignIntakeRecord, DisplayNameIsTheTrimmedCompanyElseTheContact) {
  struct Case {
    Json company;
    std::string shown;
  };
  // The temporary vector lives until the loop ends, so the reference to each case stays valid.
  for (const Case& c : std::vector<Case>{{"  Windy Mazowsze ", "Windy Mazowsze"},
                                         {"   ", "Anna Nowak"},
                                         {"", "Anna Nowak"},
                                         {nullptr, "Anna Nowak"}}) {
    SCOPED_TRACE(kit::json::compact(c.company));
    EXPECT_EQ(readSystemDesignIntake(intakeRow("i-1", {{"companyName", c.company}}), "i").displayName(),
              c.shown);
  }
}

TEST(SystemDesignIntakeRecord, RequiredKeysAndKindsAreRefused) {
  // The unchanged row has to read first; otherwise the refusals below could all come from some
  // other defect in the sample row.
  EXPECT_EQ(readFailure(intakeRow("i-1")), "");
  // Ten required keys, each tried absent, null and as a number, which makes thirty refusals.
  for (const char* key : {"id", "path", "status", "industry", "teamSize", "importantProcesses",
                          "organizeNeeds", "contactName", "contactEmail", "createdAt"}) {
    SCOPED_TRACE(key);
    EXPECT_NE(readFailure(without(intakeRow("i-1"), key)), "") << "absent";
    EXPECT_NE(readFailure(intakeRow("i-1", {{key, nullptr}})), "") << "null";
    EXPECT_NE(readFailure(intakeRow("i-1", {{key, 5}})), "") << "a number";
  }
  // Optional keys may be left out, but a present value of the wrong kind is still refused rather
  // than treated as unset.
  for (const char* key : {"currentTools", "companyName", "organizationId", "individualScopeNote"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(readFailure(without(intakeRow("i-1"), key)), "") << "absent";
    EXPECT_NE(readFailure(intakeRow("i-1", {{key, true}})), "") << "a truth value";
  }
  // The right kind is not enough for createdAt: this is text, yet it does not parse as a time.
  EXPECT_NE(readFailure(intakeRow("i-1", {{"createdAt", "5 March"}})), "");
}

TEST(SystemDesignIntakeStore, ListKeepsOrderSkipsNonObjectsAndFailsWhole) {
  // Null, an object and a bare text all give an empty list without an error, in contrast to
  // repliesOf below.
  EXPECT_TRUE(intakesOf(Json(nullptr)).empty());
  EXPECT_TRUE(intakesOf(Json::object()).empty());
  EXPECT_TRUE(intakesOf(Json("intakes")).empty());
  // Four entries go in and two come out: the number and the null are dropped, and i-2 stays ahead
  // of i-1 because nothing is sorted.
  const std::vector<SystemDesignIntake> read =
      intakesOf(Json::array({intakeRow("i-2"), Json(7), Json(nullptr), intakeRow("i-1")}));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].id, "i-2");
  EXPECT_EQ(read[1].id, "i-1");
  // The first row is valid, yet the bad createdAt in the second makes the whole call throw, so no
  // partial list is returned.
  EXPECT_THROW(intakesOf(Json::array({intakeRow("i-1"), intakeRow("i-2", {{"createdAt", "yesterday"}})})),
               kit::FormatError);
}

TEST(SystemDesignIntakeStore, RepliesMustBeAListOfObjects) {
  const std::vector<SystemDesignIntakeReply> replies =
      repliesOf(Json::array({replyRow("r-2", "sending"), replyRow("r-1", "whatever")}));
  ASSERT_EQ(replies.size(), 2u);
  // A reply's state is kept as plain text. "whatever" comes through unchanged, where an unknown
  // intake status would be replaced by a fallback.
  EXPECT_EQ(replies[0].state, "sending");
  EXPECT_EQ(replies[1].state, "whatever");
  // The last two answers are lists of objects that still fail: one lacks state, the other has only
  // created_at. Reply rows, unlike intake rows, have no snake_case fallback for that key.
  for (const Json& answer :
       {Json(nullptr), Json::object(), Json::array({replyRow("r-1", "pending"), Json(1)}),
        Json::array({without(replyRow("r-1", "pending"), "state")}),
        Json::array({kit::JsonObjectBuilder(replyRow("r-1", "pending"))
                         .remove("createdAt")
                         .set("created_at", "2025-03-06T09:00:00Z")
                         .build()})}) {
    SCOPED_TRACE(kit::json::compact(answer));
    EXPECT_THROW(repliesOf(answer), kit::FormatError);
  }
}

TEST(SystemDesignIntakeStore, AnswersEachWriteAccepts) {
  EXPECT_EQ(submittedIntakeId(Json{{"id", "i-9"}}), "i-9");
  // A bare text "i-9" is refused here although requireSavedReply wants exactly that shape; the two
  // writes answer differently.
  for (const Json& answer :
       {Json(nullptr), Json("i-9"), Json::object(), Json{{"id", 9}}, Json{{"id", nullptr}}}) {
    SCOPED_TRACE(kit::json::compact(answer));
    // Caught by hand rather than with EXPECT_THROW because the message is compared as well.
    try {
      (void)submittedIntakeId(answer);
      // Records the failure without leaving the test, so the remaining answers are still tried.
      ADD_FAILURE() << "accepted";
    } catch (const kit::StateError& e) {
      EXPECT_STREQ(e.what(), "Organization intake not confirmed");
    }
  }
  EXPECT_NO_THROW(requireSavedReply(Json("r-1")));
  // An object holding the id is refused: the saved reply's id must be the whole answer.
  for (const Json& answer : {Json(nullptr), Json{{"id", "r-1"}}, Json(1)})
    EXPECT_THROW(requireSavedReply(answer), kit::FormatError) << kit::json::compact(answer);
  for (const char* state : {"pending", "provider_accepted", "failed", "unclaimed"})
    EXPECT_NO_THROW(requireDeliveryState(Json{{"state", state}})) << state;
  // "sending" is refused here although a listed reply may show it, and the bare text "failed" is
  // refused because the state must sit inside an object.
  for (const Json& answer : {Json{{"state", "sending"}}, Json{{"state", "lost"}}, Json::object(),
                             Json(nullptr), Json("failed"), Json{{"state", 1}}})
    EXPECT_THROW(requireDeliveryState(answer), kit::FormatError) << kit::json::compact(answer);
}

// A fake backend with a handler for each of the six calls. The handlers append to sent and look up
// answers through this, so a world must stay in place while its store is used.
struct StoreWorld : talvaris::testing::StoreTestWorld {
  StoreWorld() {
    for (const char* rpc : {"submit_my_organization_design_intake",
                            "list_system_design_intakes_for_platform_owner", "review_system_design_intake",
                            "list_system_design_intake_replies", "save_system_design_intake_reply"}) {
      // Each handler owns its name as a string and uses it both as the recorded call name and as
      // the key into answers.
      fake->onRpc(rpc, [this, name = std::string(rpc)](const Json& params, const auto&) {
        sent.emplace_back(name, params);
        // Looked up when the call arrives, so a test can replace an answer after the world is
        // built. review_system_design_intake has no entry and gets null, which is enough because
        // review ignores its answer.
        return answers.contains(name) ? answers[name] : Json(nullptr);
      });
    }
    fake->onFunction("send-system-design-intake-reply",
                     [this](const kit::http::Request& request, const auto&) {
                       // A body that does not parse is recorded as a null value, so it appears as
                       // a mismatch in sent instead of stopping the handler.
                       sent.emplace_back("send-system-design-intake-reply",
                                         kit::json::tryParse(request.body).value_or(Json()));
                       // The status is 200 whatever the answer holds, so a refused delivery in
                       // these tests comes from the state check and not from an HTTP error.
                       return kit::backend::testing::FakeBackend::jsonResponse(
                           200, answers["send-system-design-intake-reply"]);
                     });
  }
  SupabaseSystemDesignIntakeRepository store{client};
  // The defaults are answers that each operation accepts, so a test overrides only the one it
  // wants to break. Delivery answers "failed" on purpose, since that counts as a known state.
  std::map<std::string, Json> answers{{"submit_my_organization_design_intake", Json{{"id", "i-new"}}},
                                      {"list_system_design_intakes_for_platform_owner", Json::array()},
                                      {"list_system_design_intake_replies", Json::array()},
                                      {"save_system_design_intake_reply", Json("r-new")},
                                      {"send-system-design-intake-reply", Json{{"state", "failed"}}}};
  // One list for rpc and function calls together, which lets a test compare the order across both
  // kinds.
  std::vector<std::pair<std::string, Json>> sent;
};

// Covers the three forms of an optional note: empty text, no value and real text. The path is set
// to individual so that it would be noticed if it reached the payload.
SystemDesignIntakeDraft sampleDraft() {
  return SystemDesignIntakeDraft{.path = SystemDesignIntakePath::individual,
                                 .industry = "Dźwigi",
                                 .teamSize = "6-20",
                                 .importantProcesses = "Przeglądy",
                                 .organizeNeeds = "Zlecenia",
                                 .currentTools = "",
                                 .missingFunctions = std::nullopt,
                                 .budgetNote = "10 000 zł",
                                 .timelineNote = "",
                                 .contactName = "Anna",
                                 .contactEmail = "anna@firma.example",
                                 .organizationId = "org-1",
                                 .requestId = "req-1"};
}

TEST(SystemDesignIntakeStore, EachCallSendsItsNameAndParametersInOrder) {
  StoreWorld world;
  using talvaris::testing::settledFailure;
  // Each call is settled before the next one starts, so the order in sent follows the order of
  // these lines.
  EXPECT_EQ(talvaris::testing::settledValue(world, world.store.submit(sampleDraft())), "i-new");
  EXPECT_EQ(settledFailure(world, world.store.listForPlatformOwner()), "");
  // The three notes are empty, unset and filled, and must arrive as "", null and "Zakres"; merging
  // the first two would change what the backend receives.
  EXPECT_EQ(settledFailure(world, world.store.review({.intakeId = "i-1",
                                                      .status = SystemDesignIntakeStatus::needsClarification,
                                                      .availableModulesNote = "",
                                                      .subscriptionGrowthNote = std::nullopt,
                                                      .individualScopeNote = "Zakres"})),
            "");
  EXPECT_EQ(settledFailure(world, world.store.listReplies("i-1")), "");
  EXPECT_EQ(settledFailure(world, world.store.saveReply("i-1", "req-2", "Treść")), "");
  // A delivery the mail function answers "failed" is a successful call.
  EXPECT_EQ(settledFailure(world, world.store.deliverReply("r-1")), "");
  // The submit payload lists no path although the draft has one, and organizationId appears only
  // as organization_id_input. The unset missingFunctions is present as null, not left out.
  const std::vector<std::pair<std::string, Json>> expected = {
      {"submit_my_organization_design_intake",
       Json{{"organization_id_input", "org-1"},
            {"payload_input", Json{{"requestId", "req-1"},
                                   {"industry", "Dźwigi"},
                                   {"teamSize", "6-20"},
                                   {"importantProcesses", "Przeglądy"},
                                   {"organizeNeeds", "Zlecenia"},
                                   {"contactName", "Anna"},
                                   {"contactEmail", "anna@firma.example"},
                                   {"currentTools", ""},
                                   {"missingFunctions", nullptr},
                                   {"budgetNote", "10 000 zł"},
                                   {"timelineNote", ""}}}}},
      {"list_system_design_intakes_for_platform_owner", Json::object()},
      {"review_system_design_intake", Json{{"intake_id_input", "i-1"},
                                           {"status_input", "needs_clarification"},
                                           {"available_modules_note_input", ""},
                                           {"subscription_growth_note_input", nullptr},
                                           {"individual_scope_note_input", "Zakres"}}},
      {"list_system_design_intake_replies", Json{{"intake_id_input", "i-1"}}},
      {"save_system_design_intake_reply",
       Json{{"intake_id_input", "i-1"}, {"request_id_input", "req-2"}, {"body_input", "Treść"}}},
      {"send-system-design-intake-reply", Json{{"replyId", "r-1"}}}};
  // Comparing the whole list also catches a missing call, an extra one or a repeat, not just wrong
  // parameters.
  EXPECT_EQ(world.sent, expected);
}

TEST(SystemDesignIntakeStore, UnknownDeliveryStateAndMissingIdFail) {
  StoreWorld world;
  // "queued" is not among the four states that requireDeliveryState knows.
  world.answers["send-system-design-intake-reply"] = Json{{"state", "queued"}};
  // The id is there but under another key, so the submission counts as not confirmed.
  world.answers["submit_my_organization_design_intake"] = Json{{"intakeId", "i-1"}};
  // Both list calls get the same null answer but must end differently: the intake list comes back
  // empty, while the reply list fails.
  world.answers["list_system_design_intakes_for_platform_owner"] = Json(nullptr);
  world.answers["list_system_design_intake_replies"] = Json(nullptr);
  EXPECT_NE(talvaris::testing::settledFailure(world, world.store.deliverReply("r-1")), "");
  // The exact message is compared, so it must reach the caller of submit unchanged through the
  // awaited future.
  EXPECT_EQ(talvaris::testing::settledFailure(world, world.store.submit(sampleDraft())),
            "Organization intake not confirmed");
  EXPECT_TRUE(talvaris::testing::settledValue(world, world.store.listForPlatformOwner()).empty());
  EXPECT_NE(talvaris::testing::settledFailure(world, world.store.listReplies("i-1")), "");
}

// A single table entry describes each operation: the request the matrix should see, a reply with
// foreign data, and how to start the call.
TEST(SystemDesignIntakeStore, PassesEveryBackendFaultOn) {
  // The base world is used instead of StoreWorld, so none of the canned handlers above are
  // registered here.
  talvaris::testing::StoreTestWorld world;
  // Declared after the world and captured by reference in the calls below, so it must outlive the
  // matrix run.
  SupabaseSystemDesignIntakeRepository store(world.client);
  // The operator reads every organization's intakes; a submission answers its own id: no foreign rows.
  const auto plain = talvaris::testing::passThroughFaults(FaultOutcome::succeeds());
  // Gives the request path of an rpc, for example "/rest/v1/rpc/review_system_design_intake".
  // Delivery does not use it because functions live under a different path.
  const auto rpc = [](const char* name) { return std::string("/rest/v1/rpc/") + name; };
  // Each call is a lambda, so an operation can be started afresh for every fault. The foreign
  // replies have the shape their operation accepts, such as a bare text for the saved reply and a
  // known state for delivery; otherwise the expected success would fail on the answer check.
  // discard wraps the calls that return a value, while the void ones are passed as they are.
  talvaris::testing::runStoreFaultMatrix(
      world, {{{.name = "submit",
                .method = "POST",
                .path = rpc("submit_my_organization_design_intake"),
                .foreignReply = Json{{"id", "i-other"}},
                .call = [&] { return talvaris::testing::discard(store.submit(sampleDraft())); }},
               plain},
              {{.name = "list",
                .method = "POST",
                .path = rpc("list_system_design_intakes_for_platform_owner"),
                .foreignReply = Json::array({intakeRow("i-other", {{"organizationId", "org-2"}})}),
                .call = [&] { return talvaris::testing::discard(store.listForPlatformOwner()); }},
               plain},
              {{.name = "review",
                .method = "POST",
                .path = rpc("review_system_design_intake"),
                .foreignReply = Json::object(),
                .call = [&] { return store.review({.intakeId = "i-1"}); }},
               plain},
              {{.name = "replies",
                .method = "POST",
                .path = rpc("list_system_design_intake_replies"),
                .foreignReply = Json::array({replyRow("r-other", "pending")}),
                .call = [&] { return talvaris::testing::discard(store.listReplies("i-1")); }},
               plain},
              {{.name = "save reply",
                .method = "POST",
                .path = rpc("save_system_design_intake_reply"),
                .foreignReply = Json("r-other"),
                .call = [&] { return store.saveReply("i-1", "req-1", "Treść"); }},
               plain},
              {{.name = "deliver",
                .method = "POST",
                .path = "/functions/v1/send-system-design-intake-reply",
                .foreignReply = Json{{"state", "pending"}},
                .call = [&] { return store.deliverReply("r-1"); }},
               plain}});
}

}  // namespace
}  // namespace talvaris::design_intakes
