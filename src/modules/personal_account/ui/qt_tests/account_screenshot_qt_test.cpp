// Offscreen screenshots of the data requests dialog and the public legal document page in the light and
// the dark theme, written into the build folder for a look by eye (build/<preset>/src/screenshots/).
#include <gtest/gtest.h>

#include "kit/qt/testing/screenshot.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/media_query.h"
#include "src/app/app_theme.h"
#include "src/app/legal/public_legal_document_page.h"
#include "src/legal/platform_settings_store.h"
#include "src/modules/personal_account/ui/data_lifecycle_dialog.h"
#include "src/testing/screenshot_support.h"

namespace talvaris::personal_account {
namespace {

using kit::ui::make;
using kit::ui::WidgetPtr;
namespace material = kit::ui::material;
namespace find = kit::ui::find;

// Renders one dialog and one page under each theme and saves every picture as a PNG, failing when
// an expected widget is absent. Both tests loop over the dark flag, build a file name from it,
// wrap their body with the fixture's app() and hand the result, the target path and a list of
// finders to savesScreenshotShowing. The legal page reads its content through
// platformSettingsStoreProvider, which its test overrides with a store that answers one read; the
// store's other operations return the failed future built here.
template <class T>
kit::Future<T> screenshotUnused() {
  // The error travels inside the future, so the call itself returns normally and a page that
  // reached one of these methods would get a failed load instead of made-up data.
  return kit::Future<T>::failed(std::make_exception_ptr(std::logic_error("not drawn")));
}

// Answers the public read with one published terms document.
class ScreenshotLegalStore final : public PlatformSettingsStore {
 public:
  kit::Future<std::optional<PublicLegalDocument>> getPublishedLegalDocument(PlatformLegalDocumentKey,
                                                                            std::string) override {
    // The future is already complete when it is returned, and the key and the string argument are
    // ignored. The text mixes three heading levels, bold, a link, a bullet list and a numbered
    // list, so one picture covers them all. The test looks for the version label and the
    // "Definicje" heading, so editing either here means editing its finders too.
    return kit::Future<std::optional<PublicLegalDocument>>::ready(PublicLegalDocument{
        .displayName = "Regulamin",
        .versionLabel = "v1.2",
        .contentMarkdown =
            "# Regulamin serwisu\n\nOperator: **Talvaris Demo sp. z o.o.**, ul. Długa 5, 00-001 Warszawa.\n\n"
            "## 1. Postanowienia ogólne\n\nRegulamin określa zasady korzystania z platformy do obsługi "
            "technicznej urządzeń. Szczegóły w [polityce prywatności](/polityka-prywatnosci).\n\n"
            "### Definicje\n\n- Użytkownik: osoba korzystająca z platformy.\n- Organizacja: firma "
            "serwisowa.\n\n"
            "1. Konto zakłada się bezpłatnie.\n2. Dane można wydać lub usunąć na wniosek."});
  }
  kit::Future<PlatformOperatorProfile> getOperatorProfile() override {
    return screenshotUnused<PlatformOperatorProfile>();
  }
  kit::Future<PlatformOperatorProfile> saveOperatorProfile(PlatformOperatorProfile) override {
    return screenshotUnused<PlatformOperatorProfile>();
  }
  kit::Future<std::vector<PlatformLegalDocumentSummary>> listLegalDocuments() override {
    return screenshotUnused<std::vector<PlatformLegalDocumentSummary>>();
  }
  kit::Future<PlatformLegalDocumentDraft> getLegalDocumentDraft(PlatformLegalDocumentKey) override {
    return screenshotUnused<PlatformLegalDocumentDraft>();
  }
  kit::Future<PlatformLegalDocumentDraft> saveLegalDocumentDraft(PlatformLegalDocumentKey, std::string,
                                                                 std::string) override {
    return screenshotUnused<PlatformLegalDocumentDraft>();
  }
  kit::Future<std::vector<PlatformLegalDocumentSummary>> publishLegalDocument(PlatformLegalDocumentKey,
                                                                              std::string,
                                                                              kit::DateTime) override {
    return screenshotUnused<std::vector<PlatformLegalDocumentSummary>>();
  }
  kit::Future<std::vector<PlatformLegalDocumentSummary>> publishReviewedLegalDocument(
      PlatformLegalDocumentKey, LegalDocumentVersionId, LegalDocumentReview, kit::DateTime) override {
    return screenshotUnused<std::vector<PlatformLegalDocumentSummary>>();
  }
};

class AccountScreenshots : public testing::ScreenshotTest {
 protected:
  // Takes the body as a function, so the widget is made when the home route is built, inside the
  // locale scope and the themed app.
  static WidgetPtr app(bool dark, const char* language, std::function<WidgetPtr()> body) {
    // The chosen theme fills both the light and the dark slot below, so the picture follows the
    // flag whichever slot the app picks.
    material::ThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
    return make<kit::ui::LocaleScope>(
        language,
        make<material::MaterialApp>(material::MaterialAppOptions{
            .theme = theme, .darkTheme = theme, .home = [body](kit::ui::BuildContext&) -> WidgetPtr {
              // The closure holds its own copy of body, because it is called after app() has
              // returned.
              return body();
            }}));
  }
};

TEST_F(AccountScreenshots, DrawsTheDataRequestsDialog) {
  for (bool dark : {false, true}) {
    // With dark set the name is "data-lifecycle-dialog-dark.png"; the two passes need different
    // names or the second would overwrite the first.
    const std::string file = std::string("data-lifecycle-dialog") + (dark ? "-dark.png" : "-light.png");
    SCOPED_TRACE(file);
    // An EXPECT, not an ASSERT, so a failed light picture does not stop the dark one from being
    // drawn. The finders use keys, which stay valid when the button texts change.
    EXPECT_TRUE(kit::qt::testing::savesScreenshotShowing(
        app(dark, "pl",
            [] {
              // The dialog is placed straight into a page body, so no button has to be pressed to
              // open it.
              return make<material::Scaffold>(
                  material::ScaffoldOptions{.body = make<kit::ui::Center>(make<DataLifecycleDialog>())});
            }),
        path(file), {find::byKey("data-lifecycle-verify"), find::byKey("data-lifecycle-close")},
        {.size = {900, 520}}));
  }
}

// Unlike the dialog, this page needs data, so each pass supplies a new store through the
// overrides. Finding "Wersja v1.2" shows that the version label arrived, and "Definicje" that the
// markdown body was rendered down to its third-level heading.
TEST_F(AccountScreenshots, DrawsThePublicLegalDocument) {
  for (bool dark : {false, true}) {
    const std::string file = std::string("public-legal-document") + (dark ? "-dark.png" : "-light.png");
    SCOPED_TRACE(file);
    EXPECT_TRUE(kit::qt::testing::savesScreenshotShowing(
        app(dark, "pl", [] { return make<PublicLegalDocumentPage>(PlatformLegalDocumentKey::terms); }),
        path(file), {find::text("Wersja v1.2"), find::text("Definicje")},
        {.size = {1000, 760},
         .overrides = {platformSettingsStoreProvider.overrideWithValue(
             std::shared_ptr<PlatformSettingsStore>(std::make_shared<ScreenshotLegalStore>()))}}));
  }
}

}  // namespace
}  // namespace talvaris::personal_account
