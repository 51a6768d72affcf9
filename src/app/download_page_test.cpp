// The download page over a fake web host.
#include "src/app/download_page.h"

#include <gtest/gtest.h>

#include "kit/http/testing/fake_client.h"
#include "kit/os/testing/fake_url_launcher.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "kit/ui/material/app.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/app/app_theme.h"
#include "src/core/platform_port_providers.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/update/app_update_providers.h"

namespace talvaris {
namespace {

namespace find = kit::ui::find;
namespace material = kit::ui::material;
using kit::http::testing::FakeHttpClient;
using kit::ui::make;

// Runs the page against a fake release host and a recording launcher, so a test decides the
// manifest and sees which address would be opened. A test must register the answer for the
// manifest's path before it calls show, because show already lets the request finish. Only the
// host, client and launcher are replaced, so the provider's reading of the manifest is exercised
// too. downloadManifest pastes the two addresses in as raw JSON: a real address brings its own
// quotes and null comes without them, while the notes are quoted here.
std::string downloadManifest(const std::string& windows, const std::string& android,
                             const std::string& notes) {
  return R"({"version":"1.2.0","releasedAt":"2026-03-01T23:30:00Z","releaseNotes":")" + notes +
         R"(","downloads":{"windows":)" + windows + R"(,"android":)" + android + "}}";
}

class DownloadPageTest : public ::testing::Test {
 protected:
  void show(const std::string& locale) {
    kit::ui::WidgetTester::Options options{.surfaceSize = {1000, 900}, .locale = locale};
    options.overrides.push_back(appWebHostProvider.overrideWithValue(std::string("https://host.test")));
    options.overrides.push_back(appReleaseHttpClientProvider.overrideWithValue(http_));
    options.overrides.push_back(appUrlLauncherProvider.overrideWithValue(launcher_));
    // Created here and not with the fixture, since the locale and the overrides have to be known
    // at construction.
    tester_ = std::make_unique<kit::ui::WidgetTester>(std::move(options));
    tester_->pumpWidget(make<material::MaterialApp>(material::MaterialAppOptions{
        .theme = AppTheme::lightTheme(),
        .home = [](kit::ui::BuildContext&) -> kit::ui::WidgetPtr { return make<DownloadPage>(); }}));
    // Lets the manifest request finish, so the tests see the cards and not the spinner.
    tester_->pumpAndSettle();
  }
  kit::ui::Finder buttonOf(const char* card) {
    // Both cards hold an AppButton, so the search is limited to the one under the card's key.
    return find::descendant(find::byKey(card), find::byType<shared::controls::AppButton>());
  }

  // Fixes the zone, so the expected release date does not depend on the machine.
  kit::testing::ScopedLocalTimeZone zone_{"Europe/Warsaw"};
  std::shared_ptr<FakeHttpClient> http_ = std::make_shared<FakeHttpClient>();
  std::shared_ptr<kit::testing::FakeUrlLauncher> launcher_ =
      std::make_shared<kit::testing::FakeUrlLauncher>();
  // Declared last and therefore destroyed first, while the fakes and the zone it ran with still
  // exist.
  std::unique_ptr<kit::ui::WidgetTester> tester_;
};

TEST_F(DownloadPageTest, AnAbsentAddressGivesTheFixedTextAndAGivenOneOpensTheBrowser) {
  http_->on(
      "GET", "/releases/latest.json",
      FakeHttpClient::json(200, downloadManifest("null", R"("https://host.test/downloads/app.apk")", "")));
  show("en");
  EXPECT_TRUE(tester_->exists(find::text("Download Talvaris")));
  EXPECT_TRUE(tester_->exists(
      find::descendant(find::byKey("download-windows"), find::text("Instalator w przygotowaniu"))));
  EXPECT_FALSE(tester_->isEnabled(buttonOf("download-windows")));
  // Asserted, because the tap and the checks after it mean nothing on a disabled button.
  ASSERT_TRUE(tester_->isEnabled(buttonOf("download-android")));
  EXPECT_TRUE(tester_->exists(find::descendant(find::byKey("download-android"), find::text("Download"))));
  tester_->tap(buttonOf("download-android"));
  tester_->pumpAndSettle();
  // Guards the index below and shows that one tap opens one address.
  ASSERT_EQ(launcher_->launched().size(), 1u);
  EXPECT_EQ(launcher_->launched()[0].url, "https://host.test/downloads/app.apk");
  // A release at 23:30 UTC is the next day in Warsaw; empty notes leave an empty line.
  EXPECT_TRUE(tester_->exists(find::text("Version: 1.2.0")));
  EXPECT_TRUE(tester_->exists(find::text("Release date: Mar 2, 2026")));
  EXPECT_EQ(tester_->textOf(find::byKey("download-release-notes")), "");
}

TEST_F(DownloadPageTest, WithoutAManifestBothButtonsWaitAndTheReleaseInformationIsUnavailable) {
  // A failed read has to end in the state without a manifest, not in a lasting spinner.
  http_->on("GET", "/releases/latest.json", FakeHttpClient::json(503, "{}"));
  show("pl");
  EXPECT_FALSE(tester_->isEnabled(buttonOf("download-windows")));
  EXPECT_FALSE(tester_->isEnabled(buttonOf("download-android")));
  EXPECT_TRUE(tester_->exists(find::text("Wersja testowa w przygotowaniu")));
  EXPECT_TRUE(tester_->exists(find::text("Informacje o wydaniu są obecnie niedostępne.")));
  EXPECT_TRUE(launcher_->launched().empty());
}

}  // namespace
}  // namespace talvaris
