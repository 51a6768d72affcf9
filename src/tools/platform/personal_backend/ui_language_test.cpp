// Tests of the interface-language rules, its store (stored value format, hydration, write ordering) and the
// preference's precedence.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"
#include "kit/os/testing/in_memory_preferences.h"
#include "src/tools/platform/personal_backend/persistent_ui_language_store.h"
#include "src/tools/platform/personal_backend/ui_language.h"
#include "src/tools/platform/personal_backend/ui_language_preference.h"

namespace talvaris {
namespace {

using Prefs = kit::testing::InMemoryPreferences;
// Checks the pure language rules first, then the preference and its store together over in-memory
// preferences and a manually run event loop. Harness wires these up and can hold the store's
// operations, which lets a test act before hydration has finished or while writes are queued. Most
// of the results are read in two places: the language the preference reports and the raw value
// left under this key.
const std::string kUiLanguageKey(kUiLanguagePreferenceKey);

// Covers both separators, mixed case and outer blanks: "  de_AT " is trimmed, then cut at '_' to
// "de". An empty tag and a missing one both give none.
TEST(UiLanguage, NormalizesToTheThreeLanguages) {
  EXPECT_EQ(normalizeUiLanguage("PL-pl"), "pl");
  EXPECT_EQ(normalizeUiLanguage("  de_AT "), "de");
  EXPECT_EQ(normalizeUiLanguage("en"), "en");
  EXPECT_EQ(normalizeUiLanguage("fr"), std::nullopt);
  EXPECT_EQ(normalizeUiLanguage(""), std::nullopt);
  EXPECT_EQ(normalizeUiLanguage(std::nullopt), std::nullopt);
}

// The account "fr" yields "en" despite the usable "pl" values, while the unusable stored "xx" is
// passed over in favour of the system's "de-DE".
TEST(UiLanguage, ResolvesAccountThenStoredThenSystem) {
  EXPECT_EQ(resolveUiLanguage("de", "pl-PL", "pl"), "de");
  EXPECT_EQ(resolveUiLanguage("fr", "pl-PL", "pl"), "en");
  EXPECT_EQ(resolveUiLanguage(std::nullopt, "pl-PL", "de"), "de");
  EXPECT_EQ(resolveUiLanguage(std::nullopt, "de-DE", "xx"), "de");
  EXPECT_EQ(resolveUiLanguage(std::nullopt, "fr-FR", std::nullopt), "en");
}

// The cases cover replacing in place, appending when there is no "lang", inserting before a
// fragment, and merging two "lang" parameters into one. An unsupported "fr" is written as "en".
TEST(UiLanguage, WithUiLanguageSetsLangAndKeepsTheRest) {
  EXPECT_EQ(withUiLanguage("https://app.test/offer?lang=fr&x=1", "de"), "https://app.test/offer?lang=de&x=1");
  EXPECT_EQ(withUiLanguage("https://app.test/offer?lang=fr&x=1", "fr"), "https://app.test/offer?lang=en&x=1");
  EXPECT_EQ(withUiLanguage("https://app.test/offer", "PL"), "https://app.test/offer?lang=pl");
  EXPECT_EQ(withUiLanguage("/p?x=1&y=2#top", "de"), "/p?x=1&y=2&lang=de#top");
  EXPECT_EQ(withUiLanguage("/p?lang=pl&lang=de", "en"), "/p?lang=en");
}

// The loop is the first member and so is destroyed last, after the preference, the store and the
// preferences.
struct Harness {
  kit::ManualEventLoop loop;
  std::shared_ptr<Prefs> prefs;
  std::shared_ptr<PersistentUiLanguageStore> store;
  std::unique_ptr<UiLanguagePreference> preference;

  explicit Harness(std::map<std::string, std::string> values = {}, std::string system = "pl-PL",
                   bool holdHydration = false)
      : prefs(std::make_shared<Prefs>(std::move(values))) {
    // The hold must be set before the store is created, since creating it starts the hydration
    // read. Without a hold, the loop run at the end of the constructor completes hydration.
    prefs->holdOperations(holdHydration);
    store = createUiLanguageStore(prefs, std::move(system));
    preference = std::make_unique<UiLanguagePreference>(store);
    loop.runUntilIdle();
  }
  // Lets held operations (the hydration read first) complete, in call order.
  void release() {
    // The hold ends before the release, so operations that start as a result of the released ones
    // are not held in turn.
    prefs->holdOperations(false);
    prefs->releaseAll();
    loop.runUntilIdle();
  }
  std::vector<std::string> writtenValues() const {
    std::vector<std::string> out;
    // A removal has no value, so it is listed under a marker that differs from the written values.
    for (const auto& w : prefs->writes()) out.push_back(w.value.value_or("<removed>"));
    return out;
  }
};

TEST(UiLanguagePreference, FirstStartFollowsTheSystemLocale) {
  EXPECT_EQ(Harness({}, "de-DE").preference->language(), "de");
  EXPECT_EQ(Harness({}, "fr-FR").preference->language(), "en");
}

// The choice is still in the preferences afterwards, so adopting "de" neither changed the language
// nor overwrote the value with an "account:" one.
TEST(UiLanguagePreference, AStoredChoiceBeatsTheAccountLanguage) {
  Harness h({{kUiLanguageKey, "choice:pl"}}, "en-US");
  EXPECT_EQ(h.preference->language(), "pl");
  h.preference->adoptAccountLanguage("de");
  h.loop.runUntilIdle();
  EXPECT_EQ(h.preference->language(), "pl");
  EXPECT_EQ(h.prefs->peek(kUiLanguageKey), "choice:pl");
}

// A value with the "account:" prefix sets the language at start but does not count as an explicit
// choice, so a newer account language may replace it.
TEST(UiLanguagePreference, AnAdoptedAccountLanguageReplacesAStoredAccountValue) {
  Harness h({{kUiLanguageKey, "account:de"}}, "en-US");
  EXPECT_EQ(h.preference->language(), "de");
  h.preference->adoptAccountLanguage("pl");
  h.loop.runUntilIdle();
  EXPECT_EQ(h.preference->language(), "pl");
  EXPECT_EQ(h.prefs->peek(kUiLanguageKey), "account:pl");
}

// The system language "pl" would be supported, yet the account's "fr" becomes "en" and wins.
TEST(UiLanguagePreference, AnUnsupportedAccountLanguageCountsAsEnglishAndIsStored) {
  Harness h({}, "pl-PL");
  h.preference->adoptAccountLanguage("fr");
  h.loop.runUntilIdle();
  EXPECT_EQ(h.preference->language(), "en");
  EXPECT_EQ(h.prefs->peek(kUiLanguageKey), "account:en");
}

// The system language is "de" as well, so the reported language alone could not tell an ignored
// "de" from an accepted one. The store's own snapshot is therefore checked too.
TEST(UiLanguagePreference, MalformedStoredValuesAreIgnored) {
  for (const std::string value : {"choice:pl:de", "remembered:de", "choice:fr", "de", ""}) {
    SCOPED_TRACE(value);
    Harness h({{kUiLanguageKey, value}}, "de-DE");
    EXPECT_EQ(h.preference->language(), "de");
    EXPECT_FALSE(h.store->read().explicitChoice);
    EXPECT_EQ(h.store->read().language, std::nullopt);
  }
}

// Starting from "pl", the first choose moves to "en" and is heard once. The refused "fr" leaves
// counter and language alone, and a choice after dispose throws the closed error.
TEST(UiLanguagePreference, ChooseStoresANormalizedChoiceAndRefusesUnsupportedCodes) {
  Harness h({}, "pl-PL");
  std::vector<std::string> heard;
  auto stop = h.preference->addListener([&] { heard.push_back(h.preference->language()); });
  h.preference->choose("EN-us");
  h.loop.runUntilIdle();
  EXPECT_EQ(h.prefs->peek(kUiLanguageKey), "choice:en");
  EXPECT_EQ(h.preference->choiceCounter(), 1);
  EXPECT_THROW(h.preference->choose("fr"), kit::ArgumentError);
  EXPECT_EQ(h.preference->choiceCounter(), 1);
  EXPECT_EQ(h.preference->language(), "en");
  h.preference->choose("en");  // no change, no notification
  EXPECT_THAT(heard, ::testing::ElementsAre("en"));
  h.preference->dispose();
  try {
    h.preference->choose("de");
    FAIL();
  } catch (const kit::StateError& error) {
    EXPECT_STREQ(error.what(), "ui_language.closed");
  }
}

// Adopting none clears the account language, but "de" stays as the stored language and still beats
// the system's "pl".
TEST(UiLanguagePreference, AfterSignOutTheLastAccountLanguageStays) {
  Harness h({}, "pl-PL");
  h.preference->adoptAccountLanguage("de");
  h.loop.runUntilIdle();
  h.preference->adoptAccountLanguage(std::nullopt);
  h.loop.runUntilIdle();
  EXPECT_EQ(h.preference->language(), "de");
  EXPECT_EQ(h.prefs->peek(kUiLanguageKey), "account:de");
}

// The language changes at once, while the write waits for the held read. The older "account:de"
// must not return, and exactly one write may follow.
TEST(UiLanguageStore, AnAccountLanguageAdoptedBeforeHydrationWinsAndIsWrittenAfterIt) {
  Harness h({{kUiLanguageKey, "account:de"}}, "en-US", /*holdHydration=*/true);
  ASSERT_FALSE(h.store->hydrated());
  h.preference->adoptAccountLanguage("pl");
  EXPECT_EQ(h.preference->language(), "pl");
  h.release();
  EXPECT_TRUE(h.store->hydrated());
  EXPECT_EQ(h.preference->language(), "pl");
  EXPECT_THAT(h.writtenValues(), ::testing::ElementsAre("account:pl"));
}

// Until the read completes, the preference can't know of the stored choice. Once it arrives, it
// displaces the adopted "pl" and must also be the value that remains stored.
TEST(UiLanguageStore, AStoredChoiceWinsOverAnAccountLanguageAdoptedBeforeHydration) {
  Harness h({{kUiLanguageKey, "choice:de"}}, "en-US", /*holdHydration=*/true);
  h.preference->adoptAccountLanguage("pl");
  h.release();
  EXPECT_EQ(h.preference->language(), "de");
  EXPECT_EQ(h.prefs->peek(kUiLanguageKey), "choice:de");
}

// Both values are explicit choices here, so the prefix cannot decide; the one made during the read
// must beat the one the read delivers.
TEST(UiLanguageStore, AChoiceMadeWhileHydrationReadsWinsOverTheOlderValue) {
  Harness h({{kUiLanguageKey, "choice:de"}}, "en-US", /*holdHydration=*/true);
  h.preference->choose("pl");
  h.release();
  EXPECT_EQ(h.preference->language(), "pl");
  EXPECT_EQ(h.prefs->peek(kUiLanguageKey), "choice:pl");
}

// Three choices are queued while operations are held. Their order matters because the last write
// decides the stored value.
TEST(UiLanguageStore, WritesRunOneAfterAnotherInCallOrder) {
  Harness h({}, "en-US");
  h.prefs->holdOperations(true);
  h.preference->choose("de");
  h.preference->choose("pl");
  h.preference->choose("en");
  h.loop.runUntilIdle();
  // The chain issues one write at a time.
  EXPECT_EQ(h.prefs->pendingOperations(), 1u);
  h.release();
  EXPECT_THAT(h.writtenValues(), ::testing::ElementsAre("choice:de", "choice:pl", "choice:en"));
  EXPECT_EQ(h.prefs->peek(kUiLanguageKey), "choice:en");
}

// The failed write of "de" raises no error to the caller, and the next choice is still stored.
TEST(UiLanguageStore, AFailedWriteIsIgnoredAndTheChainGoesOn) {
  Harness h({}, "en-US");
  h.prefs->failWrites(true);
  h.preference->choose("de");
  h.loop.runUntilIdle();
  h.prefs->failWrites(false);
  h.preference->choose("pl");
  h.loop.runUntilIdle();
  EXPECT_EQ(h.prefs->peek(kUiLanguageKey), "choice:pl");
  EXPECT_EQ(h.preference->language(), "pl");
}

// A failed read must still finish hydration, with no language, so the preference falls back to the
// system's "pl-PL".
TEST(UiLanguageStore, AFailedReadCountsAsNoValue) {
  kit::ManualEventLoop loop;
  auto prefs = std::make_shared<Prefs>(std::map<std::string, std::string>{{kUiLanguageKey, "choice:de"}});
  prefs->failReads(true);
  auto store = createUiLanguageStore(prefs, "pl-PL");
  loop.runUntilIdle();
  EXPECT_TRUE(store->hydrated());
  EXPECT_EQ(store->read().language, std::nullopt);
  EXPECT_EQ(UiLanguagePreference(store).language(), "pl");
}

// Disposal comes while the read is held. Its late result must reach neither the snapshot nor the
// listener, and a later writeChoice must store nothing.
TEST(UiLanguageStore, NothingIsReadOrNotifiedAfterDisposal) {
  Harness h({{kUiLanguageKey, "choice:de"}}, "en-US", /*holdHydration=*/true);
  int heard = 0;
  auto stop = h.preference->addListener([&] { ++heard; });
  h.preference->dispose();
  h.release();
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(h.store->read().language, std::nullopt);
  h.store->writeChoice("pl");
  h.loop.runUntilIdle();
  EXPECT_TRUE(h.prefs->writes().empty());
}

// The inner scope drops the store with one write held and another waiting behind it. Both must
// still run in order, so "en" is the final value.
TEST(UiLanguageStore, QueuedWritesFinishAfterTheStoreIsGone) {
  kit::ManualEventLoop loop;
  auto prefs = std::make_shared<Prefs>();
  {
    auto store = createUiLanguageStore(prefs, "pl-PL");
    loop.runUntilIdle();
    prefs->holdOperations(true);
    store->writeChoice("de");
    store->writeChoice("en");
  }
  prefs->holdOperations(false);
  prefs->releaseAll();
  loop.runUntilIdle();
  EXPECT_EQ(prefs->peek(kUiLanguageKey), "choice:en");
}

}  // namespace
}  // namespace talvaris
