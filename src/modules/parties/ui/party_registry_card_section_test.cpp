// The registry card section and the lookup panel, headless on the virtual clock.
#include "src/modules/parties/ui/party_registry_card_section.h"

#include <gtest/gtest.h>

#include "kit/time/testing/scoped_local_time_zone.h"
#include "kit/ui/material/text_field.h"
#include "src/modules/parties/testing/party_screen_tester.h"
#include "src/modules/parties/ui/party_registry_lookup_panel.h"
#include "src/parties/model/testing/party_fixtures.h"

namespace talvaris::parties {
namespace {

namespace find = kit::ui::find;
using kit::ui::make;

// Tests compare these notices with the whole text of the widget, so a change in the Polish wording
// must be made here as well.
const char* kFresh = "Dane mieszczą się w okresie aktualności cache.";
const char* kStale =
    "Zachowana ostatnia wersja. Dane wymagają odświeżenia; historia dokumentów pozostaje bez zmian.";
// Both keys end in the conflict id, and conflict-1 is the id registryState gives to the first
// conflict it builds.
const char* kKeep = "party-registry-keep-current-conflict-1";
const char* kUse = "party-registry-use-competing-conflict-1";

// A party in the conflict state from the given source. The default source makes the section
// appear; a test passes another one to see it stay hidden.
PartyProjection registryParty(std::string source = "registry") {
  return PartyProjection::fromJson(testing::partyJson({.source = source, .state = "conflict"}));
}

// A registry state for the same party at revision 3. The default freshUntil lies ten seconds after
// the start of the virtual clock, so a test can cross it by pumping.
PartyRegistryState registryState(std::string_view freshUntil = "2026-01-01T00:00:10Z", int conflicts = 1) {
  kit::JsonArrayBuilder list;
  // Ids count from 1: with conflicts = 2 the loop adds conflict-1 and conflict-2, the names used
  // in the button keys.
  for (int i = 0; i < conflicts; ++i)
    list.push(testing::registryConflictJson("conflict-" + std::to_string(i + 1)));
  return PartyRegistryState::fromJson(
      testing::registryStateJson(testing::kPartyA, 3, std::move(list).build(), freshUntil),
      PartyRef(testing::kPartyA, 3));
}

class PartyRegistryCardSectionTest : public ::testing::Test {
 protected:
  // Signs in, shows the section for organization o1 and pumps once so that a ready answer reaches
  // the screen. Set the directory's handler before calling this, because showing the section
  // already starts the read.
  void showSection(bool platformOwner = true, PartyProjection party = registryParty()) {
    t_.signInAsOwner(platformOwner);
    t_.show(make<PartyRegistryCardSection>(party, OrganizationId::require("o1"), [this] { ++changes_; }));
    t_.tester.pump();
  }
  // Answers each read with the same state. The lambda keeps its own copy, so the argument may be a
  // temporary.
  void answerState(PartyRegistryState state) {
    t_.directory->onRegistryState = [state](auto, auto) {
      return kit::Future<PartyRegistryState>::ready(state);
    };
  }
  bool enabled(const char* key) { return t_.tester.isEnabled(find::byKey(key)); }
  // Walks the whole path of a choice: tap the button, confirm the dialog, then answer the newest
  // step-up. Passing false for stepUp plays a second factor that was refused.
  void confirmAndStepUp(const char* button, bool stepUp = true) {
    t_.tester.tap(find::byKey(button));
    t_.tester.pumpAndSettle();
    t_.tester.tap(find::byKey("party-registry-dialog-confirm"));
    t_.tester.pumpAndSettle();
    // A fatal assertion leaves only this helper, not the calling test, but it does keep back()
    // from being called on an empty list.
    ASSERT_FALSE(t_.stepUps.empty());
    t_.stepUps.back().complete(stepUp);
    t_.tester.pumpAndSettle();
  }

  // Declared before t_, so the zone is already set when the tester is built. The expected
  // observation time of 13:00 depends on it.
  kit::testing::ScopedLocalTimeZone zone_{"Europe/Warsaw"};
  testing::PartyScreenTester t_;
  // Counts the onChanged calls of the section made by showSection.
  int changes_ = 0;
};

TEST_F(PartyRegistryCardSectionTest, APartyOfAnotherSourceShowsNothing) {
  answerState(registryState());
  showSection(true, registryParty("manual"));
  EXPECT_FALSE(t_.tester.exists(find::byKey("party-registry-card")));
  // The section must not even ask the directory about a party that did not come from the registry.
  EXPECT_EQ(t_.directory->registryStateReads, 0);
}

TEST_F(PartyRegistryCardSectionTest, FreshnessTurnsStaleOnTheVirtualClockWithoutAReload) {
  answerState(registryState("2026-01-01T00:00:10Z"));
  showSection();
  EXPECT_EQ(t_.tester.textOf(find::byKey("party-registry-freshness")), kFresh);
  EXPECT_TRUE(t_.tester.exists(find::text("GUS BIR / REGON")));
  EXPECT_TRUE(t_.tester.exists(find::text("Data obserwacji: 31 gru 2025 13:00")));
  // Refreshing from the registry is locked, even for a platform owner.
  EXPECT_FALSE(enabled("party-registry-refresh"));
  // Nine seconds in, one second is left before 00:00:10 and the data still counts as fresh.
  t_.tester.pump(std::chrono::seconds(9));
  EXPECT_EQ(t_.tester.textOf(find::byKey("party-registry-freshness")), kFresh);
  // The tenth second lands exactly on freshUntil. That instant is already stale, so the limit
  // itself is not part of the fresh period.
  t_.tester.pump(std::chrono::seconds(1));
  EXPECT_EQ(t_.tester.textOf(find::byKey("party-registry-freshness")), kStale);
  // Still one read: the text changed because time passed, not because the state was fetched again.
  EXPECT_EQ(t_.directory->registryStateReads, 1);
}

TEST_F(PartyRegistryCardSectionTest, APassedFreshnessIsStaleAtOnce) {
  // One second before the virtual clock starts, so no timer has to fire before the stale text
  // shows.
  answerState(registryState("2025-12-31T23:59:59Z"));
  showSection();
  EXPECT_EQ(t_.tester.textOf(find::byKey("party-registry-freshness")), kStale);
  EXPECT_TRUE(t_.tester.exists(find::textContaining("Źródła podają sprzeczne dane.")));
}

TEST_F(PartyRegistryCardSectionTest, OnlyAPlatformOwnerSeesConflictsAndLosingTheRoleHidesThemForGood) {
  answerState(registryState());
  showSection(false);
  EXPECT_TRUE(t_.tester.exists(find::byKey("party-registry-freshness")));
  EXPECT_FALSE(t_.tester.exists(find::byKey(kKeep)));

  // A second tester with its own sign-in, because this half of the test changes the role while the
  // section stays on screen.
  testing::PartyScreenTester owner;
  // Reuses the answer set on the first tester, so both screens get the same state and differ only
  // in the role.
  owner.directory->onRegistryState = t_.directory->onRegistryState;
  owner.signIn(
      testing::testProfile("p1"),
      testing::PartyScreenTester::context(testing::testProfile("p1"), testing::testOrganization("o1"), true));
  owner.show(make<PartyRegistryCardSection>(registryParty(), OrganizationId::require("o1"), [] {}));
  owner.tester.pump();
  EXPECT_TRUE(owner.tester.exists(find::byKey(kKeep)));
  EXPECT_TRUE(owner.tester.exists(find::byKey(kUse)));
  // The same identity and organization without the role: the snapshot stays, the card stays, the buttons go.
  owner.setContext(testing::PartyScreenTester::context(testing::testProfile("p1"),
                                                       testing::testOrganization("o1"), false));
  EXPECT_FALSE(owner.tester.exists(find::byKey(kKeep)));
  // Giving the role back does not bring the buttons back: once lost, it stays lost for this card.
  owner.setContext(
      testing::PartyScreenTester::context(testing::testProfile("p1"), testing::testOrganization("o1"), true));
  EXPECT_FALSE(owner.tester.exists(find::byKey(kKeep)));
  // Neither role change caused another read, which shows that the card was kept and not rebuilt
  // from scratch.
  EXPECT_EQ(owner.directory->registryStateReads, 1);
}

TEST_F(PartyRegistryCardSectionTest, ClosingTheDialogOrAFailedStepUpSendsNothing) {
  answerState(registryState());
  showSection();
  t_.tester.tap(find::byKey(kUse));
  t_.tester.pumpAndSettle();
  EXPECT_TRUE(t_.tester.exists(find::text("Zastąpić źródło pól wskazanym potwierdzonym rekordem?")));
  // While the dialog for one choice is open, the opposite choice is locked too.
  EXPECT_FALSE(enabled(kKeep));
  t_.tester.tap(find::byKey("party-registry-dialog-close"));
  t_.tester.pumpAndSettle();
  EXPECT_TRUE(enabled(kKeep));
  EXPECT_TRUE(enabled(kUse));
  // The dialog is confirmed this time but the step-up answers false. Both buttons come back, since
  // nothing was sent that would tie the user to one choice.
  confirmAndStepUp(kKeep, false);
  EXPECT_TRUE(enabled(kKeep));
  EXPECT_TRUE(enabled(kUse));
  // Covers both ways out above: the closed dialog and the refused step-up.
  EXPECT_TRUE(t_.directory->resolutions.empty());
}

TEST_F(PartyRegistryCardSectionTest,
       AnUnconfirmedResolutionCanOnlyBeRetriedAsTheSameChoiceWithTheSameRequestId) {
  // Two conflicts, so the test can also see that the second one is locked while the first is
  // unconfirmed.
  answerState(registryState("2026-01-01T00:00:10Z", 2));
  int attempt = 0;
  t_.directory->onResolve = [&](const testing::RecordedResolution& r) {
    // The first attempt fails with a revision conflict and later ones succeed. The post-increment
    // compares the old value, so the first call sees 0.
    if (attempt++ == 0) {
      return kit::Future<PartyProjection>::failed(
          std::make_exception_ptr(PartyRegistryFailure("REGISTRY_REVISION_CONFLICT")));
    }
    // The reply carries a revision one above the one sent, for example 4 after 3, as a resolution
    // that was saved would.
    return kit::Future<PartyProjection>::ready(PartyProjection::fromJson(
        testing::partyJson({.revision = r.ref.revision() + 1, .source = "registry"})));
  };
  showSection();
  confirmAndStepUp(kUse);
  // Fatal on purpose: the lines below index into the list.
  ASSERT_EQ(t_.directory->resolutions.size(), 1u);
  EXPECT_TRUE(t_.directory->resolutions[0].useCompetingRecord);
  EXPECT_EQ(t_.directory->resolutions[0].conflictId, "conflict-1");
  EXPECT_EQ(t_.tester.textOf(find::byKey("party-registry-message")),
            "Dane lub żądanie zmieniły się. Odczytaj bieżącą kartę i ponownie przejrzyj źródło.");
  // After a failure the outcome is open, so only the same choice on the same conflict stays
  // enabled. The opposite choice and both buttons of conflict-2 are locked.
  EXPECT_TRUE(enabled(kUse));
  EXPECT_FALSE(enabled(kKeep));
  EXPECT_FALSE(enabled("party-registry-use-competing-conflict-2"));
  EXPECT_FALSE(enabled("party-registry-keep-current-conflict-2"));

  confirmAndStepUp(kUse);
  ASSERT_EQ(t_.directory->resolutions.size(), 2u);
  // The retry repeats the first request id, which lets the receiver recognise it as the same
  // request instead of a second one.
  EXPECT_EQ(t_.directory->resolutions[1].requestId, t_.directory->resolutions[0].requestId);
  EXPECT_EQ(t_.directory->resolutions[0].requestId.size(), 36u);
  // onChanged ran for the confirmed attempt only; the failed one did not report a change.
  EXPECT_EQ(changes_, 1);
  EXPECT_FALSE(t_.tester.exists(find::byKey("party-registry-message")));
  // Success lifts the lock from the opposite choice and from the other conflict.
  EXPECT_TRUE(enabled(kKeep));
  EXPECT_TRUE(enabled("party-registry-keep-current-conflict-2"));
}

TEST_F(PartyRegistryCardSectionTest, AReplyNamingAnotherPartyShowsTheUnconfirmedText) {
  answerState(registryState());
  // Fails with an error that is not a PartyRegistryFailure, so registryFailureKey has no code to
  // name and falls back to the unconfirmed text.
  t_.directory->onResolve = [](const testing::RecordedResolution&) {
    return kit::Future<PartyProjection>::failed(
        std::make_exception_ptr(kit::FormatError("Registry identity mismatch")));
  };
  showSection();
  confirmAndStepUp(kKeep);
  EXPECT_EQ(
      t_.tester.textOf(find::byKey("party-registry-message")),
      "Wynik nie został potwierdzony. Sprawdź stan lub ponów ten sam wybór; nie zakładaj cofnięcia zapisu.");
  EXPECT_EQ(changes_, 0);
  // The write may have gone through, so the opposite choice stays locked while the same one can be
  // repeated.
  EXPECT_FALSE(enabled(kUse));
  EXPECT_TRUE(enabled(kKeep));
}

TEST_F(PartyRegistryCardSectionTest, AFailedReadKeepsTheCardAndOffersARetry) {
  int reads = 0;
  // Built once outside the handler, which captures it by reference. Both live until the end of the
  // test body.
  const PartyRegistryState state = registryState();
  t_.directory->onRegistryState = [&](auto, auto) {
    if (reads++ == 0)
      return kit::Future<PartyRegistryState>::failed(std::make_exception_ptr(kit::FormatError("x")));
    return kit::Future<PartyRegistryState>::ready(state);
  };
  showSection();
  EXPECT_TRUE(t_.tester.exists(
      find::text("Nie udało się odczytać stanu źródła. Karta i jej zapisane dane nie zostały usunięte.")));
  // The button starts a second read, and its good answer replaces the error text with the
  // freshness line.
  t_.tester.tap(find::byKey("party-registry-read-status"));
  t_.tester.pump();
  EXPECT_EQ(reads, 2);
  EXPECT_TRUE(t_.tester.exists(find::byKey("party-registry-freshness")));
}

TEST_F(PartyRegistryCardSectionTest, AContextChangeStartsAFreshCardAndDropsTheLateAnswer) {
  // Holds each read open so the test decides when and in which order the answers arrive.
  std::vector<kit::Completer<PartyRegistryState>> pending;
  t_.directory->onRegistryState = [&](auto, auto) {
    pending.emplace_back();
    return pending.back().future();
  };
  showSection();
  ASSERT_EQ(pending.size(), 1u);
  t_.bumpEpoch();
  // The new epoch built a fresh card, which sent its own read while the first was still open.
  ASSERT_EQ(pending.size(), 2u);
  // The late answer carries a passed date, so it would show the stale text if the old read could
  // still reach the screen.
  pending[0].complete(registryState("2025-12-31T23:59:59Z"));
  t_.tester.pump();
  // The new card is still waiting for its own answer, so there is no freshness line of either
  // kind.
  EXPECT_FALSE(t_.tester.exists(find::byKey("party-registry-freshness")));
  pending[1].complete(registryState());
  t_.tester.pump();
  EXPECT_EQ(t_.tester.textOf(find::byKey("party-registry-freshness")), kFresh);
  // Another active organization: the section is gone.
  t_.setContext(
      testing::PartyScreenTester::context(testing::testProfile("p1"), testing::testOrganization("o2"), true));
  EXPECT_FALSE(t_.tester.exists(find::byKey("party-registry-card")));
}

TEST_F(PartyRegistryCardSectionTest, TheLookupFormIsPrefilledAndLocked) {
  t_.signInAsOwner();
  PartyRegistryState ceidg = registryState();
  // The form starts on GUS when it has no state, so a CEIDG state proves that the provider comes
  // from the prefill.
  ceidg.provider = PartyRegistryProvider::ceidg;
  t_.show(make<PartyRegistryLookupPanel>(
      PartyRegistryLookupPanelOptions{.organizationId = OrganizationId::require("o1"),
                                      .existingRef = PartyRef(testing::kPartyA, 3),
                                      .existingState = ceidg}));
  auto& tester = t_.tester;
  EXPECT_TRUE(tester.exists(find::text("Odśwież z rejestru")));
  EXPECT_TRUE(tester.exists(find::descendant(find::byKey("registry-lookup-provider"), find::text("CEIDG"))));
  EXPECT_TRUE(tester.exists(find::descendant(find::byKey("registry-lookup-type"),
                                             find::text("REGON — podmiot lub jednostka lokalna"))));
  EXPECT_TRUE(
      tester.exists(find::descendant(find::byKey("registry-lookup-identifier"), find::text("123456785"))));
  EXPECT_TRUE(tester.exists(find::descendant(find::byKey("registry-lookup-country"), find::text("PL"))));
  EXPECT_TRUE(tester.widget<kit::ui::material::TextField>(find::byKey("registry-lookup-identifier"))
                  ->options.readOnly);
  // Both dropdowns and the fetch button are disabled, whereas the identifier field is only
  // read-only and stays readable.
  for (const char* key : {"registry-lookup-provider", "registry-lookup-type", "registry-lookup-fetch"}) {
    EXPECT_FALSE(tester.isEnabled(find::byKey(key))) << key;
  }
  // Asking for o2 while o1 is active must show the access text in place of the form.
  t_.show(make<PartyRegistryLookupPanel>(
      PartyRegistryLookupPanelOptions{.organizationId = OrganizationId::require("o2")}));
  EXPECT_TRUE(tester.exists(find::text("Ta czynność wymaga aktualnej, uprawnionej sesji.")));
  EXPECT_FALSE(tester.exists(find::byKey("registry-lookup-form")));
  // Without an organization any signed-in user gets the form. With no existing state it shows its
  // defaults: GUS and NIP.
  t_.show(make<PartyRegistryLookupPanel>(PartyRegistryLookupPanelOptions{}));
  EXPECT_TRUE(tester.exists(find::text("Opcjonalnie pobierz dane firmy")));
  EXPECT_TRUE(tester.exists(find::text("NIP — identyfikator podatkowy")));
  EXPECT_TRUE(tester.exists(
      find::descendant(find::byKey("registry-lookup-provider"), find::text("GUS BIR / REGON"))));
}

TEST(RegistryFailureKey, NamesTheCodeOrTheUnconfirmedText) {
  EXPECT_EQ(registryFailureKey(std::make_exception_ptr(PartyRegistryFailure("REGISTRY_RATE_LIMITED"))),
            "partyRegistryREGISTRY_RATE_LIMITED");
  EXPECT_EQ(registryFailureKey(std::make_exception_ptr(kit::StateError("x"))), "partyRegistryUnconfirmed");
  // A null exception_ptr must not be rethrown, so it is answered with the general text.
  EXPECT_EQ(registryFailureKey(nullptr), "partyRegistryUnconfirmed");
}

}  // namespace
}  // namespace talvaris::parties
