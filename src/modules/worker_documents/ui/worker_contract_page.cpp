// The worker contract section and page.
#include "src/modules/worker_documents/ui/worker_contract_page.h"

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/crypto/sha256.h"
#include "kit/state/provider_container.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/core/request_ids.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/projects/logic/project_scope.h"
#include "src/modules/worker_documents/logic/worker_contract.h"
#include "src/modules/worker_documents/logic/worker_documents_providers.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"
#include "src/modules/workforce/texts/workforce_strings.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/scope_record.h"
#include "src/shared/dialogs/dialog_context_guard.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"
#include "src/tools/platform/host/talvaris_tools_host.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_launch_services.h"
#include "src/tools/platform/sdk/tool_registry.h"

namespace talvaris::worker_documents {
namespace {

using namespace kit::ui::widget_names;

// Built on the first call and kept for the whole run, so the returned reference can be held.
const ToolKey& contractToolKey() {
  static const ToolKey key("contracts_b2b");
  return key;
}

// Returns an owned string, which the dialog builder below can keep after this call is over.
std::string journeyText(kit::ui::BuildContext& context, std::string_view key) {
  return std::string(workforce::WorkerJourneyStrings::of(context).text(key));
}

bool scopeLive(kit::ui::WidgetRef& ref, const workforce::WorkforceScope& scope) {
  return scopeRecordIsCurrent(ref, scope);
}

// Declared ahead because the export port refers to the page's state while the state creates the
// port. For the same reason the body of save stands after the state class.
class WorkerContractPageState;

// The page's export port: every file the contract creator exports comes to the page.
class WorkerContractExport final : public ToolExportPort {
 public:
  explicit WorkerContractExport(kit::WeakRef<WorkerContractPageState> page) : page_(std::move(page)) {}
  kit::Future<void> save(const ToolExportFile& file) override;

 private:
  // Weak, since the creator may keep the port longer than the page lives. The port must not be
  // what keeps a closed page alive.
  kit::WeakRef<WorkerContractPageState> page_;
};

// Holds the page to the scope it was opened with. The creator's exports arrive through save, which
// asks the user and either passes the file on or attaches it to the worker. Once the organization
// or the session changes, invalidate ends the page for good.
class WorkerContractPageState final : public kit::ui::ConsumerState<WorkerContractPage> {
 public:
  const WorkerContractOptions& options() const { return widget().options; }

  void initState() override {
    // Prepared once here and not in build, so the creator keeps the same export port and launch
    // service through every rebuild.
    const ToolHostServices base = ref().read(talvarisToolServicesProvider(contractToolKey()));
    const std::string address =
        workerContractLaunchAddress(workerContractType(options().worker.roleDetails.employmentForm));
    // Held weakly so the launch service does not prolong the tracker's life. When the tracker is
    // gone the stamp is empty.
    std::weak_ptr<ActiveOrganizationContextSnapshotTracker> tracker =
        ref().read(activeOrganizationContextSnapshotProvider.notifier());
    // The first function takes the organization's stamp anew at each call, while the second
    // returns the address fixed when the page opened.
    auto launch = std::make_shared<ContractLaunchService>(
        [tracker] {
          auto live = tracker.lock();
          return live ? activeOrganizationContextStamp(live->capture()) : std::string();
        },
        [address] { return address; });
    services_ = base;
    // Replaces the host's port, so an export first reaches this page. save reads the host's port
    // from its provider when it needs it.
    services_.exportPort = std::make_shared<WorkerContractExport>(weak_.get());
    const ToolExternalServiceRegistry none;
    // Adds the launch service to what the host already offers, starting from an empty registry
    // when it offers none. The shared base registry is const and stays as it was.
    services_.externalServices = std::make_shared<const ToolExternalServiceRegistry>(
        (base.externalServices ? *base.externalServices : none).with("contract_launch", std::move(launch)));
  }

  // From here on the export port gets null from its weak reference, and a late export fails
  // cleanly instead of reaching a destroyed page.
  void dispose() override { weak_.invalidate(); }

  // mounted() comes first, so ref() and the options are not touched once the page has left the
  // tree.
  bool current() { return mounted() && !invalidated_ && scopeLive(ref(), options().scope); }
  // Called again after a wait whenever more work on the page's data follows, because the
  // organization or session may have changed in the meantime.
  void requireCurrent() {
    if (!current()) throw kit::StateError("workforce.context_changed");
  }

  // Works once: invalidated_ is not set back, so the page stays dead even if the user returns to
  // the first organization. The stored request ids and documents go with the old scope.
  void invalidate() {
    if (!mounted() || invalidated_) return;
    invalidated_ = true;
    requestIds_.clear();
    attached_.clear();
    // After the current frame: the file dialog first, then the page itself.
    for (const auto& weak : {fileDialog_, route_}) {
      if (auto route = weak.lock()) shared::dialogs::removeRouteAfterFrame(context(), route);
    }
    // Forces a rebuild, in which current() is false and the page draws nothing while its route
    // waits to be removed.
    setState([] {});
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const workforce::WorkforceScope& scope = options().scope;
    // Remembered so that invalidate can remove this very page later.
    if (!route_.lock()) route_ = material::routeOf(context);
    // Compares with the snapshot the page was opened with, not with the previous one. The scope is
    // copied because the listener outlives this call.
    ref().listen(activeOrganizationContextSnapshotProvider,
                 [this, scope](const ActiveOrganizationContextSnapshot& next) {
                   if (next != scope.snapshot) invalidate();
                 });
    // The same rule for the session: a page opened at epoch 4 ends when epoch 5 arrives.
    ref().listen(sessionAuthEpochProvider, [this, scope](int next) {
      if (next != scope.epoch) invalidate();
    });
    // Covers a page whose scope is already out of date when it is built, before either listener
    // has reported a change.
    if (!current()) return kit::ui::SizedBox::shrink();
    std::shared_ptr<const ToolRegistry> registry = ref().watch(talvarisToolRegistryProvider);
    // Copied into the function below, which returns the same services for whatever tool it is
    // asked about. That is enough here, since the selected key fixes the contract creator.
    const ToolHostServices services = services_;
    kit::ui::BuildContext* ctx = &context;
    WidgetPtr host = make<TalvarisToolsHost>(
        TalvarisToolsHostOptions{.registry = registry,
                                 .servicesFor = [services](const TalvarisTool&) { return services; },
                                 .selectedKey = contractToolKey(),
                                 .back = [ctx] { material::Navigator::of(*ctx).maybePop(); }});
    return make<material::Scaffold>(material::ScaffoldOptions{
        .body = make<kit::ui::Column>(
            kit::ui::WidgetList{
                keyed<kit::ui::Padding>(Key("worker-contract-hint"), kit::ui::EdgeInsets::all(16),
                                        make<kit::ui::Text>(journeyText(context, "creatorHint"))),
                make<kit::ui::Expanded>(std::move(host))},
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch})});
  }

  // Every file the contract creator exports.
  kit::Future<void> save(ToolExportFile exported) {
    // Keeps the state object alive across the waits below even if the page closes; current() then
    // reports that it is gone.
    auto self = retain();
    // A local of the coroutine, so askWhatToDo and attach, which take the file by reference, can
    // use it for as long as they are awaited here.
    ToolExportFile file(exported.bytes(), exported.mimeType(), exported.safeFileName());
    requireCurrent();
    // This is the host's port, not the page's own one in services_, which would lead straight back
    // here. It may be null: then the dialog offers no download and a file that is not a PDF fails.
    std::shared_ptr<ToolExportPort> hostExport = ref().read(talvarisToolExportPortProvider);
    // Only a PDF can be attached as the contract. For anything else, such as "image/png", there is
    // nothing to ask and the file goes straight to the host.
    if (file.mimeType() != "application/pdf") {
      if (!hostExport) throw kit::StateError("tool.export.unavailable");
      co_await hostExport->save(file);
      co_return;
    }
    std::optional<std::string> choice = co_await askWhatToDo(file, hostExport != nullptr);
    requireCurrent();
    // A dialog that closed without a value counts as cancel, and the export ends without an error.
    if (!choice || *choice == "cancel") co_return;
    if (*choice == "download") {
      if (!hostExport) throw kit::StateError("tool.export.unavailable");
      co_await hostExport->save(file);
      co_return;
    }
    // The failure is kept and raised again after the message, so the user sees it and the
    // creator's own save call fails too. No message is shown once the page is out of date.
    std::exception_ptr failure;
    try {
      co_await attach(file);
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      if (current()) tell("attachFailed");
      std::rethrow_exception(failure);
    }
  }

 private:
  // Reads all texts before the wait and copies them into the builder, which can run again later.
  // The result is "attach", "download", "cancel" or nothing.
  kit::Future<std::optional<std::string>> askWhatToDo(const ToolExportFile& file, bool canDownload) {
    kit::ui::BuildContext& context = this->context();
    const std::string name = file.safeFileName();
    const std::string title = journeyText(context, "fileAction");
    const std::string cancel = journeyText(context, "cancel");
    const std::string download = journeyText(context, "download");
    const std::string attach = journeyText(context, "attach");
    material::Route::Builder builder = [=](kit::ui::BuildContext& c) -> WidgetPtr {
      // The dialog's own context, so pop closes the dialog and hands its value to the waiting
      // future.
      kit::ui::BuildContext* dc = &c;
      std::vector<WidgetPtr> actions;
      actions.push_back(keyed<material::TextButton>(Key("worker-contract-cancel"), cancel,
                                                    material::ButtonOptions{.onPressed = [dc] {
                                                      material::Navigator::of(*dc).pop(std::string("cancel"));
                                                    }}));
      if (canDownload) {
        actions.push_back(keyed<material::TextButton>(
            Key("worker-contract-download"), download, material::ButtonOptions{.onPressed = [dc] {
              material::Navigator::of(*dc).pop(std::string("download"));
            }}));
      }
      actions.push_back(keyed<material::FilledButton>(
          Key("worker-contract-attach"), attach, material::ButtonOptions{.onPressed = [dc] {
            material::Navigator::of(*dc).pop(std::string("attach"));
          }}));
      return make<material::AlertDialog>(material::AlertDialogOptions{
          .title = title,
          .contentText = name,
          .actions = std::move(actions),
          .layout = {.width = 560, .semanticsIdentifier = "worker-contract-file-action"}});
    };
    // A press outside does not close the dialog, so the generated file is not dropped by a stray
    // click.
    material::DialogOptions dialogOptions{.barrierDismissible = false};
    material::RoutePtr route;
    kit::Future<std::optional<std::string>> chosen =
        material::showDialog<std::string>(context, std::move(builder), std::move(dialogOptions), &route);
    // Set before the wait, so invalidate can find and remove the dialog while it is open.
    fileDialog_ = route;
    std::optional<std::string> choice = co_await chosen;
    // Clears the field only if it still names this dialog. A second export may have put its own
    // route there in the meantime.
    if (fileDialog_.lock() == route) fileDialog_.reset();
    co_return choice;
  }

  // Checks the rights afresh, uploads the file unless this page has already attached it, compares
  // the answer with what was sent, and then refreshes the lists.
  kit::Future<void> attach(const ToolExportFile& file) {
    auto self = retain();
    const workforce::OrganizationWorker& worker = options().worker;
    const workforce::WorkforceScope scope = options().scope;
    const std::string sha256 = kit::sha256Hex(std::span<const std::uint8_t>(file.bytes()));
    // Made from the name and the hash of the content: exporting the same file again finds the
    // earlier entries, while changed bytes count as a new file.
    const std::string key = workerContractDedupeKey(file.safeFileName(), sha256);
    const workforce::WorkerRoleCardKey cardKey{.scope = scope, .workerId = worker.workerId};
    // Dropped before the read, so the decision below rests on a newly loaded card and not on one
    // cached when the page opened.
    ref().invalidate(workforce::workerRoleCardProvider(cardKey));
    kit::Future<workforce::WorkerRoleCard> reading =
        ref().container().read(workforce::workerRoleCardProvider(cardKey).future());
    const workforce::WorkerRoleCard card = co_await reading;
    requireCurrent();
    // All three must hold. A manager whose worker has become inactive since the page opened is
    // refused here, before anything is sent.
    if (!card.canManage || !card.worker.active ||
        !ref().read(workforce::workforceCanWriteProvider({.archive = false, .scope = scope}))) {
      throw kit::StateError("workforce.access_denied");
    }
    // A file attached earlier on this page is not sent twice, yet the refresh and the message
    // below still follow.
    if (!attached_.contains(key)) {
      // The id is stored before the upload and stays after a failure. If the first try fails, the
      // second finds the entry, made is false, and the same request id goes out again, so the two
      // tries can be recognised as one request.
      auto [stored, made] = requestIds_.try_emplace(key, std::string());
      if (made) stored->second = newOperationRequestId();
      std::shared_ptr<WorkerDocumentStore> store = ref().read(workerDocumentStoreProvider);
      WorkerDocumentUpload upload{.bytes = std::string(file.bytes().begin(), file.bytes().end()),
                                  .expectedRevision = 0,
                                  .fileName = file.safeFileName(),
                                  .kind = WorkerDocumentKind::agreement,
                                  .organizationId = worker.organizationId,
                                  .requestId = stored->second,
                                  .workerId = worker.workerId};
      kit::Future<WorkerDocument> sending = store->upload(std::move(upload));
      const WorkerDocument document = co_await sending;
      // The upload may have finished after a change of organization; its answer is then not used.
      requireCurrent();
      // Holds the stored document against the organization, worker, hash, type and size of what
      // was sent. It comes before the entry in attached_, so an answer that fails the check does
      // not block another try.
      requireAttachedContract(document, {.organizationId = worker.organizationId,
                                         .workerId = worker.workerId,
                                         .sha256 = sha256,
                                         .mimeType = file.mimeType(),
                                         .byteSize = static_cast<std::int64_t>(file.bytes().size())});
      attached_.emplace(key, document);
    }
    ref().invalidate(workerDocumentsProvider);
    if (options().onChanged) options().onChanged();
    // Asked once more because onChanged has just run foreign code, and the message needs a live
    // context.
    if (current()) tell("attached");
  }

  // The newest outcome replaces a message still shown.
  void tell(std::string_view key) {
    material::ScaffoldMessengerState& messenger = material::ScaffoldMessenger::of(context());
    messenger.hideCurrentSnackBar();
    messenger.showSnackBar({.content = journeyText(context(), key)});
  }

  ToolHostServices services_;
  bool invalidated_ = false;
  // Both maps use the key of attach. An entry here is made before an upload, one in attached_ only
  // after a checked success.
  std::map<std::string, std::string> requestIds_;
  std::map<std::string, WorkerDocument> attached_;
  std::weak_ptr<material::Route> fileDialog_;
  std::weak_ptr<material::Route> route_;
  kit::WeakFactory<WorkerContractPageState> weak_{this};  // last member, so it dies first
};

// A page that is gone is reported through the returned future, so the caller has one place to
// handle errors. Otherwise the file is copied into the parameter of the page's save, which
// outlasts the caller's reference.
kit::Future<void> WorkerContractExport::save(const ToolExportFile& file) {
  WorkerContractPageState* page = page_.get();
  if (!page) {
    return kit::Future<void>::failed(std::make_exception_ptr(kit::StateError("workforce.context_changed")));
  }
  return page->save(file);
}

}  // namespace

std::unique_ptr<kit::ui::StateBase> WorkerContractPage::createState() const {
  return std::make_unique<WorkerContractPageState>();
}

WidgetPtr WorkerContractSection::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  const workforce::WorkforceScope& scope = options.scope;
  // Watched, so the section disappears as soon as the active organization, the session or the
  // right to write no longer fits. Whether the worker is active comes from the options and changes
  // only with them.
  if (ref.watch(activeOrganizationContextSnapshotProvider) != scope.snapshot)
    return kit::ui::SizedBox::shrink();
  if (!watchSessionEpochIs(ref, scope.epoch) || !options.worker.active) return kit::ui::SizedBox::shrink();
  if (!ref.watch(workforce::workforceCanWriteProvider({.archive = false, .scope = scope})))
    return kit::ui::SizedBox::shrink();
  kit::ui::BuildContext* ctx = &context;
  // The button keeps the container and not ref, because it is pressed after this build has ended.
  kit::ProviderContainer* container = &ref.container();
  // A copy, so the pushed page does not depend on this widget staying in the tree.
  const WorkerContractOptions page = options;
  return make<kit::ui::Column>(
      kit::ui::WidgetList{
          keyed<material::FilledButton>(
              Key("worker-create-contract"), journeyText(context, "createContract"),
              material::ButtonOptions{.onPressed =
                                          [ctx, container, page] {
                                            // Checked again on the press, as the scope may have
                                            // changed since the last build. A stale press does
                                            // nothing.
                                            if (!scopeRecordIsCurrent(*container, page.scope)) return;
                                            material::RoutePtr route = material::pageRoute(
                                                [page](kit::ui::BuildContext&) -> WidgetPtr {
                                                  return make<WorkerContractPage>(page);
                                                },
                                                material::RouteSettings{.name = "/worker-contract"});
                                            (void)material::Navigator::of(*ctx).push(std::move(route));
                                          },
                                      .icon = make<kit::ui::Icon>("description")}),
          make<kit::ui::SizedBox>(0, 8), make<kit::ui::Text>(journeyText(context, "creatorHint")),
          make<kit::ui::SizedBox>(0, 16)},
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::start});
}

}  // namespace talvaris::worker_documents
