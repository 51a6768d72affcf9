// PlatformModuleCatalogItemDialog: creates or edits one commercial definition of the module catalogue: key
// (new entries only), name, description, commercial kind, lifecycle (beta and active only for a ready
// implementation), availability, origin and target organizations (with a search from seven organizations
// on) and reuse. It edits no amounts. Save runs the field checks, then the value's own check, then the
// opener's save; it closes with true after a successful save and keeps the input with the refusal shown
// otherwise. It checks its fields again in a new language once a save was tried.
//
//   material::showDialog<bool>(context, make<PlatformModuleCatalogItemDialog>(value, organizations, save),
//                              material::DialogOptions{.barrierDismissible = false});
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "kit/async/future.h"
#include "kit/ui/widget.h"
#include "src/commerce/platform_module_catalog_item_form.h"
#include "src/organizations/service_company.h"

namespace talvaris::platform_offer {

using CatalogItemSave = std::function<kit::Future<void>(PlatformModuleCatalogItemFormValue)>;

class PlatformModuleCatalogItemDialog final : public kit::ui::StatefulWidget {
 public:
  PlatformModuleCatalogItemDialog(PlatformModuleCatalogItemFormValue initial,
                                  std::vector<ServiceCompany> organizations, CatalogItemSave save)
      : initial(std::move(initial)), organizations(std::move(organizations)), save(std::move(save)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;

  const PlatformModuleCatalogItemFormValue initial;
  const std::vector<ServiceCompany> organizations;
  const CatalogItemSave save;
};

// The organizations whose lower-cased name or id contains the trimmed lower-cased query, in order.
std::vector<ServiceCompany> catalogTargetCompanies(const std::vector<ServiceCompany>& organizations,
                                                   std::string_view query);
// The availability the radio group shows for `value`.
PlatformModuleAvailability catalogAvailabilityOf(const PlatformModuleCatalogItemFormValue& value);

}  // namespace talvaris::platform_offer
