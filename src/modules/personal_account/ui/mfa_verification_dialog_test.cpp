// The second-factor dialog, headless, over a scripted gateway.
#include "src/modules/personal_account/ui/mfa_verification_dialog.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/ui/builder.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/media_query.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/identity/identity_mfa_gateway.h"
#include "src/identity/session_state_providers.h"

namespace talvaris::personal_account {
namespace {

namespace find = kit::ui::find;
using kit::ui::make;

// Drives the dialog through a real widget tree with a gateway whose answers the test decides. The
// fixture puts the scripted gateway behind the provider, opens the dialog from a button and keeps
// the future it returns. A test therefore sets the gateway's factors before open(), while refuse
// may be switched between attempts. The checks cover what is on screen, what reached the gateway
// and the value the dialog closed with.
class ScriptedMfaGateway final : public IdentityMfaGateway {
 public:
  std::vector<IdentityMfaFactor> list;
  // Factor id and code of each verify() call, including calls that are refused or held.
  std::vector<std::pair<std::string, std::string>> verified;
  bool refuse = false;
  // When set, verify() returns this completer's future, so the request stays pending until the
  // test completes it.
  std::optional<kit::Completer<void>> held;
  kit::Future<std::vector<IdentityMfaFactor>> factors() override {
    return kit::Future<std::vector<IdentityMfaFactor>>::ready(list);
  }
  kit::Future<IdentityMfaEnrollment> enroll() override {
    list.push_back({MfaFactorId::require("new-factor"), "Talvaris"});
    return kit::Future<IdentityMfaEnrollment>::ready(
        IdentityMfaEnrollment{MfaFactorId::require("new-factor"), "JBSWY3DPEHPK3PXP"});
  }
  kit::Future<void> verify(MfaFactorId factorId, std::string code) override {
    // Recorded before the outcome is chosen, so an empty list proves that no request was made.
    verified.emplace_back(factorId.value(), code);
    // A held answer takes precedence over refuse.
    if (held) return held->future();
    if (refuse)
      return kit::Future<void>::failed(
          std::make_exception_ptr(std::runtime_error("MFA verification refused")));
    return kit::Future<void>::ready();
  }
};

class MfaDialogFixture : public ::testing::Test {
 protected:
  std::shared_ptr<ScriptedMfaGateway> gateway = std::make_shared<ScriptedMfaGateway>();
  std::optional<kit::Future<bool>> result;
  // Declared last and so destroyed first, while the gateway and the result that its widgets'
  // callbacks refer to still exist.
  std::optional<kit::ui::WidgetTester> tester;

  kit::ui::WidgetTester& open() {
    tester.emplace(kit::ui::WidgetTester::Options{.surfaceSize = {1024, 768},
                                                  .overrides = {identityMfaGatewayProvider.overrideWithValue(
                                                      std::shared_ptr<IdentityMfaGateway>(gateway))}});
    tester->pumpWidget(make<kit::ui::LocaleScope>(
        "en", make<kit::ui::material::MaterialApp>(kit::ui::material::MaterialAppOptions{
                  .home = [this](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
                    // The Builder supplies a context from inside the MaterialApp for opening the
                    // dialog.
                    return make<kit::ui::Builder>(
                        [this](kit::ui::BuildContext& context) -> kit::ui::WidgetPtr {
                          return make<kit::ui::material::TextButton>(
                              "open", kit::ui::material::ButtonOptions{.onPressed = [this, &context] {
                                result = verifyIdentityMfa(context);
                              }});
                        });
                  }})));
    tester->pumpAndSettle();
    tester->tap(find::text("open"));
    tester->pumpAndSettle();
    return *tester;
  }
  // A failed ASSERT here leaves only this helper; the calling test carries on.
  void enterCode(const std::string& code) {
    ASSERT_TRUE(tester->enterText(find::byKey("mfa-code"), code));
    ASSERT_TRUE(tester->tap(find::byKey("mfa-verify")));
    tester->pumpAndSettle();
  }
};

TEST_F(MfaDialogFixture, BadCodesFailWithoutARequestAndAGoodOneCloses) {
  gateway->list = {{MfaFactorId::require("f1"), "Telefon"}, {MfaFactorId::require("f2"), "Tablet"}};
  auto& t = open();
  EXPECT_TRUE(t.exists(find::byKey("mfa-factor")));
  // One code is a digit short and the other has six characters with a letter among them, so length
  // and content are both tested.
  for (const char* bad : {"12345", "12a456"}) {
    SCOPED_TRACE(bad);
    enterCode(bad);
    EXPECT_TRUE(t.exists(find::text("Verification failed. Check the code and try again.")));
  }
  EXPECT_TRUE(gateway->verified.empty());
  gateway->refuse = true;
  enterCode("123456");
  // The refused call must have cleared busy_, or the next attempt could not be sent.
  EXPECT_TRUE(t.exists(find::byKey("mfa-code")));  // refused: still open and usable
  gateway->refuse = false;
  enterCode("654321");
  // Two requests are expected, the refused 123456 and the accepted 654321; the malformed codes add
  // none. The id is f1 because the first factor is selected without touching the dropdown.
  ASSERT_EQ(gateway->verified.size(), 2u);
  EXPECT_EQ(gateway->verified.back(), (std::pair<std::string, std::string>{"f1", "654321"}));
  ASSERT_TRUE(result && result->isReady());
  EXPECT_TRUE(result->value());
}

// The gateway's list starts empty, so the dialog offers enrolment. The code field then shows
// because enrolling also selects the new factor.
TEST_F(MfaDialogFixture, WithoutAFactorTheSetupKeyAndCodeFieldShow) {
  auto& t = open();
  ASSERT_TRUE(t.tap(find::byKey("mfa-enroll")));
  t.pumpAndSettle();
  EXPECT_TRUE(t.exists(find::text("JBSWY3DPEHPK3PXP")));
  EXPECT_TRUE(t.exists(find::byKey("mfa-code")));
}

TEST_F(MfaDialogFixture, AnEpochChangeClosesWithFalseAndALateAnswerIsDropped) {
  gateway->list = {{MfaFactorId::require("f1"), "Telefon"}};
  // Holding the answer keeps verifyCode() suspended while the epoch changes.
  gateway->held.emplace();
  auto late = *gateway->held;
  auto& t = open();
  enterCode("123456");
  // The move makes build() schedule the close, which pops false although the verification is still
  // pending.
  t.container().read(sessionAuthEpochProvider.notifier())->setState(3);
  t.pumpAndSettle();
  ASSERT_TRUE(result && result->isReady());
  EXPECT_FALSE(result->value());
  EXPECT_FALSE(t.exists(find::byKey("mfa-code")));
  // The answer arrives after the close: verifyCode() resumes, finds current() false and stops
  // before any setState or pop. Settling without an error is the whole check.
  late.complete();
  t.pumpAndSettle();
}

}  // namespace
}  // namespace talvaris::personal_account
