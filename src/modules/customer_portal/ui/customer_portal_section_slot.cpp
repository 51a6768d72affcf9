// The portal section slot and frame.
#include "src/modules/customer_portal/ui/customer_portal_section_slot.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/text.h"
#include "src/modules/customer_portal/texts/customer_portal_strings.h"
#include "src/navigation/talvaris_navigation_providers.h"
#include "src/platform/module_access_decision.h"
#include "src/shared/controls/app_surfaces.h"

namespace talvaris::customer_portal {

// The header's extern declaration gives this const object external linkage, so contributors in
// other source files add to this same slot.
const ModuleSlot<CustomerPortalSection> customerPortalSectionsSlot("customer_portal_sections");

using namespace kit::ui;
using namespace kit::ui::material;
using shared::controls::AppSection;
using shared::controls::AppSectionOptions;

WidgetPtr CustomerPortalHostSectionFrame::build(BuildContext& context) const {
  return make<AppSection>(AppSectionOptions{.title = resolveCustomerPortalSectionLabel(
                                                AppLocalizations::of(context), section->label()),
                                            .icon = section->icon()},
                          child);
}

// Tests the error first, then a missing decision, then allowed or denied. An error therefore shows
// the retry even if an earlier decision is still held.
WidgetPtr CustomerPortalSectionSlot::build(BuildContext& context, WidgetRef& ref) const {
  const std::string key = sectionElementKey(section->key().value());
  // Watched, so the section rebuilds when access to its module changes.
  const kit::AsyncValue<ModuleAccessDecision>& decision =
      ref.watch(currentModuleAccessProvider(section->requiredModuleKey()));
  WidgetPtr built;
  const ModuleAccessDecision* value = decision.valueOrNull();
  if (decision.hasError()) {
    const CustomerPortalStrings strings = CustomerPortalStrings::of(context);
    // Read and not watched, as the function is needed just for the button. The callback keeps its
    // own copy, which may be empty and is checked when pressed.
    std::function<void()> invalidate = ref.read(invalidateTalvarisModuleAccessSourcesProvider);
    built = make<CustomerPortalHostSectionFrame>(
        section,
        make<Column>(
            WidgetList{make<Text>(std::string(strings.sectionCheckFailed())), SizedBox::ofHeight(16),
                       keyed<TextButton>(Key(key + "_retry"), std::string(strings.retry()),
                                         ButtonOptions{.onPressed =
                                                           [invalidate] {
                                                             if (invalidate) invalidate();
                                                           },
                                                       .icon = make<Icon>("refresh")})},
            FlexOptions{.crossAxisAlignment = CrossAxisAlignment::start, .mainAxisSize = MainAxisSize::min}));
  } else if (value == nullptr) {  // a reload or refresh shows the decision it had
    built = make<CustomerPortalHostSectionFrame>(section, make<Center>(make<CircularProgressIndicator>()));
  } else if (value->isAllowed()) {
    // No host frame is added here, so a contributed body brings its own title if it wants one.
    built = section->builder()(context, data, fingerprint);
  } else {
    // A message builder, when set, wins over the fixed text and gets the context it needs for
    // localized wording.
    std::string message = section->unavailableMessageBuilder() ? section->unavailableMessageBuilder()(context)
                                                               : section->unavailableMessage();
    built = make<CustomerPortalHostSectionFrame>(section, make<Text>(std::move(message)));
  }
  // The zero padding adds no space; it carries the section's key, which stays the same through
  // loading, error, allowed and denied.
  return keyed<Padding>(Key(key), EdgeInsets::all(0), std::move(built));
}

}  // namespace talvaris::customer_portal
