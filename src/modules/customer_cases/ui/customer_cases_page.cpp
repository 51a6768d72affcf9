// The customer cases page.
#include "src/modules/customer_cases/ui/customer_cases_page.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "src/modules/customer_cases/ui/customer_case_screen_parts.h"
#include "src/modules/customer_cases/ui/customer_cases_section.h"

namespace talvaris::customer_cases {

using namespace kit::ui::widget_names;

// Wraps the case list in a scaffold with a title bar and a scrolling, padded body, and ties it to
// the scope record it watches.
kit::ui::WidgetPtr CustomerCasesPage::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const ScopeRecord scope = watchScopeRecord(ref);
  // Both epochs go into the section's key, so a new scope starts with fresh state and not with the
  // cursor or input of the old one. The empty customer id means the list is not narrowed to one
  // customer.
  return make<material::Scaffold>(material::ScaffoldOptions{
      .appBar = make<material::AppBar>(material::AppBarOptions{.title = parts::text(context, "title")}),
      .body = make<kit::ui::SingleChildScrollView>(
          make<kit::ui::Padding>(kit::ui::EdgeInsets::all(24),
                                 kit::ui::keyed<CustomerCasesSection>(
                                     kit::ui::Key("customer-cases-" + std::to_string(scope.snapshot.epoch) +
                                                  "-" + std::to_string(scope.epoch)),
                                     scope, std::nullopt)))});
}

}  // namespace talvaris::customer_cases
