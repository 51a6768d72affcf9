// The worker page's contributed sections.
#include "src/modules/workforce/ui/worker_details_sections.h"

#include <algorithm>
#include <set>

#include "kit/core/errors.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/widget_names.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/workforce/texts/workforce_strings.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::workforce {
namespace {

using namespace kit::ui::widget_names;

// One contribution behind its module's access decision.
class GatedWorkerDetailsSection final : public kit::ui::ConsumerWidget {
 public:
  GatedWorkerDetailsSection(WorkerDetailsSection section, OrganizationWorker worker, WorkforceScope scope,
                            std::function<void()> onChanged)
      : section(std::move(section)),
        worker(std::move(worker)),
        scope(std::move(scope)),
        onChanged(std::move(onChanged)) {}
  // WorkerDetailsSections makes this widget only for sections with requiredModuleKey set, so the
  // key is dereferenced here without a check. The bar and the retry button carry the section's key
  // in their own element keys, which keeps them apart when several gated sections of one slot load
  // or fail together.
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override {
    return projects::moduleGatedSection(
        ref, *section.requiredModuleKey,
        kit::ui::keyed<material::LinearProgressIndicator>(
            kit::ui::Key("worker-section-loading-" + section.key)),
        [&](std::function<void()> retry) {
          return projects::sectionRetryButton(
              "worker-section-retry-" + section.key,
              std::string(WorkforceOperationsStrings::of(context).text("unavailable")), std::move(retry));
        },
        [&] {
          // A contribution without a builder takes no room once access is granted; the ungated
          // path in WorkerDetailsSections::build adds no child for it at all.
          return section.builder ? section.builder(context, worker, scope, onChanged)
                                 : kit::ui::SizedBox::shrink();
        });
  }
  const WorkerDetailsSection section;
  const OrganizationWorker worker;
  const WorkforceScope scope;
  const std::function<void()> onChanged;
};

}  // namespace

std::string workerDetailsSlotName(WorkerDetailsSlot slot) {
  switch (slot) {
    case WorkerDetailsSlot::documents:
      return "WorkerDetailsSlot.documents";
    case WorkerDetailsSlot::account:
      return "WorkerDetailsSlot.account";
    case WorkerDetailsSlot::links:
      return "WorkerDetailsSlot.links";
    case WorkerDetailsSlot::costs:
      return "WorkerDetailsSlot.costs";
  }
  // Reached only for a value outside the four enumerators, since each of them returns inside the
  // switch.
  return "WorkerDetailsSlot.documents";
}

const ModuleSlot<WorkerDetailsSection> workerDetailsSectionsSlot("worker_details_sections");

const kit::Provider<std::vector<WorkerDetailsSection>> workerDetailsSectionsProvider =
    kit::Provider<std::vector<WorkerDetailsSection>>([](kit::Ref& ref) {
      // Watching, not reading, makes the list follow a change in the contributions, and the slots
      // drawn from it follow in turn.
      return ref.watch(moduleSlotContributionsProvider)->valuesOf(workerDetailsSectionsSlot);
    }).named("workerDetailsSectionsProvider");

bool hasWorkerDetailsSlot(const std::vector<WorkerDetailsSection>& sections, WorkerDetailsSlot slot) {
  return std::any_of(sections.begin(), sections.end(),
                     [slot](const WorkerDetailsSection& section) { return section.slot == slot; });
}

kit::ui::WidgetPtr WorkerDetailsSections::build(kit::ui::BuildContext& context,
                                                kit::ui::WidgetRef& ref) const {
  // Compared before the list is read, so a card left over from an earlier scope neither runs a
  // builder nor reports a duplicate key.
  if (watchScopeRecord(ref) != scope) return kit::ui::SizedBox::shrink();
  const std::vector<WorkerDetailsSection> all = ref.watch(workerDetailsSectionsProvider);
  std::set<std::string> keys;
  // The check runs over the whole list before it is filtered by slot: two entries keyed
  // "worker_costs", one in links and one in costs, make the documents slot throw as well.
  for (const WorkerDetailsSection& section : all) {
    if (!keys.insert(section.key).second) throw kit::StateError("Duplicate worker role section");
  }
  std::vector<WorkerDetailsSection> mine;
  for (const WorkerDetailsSection& section : all)
    if (section.slot == slot) mine.push_back(section);
  // With sort orders 300 (a), 100 (b) and 300 (c) the children come out as b, a, c.
  std::stable_sort(
      mine.begin(), mine.end(),
      [](const WorkerDetailsSection& a, const WorkerDetailsSection& b) { return a.sortOrder < b.sortOrder; });
  kit::ui::WidgetList children;
  // Not const, because a gated section is moved into its widget below; `mine` is a local copy, so
  // the provider's list stays whole.
  for (WorkerDetailsSection& section : mine) {
    if (!section.requiredModuleKey) {
      if (section.builder) children.push_back(section.builder(context, worker, scope, onChanged));
      continue;
    }
    // Epoch 2, snapshot epoch 5, worker "w1" and section "worker_costs" give
    // "2|5|w1|worker_costs". A change in one of the parts gives the gate a new element in place of
    // the one from the former scope or worker. The string has to be built before the next
    // statement moves `section` away.
    const std::string key = std::to_string(scope.epoch) + "|" + std::to_string(scope.snapshot.epoch) + "|" +
                            worker.workerId.value() + "|" + section.key;
    children.push_back(kit::ui::keyed<GatedWorkerDetailsSection>(kit::ui::Key(key), std::move(section),
                                                                 worker, scope, onChanged));
  }
  return make<kit::ui::Column>(
      std::move(children), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                .mainAxisSize = kit::ui::MainAxisSize::min});
}

}  // namespace talvaris::workforce
