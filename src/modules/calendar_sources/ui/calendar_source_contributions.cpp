// The product's calendar contributions: sources, presentations and openers.
#include "src/modules/calendar_sources/ui/calendar_source_contributions.h"

#include <memory>

#include "kit/async/helpers.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/widget_names.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/calendar/model/calendar_module_definition.h"
#include "src/modules/calendar_sources/logic/due_calendar_source.h"
#include "src/modules/calendar_sources/logic/project_calendar_source.h"
#include "src/modules/calendar_sources/logic/rental_calendar_source.h"
#include "src/modules/calendar_sources/logic/workforce_calendar_source.h"
#include "src/modules/calendar_sources/texts/calendar_source_strings.h"
#include "src/modules/calendar_sources/ui/calendar_source_destinations.h"
#include "src/modules/devices/ui/device_details_page.h"
#include "src/modules/projects/model/project_task_status.h"
#include "src/modules/projects/model/project_values.h"
#include "src/modules/projects/model/projects_module_definition.h"
#include "src/modules/projects/texts/projects_strings.h"
#include "src/modules/rentals/model/rentals_definition.h"
#include "src/modules/rentals/texts/rental_strings.h"
#include "src/modules/service_requests/ui/service_request_details_page.h"
#include "src/modules/workforce/model/workforce_module_definition.h"
#include "src/modules/workforce/ui/workforce_work_target_section.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/platform/module_access_decision.h"
#include "src/shared/controls/shared_navigation.h"

namespace talvaris::calendar_sources {

using kit::ui::BuildContext;
using namespace kit::ui::widget_names;

namespace {

// Builds the list of calendar contributions, each a bundle of a source, a function that presents
// an entry and a function that opens it. The build functions run with a Ref and register there the
// watches that cause a rebuild. The openers run later, at a tap: they hold their own copy of the
// reader, ask it for the scope of that moment and do nothing when the entry belongs to another
// organization. The workforce, project and due openers pass that scope on to the page they open,
// while the rentals opener just changes the location.
bool ofTheScopesOrganization(const CalendarDayEntry& entry, const ScopeRecord& scope) {
  return scopeRecordHolds(scope, entry.organizationId.view());
}

// The route takes over the builder, and the push is spawned because the openers return nothing and
// do not wait for the page to close.
void push(BuildContext& context, material::Route::Builder builder) {
  kit::spawn(material::Navigator::of(context).push(material::pageRoute(std::move(builder))));
}

// The workforce entry opens its worker's page.
void openWorkforceEntry(const CalendarReader& reader, BuildContext& context, const CalendarDayEntry& entry) {
  // The scope is read once and used for both the check and the request, so the organization that
  // was checked is also the one the worker page is opened for.
  const ScopeRecord scope = reader.scope();
  if (entry.sourceKey != "workforce" || !ofTheScopesOrganization(entry, scope)) return;
  // The entry names its worker as text: read once here; a blank one opens nothing.
  std::optional<workforce::WorkerId> worker = workforce::WorkerId::from(entry.targetId.view());
  if (!worker) return;
  // organization() is dereferenced here after the scope check has passed, so that check has to
  // stay ahead of this request.
  workforce::WorkerCardOpenRequest request{
      .organizationId = *scope.organization(), .scope = scope, .workerId = std::move(*worker)};
  kit::spawn(workforce::openWorkforceWorker(context, std::move(request)));
}

// Takes no Ref and so registers no watch: buildTalvarisCalendarContributions watches the module
// and the rights for it. The opener captures the reader by value, since the parameter is a
// reference and the opener outlives this call.
CalendarSourceContribution workforceContribution(const CalendarReader& reader) {
  return CalendarSourceContribution{
      .source = std::make_shared<WorkforceCalendarSource>(reader),
      .presentation = [](BuildContext& context,
                         const CalendarDayEntry& entry) -> std::optional<CalendarEntryPresentation> {
        return talvarisCalendarEntryPresentation(context, entry);
      },
      .opener = [reader](BuildContext& context,
                         const CalendarDayEntry& entry) { openWorkforceEntry(reader, context, entry); }};
}

// Watched only so that the list is built again when they change.
void followModule(kit::Ref& ref, const ModuleKey& module) {
  (void)ref.watch(currentModuleAccessProvider(module));
}

// Makes the contribution for either due source. The config's module has two jobs here: it is the
// module whose access is followed, and its value is the source key an entry must carry for the
// opener to accept it.
CalendarSourceContribution dueContribution(kit::Ref& ref, const CalendarReader& reader,
                                           DueCalendarSourceConfig config, DueDestinationPage page,
                                           std::string icon, std::string labelKey) {
  // Both modules are followed because the page behind the opener needs both to be allowed. The
  // decisions are not tested here, so a refused module still gets its contribution in the list.
  followModule(ref, config.module);
  followModule(ref, calendarModuleKey());
  (void)ref.watch(currentOrganizationMemberCapabilityKeysProvider);
  // The config is copied into the source, as the opener below captures it too.
  auto source = std::make_shared<DueCalendarSource>(reader, config);
  return CalendarSourceContribution{
      .source = source,
      .presentation = [icon, labelKey](BuildContext& context,
                                       const CalendarDayEntry&) -> std::optional<CalendarEntryPresentation> {
        // The entry is ignored: entries of one due source share an icon and a label. The label is
        // looked up at each call, so it comes in the language of the context it is shown in.
        return CalendarEntryPresentation{icon,
                                         std::string(CalendarSourceStrings::of(context).text(labelKey))};
      },
      .opener =
          [reader, config, page](BuildContext& context, const CalendarDayEntry& entry) {
            const ScopeRecord scope = reader.scope();
            // The id is copied out of the entry because the route's builder may run after the
            // entry reference has ended.
            const std::string targetId = entry.targetId;
            // The context is tested first, as the push below needs it mounted. A failed condition
            // ends the tap silently.
            if (!context.mounted() || !ofTheScopesOrganization(entry, scope) ||
                entry.sourceKey != config.module.value())
              return;
            // Everything the builder needs is captured by value. The scope is the one of the tap,
            // and the destination later compares it with the current one.
            push(context, [config, scope, targetId, page](BuildContext&) {
              return make<DueCalendarDestination>(config, scope, targetId, page);
            });
          }};
}

}  // namespace

CalendarEntryPresentation talvarisCalendarEntryPresentation(BuildContext& context,
                                                            const CalendarDayEntry& entry) {
  // A default-constructed presentation means the calendar's own look, which is the icon "event"
  // and no label.
  if (entry.sourceKey != "workforce") return CalendarEntryPresentation{};
  CalendarEntryPresentation shown{.icon = "assignment_ind"};
  // A status without a text keeps the workforce icon and leaves the label unset. For example,
  // "completed" in English gives "assignment_ind" with "Completed", and "paused" gives the icon
  // alone.
  if (const std::optional<std::string_view> status =
          CalendarSourceStrings::of(context).workforceStatus(entry.presentationKey)) {
    shown.label = std::string(*status);
  }
  return shown;
}

// Splits the presentation key into kind and status at its single colon. For "task:in_progress" the
// colon is at 4, so the kind is "task", the status is "in_progress" and the English label becomes
// "Task due · In progress".
CalendarEntryPresentation projectCalendarEntryPresentation(BuildContext& context,
                                                           const CalendarDayEntry& entry) {
  const std::string_view label = entry.presentationKey.view();
  const std::size_t colon = label.find(':');
  // A key with no colon, such as "project", or with more than one gets the default look. For
  // "stage:" the second search starts at 6, the end of the text, which finds nothing, so an empty
  // status is accepted here.
  if (entry.sourceKey != "projects" || colon == std::string_view::npos ||
      label.find(':', colon + 1) != std::string_view::npos) {
    return CalendarEntryPresentation{};
  }
  const std::string kind(label.substr(0, colon));
  const std::string status(label.substr(colon + 1));
  const projects::ProjectsStrings strings = projects::ProjectsStrings::of(context);
  // A status the reply did not carry shows the kind alone.
  if (kind == "project") {
    // This label hides the outer one, which is a view of the whole key.
    std::string label(strings.text("calendarDeadlineProject"));
    try {
      // The status is parsed and its text built before anything is appended. When the parser
      // throws, the label is still the bare kind text, which is what the empty catch relies on.
      label += " · " + std::string(strings.status(projects::parseProjectStatus(kit::Json(status))));
    } catch (const kit::FormatError&) {
    }
    return CalendarEntryPresentation{.icon = "folder", .label = std::move(label)};
  }
  // The status part is not looked at for a stage, so "stage:" and "stage:x" show the same label.
  if (kind == "stage") {
    return CalendarEntryPresentation{.icon = "view_list",
                                     .label = std::string(strings.text("calendarDeadlineStage"))};
  }
  if (kind == "task") {
    std::string label(strings.text("calendarDeadlineTask"));
    try {
      // The status is parsed and turned back into its wire value before it becomes part of the
      // text key, so a value the parser rejects never reaches the lookup. It ends in the catch and
      // leaves the kind text alone.
      label +=
          " · " + std::string(strings.text(
                      "workStatus_" +
                      std::string(projects::wireValue(projects::parseProjectTaskStatus(kit::Json(status))))));
    } catch (const kit::FormatError&) {
    }
    return CalendarEntryPresentation{.icon = "task_alt", .label = std::move(label)};
  }
  // A well-formed key with another kind, such as "milestone:x", ends here with the default look.
  return CalendarEntryPresentation{};
}

CalendarSourceContribution projectCalendarContribution(kit::Ref& ref) {
  // The handle is read, not watched. What rebuilds the list are the two followed modules and the
  // capability keys below.
  const CalendarReader reader = ref.read(talvarisCalendarReaderRefProvider);
  auto source = std::make_shared<ProjectCalendarSource>(reader);
  followModule(ref, projects::projectsModuleKey());
  followModule(ref, calendarModuleKey());
  (void)ref.watch(currentOrganizationMemberCapabilityKeysProvider);
  return CalendarSourceContribution{
      .source = source,
      .presentation = [](BuildContext& context,
                         const CalendarDayEntry& entry) -> std::optional<CalendarEntryPresentation> {
        return projectCalendarEntryPresentation(context, entry);
      },
      .opener =
          [reader](BuildContext& context, const CalendarDayEntry& entry) {
            const ScopeRecord scope = reader.scope();
            // An id that is not a project UUID, such as "project-1", stops here and no page is
            // pushed.
            if (!context.mounted() || entry.sourceKey != "projects" ||
                !ofTheScopesOrganization(entry, scope) || !projects::isProjectUuid(entry.targetId))
              return;
            // The route keeps copies of the scope and the whole entry, because the destination
            // takes both the organization and the project id from the entry.
            push(context,
                 [scope, entry](BuildContext&) { return make<ProjectCalendarDestination>(scope, entry); });
          }};
}

// Registers no watch of its own. The list builder watches the rentals decision and calls this once
// it is allowed, so another caller would have to do the same to follow changes.
CalendarSourceContribution rentalCalendarContribution(kit::Ref& ref) {
  const CalendarReader reader = ref.read(talvarisCalendarReaderRefProvider);
  return CalendarSourceContribution{
      .source = std::make_shared<RentalCalendarSource>(reader),
      .presentation = [](BuildContext& context,
                         const CalendarDayEntry& entry) -> std::optional<CalendarEntryPresentation> {
        CalendarEntryPresentation shown{.icon = "assignment"};
        // Just these two keys are passed on to the rental texts. Any other key keeps the icon and
        // has no label.
        if (entry.presentationKey == "reserved" || entry.presentationKey == "issued") {
          shown.label = std::string(rentals::RentalStrings::of(context).call(entry.presentationKey));
        }
        return shown;
      },
      .opener =
          [reader](BuildContext& context, const CalendarDayEntry& entry) {
            if (!context.mounted() || !ofTheScopesOrganization(entry, reader.scope())) return;
            // The provider may hold an empty function, and calling one would throw, so it is
            // tested first. The entry's target plays no part: each accepted entry leads to the
            // same rentals page.
            const std::function<void(const std::string&)> go = reader.read(appNavigateToLocationProvider);
            if (go) go("/rentals");
          }};
}

std::vector<CalendarSourceContribution> buildTalvarisDueCalendarContributions(kit::Ref& ref) {
  const CalendarReader reader = ref.read(talvarisCalendarReaderRefProvider);
  std::vector<CalendarSourceContribution> contributions;
  // The page function is called by DueCalendarDestination with the tapped target and the
  // fingerprint of the scope noted then, and is not called while access is refused.
  contributions.push_back(dueContribution(
      ref, reader, maintenanceDueSource(),
      [](const std::string& deviceId, const ActiveOrganizationContextFingerprint& fingerprint) {
        return devices::deviceDetailsPageOrList(deviceId, fingerprint);
      },
      "event_repeat", "dueMaintenance"));
  contributions.push_back(dueContribution(
      ref, reader, serviceRequestDueSource(),
      [](const std::string& requestId, const ActiveOrganizationContextFingerprint& fingerprint) {
        return make<service_requests::ServiceRequestDetailsPage>(ServiceRequestId::from(requestId),
                                                                 fingerprint);
      },
      "support_agent", "dueServiceRequests"));
  return contributions;
}

std::vector<CalendarSourceContribution> buildTalvarisCalendarContributions(kit::Ref& ref) {
  (void)ref.watch(currentOrganizationMemberCapabilityKeysProvider);
  // Followed here because workforceContribution has no Ref to do it with.
  followModule(ref, workforce::techniciansModuleKey());
  const CalendarReader reader = ref.read(talvarisCalendarReaderRefProvider);
  std::vector<CalendarSourceContribution> contributions;
  contributions.push_back(workforceContribution(reader));
  contributions.push_back(projectCalendarContribution(ref));
  // The decision is watched before it is tested, so a pending or refused one still leads to a new
  // list when it changes.
  const kit::AsyncValue<ModuleAccessDecision>& rentalsAccess =
      ref.watch(currentModuleAccessProvider(rentals::rentalsModuleKey()));
  const ModuleAccessDecision* rentalsDecision = rentalsAccess.valueOrNull();
  // A decision that is still loading leaves rentals out, even with an earlier value at hand. The
  // open destination pages are more lenient and go on using the earlier value while it is read
  // again.
  if (!rentalsAccess.isLoading() && !rentalsAccess.hasError() && rentalsDecision != nullptr &&
      rentalsDecision->isAllowed()) {
    contributions.push_back(rentalCalendarContribution(ref));
  }
  // The returned vector lives until the loop ends, so its elements can be moved from. Appending
  // them last keeps maintenance and service requests at the end of the list.
  for (CalendarSourceContribution& due : buildTalvarisDueCalendarContributions(ref)) {
    contributions.push_back(std::move(due));
  }
  return contributions;
}

}  // namespace talvaris::calendar_sources
