// SupplierFormDialog: the platform operator's add and edit form of a global catalogue supplier (company
// details, contact with the postal address, notes). An edit is saved against the version it was loaded
// in (`updatedAt` kept), so a supplier someone saved meanwhile is not overwritten.
//
//   showSupplierFormDialog(context, supplier, [store, supplier](talvaris::inventory::NewSupplier details) {
//     return store->updateSupplier(editedSupplier(*supplier, std::move(details)));
//   });
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/time/date_time.h"
#include "kit/ui/state.h"
#include "src/modules/inventory/model/supplier.h"
#include "src/shared/values/postal_address.h"

namespace talvaris::inventory {

struct SupplierFormEntries {
  std::string name, taxNumber, contactPerson, email, phone, notes;
  std::optional<std::string> address;  // the draft's one-line text
  std::optional<PostalAddress> addressComponents;
};

// The details a valid form saves: texts trimmed, blanks as none.
NewSupplier supplierFromForm(const SupplierFormEntries& entries);
// The loaded supplier with the form's details: id, archive time and version (`updatedAt`) kept.
Supplier editedSupplier(Supplier loaded, NewSupplier details);

// Gets the details: the caller adds them as a new supplier or saves them onto the edited one.
using SupplierSaveCallback = std::function<kit::Future<void>(NewSupplier)>;

class SupplierFormDialog final : public kit::ui::StatefulWidget {
 public:
  SupplierFormDialog(std::optional<Supplier> supplier, SupplierSaveCallback onSave)
      : supplier(std::move(supplier)), onSave(std::move(onSave)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::optional<Supplier> supplier;
  const SupplierSaveCallback onSave;
};

kit::Future<void> showSupplierFormDialog(kit::ui::BuildContext& context, std::optional<Supplier> supplier,
                                         SupplierSaveCallback onSave);

}  // namespace talvaris::inventory
