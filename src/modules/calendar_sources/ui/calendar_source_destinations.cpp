// The calendar entries' guarded destination pages.
#include "src/modules/calendar_sources/ui/calendar_source_destinations.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/key.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/modules/calendar/logic/calendar_scope.h"
#include "src/modules/calendar/model/calendar_module_definition.h"
#include "src/modules/calendar/texts/calendar_keyed_texts.h"
#include "src/modules/projects/ui/project_details_page.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::calendar_sources {

using namespace kit::ui::widget_names;

namespace {

// A page with an empty app bar and the text in its middle.
WidgetPtr noAccessPage(const std::string& key, std::string text) {
  // The key is put on the text, so the project and the due refusal can be found separately.
  return make<material::Scaffold>(material::ScaffoldOptions{
      .appBar = make<material::AppBar>(material::AppBarOptions{}),
      .body = make<kit::ui::Center>(kit::ui::keyed<kit::ui::Text>(kit::ui::Key(key), std::move(text)))});
}

// A decision being read again keeps counting as the one it had.
bool loadedAndAllowed(const kit::AsyncValue<ModuleAccessDecision>& access) {
  // Before the first decision has arrived there is no value, which counts as not allowed. An error
  // counts as not allowed too, even if a value is still there.
  const ModuleAccessDecision* decision = access.valueOrNull();
  return !access.hasError() && decision != nullptr && decision->isAllowed();
}

}  // namespace

// Runs again when the watched scope changes and compares it with the noted one, which is const.
// That is how the page goes away and comes back without a new tap.
WidgetPtr ProjectCalendarDestination::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  // The entry names its organization; a blank target names no project.
  std::optional<ProjectId> project = ProjectId::from(entry.targetId);
  if (!(ref.watch(googleCalendarScopeProvider) == noted) || !project) {
    return noAccessPage("calendar-project-denied", projects::projectText(context, "denied"));
  }
  return make<projects::ProjectDetailsPage>(OrganizationId(entry.organizationId), std::move(*project));
}

WidgetPtr DueCalendarDestination::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  // The scope and both module decisions are watched before any of them is tested. Watching inside
  // the condition would skip the later ones after a first false, and their changes would then go
  // unnoticed.
  const bool sameScope = ref.watch(googleCalendarScopeProvider) == noted;
  // The rights are watched for the noted fingerprint, not the current one. Without a fingerprint
  // there is nothing to watch, and the empty rights stand in.
  const CapabilityRights rights =
      noted.snapshot.fingerprint
          ? watchCurrentPersonRightsNow(ref, *noted.snapshot.fingerprint, KeysRead::latest)
          : CapabilityRights{};
  const bool calendarOpen = loadedAndAllowed(ref.watch(currentModuleAccessProvider(calendarModuleKey())));
  const bool sourceOpen = loadedAndAllowed(ref.watch(currentModuleAccessProvider(config.module)));
  // The fingerprint is tested again here because the page call below dereferences it.
  if (sameScope && noted.snapshot.fingerprint && dueCalendarCanView(config, rights) && calendarOpen &&
      sourceOpen) {
    return page(targetId, *noted.snapshot.fingerprint);
  }
  return noAccessPage("calendar-due-denied",
                      std::string(calendar::CalendarTexts::of(context).text("youDoNotHaveAccess")));
}

}  // namespace talvaris::calendar_sources
