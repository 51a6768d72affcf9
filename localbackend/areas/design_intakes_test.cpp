// System-design intakes in the stand-in: who may submit, list, review and reply (owners submit for their
// own organization only, the operator alone reads and answers), the replays by request id, the demo
// intakes read through the module's store, and a delivery to the refused demo address.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "localbackend/areas/area_test_support.h"
#include "localbackend/demo_ids.h"
#include "src/modules/design_intakes/data/system_design_intake_store.h"
#include "src/testing/test_world.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;

// Checks the intake area from two sides. One test feeds a table of raw calls to expectCalls,
// pairing a demo role and a request body with the outcome it must get. The other signs in through
// one client and works through the module's repository, first as the owner, then as the operator,
// so the operator's list contains what the owner has just submitted. The small builders give both
// tests bodies that pass as they stand, and a case changes just the part it is about.
constexpr const char* kNewIntake = "a1d00000-0000-4000-8000-000000000001";
constexpr const char* kRefusedIntake = "a1d00000-0000-4000-8000-000000000003";

// The defaults form a body the area accepts. The request id and the email are parameters because
// the refusal cases vary them: two spaces as the request id, or an address whose domain has no
// dot, must both give 22023.
Json payload(const char* request = "req-1", const char* email = "anna@firma.example") {
  return Json{{"requestId", request},      {"industry", "Dźwigi"}, {"teamSize", "6-20"},
              {"importantProcesses", "P"}, {"organizeNeeds", "O"}, {"contactName", "Anna"},
              {"contactEmail", email},     {"currentTools", ""},   {"missingFunctions", ""},
              {"budgetNote", ""},          {"timelineNote", ""}};
}

// The default body is built anew at each call and moved into the arguments, so no two submissions
// share a Json object.
Json submission(const char* organization, Json body = payload()) {
  return Json{{"organization_id_input", organization}, {"payload_input", std::move(body)}};
}

// One note is an empty string and another is null on purpose: both are accepted, and the area
// keeps them apart when it stores a review.
Json review(const char* status) {
  return Json{{"intake_id_input", kNewIntake},
              {"status_input", status},
              {"available_modules_note_input", ""},
              {"subscription_growth_note_input", nullptr},
              {"individual_scope_note_input", "Zakres"}};
}

Json reply(const char* body, const char* request = "req-r1") {
  return Json{{"intake_id_input", kNewIntake}, {"request_id_input", request}, {"body_input", body}};
}

TEST(DesignIntakesArea, OwnersSubmitForTheirOwnOrganizationAndOnlyTheOperatorAnswers) {
  // A row holds a case name, the caller's role, the function, its arguments and the expected
  // outcome. 42501 is PostgreSQL's code for insufficient privilege and 22023 its code for an
  // invalid parameter value. The trailing true appears on the rows that call
  // send-system-design-intake-reply, where a refusal is expected as an http status instead.
  std::vector<CallCase> cases = {
      {"the owner submits", "owner", "submit_my_organization_design_intake",
       submission(demo::kOrganizationId), "none"},
      {"the owner of the second organization too", "owner", "submit_my_organization_design_intake",
       submission(demo::kSecondOrganizationId), "none"},
      {"not for an organization the owner does not own", "owner", "submit_my_organization_design_intake",
       submission(demo::kCommercialOrganizationId), "42501"},
      {"a member may not", "member", "submit_my_organization_design_intake",
       submission(demo::kOrganizationId), "42501"},
      {"a portal customer may not", "portal", "submit_my_organization_design_intake",
       submission(demo::kOrganizationId), "42501"},
      {"nor the operator for another's organization", "operator", "submit_my_organization_design_intake",
       submission(demo::kOrganizationId), "42501"},
      {"nobody signed in", "anonymous", "submit_my_organization_design_intake",
       submission(demo::kOrganizationId), "PGRST301"},
      {"an address without a dot after @", "owner", "submit_my_organization_design_intake",
       submission(demo::kOrganizationId, payload("req-2", "anna@firma")), "22023"},
      {"no request id", "owner", "submit_my_organization_design_intake",
       submission(demo::kOrganizationId, payload("  ")), "22023"},
      {"the operator lists", "operator", "list_system_design_intakes_for_platform_owner", Json::object(),
       "none"},
      {"the operator reviews", "operator", "review_system_design_intake", review("preparing_offer"), "none"},
      {"an unknown status", "operator", "review_system_design_intake", review("archived"), "22023"},
      {"the operator reads replies", "operator", "list_system_design_intake_replies",
       Json{{"intake_id_input", kNewIntake}}, "none"},
      {"the operator saves a reply", "operator", "save_system_design_intake_reply", reply("Dzień dobry"),
       "none"},
      {"a blank reply", "operator", "save_system_design_intake_reply", reply("   "), "22023"},
      {"a reply of 4001 characters", "operator", "save_system_design_intake_reply",
       reply(std::string(4001, 'a').c_str()), "22023"},
      {"the operator sends", "operator", "send-system-design-intake-reply",
       Json{{"replyId", "a1e00000-0000-4000-8000-000000000002"}}, "none", true},
      {"an unknown reply", "operator", "send-system-design-intake-reply", Json{{"replyId", "r-none"}},
       "http 400", true},
  };
  // Four signed-in roles times five operator functions adds 20 cases to the 18 above, 38 in all.
  // The owner is among them: being allowed to submit gives no right to list, review or answer.
  for (const char* who : {"owner", "member", "portal", "stranger"}) {
    const std::string name = std::string(" by the ") + who;
    cases.push_back(
        {"no list" + name, who, "list_system_design_intakes_for_platform_owner", Json::object(), "42501"});
    // The status is a valid one, so the refusal has to come from who is calling and not from the
    // 22023 check on the status.
    cases.push_back({"no review" + name, who, "review_system_design_intake", review("closed"), "42501"});
    cases.push_back({"no replies" + name, who, "list_system_design_intake_replies",
                     Json{{"intake_id_input", kNewIntake}}, "42501"});
    cases.push_back(
        {"no reply saved" + name, who, "save_system_design_intake_reply", reply("Treść"), "42501"});
    // This is the reply id the operator sends successfully above. An unknown id would give http
    // 400 to the operator, so a known one keeps the 403 tied to the caller.
    cases.push_back({"no delivery" + name, who, "send-system-design-intake-reply",
                     Json{{"replyId", "a1e00000-0000-4000-8000-000000000002"}}, "http 403", true});
  }
  expectCalls(cases);
}

// Holds one client and one store for the whole test. Signing in again changes who the store's
// later calls act as, without building a new store.
struct IntakeWorld : talvaris::testing::TestWorld {
  IntakeWorld() { installLocalAreas(*backend, {"accounts", "design_intakes"}); }
  // The email and the password are both derived from the role name, so who has to be the name of a
  // seeded demo account, such as owner or operator.
  void signIn(const char* who) {
    const std::string email = std::string(who) + "@demo.talvaris.test";
    const std::string password = "demo-" + std::string(who) + "-1";
    signInOnTheWire(*client, loop, email.c_str(), password.c_str());
  }
  // Runs the loop until nothing is left to do before looking at the future. A failed call is
  // reported but does not stop the test: the caller then gets T(), for example an empty string or
  // an empty vector.
  template <class T>
  T value(kit::Future<T> future) {
    loop.runUntilIdle();
    EXPECT_TRUE(future.hasValue());
    return future.hasValue() ? future.value() : T();
  }
  // Reduces a call to one of two words, so accepted and refused calls read alike in the
  // expectations. The error's code is dropped, so a test that needs it belongs in the table above.
  std::string failure(kit::Future<void> future) {
    loop.runUntilIdle();
    return future.hasError() ? "failed" : "none";
  }
  // Default member initializers run before the constructor body, so the store exists before the
  // areas are installed. That order works because the store is first called after construction has
  // finished.
  design_intakes::SupabaseSystemDesignIntakeRepository store{client};
};

// Organization and request id are the parameters because together they identify a submission. Two
// calls with the same arguments give identical drafts, which is what a replay needs.
design_intakes::SystemDesignIntakeDraft draftFor(const char* organization, const char* request) {
  return {.industry = "Dźwigi",
          .teamSize = "6-20",
          .importantProcesses = "P",
          .organizeNeeds = "O",
          .currentTools = "",
          .missingFunctions = "",
          .budgetNote = "",
          .timelineNote = "",
          .contactName = "Anna",
          .contactEmail = "anna@firma.example",
          .organizationId = organization,
          .requestId = request};
}

TEST(DesignIntakesArea, DemoIntakesSubmissionsAndRepliesReadThroughTheStore) {
  IntakeWorld world;
  world.signIn("owner");
  const std::string first = world.value(world.store.submit(draftFor(demo::kOrganizationId, "req-1")));
  // The same request id replays the intake; in another organization it is another intake; with other
  // texts it is refused.
  EXPECT_EQ(world.value(world.store.submit(draftFor(demo::kOrganizationId, "req-1"))), first);
  const std::string second = world.value(world.store.submit(draftFor(demo::kSecondOrganizationId, "req-1")));
  EXPECT_NE(second, first);
  // One text differs while organization and request id stay the same, so this can be neither a
  // replay nor a new intake.
  design_intakes::SystemDesignIntakeDraft changed = draftFor(demo::kOrganizationId, "req-1");
  changed.industry = "HVAC";
  // The future is kept instead of going through value(), which would report the expected error as
  // a test failure.
  kit::Future<std::string> refused = world.store.submit(changed);
  world.loop.runUntilIdle();
  EXPECT_TRUE(refused.hasError());
  EXPECT_EQ(world.failure(kit::Future<void>(world.store.review({.intakeId = first}))), "failed");

  world.signIn("operator");
  const std::vector<design_intakes::SystemDesignIntake> intakes =
      world.value(world.store.listForPlatformOwner());
  // Two submissions were stored; the replay and the refused change added nothing. The other four
  // of the six are demo intakes.
  ASSERT_EQ(intakes.size(), 6u);
  // The sets count distinct values. They are filled before the review below closes a demo intake,
  // since that could change how many statuses occur.
  std::set<design_intakes::SystemDesignIntakeStatus> statuses;
  std::set<design_intakes::SystemDesignIntakePath> paths;
  for (const auto& intake : intakes) {
    statuses.insert(intake.status);
    paths.insert(intake.path);
  }
  EXPECT_EQ(statuses.size(), 4u);
  EXPECT_EQ(paths.size(), 2u);
  // A submission names its organization and takes the organization's name.
  const auto submitted =
      std::find_if(intakes.begin(), intakes.end(), [&](const auto& i) { return i.id == second; });
  // Stops the test when the intake is not listed, because the lines below dereference the
  // iterator.
  ASSERT_NE(submitted, intakes.end());
  EXPECT_EQ(submitted->companyName, "Chłodnictwo Północ");
  EXPECT_EQ(submitted->organizationId, demo::kSecondOrganizationId);
  EXPECT_EQ(submitted->path, design_intakes::SystemDesignIntakePath::individual);
  EXPECT_EQ(submitted->status, design_intakes::SystemDesignIntakeStatus::newItem);

  EXPECT_EQ(world.failure(world.store.review({.intakeId = kNewIntake,
                                              .status = design_intakes::SystemDesignIntakeStatus::closed,
                                              .availableModulesNote = "",
                                              .individualScopeNote = "Zakres"})),
            "none");
  const Json stored = storedRow(*world.backend, "system_design_intakes", kNewIntake);
  // The review left out the subscription note, which must be stored as null, while the empty
  // modules note must stay an empty string.
  expectColumns(stored, {{"status", Json("closed")},
                         {"available_modules_note", Json("")},
                         {"subscription_growth_note", Json(nullptr)},
                         {"individual_scope_note", Json("Zakres")}});

  // A reply saved twice under one request id is one reply; its delivery is accepted, or fails for the
  // refused address.
  EXPECT_EQ(world.failure(world.store.saveReply(kNewIntake, "req-r", " Dzień dobry ")), "none");
  // The text differs from the first save by its outer spaces alone. It still counts as the same
  // reply, because the body is stored trimmed, as the check on replies[0].body shows.
  EXPECT_EQ(world.failure(world.store.saveReply(kNewIntake, "req-r", "Dzień dobry")), "none");
  std::vector<design_intakes::SystemDesignIntakeReply> replies =
      world.value(world.store.listReplies(kNewIntake));
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].state, "pending");
  EXPECT_EQ(replies[0].body, "Dzień dobry");
  EXPECT_EQ(world.failure(world.store.deliverReply(replies[0].id)), "none");
  // The list is read again because replies is a snapshot taken before the delivery.
  EXPECT_EQ(world.value(world.store.listReplies(kNewIntake))[0].state, "provider_accepted");

  EXPECT_EQ(world.failure(world.store.saveReply(kRefusedIntake, "req-f", "Oferta")), "none");
  replies = world.value(world.store.listReplies(kRefusedIntake));
  // One reply was already seeded for this intake. back() relies on the list putting the newly
  // saved one last.
  ASSERT_EQ(replies.size(), 2u);
  // A refusal by the address is not an error of the call: the future ends without one, and the
  // outcome shows in the reply's state.
  EXPECT_EQ(world.failure(world.store.deliverReply(replies.back().id)), "none");
  EXPECT_EQ(world.value(world.store.listReplies(kRefusedIntake)).back().state, "failed");
}

}  // namespace
}  // namespace talvaris::localbackend
