// CustomerFormDialog: adds a customer relationship (an existing party picked through the party picker, or
// a new one typed by hand, after a duplicate check) or edits one (the private alias and contacts and,
// where the card allows it, the bound party's data). Bound to the active-organization snapshot and the
// session auth epoch it was opened under; a lost context empties it and closes it with false. A write
// keeps one prepared attempt: an unconfirmed one is sent again with the same request id.
// Answers true after a confirmed write, false otherwise.
//
//   std::function<kit::Future<void>()> onSaved = [this] { return reload(); };
//   bool saved = co_await showCustomerFormDialog(context, std::nullopt, std::move(onSaved));
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/ui/consumer.h"
#include "src/modules/customers/model/customer.h"

namespace talvaris::customers {

class CustomerController;

class CustomerFormDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  // `onSaved` is awaited after a confirmed write, before the dialog closes; when it fails, a snack bar says
  // the save stands but the list was not refreshed, and the dialog still answers true.
  CustomerFormDialog(std::optional<Customer> customer, std::function<kit::Future<void>()> onSaved = {})
      : customer(std::move(customer)), onSaved(std::move(onSaved)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::optional<Customer> customer;
  const std::function<kit::Future<void>()> onSaved;
};

// Shows the dialog as a modal (not closed by a tap outside); true after a confirmed write.
kit::Future<bool> showCustomerFormDialog(kit::ui::BuildContext& context, std::optional<Customer> customer,
                                         std::function<kit::Future<void>()> onSaved = {});

// The `onSaved` of the customers screens: reloads the workspace's customer list and fails when the reload
// ends with the list failed (the controller publishes that instead of throwing), so the dialog can say
// that the save stands but the list is not current.
kit::Future<void> reloadCustomerListAfterSave(std::shared_ptr<CustomerController> list);

// {"name", "email", "phone", "taxIdentifier": null}: texts trimmed, empty ones as null.
kit::Json customerDuplicateQuery(const std::string& name, const std::string& email, const std::string& phone);
// {"localAlias", "email", "phone"} trimmed (empty as null) and, while the party is corrected,
// "party": {"kind", "fields", "expectedPartyRevision"}.
struct CustomerPartyCorrection {
  std::string kind{};
  kit::Json fields;
  std::int64_t expectedPartyRevision = 1;
};
kit::Json customerRelationshipUpdatePayload(const std::string& alias, const std::string& email,
                                            const std::string& phone,
                                            const std::optional<CustomerPartyCorrection>& party);

}  // namespace talvaris::customers
