// The first-step section and the onboarding page, headless.
#include "src/modules/personal_account/ui/personal_account_first_step_section.h"

#include <gtest/gtest.h>

#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text_editing.h"
#include "src/modules/personal_account/testing/personal_account_test_world.h"
#include "src/modules/personal_account/ui/account_onboarding_page.h"
#include "src/modules/personal_account/ui/personal_account_ports.h"

namespace talvaris::personal_account {
namespace {

using kit::ui::make;

// Checks the first-step section and the onboarding page by tapping keyed widgets and reading back
// what is shown. The first world mounts the section in its constructor and records the callbacks.
// The second leaves mounting to show(), so that a test can first prepare the backend the page
// reads from. Tests build a new world for each scenario, which keeps recorded calls and backend
// data apart.
struct FirstStepWorld {
  // One entry per callback. An entry without a value means opened with no material, which differs
  // from no entry at all.
  std::vector<std::optional<std::string>> opened;
  int toolsOpened = 0;
  // Declared after the recorders and so destroyed before them, while they can still be written to
  // by a callback.
  PersonalAccountTestWorld world{{}};
  // The callbacks capture this, so the object has to stay where it was built; copying or moving it
  // would leave them pointing at the old one.
  FirstStepWorld() {
    world.show(make<kit::ui::material::Scaffold>(kit::ui::material::ScaffoldOptions{
        .body = make<kit::ui::SingleChildScrollView>(
            make<PersonalAccountFirstStepSection>(PersonalAccountFirstStepOptions{
                .onOpenInvitation =
                    [this](std::optional<std::string> material) { opened.push_back(material); },
                .onOpenTools = [this] { ++toolsOpened; }}))}));
  }
};

TEST(PersonalAccountFirstStepSection, OpensTheEntryWithAcceptedMaterialOnly) {
  const std::string token(48, 'a');
  struct Case {
    const char* name;
    std::string input;
    bool opens;
  };
  // The third link carries both an invitation_token and a code, so it has no single reading and
  // must be refused. The second has the same token alone and opens.
  const Case cases[] = {
      {"empty", "", true},
      {"link", "https://app.talvaris.test/activate?invitation_token=" + token, true},
      {"ambiguous link", "https://app.talvaris.test/activate?invitation_token=" + token + "&code=123456",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world per case starts with no recorded calls, so the expected count is exactly one or
    // zero.
    FirstStepWorld step;
    ASSERT_TRUE(step.world.tester->enterText(kit::ui::find::byKey("invitation-token-field"), c.input));
    ASSERT_TRUE(step.world.tap("open-invitation"));
    // An ASSERT rather than an EXPECT, because opened[0] is read below and must exist.
    ASSERT_EQ(step.opened.size(), c.opens ? 1u : 0u);
    if (c.input.empty()) {
      EXPECT_EQ(step.opened[0], std::nullopt);
    }
    // Looked up after the tap, so that it reflects the rebuild that open() caused.
    const auto* field = step.world.tester->widget<kit::ui::material::TextField>(
        kit::ui::find::byKey("invitation-token-field"));
    ASSERT_NE(field, nullptr);
    // Accepted input must leave no error text at all, not merely a different one.
    EXPECT_EQ(field->options.decoration.errorText,
              c.opens ? std::nullopt : std::optional<std::string>("Invalid invitation link or code."));
  }
}

// 3000 characters go in and 2048 remain, read from the controller because that is the text open()
// would parse.
TEST(PersonalAccountFirstStepSection, APasteLongerThan2048CharactersIsCut) {
  FirstStepWorld step;
  ASSERT_TRUE(
      step.world.tester->enterText(kit::ui::find::byKey("invitation-token-field"), std::string(3000, 'x')));
  const auto* field =
      step.world.tester->widget<kit::ui::material::TextField>(kit::ui::find::byKey("invitation-token-field"));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->options.controller->text().size(), 2048u);
  // The tools button works regardless of what the invitation field holds.
  ASSERT_TRUE(step.world.tap("open-talvaris-tools"));
  EXPECT_EQ(step.toolsOpened, 1);
}

struct OnboardingWorld {
  PersonalAccountTestWorld world{{}};
  int found = 0;
  // Call it after the tables or failures are set, so that the page's first read already meets
  // them.
  void show() {
    world.show(make<AccountOnboardingPage>([this] { ++found; }));
  }
};

// Two worlds in turn: no application, then one. The inner block destroys the first world before
// the second is built.
TEST(AccountOnboardingPage, ShowsThePersonsLastApplicationOrItsAbsence) {
  {
    OnboardingWorld onboarding;
    onboarding.world.backend->setTable("service_company_recruitment_applications", kit::Json::array());
    onboarding.show();
    EXPECT_TRUE(onboarding.world.shows("You have no previous application."));
    EXPECT_TRUE(onboarding.world.has("onboarding-find-system"));
    EXPECT_TRUE(onboarding.world.has("onboarding-refresh"));
    // Finding a system is offered even without an application, and the tap must reach the page's
    // callback exactly once.
    ASSERT_TRUE(onboarding.world.tap("onboarding-find-system"));
    EXPECT_EQ(onboarding.found, 1);
  }
  OnboardingWorld onboarding;
  // A row as the backend would return it; the checks below follow its company name and status to
  // the screen.
  onboarding.world.backend->setTable("service_company_recruitment_applications",
                                     kit::Json::array({kit::Json{{"id", "a1"},
                                                                 {"company_name", "Warsztat Nowak"},
                                                                 {"contact_name", "Ala Nowak"},
                                                                 {"contact_email", "p1@example.com"},
                                                                 {"status", "needs_information"},
                                                                 {"owner_note", ""},
                                                                 {"service_company_id", nullptr},
                                                                 {"assigned_program_id", nullptr},
                                                                 {"created_at", "2026-11-02T10:00:00Z"}}}));
  onboarding.show();
  EXPECT_TRUE(onboarding.world.shows("Warsztat Nowak"));
  // The stored status needs_information must appear as readable text, not as the raw value.
  EXPECT_TRUE(onboarding.world.shows("Status: More information needed"));
  EXPECT_FALSE(onboarding.world.has("onboarding-owner-note"));
}

TEST(AccountOnboardingPage, AFailedReadOffersARetry) {
  OnboardingWorld onboarding;
  // Injected before show(), so the page's read of the applications table is answered with a 500.
  onboarding.world.backend->inject("GET", "/rest/v1/service_company_recruitment_applications",
                                   kit::backend::testing::InjectedFailure::httpStatus(500));
  onboarding.show();
  // A failed read has its own message and must offer a retry.
  EXPECT_TRUE(onboarding.world.shows("Could not load the application."));
  EXPECT_TRUE(onboarding.world.has("onboarding-retry"));
}

}  // namespace
}  // namespace talvaris::personal_account
