// The customer form dialog.
#include "src/features/customers/customer_form_dialog.h"

#include "kit/router/location.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/text.h"

namespace talvaris {
namespace {

namespace material = kit::ui::material;
using kit::ui::make;
using kit::ui::WidgetPtr;

// Opens the customer dialog, turns its optional answer into a plain bool and builds the path of a
// customer's details. The dialog's pending result goes through a small coroutine, so a caller
// awaits one bool.
class CustomerFormDialogState final : public kit::ui::ConsumerState<CustomerFormDialog> {
  WidgetPtr build(kit::ui::BuildContext&) override { return make<kit::ui::Text>(std::string()); }
};

// Closing without an answer gives nullopt, which counts as false here.
kit::Future<bool> resultOf(kit::Future<std::optional<bool>> shown) {
  const std::optional<bool> result = co_await std::move(shown);
  co_return result.value_or(false);
}

}  // namespace

std::unique_ptr<kit::ui::StateBase> CustomerFormDialog::createState() const {
  return std::make_unique<CustomerFormDialogState>();
}

kit::Future<bool> showCustomerFormDialog(kit::ui::BuildContext& context, std::optional<Customer> customer,
                                         std::function<kit::Future<void>()> onSaved) {
  // A tap on the barrier does not close the dialog.
  material::DialogOptions options{.barrierDismissible = false};
  kit::Future<std::optional<bool>> shown = material::showDialog<bool>(
      context,
      [customer = std::move(customer), onSaved = std::move(onSaved)](kit::ui::BuildContext&) -> WidgetPtr {
        // Passed on without a move, so the builder still holds both values if it runs again.
        return make<CustomerFormDialog>(customer, onSaved);
      },
      std::move(options));
  return resultOf(std::move(shown));
}

std::string customerDetailsPath(const std::string& customerId) {
  // Encoded as one segment, so a slash inside an id does not split the path.
  return "/customers/" + kit::router::encodePathSegment(customerId);
}

}  // namespace talvaris
