// Subscription orders read from the ledger and the payment commands.
#include "src/commerce/subscription_order_repository.h"

#include "kit/core/errors.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "src/backend_adapters/row_id_reader.h"
#include "src/backend_adapters/row_reader.h"
#include "src/commerce/commerce_command_gateway.h"

namespace talvaris {
namespace {

constexpr const char* kOrderContext = "subscription order";

struct StatusCode {
  const char* wire;
  SubscriptionOrderStatus value;
};
// Both conversions below search this table, so a new status needs a row here. Without one it would
// be written as "pending_payment" and its code would be read back as pendingPayment.
constexpr StatusCode kStatuses[] = {
    {"pending_payment", SubscriptionOrderStatus::pendingPayment},
    {"payment_proof_received", SubscriptionOrderStatus::paymentProofReceived},
    {"approved", SubscriptionOrderStatus::approved},
    {"rejected", SubscriptionOrderStatus::rejected},
    {"cancelled", SubscriptionOrderStatus::cancelled},
    {"expired", SubscriptionOrderStatus::expired},
};

// An absolute https address with a host; nothing else is opened.
bool isHttpsAddress(const std::string& text) {
  const std::string lower = kit::text::toLower(text);
  if (lower.rfind("https://", 0) != 0 || lower.size() <= 8) return false;
  for (char c : text) {
    // Refuses control characters, spaces and backslashes anywhere in the text. The cast matters
    // where char is signed: bytes of non-ASCII letters would otherwise be negative and fall under
    // the limit.
    if (static_cast<unsigned char>(c) <= 0x20 || c == '\\') return false;
  }
  const char first = text[8];
  return first != '/' && first != '?' && first != '#' && first != '@';
}

}  // namespace

const char* subscriptionOrderStatusCode(SubscriptionOrderStatus status) {
  for (const StatusCode& s : kStatuses) {
    if (s.value == status) return s.wire;
  }
  return "pending_payment";
}

// A missing code and an unknown one both become pendingPayment without an error. The match is
// exact, so "Approved" is unknown.
SubscriptionOrderStatus subscriptionOrderStatusFromCode(const std::optional<std::string>& code) {
  if (!code) return SubscriptionOrderStatus::pendingPayment;
  for (const StatusCode& s : kStatuses) {
    if (*code == s.wire) return s.value;
  }
  return SubscriptionOrderStatus::pendingPayment;
}

// Reads the fields the order keeps, then runs the readers over further columns whose values are
// dropped. A column can therefore matter for accepting a row without appearing in the result.
SubscriptionOrder SubscriptionOrder::fromJson(const kit::Json& order) {
  kit::json::asObject(order, kOrderContext);
  SubscriptionOrder o{.id = rowId<SubscriptionOrderId>(order, "id", kOrderContext)};
  // A row without a revision counts as revision 1, which refund and financialProof later send as
  // the expected revision.
  o.commerceRevision = rowOptionalTruncatedInt(order, "commerce_revision", kOrderContext).value_or(1);
  o.paymentMethod = rowOptionalText(order, "payment_method", kOrderContext).value_or("bank_transfer");
  o.paymentState = rowOptionalText(order, "payment_state", kOrderContext);
  o.orderNumber = rowText(order, "order_number", kOrderContext);
  o.currency = rowOptionalText(order, "currency", kOrderContext).value_or("PLN");
  o.planCodeSnapshot = rowOptionalText(order, "plan_code_snapshot", kOrderContext);
  o.planNameSnapshot = rowOptionalText(order, "plan_name_snapshot", kOrderContext);
  if (const auto target = rowOptionalText(order, "target_plan", kOrderContext)) {
    // An unknown plan text becomes sandbox, while an absent one leaves the plan unset.
    // displayPlanName tells the two apart: the first shows the sandbox name, the second falls
    // through to the plan code.
    o.plan = *target == "basic"          ? SubscriptionPlan::basic
             : *target == "professional" ? SubscriptionPlan::professional
             : *target == "enterprise"   ? SubscriptionPlan::enterprise
                                         : SubscriptionPlan::sandbox;
  }
  o.status = subscriptionOrderStatusFromCode(rowOptionalText(order, "status", kOrderContext));
  o.grossTotal = rowOptionalDecimal(order, "gross_total", kOrderContext);

  validateText(order, "service_company_id", kOrderContext);
  validateDateTime(order, "created_at", kOrderContext);
  validateOptionalDateTime(order, "payment_due_at", kOrderContext);
  const kit::Json& company = order["service_companies"];
  // The nested company is looked at only when it is an object, and its name is not kept.
  if (company.isObject()) rowOptionalText(company, "name", "subscription order service_companies");
  const kit::Json& proofs = order["subscription_order_payment_proofs"];
  // Just the first proof is checked; an empty list or a value that is not a list is passed over.
  if (proofs.isArray() && !proofs.empty()) {
    kit::json::asObject(proofs[0], "subscription order payment proof");
    rowOptionalText(proofs[0], "storage_path", "subscription order payment proof");
  }
  for (const char* key :
       {"current_plan", "commercial_authority", "commercial_offer_id", "commercial_terms_snapshot_id",
        "base_plan_id", "source_preset_version_id", "billing_period", "transfer_title",
        "payment_recipient_name", "payment_bank_account_number", "payment_bank_name", "owner_note"}) {
    rowOptionalText(order, key, kOrderContext);
  }
  rowOptionalNumber(order, "source_plan_revision", kOrderContext);
  rowOptionalNumber(order, "gross_unit_price", kOrderContext);
  rowOptionalInt(order, "active_user_count", kOrderContext);
  return o;
}

// Prefers the name stored with the order, trimmed, then the name of the plan, then the plan code,
// then "Plan". A stored name of blanks counts as absent, so "  " with the basic plan gives
// "Podstawowy".
std::string SubscriptionOrder::displayPlanName() const {
  if (planNameSnapshot) {
    const std::string name(kit::text::trim(*planNameSnapshot));
    if (!name.empty()) return name;
  }
  if (plan) {
    switch (*plan) {
      case SubscriptionPlan::sandbox:
        return "Darmowy / testowy";
      case SubscriptionPlan::basic:
        return "Podstawowy";
      case SubscriptionPlan::professional:
        return "Profesjonalny";
      case SubscriptionPlan::enterprise:
        return "Enterprise";
    }
  }
  return planCodeSnapshot.value_or("Plan");
}

kit::Future<kit::Json> SubscriptionOrderRepository::getFinancialAdministration() const {
  // The copy lives in the coroutine's own frame, so resuming after the wait does not read the
  // member through this. The other commands do the same.
  auto gateway = gateway_;
  // Reading the ledger is not tied to a revision, so an empty one is passed where the order
  // commands pass theirs.
  const std::optional<std::int64_t> none;
  kit::Json reply = co_await gateway->execute("payment.read", kit::Json::object(), "ledger", none);
  kit::json::asObject(reply, "payment.read");
  co_return reply;
}

// Sends the decision as text together with the revision the caller last saw, and returns the
// server's truth value unchanged. The owner's note is sent as null.
kit::Future<bool> SubscriptionOrderRepository::review(SubscriptionOrderId orderId, bool approve,
                                                      std::optional<std::int64_t> expectedRevision) const {
  kit::JsonObjectBuilder params;
  params.set("order_id_input", orderId.value());
  params.set("decision_input", approve ? "approved" : "rejected");
  params.set("owner_note_input", nullptr);
  auto gateway = gateway_;
  kit::Json reply =
      co_await gateway->execute("payment.review", params.build(), orderId.value(), expectedRevision);
  // This is checked after the gateway has answered, so a FormatError here does not tell the caller
  // that the decision was not taken.
  if (!reply.isBool()) throw kit::FormatError("payment.review: the reply is not a truth value");
  co_return reply.asBool();
}

kit::Future<kit::Json> SubscriptionOrderRepository::reconcile(
    SubscriptionOrderId orderId, std::optional<std::int64_t> expectedRevision) const {
  kit::JsonObjectBuilder params;
  params.set("order_id_input", orderId.value());
  auto gateway = gateway_;
  kit::Json reply =
      co_await gateway->execute("payment.resolve", params.build(), orderId.value(), expectedRevision);
  kit::json::asObject(reply, "payment.resolve");
  co_return reply;
}

// The order is taken by value so that it lives in the coroutine's frame across the wait. The
// expected revision comes from that copy, so an order read earlier carries the revision it had
// then. The reply is not looked at.
kit::Future<void> SubscriptionOrderRepository::refund(SubscriptionOrder order,
                                                      SubscriptionPaymentId paymentId) const {
  kit::JsonObjectBuilder params;
  params.set("order_id_input", order.id.value());
  params.set("payment_id_input", paymentId.value());
  auto gateway = gateway_;
  const std::optional<std::int64_t> expected = order.commerceRevision;
  co_await gateway->execute("payment.refund", params.build(), order.id.value(), expected);
}

kit::Future<std::string> SubscriptionOrderRepository::financialProof(SubscriptionOrder order) const {
  kit::JsonObjectBuilder params;
  params.set("order_id_input", order.id.value());
  auto gateway = gateway_;
  const std::optional<std::int64_t> expected = order.commerceRevision;
  kit::Json reply = co_await gateway->execute("payment.proof", params.build(), order.id.value(), expected);
  // The object check comes first, so the url is looked up only in a reply that can have one.
  if (!reply.isObject() || !reply["url"].isString())
    throw kit::FormatError("payment.proof: the reply carries no url");
  const std::string url(reply["url"].asString());
  // The address comes from the reply, so its form is checked before any caller receives it. A
  // refusal uses its own message, distinct from the one for a missing url.
  if (!isHttpsAddress(url)) throw kit::FormatError(kPaymentProofAddressRefused);
  co_return url;
}

// Three of the parameters are strings, with the account number first and the recipient last, so
// swapped arguments would still compile. The settings belong to no order, which is why a fixed
// word goes where the order commands pass an id.
kit::Future<void> SubscriptionOrderRepository::saveSettings(std::string bankAccountNumber,
                                                            std::string bankName,
                                                            std::optional<std::int64_t> expectedRevision,
                                                            std::int64_t paymentDueDays,
                                                            std::string recipientName) const {
  kit::JsonObjectBuilder params;
  params.set("recipient_name_input", recipientName);
  params.set("bank_account_number_input", bankAccountNumber);
  params.set("bank_name_input", bankName);
  params.set("payment_due_days_input", paymentDueDays);
  auto gateway = gateway_;
  co_await gateway->execute("payment.settings", params.build(), "transfer", expectedRevision);
}

}  // namespace talvaris
