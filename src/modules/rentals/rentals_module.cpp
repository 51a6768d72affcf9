// The rentals module's entry.
#include "src/modules/rentals/rentals_module.h"

#include "src/modules/rentals/data/supabase_rentals_store.h"
#include "src/modules/rentals/model/rentals_definition.h"
#include "src/modules/rentals/texts/rental_strings.h"
#include "src/modules/rentals/texts/rentals_keyed_texts.h"
#include "src/modules/rentals/ui/rentals_page.h"
#include "src/platform/talvaris_extension.h"

namespace talvaris::rentals {

// Joins the extension, the "/rentals" page, the store binding and the text tables into one entry.
// The route is gated by the same module key the extension's definition carries, so page and module
// go by one key.
ModuleEntry moduleEntry() {
  ModuleEntry entry{.name = "rentals",
                    .module = rentalsExtension(),
                    .routes = {{.route = {.path = "/rentals", .gate = rentalsModuleKey()},
                                .page = [](const WorkspaceRouteArguments&) -> kit::ui::WidgetPtr {
                                  return kit::ui::make<RentalsPage>();
                                }}},
                    .storeProviders = [](const ModuleContext& context) {
                      // Runs only when the callback is given a context, as the adapter needs its
                      // backend port; each call makes a new store, which readers of that override
                      // then share.
                      return std::vector<kit::Override>{rentalsStoreProvider.overrideWithValue(
                          std::make_shared<SupabaseRentalsStore>(context.ports.backend))};
                    }};
  // Two tables are listed, and only the keyed one names sentence keys.
  entry.texts = {{.file = "src/modules/rentals/texts/rentals_keyed_texts.inc",
                  .rows = rentalsKeyedTextTable(),
                  .sentenceKeys = RentalsTexts("en").table().sentenceKeys},
                 {.file = "src/modules/rentals/texts/rentals_texts.inc", .rows = rentalsTextTable()}};
  return entry;
}

}  // namespace talvaris::rentals
