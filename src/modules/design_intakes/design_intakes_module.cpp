// The system-design intakes' entry.
#include "src/modules/design_intakes/design_intakes_module.h"

#include "src/modules/design_intakes/texts/design_intakes_texts.h"
#include "src/modules/design_intakes/ui/organization_individual_offer_request.h"
#include "src/modules/design_intakes/ui/system_design_intakes_section.h"
#include "src/modules/organization_settings/ui/organization_settings_page.h"
#include "src/modules/platform_admin/ui/recruitment_applications_section.h"

namespace talvaris::design_intakes {

// Assembles what this module gives the program: one slot contribution, one provider override and
// one text table. Neither the section nor the card is made here; each is wrapped in a lambda that
// makes a new one whenever it is called.
ModuleEntry moduleEntry() {
  ModuleSlotContributions slots;
  slots.add(platform_admin::applicationsInboxIntakeSlot,
            std::make_shared<const platform_admin::ApplicationsInboxIntakeView>(
                platform_admin::ApplicationsInboxIntakeView{
                    .build = [] { return kit::ui::make<SystemDesignIntakesSection>(); }}));
  // slots is moved into the entry, so every contribution has to be added before this point.
  return ModuleEntry{
      .name = "design_intakes",
      .slots = std::move(slots),
      // The owner's offer request card on the organization settings page.
      .rootOverrides =
          [](const ModuleContext&) {
            // The override's value is a builder, not a finished card, and it does not depend on
            // the module context, which is left unnamed.
            return std::vector<kit::Override>{
                organization_settings::settingsIndividualOfferRequestProvider.overrideWithValue(
                    organization_settings::SettingsSectionBuilder(
                        [] { return kit::ui::make<OrganizationIndividualOfferRequest>(); }))};
          },
      .texts = {{.file = "src/modules/design_intakes/texts/design_intakes_texts.inc",
                 .rows = designIntakeTextTable()}}};
}

}  // namespace talvaris::design_intakes
