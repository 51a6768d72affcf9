// The resources module's entry.
#include "src/modules/resources/resources_module.h"

#include "kit/async/helpers.h"
#include "kit/ui/consumer.h"
#include "src/core/backend_client_provider.h"
#include "src/modules/devices/logic/device_capabilities.h"
#include "src/modules/devices/ui/device_details_page.h"
#include "src/modules/devices/ui/device_details_sections.h"
#include "src/modules/projects/ui/project_details_sections.h"
#include "src/modules/resources/data/supabase_resource_store.h"
#include "src/modules/resources/logic/resource_commands.h"
#include "src/modules/resources/logic/resources_providers.h"
#include "src/modules/resources/model/resources_definition.h"
#include "src/modules/resources/texts/resources_strings.h"
#include "src/modules/resources/ui/resource_hooks.h"
#include "src/modules/resources/ui/resource_links_section.h"
#include "src/modules/resources/ui/resources_page.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"
#include "src/modules/workforce/ui/worker_details_sections.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/scope_record.h"
#include "src/organizations/scoped_module_load.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_access_decision.h"
#include "src/platform/module_key_catalog.h"
#include "src/platform/talvaris_extension.h"
#include "src/shared/controls/shared_navigation.h"

namespace talvaris::resources {
namespace {

using kit::ui::make;

// Whether the person may see the device side now: the devices module allowed and "devices.view".
bool deviceSideVisible(kit::ui::WidgetRef& ref, const ResourceScope& scope) {
  const auto& decision = ref.watch(currentModuleAccessProvider(module_keys::devices()));
  // A decision that is absent or still loading counts as a no, so the device side stays hidden
  // until the devices module is known to be allowed. The order matters: requireValue is reached
  // only after hasValue has passed.
  if (!decision.hasValue() || decision.isLoading() || !decision.requireValue().isAllowed()) return false;
  // The fingerprint is dereferenced in the rights check below, so a scope without one stops here;
  // a scope without a role sees no device side either.
  if (!scope.snapshot.fingerprint || !scope.role()) return false;
  return watchCurrentPersonRightsNow(ref, *scope.snapshot.fingerprint, KeysRead::latest)
      .canPerform(devices::kViewCapability);
}

// The first two bindings are callbacks that return without opening anything when something they
// need is absent; the third returns a null widget in that case. The module context is not read.
std::vector<kit::Override> resourceRootBindings(const ModuleContext&) {
  return {
      openResourceReferenceProvider.overrideWith([](kit::Ref& ref) -> std::optional<OpenResourceReference> {
        // The push function and the worker opener are read while the provider is built and copied
        // into the callback, which therefore never touches ref when it runs later.
        std::function<void(const std::string&)> push = ref.watch(appPushLocationProvider);
        std::optional<workforce::WorkforceWorkerCardOpener> openWorker =
            ref.watch(workforce::workforceWorkerCardOpenerProvider);
        return OpenResourceReference([push, openWorker](kit::ui::BuildContext& context,
                                                        const ResourceReference& reference,
                                                        const ResourceScope& scope) {
          // A project opens at its address; a worker's card is pushed over the current page.
          if (const workforce::WorkerId* worker = reference.target.worker()) {
            // The opener returns a future and this callback returns nothing, so kit::spawn starts
            // the work without waiting for it. Without a bound opener or an organization in the
            // scope the tap has no effect.
            if (const OrganizationId* organization = scope.organization(); openWorker && organization)
              kit::spawn((*openWorker)(
                  context, workforce::WorkerCardOpenRequest{
                               .organizationId = *organization, .scope = scope, .workerId = *worker}));
            // Leaves whether or not a card was opened, so a worker reference never reaches the
            // project path.
            return;
          }
          const ProjectId* project = reference.target.project();
          // A target that is not a project, an empty push function or a scope without a
          // fingerprint opens nothing. The push check is needed because calling an empty
          // std::function throws.
          if (!project || !push || !scope.snapshot.fingerprint) return;
          if (std::optional<std::string> location = projectLocation(*project, scopeOrganization(scope)))
            push(*location);
        });
      }),
      openResourceCardProvider.overrideWith([](kit::Ref& ref) -> std::optional<OpenResourceCard> {
        std::function<void(const std::string&)> push = ref.watch(appPushLocationProvider);
        return OpenResourceCard(
            [push](kit::ui::BuildContext&, const ResourceId& resourceId, const ResourceScope&) {
              // The copied push function may be empty, and calling it then would throw. The
              // address comes from the resource id alone, so neither the context nor the scope is
              // used.
              if (!push) return;
              if (std::optional<std::string> location = resourceLocation(resourceId)) push(*location);
            });
      }),
      resourceServiceCardProvider.overrideWithValue(
          std::optional<ResourceServiceCardBuilder>([](kit::ui::WidgetRef& ref, const ResourceRecord& record,
                                                       const ResourceScope& scope) -> kit::ui::WidgetPtr {
            // A null widget tells the caller there is no service card for this record and person.
            // The two plain checks come first, so a record without service specialization never
            // makes the widget watch the device providers.
            if (!record.serviceSpecialization || !scope.snapshot.fingerprint ||
                !deviceSideVisible(ref, scope))
              return nullptr;
            // The record's id doubles as the device id. It is also part of the widget key, so each
            // resource gets a device page with a key of its own.
            return kit::ui::keyed<devices::DeviceDetailsPage>(
                kit::ui::Key("resource-service-card|" + record.id.value()),
                DeviceId::require(record.id.value()), *scope.snapshot.fingerprint);
          }))};
}

// Links by the project's id and passes the page's scope on unchanged, so the section works in the
// same scope as the page around it.
projects::ProjectDetailsSection projectResourcesSection() {
  return projects::ProjectDetailsSection{
      .key = "project_resource_references",
      .moduleKey = resourcesModuleKey(),
      .sortOrder = 125,
      .builder = [](kit::ui::BuildContext&, const projects::OrganizationProject& project,
                    const projects::ProjectScope& scope) -> kit::ui::WidgetPtr {
        // Both epochs and the id go into the key: epochs 3 and 5 with project p-1 give
        // "project-resources|3|5|p-1". A change of any part changes the key, so the section is not
        // matched with the one of an earlier scope. The separators keep epochs 1 and 23 apart from
        // 12 and 3.
        const std::string key = "project-resources|" + std::to_string(scope.epoch) + "|" +
                                std::to_string(scope.snapshot.epoch) + "|" + project.projectId.value();
        return kit::ui::keyed<ReferencedResourcesSection>(kit::ui::Key(key), scope,
                                                          ResourceLinkTarget(ProjectId(project.projectId)));
      }};
}

// The worker's counterpart of projectResourcesSection: the same widget with a worker id as its
// link target. The callback that the card hands to the builder is not used.
workforce::WorkerDetailsSection workerResourcesSection() {
  return workforce::WorkerDetailsSection{
      .key = "worker_resource_references",
      .slot = workforce::WorkerDetailsSlot::links,
      .sortOrder = 250,
      .requiredModuleKey = resourcesModuleKey(),
      .builder = [](kit::ui::BuildContext&, const workforce::OrganizationWorker& worker,
                    const workforce::WorkforceScope& scope, std::function<void()>) -> kit::ui::WidgetPtr {
        // Built like the project key under its own prefix, so epochs 3 and 5 with worker w-1 give
        // "worker-resources|3|5|w-1".
        const std::string key = "worker-resources|" + std::to_string(scope.epoch) + "|" +
                                std::to_string(scope.snapshot.epoch) + "|" + worker.workerId.value();
        return kit::ui::keyed<ReferencedResourcesSection>(kit::ui::Key(key), scope,
                                                          ResourceLinkTarget(worker.workerId));
      }};
}

}  // namespace

// The section is built on the first call and shared afterwards. It holds no device itself; the
// builder takes the device from its arguments each time.
std::shared_ptr<const devices::DeviceDetailsSection> resourceDeviceDetailsSection() {
  static const auto section = std::make_shared<const devices::DeviceDetailsSection>(
      devices::DeviceDetailsSectionKey("resource_identity"), resourcesModuleKey(), 50,
      [](const devices::DeviceDetailsSectionArguments& a) -> std::shared_ptr<const kit::ui::Widget> {
        // A device is the service side of the resource of the same id.
        return kit::ui::keyed<ResourcesPage>(kit::ui::Key("resource-identity|" + a.device.id.value()),
                                             std::nullopt, ResourceId::from(a.device.id.value()), true);
      });
  return section;
}

// Returns a new entry on each call. The extension and the device section inside it are shared
// statics, while the project and worker sections are built anew.
ModuleEntry moduleEntry() {
  ModuleEntry entry{
      .name = "resources",
      .module = resourcesExtension(),
      .routes =
          {{.route = {.path = "/resources", .gate = resourcesModuleKey(), .query = {{"kind", std::nullopt}}},
            .page = [](const WorkspaceRouteArguments& a) -> kit::ui::WidgetPtr {
              // The kind is optional: "/resources?kind=vehicle" hands over "vehicle" and
              // "/resources" hands over nothing. No resource id is passed in either case.
              return make<ResourcesPage>(a.optionalValue("kind"), std::nullopt, false);
            }},
           {.route = {.path = "/resources/:resourceId", .gate = resourcesModuleKey()},
            .page = [](const WorkspaceRouteArguments& a) -> kit::ui::WidgetPtr {
              // An address whose id is blank names no resource: the list opens.
              return make<ResourcesPage>(std::nullopt, ResourceId::from(a.value("resourceId")), false);
            }}},
      .storeProviders =
          [](const ModuleContext&) {
            // Both stores are handed out as pointers to their interfaces, which lets the test
            // sources put their fakes behind the same providers.
            return std::vector<kit::Override>{
                resourceStoreProvider.overrideWith([](kit::Ref& ref) -> std::shared_ptr<ResourceStore> {
                  return std::make_shared<SupabaseResourceStore>(ref.watch(backendClientProvider));
                }),
                resourceDocumentStoreProvider.overrideWith(
                    [](kit::Ref& ref) -> std::shared_ptr<ResourceDocumentStore> {
                      return std::make_shared<SupabaseResourceDocumentStore>(
                          ref.watch(backendClientProvider));
                    })};
          },
      .rootOverrides = resourceRootBindings};
  // The slots take shared pointers to const sections, so the two sections returned by value are
  // wrapped first; the device section is already such a pointer.
  entry.slots.add(projects::projectDetailsSectionsSlot,
                  std::make_shared<const projects::ProjectDetailsSection>(projectResourcesSection()));
  entry.slots.add(workforce::workerDetailsSectionsSlot,
                  std::make_shared<const workforce::WorkerDetailsSection>(workerResourcesSection()));
  entry.slots.add(devices::deviceDetailsSectionsSlot, resourceDeviceDetailsSection());
  entry.texts = {{.file = "src/modules/resources/texts/resource_documents_texts.inc",
                  .rows = resourceDocumentsTextTable()},
                 {.file = "src/modules/resources/texts/resources_texts.inc", .rows = resourcesTextTable()}};
  return entry;
}

}  // namespace talvaris::resources
