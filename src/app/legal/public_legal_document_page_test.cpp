// The public legal document page and the legal preview, headless.
#include "src/app/legal/public_legal_document_page.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/os/testing/in_memory_preferences.h"
#include "kit/ui/media_query.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/app/legal/legal_markdown_preview.h"
#include "src/l10n/public_locale_controller.h"
#include "src/legal/platform_settings_store.h"

namespace talvaris {
namespace {

namespace find = kit::ui::find;
using kit::ui::make;

// Answers the public read from a table of published documents by language; a held language waits.
class PublishedLegalStore final : public PlatformSettingsStore {
 public:
  // A language without an entry stands for a document that is not published in it.
  std::map<std::string, PublicLegalDocument> published;
  // The language of every read in call order, so a test can prove both which requests were made
  // and that no more were.
  std::vector<std::string> requests;
  // While set, each read gets this completer's future and stays open until the test completes it;
  // it takes precedence over `fail`.
  std::optional<kit::Completer<std::optional<PublicLegalDocument>>> held;
  bool fail = false;

  kit::Future<std::optional<PublicLegalDocument>> getPublishedLegalDocument(PlatformLegalDocumentKey,
                                                                            std::string language) override {
    // Recorded before the branches, so held and failing reads count as well.
    requests.push_back(language);
    if (held) return held->future();
    if (fail)
      return kit::Future<std::optional<PublicLegalDocument>>::failed(
          std::make_exception_ptr(std::runtime_error("down")));
    auto found = published.find(language);
    return kit::Future<std::optional<PublicLegalDocument>>::ready(
        found == published.end() ? std::nullopt : std::optional<PublicLegalDocument>(found->second));
  }
  kit::Future<PlatformOperatorProfile> getOperatorProfile() override {
    return unused<PlatformOperatorProfile>();
  }
  kit::Future<PlatformOperatorProfile> saveOperatorProfile(PlatformOperatorProfile) override {
    return unused<PlatformOperatorProfile>();
  }
  kit::Future<std::vector<PlatformLegalDocumentSummary>> listLegalDocuments() override {
    return unused<std::vector<PlatformLegalDocumentSummary>>();
  }
  kit::Future<PlatformLegalDocumentDraft> getLegalDocumentDraft(PlatformLegalDocumentKey) override {
    return unused<PlatformLegalDocumentDraft>();
  }
  kit::Future<PlatformLegalDocumentDraft> saveLegalDocumentDraft(PlatformLegalDocumentKey, std::string,
                                                                 std::string) override {
    return unused<PlatformLegalDocumentDraft>();
  }
  kit::Future<std::vector<PlatformLegalDocumentSummary>> publishLegalDocument(PlatformLegalDocumentKey,
                                                                              std::string,
                                                                              kit::DateTime) override {
    return unused<std::vector<PlatformLegalDocumentSummary>>();
  }
  kit::Future<std::vector<PlatformLegalDocumentSummary>> publishReviewedLegalDocument(
      PlatformLegalDocumentKey, LegalDocumentVersionId, LegalDocumentReview, kit::DateTime) override {
    return unused<std::vector<PlatformLegalDocumentSummary>>();
  }

 private:
  // Gives a failed future for the operations the page has no need of, so an unexpected call shows
  // up as an error instead of passing with an empty value.
  template <class T>
  static kit::Future<T> unused() {
    return kit::Future<T>::failed(std::make_exception_ptr(std::logic_error("not used by the public page")));
  }
};

class PublicLegalPageFixture : public ::testing::Test {
 protected:
  std::shared_ptr<PublishedLegalStore> store = std::make_shared<PublishedLegalStore>();
  std::shared_ptr<kit::testing::InMemoryPreferences> preferences =
      std::make_shared<kit::testing::InMemoryPreferences>();
  // Optional because the tester is built in open, once the overrides can be given.
  std::optional<kit::ui::WidgetTester> tester;

  // A test fills the store first, since the page's first read is finished when this returns.
  kit::ui::WidgetTester& open(SupportedAppLocale locale) {
    tester.emplace(kit::ui::WidgetTester::Options{
        .surfaceSize = {1024, 768},
        .overrides = {
            platformSettingsStoreProvider.overrideWithValue(std::shared_ptr<PlatformSettingsStore>(store)),
            localPreferencesProvider.overrideWithValue(std::shared_ptr<kit::Preferences>(preferences)),
            platformLanguageTagProvider.overrideWithValue(std::string("pl-PL"))}});
    // Selected before the page is shown; otherwise the first read could go out in the platform's
    // language and add an entry to `requests`.
    tester->container().read(publicLocaleProvider.notifier())->select(locale);
    tester->pumpAndSettle();
    // Watching the locale and passing it to the scope closes the loop: a select from a test or
    // from the page's own button rebuilds the page in the new language.
    tester->pumpWidget(make<kit::ui::Consumer>([](kit::ui::BuildContext&, kit::ui::WidgetRef& ref) {
      const SupportedAppLocale current = ref.watch(publicLocaleProvider);
      return make<kit::ui::LocaleScope>(std::string(current.languageCode()),
                                        make<PublicLegalDocumentPage>(PlatformLegalDocumentKey::terms));
    }));
    tester->pumpAndSettle();
    return *tester;
  }
};

TEST_F(PublicLegalPageFixture, GermanWithOnlyPolishPublishedOffersTheOriginal) {
  // Only Polish has an entry, so the German read comes back empty.
  store->published["pl"] = {
      .displayName = "Regulamin", .versionLabel = "v3", .contentMarkdown = "# Regulamin\n\nTreść."};
  auto& t = open(SupportedAppLocale::german);
  EXPECT_TRUE(
      t.exists(find::text("Ein freigegebenes Dokument in dieser Sprache wurde noch nicht veröffentlicht.")));
  // Asserted, because the rest depends on the switch having been made.
  ASSERT_TRUE(t.tap(find::text("Polnisches Original prüfen")));
  t.pumpAndSettle();
  // The version line is now in Polish too, which shows that the interface changed along with the
  // document.
  EXPECT_TRUE(t.exists(find::text("Wersja v3")));
  EXPECT_TRUE(t.exists(find::text("Treść.")));
  // One read for the opening and one for the switch; the rebuilds in between added none.
  EXPECT_EQ(store->requests, (std::vector<std::string>{"de", "pl"}));
}

TEST_F(PublicLegalPageFixture, PolishWithNothingPublishedHasNoOriginalButton) {
  auto& t = open(SupportedAppLocale::polish);
  EXPECT_TRUE(t.exists(find::text("Ten dokument nie został jeszcze opublikowany.")));
  // The refresh button alone remains, as there is no original to turn to.
  EXPECT_FALSE(t.exists(find::byKey("legal-document-polish-original")));
  EXPECT_TRUE(t.exists(find::byKey("legal-document-refresh")));
}

TEST_F(PublicLegalPageFixture, RefreshShowsProgressAndAReplacedRequestsAnswerIsDropped) {
  store->published["en"] = {.displayName = "Terms", .versionLabel = "v1", .contentMarkdown = "Body"};
  auto& t = open(SupportedAppLocale::english);
  ASSERT_TRUE(t.exists(find::text("Version v1")));
  // Set after the first read has finished, so it is the refresh that waits.
  store->held.emplace();
  // The copy stands for the same pending answer, so the test can still give it after `held` is
  // reset.
  auto replaced = *store->held;
  ASSERT_TRUE(t.tap(find::byKey("legal-document-refresh")));
  // A single frame is enough to show the progress; the request itself stays open.
  t.pump();
  // The old document must be gone during the refresh, and the button with it.
  EXPECT_FALSE(t.exists(find::text("Version v1")));
  EXPECT_FALSE(t.exists(find::byKey("legal-document-refresh")));
  // A change of language replaces the pending request; the replaced one's late answer is not shown.
  store->held.reset();
  // With `held` reset, the German read takes the failing branch, which gives the page a settled
  // state that the late answer could overwrite.
  store->fail = true;
  t.container().read(publicLocaleProvider.notifier())->select(SupportedAppLocale::german);
  t.pumpAndSettle();
  ASSERT_TRUE(t.exists(find::byKey("legal-document-read-failed")));
  // The late answer is a complete document, so it would appear in place of the failure notice if
  // its outdated ticket were accepted.
  replaced.complete(
      PublicLegalDocument{.displayName = "Late", .versionLabel = "v0", .contentMarkdown = "late"});
  t.pumpAndSettle();
  EXPECT_FALSE(t.exists(find::text("Late")));
  EXPECT_TRUE(t.exists(find::byKey("legal-document-read-failed")));
  // The opening, the refresh and the change of language make one read each; the late answer led to
  // no further one.
  EXPECT_EQ(store->requests, (std::vector<std::string>{"en", "en", "de"}));
}

TEST(LegalMarkdownPreviewWidget, EmptyTextShowsTheEmptyPreviewNotice) {
  kit::ui::WidgetTester t;
  // Tags and blank lines leave no blocks after the parse, though the text itself is not empty.
  t.pumpWidget(make<kit::ui::LocaleScope>("en", make<LegalMarkdownPreview>("<p></p>\n\n")));
  EXPECT_TRUE(t.exists(find::text("No content to preview.")));
  // Shown in the same tester, so the preview has to go from the notice to real blocks.
  t.pumpWidget(make<kit::ui::LocaleScope>("en", make<LegalMarkdownPreview>("- one\n3. three [x](/dpa)")));
  EXPECT_TRUE(t.exists(find::text("•  ")));
  // The source's number is kept, although this is the first numbered item.
  EXPECT_TRUE(t.exists(find::text("3.  ")));
  // A link shows its label and not its address.
  EXPECT_TRUE(t.exists(find::text("x")));
}

}  // namespace
}  // namespace talvaris
