// The worker documents section and its metadata dialog.
#include "src/modules/worker_documents/ui/worker_documents_section.h"

#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/core/weak_ref.h"
#include "kit/os/announced_file_reader.h"
#include "kit/os/file_picker.h"
#include "kit/state/provider_container.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/ui_root.h"
#include "kit/ui/wrap.h"
#include "src/core/platform_port_providers.h"
#include "src/core/request_ids.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/worker_documents/logic/worker_documents_providers.h"
#include "src/modules/worker_documents/texts/worker_documents_strings.h"
#include "src/modules/workforce/logic/workforce_providers.h"
#include "src/platform/pending_write.h"
#include "src/shared/dialogs/dialog_context_guard.h"
#include "src/shared/documents/document_section_state.h"

namespace talvaris::worker_documents {
namespace {

namespace material = kit::ui::material;
using kit::ui::Key;
using kit::ui::keyed;
using kit::ui::make;
using kit::ui::WidgetList;
using kit::ui::WidgetPtr;
using projects::enabledIf;

constexpr std::uint64_t kPdfLimit = 8388608;
constexpr std::uint64_t kImageLimit = 2097152;

using RouteSlot = std::shared_ptr<std::weak_ptr<material::Route>>;

// --- The metadata dialog ------------------------------------------------------------------------------

class WorkerDocumentMetadataDialog final : public kit::ui::StatefulWidget {
 public:
  explicit WorkerDocumentMetadataDialog(WorkerDocument document) : document(std::move(document)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const WorkerDocument document;
};

class MetadataDialogState final : public kit::ui::State<WorkerDocumentMetadataDialog> {
 public:
  void initState() override {
    kind_ = widget().document.kind;
    title_->setText(widget().document.title);
  }
  bool dirty() const { return title_->text() != widget().document.title || kind_ != widget().document.kind; }
  void edited(const std::function<void()>& change) {
    setState([this, &change] {
      change();
      discardAsked_ = false;
    });
  }
  void close() {
    if (!dirty() || discardAsked_) {
      closing_ = true;
      material::Navigator::of(context()).pop();
      return;
    }
    setState([this] { discardAsked_ = true; });
  }
  void save() {
    if (!form_->validate()) {
      setState([] {});
      return;
    }
    closing_ = true;
    material::Navigator::of(context()).pop(kit::Json{{"title", kit::text::trim(title_->text())},
                                                     {"kind", std::string(workerDocumentKindName(kind_))}});
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const WorkerDocumentsStrings s = WorkerDocumentsStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const std::string invalid = t("invalid");
    WidgetList fields;
    fields.push_back(make<material::TextFormField>(material::TextFormFieldOptions{
        .field = {.controller = title_,
                  .decoration = {.labelText = t("name")},
                  .maxLength = static_cast<int>(kWorkerDocumentTitleLimit),
                  .onChanged = [this](const std::string&) { edited([] {}); },
                  .semanticsIdentifier = "worker-document-title"},
        .validator = [invalid](const std::string& value) -> std::optional<std::string> {
          if (kit::text::trim(value).empty()) return invalid;
          return std::nullopt;
        }}));
    std::vector<material::DropdownMenuItem<WorkerDocumentKind>> kinds;
    for (WorkerDocumentKind kind : kWorkerDocumentKinds)
      kinds.push_back({.value = kind, .label = t(workerDocumentKindName(kind))});
    fields.push_back(make<kit::ui::Text>(t("kind")));
    fields.push_back(keyed<material::DropdownButton<WorkerDocumentKind>>(
        Key("worker-document-kind"),
        material::DropdownOptions<WorkerDocumentKind>{
            .items = std::move(kinds),
            .value = kind_,
            .onChanged = [this](const WorkerDocumentKind& kind) { edited([this, kind] { kind_ = kind; }); },
            .semanticsIdentifier = "worker-document-kind"}));
    if (discardAsked_)
      fields.push_back(projects::errorLine(context, t("discardHint"), "worker-document-discard-hint"));
    const bool canPop = closing_ || !dirty();
    return make<material::PopScope>(
        make<material::AlertDialog>(material::AlertDialogOptions{
            .title = t("metadata"),
            .content = make<material::Form>(projects::spacedColumn(std::move(fields), 8),
                                            material::FormOptions{.controller = form_}),
            .actions = {keyed<material::TextButton>(
                            Key("worker-document-metadata-cancel"), t(discardAsked_ ? "discard" : "cancel"),
                            material::ButtonOptions{.onPressed = [this] { close(); }}),
                        keyed<material::FilledButton>(
                            Key("worker-document-metadata-save"), t("save"),
                            material::ButtonOptions{.onPressed = [this] { save(); }})},
            .layout = {.width = 420,
                       .maxHeightFactor = 0.9,
                       .semanticsIdentifier = "worker-document-metadata"},
            .scrollable = true}),
        material::PopScope::Options{.canPop = canPop, .onPopInvoked = [this](bool didPop) {
                                      if (!didPop) setState([this] { discardAsked_ = true; });
                                    }});
  }

 private:
  WorkerDocumentKind kind_ = WorkerDocumentKind::documentation;
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  std::shared_ptr<kit::ui::TextEditingController> title_ = std::make_shared<kit::ui::TextEditingController>();
  bool discardAsked_ = false;
  bool closing_ = false;
};

std::unique_ptr<kit::ui::StateBase> WorkerDocumentMetadataDialog::createState() const {
  return std::make_unique<MetadataDialogState>();
}

// --- The section --------------------------------------------------------------------------------------

// One upload batch: what was fixed when the files were picked, and how far it got.
struct UploadBatch {
  std::shared_ptr<WorkerDocumentStore> store;
  OrganizationId organizationId;
  WorkerId workerId;
  WorkerDocumentKind kind = WorkerDocumentKind::documentation;
  std::optional<WorkerDocument> document;  // a new version of it
  std::optional<WorkerDocumentId> parent;  // the position new files go under
  std::vector<kit::PickedFile> files;
  std::vector<std::string> requestIds;  // one per file, made when picked
  std::size_t index = 0;
  std::optional<std::string> cached;  // the bytes of files[index], once read
};

kit::Future<WorkerDocument> sendCommand(std::shared_ptr<WorkerDocumentStore> store,
                                        WorkerDocumentCommand command) {
  return store->command(std::move(command));
}

struct WorkerDocumentFamily {
  using Document = WorkerDocument;
  using Detail = WorkerDocumentDetail;
  using Strings = WorkerDocumentsStrings;
  static constexpr std::string_view kKey = "worker-document";
  static const auto& storeProvider() { return workerDocumentStoreProvider; }
  static const WorkerId& ownerOf(const WorkerDocument& document) { return document.workerId; }
  static std::string errorKey(const std::exception_ptr& error) { return workerDocumentErrorKey(error); }
  static kit::Future<WorkerDocumentDownload> download(WorkerDocumentStore& store,
                                                      OrganizationId organizationId, WorkerId workerId,
                                                      WorkerDocumentVersion version) {
    return store.download(std::move(organizationId), std::move(version), std::move(workerId));
  }
  static std::string versionIcon(const WorkerDocumentVersion& version) {
    return version.mimeType == "application/pdf" ? "description" : "image";
  }
};

class WorkerDocumentsSectionState final
    : public shared::documents::DocumentSectionState<WorkerDocumentsSection, WorkerDocumentFamily> {
 public:
  const WorkerDocumentsSectionOptions& options() const { return widget().options; }
  bool current() override { return mounted() && projects::scopeIsLive(ref(), options().scope); }
  bool positionWritable() const { return !openPosition_ || !openPosition_->isArchived(); }
  bool canWrite(bool archive = false) override {
    return options().workerActive && positionWritable() && current() &&
           ref().read(workforce::workforceCanWriteProvider({.archive = archive, .scope = options().scope}));
  }
  // A section is only built for a scope with an organization.
  OrganizationId org() const override {
    return OrganizationId::require(options().scope.organizationId(), "organizationId");
  }
  WorkerId ownerId() const override { return options().workerId; }
  WorkerDocumentsKey key() const {
    return WorkerDocumentsKey{
        .afterId = cursor_,
        .includeArchived = includeArchived_,
        .parentDocumentId = openPosition_ ? std::optional(openPosition_->documentId) : std::nullopt,
        .scope = options().scope,
        .workerId = options().workerId};
  }

  void initState() override { uploadKind_ = options().defaultKind; }
  void didUpdateWidget(const WorkerDocumentsSection& old) override {
    if (old.options.scope == options().scope && old.options.workerId == options().workerId) return;
    contextChanged();
    cursor_.reset();
    historyId_.reset();
    busy_ = false;
    errorKey_.reset();
  }
  void dispose() override {
    alive_.invalidate();
    closeDialogs(false);
  }

  void contextChanged() {
    clock_.invalidate();
    write_.drop();
    history_.reset();
    openPosition_.reset();
    batchSaved_ = 0;
    batchTotal_ = 0;
    closeDialogs(true);
  }
  void reportDenial() override { ref().read(workforce::workforceDenialReporterProvider)(options().scope); }
  // Files of a batch that were saved before it failed show at once.
  void afterFailedWrite() override {
    if (batchSaved_ > 0) ref().container().invalidate(workerDocumentsProvider(key()));
  }
  void refresh() override {
    ref().container().invalidate(workerDocumentsProvider(key()));
    setState([this] {
      historyId_.reset();
      history_.reset();
    });
  }
  void openPosition(std::optional<WorkerDocument> position) {
    setState([this, &position] {
      openPosition_ = std::move(position);
      cursor_.reset();
      historyId_.reset();
      history_.reset();
      errorKey_.reset();
      batchSaved_ = 0;
      batchTotal_ = 0;
    });
  }

  // --- Upload -------------------------------------------------------------------------------------------

  kit::Future<void> upload(std::optional<WorkerDocument> document) {
    auto self = retain();
    if (!canWrite() || busy_ || write_.pending()) co_return;
    const kit::RequestClock<>::Ticket generation = clock_.current();
    setState([this] {
      busy_ = true;
      errorKey_.reset();
    });
    const auto live = [this, generation] { return current() && clock_.isLatest(generation); };
    std::exception_ptr failure;
    try {
      std::shared_ptr<kit::FilePicker> picker = ref().read(appFilePickerProvider);
      kit::OpenFileOptions open;
      open.filters = {kit::FileTypeFilter{"PDF, JPEG, PNG, WebP", {"pdf", "jpg", "jpeg", "png", "webp"}}};
      std::vector<kit::PickedFile> files;
      if (document) {
        std::optional<kit::PickedFile> file = co_await picker->pickFileToOpen(std::move(open));
        if (file) files.push_back(std::move(*file));
      } else {
        files = co_await picker->pickFilesToOpen(std::move(open));
      }
      if (!live()) {
        if (mounted() && clock_.isLatest(generation)) setState([this] { busy_ = false; });
        co_return;
      }
      if (!files.empty() && !(document && files.size() != 1)) {
        auto batch = std::make_shared<UploadBatch>(UploadBatch{
            .store = ref().read(workerDocumentStoreProvider),
            .organizationId = org(),
            .workerId = options().workerId,
            .kind = document ? document->kind : (openPosition_ ? openPosition_->kind : uploadKind_),
            .document = document});
        if (!document && openPosition_) batch->parent = openPosition_->documentId;
        for (std::size_t i = 0; i < files.size(); ++i) batch->requestIds.push_back(newOperationRequestId());
        batch->files = std::move(files);
        setState([this, &batch] {
          batchTotal_ = static_cast<int>(batch->files.size());
          batchSaved_ = 0;
        });
        pendingArchive_ = false;
        write_.prepare([this, batch](const std::string&) {
          return PendingWrite<WorkerDocument>::Write([this, batch] { return runBatch(batch); });
        });
      }
    } catch (...) {
      failure = std::current_exception();
    }
    if (!live()) co_return;
    setState([this, &failure] {
      if (failure) errorKey_ = workerDocumentErrorKey(failure);
      busy_ = false;
    });
    if (write_.pending()) co_await save();
  }

  kit::Future<std::string> readPicked(kit::PickedFile file, kit::RequestClock<>::Ticket generation) {
    auto self = retain();
    const std::uint64_t limit = kit::lowerExtensionOf(file.name) == "pdf" ? kPdfLimit : kImageLimit;
    if (!file.openRead || file.size < 1 || file.size > limit)
      throw WorkerDocumentFailure("worker_documents.invalid_file");
    std::function<bool()> wanted = [this, generation] { return current() && clock_.isLatest(generation); };
    kit::Future<kit::PickedFileRead> reading = kit::readAnnouncedFile(std::move(file), std::move(wanted));
    kit::PickedFileRead read = co_await reading;
    if (read.abandoned) throw WorkerDocumentFailure("worker_documents.access_denied");
    if (!read.bytes) throw WorkerDocumentFailure("worker_documents.invalid_file");
    co_return std::move(*read.bytes);
  }

  // Sends the batch's files from the first one not yet saved; a retry resumes there.
  kit::Future<WorkerDocument> runBatch(std::shared_ptr<UploadBatch> batch) {
    auto self = retain();
    const kit::RequestClock<>::Ticket generation = clock_.current();
    const auto stillAllowed = [this, generation] {
      if (!canWrite() || !clock_.isLatest(generation))
        throw WorkerDocumentFailure("worker_documents.access_denied");
    };
    std::optional<WorkerDocument> last;
    for (; batch->index < batch->files.size();) {
      stillAllowed();
      if (!batch->cached) {
        kit::Future<std::string> reading = readPicked(batch->files[batch->index], generation);
        batch->cached = co_await reading;
      }
      stillAllowed();
      WorkerDocumentUpload sent{
          .bytes = *batch->cached,
          .expectedRevision = batch->document ? batch->document->revision : 0,
          .fileName = batch->files[batch->index].name,
          .kind = batch->kind,
          .organizationId = batch->organizationId,
          .requestId = batch->requestIds[batch->index],
          .workerId = batch->workerId,
          .documentId = batch->document ? std::optional(batch->document->documentId) : std::nullopt,
          .parentDocumentId = batch->document ? std::nullopt : batch->parent};
      kit::Future<WorkerDocument> sending = batch->store->upload(std::move(sent));
      WorkerDocument stored = co_await sending;
      if (!current() || !clock_.isLatest(generation))
        throw WorkerDocumentFailure("worker_documents.access_denied");
      if (stored.organizationId != batch->organizationId || stored.workerId != batch->workerId ||
          (!batch->document && stored.parentDocumentId != batch->parent))
        throw kit::FormatError("Document scope mismatch");
      if (!batch->document && !batch->parent) batch->parent = stored.documentId;
      batch->cached.reset();
      ++batch->index;
      setState([this, &batch] { batchSaved_ = static_cast<int>(batch->index); });
      last = std::move(stored);
    }
    if (!last) throw kit::StateError("An upload batch without files");
    co_return *last;
  }

  // --- Writes -------------------------------------------------------------------------------------------

  kit::Future<void> command(WorkerDocument document, std::string name) {
    auto self = retain();
    const bool archive = name == "archive" || name == "restore";
    if (!canWrite(archive) || busy_ || write_.pending()) co_return;
    const kit::RequestClock<>::Ticket generation = clock_.current();
    const WorkerDocumentsStrings s = WorkerDocumentsStrings::of(context());
    kit::Json payload = kit::Json::object();
    if (archive) {
      const std::string title(s.text(name));
      const std::string content(
          s.text(name == "archive" && document.isPosition() ? "archivePosition" : "archiveConfirm"));
      const std::string cancel(s.text("cancel"));
      RouteSlot slot = confirmDialog_;
      material::Route::Builder builder = [slot, title, content,
                                          cancel](kit::ui::BuildContext& c) -> WidgetPtr {
        *slot = material::routeOf(c);
        kit::ui::BuildContext* at = &c;
        return make<material::AlertDialog>(material::AlertDialogOptions{
            .title = title,
            .contentText = content,
            .actions = {
                keyed<material::TextButton>(
                    Key("worker-document-confirm-cancel"), cancel,
                    material::ButtonOptions{.onPressed = [at] { material::Navigator::of(*at).pop(false); }}),
                keyed<material::FilledButton>(Key("worker-document-confirm"), title,
                                              material::ButtonOptions{.onPressed = [at] {
                                                material::Navigator::of(*at).pop(true);
                                              }})}});
      };
      material::DialogOptions shown{.barrierDismissible = true};
      std::optional<bool> confirmed =
          co_await material::showDialog<bool>(context(), std::move(builder), std::move(shown));
      if (!confirmed.value_or(false)) co_return;
    } else {
      RouteSlot slot = metadataDialog_;
      material::Route::Builder builder = [slot, document](kit::ui::BuildContext& c) -> WidgetPtr {
        *slot = material::routeOf(c);
        return make<WorkerDocumentMetadataDialog>(document);
      };
      material::DialogOptions shown{.barrierDismissible = true};
      std::optional<kit::Json> result =
          co_await material::showDialog<kit::Json>(context(), std::move(builder), std::move(shown));
      if (!result) co_return;
      payload = *result;
    }
    if (!mounted() || !current() || !clock_.isLatest(generation) || !canWrite(archive) || busy_ ||
        write_.pending())
      co_return;
    std::shared_ptr<WorkerDocumentStore> store = ref().read(workerDocumentStoreProvider);
    const WorkerDocumentCommand sent{.command = name,
                                     .documentId = document.documentId,
                                     .expectedRevision = document.revision,
                                     .organizationId = org(),
                                     .payload = payload,
                                     .requestId = {},
                                     .workerId = options().workerId};
    write_.prepare([store, sent](const std::string& requestId) {
      WorkerDocumentCommand withId = sent;
      withId.requestId = requestId;
      return PendingWrite<WorkerDocument>::Write([store, withId] { return sendCommand(store, withId); });
    });
    pendingArchive_ = archive;
    setState([this] {
      batchSaved_ = 0;
      batchTotal_ = 0;
    });
    co_await save();
  }

  // --- Build --------------------------------------------------------------------------------------------

  WidgetPtr mutedLine(kit::ui::BuildContext& context, std::string text, const std::string& key) {
    const material::ThemeData& theme = material::Theme::of(context);
    kit::ui::TextStyle muted = theme.textTheme.bodySmall;
    muted.color = theme.colorScheme.onSurfaceVariant;
    return make<kit::ui::Padding>(
        kit::ui::EdgeInsets::symmetric(16, 4),
        keyed<kit::ui::Text>(Key(key), std::move(text), kit::ui::TextOptions{.style = muted}));
  }

  WidgetPtr documentCard(kit::ui::BuildContext& context, const WorkerDocumentsStrings& s,
                         const WorkerDocument& document, bool mayWrite, bool mayArchive, bool uploadsOpen) {
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const bool idle = !busy_ && !write_.pending();
    const bool topLevel = !openPosition_;
    std::string kindLine = t(workerDocumentKindName(document.kind));
    if (document.isArchived()) kindLine += " · " + t("archived");
    WidgetList rows;
    rows.push_back(make<material::ListTile>(material::ListTileOptions{
        .leading = make<kit::ui::Icon>(topLevel ? "folder" : "description"),
        .title = document.title,
        .subtitle = kindLine,
        .trailing = keyed<material::IconButton>(
            Key("worker-document-history-" + document.documentId.value()), "history",
            material::IconButtonOptions{
                .onPressed =
                    enabledIf(!busy_, [this, document] { kit::spawn(history(document, std::nullopt)); }),
                .tooltip = t("history")})}));
    if (document.currentVersion) {
      rows.push_back(versionLine(s, *document.currentVersion));
    } else {
      rows.push_back(
          mutedLine(context, t("unverified"), "worker-document-no-version-" + document.documentId.value()));
    }
    WidgetList buttons;
    if (topLevel) {
      buttons.push_back(keyed<material::TextButton>(
          Key("worker-document-open-" + document.documentId.value()), t("openFiles"),
          material::ButtonOptions{.onPressed = enabledIf(idle, [this, document] { openPosition(document); }),
                                  .icon = make<kit::ui::Icon>("folder_open")}));
    }
    buttons.push_back(keyed<material::TextButton>(
        Key("worker-document-replace-" + document.documentId.value()), t("replace"),
        material::ButtonOptions{
            .onPressed = enabledIf(mayWrite && idle && !document.isArchived() && uploadsOpen,
                                   [this, document] { kit::spawn(upload(document)); }),
            .icon = make<kit::ui::Icon>("upload_file")}));
    buttons.push_back(keyed<material::TextButton>(
        Key("worker-document-metadata-" + document.documentId.value()), t("metadata"),
        material::ButtonOptions{
            .onPressed = enabledIf(mayWrite && idle && !document.isArchived(),
                                   [this, document] { kit::spawn(command(document, "metadata")); }),
            .icon = make<kit::ui::Icon>("edit")}));
    const std::string archiveCommand = document.isArchived() ? "restore" : "archive";
    buttons.push_back(keyed<material::TextButton>(
        Key("worker-document-" + archiveCommand + "-" + document.documentId.value()), t(archiveCommand),
        material::ButtonOptions{
            .onPressed = enabledIf(
                mayArchive && idle,
                [this, document, archiveCommand] { kit::spawn(command(document, archiveCommand)); }),
            .icon = make<kit::ui::Icon>(document.isArchived() ? "unarchive" : "archive")}));
    rows.push_back(make<kit::ui::Padding>(
        kit::ui::EdgeInsets::symmetric(8, 0),
        make<kit::ui::Wrap>(std::move(buttons), kit::ui::WrapOptions{.spacing = 4, .runSpacing = 4})));
    if (historyId_ == document.documentId && history_) {
      for (const WorkerDocumentVersion& version : history_->versions) rows.push_back(versionLine(s, version));
      if (history_->nextVersionCursor) {
        const std::int64_t next = *history_->nextVersionCursor;
        rows.push_back(make<kit::ui::Align>(
            keyed<material::TextButton>(
                Key("worker-document-versions-more-" + document.documentId.value()), t("more"),
                material::ButtonOptions{
                    .onPressed =
                        enabledIf(!busy_, [this, document, next] { kit::spawn(history(document, next)); })}),
            kit::ui::Alignment::centerLeft()));
      }
    }
    return keyed<material::Card>(
        Key("worker-document-" + document.documentId.value()),
        make<kit::ui::Padding>(
            kit::ui::EdgeInsets::symmetric(0, 4),
            make<kit::ui::Column>(
                std::move(rows),
                kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                     .mainAxisSize = kit::ui::MainAxisSize::min})));
  }

  WidgetPtr pageBody(kit::ui::BuildContext& context, const WorkerDocumentsStrings& s,
                     const WorkerDocumentPage& page, bool mayWrite, bool mayArchive) {
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const bool idle = !busy_ && !write_.pending();
    const bool uploadsOpen = page.budget && page.budget->status == "available";
    const bool topLevel = !openPosition_;
    WidgetList children;
    if (page.budget) {
      std::string line;
      if (page.budget->status == "available") {
        line = s.usage(page.budget->retainedBytes, page.budget->limitBytes.value_or(0));
      } else {
        line = t(page.budget->status == "unconfigured" ? "quota_unconfigured" : "quota_exceeded");
      }
      children.push_back(keyed<kit::ui::Text>(Key("worker-documents-budget"), line));
    }
    if (!mayWrite) children.push_back(keyed<kit::ui::Text>(Key("worker-documents-read-only"), t("readOnly")));
    WidgetList toolbar;
    if (topLevel) {
      std::vector<material::DropdownMenuItem<WorkerDocumentKind>> kinds;
      for (WorkerDocumentKind kind : kWorkerDocumentKinds)
        kinds.push_back({.value = kind, .label = t(workerDocumentKindName(kind))});
      toolbar.push_back(keyed<material::DropdownButton<WorkerDocumentKind>>(
          Key("worker-documents-kind"),
          material::DropdownOptions<WorkerDocumentKind>{
              .items = std::move(kinds),
              .value = uploadKind_,
              .onChanged = mayWrite && idle ? std::function<void(const WorkerDocumentKind&)>(
                                                  [this](const WorkerDocumentKind& kind) {
                                                    setState([this, kind] { uploadKind_ = kind; });
                                                  })
                                            : std::function<void(const WorkerDocumentKind&)>(),
              .semanticsIdentifier = "worker-documents-kind"}));
    }
    toolbar.push_back(keyed<material::FilledButton>(
        Key("worker-documents-add"), t(topLevel ? "add" : "addFiles"),
        material::ButtonOptions{.onPressed = enabledIf(mayWrite && idle && uploadsOpen,
                                                       [this] { kit::spawn(upload(std::nullopt)); }),
                                .icon = make<kit::ui::Icon>("attach_file")}));
    toolbar.push_back(keyed<material::FilterChip>(
        Key("worker-documents-include-archived"), t("includeArchived"),
        material::ChipOptions{.selected = includeArchived_,
                              .onSelected = idle ? std::function<void(bool)>([this](bool on) {
                                setState([this, on] {
                                  includeArchived_ = on;
                                  cursor_.reset();
                                  historyId_.reset();
                                  history_.reset();
                                });
                              })
                                                 : std::function<void(bool)>()}));
    toolbar.push_back(keyed<material::IconButton>(
        Key("worker-documents-refresh"), "refresh",
        material::IconButtonOptions{.onPressed = enabledIf(!busy_, [this] { refresh(); }),
                                    .tooltip = t("refresh")}));
    children.push_back(make<kit::ui::Wrap>(
        std::move(toolbar),
        kit::ui::WrapOptions{
            .spacing = 8, .runSpacing = 8, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center}));
    if (page.documents.empty())
      children.push_back(mutedLine(context, t(topLevel ? "empty" : "emptyFiles"), "worker-documents-empty"));
    for (const WorkerDocument& document : page.documents)
      children.push_back(documentCard(context, s, document, mayWrite, mayArchive, uploadsOpen));
    WidgetList paging;
    if (cursor_)
      paging.push_back(keyed<material::TextButton>(
          Key("worker-documents-first"), t("first"),
          material::ButtonOptions{.onPressed =
                                      enabledIf(!busy_, [this] { setState([this] { cursor_.reset(); }); })}));
    if (page.nextCursor) {
      const WorkerDocumentId next = *page.nextCursor;
      paging.push_back(keyed<material::TextButton>(
          Key("worker-documents-more"), t("more"),
          material::ButtonOptions{
              .onPressed = enabledIf(!busy_, [this, next] { setState([this, next] { cursor_ = next; }); })}));
    }
    if (!paging.empty())
      children.push_back(make<kit::ui::Wrap>(std::move(paging), kit::ui::WrapOptions{.spacing = 8}));
    return projects::spacedColumn(std::move(children), 8);
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const projects::ProjectScope live = projects::watchProjectScope(ref());
    if (live != options().scope) {
      if (watchedScope_ == options().scope) {
        watchedScope_ = live;
        kit::ui::frameSchedulerOf(context).addPostFrameCallback([this, alive = alive_.get()](kit::Duration) {
          if (alive) contextChanged();
        });
      }
      return kit::ui::SizedBox::shrink();
    }
    watchedScope_ = live;
    bool mayWrite = false;
    bool mayArchive = false;
    if (options().workerActive && positionWritable()) {
      mayWrite =
          ref().watch(workforce::workforceCanWriteProvider({.archive = false, .scope = options().scope}));
      mayArchive =
          ref().watch(workforce::workforceCanWriteProvider({.archive = true, .scope = options().scope}));
    }
    const WorkerDocumentsStrings s = WorkerDocumentsStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const material::ThemeData& theme = material::Theme::of(context);
    const bool idle = !busy_ && !write_.pending();
    kit::ui::TextStyle muted = theme.textTheme.bodySmall;
    muted.color = theme.colorScheme.onSurfaceVariant;

    WidgetList children;
    children.push_back(
        make<kit::ui::Text>(t("title"), kit::ui::TextOptions{.style = theme.textTheme.titleLarge}));
    if (openPosition_) {
      children.push_back(make<kit::ui::Align>(
          keyed<material::TextButton>(
              Key("worker-documents-back"), t("backToPositions"),
              material::ButtonOptions{.onPressed = enabledIf(idle, [this] { openPosition(std::nullopt); }),
                                      .icon = make<kit::ui::Icon>("arrow_back")}),
          kit::ui::Alignment::centerLeft()));
      children.push_back(keyed<material::ListTile>(
          Key("worker-documents-position"),
          material::ListTileOptions{.leading = make<kit::ui::Icon>("folder"),
                                    .title = openPosition_->title,
                                    .subtitle = t(workerDocumentKindName(openPosition_->kind))}));
      if (openPosition_->currentVersion) children.push_back(versionLine(s, *openPosition_->currentVersion));
    }
    children.push_back(make<kit::ui::Text>(t("limits"), kit::ui::TextOptions{.style = muted}));
    if (batchTotal_ > 1)
      children.push_back(
          keyed<kit::ui::Text>(Key("worker-documents-batch"), s.batchSaved(batchSaved_, batchTotal_)));
    if (busy_) children.push_back(keyed<material::LinearProgressIndicator>(Key("worker-documents-busy")));
    if (errorKey_) {
      WidgetList error{projects::errorLine(context, t(*errorKey_), "worker-documents-error")};
      if (write_.pending())
        error.push_back(keyed<material::FilledButton>(
            Key("worker-documents-retry-write"), t("retryWrite"),
            material::ButtonOptions{.onPressed = enabledIf(!busy_, [this] { kit::spawn(save()); })}));
      children.push_back(projects::spacedColumn(std::move(error), 4, kit::ui::CrossAxisAlignment::start));
    }
    const auto& page = ref().watch(workerDocumentsProvider(key()));
    if (page.isLoading() && !page.hasValue() && !page.hasError()) {
      children.push_back(make<kit::ui::Center>(make<material::CircularProgressIndicator>()));
    } else if (page.hasError()) {
      const std::string shown = workerDocumentErrorKey(page.error()) == "denied" ? "denied" : "loadFailed";
      children.push_back(keyed<kit::ui::Text>(Key("worker-documents-load-failed"), t(shown)));
      children.push_back(make<kit::ui::Align>(
          keyed<material::TextButton>(
              Key("worker-documents-retry"), t("retry"),
              material::ButtonOptions{.onPressed = enabledIf(!busy_, [this] { refresh(); })}),
          kit::ui::Alignment::centerLeft()));
    } else if (page.hasValue()) {
      children.push_back(pageBody(context, s, page.requireValue(), mayWrite, mayArchive));
    }
    return keyed<kit::ui::Column>(
        Key("worker-documents"), kit::ui::withVerticalGaps(std::move(children), 8),
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                             .mainAxisSize = kit::ui::MainAxisSize::min});
  }

 private:
  bool includeArchived_ = false;
  std::optional<WorkerDocumentId> cursor_;
  std::optional<WorkerDocument> openPosition_;
  WorkerDocumentKind uploadKind_ = WorkerDocumentKind::agreement;
  int batchSaved_ = 0;
  int batchTotal_ = 0;
  projects::ProjectScope watchedScope_{};
  kit::WeakFactory<WorkerDocumentsSectionState> alive_{this};  // last member, so it dies first
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> WorkerDocumentsSection::createState() const {
  return std::make_unique<WorkerDocumentsSectionState>();
}

}  // namespace talvaris::worker_documents
