// CustomerPortalSectionSlot: one contributed portal section for the current module access (its body when
// the module is allowed, the section's own unavailable text when denied, a retry when the check failed),
// inside CustomerPortalHostSectionFrame, the portal's titled section frame.
//
//   make<CustomerPortalSectionSlot>(section, data, fingerprint)
//   entry.slots.add(talvaris::customer_portal::customerPortalSectionsSlot,
//   customer_cases::customerCasesPortalSection());   // a contributor
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "kit/ui/consumer.h"
#include "kit/ui/widget.h"
#include "src/module_entry/module_slots.h"
#include "src/modules/customer_portal/logic/customer_portal_sections.h"
#include "src/modules/customer_portal/model/customer_portal_data.h"

namespace talvaris::customer_portal {

// The sections other modules contribute to the portal (the portal's own "My requests" too).
extern const ModuleSlot<CustomerPortalSection> customerPortalSectionsSlot;

// The section's label through the portal's label resolver, its icon and `child`.
class CustomerPortalHostSectionFrame final : public kit::ui::StatelessWidget {
 public:
  CustomerPortalHostSectionFrame(std::shared_ptr<const CustomerPortalSection> section,
                                 kit::ui::WidgetPtr child)
      : section(std::move(section)), child(std::move(child)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::shared_ptr<const CustomerPortalSection> section;
  const kit::ui::WidgetPtr child;
};

class CustomerPortalSectionSlot final : public kit::ui::ConsumerWidget {
 public:
  CustomerPortalSectionSlot(std::shared_ptr<const CustomerPortalSection> section, CustomerPortalData data,
                            ActiveOrganizationContextFingerprint fingerprint)
      : section(std::move(section)), data(std::move(data)), fingerprint(std::move(fingerprint)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;

  // "customer_portal_section_" + suffix.
  static std::string sectionElementKey(std::string_view suffix) {
    return customerPortalSectionElementKey(suffix);
  }

  const std::shared_ptr<const CustomerPortalSection> section;
  const CustomerPortalData data;
  const ActiveOrganizationContextFingerprint fingerprint;
};

}  // namespace talvaris::customer_portal
