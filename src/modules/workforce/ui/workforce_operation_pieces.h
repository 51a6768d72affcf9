// The pieces the assignments and time sections share: a row's target line (plain text, or a button that
// opens the target through the composition's opener), the button that opens a worker's card (absent
// without an opener), the failure line of a page that reloads when pressed, and the list itself: the
// header row, one page of cards in its phases with the paging arrows, a card and its action buttons.
//
//   row.push_back(make<WorkforceTargetLine>(scope, assignment.targetRef));
//   appendWorkforcePage(column, context, page, list, [&](const WorkforceAssignment& a) { return card(a); });
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/state/async_value.h"
#include "kit/state/page_cursor.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/consumer.h"
#include "kit/ui/flex.h"
#include "kit/ui/text.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"
#include "src/modules/workforce/logic/workforce_providers.h"
#include "src/modules/workforce/model/workforce_operations.h"
#include "src/modules/workforce/ui/workforce_assignments_section.h"
#include "src/modules/workforce/ui/workforce_operation_editor.h"
#include "src/modules/workforce/ui/workforce_worker_picker.h"

namespace talvaris::workforce {

// "noTarget", "targetUnavailable", or the label ("target" without one).
class WorkforceTargetLine final : public kit::ui::ConsumerWidget {
 public:
  WorkforceTargetLine(WorkforceScope scope, std::optional<WorkTargetRef> target, std::string key)
      : scope(std::move(scope)), target(std::move(target)), key(std::move(key)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const WorkforceScope scope;
  const std::optional<WorkTargetRef> target;
  const std::string key;  // the element key of the line
};

// "openWorker", calling the opener for the scope's organization while the scope is current.
class WorkforceOpenWorkerButton final : public kit::ui::ConsumerWidget {
 public:
  WorkforceOpenWorkerButton(WorkforceScope scope, WorkerId workerId, std::string key)
      : scope(std::move(scope)), workerId(std::move(workerId)), key(std::move(key)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const WorkforceScope scope;
  const WorkerId workerId;
  const std::string key;
};

// A page that failed: "denied" for a refused read, else "loadFailed", as a button that reloads.
kit::ui::WidgetPtr workforcePageFailure(kit::ui::BuildContext& context, const std::exception_ptr& error,
                                        const std::string& key, std::function<void()> reload);

// The previous and next arrows of a paged list ("<key>-previous", "<key>-next"): previous while there are
// pages before, next when the page names one. A press moves `pages` inside `update` (the screen's
// setState) while `current` still holds.
// `previous`, `next`: the moves (none: no arrow).
kit::ui::WidgetList workforcePagingArrows(const std::string& key, std::function<void()> previous,
                                          std::function<void()> next, std::function<bool()> current,
                                          std::function<void(std::function<void()>)> update);
template <class Cursor>
kit::ui::WidgetList workforcePagingArrows(const std::string& key, kit::PageCursor<Cursor>& pages,
                                          const std::optional<Cursor>& next, std::function<bool()> current,
                                          std::function<void(std::function<void()>)> update) {
  std::function<void()> back;
  if (pages.hasPrevious()) back = [&pages] { pages.previous(); };
  std::function<void()> forward;
  if (next) forward = [&pages, cursor = *next] { pages.next(cursor); };
  return workforcePagingArrows(key, std::move(back), std::move(forward), std::move(current),
                               std::move(update));
}

// A section's paged list: its key ("workforce-time"), the text of an empty page, its place and how the
// screen reloads, checks currency and moves its state.
struct WorkforcePagedList {
  std::string key;
  std::string emptyText;
  kit::PageCursor<>* pages = nullptr;
  std::function<bool()> current;
  std::function<void(std::function<void()>)> update;
  std::function<void()> reload;
};

kit::ui::WidgetPtr workforcePageLoading(const WorkforcePagedList& list);
kit::ui::WidgetPtr workforcePageEmpty(const WorkforcePagedList& list);

// One page of `page` under `column`: a progress bar while it loads ("<key>-loading"), the failure that
// reloads ("<key>-failure"), or its cards ("<key>-empty" without any) and the paging arrows.
template <class Item, class Card>
void appendWorkforcePage(kit::ui::WidgetList& column, kit::ui::BuildContext& context,
                         const kit::AsyncValue<WorkforceOperationsPage<Item>>& page,
                         const WorkforcePagedList& list, Card card) {
  if (page.isLoading()) {
    column.push_back(workforcePageLoading(list));
  } else if (page.hasError()) {
    column.push_back(workforcePageFailure(context, page.error(), list.key + "-failure", list.reload));
  } else if (page.hasValue()) {
    const WorkforceOperationsPage<Item>& result = page.requireValue();
    if (result.items.empty()) column.push_back(workforcePageEmpty(list));
    for (const Item& item : result.items) column.push_back(card(item));
    kit::ui::WidgetList paging =
        workforcePagingArrows(list.key, *list.pages, result.nextCursor, list.current, list.update);
    if (!paging.empty()) column.push_back(kit::ui::make<kit::ui::Row>(std::move(paging)));
  }
}

// The list's refresh button ("<key>-refresh").
kit::ui::WidgetPtr workforceRefreshButton(const WorkforcePagedList& list, std::string tooltip);
// The section's title row: its title, buttons and chips.
kit::ui::WidgetPtr workforceSectionHeader(kit::ui::WidgetList header);
// The section: its rows stretched, 8 apart.
kit::ui::WidgetPtr workforceSectionColumn(kit::ui::WidgetList column);
// One row's card ("<key>" its key), its lines 4 apart.
kit::ui::WidgetPtr workforceOperationCard(const std::string& key, kit::ui::WidgetList lines);
// One of a card's actions.
kit::ui::WidgetPtr workforceActionButton(const std::string& key, std::string label, const char* icon,
                                         std::function<void()> run);

// The state both operations sections share: their inputs and currency, their paged list and the worker a
// new or edited row is for.
template <class Widget>
class WorkforceOperationsSectionState : public kit::ui::ConsumerState<Widget> {
 public:
  const WorkforceSectionInputs& in() const { return this->widget().inputs; }
  bool current() { return this->mounted() && scopeRecordIsCurrent(this->ref(), in().scope); }

 protected:
  // Reads the list's current page again.
  virtual void reload() = 0;

  WorkforcePagedList pagedList(std::string key, std::string emptyText) {
    return WorkforcePagedList{
        .key = std::move(key),
        .emptyText = std::move(emptyText),
        .pages = &pages_,
        .current = [this] { return current(); },
        .update = [this](std::function<void()> move) { this->setState(std::move(move)); },
        .reload = [this] { reload(); }};
  }

  // The list's current page: the section's day, target and worker, archived rows or not, of `status` only.
  WorkforceOperationsKey operationsKey(bool archived, std::optional<std::string> status) const {
    return WorkforceOperationsKey{.afterId = pages_.at(),
                                  .archived = archived,
                                  .from = in().day,
                                  .scope = in().scope,
                                  .status = std::move(status),
                                  .target = in().target,
                                  .until = in().day,
                                  .workerId = in().workerId};
  }

  // The row's worker, else the section's, else the one the user picks; none when the pick is cancelled or
  // the scope moved meanwhile.
  kit::Future<std::optional<WorkerId>> rowWorker(std::optional<WorkerId> rowWorkerId) {
    auto self = this->retain();
    std::optional<WorkerId> workerId = rowWorkerId ? std::move(rowWorkerId) : in().workerId;
    if (!workerId) {
      kit::Future<std::optional<WorkerId>> choosing = chooseWorkforceWorker(this->context(), in().scope);
      workerId = co_await choosing;
      if (!workerId) co_return std::nullopt;
    }
    if (!current()) co_return std::nullopt;
    co_return workerId;
  }

  using RowEditor = std::function<kit::Future<std::optional<bool>>(WorkerId, WorkforceEditorOptions)>;
  // Opens `editor` for the row's worker (see rowWorker) on the section's day and target; the operations
  // are read again after a save.
  kit::Future<void> editRow(std::optional<WorkerId> rowWorkerId, WorkforceEditorOptions options,
                            RowEditor editor) {
    auto self = this->retain();
    if (!in().writable || !current()) co_return;
    kit::Future<std::optional<WorkerId>> choosing = rowWorker(std::move(rowWorkerId));
    const std::optional<WorkerId> workerId = co_await choosing;
    if (!workerId) co_return;
    options.initialWorkDate = in().day;
    options.target = in().target;
    kit::Future<std::optional<bool>> editing = editor(*workerId, std::move(options));
    const std::optional<bool> saved = co_await std::move(editing);
    if (saved == true && current()) refreshWorkforceOperations(this->ref().container());
  }

  kit::PageCursor<> pages_;
};

}  // namespace talvaris::workforce
