// The sections' shared pieces.
#include "src/modules/workforce/ui/workforce_operation_pieces.h"

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"
#include "src/modules/workforce/texts/workforce_strings.h"

namespace talvaris::workforce {

using namespace kit::ui::widget_names;

// Falls back to plain text in three cases: no target, a target the reader can't access, and no
// registered opener. Only an accessible target with an opener becomes a button. The access test
// comes before the label, so the name of an inaccessible target is not shown.
kit::ui::WidgetPtr WorkforceTargetLine::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const WorkforceOperationsStrings s = WorkforceOperationsStrings::of(context);
  if (!target) return keyed<kit::ui::Text>(Key(key), std::string(s.text("noTarget")));
  if (!target->accessible) return keyed<kit::ui::Text>(Key(key), std::string(s.text("targetUnavailable")));
  // An accessible target may have no label; the general word for a target then stands in, so the
  // button is not blank.
  const std::string label = target->label.value_or(std::string(s.text("target")));
  const std::optional<WorkforceWorkTargetOpener> opener = ref.watch(workforceWorkTargetOpenerProvider);
  if (!opener) return keyed<kit::ui::Text>(Key(key), label);
  kit::ProviderContainer* container = &ref.container();
  kit::ui::BuildContext* at = &context;
  // The callback runs later than this build, so it takes its own copies of the scope, the target
  // and the opener and does not refer to this widget's members.
  const WorkforceScope captured = scope;
  const WorkTargetRef chosen = *target;
  const WorkforceWorkTargetOpener open = *opener;
  return make<kit::ui::Align>(
      keyed<material::TextButton>(Key(key), label,
                                  material::ButtonOptions{.onPressed =
                                                              [container, at, captured, chosen, open] {
                                                                // Asked at the tap and not at the build: the reader
                                                                // may have changed organization since the button was
                                                                // drawn, and the target belongs to the captured
                                                                // scope.
                                                                if (!scopeRecordIsCurrent(*container,
                                                                                          captured))
                                                                  return;
                                                                kit::spawn(open(*at, captured, chosen));
                                                              },
                                                          .icon = make<kit::ui::Icon>("open_in_new")}),
      kit::ui::Alignment::centerLeft());
}

// Unlike the target line, this leaves nothing on screen without an opener, as there is no text
// worth showing in its place. The opener is watched, so the button appears once one is registered.
kit::ui::WidgetPtr WorkforceOpenWorkerButton::build(kit::ui::BuildContext& context,
                                                    kit::ui::WidgetRef& ref) const {
  const std::optional<WorkforceWorkerCardOpener> opener = ref.watch(workforceWorkerCardOpenerProvider);
  if (!opener) return kit::ui::SizedBox::shrink();
  kit::ProviderContainer* container = &ref.container();
  kit::ui::BuildContext* at = &context;
  const WorkforceScope captured = scope;
  const WorkerId id = workerId;
  const WorkforceWorkerCardOpener open = *opener;
  return keyed<material::TextButton>(
      Key(key), std::string(WorkforceOperationsStrings::of(context).text("openWorker")),
      material::ButtonOptions{
          .onPressed =
              [container, at, captured, id, open] {
                // The request needs an organization id, so a scope without an organization opens
                // nothing. The scope check beside it again belongs to the moment of the tap.
                const OrganizationId* organization = captured.organization();
                if (!organization || !scopeRecordIsCurrent(*container, captured)) return;
                kit::spawn(
                    open(*at, WorkerCardOpenRequest{
                                  .organizationId = *organization, .scope = captured, .workerId = id}));
              },
          .icon = make<kit::ui::Icon>("badge")});
}

// The message is itself the retry button: pressing it calls reload.
kit::ui::WidgetPtr workforcePageFailure(kit::ui::BuildContext& context, const std::exception_ptr& error,
                                        const std::string& key, std::function<void()> reload) {
  // Two texts cover all failures. An error whose key is "denied" says so, and every other key
  // becomes "loadFailed", so the detail of the error is not shown to the reader.
  const std::string text = workforceOperationErrorKey(error) == "denied" ? "denied" : "loadFailed";
  return make<kit::ui::Align>(
      keyed<material::TextButton>(Key(key), std::string(WorkforceOperationsStrings::of(context).text(text)),
                                  material::ButtonOptions{.onPressed = std::move(reload)}),
      kit::ui::Alignment::centerLeft());
}

// An empty function means that there is no page in that direction, and its arrow is left out
// instead of disabled. On a first page with more to come, previous is empty and the list holds the
// next arrow alone; with a single page it is empty.
kit::ui::WidgetList workforcePagingArrows(const std::string& key, std::function<void()> previous,
                                          std::function<void()> next, std::function<bool()> current,
                                          std::function<void(std::function<void()>)> update) {
  kit::ui::WidgetList arrows;
  if (previous) {
    arrows.push_back(
        keyed<material::IconButton>(Key(key + "-previous"), "arrow_back",
                                    material::IconButtonOptions{.onPressed = [previous, current, update] {
                                      // The move is not run here but handed to update, so that the
                                      // caller can wrap it in its own state change. It is dropped
                                      // when current() says the section's scope has gone since the
                                      // arrow was drawn.
                                      if (current()) update(previous);
                                    }}));
  }
  if (next) {
    arrows.push_back(
        keyed<material::IconButton>(Key(key + "-next"), "arrow_forward",
                                    material::IconButtonOptions{.onPressed = [next, current, update] {
                                      if (current()) update(next);
                                    }}));
  }
  return arrows;
}

// The loading, empty and refresh pieces build their keys from list.key plus a suffix, so two lists
// on one page stay distinct as long as their keys differ.
kit::ui::WidgetPtr workforcePageLoading(const WorkforcePagedList& list) {
  return keyed<material::LinearProgressIndicator>(Key(list.key + "-loading"));
}

kit::ui::WidgetPtr workforcePageEmpty(const WorkforcePagedList& list) {
  return keyed<kit::ui::Text>(Key(list.key + "-empty"), list.emptyText);
}

// Takes a copy of list.reload, so the button does not need the list to outlive the build.
kit::ui::WidgetPtr workforceRefreshButton(const WorkforcePagedList& list, std::string tooltip) {
  return keyed<material::IconButton>(
      Key(list.key + "-refresh"), "refresh",
      material::IconButtonOptions{.onPressed = list.reload, .tooltip = std::move(tooltip)});
}

// A wrap and not a row, so the header's controls move to a second line on a narrow screen instead
// of overflowing.
kit::ui::WidgetPtr workforceSectionHeader(kit::ui::WidgetList header) {
  return make<kit::ui::Wrap>(
      std::move(header),
      kit::ui::WrapOptions{
          .spacing = 8, .runSpacing = 8, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center});
}

// Stretches the children to the full width but takes only the height they need, so the section can
// stand inside a scrolling page.
kit::ui::WidgetPtr workforceSectionColumn(kit::ui::WidgetList column) {
  return make<kit::ui::Column>(
      kit::ui::withVerticalGaps(std::move(column), 8),
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                           .mainAxisSize = kit::ui::MainAxisSize::min});
}

// The card has no margin of its own, so the distance between cards comes from the column around
// them: 8 in workforceSectionColumn. Inside, the lines are 4 apart with 12 of padding.
kit::ui::WidgetPtr workforceOperationCard(const std::string& key, kit::ui::WidgetList lines) {
  return keyed<material::Card>(
      Key(key),
      make<kit::ui::Padding>(kit::ui::EdgeInsets::all(12), projects::spacedColumn(std::move(lines), 4)),
      material::CardOptions{.margin = kit::ui::EdgeInsets::all(0)});
}

// Makes no check of scope or right: run is called as given, so the caller has to offer the button
// only when the command is allowed and test again inside run where that matters.
kit::ui::WidgetPtr workforceActionButton(const std::string& key, std::string label, const char* icon,
                                         std::function<void()> run) {
  return keyed<material::TextButton>(
      Key(key), std::move(label),
      material::ButtonOptions{.onPressed = std::move(run), .icon = make<kit::ui::Icon>(icon)});
}

}  // namespace talvaris::workforce
