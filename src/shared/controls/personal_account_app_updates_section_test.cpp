// The personal account's app-and-updates section over a fake web host.
#include "src/shared/controls/personal_account_app_updates_section.h"

#include <gtest/gtest.h>

#include "kit/http/testing/fake_client.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/app.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/shared/update/app_update_providers.h"

namespace talvaris {
namespace {

namespace find = kit::ui::find;
using kit::http::testing::FakeHttpClient;
using kit::ui::make;

// Writes the manifest the fake host answers with. Without an artifact the whole updates object is
// left out while the installer's entry in downloads stays, which separates an update being
// prepared from one on offer. The checksum only has the length of a SHA-256 in hex, as nothing is
// downloaded here.
std::string sectionManifest(const std::string& version, bool withArtifact) {
  std::string updates = withArtifact ? R"(,"updates":{"windows":{"version":")" + version +
                                           R"(","buildNumber":9,"sha256":")" + std::string(64, 'b') +
                                           R"(","sizeBytes":100}})"
                                     : "";
  return R"({"version":")" + version + R"(","releasedAt":"2026-03-01T10:00:00Z","releaseNotes":"Poprawki",)" +
         R"("downloads":{"windows":"https://host.test/downloads/Talvaris-Setup-)" + version +
         R"(.exe","android":null})" + updates + "}";
}

class AppUpdatesSectionTest : public ::testing::Test {
 protected:
  // Makes a new tester on each call, and with it new provider state, so each row of a table begins
  // with its own first check. The overrides have to be added before the options are moved into the
  // tester.
  void show() {
    kit::ui::WidgetTester::Options options{.surfaceSize = {900, 700}, .locale = "en"};
    options.overrides.push_back(appWebHostProvider.overrideWithValue(std::string("https://host.test")));
    options.overrides.push_back(appReleaseHttpClientProvider.overrideWithValue(http_));
    tester_ = std::make_unique<kit::ui::WidgetTester>(std::move(options));
    tester_->pumpWidget(make<kit::ui::material::MaterialApp>(
        kit::ui::material::MaterialAppOptions{.home = [](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<kit::ui::Align>(make<PersonalAccountAppUpdatesSection>(),
                                      kit::ui::Alignment::topLeft());
        }}));
    tester_->pumpAndSettle();
  }
  std::string status() { return tester_->textOf(find::byKey("app-updates-status")); }

  // Fixes the local zone, so the expected date does not depend on the machine: 10:00 UTC on 1
  // March is 11:00 in Warsaw, still the same day.
  kit::testing::ScopedLocalTimeZone zone_{"Europe/Warsaw"};
  std::shared_ptr<FakeHttpClient> http_ = std::make_shared<FakeHttpClient>();
  // Declared last and so destroyed first, while the zone and the client it uses still exist.
  std::unique_ptr<kit::ui::WidgetTester> tester_;
};

TEST_F(AppUpdatesSectionTest, TheStatusLineFollowsWhatTheManifestOffers) {
  struct Row {
    const char* name;
    FakeHttpClient::Handler reply;
    std::string status;
    bool updateButton;
  };
  // The installed version is 1.1.12. The third row has an artifact and still gets no button, so an
  // artifact alone does not make an update.
  const std::vector<Row> rows = {
      {"newer artifact", FakeHttpClient::json(200, sectionManifest("1.2.0", true)),
       "Version 1.2.0 is available", true},
      {"newer without artifact", FakeHttpClient::json(200, sectionManifest("1.2.0", false)),
       "Update is being prepared", false},
      {"same version", FakeHttpClient::json(200, sectionManifest("1.1.12", true)),
       "You have the latest app version", false},
      {"no manifest", FakeHttpClient::json(404, "{}"), "Could not check for updates", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    http_->on("GET", "/releases/latest.json", row.reply);
    show();
    EXPECT_EQ(status(), row.status);
    EXPECT_TRUE(tester_->exists(find::text("Installed version: 1.1.12")));
    EXPECT_EQ(tester_->exists(find::semanticsId("app-update-action")), row.updateButton);
    // The date needs a manifest but no update, so it is expected in the three rows whose reply can
    // be parsed.
    const bool known = std::string(row.name) != "no manifest";
    EXPECT_EQ(tester_->exists(find::text("Release date: 3/1/2026")), known);
  }
}

TEST_F(AppUpdatesSectionTest, CheckingAgainFetchesTheManifestAnew) {
  http_->on("GET", "/releases/latest.json", FakeHttpClient::json(503, "{}"));
  show();
  EXPECT_EQ(status(), "Could not check for updates");
  // From here the reply is held back, which keeps the section in its loading state until the test
  // completes it.
  kit::Completer<kit::http::Response> held = http_->hold("GET", "/releases/latest.json");
  tester_->tap(find::byKey("app-updates-check"));
  // One frame only, as the check cannot finish while its reply is held.
  tester_->pump();
  EXPECT_TRUE(tester_->exists(find::text("Checking for updates…")));
  EXPECT_FALSE(tester_->isEnabled(find::byKey("app-updates-check")));
  held.complete(kit::http::Response{.status = 200, .body = sectionManifest("1.2.0", true)});
  tester_->pumpAndSettle();
  EXPECT_EQ(status(), "Version 1.2.0 is available");
  // One request came from the first show and one from the tap, so the earlier failure was not
  // reused.
  EXPECT_EQ(http_->requestsTo("GET", "/releases/latest.json").size(), 2u);
}

}  // namespace
}  // namespace talvaris
