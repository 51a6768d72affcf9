// The desktop product's cards and variant editor, headless over the fake backend: the read follows the
// outer section and the session, the error row's refresh, and the editor's switch, locks, second factor,
// RPC and messages, and a dialog from before another sign-in that saves nothing.
#include <gtest/gtest.h>

#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/ui/material/testing/material_tester.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/platform_offer/testing/brevanto_authoring.h"
#include "src/modules/platform_offer/testing/offer_screen_world.h"
#include "src/modules/platform_offer/ui/brevanto_pricing_card.h"
#include "src/modules/platform_offer/ui/platform_offer_section.h"

namespace talvaris::platform_offer {
namespace {

using kit::Json;
using kit::backend::testing::InjectedFailure;
using kit::ui::make;
using testing::brevantoAuthoring;
using testing::brevantoVariant;

// Drives the cards and the editor through a fake backend that answers the read with two variants,
// records the save calls and can refuse them with a chosen code. A test opens the sections, taps
// and types by widget key or visible text, and answers the second factor by completing the pending
// step-up. It then compares the recorded saves, the number of reads and the widgets on screen. A
// valid save stays suspended until answerFactor runs, so checks on saves come after it.
const char* const kRead = "/rest/v1/rpc/get_my_brevanto_price_authoring";

// The handlers look at authoring and refusal when they are called, so a test can change the answer
// between two presses.
struct BrevantoScreen : testing::OfferScreenWorld {
  explicit BrevantoScreen(std::string locale = "pl") : OfferScreenWorld(std::move(locale)) {
    backend->onRpc("get_my_brevanto_price_authoring", [this](const Json&, const auto&) { return authoring; });
    for (const char* rpc : {"save_my_brevanto_personal_price", "save_my_brevanto_organization_price",
                            "save_my_brevanto_organization_unit_price"}) {
      // The call is recorded before the refusal is thrown, so saves counts refused attempts as
      // well. rpc is captured by value because the loop variable changes.
      backend->onRpc(rpc, [this, rpc](const Json& params, const auto&) {
        saves.emplace_back(rpc, params);
        if (!refusal.empty()) throw kit::backend::BackendError(409, refusal, "refused");
        return Json(nullptr);
      });
    }
  }
  std::size_t reads() const { return backend->callsTo("POST", kRead).size(); }
  // The access card open, then the subscriptions card.
  void open() {
    // The ASSERT macros need a void function and leave only this one, so after a failed tap the
    // calling test still goes on.
    show(make<BrevantoAccessSettings>());
    ASSERT_TRUE(tapText("Talvaris Brevanto"));
    ASSERT_TRUE(tapText("Abonamenty Talvaris Brevanto"));
  }
  // Raises the epoch by one, as another sign-in would, and lets the widgets that depend on it
  // rebuild.
  void newEpoch() {
    auto epoch = container.read(sessionAuthEpochProvider.notifier());
    epoch->setState(epoch->state() + 1);
    settle();
  }
  // The key has to name the value held now: "brevanto-editor-buyer-person" finds the buyer before
  // "Firma" is chosen, and "brevanto-editor-buyer-organization" after it.
  bool select(const std::string& key, const std::string& label) {
    const bool chosen =
        kit::ui::material::selectDropdownItem(*tester, kit::ui::find::byKey(kit::ui::Key(key)), label);
    settle();
    return chosen;
  }
  // Answers only the newest step-up; the save waiting on it goes on during settle.
  void answerFactor(bool verified) {
    ASSERT_FALSE(stepUps.empty());
    stepUps.back().complete(verified);
    settle();
  }

  // The order fixes the row keys: the person's variant is "brevanto-price-0" and the
  // organization's is "brevanto-price-1". Amounts are in minor units, so 19900 shows as 199.00
  // PLN.
  Json authoring = brevantoAuthoring(
      {brevantoVariant("person", 3, Json("month"), 19900, "live"),
       brevantoVariant("organization", 2, Json("year"), 250000, "live", 1, "studio", "", true)});
  std::vector<std::pair<std::string, Json>> saves;
  // The code of the refusal, or empty for saves that succeed.
  std::string refusal;
};

TEST(BrevantoCards, TheReadFollowsTheOuterSectionAndTheSession) {
  BrevantoScreen world;
  world.show(make<BrevantoAccessSettings>());
  EXPECT_TRUE(world.shows("Plany i dostęp"));
  EXPECT_EQ(world.reads(), 0u) << "nothing read while collapsed";
  ASSERT_TRUE(world.tapText("Talvaris Brevanto"));
  EXPECT_EQ(world.reads(), 1u) << "read as soon as the outer section opens";
  ASSERT_TRUE(world.tapText("Abonamenty Talvaris Brevanto"));
  for (const char* tier :
       {"brevanto-tier-free", "brevanto-tier-pro", "brevanto-tier-bare", "brevanto-tier-studio"})
    EXPECT_TRUE(world.has(tier)) << tier << ": every tier is a chip, paid or not";
  EXPECT_TRUE(world.shows("Osoba · Profesjonalny · 1 · miesiąc"));
  EXPECT_TRUE(world.shows("199.00 PLN · live · r3"));
  EXPECT_TRUE(world.shows("Firma · Studio · 1 · rok"));

  // The first tap collapses and the second expands. The inner section is not tapped again, so the
  // new read comes from the outer one alone.
  ASSERT_TRUE(world.tapText("Talvaris Brevanto"));
  ASSERT_TRUE(world.tapText("Talvaris Brevanto"));
  EXPECT_EQ(world.reads(), 2u) << "collapsing and expanding reads again";
  world.newEpoch();
  EXPECT_EQ(world.reads(), 3u) << "another sign-in reads again";
}

TEST(BrevantoCards, TheErrorRowRefreshes) {
  BrevantoScreen world;
  // Injected before open, because opening the outer section already starts the read. The failure
  // does not outlast that read, so the refresh further down succeeds.
  world.backend->inject("POST", kRead, InjectedFailure::httpStatus(503));
  world.open();
  EXPECT_TRUE(world.shows("Nie udało się odczytać konfiguracji cen."));
  EXPECT_FALSE(world.has("brevanto-price-add"));
  ASSERT_TRUE(world.tap("brevanto-pricing-refresh"));
  EXPECT_FALSE(world.has("brevanto-pricing-error"));
  EXPECT_TRUE(world.has("brevanto-tier-pro"));
  EXPECT_TRUE(world.has("brevanto-price-add"));
}

TEST(BrevantoCards, ANewVariantIsSavedAfterTheFactorAndTheListReloads) {
  BrevantoScreen world;
  world.open();
  ASSERT_TRUE(world.tap("brevanto-price-add"));
  EXPECT_TRUE(world.shows("Wariant abonamentu"));
  EXPECT_TRUE(world.has("brevanto-editor-test-person")) << "a person in test mode names the test person";
  // A decimal comma is accepted: "12,5" arrives as 1250 minor units in the saved request below.
  ASSERT_TRUE(world.type("brevanto-editor-amount", "12,5"));
  ASSERT_TRUE(world.type("brevanto-editor-vat", "23"));
  // The same id as the accepted one further down except for its letter case. It is turned down
  // before the second factor is asked for.
  ASSERT_TRUE(world.type("brevanto-editor-test-person", "0F0E0D0C-1111-4222-8333-A4B5C6D7E8F9"));
  ASSERT_TRUE(world.tap("brevanto-editor-publish"));
  EXPECT_TRUE(world.shows("Uzupełnij poprawną kwotę, VAT i odbiorcę wariantu.")) << "an upper-case id";
  EXPECT_TRUE(world.stepUps.empty());
  ASSERT_TRUE(world.type("brevanto-editor-test-person", "0f0e0d0c-1111-4222-8333-a4b5c6d7e8f9"));

  ASSERT_TRUE(world.tap("brevanto-editor-publish"));
  ASSERT_EQ(world.stepUps.size(), 1u);
  world.answerFactor(false);
  EXPECT_TRUE(world.saves.empty()) << "a refused factor sends nothing";
  EXPECT_TRUE(world.enabled("brevanto-editor-publish")) << "and gives the buttons back";
  EXPECT_TRUE(world.enabled("brevanto-editor-amount"));
  EXPECT_TRUE(world.enabled("brevanto-editor-cancel"));

  // Both refusals have status 409, so the message must follow the code: "PT409" speaks of an
  // existing or changed variant, "42501" of data and permissions.
  world.refusal = "PT409";
  ASSERT_TRUE(world.tap("brevanto-editor-publish"));
  world.answerFactor(true);
  EXPECT_TRUE(world.shows("Wariant już istnieje lub zmienił rewizję. Otwórz aktualny wpis."));
  world.refusal = "42501";
  ASSERT_TRUE(world.tap("brevanto-editor-save-draft"));
  world.answerFactor(true);
  EXPECT_TRUE(world.shows("Nie zapisano ceny. Sprawdź dane i uprawnienia."));

  world.refusal.clear();
  const std::size_t readsBefore = world.reads();
  ASSERT_TRUE(world.tap("brevanto-editor-publish"));
  world.answerFactor(true);
  // Two refused calls and the accepted one. The rejected id and the refused factor never got as
  // far as the RPC.
  ASSERT_EQ(world.saves.size(), 3u);
  EXPECT_EQ(world.saves.back().first, "save_my_brevanto_personal_price");
  EXPECT_EQ(world.saves.back().second["price_input"]["priceInput"]["enteredMinor"], Json(1250));
  EXPECT_EQ(world.saves.back().second["publish_input"], Json(true));
  EXPECT_FALSE(world.shows("Wariant abonamentu")) << "the dialog closes";
  EXPECT_EQ(world.reads(), readsBefore + 1) << "the list reads again";
}

TEST(BrevantoCards, TheUnitRateSwitchFollowsTheNamedPeopleAndPicksTheRpc) {
  BrevantoScreen world;
  world.open();
  ASSERT_TRUE(world.tap("brevanto-price-add"));
  ASSERT_TRUE(world.select("brevanto-editor-buyer-person", "Firma"));
  EXPECT_FALSE(world.has("brevanto-editor-test-person"));
  EXPECT_TRUE(world.has("brevanto-editor-unit-rate")) << "one named person at first";
  // Turned on while the count is one, then hidden by typing 2. The draft still has it on, so the
  // save below shows that a hidden switch does not pick the unit-price RPC.
  ASSERT_TRUE(world.tap("brevanto-editor-unit-rate"));
  ASSERT_TRUE(world.type("brevanto-editor-seats", "2"));
  EXPECT_FALSE(world.has("brevanto-editor-unit-rate"));
  ASSERT_TRUE(world.type("brevanto-editor-amount", "100"));
  ASSERT_TRUE(world.type("brevanto-editor-vat", "23"));
  ASSERT_TRUE(world.tap("brevanto-editor-save-draft"));
  world.answerFactor(true);
  ASSERT_EQ(world.saves.size(), 1u);
  EXPECT_EQ(world.saves[0].first, "save_my_brevanto_organization_price")
      << "the switch hidden with two people";
  EXPECT_EQ(world.saves[0].second["seat_count_input"], Json(2));

  ASSERT_TRUE(world.tap("brevanto-price-add"));
  ASSERT_TRUE(world.select("brevanto-editor-buyer-person", "Firma"));
  // Spaces around the count do not matter: " 1 " still shows the switch, and the save goes to the
  // unit-price RPC.
  ASSERT_TRUE(world.type("brevanto-editor-seats", " 1 "));
  ASSERT_TRUE(world.tap("brevanto-editor-unit-rate"));
  ASSERT_TRUE(world.type("brevanto-editor-amount", "100"));
  ASSERT_TRUE(world.type("brevanto-editor-vat", "23"));
  ASSERT_TRUE(world.tap("brevanto-editor-publish"));
  world.answerFactor(true);
  ASSERT_EQ(world.saves.size(), 2u);
  EXPECT_EQ(world.saves[1].first, "save_my_brevanto_organization_unit_price");
}

TEST(BrevantoCards, AnExistingVariantLocksWhoItIs) {
  BrevantoScreen world;
  world.open();
  ASSERT_TRUE(world.tap("brevanto-price-1-edit"));
  // The key of a dropdown holds its value and its lock, so finding it proves both at once.
  for (const char* locked : {"brevanto-editor-buyer-organization-locked",
                             "brevanto-editor-tier-studio-locked", "brevanto-editor-period-year-locked"}) {
    EXPECT_TRUE(world.has(locked)) << locked;
  }
  EXPECT_TRUE(world.has("brevanto-editor-mode-live")) << "an organization's sales mode stays editable";
  EXPECT_TRUE(world.has("brevanto-editor-basis-gross"));
  EXPECT_FALSE(world.enabled("brevanto-editor-seats"));
  EXPECT_TRUE(world.enabled("brevanto-editor-amount"));
  EXPECT_TRUE(world.has("brevanto-editor-unit-rate")) << "seeded on";
  // This dialog has to go before the other row can be opened.
  world.popFrom("brevanto-editor-publish");

  ASSERT_TRUE(world.tap("brevanto-price-0-edit"));
  EXPECT_TRUE(world.has("brevanto-editor-mode-live-locked")) << "a person's sales mode is who it is";
  EXPECT_TRUE(world.has("brevanto-editor-amount"));
}

TEST(BrevantoCards, ADialogFromBeforeAnotherSignInSavesNothing) {
  BrevantoScreen world;
  world.open();
  ASSERT_TRUE(world.tap("brevanto-price-1-edit"));
  // The card below reads again for the new session, but the open dialog keeps the calls it was
  // given under the old one.
  world.newEpoch();
  ASSERT_TRUE(world.has("brevanto-editor-publish"));
  // The button still looks active; save returns at its first check, before a request is made.
  ASSERT_TRUE(world.tap("brevanto-editor-publish"));
  EXPECT_TRUE(world.stepUps.empty());
  EXPECT_TRUE(world.saves.empty());

  world.popFrom("brevanto-editor-publish");
  // Opened from the reloaded list, so these calls belong to the new session and the factor is
  // asked for. The next change comes while that answer is pending.
  ASSERT_TRUE(world.tap("brevanto-price-1-edit"));
  ASSERT_TRUE(world.tap("brevanto-editor-publish"));
  ASSERT_EQ(world.stepUps.size(), 1u);
  world.newEpoch();
  world.answerFactor(true);
  EXPECT_TRUE(world.saves.empty()) << "a session change after the factor sends nothing";
  EXPECT_FALSE(world.enabled("brevanto-editor-publish")) << "the dialog stays in its saving state";
}

TEST(BrevantoCards, TheOfferTabShowsTheCardInTheSpecialistCategory) {
  // Uses the English locale, so the card's title is "Plans and access" where the first test finds
  // "Plany i dostęp".
  BrevantoScreen world("en");
  world.show(make<PlatformOfferSection>());
  ASSERT_TRUE(world.tap("offer-price-specialist"));
  EXPECT_TRUE(world.has("offer-specialist-section"));
  EXPECT_TRUE(world.shows("Plans and access"));
}

}  // namespace
}  // namespace talvaris::platform_offer
