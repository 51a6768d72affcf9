// The platform settings tab, headless: the confirmed-scope guard (what locks, what drops a late result),
// the hub and its leave question, the operator data form (what it sends, what it applies, a failed load),
// the privacy and cookies statement in every language, and the legal documents list with its preview and
// the way back from the editor.
#include "src/modules/platform_admin/ui/platform_settings_section.h"

#include <gtest/gtest.h>

#include "kit/ui/material/navigator.h"
#include "src/app/acting_context_coordinator.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/platform_admin/logic/cookie_inventory.h"
#include "src/modules/platform_admin/testing/platform_settings_world.h"
#include "src/modules/platform_admin/ui/legal_documents_section.h"
#include "src/modules/platform_admin/ui/privacy_cookies_section.h"
#include "src/modules/platform_admin/ui/settings_scope.h"
#include "src/platform/membership_role.h"
#include "src/workspace/texts/workspace_keyed_texts.h"

namespace talvaris::platform_admin {
namespace {

using kit::ui::make;
using testing::PlatformSettingsWorld;
using testing::resolvedContextOf;

// The operator p1 acting in another organization: the same person, another snapshot.
ResolvedPlatformContextState operatorInOtherOrganization() {
  PlatformIdentity identity{ProfileId::require("p1"), "Ala", "Nowak", "p1@example.com", {}};
  // This role is what keeps the person an operator here; without it the state would count as a
  // lost scope.
  identity.systemRoleKeys = {"platform_owner"};
  const OrganizationId other = OrganizationId::require("o2");
  // The organization is passed twice: as the single membership and as the active one.
  PlatformContext context(identity, {{other, MembershipRole::owner, true, std::nullopt}}, other);
  return PlatformContextResolved{context, organizationAvailabilityFor(context)};
}

// Sets just the key, so the card describes a document with nothing published and nothing drafted.
PlatformLegalDocumentSummary summaryOf(PlatformLegalDocumentKey key) {
  return PlatformLegalDocumentSummary{.documentKey = key};
}

// Settles before returning, so the caller can check the screen on its next line.
void setResolution(PlatformSettingsWorld& world, ResolvedPlatformContextState state) {
  world.container.read(world.resolution.notifier())->setState(std::move(state));
  world.settle();
}

// Tries the predicate alone, without a screen. Loading and failure say nothing about who is signed
// in, so they confirm no loss; a sign-out, another person or a missing role does. Changing the
// organization keeps both person and role, so the scope stays.
TEST(SettingsScope, OnlyASignOutOrAResolvedOtherPersonOrRoleConfirmsTheLoss) {
  const ProfileId p1 = ProfileId::require("p1");
  const struct {
    const char* name;
    ResolvedPlatformContextState state;
    bool lost;
  } cases[] = {
      {"signed out", PlatformContextSignedOut{}, true},
      {"loading", PlatformContextLoading{}, false},
      {"failed", PlatformContextFailure{}, false},
      {"the same operator", resolvedContextOf("p1", true), false},
      {"the same operator elsewhere", operatorInOtherOrganization(), false},
      {"another operator", resolvedContextOf("p2", true), true},
      {"the same person without the role", resolvedContextOf("p1", false), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(confirmsSettingsScopeLoss(c.state, p1), c.lost);
  }
}

// Shows the list, moves the context to an interim state, then brings the first operator back. The
// way back is the real check: a screen that merely mirrored the current context would unlock
// again, while a confirmed loss has to stay locked.
TEST(LegalDocumentsSection, ALoadingOrFailedContextDoesNotLockAResolvedLossLocksForGood) {
  const struct {
    const char* name;
    ResolvedPlatformContextState meanwhile;
    bool locks;
  } cases[] = {
      {"loading", PlatformContextLoading{}, false},
      {"failed", PlatformContextFailure{}, false},
      {"another operator", resolvedContextOf("p2", true), true},
      {"the role gone", resolvedContextOf("p1", false), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case, since a lock from one case would carry over into the next.
    PlatformSettingsWorld world;
    world.store->summaries = {summaryOf(PlatformLegalDocumentKey::terms)};
    world.show(make<LegalDocumentsSection>());
    ASSERT_TRUE(world.has("legal-documents"));
    setResolution(world, c.meanwhile);
    EXPECT_EQ(world.has("settings-scope-lost"), c.locks);
    // The very state the section started with, so whatever is still locked now is locked by
    // memory, not by the current context.
    setResolution(world, resolvedContextOf("p1", true));
    EXPECT_EQ(world.has("settings-scope-lost"), c.locks);
    EXPECT_EQ(world.has("legal-documents"), !c.locks);
  }
}

// Holds the first list request open, changes the scope, then lets the old answer arrive. The list
// must not appear, because the answer belongs to the scope before the change. The call counts then
// show whether a new request went out, and to which store.
TEST(LegalDocumentsSection, AnyChangeOfTheScopeDropsALateList) {
  using Store = testing::ScriptedSettingsStore;
  // Each change answers the store the screen calls afterwards.
  const struct {
    const char* name;
    std::function<std::shared_ptr<Store>(PlatformSettingsWorld&)> change;
    bool freshLoad;  // the scope's key changed: a new state loads again
  } cases[] = {
      {"a new session",
       [](PlatformSettingsWorld& w) {
         // Raises the session epoch while person and organization stay the same, so the epoch
         // alone has to make the old answer stale.
         w.container.read(sessionAuthEpochProvider.notifier())->update([](int e) { return e + 1; });
         return w.store;
       },
       true},
      {"another active organization",
       [](PlatformSettingsWorld& w) {
         setResolution(w, operatorInOtherOrganization());
         return w.store;
       },
       true},
      {"another store",
       [](PlatformSettingsWorld& w) {
         auto next = std::make_shared<Store>();
         // The new store holds its answers too; otherwise its own list would appear and hide
         // whether the late one was dropped.
         next->hold = true;
         w.container.read(w.storeState.notifier())->setState(next);
         return next;
       },
       true},
      {"a switch of the acting context that keeps the organization",
       [](PlatformSettingsWorld& w) {
         // Selects the context that is already active. No reload follows, yet the late answer
         // still has to be dropped.
         w.container.read(actingContextCoordinatorProvider)
             ->selectPlatformAdministration(true, ProfileId::require("p1"));
         return w.store;
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlatformSettingsWorld world;
    // Set before the screen is shown, so its very first request stays open.
    world.store->hold = true;
    world.store->summaries = {summaryOf(PlatformLegalDocumentKey::terms)};
    // Acting as the platform administration already: the switch below changes only the revision.
    world.container.read(actingContextCoordinatorProvider)
        ->selectPlatformAdministration(true, ProfileId::require("p1"));
    world.show(make<LegalDocumentsSection>());
    // Makes sure a request is really waiting; without one the release below would prove nothing.
    ASSERT_EQ(world.store->count("listLegalDocuments"), 1u);
    const std::shared_ptr<Store> after = c.change(world);
    world.settle();
    // Answers the first request, the one from before the change. A reload on the same store is
    // still waiting, so it cannot put the list on screen.
    world.store->release();
    world.settle();
    EXPECT_FALSE(world.has("legal-documents"));
    // With the same store and a reload the count is 2, the first request plus the new one. A
    // replaced store has seen just the reload, so 1. Without a reload the first request is the
    // only one, again 1.
    EXPECT_EQ(after->count("listLegalDocuments"), c.freshLoad ? (after == world.store ? 2u : 1u) : 1u);
    world.release(*after);
  }
}

TEST(LegalDocumentsSection, TheCardsSayWhatIsPublishedAndDrafted) {
  // One summary with no versions at all and one with both, so each line is seen in its empty and
  // its filled form.
  PlatformLegalDocumentSummary bare = summaryOf(PlatformLegalDocumentKey::terms);
  PlatformLegalDocumentSummary unlabelled = summaryOf(PlatformLegalDocumentKey::privacyPolicy);
  // A version id without a label: the line shows a dash, which is different from the word for none
  // that appears when there is no id.
  unlabelled.publishedVersionId = LegalDocumentVersionId::require("pub-1");
  unlabelled.draftVersionId = LegalDocumentVersionId::require("draft-1");
  unlabelled.draftVersionLabel = "v2";
  unlabelled.effectiveAt = kit::DateTime::local(2026, 3, 1, 12);
  const struct {
    const char* name;
    PlatformLegalDocumentSummary summary;
    std::vector<std::string> lines;
  } cases[] = {
      {"nothing yet", bare, {"Status: Szkic", "Opublikowano: brak", "Szkic: brak"}},
      {"published without a label",
       unlabelled,
       {"Status: Opublikowany", "Opublikowano: —", "Szkic: v2", "Data wejścia w życie: 1.03.2026"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Compares whole lists, so an extra line fails as well: the effective date adds a fourth line
    // and must be absent when it is not set.
    EXPECT_EQ(legalDocumentSummaryLines(c.summary, "pl"), c.lines);
  }
  // The same two summaries on the real screen, to check that the cards use these lines and build
  // their button keys from the document key.
  PlatformSettingsWorld world;
  world.store->summaries = {bare, unlabelled};
  world.show(make<LegalDocumentsSection>());
  EXPECT_TRUE(world.shows("Regulamin"));
  EXPECT_TRUE(world.shows("Opublikowano: —"));
  EXPECT_TRUE(world.has("edit-legal-terms"));
  EXPECT_TRUE(world.has("preview-legal-privacy_policy"));
}

TEST(LegalDocumentsSection, AFailedListOffersARetry) {
  PlatformSettingsWorld world;
  // The store fails the method named by the map key; clearing the map below lets the retry
  // succeed.
  world.store->failing["listLegalDocuments"] = "down";
  world.show(make<LegalDocumentsSection>());
  EXPECT_TRUE(world.shows("Nie udało się pobrać dokumentów."));
  world.store->failing.clear();
  // Set after the failure, so the card can only come from the second request.
  world.store->summaries = {summaryOf(PlatformLegalDocumentKey::dataProcessingAgreement)};
  ASSERT_TRUE(world.tap("legal-list-retry"));
  EXPECT_TRUE(world.has("legal-document-dpa"));
}

// Two previews are requested and answered one after the other. The first answer is out of date by
// then and must open nothing; the second opens the dialog. The later parts switch the acting
// context, once with the dialog open and once while a preview is still loading.
TEST(LegalDocumentsSection, TheLatestPreviewWinsAndASwitchWhileItLoadsOpensNothing) {
  PlatformSettingsWorld world;
  world.store->summaries = {summaryOf(PlatformLegalDocumentKey::terms),
                            summaryOf(PlatformLegalDocumentKey::privacyPolicy)};
  world.show(make<LegalDocumentsSection>());
  // Set after the list has loaded, so only the preview requests are held back.
  world.store->hold = true;
  ASSERT_TRUE(world.tap("preview-legal-terms"));
  ASSERT_TRUE(world.tap("preview-legal-privacy_policy"));
  // The content changes between the two releases, so the text in the dialog tells which answer it
  // came from.
  world.store->draft.contentMarkdown = "Pierwszy";
  world.store->release();
  world.settle();
  EXPECT_FALSE(world.has("legal-preview-dialog"));
  world.store->draft.contentMarkdown = "Drugi";
  world.store->release();
  world.settle();
  ASSERT_TRUE(world.has("legal-preview-dialog"));
  // Title and content are both checked: the title must name the second document and the body must
  // hold the second answer.
  EXPECT_TRUE(world.shows("Podgląd • Polityka prywatności"));
  EXPECT_TRUE(world.showsPart("Drugi"));

  // Open while the acting context switches: the dialog closes itself.
  world.container.read(actingContextCoordinatorProvider)->selectPersonalAccount(ProfileId::require("p1"));
  world.settle();
  EXPECT_FALSE(world.has("legal-preview-dialog"));

  // A switch while a preview loads: nothing opens.
  PlatformSettingsWorld second;
  second.store->summaries = {summaryOf(PlatformLegalDocumentKey::terms)};
  second.show(make<LegalDocumentsSection>());
  second.store->hold = true;
  ASSERT_TRUE(second.tap("preview-legal-terms"));
  second.container.read(actingContextCoordinatorProvider)->selectPersonalAccount(ProfileId::require("p1"));
  second.settle();
  // The answer arrives after the switch; up to here a missing dialog would just mean that the
  // request was still open.
  second.store->release();
  second.settle();
  EXPECT_FALSE(second.has("legal-preview-dialog"));
}

// Two list requests are expected: one when the section appears and one after the editor closes,
// since an edit may have changed what the cards say.
TEST(LegalDocumentsSection, ClosingTheEditorReloadsTheList) {
  PlatformSettingsWorld world;
  world.store->summaries = {summaryOf(PlatformLegalDocumentKey::terms)};
  world.show(make<LegalDocumentsSection>());
  ASSERT_TRUE(world.tap("edit-legal-terms"));
  ASSERT_TRUE(world.has("legal-document-editor-page"));
  ASSERT_TRUE(world.back("legal-document-version"));
  EXPECT_FALSE(world.has("legal-document-editor-page"));
  EXPECT_EQ(world.store->count("listLegalDocuments"), 2u);
}

// The hub and the operator form.

// Tall enough for the whole form.
struct OperatorPane : PlatformSettingsWorld {
  OperatorPane() : PlatformSettingsWorld("pl", {1280, 2200}) {
    // The profile is filled in before anything is shown, because the form asks for it as soon as
    // the pane opens.
    store->profile.legalName = "Talvaris Demo sp. z o.o.";
    store->profile.tradeName = "Talvaris";
    store->profile.nip = "779 123 45 67";
    // Just the plain address line and no components, which is the older shape of an address that
    // the save test relies on.
    store->profile.addressLine = "ul. Stara 1";
    show(make<PlatformSettingsSection>());
    // EXPECT and not ASSERT, because a GoogleTest ASSERT returns from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(tap("settings-operator-data"));
  }
  // Reads the profile of the store's latest call, so it is valid right after a save; a later call
  // without a profile would leave nothing to dereference.
  const PlatformOperatorProfile& sent() { return *store->calls.back().profile; }
};

// Edits reach the dirty flag by two routes, the text controllers and the address draft, and each
// has its own case. The case without an edit also shows that filling the form on load does not
// count as one.
TEST(PlatformSettingsSection, LeavingTheOperatorPaneAsksOnlyAfterAnEdit) {
  const struct {
    const char* name;
    std::function<void(OperatorPane&)> edit;
    bool asks;
  } cases[] = {
      {"no edit", {}, false},
      {"one typed character", [](OperatorPane& w) { w.type("operator-city", "P"); }, true},
      {"one address component", [](OperatorPane& w) { w.type("postal-address-street", "ul. Nowa"); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OperatorPane world;
    ASSERT_TRUE(world.has("operator-profile-form"));
    // The first case has an empty function, and calling that would throw.
    if (c.edit) c.edit(world);
    ASSERT_TRUE(world.tap("settings-back"));
    EXPECT_EQ(world.shows("Odrzucić zmiany i wrócić do ustawień?"), c.asks);
    if (c.asks) {
      // Cancel has to keep the form and its dirty state, so the second press of the back button
      // must ask again before Confirm can leave.
      ASSERT_TRUE(world.tap("app-confirm-dialog-cancel"));
      EXPECT_TRUE(world.has("operator-profile-form"));
      ASSERT_TRUE(world.tap("settings-back"));
      ASSERT_TRUE(world.tap("app-confirm-dialog-confirm"));
    }
    EXPECT_TRUE(world.has("settings-operator-data"));
  }
}

// Follows the texts from the fields to the store call. Blank input has three outcomes: the legal
// name is sent as an empty string, the trade name is sent filled in, and the city, left empty, is
// sent as no value.
TEST(PlatformSettingsSection, TheFormSendsTrimmedTextsWithTheDefaultsAndTheLegacyStreetLine) {
  OperatorPane world;
  world.type("operator-legal-name", "  ");
  world.type("operator-trade-name", " ");
  // The spaces at both ends go, the leading zeros stay: the number is handled as text.
  world.type("operator-krs", " 0000123 ");
  ASSERT_TRUE(world.tap("save-operator-profile"));
  const PlatformOperatorProfile& sent = world.sent();
  EXPECT_EQ(sent.legalName, "");
  EXPECT_EQ(sent.tradeName, "Talvaris");
  EXPECT_EQ(sent.krs, "0000123");
  EXPECT_EQ(sent.city, std::nullopt);
  // The address was not edited, so no components are made up and the stored line goes back
  // unchanged.
  EXPECT_FALSE(sent.addressComponents.has_value());
  EXPECT_EQ(sent.addressLine, "ul. Stara 1");
}

TEST(PlatformSettingsSection, ASaveAppliesTheBackendsValuesAndClearsDirty) {
  OperatorPane world;
  // The store will answer with this copy, whose number has digits only. It differs from the loaded
  // value with spaces and from the typed one with dashes, so the field shows which of the three
  // was applied.
  PlatformOperatorProfile stored = world.store->profile;
  stored.nip = "7791234567";
  world.store->savedProfile = stored;
  world.type("operator-nip", "779-123-45-67");
  ASSERT_TRUE(world.tap("save-operator-profile"));
  EXPECT_TRUE(world.shows("Zapisano dane platformy."));
  EXPECT_EQ(world.tester->textOf(kit::ui::find::byKey(kit::ui::Key("operator-nip"))), "NIP 7791234567");
  // No question may come up here: reaching the hub at once proves that the save cleared the
  // parent's flag as well.
  ASSERT_TRUE(world.tap("settings-back"));
  EXPECT_TRUE(world.has("settings-operator-data"));

  // A refused save keeps the edits and the question.
  OperatorPane refused;
  refused.store->failing["saveOperatorProfile"] = "42501";
  refused.type("operator-city", "Kraków");
  ASSERT_TRUE(refused.tap("save-operator-profile"));
  EXPECT_TRUE(refused.showsPart("Nie można potwierdzić zapisu danych platformy."));
  // The text read from a field is its label followed by its value, so the city typed before the
  // failed save must still be there.
  EXPECT_EQ(refused.tester->textOf(kit::ui::find::byKey(kit::ui::Key("operator-city"))), "Miasto Kraków");
  refused.passMessage();
  ASSERT_TRUE(refused.tap("settings-back"));
  EXPECT_TRUE(refused.shows("Odrzucić zmiany i wrócić do ustawień?"));
}

TEST(PlatformSettingsSection, AFailedLoadOffersARetryAndNoFormToSave) {
  PlatformSettingsWorld world("pl", {1280, 2200});
  // Set before the section is shown, so the form's first request already fails.
  world.store->failing["getOperatorProfile"] = "down";
  world.show(make<PlatformSettingsSection>());
  ASSERT_TRUE(world.tap("settings-operator-data"));
  EXPECT_TRUE(world.shows("Nie udało się pobrać danych platformy. Spróbuj ponownie."));
  // Without this an empty form could be saved over the stored profile.
  EXPECT_FALSE(world.has("save-operator-profile"));
  world.store->failing.clear();
  // A value set after the failure, so seeing it in the field proves that the retry really read the
  // store again.
  world.store->profile.legalName = "Talvaris S.A.";
  ASSERT_TRUE(world.tap("operator-profile-retry"));
  EXPECT_EQ(world.tester->textOf(kit::ui::find::byKey(kit::ui::Key("operator-legal-name"))),
            "Pełna nazwa podmiotu Talvaris S.A.");
  EXPECT_TRUE(world.has("save-operator-profile"));
}

// Covers the two panes that go back without a question; the operator pane has its own tests above.
TEST(PlatformSettingsSection, TheHubOpensEachPaneAndItsBackButtonReturns) {
  PlatformSettingsWorld world;
  world.show(make<PlatformSettingsSection>());
  for (const char* card : {"settings-legal-documents", "settings-privacy-cookies"}) {
    SCOPED_TRACE(card);
    ASSERT_TRUE(world.tap(card));
    // The hub's first card is gone, so the pane has replaced the hub and is not drawn below it.
    EXPECT_FALSE(world.has("settings-operator-data"));
    ASSERT_TRUE(world.tap("settings-back"));
    EXPECT_TRUE(world.has(card));
  }
}

// Walks the whole cookie inventory in each language, so a new entry without a text, or one the
// screen leaves out, fails here under its key.
TEST(PrivacyCookiesSection, EveryTextIsTranslatedAndTheButtonOpensTheConfiguredAddress) {
  for (const char* language : {"pl", "en", "de"}) {
    SCOPED_TRACE(language);
    PlatformSettingsWorld world(language);
    world.show(make<PrivacyCookiesSection>());
    const WorkspaceTexts texts{std::string(language)};
    for (const CookieStorageItem& item : cookieStorageInventory()) {
      for (const char* key : {item.name, item.description, cookieStorageCategoryKey(item.category),
                              cookieStorageDetectionKey(item.detection)}) {
        // Checked first and fatal, so the lookup on the next line works on a key that exists.
        ASSERT_TRUE(WorkspaceTexts::hasKey(key)) << key;
        EXPECT_TRUE(world.showsPart(std::string(texts.text(key)))) << key;
        // A key of more than one word never shows as itself.
        if (std::string_view(key).find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string_view::npos)
          EXPECT_FALSE(world.showsPart(key)) << key;
      }
    }
    // Checked for a text directly, without looking for it on the screen.
    for (CookieStorageDetection unused : {CookieStorageDetection::needsVerification})
      EXPECT_TRUE(WorkspaceTexts::hasKey(cookieStorageDetectionKey(unused)));
    EXPECT_TRUE(WorkspaceTexts::hasKey(cookieStorageCategoryKey(CookieStorageCategory::preferences)));
    ASSERT_TRUE(world.tap("privacy-open-cookie-policy"));
    // Exactly one launch, which also makes reading the first entry below valid.
    ASSERT_EQ(world.launcher->launched().size(), 1u);
    EXPECT_EQ(world.launcher->launched()[0].url, "https://site.test/polityka-cookies");
  }
  // Pins one statement in the English text: it has to say where the session is stored.
  const std::string english(WorkspaceTexts("en").text("signSessionStored"));
  EXPECT_NE(english.find("credential store"), std::string::npos);
}

}  // namespace
}  // namespace talvaris::platform_admin
