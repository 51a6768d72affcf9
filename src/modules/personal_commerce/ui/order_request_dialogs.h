// The two dialogs a buyer opens on an order: InvoiceRequestDialog (the buyer's details for an invoice)
// and OrderSupportDialog (what the request is about and a description). Each gets its load and submit
// from its opener, a current-check of the opener's context and, optionally, a source of invalidations
// (each one asks the dialog to check again; a dialog whose context no longer holds removes itself). A
// confirmed submit closes with true, a discard with false, a removal without a value. Retrying unchanged
// details repeats the request id; any change makes a new one.
//
//   OrderRequestDialogOptions options{.load = ..., .submit = ..., .isCurrent = ...};
//   std::optional<bool> sent = co_await showInvoiceRequestDialog(context, std::move(options));
#pragma once

#include <functional>
#include <optional>

#include "kit/async/future.h"
#include "kit/async/stream.h"
#include "kit/json/json.h"
#include "kit/ui/state.h"
#include "src/modules/personal_commerce/data/personal_commerce_store.h"

namespace talvaris::personal_commerce {

struct OrderRequestDialogOptions {
  // The invoice context (an object), or the stored support request (none when there is none yet).
  std::function<kit::Future<std::optional<kit::Json>>()> load{};
  // Sends the request parameters; its reply is not read.
  std::function<kit::Future<void>(kit::Json params)> submit{};
  std::function<bool()> isCurrent{};
  // Subscribes a listener to the invalidations (none: no invalidations).
  std::function<kit::Subscription(std::function<void()>)> invalidations{};
};

class InvoiceRequestDialog final : public kit::ui::StatefulWidget {
 public:
  explicit InvoiceRequestDialog(OrderRequestDialogOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const OrderRequestDialogOptions options;
};

class OrderSupportDialog final : public kit::ui::StatefulWidget {
 public:
  explicit OrderSupportDialog(OrderRequestDialogOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const OrderRequestDialogOptions options;
};

// Shows either as a modal dialog that a tap outside does not close; answers true, false or none.
kit::Future<std::optional<bool>> showInvoiceRequestDialog(kit::ui::BuildContext& context,
                                                          OrderRequestDialogOptions options);
kit::Future<std::optional<bool>> showOrderSupportDialog(kit::ui::BuildContext& context,
                                                        OrderRequestDialogOptions options);

// The trimmed buyer passes: a kind, name, line1, postal code, city, country code ^[A-Z]{2}$, an e-mail
// ^[^\s@]+@[^\s@]+\.[^\s@]+$ and, for an organization, a tax number.
bool invoiceBuyerComplete(const kit::Json& buyer);

}  // namespace talvaris::personal_commerce
