// The privacy section, headless, over the fake backend.
#include "src/modules/personal_account/ui/personal_account_privacy_section.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/media_query.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/session_providers.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/personal_account/data/privacy_notice.h"

namespace talvaris::personal_account {
namespace {

// Checks the privacy section from outside: the cookie address rule and the reply parser are called
// directly, while the fixture renders the section in a headless tester over a fake backend. open()
// registers the two backend calls, overrides the client and the user and settles the first load;
// the tests then tap by key and look at the screen. The fake answers with the fixture's notice as
// it stands at each call, so a test sets it before open() for the first load, or later for the
// load after a save.
AppUser noticeReader() {
  AppUser user{ProfileId::require("p1"), "Ala", "Nowak", "", true};
  return user;
}

namespace find = kit::ui::find;
using kit::Json;
using kit::ui::make;

TEST(CookiePolicyUrl, FollowsTheLanguage) {
  struct Case {
    const char* language;
    const char* url;
  };
  // The address passed in below carries a path and a query, so the rows also show both being
  // dropped. French has no rule of its own and gets the English address.
  const Case cases[] = {{"pl", "https://talvaris.com/polityka-cookies"},
                        {"de", "https://talvaris.com/de/polityka-cookies"},
                        {"en", "https://talvaris.com/en/polityka-cookies"},
                        {"fr", "https://talvaris.com/en/polityka-cookies"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    EXPECT_EQ(cookiePolicyUrl("https://talvaris.com/start?x=1", c.language), c.url);
  }
}

TEST(PrivacyNoticeReply, MapsTheRecordAndRefusesOtherShapes) {
  // A null reply is a valid answer, no notice, unlike the malformed shapes at the end, which
  // throw.
  EXPECT_EQ(readPrivacyNotice(Json(nullptr)), std::nullopt);
  const auto notice = readPrivacyNotice(Json{{"versionId", "v-1"},
                                             {"versionLabel", "2026.1"},
                                             {"contentMarkdown", "# RODO"},
                                             {"acknowledgedAt", nullptr}});
  ASSERT_TRUE(notice);
  // A null acknowledgedAt reads as not acknowledged; the timestamp in the next reply reads as
  // acknowledged.
  EXPECT_FALSE(notice->acknowledged);
  EXPECT_TRUE(readPrivacyNotice(Json{{"versionId", "v-1"},
                                     {"versionLabel", "2026.1"},
                                     {"contentMarkdown", ""},
                                     {"acknowledgedAt", "2026-01-01T00:00:00Z"}})
                  ->acknowledged);
  EXPECT_THROW(readPrivacyNotice(Json::array()), kit::FormatError);
  EXPECT_THROW(readPrivacyNotice(Json{{"versionId", 1}, {"versionLabel", "x"}, {"contentMarkdown", ""}}),
               kit::FormatError);
}

class PrivacySectionFixture : public ::testing::Test {
 protected:
  // The order of the members matters: client is created from fake, so fake comes first, and tester
  // comes last so that it is destroyed before the backend its widgets use.
  std::shared_ptr<kit::backend::testing::FakeBackend> fake =
      std::make_shared<kit::backend::testing::FakeBackend>();
  std::shared_ptr<kit::backend::Client> client = kit::backend::Client::create(fake->config(), fake);
  Json notice = Json{{"versionId", "v-1"},
                     {"versionLabel", "2026.1"},
                     {"contentMarkdown", "# RODO"},
                     {"acknowledgedAt", nullptr}};
  std::vector<Json> acknowledged;
  std::optional<kit::ui::WidgetTester> tester;

  kit::ui::WidgetTester& open() {
    fake->onRpc("get_my_privacy_notice", [this](const Json&, const auto&) { return notice; });
    fake->onRpc("acknowledge_my_privacy_notice", [this](const Json& params, const auto&) {
      acknowledged.push_back(params);
      return Json(nullptr);
    });
    tester.emplace(kit::ui::WidgetTester::Options{
        .surfaceSize = {1024, 900},
        .overrides = {backendClientProvider.overrideWithValue(client),
                      currentUserProvider.overrideWithValue(std::optional<AppUser>(noticeReader()))}});
    // The language is fixed to English because the tests look up texts such as "Close".
    tester->pumpWidget(make<kit::ui::LocaleScope>(
        "en", make<kit::ui::material::MaterialApp>(kit::ui::material::MaterialAppOptions{
                  .home = [](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
                    return make<kit::ui::material::Scaffold>(
                        kit::ui::material::ScaffoldOptions{.body = make<PersonalAccountPrivacySection>()});
                  }})));
    tester->pumpAndSettle();
    return *tester;
  }
  // False for a missing button as well as a disabled one: without a notice, or with an
  // acknowledged one, the section shows no such button.
  bool saveEnabled() {
    const auto found = tester->findAll(find::byKey("privacy-save-acknowledgement"));
    if (found.empty()) return false;
    const auto* button = dynamic_cast<const kit::ui::material::ButtonWidget*>(&found.front()->widget());
    return button != nullptr && button->enabled();
  }
  void save() {
    ASSERT_TRUE(tester->tap(find::byKey("privacy-save-acknowledgement")));
    tester->pumpAndSettle();
  }
};

TEST_F(PrivacySectionFixture, NoPublishedNoticeShowsTheTextAndNoControls) {
  // Must be set before open(), which already runs the first load.
  notice = Json(nullptr);
  auto& t = open();
  EXPECT_TRUE(t.exists(find::text("The privacy notice is not yet available for acknowledgement.")));
  EXPECT_FALSE(t.exists(find::byKey("privacy-acknowledge-box")));
}

TEST_F(PrivacySectionFixture, TheOpenNoticeClosesWhenANewSessionBegins) {
  auto& t = open();
  ASSERT_TRUE(t.tap(find::byKey("privacy-read-notice")));
  t.pumpAndSettle();
  ASSERT_TRUE(t.exists(find::text("Close")));
  // The overridden user stays the same, so it is the epoch alone that closes the dialog.
  t.container().read(sessionAuthEpochProvider.notifier())->setState(1);
  t.pumpAndSettle();
  EXPECT_FALSE(t.exists(find::text("Close")));
  EXPECT_TRUE(t.exists(find::byKey("privacy-read-notice")));  // the section stays
}

TEST_F(PrivacySectionFixture, ATickBelongsToOneEpochAndVersion) {
  auto& t = open();
  EXPECT_FALSE(saveEnabled());
  ASSERT_TRUE(t.tap(find::byKey("privacy-acknowledge-box")));
  t.pumpAndSettle();
  t.container().read(sessionAuthEpochProvider.notifier())->setState(1);  // signed out and in again
  t.pumpAndSettle();
  // User and version are unchanged, so the tick is lost through the epoch alone.
  EXPECT_FALSE(saveEnabled());
  ASSERT_TRUE(t.tap(find::byKey("privacy-acknowledge-box")));
  t.pumpAndSettle();
  // The screen still holds the earlier, unacknowledged answer, so saving stays possible; the load
  // that follows the save brings this one.
  notice = Json{{"versionId", "v-1"},
                {"versionLabel", "2026.1"},
                {"contentMarkdown", "# RODO"},
                {"acknowledgedAt", "2026-01-02T00:00:00Z"}};
  EXPECT_TRUE(saveEnabled());
  save();
  // Exactly one call: neither the two ticks nor the epoch change send anything, the save does.
  ASSERT_EQ(acknowledged.size(), 1u);
  EXPECT_EQ(acknowledged[0], (Json{{"version_id_input", "v-1"}}));
  EXPECT_TRUE(t.exists(find::byKey("privacy-acknowledged")));
}

}  // namespace
}  // namespace talvaris::personal_account
