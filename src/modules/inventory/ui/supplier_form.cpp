// The supplier form.
#include "src/modules/inventory/ui/supplier_form.h"

#include "kit/async/helpers.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text_editing.h"
#include "src/modules/inventory/texts/inventory_keyed_texts.h"
#include "src/modules/inventory/ui/inventory_dialog.h"
#include "src/modules/inventory/ui/suppliers_page.h"
#include "src/shared/address/postal_address_draft.h"
#include "src/shared/address/postal_address_fields.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/controls/section_parts.h"
#include "src/shared/dialogs/app_dialog.h"

namespace talvaris::inventory {

using namespace kit::ui::widget_names;
namespace controls = shared::controls;

// Collects a supplier's details in a dialog and hands them to the caller's save callback, for a
// new supplier or an edited one. The dialog state fills its text controllers and address draft
// once from the given supplier, and each build draws the fields from them. Saving validates the
// form, locks it, takes a snapshot of the entries, turns it into a NewSupplier and runs the
// callback through runInventoryFormSave. An edit's caller then lays these details over the loaded
// supplier with editedSupplier.
NewSupplier supplierFromForm(const SupplierFormEntries& entries) {
  NewSupplier supplier;
  // The name is a plain string with no "none" state: a blank one becomes "", and it is the form's
  // required check that stops it earlier.
  supplier.name = std::string(kit::text::trim(entries.name));
  supplier.taxNumber = kit::text::trimmedOrNone(entries.taxNumber);
  supplier.contactPerson = kit::text::trimmedOrNone(entries.contactPerson);
  supplier.email = kit::text::trimmedOrNone(entries.email);
  supplier.phone = kit::text::trimmedOrNone(entries.phone);
  supplier.notes = kit::text::trimmedOrNone(entries.notes);
  // The address is taken over as the draft gives it, with no trimming here. The one-line text and
  // the components describe the same address and have to travel together.
  supplier.address = entries.address;
  supplier.addressComponents = entries.addressComponents;
  return supplier;
}

// Works on its own copy, so the caller's supplier stays as it was. The eight fields set here are
// replaced even by none: a phone cleared in the form removes the stored number. A new form field
// has to be added both here and in supplierFromForm, or an edit would silently keep the old value.
Supplier editedSupplier(Supplier loaded, NewSupplier details) {
  loaded.name = std::move(details.name);
  loaded.taxNumber = std::move(details.taxNumber);
  loaded.contactPerson = std::move(details.contactPerson);
  loaded.email = std::move(details.email);
  loaded.phone = std::move(details.phone);
  loaded.address = std::move(details.address);
  loaded.addressComponents = std::move(details.addressComponents);
  loaded.notes = std::move(details.notes);
  return loaded;
}

namespace {

// The minimum main axis size lets the column take just the height of its fields, as it sits inside
// a section of a larger column.
WidgetPtr supplierFormColumn(WidgetList children) {
  WidgetList spaced = kit::ui::withVerticalGaps(std::move(children), 12);
  return make<kit::ui::Column>(
      std::move(spaced), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                              .mainAxisSize = kit::ui::MainAxisSize::min});
}

// Holds what must survive a rebuild: the typed texts, the address draft, the form controller and
// the saving flag.
class SupplierFormDialogState final : public kit::ui::State<SupplierFormDialog> {
 public:
  // Runs once per dialog, so a later rebuild does not overwrite typed text. Without a supplier the
  // texts start empty. A missing optional detail becomes "" here and turns back into none in
  // supplierFromForm, so an untouched field is saved as it was loaded.
  void initState() override {
    const std::optional<Supplier>& s = widget().supplier;
    auto controller = [](std::string text) {
      return std::make_shared<kit::ui::TextEditingController>(std::move(text));
    };
    name_ = controller(s ? s->name : "");
    nip_ = controller(s ? s->taxNumber.value_or("") : "");
    contactPerson_ = controller(s ? s->contactPerson.value_or("") : "");
    email_ = controller(s ? s->email.value_or("") : "");
    phone_ = controller(s ? s->phone.value_or("") : "");
    notes_ = controller(s ? s->notes.value_or("") : "");
    // Gets both forms of the address, so a supplier that has the one-line text but no components
    // still brings its address into the form.
    address_ = std::make_shared<PostalAddressDraft>(s ? s->addressComponents : std::nullopt,
                                                    s ? s->address : std::nullopt);
  }
  void dispose() override { address_->dispose(); }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const InventoryTexts b4 = InventoryTexts::ofScope(context);
    auto text = [&b4](std::string_view key) { return std::string(b4.textOrKey(key)); };
    // Sets the parts common to all text fields, and callers pass just what differs. Controller,
    // label, read-only state and identifier are overwritten here, so setting them in the passed
    // options has no effect. The one string is both the widget key and the semantics identifier.
    auto field = [this](const char* key, std::shared_ptr<kit::ui::TextEditingController> controller,
                        std::string label, controls::AppTextFieldOptions options) {
      options.controller = std::move(controller);
      options.label = std::move(label);
      options.readOnly = saving_;
      options.semanticsIdentifier = key;
      return kit::ui::keyed<controls::AppTextField>(kit::ui::Key(key), std::move(options));
    };
    const std::string required = text("adminOrgFormRequired");
    // Of the text fields, the name alone has a validator; the tax number, contact, e-mail and
    // phone are not checked here and may stay blank.
    WidgetPtr company = supplierFormColumn(
        {field("supplier-form-name", name_, text("adminOrgName"),
               {.validator = controls::requiredText(required)}),
         field("supplier-form-nip", nip_, text("adminOrgTaxNumber"), {}),
         field("supplier-form-contact", contactPerson_, text("inventorySupplierContactPerson"), {})});
    WidgetPtr contact = supplierFormColumn(
        {field("supplier-form-email", email_, text("email"),
               {.keyboardType = kit::ui::TextInputType::emailAddress}),
         field("supplier-form-phone", phone_, text("adminOrgPhone"),
               {.keyboardType = kit::ui::TextInputType::phone}),
         make<PostalAddressFields>(PostalAddressFieldsOptions{.draft = address_, .enabled = !saving_})});
    WidgetPtr additional =
        field("supplier-form-notes", notes_, text("inventorySupplierNotes"), {.maxLines = 4, .minLines = 4});
    // Both stay empty during a save, so the dialog's buttons can neither close it under the
    // running save nor start another one.
    std::function<void()> onCancel;
    std::function<void()> onSave;
    if (!saving_) {
      // Asks the state for its context at the time of the tap instead of keeping the reference
      // passed to build.
      onCancel = [this] { material::Navigator::of(this->context()).pop(); };
      onSave = [this] { save(); };
    }
    WidgetList sections{
        make<controls::AppSection>(
            controls::AppSectionOptions{.title = text("inventorySupplierCompanyData"), .icon = "business"},
            company),
        kit::ui::SizedBox::ofHeight(16),
        make<controls::AppSection>(
            controls::AppSectionOptions{.title = text("inventorySupplierContact"), .icon = "contact_phone"},
            contact),
        kit::ui::SizedBox::ofHeight(16),
        make<controls::AppSection>(
            controls::AppSectionOptions{.title = text("inventorySupplierAdditional"), .icon = "notes"},
            additional)};
    // The presence of a supplier decides between the edit and the add title. Passing form_ to the
    // Form is what lets save() validate these fields.
    return make<shared::dialogs::AppDialog>(shared::dialogs::AppDialogOptions{
        .title = text(widget().supplier ? "inventorySupplierEdit" : "inventorySupplierAdd"),
        .content = make<material::Form>(
            make<kit::ui::Column>(
                std::move(sections),
                kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                     .mainAxisSize = kit::ui::MainAxisSize::min}),
            material::FormOptions{.controller = form_}),
        .actions = inventoryFormActions(text("cancel"), onCancel, text("saveLabel"), onSave, "supplier-form"),
        .icon = "local_shipping",
        .maxWidth = 620});
  }

 private:
  // The flag is tested first, so a second call during a save returns before validating. Invalid
  // entries leave the form unlocked for correction.
  void save() {
    if (saving_ || !form_->validate()) return;
    setState([this] { saving_ = true; });
    // Filled by position, and the first six entries are all strings: two in the wrong order would
    // still compile and save into the wrong fields. The order is that of SupplierFormEntries.
    const SupplierFormEntries entries{name_->text(),         nip_->text(),          contactPerson_->text(),
                                      email_->text(),        phone_->text(),        notes_->text(),
                                      address_->formatted(), address_->components()};
    // Not awaited: the tap handler returns at once and run() deals with the outcome.
    kit::spawn(run(supplierFromForm(entries)));
  }

  // The save action owns copies of the callback and the details, so it does not depend on the
  // widget staying the same while it runs. The next callback unlocks the form by clearing saving_,
  // and the last turns the exception into a text key and then into the message in the user's
  // language.
  kit::Future<void> run(NewSupplier supplier) {
    return runInventoryFormSave(
        *this, [onSave = widget().onSave, supplier = std::move(supplier)] { return onSave(supplier); },
        [this] { setState([this] { saving_ = false; }); },
        [](kit::ui::BuildContext& context, const std::exception_ptr& failure) {
          return std::string(InventoryTexts::ofScope(context).textOrKey(supplierSaveFailureKey(failure)));
        });
  }

  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  std::shared_ptr<kit::ui::TextEditingController> name_, nip_, contactPerson_, email_, phone_, notes_;
  std::shared_ptr<PostalAddressDraft> address_;
  // True from a valid save until the unlock callback in run(). It makes the fields read-only,
  // disables the address fields and empties both button callbacks.
  bool saving_ = false;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> SupplierFormDialog::createState() const {
  return std::make_unique<SupplierFormDialogState>();
}

// Without a supplier this opens the add form, with one the edit form. The save callback is the
// same type for both, so the caller decides what is done with the details.
kit::Future<void> showSupplierFormDialog(kit::ui::BuildContext& context, std::optional<Supplier> supplier,
                                         SupplierSaveCallback onSave) {
  return showInventoryFormDialog(context, make<SupplierFormDialog>(std::move(supplier), std::move(onSave)));
}

}  // namespace talvaris::inventory
