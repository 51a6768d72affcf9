// Creating invitations: the body sent, the reply read, every result text in pl, en and de, the
// coordinator's single flight and context checks, and the send loop's re-sending.
#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/async/helpers.h"
#include "kit/backend/client.h"
#include "kit/json/document.h"
#include "src/invitations/invitation_create.h"
#include "src/invitations/invitation_strings.h"
#include "src/platform/membership_role.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris {
namespace {

using kit::Json;
using Outcome = AccessInvitationCreateOutcome;
using Delivery = AccessInvitationDeliveryState;

// The untidy fixture that the later tests start from: a padded e-mail, a blank first name, a
// customer set next to a member role, and keys that are neither sorted nor complete. Its
// organization, org-1, is also the one CreateWorld passes to the coordinator, so an unchanged
// request gets past the checks before sending. A test that needs another case changes one field of
// its own copy.
AccessInvitationCreateRequest memberRequest() {
  return AccessInvitationCreateRequest{.type = AccessInvitationType::serviceCompanyOwner,
                                       .email = "  Ala@Example.com ",
                                       .serviceCompanyId = OrganizationId::require("org-1"),
                                       .proposedMembershipRole = MembershipRole::member,
                                       .customerId = CustomerId::require("cust-1"),
                                       .firstName = std::string("  "),
                                       .lastName = std::string(" Nowak "),
                                       .proposedRelationship = std::string(" employee "),
                                       .proposedCapabilityKeys = {"devices.manage", "customers.view"}};
}

// With the member role, "devices.manage" brings in "devices.view", so two keys given become three
// sent, in sorted order: customers.view, devices.manage, devices.view. The customer "cust-1" is
// set in the request but goes out as null.
TEST(InvitationCreateBody, MemberBodyClosesKeysAndDropsTheCustomer) {
  const Json body = accessInvitationCreateBody(memberRequest());
  // The compact text is compared whole, so the order of the keys and the presence of each one
  // count as well as the values. The blank first name leaves no key at all, unlike the customer,
  // which stays as an explicit null, and the e-mail, last name and relationship arrive trimmed.
  EXPECT_EQ(
      kit::json::compact(body),
      R"({"invitationType":"service_company_owner","email":"Ala@Example.com","serviceCompanyId":"org-1",)"
      R"("proposedMembershipRole":"member","customerId":null,"proposedRelationship":"employee",)"
      R"("proposedCapabilityKeys":["customers.view","devices.manage","devices.view"],"lastName":"Nowak",)"
      R"("deliveryMethod":"email","retryDelivery":false})");
}

// A missing or blank relationship becomes "customer" when the role is customer, whichever
// invitation type is used, and stays null for an owner. A relationship that has text is trimmed
// and takes precedence over that default.
TEST(InvitationCreateBody, RelationshipAndKeysFollowTheRole) {
  struct Case {
    const char* name;
    AccessInvitationType type;
    MembershipRole role;
    std::optional<std::string> relationship;
    const char* expectedRelationship;  // nullptr: JSON null
  };
  // The second row shows that the role decides and not the type: the type is serviceCompanyOwner,
  // the relationship is a single space, and the result is still "customer". In the last row "
  // partner " is sent as "partner" although the role alone would have given "customer".
  const Case cases[] = {
      {"portal without relationship", AccessInvitationType::customerPortal, MembershipRole::customer,
       std::nullopt, "customer"},
      {"customer role, owner type", AccessInvitationType::serviceCompanyOwner, MembershipRole::customer,
       std::string(" "), "customer"},
      {"owner without relationship", AccessInvitationType::serviceCompanyOwner, MembershipRole::owner,
       std::nullopt, nullptr},
      {"given relationship wins", AccessInvitationType::customerPortal, MembershipRole::customer,
       std::string(" partner "), "partner"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The request still carries the two capability keys of the fixture, so the empty array
    // expected below comes from the body builder dropping them for a role other than member.
    AccessInvitationCreateRequest request = memberRequest();
    request.type = c.type;
    request.proposedMembershipRole = c.role;
    request.proposedRelationship = c.relationship;
    const Json body = accessInvitationCreateBody(request);
    if (c.expectedRelationship == nullptr) {
      EXPECT_TRUE(body["proposedRelationship"].isNull());
    } else {
      EXPECT_EQ(body["proposedRelationship"], Json(c.expectedRelationship));
    }
    // Keys go only with a member invitation; the customer stays for any other role.
    EXPECT_EQ(body["proposedCapabilityKeys"], Json::array());
    EXPECT_EQ(body["customerId"], Json("cust-1"));
  }
}

// The status can overrule the body: a reply with an error status is not believed when it says
// "created", and its delivery word is discarded with it. Other outcomes keep their meaning under
// an error status, as "forbidden" does with 403.
TEST(InvitationCreatePayload, ReadsRepliesAndDistrustsAnErrorClaimingCreated) {
  struct Case {
    const char* name;
    const char* body;
    int status;
    Outcome outcome;
    Delivery delivery;
    std::optional<std::string> message;
  };
  // Message rules covered by the rows: "message" is trimmed and comes first, a blank one gives way
  // to "error", and "error" keeps its spaces, so " raw " stays " raw ". An "error" that is not
  // text, such as 7, yields no message. The 500 row loses its outcome and its "sent" but keeps "db
  // down" as the message. Outcome words are case-sensitive, so "Created" is unknown and becomes
  // failure, and a delivery word that is not known, "later", reads as skipped.
  const Case cases[] = {
      {"created, mail failed", R"({"outcome":"created","delivery":"failed"})", 201, Outcome::created,
       Delivery::failed, std::nullopt},
      {"pending, unknown", R"({"outcome":"pending_exists","delivery":"unknown"})", 200,
       Outcome::pendingExists, Delivery::unknown, std::nullopt},
      {"no delivery is skipped", R"({"outcome":"retry_delivery","delivery":"later"})", 200,
       Outcome::retryDelivery, Delivery::skipped, std::nullopt},
      {"500 claiming created", R"({"outcome":"created","delivery":"sent","error":"db down"})", 500,
       Outcome::failure, Delivery::skipped, std::string("db down")},
      {"400 claiming created, error not text", R"({"outcome":"created","error":7})", 400, Outcome::failure,
       Delivery::skipped, std::nullopt},
      {"unknown word", R"({"outcome":"Created"})", 200, Outcome::failure, Delivery::skipped, std::nullopt},
      {"not an object", R"(["created"])", 200, Outcome::failure, Delivery::skipped, std::nullopt},
      {"message before error", R"({"outcome":"forbidden","message":"  Nie  ","error":"x"})", 403,
       Outcome::forbidden, Delivery::skipped, std::string("Nie")},
      {"error when message blank", R"({"outcome":"invalid","message":" ","error":" raw "})", 400,
       Outcome::invalid, Delivery::skipped, std::string(" raw ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AccessInvitationCreateResult result =
        parseAccessInvitationCreatePayload(Json::parse(c.body), c.status);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.deliveryState, c.delivery);
    EXPECT_EQ(result.message, c.message);
  }
}

// One bad field does not spoil the rest of the reply: each is read on its own and falls back to
// none, false or a shorter list.
TEST(InvitationCreatePayload, ReadsTheFieldsStrictly) {
  const AccessInvitationCreateResult result = parseAccessInvitationCreatePayload(
      Json::parse(R"({"outcome":"already_member","roleKey":" owner ","recipientKind":"new_account",)"
                  R"("expiresAt":"2026-03-05T08:07:00Z","activationCode":" K7Q2M9X4W1ZP ",)"
                  R"("capabilityKeys":["devices.view"," ","nope.view"],"manageCapabilities":"true",)"
                  R"("organizationName":" Serwis ","invitationId":""})"),
      200);
  EXPECT_EQ(result.role, MembershipRole::owner);
  EXPECT_EQ(result.recipientKind, AccessInvitationRecipientKind::newAccount);
  ASSERT_TRUE(result.expiresAt);
  // Both sides go through the same parsing and formatting, so the check concerns the instant read
  // and does not depend on how toIso8601 writes it.
  EXPECT_EQ(result.expiresAt->toIso8601(), kit::parseIso8601("2026-03-05T08:07:00Z").toIso8601());
  ASSERT_TRUE(result.activationCode);
  EXPECT_EQ(result.activationCode->reveal(), "K7Q2M9X4W1ZP");
  // Three keys come in and one survives: the blank one and "nope.view", which is not a known key,
  // are dropped without failing the reply.
  EXPECT_EQ(result.capabilityKeys, std::vector<std::string>{"devices.view"});
  EXPECT_FALSE(result.manageCapabilities);  // only JSON true
  EXPECT_EQ(result.organizationName, "Serwis");
  // An empty id counts as no id, so code that uses the result can take a present invitationId to
  // be non-empty.
  EXPECT_EQ(result.invitationId, std::nullopt);
  // " owner " above is trimmed and accepted, whereas "admin" names no MembershipRole and leaves
  // the role empty instead of being mapped to some default.
  const AccessInvitationCreateResult wrongRole =
      parseAccessInvitationCreatePayload(Json::parse(R"({"outcome":"created","roleKey":"admin"})"), 201);
  EXPECT_EQ(wrongRole.role, std::nullopt);
}

// Checks which text wins for a given outcome, delivery state, manage flag and message, with the
// complete wording compared in each language. A change to any of these strings has to be made here
// as well.
TEST(InvitationCreateMessage, EveryOutcomeAndDeliveryInEachLanguage) {
  struct Case {
    const char* name;
    Outcome outcome;
    Delivery delivery;
    bool manage;
    std::optional<std::string> message;
    const char* pl;
    const char* en;
    const char* de;
  };
  const Case cases[] = {
      {"already member, manage", Outcome::alreadyMember, Delivery::skipped, true, std::nullopt,
       "Ta osoba już należy do organizacji. Zmień jej uprawnienia w zarządzaniu osobami, zamiast wysyłać "
       "kolejne "
       "zaproszenie.",
       "This person already belongs to the organization. Change their permissions in people management "
       "instead of "
       "sending another invitation.",
       "Diese Person gehört bereits zur Organisation. Ändern Sie ihre Berechtigungen in der "
       "Personenverwaltung, statt "
       "eine weitere Einladung zu senden."},
      {"already member", Outcome::alreadyMember, Delivery::sent, false, std::nullopt,
       "Ta osoba już należy do organizacji. Jej uprawnienia nie zostały zmienione.",
       "This person already belongs to the organization. Their permissions were not changed.",
       "Diese Person gehört bereits zur Organisation. Ihre Berechtigungen wurden nicht geändert."},
      {"needs login", Outcome::needsLogin, Delivery::skipped, false, std::nullopt,
       "Wymagane jest zalogowanie.", "You need to sign in.", "Anmeldung erforderlich."},
      {"context changed", Outcome::contextChanged, Delivery::sent, false, std::nullopt,
       "Kontekst się zmienił. Wynik nie został przeniesiony.",
       "The context changed. The result was not carried over.",
       "Der Kontext hat sich geändert. Das Ergebnis wurde nicht übernommen."},
      {"created, failed", Outcome::created, Delivery::failed, false, std::nullopt,
       "Zaproszenie zostało zapisane, ale e-mail nie został wysłany. Możesz ponowić wysyłkę. Nie utworzono "
       "drugiego "
       "zaproszenia.",
       "The invitation was saved, but the email was not sent. You can resend it. A second invitation was not "
       "created.",
       "Die Einladung wurde gespeichert, die E-Mail wurde jedoch nicht gesendet. Sie können den Versand "
       "wiederholen. "
       "Es wurde keine zweite Einladung erstellt."},
      {"retry, unknown", Outcome::retryDelivery, Delivery::unknown, false, std::nullopt,
       "Zaproszenie zostało zapisane, ale wynik wysyłki jest niepewny. Nie obiecujemy dokładnie jednej "
       "wiadomości. "
       "Nie utworzono drugiego zaproszenia.",
       "The invitation was saved, but delivery is uncertain. We do not promise exactly one email. A second "
       "invitation was not created.",
       "Die Einladung wurde gespeichert, das Versand\u00ADergebnis ist jedoch unsicher. Wir versprechen "
       "nicht genau "
       "eine E-Mail. Es wurde keine zweite Einladung erstellt."},
      {"created, sent", Outcome::created, Delivery::sent, false, std::nullopt,
       "Zaproszenie e-mail zostało wysłane.", "The invitation email was sent.",
       "Die Einladungs-E-Mail wurde gesendet."},
      {"manual code with message", Outcome::created, Delivery::skipped, false, std::string("Kod gotowy."),
       "Kod gotowy.", "Kod gotowy.", "Kod gotowy."},
      {"failure without message", Outcome::failure, Delivery::skipped, false, std::nullopt,
       "Nie udało się utworzyć zaproszenia. Sprawdź połączenie i spróbuj ponownie.",
       "Could not create the invitation. Check your connection and try again.",
       "Die Einladung konnte nicht erstellt werden. Prüfen Sie die Verbindung und versuchen Sie es erneut."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // clientMade sets the delivery to skipped and leaves the rest empty, so the fields of the case
    // have to be assigned after it.
    AccessInvitationCreateResult result = AccessInvitationCreateResult::clientMade(c.outcome);
    result.deliveryState = c.delivery;
    result.manageCapabilities = c.manage;
    result.message = c.message;
    EXPECT_EQ(invitationCreateMessage(InvitationStrings::forLanguage("pl"), result), c.pl);
    EXPECT_EQ(invitationCreateMessage(InvitationStrings::forLanguage("en"), result), c.en);
    // "fr" has no texts of its own here and is expected to give the German ones, so this line
    // tests the fallback and the German wording together.
    EXPECT_EQ(invitationCreateMessage(InvitationStrings::forLanguage("fr"), result), c.de);
  }
}

// A source whose answer the test gives, counting its calls.
class HeldCreateSource final : public AccessInvitationCreateSource {
 public:
  // Records the request and returns a future that stays open until the test completes the matching
  // entry of pending. The completer kept in the list and the local one must share one state, since
  // the future handed out comes from the local one while the test completes the stored one.
  kit::Future<AccessInvitationCreateResult> create(AccessInvitationCreateRequest request) override {
    requests.push_back(std::move(request));
    kit::Completer<AccessInvitationCreateResult> completer;
    pending.push_back(completer);
    return completer.future();
  }
  std::vector<AccessInvitationCreateRequest> requests;
  // Grows in step with requests: pending[n] answers requests[n]. Calls that the coordinator
  // refuses before sending add to neither list, so the indexes count only the calls that got
  // through.
  std::vector<kit::Completer<AccessInvitationCreateResult>> pending;
};

struct CreateWorld : testing::OrganizationContextTestWorld {
  // The base class is initialized before the member, so the override takes its own shared pointer
  // from the parameter before the parameter is moved into the member. Inside the body the name
  // "source" means the parameter, which is empty by then; code added there has to use
  // this->source.
  explicit CreateWorld(std::shared_ptr<HeldCreateSource> source)
      : OrganizationContextTestWorld({accessInvitationCreateSourceProvider.overrideWithValue(
            std::static_pointer_cast<AccessInvitationCreateSource>(source))}),
        source(std::move(source)) {
    // Profile p1 and organization org-1 match the ids that create() passes below. Tests produce a
    // changed context by moving one of the two afterward.
    signIn(testing::testProfile("p1"));
    setContext(context(testing::testOrganization("org-1"), "owner"));
  }
  // The organization and profile arguments are fixed, whatever the request says. A request whose
  // serviceCompanyId is org-2 therefore disagrees with the org-1 argument, which one case below
  // relies on.
  kit::Future<std::optional<AccessInvitationCreateResult>> create(AccessInvitationCreateRequest request,
                                                                  AccessInvitationCreateOptions options) {
    return container.read(accessInvitationCreateCoordinatorProvider)
        ->create(OrganizationId::require("org-1"), ProfileId::require("p1"), std::move(request), options);
  }
  // Sends no acting organization and no origin snapshot, so a test that uses this form does not
  // exercise the checks for those two.
  kit::Future<std::optional<AccessInvitationCreateResult>> create(AccessInvitationCreateRequest request) {
    return create(std::move(request), AccessInvitationCreateOptions{});
  }
  std::shared_ptr<HeldCreateSource> source;
};

AccessInvitationCreateResult createdResult(Delivery delivery) {
  AccessInvitationCreateResult result = AccessInvitationCreateResult::clientMade(Outcome::created);
  result.deliveryState = delivery;
  return result;
}

// The held source keeps the first creation open, so the second call finds the coordinator busy. It
// is answered with none and is not queued: after the first one completes, the source has still
// seen one request.
TEST(InvitationCreateCoordinator, OneCreationAtATimeAndBusyClearsAfterward) {
  CreateWorld world(std::make_shared<HeldCreateSource>());
  auto first = world.create(memberRequest());
  auto second = world.create(memberRequest());
  world.loop.runUntilIdle();
  // The future itself has completed; what it holds is an empty optional. That is how a refused
  // second call differs from a creation that ran and failed, which carries a result.
  ASSERT_TRUE(second.hasValue());
  EXPECT_EQ(second.value(), std::nullopt);
  ASSERT_EQ(world.source->requests.size(), 1u);
  world.source->pending[0].complete(createdResult(Delivery::sent));
  world.loop.runUntilIdle();
  ASSERT_TRUE(first.hasValue());
  EXPECT_EQ(first.value()->outcome, Outcome::created);
  // Reaches the source only if the busy flag was cleared when the first creation ended; otherwise
  // requests would stay at 1 and pending[1] below would not exist.
  auto third = world.create(memberRequest());
  world.loop.runUntilIdle();
  EXPECT_EQ(world.source->requests.size(), 2u);
  world.source->pending[1].complete(createdResult(Delivery::sent));
  world.loop.runUntilIdle();
  EXPECT_TRUE(third.hasValue());
}

// Each of these mismatches is found before the source is called. One world serves all the cases,
// so an early return also has to leave the coordinator free: if a case left it busy, the next one
// would get none instead of its outcome.
TEST(InvitationCreateCoordinator, ChecksBeforeSendingWithoutACall) {
  CreateWorld world(std::make_shared<HeldCreateSource>());
  struct Case {
    const char* name;
    std::function<void(AccessInvitationCreateRequest&, AccessInvitationCreateOptions&)> change;
    Outcome outcome;
  };
  // A missing role and a member with a blank relationship are both invalidRole; a blank counts as
  // missing here too. The other three each contradict the world, which stands at org-1: a request
  // for org-2, an acting organization of org-2, and a snapshot that differs from the current one.
  const Case cases[] = {
      {"no role", [](auto& r, auto&) { r.proposedMembershipRole.reset(); }, Outcome::invalidRole},
      {"member without relationship", [](auto& r, auto&) { r.proposedRelationship = " "; },
       Outcome::invalidRole},
      {"another organization", [](auto& r, auto&) { r.serviceCompanyId = OrganizationId::require("org-2"); },
       Outcome::contextChanged},
      {"acting elsewhere", [](auto&, auto& o) { o.actingOrganizationId = OrganizationId::require("org-2"); },
       Outcome::contextChanged},
      {"stale snapshot",
       [](auto&, auto& o) {
         o.originSnapshot = ActiveOrganizationContextSnapshot{std::nullopt, 99};
       },
       Outcome::contextChanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AccessInvitationCreateRequest request = memberRequest();
    AccessInvitationCreateOptions options;
    c.change(request, options);
    auto result = world.create(request, options);
    world.loop.runUntilIdle();
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(result.value()->outcome, c.outcome);
  }
  EXPECT_TRUE(world.source->requests.empty());
}

// The context is right when the request leaves and wrong when the reply comes, so the check before
// sending passes and the one after the await has to catch the move.
TEST(InvitationCreateCoordinator, ContextChangedEvenWhenTheServerCreatedIt) {
  CreateWorld world(std::make_shared<HeldCreateSource>());
  auto result = world.create(memberRequest(), {.actingOrganizationId = OrganizationId::require("org-1")});
  world.loop.runUntilIdle();
  // Has to happen while the request is pending, after the loop has delivered it to the source and
  // before the completion below. Moved earlier, it would be caught before sending, and pending[0]
  // would not exist.
  world.setContext(
      testing::OrganizationContextTestWorld::context(testing::testOrganization("org-2"), "owner"));
  world.source->pending[0].complete(createdResult(Delivery::sent));
  world.loop.runUntilIdle();
  ASSERT_TRUE(result.hasValue());
  EXPECT_EQ(result.value()->outcome, Outcome::contextChanged);
  // Discarding the result must still release the coordinator, or no later creation could start.
  EXPECT_FALSE(world.container.read(accessInvitationCreateCoordinatorProvider)->busy());
}

// The source lets a transport error propagate, and the coordinator turns it into an outcome, so
// its callers receive a value and not an exception. The context is checked on this path as well:
// the same error gives failure while p1 is signed in and contextChanged after p2 has signed in.
TEST(InvitationCreateCoordinator, TransportErrorIsFailureOrContextChanged) {
  CreateWorld world(std::make_shared<HeldCreateSource>());
  auto kept = world.create(memberRequest());
  world.loop.runUntilIdle();
  world.source->pending[0].completeError(std::make_exception_ptr(kit::StateError("offline")));
  world.loop.runUntilIdle();
  EXPECT_EQ(kept.value()->outcome, Outcome::failure);
  auto moved = world.create(memberRequest());
  world.loop.runUntilIdle();
  world.signIn(testing::testProfile("p2"));
  // Index 1 exists only because the error of the first creation cleared the busy flag and let the
  // second one reach the source.
  world.source->pending[1].completeError(std::make_exception_ptr(kit::StateError("offline")));
  world.loop.runUntilIdle();
  EXPECT_EQ(moved.value()->outcome, Outcome::contextChanged);
}

// A request for another sending is honoured only if the last result allows it, and each repeat
// calls the create function with true. That flag asks for the e-mail of the stored invitation
// again instead of a new invitation.
TEST(InvitationCreateSendLoop, ResendsTheSameRequestOnlyWhileDeliveryCanBeRetried) {
  struct Step {
    Delivery delivery;
    InvitationCreateResultAction choice;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<bool> retryFlags;  // what the create function was asked, in order
    InvitationCreateResultAction ending;
  };
  using Action = InvitationCreateResultAction;
  // Second row, traced: create(false) gives failed, the chooser answers retryDelivery,
  // create(true) gives sent, the chooser answers done, so the flags are false, true. In the third
  // row the mail was already sent, so retryDelivery is not followed and the loop ends with done. A
  // choice such as managePerson is handed back unchanged.
  const Case cases[] = {
      {"sent, done", {{Delivery::sent, Action::done}}, {false}, Action::done},
      {"failed, resend, sent, done",
       {{Delivery::failed, Action::retryDelivery}, {Delivery::sent, Action::done}},
       {false, true},
       Action::done},
      {"resend asked of a sent mail ends", {{Delivery::sent, Action::retryDelivery}}, {false}, Action::done},
      {"unknown, manage", {{Delivery::unknown, Action::managePerson}}, {false}, Action::managePerson},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ManualEventLoop loop;
    std::vector<bool> asked;
    // Shared by both lambdas: create reads the current step and choose moves on to the next. This
    // works because the loop calls them in turn, create first; a further create after the last
    // choice would read past the end of steps.
    std::size_t step = 0;
    InvitationCreateSendLoop::CreateFunction create = [&](bool retry) {
      asked.push_back(retry);
      return kit::Future<std::optional<AccessInvitationCreateResult>>::ready(
          createdResult(c.steps[step].delivery));
    };
    InvitationCreateSendLoop::ActionChooser choose = [&](const AccessInvitationCreateResult&) {
      return kit::Future<InvitationCreateResultAction>::ready(c.steps[step++].choice);
    };
    // No origin check is passed, so the loop has to cope with an empty function, which would throw
    // if it were called. The lambdas refer to locals of this iteration, and the run has to finish
    // before they go out of scope.
    auto run = InvitationCreateSendLoop::run(create, false, choose);
    loop.runUntilIdle();
    ASSERT_TRUE(run.hasValue());
    EXPECT_EQ(asked, c.retryFlags);
    EXPECT_EQ(run.value()->action, c.ending);
  }
}

// The chooser would always ask for another sending, so a loop that consulted it for either result
// would show up in the counter, which both runs share.
TEST(InvitationCreateSendLoop, DenialsEndWithoutAskingAndALostOriginEndsAsContextChanged) {
  kit::ManualEventLoop loop;
  int asked = 0;
  InvitationCreateSendLoop::ActionChooser choose = [&](const AccessInvitationCreateResult&) {
    ++asked;
    return kit::Future<InvitationCreateResultAction>::ready(InvitationCreateResultAction::retryDelivery);
  };
  auto denied = InvitationCreateSendLoop::run(
      [](bool) {
        return kit::Future<std::optional<AccessInvitationCreateResult>>::ready(
            AccessInvitationCreateResult::clientMade(Outcome::forbidden));
      },
      false, choose);
  bool current = true;
  int created = 0;
  // The origin is still current when the loop starts and is lost during the first create call. The
  // failed delivery could otherwise be retried, but the check after the call replaces the result
  // with contextChanged, so create runs once and the chooser is not asked.
  auto lost = InvitationCreateSendLoop::run(
      [&](bool) {
        ++created;
        current = false;  // the organization moved while the request ran
        return kit::Future<std::optional<AccessInvitationCreateResult>>::ready(
            createdResult(Delivery::failed));
      },
      false, choose, [&] { return current; });
  loop.runUntilIdle();
  EXPECT_EQ(denied.value()->result.outcome, Outcome::forbidden);
  EXPECT_EQ(lost.value()->result.outcome, Outcome::contextChanged);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(asked, 0);
}

// Runs the real source against the fake backend. An error status does not by itself mean failure:
// the outcome is taken from the body of the refused call when one can be read there.
TEST(InvitationCreateSource, ReadsRefusedCallsFromTheirDetails) {
  testing::TestWorld world;
  world.signIn(testing::testProfile("p1"));
  struct Case {
    const char* name;
    int status;
    std::string body;
    const char* contentType;
    Outcome outcome;
  };
  // The second row sends JSON labelled as text/plain, so the source has to parse the text itself
  // to find needs_customer. "boom" cannot be read as an object and ends as failure.
  const Case cases[] = {
      {"object", 403, R"({"outcome":"forbidden"})", "application/json", Outcome::forbidden},
      {"JSON text of an object", 400, R"({"outcome":"needs_customer"})", "text/plain",
       Outcome::needsCustomer},
      {"plain text", 500, "boom", "text/plain", Outcome::failure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Registered anew for each case under the same function name. The handler refers to the entry
    // in cases, which lives until the test ends, so it stays valid after the iteration.
    world.backend->onFunction("create-access-invitation", [&c](const kit::http::Request&, const auto&) {
      kit::http::Response response;
      response.status = c.status;
      response.headers.set("Content-Type", c.contentType);
      response.body = c.body;
      return response;
    });
    SupabaseAccessInvitationCreateSource source(world.client);
    auto result = source.create(memberRequest());
    world.loop.runUntilIdle();
    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(result.value().outcome, c.outcome);
  }
  SupabaseAccessInvitationCreateSource source(world.client);
  AccessInvitationCreateRequest blank = memberRequest();
  blank.proposedMembershipRole.reset();
  // The cases above have already added calls, so the check compares the count before and after
  // instead of expecting zero. The source refuses a request without a role on its own, not relying
  // on the coordinator having checked it first.
  const std::size_t before = world.backend->calls().size();
  auto refused = source.create(blank);
  world.loop.runUntilIdle();
  EXPECT_EQ(refused.value().outcome, Outcome::invalidRole);
  EXPECT_EQ(world.backend->calls().size(), before);
}

}  // namespace
}  // namespace talvaris
