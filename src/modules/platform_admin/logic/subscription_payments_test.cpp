// The payment ledger's strict read (settings types, exact totals, minor amounts with their currency's
// digits), the due days as typed, the proof address check, and an action followed by a read through the
// fault matrix over the six payment commands.
#include "src/modules/platform_admin/logic/subscription_payments.h"

#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/commerce/commerce_command_gateway.h"
#include "src/modules/platform_admin/data/subscription_payments_ports.h"

namespace talvaris::platform_admin {
namespace {

using kit::Json;
using talvaris::testing::FaultOutcome;

// Checks the ledger from its parsing up to a full command and read over a fake backend. The early
// tests call the parsing and checking functions directly, with tables of accepted and refused
// values. The last one registers fake replies, builds the real repository and gateway on them, and
// passes runPaymentAction through the shared fault matrix. A text variable stands for what the
// section shows: it changes after a successful read and must survive a failed one. The row built
// here, one order at revision 3, serves both as a ledger entry and as the order the commands act
// on.
Json orderRow(Json total = Json::parse("306.27")) {
  return Json{{"id", "o-1"},
              {"order_number", "ZAM/1"},
              {"service_company_id", "sc-1"},
              {"created_at", "2026-01-05T08:00:00Z"},
              {"commerce_revision", 3},
              {"gross_total", std::move(total)}};
}

TEST(PaymentSettings, ReadsDefaultsAndRefusesWrongTypes) {
  // An empty map is valid input: the revision falls back to 1, the due days to 7, and the three
  // texts stay absent.
  const SubscriptionPaymentSettings empty = SubscriptionPaymentSettings::fromJson(Json::object());
  EXPECT_EQ(empty.commerceRevision, 1);
  EXPECT_EQ(empty.paymentDueDays, 7);
  EXPECT_FALSE(empty.recipientName || empty.bankAccountNumber || empty.bankName);
  EXPECT_EQ(SubscriptionPaymentSettings::fromJson(Json{{"commerce_revision", 4.7}}).commerceRevision, 4)
      << "any number, truncated";
  // A wrong type is an error, not a reason to use the default. Fractions differ by field: a
  // revision of 4.7 is cut to 4 above, while 7.5 due days are refused here.
  for (const auto& [name, settings] :
       std::vector<std::pair<const char*, Json>>{{"revision as text", Json{{"commerce_revision", "4"}}},
                                                 {"days as text", Json{{"payment_due_days", "7"}}},
                                                 {"days with a fraction", Json{{"payment_due_days", 7.5}}},
                                                 {"recipient as a number", Json{{"recipient_name", 12}}},
                                                 {"no map", Json::array()}}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(SubscriptionPaymentSettings::fromJson(settings), kit::FormatError);
  }
}

TEST(PaymentLedger, TotalsAreExactAndMinorAmountsUseTheirCurrencysDigits) {
  // The total is parsed from JSON text rather than given as a C++ double, so the check that "0.1"
  // comes back covers the digits as they arrive in a reply.
  const PaymentLedger ledger = paymentLedgerOf(Json{{"orders", Json::array({orderRow(Json::parse("0.1"))})}});
  ASSERT_EQ(ledger.orders.size(), 1u);
  EXPECT_EQ(ledger.orders[0].order.grossTotal->toString(), "0.1");
  EXPECT_FALSE(ledger.settings) << "no settings map, no settings";
  struct Case {
    Json minor;
    const char* currency;
    const char* shown;
  };
  // The currency decides how many digits follow the point: two for PLN and EUR, none for JPY,
  // three for KWD, so 12345 becomes "12.345". The amount 5 shows the zero padding ("0.05"), and
  // -3063 shows that the sign stays in front of the whole amount.
  for (const Case& c : std::vector<Case>{{Json(1999), "PLN", "19.99"},
                                         {Json(5), "EUR", "0.05"},
                                         {Json(-3063), "PLN", "-30.63"},
                                         {Json(500), "JPY", "500"},
                                         {Json(12345), "KWD", "12.345"}}) {
    EXPECT_EQ(minorAmountText(c.minor, c.currency), c.shown);
  }
  // Minor amounts must be whole JSON numbers: a fraction and a number sent as text both throw. The
  // currency code is matched with its case, so "pln" throws too.
  EXPECT_THROW(minorAmountText(Json(12.5), "PLN"), kit::FormatError);
  EXPECT_THROW(minorAmountText(Json("12"), "PLN"), kit::FormatError);
  EXPECT_THROW(minorAmountText(Json(12), "pln"), kit::FormatError);
}

TEST(PaymentLedger, TheDueDaysAreAWholeNumberAboveZero) {
  // "0" parses and falls to the lower bound in paymentDueDaysOf. "9999999999" would fit in 64 bits
  // and is above zero, so its refusal has to come from typedWholeNumber.
  for (const char* refused : {"0", "-3", "abc", "", "1.5", "14 days", "+5", "9999999999"}) {
    EXPECT_EQ(paymentDueDaysOf(refused), std::nullopt) << refused;
  }
  EXPECT_EQ(paymentDueDaysOf("14"), 14);
  // Spaces around the number are accepted, while "14 days" above is refused for the text after it.
  EXPECT_EQ(paymentDueDaysOf(" 7 "), 7);
}

TEST(PaymentLedger, AProofAddressMustBeHttpsOnTheStorageHost) {
  // hostOfAddress takes http as well and drops the port. isProofAddressOn is stricter: it wants
  // https and refuses an address that carries a port.
  EXPECT_EQ(hostOfAddress("https://abc.supabase.co"), "abc.supabase.co");
  EXPECT_EQ(hostOfAddress("http://127.0.0.1:54321"), "127.0.0.1");
  struct Case {
    const char* address;
    bool accepted;
  };
  // The refused rows each break one rule: plain http, a longer host that merely starts with the
  // right one, a user part, a port, a space, a backslash before '@', and another scheme. The
  // accepted rows show that case and a missing path do not matter.
  for (const Case& c : std::vector<Case>{{"https://abc.supabase.co/storage/v1/object/sign/p.pdf", true},
                                         {"HTTPS://ABC.supabase.co/p.pdf", true},
                                         {"https://abc.supabase.co", true},
                                         {"http://abc.supabase.co/p.pdf", false},
                                         {"https://abc.supabase.co.evil.com/p.pdf", false},
                                         {"https://user@abc.supabase.co/p.pdf", false},
                                         {"https://abc.supabase.co:444/p.pdf", false},
                                         {"https://abc.supabase.co/p q.pdf", false},
                                         {"https://abc.supabase.co\\@evil.com/", false},
                                         {"javascript:alert(1)", false}}) {
    EXPECT_EQ(isProofAddressOn(c.address, "abc.supabase.co"), c.accepted) << c.address;
  }
  EXPECT_FALSE(isProofAddressOn("https://abc.supabase.co/p.pdf", "")) << "no host configured";
}

// Each command, then the read; what the section would show: the orders read, or its error line.
TEST(PaymentLedger, EveryCommandAndTheReadRunThroughTheFaultMatrix) {
  talvaris::testing::StoreTestWorld world;
  world.fake->onRpc("issue_commerce_step_up_grant", [](const Json&, const auto&) { return Json("g-1"); });
  // All commands share one RPC and are told apart by command_input. The reply shapes differ by
  // command: a ledger with one order for the read, true for the review, an empty map for the
  // resolve and null for the rest.
  world.fake->onRpc("execute_commerce_command", [](const Json& params, const auto&) {
    const std::string command(params["command_input"].asString());
    if (command == "payment.read") return Json{{"orders", Json::array({orderRow()})}};
    if (command == "payment.review") return Json(true);
    if (command == "payment.resolve") return Json::object();
    return Json(nullptr);
  });
  // This function's reply carries the signed address as JSON, on the same host that the address
  // test uses.
  world.fake->onFunction("commerce-financial-action", [](const kit::http::Request&, const auto&) {
    return kit::http::Response{.status = 200,
                               .headers = {{"content-type", "application/json"}},
                               .body = R"({"url":"https://abc.supabase.co/p.pdf"})"};
  });
  auto repository = std::make_shared<const SubscriptionOrderRepository>(
      std::make_shared<SupabaseCommerceCommandGateway>(world.client));
  const SubscriptionOrder order = SubscriptionOrder::fromJson(orderRow());
  std::string shown = "earlier ledger";
  using Action = std::function<kit::Future<void>(std::shared_ptr<const SubscriptionOrderRepository>)>;
  // Turns an action into the call a section would make. A none from runPaymentAction becomes a
  // StoreAnswer, which the matrix can compare, and it is thrown before the assignment, so the
  // earlier text stays. The action is held by value because the returned call outlives this
  // function's parameter.
  const auto run = [&](Action action) {
    return [&, action]() -> kit::Future<void> {
      std::optional<PaymentLedger> read = co_await runPaymentAction(repository, action);
      if (!read) throw talvaris::testing::StoreAnswer("operationFailed");
      shown = std::to_string(read->orders.size()) + " orders";
    };
  };
  // Every command starts with its grant: any fault there fails the action, and the shown ledger stays.
  const auto row = [&](const char* name, Action action) {
    // The rows differ in name and action alone. The faults strike the grant request, whose path is
    // the same for all of them, and a null reply stands for one of the wrong shape.
    return talvaris::testing::StoreFaultRow{
        {.name = name,
         .method = "POST",
         .path = "/rest/v1/rpc/issue_commerce_step_up_grant",
         .foreignReply = Json(nullptr),
         .call = run(std::move(action)),
         .published = [&] { return shown; }},
        talvaris::testing::everyFault(FaultOutcome::answers("operationFailed"), false)};
  };
  using Repo = std::shared_ptr<const SubscriptionOrderRepository>;
  // The "read" row passes an empty action, so runPaymentAction goes straight to the ledger read.
  // The other rows run their command first and fail before that read is reached. The lambdas copy
  // the order, so they do not depend on the local variable.
  talvaris::testing::runStoreFaultMatrix(
      world, {row("read", {}),
              row("review", [order](Repo r) -> kit::Future<void> { co_await r->review(order.id, true, 3); }),
              row("reconcile", [order](Repo r) -> kit::Future<void> { co_await r->reconcile(order.id, 3); }),
              row("refund",
                  [order](Repo r) -> kit::Future<void> {
                    co_await r->refund(order, SubscriptionPaymentId::require("p-1"));
                  }),
              row("proof", [order](Repo r) -> kit::Future<void> { co_await r->financialProof(order); }),
              row("settings", [](Repo r) -> kit::Future<void> {
                co_await r->saveSettings("PL61", "Bank", 2, 14, "Talvaris");
              })});
  // No faulted run has written to the shared text, which still holds its starting value after the
  // whole matrix.
  EXPECT_EQ(shown, "earlier ledger");
  const auto readAgain = run({});  // kept: its coroutine reads its captures
  // The same call without a fault replaces the text, so the unchanged value above was not due to a
  // call that never writes. The fake ledger has one order, which gives "1 orders".
  kit::Future<void> fine = readAgain();
  world.settle(fine);
  EXPECT_EQ(shown, "1 orders");
}

}  // namespace
}  // namespace talvaris::platform_admin
