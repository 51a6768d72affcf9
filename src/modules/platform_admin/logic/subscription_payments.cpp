// The order buttons, the typed due days and the proof address check.
#include "src/modules/platform_admin/logic/subscription_payments.h"

#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "kit/text/whole_number.h"

namespace talvaris::platform_admin {
namespace {

// The address's authority ("user@host:port") after "https://", or none for another scheme.
std::optional<std::string_view> httpsAuthority(std::string_view address) {
  constexpr std::string_view scheme = "https://";
  if (address.size() <= scheme.size() ||
      kit::text::toLower(std::string(address.substr(0, scheme.size()))) != scheme) {
    return std::nullopt;
  }
  std::string_view rest = address.substr(scheme.size());
  // The authority ends at the first '/', '?' or '#'; without one, find_first_of gives npos and
  // substr keeps the whole rest. The result points into the caller's text, so it must not outlive
  // it.
  return rest.substr(0, rest.find_first_of("/?#"));
}

}  // namespace

// The push order is the button order. A transfer still in pendingPayment with no stored proof
// gives {reject}.
std::vector<PaymentOrderAction> paymentOrderActions(const PaymentLedgerOrder& entry) {
  const SubscriptionOrder& order = entry.order;
  const bool transfer = order.paymentMethod == "bank_transfer";
  const bool proofReceived = order.status == SubscriptionOrderStatus::paymentProofReceived;
  std::vector<PaymentOrderAction> actions;
  if (transfer && entry.proofStored) actions.push_back(PaymentOrderAction::proof);
  if (transfer && proofReceived) actions.push_back(PaymentOrderAction::review);
  if (transfer && (proofReceived || order.status == SubscriptionOrderStatus::pendingPayment))
    actions.push_back(PaymentOrderAction::reject);
  // Unlike the other three, this button does not depend on the payment method.
  if (order.paymentState == "requires_resolution") actions.push_back(PaymentOrderAction::reconcile);
  return actions;
}

std::optional<std::int64_t> paymentDueDaysOf(std::string_view typed) {
  const std::optional<std::int64_t> days = kit::text::typedWholeNumber(typed);
  if (!days || *days < 1) return std::nullopt;
  return days;
}

bool isProofAddressOn(std::string_view address, std::string_view storageHost) {
  for (char c : address) {
    // The casts matter where char is signed: a byte from 0x80 up would otherwise be negative and
    // match the first test. A backslash is refused because some URL readers take it for '/', and
    // would then see another host than this check does.
    if (static_cast<unsigned char>(c) <= 0x20 || c == '\\' || static_cast<unsigned char>(c) >= 0x7F)
      return false;
  }
  const std::optional<std::string_view> authority = httpsAuthority(address);
  if (!authority || authority->empty() || authority->find('@') != std::string_view::npos) return false;
  if (authority->find(':') != std::string_view::npos) return false;
  // Whole texts are compared, so "abc.supabase.co.evil.com" does not match "abc.supabase.co". An
  // empty storageHost matches nothing.
  return !storageHost.empty() &&
         kit::text::toLower(std::string(*authority)) == kit::text::toLower(std::string(storageHost));
}

kit::Future<std::optional<PaymentLedger>> runPaymentAction(
    std::shared_ptr<const SubscriptionOrderRepository> repository,
    std::function<kit::Future<void>(std::shared_ptr<const SubscriptionOrderRepository>)> action) {
  try {
    // An empty action makes this a plain read. A throw from the action skips the read and ends in
    // the same none as a failed read.
    if (action) co_await action(repository);
    const kit::Json reply = co_await repository->getFinancialAdministration();
    co_return paymentLedgerOf(reply);
  } catch (...) {
  }
  co_return std::nullopt;
}

}  // namespace talvaris::platform_admin
