// The account settings sections, headless: the field rules, the name section's rebinding (a late save of
// another person is dropped), the password and e-mail changes, and the language chosen on this device only.
#include "src/modules/personal_account/ui/personal_account_sections.h"

#include <gtest/gtest.h>

#include "kit/backend/auth_client.h"
#include "kit/backend/client.h"
#include "kit/json/document.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/testing/material_tester.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text_editing.h"
#include "src/core/backend_client_provider.h"
#include "src/identity/account_settings_repository.h"
#include "src/modules/organization_settings/ui/service_company_settings_controller.h"
#include "src/modules/personal_account/testing/personal_account_test_world.h"
#include "src/workspace/authenticated_session_home.h"

namespace talvaris::personal_account {
namespace {

using kit::backend::testing::InjectedFailure;
using kit::ui::make;

// The values below sit on the edges of the rules. A name of spaces counts as blank while " Ala "
// passes with its surrounding spaces, and a repeated password has to match exactly.
TEST(PersonalAccountFieldRules, RefuseWhatTheFormsMustNotSend) {
  struct Case {
    const char* name;
    std::optional<std::string> problem;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"blank name", personalRequiredNameProblem("   "), "requiredField"},
      {"name", personalRequiredNameProblem(" Ala "), std::nullopt},
      {"7 characters", personalNewPasswordProblem("abcdefg"), "passwordTooShort"},
      {"8 characters", personalNewPasswordProblem("abcdefgh"), std::nullopt},
      {"8 characters of another script", personalNewPasswordProblem("zażółćgę"), std::nullopt},
      {"repeat differs", personalRepeatedPasswordProblem("abcdefgh", "abcdefgi"), "passwordMismatch"},
      {"no at sign", personalNewEmailProblem("ala.example.com", "ala@example.com"),
       "Podaj poprawny adres e-mail."},
      {"same address in other case", personalNewEmailProblem(" ALA@Example.com ", "ala@example.com"),
       "differentEmail"},
      {"another address", personalNewEmailProblem("ola@example.com", "ala@example.com"), std::nullopt},
  };
  for (const Case& c : cases) {
    // Puts the case name into a failure message; EXPECT_EQ then lets the remaining cases run.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.problem, c.expected);
  }
}

AppUser person(const std::string& id, const std::string& first, const std::string& last) {
  return AppUser{
      .id = ProfileId::require(id), .firstName = first, .lastName = last, .email = id + "@example.com"};
}

// The sections over the world's client, signed in at the fake backend as p1; the identity user update is
// recorded and answered by `updateResult`.
struct SectionsWorld : PersonalAccountTestWorld {
  // Filled before the answer is given, so an update that fails is listed too.
  std::vector<kit::backend::UserAttributes> updates;
  // Looked up at each call, so a test may replace it any time before the tap that sends the
  // update. The default succeeds at once.
  std::function<kit::Future<void>()> updateResult = [] { return kit::Future<void>::ready(); };

  // `this` goes to the base before `updates` and `updateResult` are constructed. That works
  // because the override only stores the pointer; the callback that uses these members must not
  // run until construction is over.
  SectionsWorld() : PersonalAccountTestWorld({}, {repositoryOverride(this)}) {
    backend->addUserWithId("p1", "p1@example.com", "first-password");
    auto signedIn = client->auth().signInWithPassword("p1@example.com", "first-password");
    // Signing in is asynchronous: the loop has to run before the result is read on the next line.
    tester->loop().runUntilIdle();
    (void)signedIn.value();
    // Name saves succeed by default; a test that needs another outcome injects it over this
    // handler.
    backend->onRpc("update_my_profile_name",
                   [](const kit::Json&, const auto&) { return kit::Json(nullptr); });
  }
  // Static because it is called for the base's constructor argument, when there is no finished
  // SectionsWorld yet.
  static kit::Override repositoryOverride(SectionsWorld* world) {
    return organization_settings::accountSettingsRepositoryProvider.overrideWith([world](kit::Ref& ref) {
      return std::make_shared<const AccountSettingsRepository>(
          ref.watch(backendClientProvider),
          [world](const kit::backend::UserAttributes& attributes, std::optional<std::string>) {
            // Record first, answer second: the failure test counts one update although its future
            // fails.
            world->updates.push_back(attributes);
            return world->updateResult();
          },
          std::optional<std::string>("https://app.talvaris.test"));
    });
  }
  // Calling this again with the same section type rebinds the shown section instead of starting
  // afresh, which the tests for a changed person or profile depend on.
  void showSection(kit::ui::WidgetPtr section) {
    show(make<kit::ui::material::Scaffold>(kit::ui::material::ScaffoldOptions{
        .body = make<kit::ui::SingleChildScrollView>(std::move(section))}));
  }
  std::string field(const std::string& key) {
    const auto* field = tester->widget<kit::ui::material::TextFormField>(kit::ui::find::byKey(key));
    return field && field->options.field.controller ? field->options.field.controller->text() : "<none>";
  }
  // A failed ASSERT here leaves only this helper, before settle(); the calling test carries on.
  void type(const std::string& key, const std::string& text) {
    ASSERT_TRUE(tester->enterText(kit::ui::find::byKey(key), text));
    settle();
  }
};

TEST(PersonalAccountSettingsSection, ALateSaveForAnotherPersonIsDropped) {
  SectionsWorld world;
  world.showSection(make<PersonalAccountSettingsSection>(person("p1", "Ala", "Nowak"), "Moje konto"));
  world.type("personal-account-first-name", "Alicja");
  // Holds the save open: the request stays pending until releasePending(), which leaves time to
  // show another person in between.
  world.backend->inject("POST", "/rest/v1/rpc/update_my_profile_name", InjectedFailure::timeout());
  ASSERT_TRUE(world.tap("personal-account-save"));
  EXPECT_EQ(world.backend->pendingCount(), 1u);

  // The id changes from p1 to p2, so the typed "Alicja" must give way to the new person's names.
  world.showSection(make<PersonalAccountSettingsSection>(person("p2", "Ola", "Kowal"), "Moje konto"));
  EXPECT_EQ(world.field("personal-account-first-name"), "Ola");
  EXPECT_EQ(world.field("personal-account-last-name"), "Kowal");
  world.backend->releasePending();  // the old save now succeeds, too late
  world.settle();
  EXPECT_FALSE(world.has("personal-account-confirmed"));
  EXPECT_FALSE(world.shows("Account details saved."));
}

TEST(PersonalAccountSettingsSection, ANameSaveIsConfirmedAndBlankNamesAreRefused) {
  SectionsWorld world;
  world.showSection(make<PersonalAccountSettingsSection>(person("p1", "Ala", "Nowak"), "Moje konto"));
  world.type("personal-account-last-name", "   ");
  ASSERT_TRUE(world.tap("personal-account-save"));
  EXPECT_TRUE(world.shows("This field is required."));
  // The refusal happens in the form, before any request. The single call counted further down is
  // therefore the valid save.
  EXPECT_TRUE(world.backend->callsTo("POST", "/rest/v1/rpc/update_my_profile_name").empty());

  world.type("personal-account-last-name", " Nowak-Kowal ");
  ASSERT_TRUE(world.tap("personal-account-save"));
  // The body is read to show that the name is trimmed before sending: " Nowak-Kowal " goes out as
  // "Nowak-Kowal".
  const auto calls = world.backend->callsTo("POST", "/rest/v1/rpc/update_my_profile_name");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(kit::json::parseStrict(calls[0].body, "rpc body")["last_name_input"].asString(), "Nowak-Kowal");
  EXPECT_TRUE(world.has("personal-account-confirmed"));
}

TEST(PersonalAccountSettingsSection, AProfileUpdateReplacesOnlyUntouchedFields) {
  // Each round gets its own world, so text typed in one cannot reach the other.
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed" : "untouched");
    SectionsWorld world;
    world.showSection(make<PersonalAccountSettingsSection>(person("p1", "Ala", "Nowak"), "Moje konto"));
    if (typed) world.type("personal-account-first-name", "Alicja");
    // Same id, new first name: an update of the same person, not a switch. Typed text survives
    // this, unlike the change from p1 to p2.
    world.showSection(make<PersonalAccountSettingsSection>(person("p1", "Alina", "Nowak"), "Moje konto"));
    EXPECT_EQ(world.field("personal-account-first-name"), typed ? "Alicja" : "Alina");
  }
}

TEST(PersonalAccountSecuritySection, APasswordOfEightCharactersIsChangedSevenAreRefused) {
  SectionsWorld world;
  world.showSection(make<PersonalAccountSecuritySection>(person("p1", "Ala", "Nowak")));
  world.type("personal-account-new-password", "abcdefg");
  // Both fields hold the same seven characters, so only the length rule can refuse them.
  world.type("personal-account-repeat-password", "abcdefg");
  ASSERT_TRUE(world.tap("personal-account-change-password"));
  EXPECT_TRUE(world.shows("Password must have at least 8 characters."));
  EXPECT_TRUE(world.updates.empty());

  world.type("personal-account-new-password", "abcdefgh");
  world.type("personal-account-repeat-password", "abcdefgh");
  ASSERT_TRUE(world.tap("personal-account-change-password"));
  ASSERT_EQ(world.updates.size(), 1u);
  EXPECT_EQ(world.updates[0].password, std::optional<std::string>("abcdefgh"));
  EXPECT_TRUE(world.shows("Password changed."));
  // The field is emptied after a successful change, so the new password does not stay in the form.
  EXPECT_EQ(world.field("personal-account-new-password"), "");
}

TEST(PersonalAccountSecuritySection,
     TheCurrentAddressInOtherCaseIsRefusedAndAFailureShowsOnlyTheGenericText) {
  SectionsWorld world;
  // The exception carries a recognisable text, so the last check can prove that it never reaches
  // the screen.
  world.updateResult = [] {
    return kit::Future<void>::failed(std::make_exception_ptr(kit::StateError("secret backend detail")));
  };
  world.showSection(make<PersonalAccountSecuritySection>(person("p1", "Ala", "Nowak")));
  world.type("personal-account-new-email", "P1@EXAMPLE.com");
  ASSERT_TRUE(world.tap("personal-account-change-email"));
  EXPECT_TRUE(world.shows("Enter a different address from the current one."));
  EXPECT_TRUE(world.updates.empty());

  world.type("personal-account-new-email", "ola@example.com");
  ASSERT_TRUE(world.tap("personal-account-change-email"));
  ASSERT_EQ(world.updates.size(), 1u);
  EXPECT_TRUE(world.shows("The operation failed. Refresh the data and try again."));
  EXPECT_FALSE(world.tester->exists(kit::ui::find::textContaining("secret backend detail")));
}

TEST(PersonalAccountAppearanceSection, ALanguageTheAccountCannotStoreIsKeptOnThisDevice) {
  SectionsWorld world;
  world.showSection(make<PersonalAccountAppearanceSection>());
  // Injected after the section is shown and before the choice, so that storing the language fails.
  world.backend->inject("*", "/rest/v1/user_preferences", InjectedFailure::httpStatus(500), 5);
  ASSERT_TRUE(kit::ui::material::selectDropdownItem(*world.tester, kit::ui::find::byKey("personal-language"),
                                                    "Deutsch"));
  world.settle();
  // Either wording is accepted, as the message may appear in the newly chosen language or in
  // English.
  EXPECT_TRUE(
      world.tester->exists(kit::ui::find::textContaining("Die Sprache ist auf diesem Gerät ausgewählt.")) ||
      world.tester->exists(kit::ui::find::textContaining("The language is selected on this device.")));
  // The choice has to hold in the settings controller even though the account did not store it.
  EXPECT_EQ(
      world.container.read(organization_settings::serviceCompanySettingsControllerProvider).locale.value(),
      SupportedAppLocale::german);
}

// The signed-in frames follow the settings' theme (TalvarisSessionHome); the section sets it.
TEST(PersonalAccountAppearanceSection, TheChosenThemeIsTheSettingsTheme) {
  SectionsWorld world;
  world.backend->setTable("user_preferences", kit::Json::array(), {"profile_id"});
  world.showSection(make<PersonalAccountAppearanceSection>());
  EXPECT_EQ(world.container.read(organization_settings::serviceCompanySettingsControllerProvider).themeMode,
            AccountThemeMode::system);
  // The order matters: the mode starts as system, so "System" comes last and each tap has to
  // change the value left by the one before.
  const struct {
    const char* segment;
    AccountThemeMode mode;
  } cases[] = {{"Dark", AccountThemeMode::dark},
               {"Light", AccountThemeMode::light},
               {"System", AccountThemeMode::system}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.segment);
    ASSERT_TRUE(world.tester->tap(kit::ui::find::text(c.segment)));
    world.settle();
    EXPECT_EQ(world.container.read(organization_settings::serviceCompanySettingsControllerProvider).themeMode,
              c.mode);
  }
}

}  // namespace
}  // namespace talvaris::personal_account
