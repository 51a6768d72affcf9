// CustomerCardRecordDialog: the one dialog that changes a customer card's entries (add, edit or archive a
// contact, address or activity) and archives or restores the relationship. It sends one card command with
// the revision of the card it was opened on; a confirmed write refreshes the card and closes with true; a
// definite refusal shows its message; 40001 (or a card read again with another revision) locks the form;
// an unconfirmed outcome keeps the prepared command, and the next Save sends it again with the same
// request id. It empties itself and closes with false when the card scope is lost.
//
//   CustomerCardRecordDialogOptions contact{.scope = scope, .read = card, .kind =
//   CustomerCardRecordKind::contact}; bool saved = co_await showCustomerCardRecordDialog(context,
//   std::move(contact));
#pragma once

#include <memory>
#include <optional>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/modules/customers/data/customer_card_store.h"
#include "src/modules/customers/ui/customer_card_providers.h"

namespace talvaris::customers {

struct CustomerCardRecordDialogOptions {
  CustomerCardScope scope;
  CustomerCardRead read;
  std::optional<CustomerCardRecordKind> kind{};
  std::optional<CustomerCardRecord> record{};
  bool archive = false;
  bool relationship = false;
};

class CustomerCardRecordDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit CustomerCardRecordDialog(CustomerCardRecordDialogOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const CustomerCardRecordDialogOptions options;
};

// Shows the dialog under the card scope's guard (not closed by a tap outside); true after a confirmed write.
kit::Future<bool> showCustomerCardRecordDialog(kit::ui::BuildContext& context,
                                               CustomerCardRecordDialogOptions options);

}  // namespace talvaris::customers
