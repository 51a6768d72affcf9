// The individual offer request card, scripted: who sees it, the checks before sending, the frozen draft
// and its retry under one request id, an answer dropped after a change of organization, one send at a
// time, and the saved intake's text.
#include "src/modules/design_intakes/ui/organization_individual_offer_request.h"

#include <gtest/gtest.h>

#include "src/modules/design_intakes/testing/intake_screen_world.h"
#include "src/organizations/active_organization_context_snapshot.h"

namespace talvaris::design_intakes {
namespace {

using kit::ui::make;
using testing::IntakeScreenWorld;

// Drives the request card through taps and typed text, and checks both what it shows and what
// reached the scripted store. CardWorld opens the card as owner of o1, and fill enters a complete
// request. The tests then set the store's fail or hold flags before tapping send, because the
// store chooses its outcome at the moment of the call. Held sends are completed by hand, which
// lets a test change the organization or session in between.
constexpr const char* kRequired = "Uzupełnij wymagane pola i sprawdź wartości.";

struct CardWorld : IntakeScreenWorld {
  // The role must be set before the card is shown and the tile tapped, since the card draws no
  // tile without an owner's context.
  CardWorld() {
    actAs("owner", "o1");
    show(make<OrganizationIndividualOfferRequest>());
    tap("individual-offer-tile");
  }
  void fill(const std::string& email = "anna@firma.example") {
    // The dropdown's key ends in the chosen size, so this finds it only while none is chosen.
    // Reading the epoch at each call lets fill work again after a change of organization.
    tap("individual-offer-team-size-" +
        std::to_string(container.read(activeOrganizationContextSnapshotProvider).epoch) + "-");
    tapText("6-20");
    // The surrounding spaces are deliberate: the tests expect "Dźwigi" in the draft, which shows
    // that the text was trimmed.
    type("individual-offer-industry", " Dźwigi ");
    type("individual-offer-importantProcesses", "Przeglądy");
    type("individual-offer-organizeNeeds", "Zlecenia");
    type("individual-offer-contactName", "Anna");
    type("individual-offer-contactEmail", email);
  }
  bool fieldEnabled(const char* key) {
    return tester->isEnabled(kit::ui::find::semanticsId(std::string("individual-offer-") + key));
  }
};

TEST(IndividualOfferRequest, OnlyAnOwnerOfTheActiveOrganizationSeesTheCard) {
  IntakeScreenWorld world;
  for (const char* role : {"member", "customer"}) {
    SCOPED_TRACE(role);
    world.actAs(role, "o1");
    world.show(make<OrganizationIndividualOfferRequest>());
    EXPECT_FALSE(world.has("individual-offer-request"));
  }
  // The card is not shown again here, so it must appear by reacting to the new role on its own.
  world.actAs("owner", "o2");
  EXPECT_TRUE(world.has("individual-offer-request"));
  world.tap("individual-offer-tile");
  EXPECT_EQ(world.fieldText("individual-offer-industry"), "");
  EXPECT_FALSE(world.shows(kRequired));
}

TEST(IndividualOfferRequest, AnInvalidFormSendsNothing) {
  // Four ways to fail: a domain without a dot, only spaces, two @ signs, and a space inside the
  // name. Each gets a fresh world, so no earlier errors carry over.
  for (const std::string email : {"anna@firma", "   ", "anna@@firma.pl", "anna nowak@firma.pl"}) {
    SCOPED_TRACE(email);
    CardWorld world;
    world.fill(email);
    world.tap("individual-offer-send");
    EXPECT_TRUE(world.shows(kRequired));
    EXPECT_TRUE(world.store->submitted.empty());
  }
  CardWorld noSize;
  noSize.type("individual-offer-industry", "Dźwigi");
  noSize.tap("individual-offer-send");
  EXPECT_TRUE(noSize.store->submitted.empty());
}

TEST(IndividualOfferRequest, SendsTrimmedTextsWithEmptyOptionalsAndShowsTheSavedId) {
  CardWorld world;
  world.fill();
  world.tap("individual-offer-send");
  // ASSERT ends the test here on a wrong count, before the next line indexes the vector.
  ASSERT_EQ(world.store->submitted.size(), 1u);
  const SystemDesignIntakeDraft& sent = world.store->submitted[0];
  EXPECT_EQ(sent.path, SystemDesignIntakePath::individual);
  EXPECT_EQ(sent.organizationId, "o1");
  EXPECT_EQ(sent.industry, "Dźwigi");
  EXPECT_EQ(sent.teamSize, "6-20");
  // fill leaves this field and timelineNote untouched; they must arrive as empty strings without
  // blocking the send.
  EXPECT_EQ(sent.currentTools, "");
  EXPECT_EQ(sent.timelineNote, "");
  EXPECT_FALSE(sent.requestId.empty());
  // i-new is the scripted store's default submitId.
  EXPECT_TRUE(world.shows("Zgłoszenie zapisane w skrzynce administracji · i-new"));
  EXPECT_FALSE(world.has("individual-offer-send"));
}

TEST(IndividualOfferRequest, AnUnconfirmedSendLocksTheDraftAndRetriesItUnchanged) {
  CardWorld world;
  world.fill();
  world.store->failSubmit = true;
  world.tap("individual-offer-send");
  EXPECT_TRUE(world.shows(
      "Wynik wysłania jest niepotwierdzony. Ponów to samo zgłoszenie, bez tworzenia nowej wersji."));
  EXPECT_TRUE(world.shows("Odśwież"));
  EXPECT_FALSE(world.fieldEnabled("industry"));
  EXPECT_FALSE(world.fieldEnabled("contactEmail"));
  world.store->failSubmit = false;
  world.tap("individual-offer-send");
  ASSERT_EQ(world.store->submitted.size(), 2u);
  // Compares the whole drafts, so the request id has to match along with the texts.
  EXPECT_EQ(world.store->submitted[1], world.store->submitted[0]);
  EXPECT_EQ(world.store->submitted[1].industry, "Dźwigi");
}

TEST(IndividualOfferRequest, ASecondTapWhileSendingDoesNothing) {
  CardWorld world;
  world.fill();
  // The open call keeps the card in its sending state until the test completes it with i-7.
  world.store->holdSubmit = true;
  world.tap("individual-offer-send");
  EXPECT_FALSE(world.tester->isEnabled(kit::ui::find::byKey(kit::ui::Key("individual-offer-send"))));
  EXPECT_EQ(world.store->submitted.size(), 1u);
  world.store->submitHeld->complete("i-7");
  world.settle();
  EXPECT_TRUE(world.showsPart("· i-7"));
}

TEST(IndividualOfferRequest, AChangeOfOrganizationOrSessionWhileSendingDropsTheAnswer) {
  for (const bool session : {false, true}) {
    SCOPED_TRACE(session ? "session" : "organization");
    CardWorld world;
    world.fill();
    world.store->holdSubmit = true;
    world.tap("individual-offer-send");
    if (session) {
      world.newSession();
    } else {
      world.actAs("owner", "o2");
    }
    // The answer comes only after the change, when the card has already been emptied, and its id
    // must not appear.
    world.store->submitHeld->complete("i-late");
    world.settle();
    EXPECT_FALSE(world.showsPart("i-late"));
    // Tapping an open tile would close it, so it is tapped only if the field is not there.
    if (!world.has("individual-offer-industry")) world.tap("individual-offer-tile");
    EXPECT_EQ(world.fieldText("individual-offer-industry"), "");
    EXPECT_TRUE(world.fieldEnabled("industry"));
    // With holding off, the second submit is answered at once. The count of two below is the held
    // send plus this one.
    world.store->holdSubmit = false;
    world.fill();
    world.tap("individual-offer-send");
    ASSERT_EQ(world.store->submitted.size(), 2u);
    EXPECT_NE(world.store->submitted[1].requestId, world.store->submitted[0].requestId);
  }
}

}  // namespace
}  // namespace talvaris::design_intakes
