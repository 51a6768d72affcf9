// The portal invitation send from the customer card: the contact step first (a refused card or an
// unconfirmed save creates nothing), the request id and expected revision reused for the same e-mail and
// renewed for another, the send loop re-sending a failed delivery under the same request, the code
// delivery, and a business denial told apart from a creation.
#include "src/modules/customer_portal/logic/customer_portal_access.h"

#include <gtest/gtest.h>

#include <deque>

#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"
#include "src/platform/membership_role.h"

namespace talvaris::customer_portal {
namespace {

// Records the updates it receives and answers with the card as it is at that moment, so a test can
// change the revision between two sends. The recording fields are mutable because the port's
// methods are const.
struct FakeContacts final : CustomerPortalContactStore {
  CustomerPortalContactCard card{.canManage = true, .revision = 7};
  mutable std::vector<CustomerPortalContactUpdate> updates;
  mutable int failures = 0;  // the next updates that stay unconfirmed
  kit::Future<CustomerPortalContactCard> read(CustomerId, OrganizationId) const override {
    return kit::Future<CustomerPortalContactCard>::ready(card);
  }
  kit::Future<void> updateEmail(CustomerPortalContactUpdate update) const override {
    // Stored before the failure is decided, so the request id and revision of an unconfirmed save
    // can be examined too.
    updates.push_back(update);
    if (failures > 0) {
      --failures;
      return kit::Future<void>::failed(std::make_exception_ptr(kit::StateError("unconfirmed")));
    }
    return kit::Future<void>::ready();
  }
};

// Keeps one sender across several sends, which is what makes the reuse of a request id visible.
// The hooks capture this world by pointer, so it has to outlive the sends it starts.
struct SendWorld {
  kit::ManualEventLoop loop;
  std::shared_ptr<FakeContacts> contacts = std::make_shared<FakeContacts>();
  std::vector<AccessInvitationCreateRequest> created;
  std::deque<AccessInvitationCreateResult> answers;
  std::vector<InvitationCreateResultAction> choices;
  int ids = 0;
  bool writable = true;
  CustomerPortalInvitationSender sender;
  customers::Customer customer = [] {
    customers::Customer c{.id = CustomerId::require("c-1"),
                          .serviceCompanyId = OrganizationId::require("org-1")};
    c.name = "Mleczarnia";
    return c;
  }();

  CustomerPortalSendHooks hooks() {
    // One flag drives both questions: clearing writable takes away the write right and the
    // matching context at once.
    return {.canWrite = [this] { return writable; },
            .contextMatches = [this] { return writable; },
            .contacts = contacts,
            .create =
                [this](AccessInvitationCreateRequest request) {
                  created.push_back(request);
                  // The answers are used from front to back, one for each creation. When none is
                  // left, a default result is given.
                  AccessInvitationCreateResult answer =
                      answers.empty() ? AccessInvitationCreateResult{} : answers.front();
                  if (!answers.empty()) answers.pop_front();
                  return kit::Future<std::optional<AccessInvitationCreateResult>>::ready(answer);
                },
            .choose =
                [this](const AccessInvitationCreateResult&) {
                  // Without a scripted choice the answer is done, so a test lists choices just
                  // where it wants another round.
                  InvitationCreateResultAction action =
                      choices.empty() ? InvitationCreateResultAction::done : choices.front();
                  if (!choices.empty()) choices.erase(choices.begin());
                  return kit::Future<InvitationCreateResultAction>::ready(action);
                },
            .newRequestId = [this] { return "request-" + std::to_string(++ids); }};
  }
  CustomerPortalSendEnd send(const std::string& email, CustomerPortalSendOptions options = {}) {
    // The hooks are new for each send, the sender is not.
    auto sent = sender.send(customer, email, std::move(options), hooks());
    loop.runUntilIdle();
    // Failures of the contact step and of the creation are reported as an end, so the future
    // itself must finish without an error.
    EXPECT_TRUE(sent.isReady() && !sent.hasError());
    return sent.value().end;
  }
};

// Makes a scripted answer. The delivery counts as sent unless a test says otherwise, and the
// invitation id is there even for a denial.
AccessInvitationCreateResult result(
    AccessInvitationCreateOutcome outcome,
    AccessInvitationDeliveryState delivery = AccessInvitationDeliveryState::sent) {
  AccessInvitationCreateResult r;
  r.outcome = outcome;
  r.deliveryState = delivery;
  r.invitationId = InvitationId::require("inv-1");
  return r;
}

// Three sends through one sender: an unconfirmed save, its repeat, and a save of another address.
// The ids and revisions run request-1 with 7, request-1 with 7, request-2 with 8.
TEST(CustomerPortalInvitationSend, SavesTheContactFirstAndReusesItsRequestId) {
  SendWorld w;
  w.contacts->failures = 1;
  EXPECT_EQ(w.send("anna@mleczarnia.pl", {.saveContact = true}), CustomerPortalSendEnd::contactFailed);
  // The contact step comes first, so an unconfirmed save means that no creation was attempted.
  EXPECT_TRUE(w.created.empty());
  ASSERT_EQ(w.contacts->updates.size(), 1u);
  EXPECT_EQ(w.contacts->updates[0].requestId, "request-1");
  EXPECT_EQ(w.contacts->updates[0].expectedRevision, 7);

  // The same e-mail again: the same request and revision, though the card moved on.
  w.contacts->card.revision = 8;
  // Queued only now, because the first send stopped before it reached the creation and would have
  // left an answer unused.
  w.answers.push_back(result(AccessInvitationCreateOutcome::created));
  EXPECT_EQ(w.send("anna@mleczarnia.pl", {.saveContact = true}), CustomerPortalSendEnd::created);
  ASSERT_EQ(w.contacts->updates.size(), 2u);
  EXPECT_EQ(w.contacts->updates[1].requestId, "request-1");
  EXPECT_EQ(w.contacts->updates[1].expectedRevision, 7);
  EXPECT_EQ(w.contacts->updates[1].email, "anna@mleczarnia.pl");
  ASSERT_EQ(w.created.size(), 1u);
  // Without an invitation to re-send, the request gets the default role along with the ids of the
  // customer.
  EXPECT_EQ(w.created[0].type, AccessInvitationType::customerPortal);
  EXPECT_EQ(w.created[0].customerId, "c-1");
  EXPECT_EQ(w.created[0].serviceCompanyId, "org-1");
  EXPECT_EQ(w.created[0].proposedMembershipRole, MembershipRole::customer);

  // Another e-mail: a new request id against the card's current revision.
  w.answers.push_back(result(AccessInvitationCreateOutcome::created));
  EXPECT_EQ(w.send("biuro@mleczarnia.pl", {.saveContact = true}), CustomerPortalSendEnd::created);
  EXPECT_EQ(w.contacts->updates.back().requestId, "request-2");
  EXPECT_EQ(w.contacts->updates.back().expectedRevision, 8);
}

// In the first two cases canManage is true, so the refusal comes from the archived or read-only
// flag alone.
TEST(CustomerPortalInvitationSend, ACardThatCannotTakeTheContactCreatesNothing) {
  struct Case {
    const char* name;
    CustomerPortalContactCard card;
  };
  for (const Case& c : std::vector<Case>{{"archived", {.canManage = true, .archived = true}},
                                         {"read-only", {.canManage = true, .readOnly = true}},
                                         {"not manageable", {.canManage = false}}}) {
    SendWorld w;
    w.contacts->card = c.card;
    EXPECT_EQ(w.send("anna@mleczarnia.pl", {.saveContact = true}), CustomerPortalSendEnd::contactFailed)
        << c.name;
    EXPECT_TRUE(w.created.empty()) << c.name;
    // Tells this refusal from an unconfirmed save, which also ends in contactFailed but has sent
    // an update by then.
    EXPECT_TRUE(w.contacts->updates.empty()) << c.name;
  }
}

// The first round creates the invitation but its delivery fails, the chooser asks for a retry, and
// the second round sends again. That makes two requests, with retryDelivery false and then true.
TEST(CustomerPortalInvitationSend, TheLoopResendsAFailedDeliveryAndKeepsTheProposal) {
  SendWorld w;
  w.answers = {result(AccessInvitationCreateOutcome::created, AccessInvitationDeliveryState::failed),
               result(AccessInvitationCreateOutcome::retryDelivery, AccessInvitationDeliveryState::sent)};
  w.choices = {InvitationCreateResultAction::retryDelivery};
  // Its relationship and capability key differ from the empty defaults, so finding them in the
  // second request proves that they were carried through the loop.
  AccessInvitation pending{.id = InvitationId::require("inv-1"),
                           .recipientEmail = "anna@mleczarnia.pl",
                           .proposedMembershipRole = MembershipRole::customer,
                           .proposedRelationship = std::string("customer"),
                           .proposedCapabilityKeys = {"service_requests.view"}};
  // Re-sending an invitation and retrying a delivery are separate options: with a pending
  // invitation set, the first request still has retryDelivery false.
  EXPECT_EQ(w.send("anna@mleczarnia.pl", {.retryDelivery = false, .retryInvitation = pending}),
            CustomerPortalSendEnd::created);
  ASSERT_EQ(w.created.size(), 2u);
  EXPECT_FALSE(w.created[0].retryDelivery);
  EXPECT_TRUE(w.created[1].retryDelivery);
  EXPECT_EQ(w.created[1].proposedRelationship, "customer");
  EXPECT_EQ(w.created[1].proposedCapabilityKeys, std::vector<std::string>{"service_requests.view"});
  // saveContact was not asked for, so the contact store receives no update.
  EXPECT_TRUE(w.contacts->updates.empty());
}

TEST(CustomerPortalInvitationSend, CodeDeliveryDenialsAndALostContext) {
  {
    SendWorld w;
    // A skipped delivery is no denial: with manualCode the invitation still ends as created.
    w.answers.push_back(
        result(AccessInvitationCreateOutcome::created, AccessInvitationDeliveryState::skipped));
    EXPECT_EQ(w.send("anna@mleczarnia.pl", {.deliveryMethod = InvitationDeliveryMethod::manualCode}),
              CustomerPortalSendEnd::created);
    EXPECT_EQ(w.created.at(0).deliveryMethod, InvitationDeliveryMethod::manualCode);
  }
  {
    SendWorld w;
    // The creation call itself succeeds here; it is the outcome in its result that makes the end
    // denied and not invitationUnconfirmed.
    w.answers.push_back(result(AccessInvitationCreateOutcome::forbidden));
    EXPECT_EQ(w.send("anna@mleczarnia.pl"), CustomerPortalSendEnd::denied);
  }
  {
    SendWorld w;
    // The right is missing from the start, so send() ends before its first step. The end is
    // stopped and not contactFailed, although a contact save was asked for.
    w.writable = false;
    EXPECT_EQ(w.send("anna@mleczarnia.pl", {.saveContact = true}), CustomerPortalSendEnd::stopped);
    EXPECT_TRUE(w.created.empty());
    EXPECT_TRUE(w.contacts->updates.empty());
  }
}

}  // namespace
}  // namespace talvaris::customer_portal
