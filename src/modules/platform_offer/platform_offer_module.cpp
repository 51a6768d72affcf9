// The offer tab's entry.
#include "src/modules/platform_offer/platform_offer_module.h"

#include "src/modules/platform_offer/data/offer_price_catalog_source.h"
#include "src/modules/platform_offer/texts/brevanto_texts.h"
#include "src/modules/platform_offer/texts/platform_offer_texts.h"
#include "src/modules/platform_offer/ui/platform_offer_section.h"

namespace talvaris::platform_offer {

// Builds a fresh entry on each call, joining the owner tab, the price catalogue's provider and two
// text tables; the tab's section is made when its content function runs, not here.
ModuleEntry moduleEntry() {
  return ModuleEntry{
      .name = "platform_offer",
      .platformOwnerTabs = {{.tabKey = "platform-admin-tab-offer",
                             .content = [] { return kit::ui::make<PlatformOfferSection>(); }}},
      .storeProviders =
          [](const ModuleContext& context) {
            // The loader needs the backend port of the run, so the override is made once the
            // context arrives, and the entry itself holds no backend.
            return std::vector<kit::Override>{toolCommerceAdministrationLoaderProvider.overrideWithValue(
                toolCommerceAdministrationLoaderOver(context.ports.backend))};
          },
      .texts = {
          {.file = "src/modules/platform_offer/texts/platform_offer_texts.inc",
           .rows = platformOfferTextTable()},
          {.file = "src/modules/platform_offer/texts/brevanto_texts.inc", .rows = brevantoTextTable()}}};
}

}  // namespace talvaris::platform_offer
