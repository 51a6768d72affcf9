// The people source's lenient readers and wire parameters, the coordinator's context and owner checks,
// its compare-and-set conflict flow and single-flight replacement, and the fault matrix.
#include "src/organizations/people/organization_people.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/backend/client.h"
#include "kit/json/document.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris {
namespace {

// Text goes to require as given, so a test can pass padded ids: org(" org-1 ") is expected to
// reach the wire as "org-1".
OrganizationId org(const std::string& text) {
  return OrganizationId::require(text);
}

OrganizationMembershipId membership(const std::string& text) {
  return OrganizationMembershipId::require(text);
}

ProfileId profile(const std::string& text) {
  return ProfileId::require(text);
}

using kit::Json;
using Outcome = OrganizationPeopleOutcome;

constexpr const char* kListRpc = "list_organization_people_for_current_identity";
constexpr const char* kReplaceRpc = "replace_organization_member_capabilities_for_current_identity";

// Builds a row the reader accepts, with a padded display name and a profile id derived from the
// membership id: "m1" gives "p-m1". A blank membership "  " still gives the non-blank profile id
// "p-  ", so in that case the membership id alone makes the row unusable.
Json person(const std::string& membership, const std::string& role, Json extra = Json::object()) {
  kit::JsonObjectBuilder row(Json{{"membership_id", membership},
                                  {"profile_id", "p-" + membership},
                                  {"display_name", " Ola " + membership + " "},
                                  {"email", "ola@firma.pl"},
                                  {"role_key", role},
                                  {"is_active", true}});
  // Extras are set after the defaults, so an extra with the same key must win. Cases such as a
  // blank "profile_id" or a numeric "membership_id" depend on this order.
  for (const kit::JsonMember& m : extra.members()) row.set(m.key, m.value);
  return row.build();
}

TEST(OrganizationPeopleReaders, ListRepliesAreReadLeniently) {
  // Four entries go in and two come out. The row without a role and the text entry are skipped
  // without failing the list, which is why "m3" is expected at index 1 below.
  const Json reply{
      {"outcome", "ready"},
      {"people",
       Json::array({person("m1", "member", Json{{"relationship", " collaborator "}}),
                    Json{{"membership_id", "m2"}, {"profile_id", "p2"}},  // no role
                    Json("not an object"),
                    person("m3", "member",
                           Json{{"is_active", "true"},
                                {"display_name", "  "},
                                {"capability_keys", Json::array({" customers.view ", "devices.view"})}})})}};
  // The second argument is the organization that was asked for. It fills organizationId when the
  // reply names none, and a reply naming a different one is a failure.
  const OrganizationPeopleListResult result = organizationPeopleListFromJson(reply, org("org-1"));
  ASSERT_EQ(result.outcome, Outcome::ready);
  EXPECT_EQ(result.organizationId, "org-1");  // no "organization_id" in the reply: accepted
  // Fatal on purpose: the checks below index people[0] and people[1].
  ASSERT_EQ(result.people.size(), 2u);
  EXPECT_EQ(result.people[0].displayName, "Ola m1");
  EXPECT_EQ(result.people[0].relationship, "collaborator");
  EXPECT_TRUE(result.people[0].isActive);
  // The reader knows nothing of the active context, so the epoch stays empty here. It is present
  // on records that come through the coordinator.
  EXPECT_EQ(result.people[0].contextEpoch, std::nullopt);
  EXPECT_EQ(result.people[1].membershipId, "m3");
  EXPECT_FALSE(result.people[1].isActive) << "only the JSON value true counts";
  EXPECT_EQ(result.people[1].displayName, "");
  EXPECT_EQ(result.people[1].relationship, std::nullopt);
  EXPECT_EQ(result.people[1].capabilityKeys, (std::set<std::string>{"customers.view", "devices.view"}));
}

// A capability key the catalogue does not know (or an empty one, or a non-text) refuses the whole reply,
// list or replace: the editor never shows, nor writes back, a set that silently lost a key.
TEST(OrganizationPeopleReaders, AKeyTheCatalogueDoesNotKnowRefusesTheReply) {
  // read tells whether the reply as a whole is accepted. There is no expected value for a partly
  // accepted one.
  struct Case {
    const char* name;
    Json key;
    bool read;
  };
  const Case cases[] = {
      {"known", Json("devices.view"), true}, {"known, padded", Json(" devices.view "), true},
      {"unknown", Json("nope.view"), false}, {"empty", Json(""), false},
      {"not text", Json(7), false},          {"a module key", Json("devices"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The tested key sits beside a valid one. A reader that merely dropped the bad key would
    // return {"customers.view"} with a success outcome, and the checks below would catch it.
    const Json keys = Json::array({Json("customers.view"), c.key});
    // The first row has no capability keys and is fine by itself. A bad key in the second row must
    // discard it too, hence 0 people rather than 1.
    const Json list{{"outcome", "ready"},
                    {"people", Json::array({person("m1", "member"),
                                            person("m2", "member", Json{{"capability_keys", keys}})})}};
    const OrganizationPeopleListResult listed = organizationPeopleListFromJson(list, org("org-1"));
    EXPECT_EQ(listed.outcome, c.read ? Outcome::ready : Outcome::failure);
    EXPECT_EQ(listed.people.size(), c.read ? 2u : 0u);
    const OrganizationMemberCapabilitiesReplaceResult replaced =
        organizationMemberCapabilitiesReplaceFromJson(
            Json{{"outcome", "updated"}, {"membership_id", "m2"}, {"capability_keys", keys}});
    EXPECT_EQ(replaced.outcome, c.read ? Outcome::updated : Outcome::failure);
    // Both accepted cases end in the same set, because " devices.view " is trimmed before it is
    // looked up and stored.
    if (c.read) EXPECT_EQ(replaced.capabilityKeys, (std::set<std::string>{"customers.view", "devices.view"}));
  }
}

// Each reply goes through both readers, so a word that belongs to one operation is shown to be a
// failure for the other: "ready" is no answer to a replacement and "updated" is none to a list.
TEST(OrganizationPeopleReaders, OutcomesOfListAndReplace) {
  struct Case {
    const char* name;
    Json reply;
    Outcome list;
    Outcome replace;
  };
  // Two rows need care. With "ready" and org-2, the list fails because of the organization, while
  // the replacement fails because of the word "ready". With "updated" and a blank organization,
  // the list fails because of the word, and the replacement succeeds because a blank organization
  // is not a mismatch.
  const std::vector<Case> cases = {
      {"ready", Json{{"outcome", "ready"}}, Outcome::ready, Outcome::failure},
      {"updated", Json{{"outcome", "updated"}}, Outcome::failure, Outcome::updated},
      {"conflict", Json{{"outcome", "conflict"}}, Outcome::failure, Outcome::conflict},
      {"invalid capabilities", Json{{"outcome", "invalid_capabilities"}}, Outcome::failure,
       Outcome::invalidCapabilities},
      {"forbidden", Json{{"outcome", "forbidden"}}, Outcome::forbidden, Outcome::forbidden},
      {"invalid", Json{{"outcome", "invalid"}}, Outcome::invalid, Outcome::invalid},
      {"needs login", Json{{"outcome", "needs_login"}}, Outcome::needsLogin, Outcome::needsLogin},
      {"unknown word", Json{{"outcome", "READY"}}, Outcome::failure, Outcome::failure},
      {"not an object", Json::array({}), Outcome::failure, Outcome::failure},
      {"another organization", Json{{"outcome", "ready"}, {"organization_id", "org-2"}}, Outcome::failure,
       Outcome::failure},
      {"a blank organization reads as none", Json{{"outcome", "updated"}, {"organization_id", " "}},
       Outcome::failure, Outcome::updated},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(organizationPeopleListFromJson(c.reply, org("org-1")).outcome, c.list);
    // This reader is not told which organization was asked for, so it cannot compare the reply's.
    // The coordinator makes that check for replacements, as the single-flight test shows.
    EXPECT_EQ(organizationMemberCapabilitiesReplaceFromJson(c.reply).outcome, c.replace);
  }
  EXPECT_EQ(organizationPeopleOutcomeName(Outcome::invalidCapabilities),
            "OrganizationPeopleOutcome.invalidCapabilities");
}

// Signs in p1 as the owner of org-1 and answers both calls from the reply members, so a test
// starts from a state in which the coordinator serves requests. A test that needs a refusal
// changes the context afterwards.
struct PeopleWorld : testing::OrganizationContextTestWorld {
  explicit PeopleWorld(std::vector<kit::Override> extra = {})
      : OrganizationContextTestWorld(std::move(extra)) {
    signIn(testing::testProfile("p1"));
    setContext(context(testing::testOrganization("org-1"), "owner"));
    // The handler captures this and reads listReply when called. A reply assigned after
    // construction is therefore used by the next call, but the world must stay at its address
    // while the backend can call it.
    backend->onRpc(kListRpc, [this](const Json& p, const auto&) {
      listParams.push_back(p);
      return listReply;
    });
    // The parameters are recorded before the reply is returned, so replaceParams also shows calls
    // that were answered with a conflict.
    backend->onRpc(kReplaceRpc, [this](const Json& p, const auto&) {
      replaceParams.push_back(p);
      return replaceReply;
    });
  }
  std::shared_ptr<OrganizationPeopleCoordinator> coordinator() {
    return container.read(organizationPeopleCoordinatorProvider);
  }
  // Reads the provider anew on each call. After setContext this gives the new snapshot, so a test
  // that needs a stale origin must keep an earlier one.
  ActiveOrganizationContextSnapshot snapshot() {
    return container.read(activeOrganizationContextSnapshotProvider);
  }
  // Runs the loop until nothing is left to do, then takes the value. The check is an EXPECT
  // because gtest's fatal assertions need a function returning void; value() is therefore still
  // called when the future is not ready. It cannot be used with a source that holds its answer
  // back.
  template <class T>
  T settle(kit::Future<T> future) {
    loop.runUntilIdle();
    EXPECT_TRUE(future.isReady());
    return future.value();
  }
  // The new keys come first and the expected keys second. Both are sets of strings, so swapping
  // them compiles and turns the compare-and-set round. It is static so that tests built on
  // HeldPeopleWorld can use it without a PeopleWorld.
  static OrganizationMemberCapabilitiesReplacement replacement(std::set<std::string> keys,
                                                               std::set<std::string> expected) {
    return {org("org-1"), membership("m1"), std::move(keys), std::move(expected), "employee", std::nullopt};
  }

  Json listReply = Json{{"outcome", "ready"},
                        {"organization_id", "org-1"},
                        {"people", Json::array({person("m1", "member"), person("o1", "owner")})}};
  // Names no membership and no keys: the outcome and a matching organization are enough for an
  // update to be accepted.
  Json replaceReply = Json{{"outcome", "updated"}, {"organization_id", "org-1"}};
  // One entry per call that reached the backend. back() is the latest call, and an empty vector
  // proves that the coordinator refused before calling.
  std::vector<Json> listParams;
  std::vector<Json> replaceParams;
};

// Ids are read once at the reply: a row without a usable membership or profile id is left out, a blank
// customer id is none, padding is trimmed; so no blank id reaches a call.
TEST(OrganizationPeopleReaders, RowIdsAreReadOnce) {
  struct Case {
    const char* name;
    Json row;
    std::optional<std::string> membership;  // none: the row is left out
    std::optional<std::string> customer;
  };
  const Case cases[] = {
      {"padded ids", person(" m1 ", "member", Json{{"customer_id", " c-1 "}}), "m1", "c-1"},
      {"blank membership", person("  ", "member"), std::nullopt, std::nullopt},
      {"membership not text", person("m1", "member", Json{{"membership_id", 5}}), std::nullopt, std::nullopt},
      {"blank profile", person("m1", "member", Json{{"profile_id", " "}}), std::nullopt, std::nullopt},
      {"no profile", Json{{"membership_id", "m1"}, {"role_key", "member"}}, std::nullopt, std::nullopt},
      {"blank customer", person("m1", "customer", Json{{"customer_id", "  "}}), "m1", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reads one row alone. An empty result is what makes the list reader leave a row out.
    const std::optional<OrganizationPersonRecord> record = organizationPersonFromJson(c.row);
    // The assertion stops the test on a mismatch, so past the next line both the record and the
    // expected membership exist and may be dereferenced.
    ASSERT_EQ(record.has_value(), c.membership.has_value());
    if (!record) continue;
    EXPECT_EQ(record->membershipId.value(), *c.membership);
    // Turns the optional id into optional text, so that "no customer" and a wrong customer id are
    // both compared without dereferencing an empty optional.
    EXPECT_EQ(record->customerId ? std::optional<std::string>(record->customerId->value()) : std::nullopt,
              c.customer);
  }
  // A replace reply with a blank membership id keeps no id, by the same rule as a row. Unlike a
  // row, there is nothing to leave out.
  EXPECT_EQ(
      organizationMemberCapabilitiesReplaceFromJson(Json{{"outcome", "updated"}, {"membership_id", " "}})
          .membershipId,
      std::nullopt);
  PeopleWorld world;
  SupabaseOrganizationPeopleSource source(world.client);
  // The result is ignored; the call is made for the parameters it leaves in listParams.
  world.settle(source.list(org(" org-1 ")));
  EXPECT_EQ(world.listParams.back(), (Json{{"organization_id_input", "org-1"}}));
}

TEST(OrganizationPeopleSource, AReplacementSendsCatalogueKeysSortedAndTheExpectedState) {
  PeopleWorld world;
  SupabaseOrganizationPeopleSource source(world.client);
  // The fields are positional: organization, membership, new keys, expected keys, relationship,
  // expected relationship. "rockets.launch" is not in the catalogue and is missing from the
  // parameters below. Writing thus filters an unknown key, whereas reading one refuses the whole
  // reply.
  world.settle(source.replaceMemberCapabilities({org(" org-1 "),
                                                 membership(" m1 "),
                                                 {"devices.view", "customers.view", "rockets.launch"},
                                                 {},
                                                 " collaborator ",
                                                 " employee "}));
  // The empty expected set is sent as an empty array: the caller expects the member to have no
  // keys, which is itself a state to compare with.
  EXPECT_EQ(world.replaceParams.back(),
            (Json{{"organization_id_input", "org-1"},
                  {"membership_id_input", "m1"},
                  {"capability_keys_input", Json::array({"customers.view", "devices.view"})},
                  {"expected_capability_keys_input", Json::array({})},
                  {"relationship_input", "collaborator"},
                  {"expected_relationship_input", "employee"}}));
  // The opposite case clears the member's keys. An empty new set must go out as an empty array,
  // and a missing expected relationship reads as null.
  world.settle(source.replaceMemberCapabilities(
      {org("org-1"), membership("m1"), {}, {"customers.view"}, "employee", std::nullopt}));
  EXPECT_EQ(world.replaceParams.back()["capability_keys_input"], Json::array({}));
  EXPECT_EQ(world.replaceParams.back()["expected_relationship_input"], Json(nullptr));
}

TEST(OrganizationPeopleCoordinator, RecordsCarryTheSnapshotTheyWereReadUnder) {
  PeopleWorld world;
  const auto result = world.settle(world.coordinator()->list(org("org-1"), profile("p1")));
  ASSERT_EQ(result.outcome, Outcome::ready);
  ASSERT_EQ(result.people.size(), 2u);
  // The context does not change after the list call, so the epoch read here is the one the records
  // were stamped with.
  const std::int64_t epoch = world.snapshot().epoch;
  // Both parts must match. The same organization under epoch + 1 is refused, so records read
  // before a context change cannot pass as current.
  EXPECT_TRUE(result.people[0].belongsToRead(org("org-1"), epoch));
  EXPECT_FALSE(result.people[0].belongsToRead(org("org-1"), epoch + 1));
  EXPECT_FALSE(result.people[0].belongsToRead(org("org-2"), epoch));
}

// Each case breaks one condition and keeps the other two, so a refusal can be traced to the role,
// the organization or the profile.
TEST(OrganizationPeopleCoordinator, OnlyTheOwnerOfTheRequestedOrganizationIsServed) {
  struct Case {
    const char* name;
    std::string role;
    std::string organization;
    std::string profile;
  };
  const std::vector<Case> cases = {
      {"a member", "member", "org-1", "p1"},
      {"another organization", "owner", "org-2", "p1"},
      {"another person", "owner", "org-1", "p9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world per case keeps the context and the recorded calls of one case out of the next.
    PeopleWorld world;
    world.setContext(world.context(testing::testOrganization("org-1"), c.role));
    EXPECT_EQ(world.settle(world.coordinator()->list(org(c.organization), profile(c.profile))).outcome,
              Outcome::contextChanged);
    // The snapshot is taken after setContext and is therefore current. The refusal comes from the
    // owner checks and not from a stale origin.
    auto replaced = world.settle(world.coordinator()->replaceMemberCapabilities(
        {org(c.organization), membership("m1"), {}, {}, "employee", {}}, world.snapshot(),
        profile(c.profile)));
    // A refusal is a result with an outcome. An empty optional is kept for the case that another
    // replacement is running.
    ASSERT_TRUE(replaced.has_value());
    EXPECT_EQ(replaced->outcome, Outcome::contextChanged);
    // contextChanged alone could also come from a check made after the reply. The empty vectors
    // prove that no call was sent.
    EXPECT_TRUE(world.listParams.empty());
    EXPECT_TRUE(world.replaceParams.empty());
  }
}

// A source whose answers the test releases.
struct HeldPeopleSource final : OrganizationPeopleSource {
  // Answers are addressed by call order: lists[0] belongs to the first list call, and an entry
  // exists once its call has been made.
  std::vector<kit::Completer<OrganizationPeopleListResult>> lists;
  std::vector<kit::Completer<OrganizationMemberCapabilitiesReplaceResult>> replacements;
  kit::Future<OrganizationPeopleListResult> list(OrganizationId) override {
    lists.emplace_back();
    return lists.back().future();
  }
  kit::Future<OrganizationMemberCapabilitiesReplaceResult> replaceMemberCapabilities(
      OrganizationMemberCapabilitiesReplacement) override {
    replacements.emplace_back();
    return replacements.back().future();
  }
};

// A base class rather than a member of the world: C++ constructs bases before members and in the
// order they are listed, so held exists when the next base receives it in an override. As a member
// of HeldPeopleWorld it would be used before its construction.
struct HeldPeople {
  std::shared_ptr<HeldPeopleSource> held = std::make_shared<HeldPeopleSource>();
};

// The owner of org-1 signed in, the people read through a source the test answers.
struct HeldPeopleWorld : HeldPeople, testing::OrganizationContextTestWorld {
  // The container gets a pointer to the same object the test keeps in held, so completing an entry
  // there answers the coordinator's call.
  HeldPeopleWorld()
      : OrganizationContextTestWorld({organizationPeopleSourceProvider.overrideWithValue(
            std::shared_ptr<OrganizationPeopleSource>(held))}) {
    signIn(testing::testProfile("p1"));
    setContext(context(testing::testOrganization("org-1"), "owner"));
  }
};

TEST(OrganizationPeopleCoordinator, LateAndSupersededAnswersAreContextChanged) {
  HeldPeopleWorld world;
  auto& held = world.held;
  auto coordinator = world.container.read(organizationPeopleCoordinatorProvider);
  // The reply names org-1, the organization requested throughout this test. A contextChanged below
  // therefore cannot come from the organization named in the reply.
  const OrganizationPeopleListResult ready{Outcome::ready, org("org-1"), {}};

  auto first = coordinator->list(org("org-1"), profile("p1"));
  auto second = coordinator->list(org("org-1"), profile("p1"));
  // Completed before the loop has run, so the test relies on list() reaching the source during the
  // call itself. The first call is also answered first: it loses because a newer one was started,
  // not because its answer came later.
  held->lists[0].complete(ready);
  held->lists[1].complete(ready);
  world.loop.runUntilIdle();
  EXPECT_EQ(first.value().outcome, Outcome::contextChanged) << "a newer list started";
  EXPECT_EQ(second.value().outcome, Outcome::ready);

  auto moved = coordinator->list(org("org-1"), profile("p1"));
  // The context moves while the call is open. The reply is still a valid one for org-1, so the
  // check has to be repeated after the answer arrives.
  world.setContext(world.context(testing::testOrganization("org-2"), "owner"));
  held->lists[2].complete(ready);
  world.loop.runUntilIdle();
  EXPECT_EQ(moved.value().outcome, Outcome::contextChanged);
}

TEST(OrganizationPeopleCoordinator, AListNamingAnotherOrganizationIsContextChanged) {
  HeldPeopleWorld world;
  auto& held = world.held;
  auto coordinator = world.container.read(organizationPeopleCoordinatorProvider);
  // The second round is the control: the same steps with org-1 succeed, also right after a refused
  // answer.
  for (const char* answered : {"org-2", "org-1"}) {
    SCOPED_TRACE(answered);
    auto listed = coordinator->list(org("org-1"), profile("p1"));
    held->lists.back().complete({Outcome::ready, org(answered), {}});
    world.loop.runUntilIdle();
    EXPECT_EQ(listed.value().outcome,
              std::string(answered) == "org-1" ? Outcome::ready : Outcome::contextChanged);
  }
}

TEST(OrganizationPeopleCoordinator, ReplacementsAreSingleFlightAndBoundToTheirOrigin) {
  HeldPeopleWorld world;
  auto& held = world.held;
  auto coordinator = world.container.read(organizationPeopleCoordinatorProvider);
  // Taken once and used for all four replacements below, so it is current for the first three
  // calls and stale for the last.
  const auto origin = world.container.read(activeOrganizationContextSnapshotProvider);

  auto first = coordinator->replaceMemberCapabilities(PeopleWorld::replacement({"devices.view"}, {}), origin,
                                                      profile("p1"));
  // Made while the first is unanswered. It is turned away at once with an empty optional and never
  // reaches the source, so it is neither queued nor sent later.
  auto second =
      coordinator->replaceMemberCapabilities(PeopleWorld::replacement({}, {}), origin, profile("p1"));
  world.loop.runUntilIdle();
  ASSERT_TRUE(second.isReady());
  EXPECT_EQ(second.value(), std::nullopt) << "another replacement runs";
  EXPECT_EQ(held->replacements.size(), 1u);
  // The outcome and the membership fit the request; org-2 is the one thing wrong in this reply.
  held->replacements[0].complete({Outcome::updated, membership("m1"), org("org-2"), std::nullopt, {}});
  world.loop.runUntilIdle();
  ASSERT_TRUE(first.value().has_value());
  EXPECT_EQ(first.value()->outcome, Outcome::contextChanged) << "the reply names another organization";
  // The flight must end on a refused reply too. If busy stayed set, the third replacement would
  // come back as an empty optional.
  EXPECT_FALSE(coordinator->busy());

  auto third =
      coordinator->replaceMemberCapabilities(PeopleWorld::replacement({}, {}), origin, profile("p1"));
  // The role is lost after the call went out, so the check at the start has passed and the one
  // after the reply must catch it.
  world.setContext(world.context(testing::testOrganization("org-1"), "member"));
  held->replacements[1].complete({Outcome::updated, membership("m1"), org("org-1"), std::nullopt, {}});
  world.loop.runUntilIdle();
  EXPECT_EQ(third.value()->outcome, Outcome::contextChanged) << "the owner lost the role meanwhile";

  // The origin still describes an owner, but the current context is a member's. The difference
  // shows before any call, which the count of 2 below confirms.
  auto stale =
      coordinator->replaceMemberCapabilities(PeopleWorld::replacement({}, {}), origin, profile("p1"));
  world.loop.runUntilIdle();
  EXPECT_EQ(stale.value()->outcome, Outcome::contextChanged);
  EXPECT_EQ(held->replacements.size(), 2u) << "a stale origin makes no call";
}

TEST(OrganizationPeopleCoordinator, AConflictCarriesTheStoredStateAndAnUpdateRereadsTheKeys) {
  // Declared before the world because the override holds a reference to it and may run as long as
  // the world exists.
  int keyReads = 0;
  PeopleWorld world({currentOrganizationMemberCapabilityKeysProvider.overrideWith([&keyReads](kit::Ref&) {
    ++keyReads;
    return kit::Future<std::set<std::string>>::ready({});
  })});
  // The subscription is held to the end of the test, so a re-read caused by the coordinator shows
  // in keyReads without the test reading the provider itself.
  auto keys = world.container.listen(currentOrganizationMemberCapabilityKeysProvider, [](const auto&) {});
  world.loop.runUntilIdle();
  // The baseline is taken after the loop is idle, so the initial read is not mistaken for a
  // refresh.
  const int readsBefore = keyReads;

  world.replaceReply = Json{{"outcome", "conflict"},
                            {"organization_id", "org-1"},
                            {"membership_id", "m1"},
                            {"relationship", "subcontractor"},
                            {"capability_keys", Json::array({"devices.view", "customers.view"})}};
  // The replacement expects an empty set, while the reply reports two stored keys and another
  // relationship. These come back as an ordinary result for the caller to build a retry on.
  auto conflict = world.settle(world.coordinator()->replaceMemberCapabilities(
      PeopleWorld::replacement({"devices.view"}, {}), world.snapshot(), profile("p1")));
  ASSERT_TRUE(conflict.has_value());
  EXPECT_EQ(conflict->outcome, Outcome::conflict);
  EXPECT_EQ(conflict->relationship, "subcontractor");
  EXPECT_EQ(conflict->capabilityKeys, (std::set<std::string>{"customers.view", "devices.view"}));
  // Nothing was written on a conflict, so the signed-in person's keys are not read again.
  EXPECT_EQ(keyReads, readsBefore);

  // The retry sends the server's set as expected, and the update re-reads the signed-in keys.
  world.replaceReply = Json{{"outcome", "updated"}, {"organization_id", "org-1"}};
  // The wanted keys stay {"devices.view"}; what changes is the expected set, from empty to the two
  // keys the conflict returned.
  auto updated = world.settle(world.coordinator()->replaceMemberCapabilities(
      PeopleWorld::replacement({"devices.view"}, conflict->capabilityKeys), world.snapshot(), profile("p1")));
  EXPECT_EQ(updated->outcome, Outcome::updated);
  EXPECT_EQ(world.replaceParams.back()["expected_capability_keys_input"],
            Json::array({"customers.view", "devices.view"}));
  world.loop.runUntilIdle();
  // Asks for at least one more read and leaves the exact number open.
  EXPECT_GT(keyReads, readsBefore);
}

// The source never throws: a failure outcome is turned into an error the matrix can see.
kit::Future<void> failOnFailure(kit::Future<Outcome> outcome) {
  // The callback below holds a copy of this completer, which must share its state with the future
  // returned here, since the local one is gone when the outcome arrives.
  kit::Completer<void> done;
  outcome.onComplete([done](const kit::Future<Outcome>& f) {
    // Failure is the one outcome turned into an error. Any other, forbidden for instance,
    // completes normally and would fail a matrix case that expects an error.
    if (f.value() == Outcome::failure) {
      // The type and the text must agree with the expectation in the fault table below, StateError
      // with "failure".
      done.completeError(std::make_exception_ptr(kit::StateError("failure")));
    } else {
      done.complete();
    }
  });
  return done.future();
}

TEST(OrganizationPeopleSource, EveryFaultIsTheOutcomeFailure) {
  testing::StoreTestWorld world;
  world.fake->onRpc(kListRpc, [](const Json&, const auto&) { return Json{{"outcome", "ready"}}; });
  world.fake->onRpc(kReplaceRpc, [](const Json&, const auto&) { return Json{{"outcome", "updated"}}; });
  // The source is used without the coordinator, so the outcome seen by the matrix is the source's
  // own and no context check can hide it.
  SupabaseOrganizationPeopleSource source(world.client);
  std::vector<testing::StoreFaultCase> table;
  // One expectation serves for all faults, so a fault added to allStoreFaults is covered without a
  // change here.
  for (testing::StoreFault fault : testing::allStoreFaults()) {
    table.push_back({fault, testing::FaultOutcome::throws<kit::StateError>("failure")});
  }
  // A callable rather than a future, so the matrix can start a new call itself. It refers to the
  // local source and must not outlive this test.
  auto listOutcome = [&] {
    kit::Future<OrganizationPeopleListResult> f = source.list(org("org-1"));
    kit::Completer<Outcome> o;
    f.onComplete([o](const auto& r) { o.complete(r.value().outcome); });
    return failOnFailure(o.future());
  };
  // The foreign reply is well formed but names org-2 while org-1 was asked for, which the list
  // reader turns into failure.
  testing::runStoreFaultMatrix(world,
                               {.method = "POST",
                                .path = std::string("/rest/v1/rpc/") + kListRpc,
                                .foreignReply = Json{{"outcome", "ready"}, {"organization_id", "org-2"}},
                                .call = listOutcome},
                               table);
  auto replaceOutcome = [&] {
    auto f = source.replaceMemberCapabilities({org("org-1"), membership("m1"), {}, {}, "employee", {}});
    kit::Completer<Outcome> o;
    f.onComplete([o](const auto& r) { o.complete(r.value().outcome); });
    return failOnFailure(o.future());
  };
  // The replace reader cannot notice another organization, so the foreign reply here is an array
  // where an object is expected.
  testing::runStoreFaultMatrix(world,
                               {.method = "POST",
                                .path = std::string("/rest/v1/rpc/") + kReplaceRpc,
                                .foreignReply = Json::array({}),
                                .call = replaceOutcome},
                               table);
}

}  // namespace
}  // namespace talvaris
