// The contributions under each cost.
#include "src/modules/costs/ui/cost_details_sections.h"

#include <set>

#include "kit/core/errors.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/widget_names.h"
#include "src/modules/costs/texts/costs_strings.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::costs {
namespace {

using namespace kit::ui::widget_names;

// One contribution under one cost. It is a widget of its own so that the access watched for its
// module belongs to this block and not to the whole list.
class CostDetailsSectionSlot final : public kit::ui::ConsumerWidget {
 public:
  CostDetailsSectionSlot(CostDetailsSection section, CostEntry cost, CostsScope scope)
      : section(std::move(section)), cost(std::move(cost)), scope(std::move(scope)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override {
    // The gate picks one of three views: the progress bar, a retry button with the callback it
    // supplies, or the contributed block. The retry key includes section.key, so several failed
    // sections stay distinguishable.
    return projects::moduleGatedSection(
        ref, section.moduleKey, make<material::LinearProgressIndicator>(),
        [&](std::function<void()> retry) {
          return kit::ui::keyed<material::TextButton>(kit::ui::Key("cost-section-retry-" + section.key),
                                                      std::string(CostsStrings::of(context).text("retry")),
                                                      material::ButtonOptions{.onPressed = std::move(retry)});
        },
        [&] {
          // A section without a builder shows nothing; calling an empty std::function would throw.
          return section.builder ? section.builder(context, cost, scope) : kit::ui::SizedBox::shrink();
        });
  }
  const CostDetailsSection section;
  const CostEntry cost;
  const CostsScope scope;
};

}  // namespace

const ModuleSlot<CostDetailsSection> costDetailsSectionsSlot("cost_details_sections");

const kit::Provider<std::vector<CostDetailsSection>> costDetailsSectionsProvider =
    kit::Provider<std::vector<CostDetailsSection>>([](kit::Ref& ref) {
      // Watched and not read, so a change in the contributions reaches every provider and widget
      // that depends on this one.
      return ref.watch(moduleSlotContributionsProvider)->valuesOf(costDetailsSectionsSlot);
    }).named("costDetailsSectionsProvider");

kit::ui::WidgetPtr CostDetailsSections::build(kit::ui::BuildContext&, kit::ui::WidgetRef& ref) const {
  // Shows nothing when the scope is no longer current or the cost belongs to another organization.
  // This comes before the contributions are looked at, so no builder sees a cost from outside its
  // scope.
  if (!scopeRecordIsCurrent(ref, scope) || !scopeRecordHolds(scope, cost.organizationId))
    return kit::ui::SizedBox::shrink();
  const std::vector<CostDetailsSection> sections = ref.watch(costDetailsSectionsProvider);
  // All keys are checked before any child is made, so a duplicate fails the build as a whole. The
  // section key is the part that tells siblings of one cost apart in their widget keys.
  std::set<std::string> keys;
  for (const CostDetailsSection& section : sections) {
    if (!keys.insert(section.key).second) throw kit::StateError("Duplicate cost contribution");
  }
  if (sections.empty()) return kit::ui::SizedBox::shrink();
  kit::ui::WidgetList children;
  for (const CostDetailsSection& section : sections) {
    // The key joins the cost id and the section key, for example "cost-section|<id>|cost_finance",
    // so a block keeps its identity when the order changes and is not reused for another cost.
    const std::string key = "cost-section|" + cost.costId.value() + "|" + section.key;
    children.push_back(kit::ui::keyed<CostDetailsSectionSlot>(kit::ui::Key(key), section, cost, scope));
  }
  return make<kit::ui::Column>(
      std::move(children), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                .mainAxisSize = kit::ui::MainAxisSize::min});
}

}  // namespace talvaris::costs
