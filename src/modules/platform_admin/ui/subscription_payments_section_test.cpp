// The payment orders section, headless over a scripted command gateway: nothing read before the second
// factor, the buttons of each method and status, what each button sends, the refund question, the
// transfer settings dialog, the error line that keeps the data, and results dropped after a new session
// or acting context.
#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/os/testing/fake_url_launcher.h"
#include "src/app/acting_context_coordinator.h"
#include "src/commerce/commerce_command_gateway.h"
#include "src/core/platform_port_providers.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/platform_admin/data/subscription_payments_ports.h"
#include "src/modules/platform_admin/testing/platform_admin_screen_world.h"
#include "src/modules/platform_admin/ui/recruitment_applications_section.h"
#include "src/modules/platform_admin/ui/subscription_payments_section.h"

namespace talvaris::platform_admin {
namespace {

using kit::Json;
using kit::ui::make;
using testing::PlatformAdminScreenWorld;

// Drives the payments section through taps and typed text, and checks both the screen and the
// commands that reached the gateway. order() and ledger() build the JSON reply, ScriptedGateway
// records the commands and answers them, and PaymentsScreen binds gateway, launcher and second
// factor into a screen world. Most tests call verify() first, since the order buttons exist only
// after a good read, and then change fields such as `failing`, `hold` or `read` to shape the next
// reply. In those tests sent[0] is the read made by verify() and sent[1] the command that
// followed.
Json order(const char* id, const char* method, const char* status,
           std::initializer_list<std::pair<const char*, Json>> extra = {}) {
  kit::JsonObjectBuilder row(Json{{"id", id},
                                  {"order_number", std::string("ZAM/") + id},
                                  {"service_company_id", "sc-1"},
                                  {"created_at", "2026-01-05T08:00:00Z"},
                                  {"status", status},
                                  {"payment_method", method},
                                  {"commerce_revision", 4},
                                  {"currency", "PLN"},
                                  {"gross_total", Json::parse("306.27")},
                                  {"plan_name_snapshot", "Profesjonalny"}});
  for (const auto& [key, value] : extra) row.set(key, value);
  return row.build();
}

// The order ids name the cases. "proof" has a stored proof and "approved" a null path; "resolve"
// and "card" both wait for resolution, one paid by transfer and one with provider payments. Those
// payments use EUR and JPY beside the order's PLN, so amounts with and without decimals are both
// shown. The settings have revision 6 and the orders 4, so a command that sent the wrong one would
// be noticed.
Json ledger() {
  return Json{
      {"orders",
       Json::array(
           {order("proof", "bank_transfer", "payment_proof_received", {{"proof_storage_path", "p/1.pdf"}}),
            order("await", "bank_transfer", "pending_payment"),
            order("approved", "bank_transfer", "approved", {{"proof_storage_path", nullptr}}),
            order("rejected", "bank_transfer", "rejected"), order("cancelled", "bank_transfer", "cancelled"),
            order("expired", "bank_transfer", "expired"),
            order("resolve", "bank_transfer", "rejected", {{"payment_state", "requires_resolution"}}),
            order("card", "card", "approved",
                  {{"payment_state", "requires_resolution"},
                   {"adjustments", Json::array({Json{{"kind", "discount"}, {"amount_minor", -3063}}})},
                   {"provider_payments", Json::array({Json{{"id", "pay-1"},
                                                           {"amount_minor", 1999},
                                                           {"currency", "EUR"},
                                                           {"state", "applied"}},
                                                      Json{{"id", "pay-2"},
                                                           {"amount_minor", 500},
                                                           {"currency", "JPY"},
                                                           {"state", "requires_resolution"}}})}})})},
      {"settings", Json{{"commerce_revision", 6},
                        {"recipient_name", "Talvaris"},
                        {"bank_account_number", "PL61"},
                        {"bank_name", nullptr},
                        {"payment_due_days", 14}}}};
}

// One recorded call with its arguments as they reached the gateway; `expected` is the revision the
// sender had on its screen.
struct Sent {
  std::string command;
  Json parameters;
  std::string target;
  std::optional<std::int64_t> expected;
};

// A call is recorded before its outcome is chosen, so commands that fail or stay pending are in
// `sent` too. `hold` wins over `failing`, and `failing` over the scripted replies.
struct ScriptedGateway final : CommerceCommandGateway {
  kit::Future<Json> execute(std::string command, Json parameters, std::string target,
                            std::optional<std::int64_t> expected) override {
    sent.push_back({command, parameters, target, expected});
    // The reply stays pending until the test completes the entry in `held`, which lets a test
    // change the session while a command is out.
    if (hold) {
      held.emplace_back();
      return held.back().future();
    }
    if (failing == command) return kit::Future<Json>::failed(std::make_exception_ptr(kit::StateError("no")));
    // `read` is looked up at the call, so a test can replace it between two taps.
    if (command == "payment.read") return kit::Future<Json>::ready(read);
    if (command == "payment.review") return kit::Future<Json>::ready(Json(true));
    if (command == "payment.resolve") return kit::Future<Json>::ready(Json::object());
    if (command == "payment.proof") return kit::Future<Json>::ready(Json{{"url", proofUrl}});
    // payment.settings ends up here, and its null reply counts as success.
    return kit::Future<Json>::ready(Json(nullptr));
  }
  std::vector<std::string> commands() const {
    std::vector<std::string> names;
    for (const Sent& s : sent) names.push_back(s.command);
    return names;
  }
  std::vector<Sent> sent;
  Json read = ledger();
  std::string failing;
  std::string proofUrl = "https://backend.example/storage/v1/object/sign/p/1.pdf";
  bool hold = false;
  std::vector<kit::Completer<Json>> held;
};

// Made before the world, whose container binds them.
struct PaymentsFakes {
  std::shared_ptr<ScriptedGateway> gateway = std::make_shared<ScriptedGateway>();
  std::shared_ptr<kit::testing::FakeUrlLauncher> launcher = std::make_shared<kit::testing::FakeUrlLauncher>();
  // The second factor's answer. `asks` counts the requests, so a test can tell a step that asked
  // and was refused from one that did not ask.
  bool verified = true;
  int asks = 0;
};

struct PaymentsScreen : PaymentsFakes, PlatformAdminScreenWorld {
  explicit PaymentsScreen(std::string locale = "pl")
      : PlatformAdminScreenWorld(
            std::move(locale), {1600, 4000},
            {subscriptionPaymentsGatewayProvider.overrideWithValue(
                 std::static_pointer_cast<CommerceCommandGateway>(gateway)),
             paymentProofStorageHostProvider.overrideWithValue(std::string("backend.example")),
             appUrlLauncherProvider.overrideWithValue(std::static_pointer_cast<kit::UrlLauncher>(launcher)),
             platformCommerceStepUpProvider.overrideWithValue(
                 PlatformCommerceStepUp([this](kit::ui::BuildContext&) {
                   // Runs at each request and reads `verified` then, so flipping the field between
                   // two taps changes the next answer.
                   ++asks;
                   return kit::Future<bool>::ready(verified);
                 }))}) {
    show(make<SubscriptionPaymentsSection>());
  }
  // Leaves the screen with the ledger shown. A failed ASSERT returns from this helper only, so the
  // calling test goes on after it.
  void verify() {
    tap("payments-run");
    ASSERT_TRUE(has("payment-order-proof"));
  }
  // Moves the session epoch on by one, so captures taken before no longer match.
  void newEpoch() {
    auto epoch = container.read(sessionAuthEpochProvider.notifier());
    epoch->setState(epoch->state() + 1);
  }
};

// The factor is first refused and then granted on the same screen, so the empty command list is
// due to the refusal and not to a gateway that was not bound.
TEST(SubscriptionPayments, NothingIsReadBeforeTheSecondFactor) {
  PaymentsScreen world;
  EXPECT_TRUE(world.shows("Dane finansowe i każda zmiana wymagają dodatkowej autoryzacji."));
  EXPECT_TRUE(world.shows("Zweryfikuj"));
  EXPECT_FALSE(world.has("payments-settings"));
  EXPECT_FALSE(world.has("payment-order-proof"));
  world.verified = false;
  ASSERT_TRUE(world.tap("payments-run"));
  EXPECT_EQ(world.asks, 1);
  EXPECT_TRUE(world.gateway->sent.empty()) << "a refused factor sends nothing";
  EXPECT_FALSE(world.has("payments-settings"));
  world.verified = true;
  world.verify();
  // The run button carries no action, so a granted factor leads to a single read.
  EXPECT_EQ(world.gateway->commands(), std::vector<std::string>{"payment.read"});
  EXPECT_EQ(world.gateway->sent[0].target, "ledger");
  // The run button's label goes from verify to retry once a ledger is there.
  EXPECT_TRUE(world.shows("Spróbuj ponownie"));
  EXPECT_TRUE(world.has("payments-settings"));
}

TEST(SubscriptionPayments, EachOrderOffersTheButtonsOfItsMethodAndStatus) {
  PaymentsScreen world;
  world.verify();
  struct Case {
    const char* order;
    std::vector<std::string> shown;
  };
  // Every order is checked against this full list, so a button too many fails as well as one
  // missing: 8 orders by 6 buttons make 48 checks.
  const std::vector<std::string> all = {"proof",     "review",       "reject",
                                        "reconcile", "refund-pay-1", "refund-pay-2"};
  // "resolve" has the same method and status as "rejected"; its payment state alone brings in the
  // reconcile button.
  const std::vector<Case> cases = {
      {"proof", {"proof", "review", "reject"}},
      {"await", {"reject"}},
      {"approved", {}},
      {"rejected", {}},
      {"cancelled", {}},
      {"expired", {}},
      {"resolve", {"reconcile"}},
      {"card", {"reconcile", "refund-pay-1", "refund-pay-2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    for (const std::string& button : all) {
      const bool expected = std::find(c.shown.begin(), c.shown.end(), button) != c.shown.end();
      EXPECT_EQ(world.has(std::string("payment-order-") + c.order + "-" + button), expected) << button;
    }
  }
  EXPECT_TRUE(world.shows("ZAM/proof · Profesjonalny"));
  EXPECT_TRUE(world.shows("306.27 PLN · bank_transfer · Dowód przelewu otrzymany"));
  // "expired" has no wording of its own, so textOrKey gives back the code.
  EXPECT_TRUE(world.shows("306.27 PLN · bank_transfer · expired"));
  EXPECT_TRUE(world.shows("discount · -30.63")) << "minor units with the order's currency digits";
  // 1999 minor units of EUR read 19.99, while JPY has no decimals and 500 stays 500.
  EXPECT_TRUE(world.shows("Zleć pełny zwrot · 19.99 EUR · Dostęp zastosowany"));
  EXPECT_TRUE(world.shows("Zleć pełny zwrot · 500 JPY · Wymaga uzgodnienia"));
  EXPECT_TRUE(
      world.shows("Płatność potwierdzona; dostęp wymaga uzgodnienia przez Talvaris. Nie płać ponownie."));
}

TEST(SubscriptionPayments, StatusWordsFollowTheLanguageAndExpiredStaysAsItIs) {
  for (const auto& [locale, word] : std::vector<std::pair<std::string, std::string>>{
           {"pl", "Oczekiwanie na płatność"}, {"en", "Awaiting payment"}, {"de", "Zahlung ausstehend"}}) {
    SCOPED_TRACE(locale);
    // A new screen for each language, because the locale is fixed in the constructor.
    PaymentsScreen world(locale);
    world.verify();
    EXPECT_TRUE(world.shows("306.27 PLN · bank_transfer · " + word));
    EXPECT_TRUE(world.shows("306.27 PLN · bank_transfer · expired"));
  }
}

TEST(SubscriptionPayments, EveryButtonAsksAgainSendsItsCommandAndReadsAnew) {
  struct Case {
    const char* button;
    const char* command;
    const char* target;
    Json parameters;
  };
  // The first two cases are the two decisions of one command: the review button sends "approved"
  // and the reject button "rejected".
  const std::vector<Case> cases = {
      {"payment-order-proof-review", "payment.review", "proof",
       Json{{"order_id_input", "proof"}, {"decision_input", "approved"}, {"owner_note_input", nullptr}}},
      {"payment-order-await-reject", "payment.review", "await",
       Json{{"order_id_input", "await"}, {"decision_input", "rejected"}, {"owner_note_input", nullptr}}},
      {"payment-order-card-reconcile", "payment.resolve", "card", Json{{"order_id_input", "card"}}},
      {"payment-order-proof-proof", "payment.proof", "proof", Json{{"order_id_input", "proof"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    PaymentsScreen world;
    world.verify();
    ASSERT_TRUE(world.tap(c.button));
    // One request came from verify() and one from the button, so the first verification is not
    // reused for the action.
    EXPECT_EQ(world.asks, 2);
    // The action sits between two reads: the one by verify() and the refresh that follows a
    // successful action.
    EXPECT_EQ(world.gateway->commands(),
              (std::vector<std::string>{"payment.read", c.command, "payment.read"}));
    EXPECT_EQ(world.gateway->sent[1].parameters, c.parameters);
    EXPECT_EQ(world.gateway->sent[1].target, c.target);
    // 4 is the commerce_revision that order() gives to each row.
    EXPECT_EQ(world.gateway->sent[1].expected, std::optional<std::int64_t>(4));
    EXPECT_FALSE(world.has("payments-error"));
  }
}

TEST(SubscriptionPayments, AProofIsOpenedOnlyFromTheStorageHost) {
  struct Case {
    const char* url;
    bool opened;
  };
  // Host letters may differ in case. The refused addresses each differ in one respect: another
  // host, the right name as the beginning of a longer one, the right name as user info before "@"
  // with evil.com as the real host, an explicit port, and http in place of https.
  const std::vector<Case> cases = {
      {"https://backend.example/storage/v1/object/sign/p/1.pdf", true},
      {"https://BACKEND.example/storage/p.pdf", true},
      {"https://files.example.com/p.pdf", false},
      {"https://backend.example.evil.com/p.pdf", false},
      {"https://backend.example@evil.com/p.pdf", false},
      {"https://backend.example:8443/p.pdf", false},
      {"http://backend.example/p.pdf", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    PaymentsScreen world;
    world.verify();
    // Changed after the ledger is shown, which is early enough because the address is fetched at
    // the tap.
    world.gateway->proofUrl = c.url;
    ASSERT_TRUE(world.tap("payment-order-proof-proof"));
    EXPECT_EQ(world.launcher->launched().size(), c.opened ? 1u : 0u);
    // A refused address is a failed run, so a case shows either a launch or the error line, not
    // both.
    EXPECT_EQ(world.has("payments-error"), !c.opened);
    if (!c.opened) EXPECT_TRUE(world.shows("Operacja nie powiodła się. Odśwież dane i spróbuj ponownie."));
  }
}

TEST(SubscriptionPayments, ARefundIsAskedFirstAndAFailureKeepsTheData) {
  PaymentsScreen world;
  world.verify();
  // pay-2 is the second payment of its order, so a dialog or a command that took the first one
  // would be noticed.
  ASSERT_TRUE(world.tap("payment-order-card-refund-pay-2"));
  EXPECT_TRUE(world.showsPart("500 JPY · Wymaga uzgodnienia · Zwrot zostanie zlecony"))
      << "the chosen payment's own amount, currency and state";
  ASSERT_TRUE(world.tap("app-confirm-dialog-cancel"));
  EXPECT_EQ(world.asks, 1) << "cancelling asks no factor";
  EXPECT_EQ(world.gateway->sent.size(), 1u);

  // The name matches this one command, so a ledger read after the failed refund would be answered
  // and recorded if the section made one.
  world.gateway->failing = "payment.refund";
  ASSERT_TRUE(world.tap("payment-order-card-refund-pay-2"));
  ASSERT_TRUE(world.tap("app-confirm-dialog-confirm"));
  EXPECT_EQ(world.asks, 2);
  ASSERT_EQ(world.gateway->commands(), (std::vector<std::string>{"payment.read", "payment.refund"}))
      << "a failed action is not followed by a read";
  EXPECT_EQ(world.gateway->sent[1].parameters,
            (Json{{"order_id_input", "card"}, {"payment_id_input", "pay-2"}}));
  EXPECT_TRUE(world.has("payments-error"));
  EXPECT_TRUE(world.has("payment-order-card")) << "the data shown before stays";

  world.gateway->failing.clear();
  // The run button sends no action, so recovery is a plain read and the refund is not repeated.
  ASSERT_TRUE(world.tap("payments-run"));
  EXPECT_FALSE(world.has("payments-error")) << "the next good read clears the line";
}

// A reply that cannot be read counts as a failure as a whole: one bad row or field is enough, and
// the earlier ledger stays in place instead of being mixed with the new one.
TEST(SubscriptionPayments, ABrokenReplyShowsTheErrorAndKeepsWhatWasShown) {
  // Text in the place of a number is refused even when it reads as one, such as "12" or "7".
  const std::vector<std::pair<const char*, Json>> cases = {
      {"orders not a list", Json{{"orders", Json::object()}}},
      {"an unreadable order", Json{{"orders", Json::array({Json{{"id", "x"}}})}}},
      {"a payment amount as text",
       Json{{"orders",
             Json::array({order("p", "card", "approved",
                                {{"provider_payments", Json::array({Json{{"id", "pay"},
                                                                         {"amount_minor", "12"},
                                                                         {"currency", "PLN"},
                                                                         {"state", "applied"}}})}})})}}},
      {"due days as text", Json{{"orders", Json::array()}, {"settings", Json{{"payment_due_days", "7"}}}}},
      {"a revision as text", Json{{"orders", Json::array()}, {"settings", Json{{"commerce_revision", "2"}}}}},
  };
  for (const auto& [name, reply] : cases) {
    SCOPED_TRACE(name);
    PaymentsScreen world;
    world.verify();
    // Replaced only after a good first read, so there are orders on the screen that the failure
    // must leave there.
    world.gateway->read = reply;
    ASSERT_TRUE(world.tap("payments-run"));
    EXPECT_TRUE(world.has("payments-error"));
    EXPECT_TRUE(world.has("payment-order-proof"));
  }
}

TEST(SubscriptionPayments, TheSettingsDialogSavesOnlyAWholeNumberOfDaysAboveZero) {
  PaymentsScreen world;
  world.verify();
  ASSERT_TRUE(world.tap("payments-settings"));
  EXPECT_EQ(world.asks, 1) << "the dialog opens without a factor";
  // Four refused values typed into the same open dialog: zero, a negative number, letters and no
  // text.
  for (const char* days : {"0", "-3", "abc", ""}) {
    SCOPED_TRACE(days);
    ASSERT_TRUE(world.type("payment-settings-days", days));
    ASSERT_TRUE(world.tap("payment-settings-save"));
    EXPECT_TRUE(world.has("payment-settings-save")) << "the dialog stays";
  }
  // The spaces around the name are trimmed on saving. The ledger's bank_name is null, so this
  // field started out empty.
  ASSERT_TRUE(world.type("payment-settings-bank", "  Bank Demo "));
  ASSERT_TRUE(world.type("payment-settings-days", "14"));
  ASSERT_TRUE(world.tap("payment-settings-save"));
  EXPECT_FALSE(world.has("payment-settings-save"));
  // The second request comes with the save, after the dialog has closed; the refused presses
  // before it asked for nothing.
  EXPECT_EQ(world.asks, 2);
  ASSERT_EQ(world.gateway->commands(),
            (std::vector<std::string>{"payment.read", "payment.settings", "payment.read"}));
  const Sent& saved = world.gateway->sent[1];
  EXPECT_EQ(saved.target, "transfer");
  EXPECT_EQ(saved.expected, std::optional<std::int64_t>(6)) << "the settings' revision";
  // Recipient and account were not touched, so they go back as the ledger gave them.
  EXPECT_EQ(saved.parameters, (Json{{"recipient_name_input", "Talvaris"},
                                    {"bank_account_number_input", "PL61"},
                                    {"bank_name_input", "Bank Demo"},
                                    {"payment_due_days_input", 14}}));
}

TEST(SubscriptionPayments, WithoutSettingsTheDialogDoesNotOpen) {
  PaymentsScreen world;
  world.gateway->read = Json{{"orders", Json::array()}, {"settings", nullptr}};
  // The button is tapped directly, because verify() expects an order on the screen and this ledger
  // has none.
  world.tap("payments-run");
  // The button depends on a ledger having been read, not on its settings; the press then returns
  // before a dialog is made.
  ASSERT_TRUE(world.has("payments-settings"));
  ASSERT_TRUE(world.tap("payments-settings"));
  EXPECT_FALSE(world.has("payment-settings-save"));
}

// A capture can go stale in two ways while a command is out: the session epoch moves on, or the
// acting context is switched within the same session.
TEST(SubscriptionPayments, ANewSessionOrActingContextDropsTheResult) {
  for (const bool session : {true, false}) {
    SCOPED_TRACE(session ? "session" : "acting context");
    PaymentsScreen world;
    world.verify();
    // Set after verify(), so its read is answered and just the review stays pending.
    world.gateway->hold = true;
    ASSERT_TRUE(world.tap("payment-order-await-reject"));
    EXPECT_TRUE(world.shows("Przetwarzanie…"));
    if (session) {
      world.newEpoch();
    } else {
      world.container.read(actingContextCoordinatorProvider)->selectPersonalAccount(ProfileId::require("p1"));
    }
    // The reply is an error because a failure that was kept would show the error line; its absence
    // below proves that the result was dropped.
    world.gateway->held.back().completeError(std::make_exception_ptr(kit::StateError("late")));
    world.settle();
    EXPECT_FALSE(world.has("payments-error")) << "no message for a dropped result";
    EXPECT_TRUE(world.shows("Spróbuj ponownie")) << "busy is cleared";
    // The failed review is not followed by a read, so the list stays at two commands.
    EXPECT_EQ(world.gateway->commands(), (std::vector<std::string>{"payment.read", "payment.review"}));
  }
}

}  // namespace
}  // namespace talvaris::platform_admin
