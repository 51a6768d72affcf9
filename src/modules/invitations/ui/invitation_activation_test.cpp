// The activation page as scripted event sequences: code mode's preview only for a plausible code after a
// pause, the code sent normalised, link mode waiting for the link's session, outcomes and the hand-over.
#include <gtest/gtest.h>

#include "kit/ui/material/text_field.h"
#include "kit/ui/testing/finders.h"
#include "src/modules/invitations/testing/invitation_test_app.h"
#include "src/modules/invitations/ui/invitation_acceptance_gate.h"
#include "src/modules/invitations/ui/invitation_activation_page.h"

namespace talvaris::invitations {
namespace {

namespace find = kit::ui::find;
using ActivationOutcome = AccessInvitationActivationOutcome;

// Drives the activation page and the acceptance gate through a widget tester, checking what
// reaches the recorded activation requests and what appears on screen. The widget tests start a
// SignedOutApp, show a page, type or tap by widget key, and answer a request by completing the
// entry of `pending` that belongs to it. answerOf builds those answers from one fixed member
// proposal, so a test changes just the outcome or the field it is about. An answer has no visible
// effect until the tester is pumped, which is why a pumpAndSettle stands between completing it and
// looking at the page.
AccessInvitationActivationResult answerOf(ActivationOutcome outcome) {
  AccessInvitationActivationResult result;
  result.outcome = outcome;
  result.invitationId = InvitationId::require("inv-1");
  result.organizationName = "Serwis Maszyn Nowak";
  result.roleKey = "member";
  result.role = MembershipRole::member;
  result.relationship = "employee";
  result.capabilityKeys = {"customers.view"};
  result.recipientEmail = "nowa@example.com";
  return result;
}

// Clears both the user and the session-present flag after InvitationApp has set itself up. The
// flag matters on its own: the link test turns it on later, while the user stays signed out.
struct SignedOutApp : InvitationApp {
  SignedOutApp() {
    tester.container().read(user.notifier())->setState(std::nullopt);
    tester.container().read(sessionPresent.notifier())->setState(false);
  }
  void type(const char* key, const std::string& text) {
    // ASSERT_TRUE in a void helper returns from the helper alone, so the test itself carries on
    // after a failure; the key in the message tells which field was not found.
    ASSERT_TRUE(tester.enterText(find::byKey(key), text)) << key;
    tester.pump();
  }
  void pause(int ms) {
    // Moves time forward by exactly ms, then lets the loop finish the work a fired timer has
    // started, so that a request is recorded before the next check.
    tester.pump(std::chrono::milliseconds(ms));
    tester.loop().runUntilIdle();
  }
};

TEST(NormalizedActivationCode, TwelveLettersAndDigitsUpperCased) {
  // The dash and the space are dropped and 12 characters remain. The next two inputs leave 11 and
  // 13, and neither is padded or cut to fit.
  EXPECT_EQ(normalizedInvitationActivationCode("k7q2-m9x4 w1zp"), "K7Q2M9X4W1ZP");
  EXPECT_EQ(normalizedInvitationActivationCode("K7Q2M9X4W1Z"), std::nullopt);
  EXPECT_EQ(normalizedInvitationActivationCode("K7Q2M9X4W1ZPA"), std::nullopt);
  // Ż is a letter but lies outside A-Z, so it is dropped like punctuation and the 12 characters
  // after it still make a code.
  EXPECT_EQ(normalizedInvitationActivationCode("ŻK7Q2M9X4W1ZP"), "K7Q2M9X4W1ZP");
}

TEST(InvitationActivationPage, CodeModePreviewsOnlyAPlausibleCodeAfterAPause) {
  SignedOutApp app;
  app.show(kit::ui::make<InvitationActivationPage>());
  ASSERT_TRUE(app.tester.exists(find::byKey("invitation-activation-email")));
  ASSERT_TRUE(app.tester.exists(find::byKey("invitation-activation-code")));
  EXPECT_FALSE(app.tester.exists(find::byKey("invitation-activation-intro")));
  app.type("invitation-activation-email", "nowa@example.com");
  app.type("invitation-activation-code", "k7q2-m9x4");
  // 1000 ms is well past the 400 ms wait, so the empty request list comes from the code having 8
  // characters, not from a timer still running.
  app.pause(1000);
  EXPECT_TRUE(app.activation->requests.empty());  // a partial code never leaves
  app.type("invitation-activation-code", "k7q2-m9x4 w1z");
  app.pause(200);
  app.type("invitation-activation-code", "k7q2-m9x4 w1zp");
  // The full code is typed 200 ms after the partial one. A wait that typing did not restart would
  // end 200 ms into this pause, and the check below would find a request. The last 1 ms then
  // completes 400.
  app.pause(399);
  EXPECT_TRUE(app.activation->requests.empty());
  app.pause(1);
  ASSERT_EQ(app.activation->requests.size(), 1u);
  const AccessInvitationActivationRequest& preview = app.activation->requests[0];
  EXPECT_TRUE(preview.previewOnly);
  EXPECT_EQ(preview.code, "K7Q2M9X4W1ZP");
  EXPECT_EQ(preview.email, "nowa@example.com");
  // Code mode fills code and email and leaves token empty; a link sends the token instead.
  EXPECT_EQ(preview.token, std::nullopt);
  app.activation->pending[0].complete(answerOf(ActivationOutcome::ready));
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.tester.exists(find::byKey("invitation-proposal-summary")));
}

TEST(InvitationActivationPage, SubmittingSendsTheNormalisedCodeAndTheNames) {
  SignedOutApp app;
  app.show(kit::ui::make<InvitationActivationPage>());
  app.type("invitation-activation-email", " nowa@example.com ");
  app.type("invitation-activation-code", "k7q2 m9x4 w1zp");
  app.type("invitation-activation-first-name", "Nowa");
  app.type("invitation-activation-last-name", "Osoba");
  app.type("invitation-activation-password", "pass-word-1");
  app.type("invitation-activation-password-repeat", "pass-word-1");
  ASSERT_TRUE(app.tester.tap(find::byKey("invitation-activation-submit")));
  app.tester.pumpAndSettle();
  ASSERT_FALSE(app.activation->requests.empty());
  // Takes the last request, not the first, because a preview of the same code may have been
  // recorded as well.
  const AccessInvitationActivationRequest& sent = app.activation->requests.back();
  EXPECT_FALSE(sent.previewOnly);
  EXPECT_EQ(sent.code, "K7Q2M9X4W1ZP");
  EXPECT_EQ(sent.firstName, "Nowa");
  EXPECT_EQ(sent.password, "pass-word-1");
  // The request is still unanswered here, which is what keeps the busy label on screen.
  EXPECT_TRUE(app.tester.exists(find::text("Aktywowanie…")));
  app.activation->pending.back().complete(answerOf(ActivationOutcome::existingAccount));
  app.tester.pumpAndSettle();
  EXPECT_TRUE(app.tester.exists(find::byKey("invitation-activation-continue-existing")));
  // The answer carries a complete proposal, so the summary is absent because of the
  // existingAccount outcome and not for lack of data.
  EXPECT_FALSE(app.tester.exists(find::byKey("invitation-proposal-summary")));
  // The code was remembered for the acceptance after signing in.
  EXPECT_EQ(app.tester.container().read(invitationExistingAccountMaterialProvider), "K7Q2M9X4W1ZP");
}

TEST(InvitationActivationPage, FormErrorsKeepTheRequestHome) {
  SignedOutApp app;
  app.show(kit::ui::make<InvitationActivationPage>());
  // Each field breaks one rule: no @ in the address, 4 of 12 code characters, 5 of 8 password
  // characters, and a repeat that differs. The two names are left untouched. One tap must bring up
  // all six messages, so checking does not stop at the first error.
  app.type("invitation-activation-email", "nowa.example.com");
  app.type("invitation-activation-code", "K7Q2");
  app.type("invitation-activation-password", "short");
  app.type("invitation-activation-password-repeat", "other");
  app.tester.tap(find::byKey("invitation-activation-submit"));
  app.tester.pumpAndSettle();
  for (const char* text :
       {"Podaj poprawny adres e-mail.", "Podaj poprawny kod aktywacyjny.", "Podaj imię.", "Podaj nazwisko.",
        "Hasło musi mieć co najmniej 8 znaków.", "Hasła muszą być identyczne."}) {
    EXPECT_TRUE(app.tester.exists(find::text(text))) << text;
  }
  EXPECT_TRUE(app.activation->requests.empty());
}

TEST(InvitationActivationPage, ALinkWaitsForItsSessionThenPreviews) {
  SignedOutApp app;
  app.show(kit::ui::make<InvitationActivationPage>(std::string("/activate?invitation_token=tok-1234")));
  EXPECT_TRUE(app.tester.exists(find::byKey("invitation-activation-intro")));
  EXPECT_TRUE(app.activation->requests.empty());
  // Turning the flag on is enough to send the preview: nothing is typed and no pause is pumped
  // for.
  app.tester.container().read(app.sessionPresent.notifier())->setState(true);
  app.tester.pumpAndSettle();
  ASSERT_EQ(app.activation->requests.size(), 1u);
  EXPECT_EQ(app.activation->requests[0].token, "tok-1234");
  EXPECT_TRUE(app.activation->requests[0].previewOnly);
  EXPECT_TRUE(app.tester.exists(find::byKey("invitation-activation-form")));
  // A member proposal missing implied rights ends in the incomplete outcome, with no way to submit.
  AccessInvitationActivationResult incomplete = answerOf(ActivationOutcome::ready);
  // The outcome still says ready, so it is the page that must notice that the capabilities do not
  // fit the member role.
  incomplete.capabilityKeys = {"devices.manage"};
  app.activation->pending[0].complete(incomplete);
  app.tester.pumpAndSettle();
  EXPECT_FALSE(app.tester.exists(find::byKey("invitation-activation-submit")));
  EXPECT_EQ(
      app.tester.textOf(find::byKey("invitation-activation-outcome")),
      "Tego zaproszenia nie można aktywować. Poproś właściciela organizacji, aby je cofnął i wysłał nowe z "
      "poprawnym zestawem uprawnień.");
}

TEST(InvitationActivationPage, ALinkThatCannotBeReadIsInvalidAtOnce) {
  SignedOutApp app;
  // The address carries both a token and a code. The session flag stays off and no request is
  // made, so the verdict comes from reading the address alone.
  app.show(kit::ui::make<InvitationActivationPage>(
      std::string("/activate?invitation_token=tok-1234&code=K7Q2M9X4W1ZP")));
  EXPECT_EQ(app.tester.textOf(find::byKey("invitation-activation-outcome")),
            "Ten link lub kod nie może aktywować konta.");
  EXPECT_TRUE(app.activation->requests.empty());
}

TEST(InvitationActivationPage, ANewSessionEpochEmptiesEveryFieldAndDropsTheAnswer) {
  SignedOutApp app;
  app.show(kit::ui::make<InvitationActivationPage>());
  app.type("invitation-activation-email", "nowa@example.com");
  app.type("invitation-activation-code", "K7Q2M9X4W1ZP");
  app.type("invitation-activation-password", "pass-word-1");
  // Lets the preview go out, so that an answer is outstanding when the epoch changes.
  app.pause(400);
  ASSERT_EQ(app.activation->requests.size(), 1u);
  // The order is the point of the test: the epoch moves first, so the ready answer completed next
  // is late and must not bring up a summary.
  app.bumpEpoch();
  app.activation->pending[0].complete(answerOf(ActivationOutcome::ready));
  app.tester.pumpAndSettle();
  EXPECT_FALSE(app.tester.exists(find::byKey("invitation-proposal-summary")));
  for (const char* key :
       {"invitation-activation-email", "invitation-activation-code", "invitation-activation-password"}) {
    // Reads the controller behind each field, which holds the typed text itself whatever the field
    // displays.
    const auto* field = app.tester.widget<kit::ui::material::TextFormField>(find::byKey(key));
    ASSERT_NE(field, nullptr) << key;
    EXPECT_EQ(field->options.field.controller->text(), "") << key;
  }
}

TEST(InvitationAcceptanceGate, ChoosesThePageForTheSession) {
  // A blank first value gives way to the second, and the chosen one is trimmed. When both have
  // content, the first wins.
  EXPECT_EQ(invitationGateMaterial(std::string("  "), std::string(" tok-2 ")), "tok-2");
  EXPECT_EQ(invitationGateMaterial(std::string(" tok-1 "), std::string("tok-2")), "tok-1");
  // With nothing to fall back on, the blank value comes back as it was, neither trimmed nor turned
  // into none.
  EXPECT_EQ(invitationGateMaterial(std::string(" "), std::nullopt), " ");
  SignedOutApp app;
  app.show(kit::ui::make<InvitationAcceptanceGate>(std::optional<std::string>()));
  EXPECT_TRUE(app.tester.exists(find::byKey("invitation-activation-page")));
  // The gate is not shown again here; the same one must swap its page when the user signs in.
  app.signInAs(std::string("p1"));
  EXPECT_TRUE(app.tester.exists(find::byKey("invitation-acceptance-page")));
}

}  // namespace
}  // namespace talvaris::invitations
