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
#include "kit/ui/material/widget_names.h"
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
#include "src/shared/documents/document_metadata_form.h"
#include "src/shared/documents/document_section_state.h"

namespace talvaris::worker_documents {
namespace {

using namespace kit::ui::widget_names;
using projects::enabledIf;

// Upper bound in bytes for a picked PDF: 8 × 1024 × 1024 = 8388608. readPicked() refuses only
// sizes above it, so a file of exactly this size still goes through.
constexpr std::uint64_t kPdfLimit = 8388608;
// Bound for every picked file whose extension is not pdf: 2 × 1024 × 1024 = 2097152 bytes, again
// inclusive.
constexpr std::uint64_t kImageLimit = 2097152;

using RouteSlot = std::shared_ptr<std::weak_ptr<material::Route>>;

// --- The metadata dialog ------------------------------------------------------------------------------

class WorkerDocumentMetadataDialog final : public kit::ui::StatefulWidget {
 public:
  // The dialog holds its own const copy of the document, so the form keeps comparing against what
  // was shown when it opened, even if the list behind it reloads.
  explicit WorkerDocumentMetadataDialog(WorkerDocument document) : document(std::move(document)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const WorkerDocument document;
};

// Compile-time traits that plug worker documents into the shared metadata form: the key text, the
// title limit, the selectable kinds and their names.
struct WorkerMetadataFamily {
  using Kind = WorkerDocumentKind;
  using Strings = WorkerDocumentsStrings;
  static constexpr std::string_view kKey = "worker-document";
  static constexpr std::size_t kTitleLimit = kWorkerDocumentTitleLimit;
  static constexpr auto& kKinds = kWorkerDocumentKinds;
  static std::string_view kindName(WorkerDocumentKind kind) { return workerDocumentKindName(kind); }
};

// Title and kind.
class MetadataDialogState final
    : public shared::documents::DocumentMetadataFormState<WorkerDocumentMetadataDialog,
                                                          WorkerMetadataFamily> {
 public:
  // Both fields start from the widget's document, so changed() answers false until the user edits
  // something.
  void initState() override {
    kind_ = widget().document.kind;
    setTitle(widget().document.title);
  }
  bool changed(const std::string& title) override {
    return title != widget().document.title || kind_ != widget().document.kind;
  }
  // Sends title and kind together even when only one of them was edited. The title is trimmed here
  // and not while typing, so " Plan " goes out as "Plan".
  kit::Json payload(const std::string& title) override {
    return kit::Json{{"title", kit::text::trim(title)}, {"kind", std::string(workerDocumentKindName(kind_))}};
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const WorkerDocumentsStrings s = WorkerDocumentsStrings::of(context);
    return dialog(context, s, titleAndKind(s, kind_, [this](WorkerDocumentKind kind) {
                    // The kind is assigned inside the callback handed to edited(), so the form
                    // base sees this edit instead of having the field change behind its back.
                    edited([this, kind] { kind_ = kind; });
                  }));
  }

 private:
  WorkerDocumentKind kind_ = WorkerDocumentKind::documentation;
};

// Defined out of line because MetadataDialogState is declared after the dialog class and has to be
// complete here.
std::unique_ptr<kit::ui::StateBase> WorkerDocumentMetadataDialog::createState() const {
  return std::make_unique<MetadataDialogState>();
}

// --- The section --------------------------------------------------------------------------------------

// One upload batch: what was fixed when the files were picked, and how far it got.
struct UploadBatch {
  // The store is read once when the files are picked, so each file of the batch, including those
  // sent on a retry, goes through the same store.
  std::shared_ptr<WorkerDocumentStore> store;
  OrganizationId organizationId;
  workforce::WorkerId workerId;
  // Applies to every file of the batch; there is no kind per file.
  WorkerDocumentKind kind = WorkerDocumentKind::documentation;
  std::optional<WorkerDocument> document;  // a new version of it
  std::optional<WorkerDocumentId> parent;  // the position new files go under
  // Runs parallel to requestIds: entry i of one belongs to entry i of the other, so neither may be
  // reordered or shortened alone.
  std::vector<kit::PickedFile> files;
  std::vector<std::string> requestIds;  // one per file, made when picked
  // Position of the next file to send, which is also the number of files already saved. It moves
  // only after a stored result has been checked.
  std::size_t index = 0;
  std::optional<std::string> cached;  // the bytes of files[index], once read
};

// Compile-time traits for the shared section state: the types, key texts, store provider and error
// mapping it needs to work with worker documents.
struct WorkerDocumentFamily {
  using Document = WorkerDocument;
  using Detail = WorkerDocumentDetail;
  using Strings = WorkerDocumentsStrings;
  using Kind = WorkerDocumentKind;
  static constexpr std::string_view kKey = "worker-document";
  static constexpr std::string_view kListKey = "worker-documents";
  static constexpr auto& kKinds = kWorkerDocumentKinds;
  static std::string_view kindName(WorkerDocumentKind kind) { return workerDocumentKindName(kind); }
  static const auto& storeProvider() { return workerDocumentStoreProvider; }
  // Returns a reference into the document, so the result must not outlive it.
  static const workforce::WorkerId& ownerOf(const WorkerDocument& document) { return document.workerId; }
  static std::string errorKey(const std::exception_ptr& error) { return workerDocumentErrorKey(error); }
  // Adapter between two argument orders: the caller passes worker then version, while the store
  // takes version then worker.
  static kit::Future<WorkerDocumentDownload> download(WorkerDocumentStore& store,
                                                      OrganizationId organizationId,
                                                      workforce::WorkerId workerId,
                                                      WorkerDocumentVersion version) {
    return store.download(std::move(organizationId), std::move(version), std::move(workerId));
  }
  // Anything that is not a PDF gets the image icon, so "image/png" and "image/webp" look the same.
  // The picker in upload() offers only PDF and image extensions.
  static std::string versionIcon(const WorkerDocumentVersion& version) {
    return version.mimeType == "application/pdf" ? "description" : "image";
  }
};

class WorkerDocumentsSectionState final
    : public shared::documents::DocumentSectionState<WorkerDocumentsSection, WorkerDocumentFamily> {
 public:
  const WorkerDocumentsSectionOptions& options() const { return widget().options; }
  // Tests mounted() first, so ref() and the widget's options are not touched once the state has
  // left the tree.
  bool current() override { return mounted() && scopeRecordIsCurrent(ref(), options().scope); }
  // At the top level there is no open position and nothing blocks writing. Inside a position, its
  // archived state blocks writes to the files it holds.
  bool positionWritable() const { return !openPosition_ || !openPosition_->isArchived(); }
  // Combines the worker being active, the position being writable, the scope being current and the
  // permission itself. The archive flag selects which permission is asked for, since archiving and
  // restoring are granted separately from ordinary writes.
  bool canWrite(bool archive = false) override {
    return options().workerActive && positionWritable() && current() &&
           ref().read(workforce::workforceCanWriteProvider({.archive = archive, .scope = options().scope}));
  }
  // A section is only built for a scope with an organization.
  OrganizationId org() const override {
    const OrganizationId* organization = options().scope.organization();
    return organization ? *organization : OrganizationId::require("", "organizationId");
  }
  workforce::WorkerId ownerId() const override { return options().workerId; }
  // Identifies the page on screen. build() watches the provider under this key and refresh()
  // invalidates it under the same key, so a field that affects the listing has to be included
  // here. With no position open, parentDocumentId is empty and the top level is listed.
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
    // Only a new scope or worker restarts the section. A change to workerActive or defaultKind
    // alone keeps the open position, the cursor and any write under way.
    if (old.options.scope == options().scope && old.options.workerId == options().workerId) return;
    contextChanged();
    startOver();
  }
  void dispose() override {
    // Weak references from alive_ are cut before the dialogs are closed, so a callback holding one
    // can no longer reach this state during teardown.
    alive_.invalidate();
    closeDialogs(false);
  }

  void contextChanged() override {
    // The open position belongs to the previous worker or scope. If it stayed, key() would pair
    // the new worker with the old parent document id.
    openPosition_.reset();
    batchSaved_ = 0;
    batchTotal_ = 0;
    DocumentSectionState::contextChanged();
  }
  void reportDenial() override { ref().read(workforce::workforceDenialReporterProvider)(options().scope); }
  // Files of a batch that were saved before it failed show at once.
  void afterFailedWrite() override {
    // With no file saved the listing has not changed, so it is left alone. If two of five files
    // were stored, the page is reloaded to show those two.
    if (batchSaved_ > 0) ref().container().invalidate(workerDocumentsProvider(key()));
  }
  // Reloads the current page and also closes the open history, whose versions may no longer match
  // the reloaded documents.
  void refresh() override {
    ref().container().invalidate(workerDocumentsProvider(key()));
    setState([this] {
      historyId_.reset();
      history_.reset();
    });
  }
  // Enters a position, or returns to the top level when given nullopt. The cursor must go too,
  // because it points into the list being left; the history, error and batch counters also belong
  // to that list.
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
    // Holding a reference to itself keeps the state object alive across the awaits below, even if
    // the section is removed while the file picker is open.
    auto self = retain();
    // An empty result means the upload may not begin, and the picker is never shown.
    std::optional<UploadStart> begun = beginUpload();
    if (!begun) co_return;
    try {
      std::shared_ptr<kit::FilePicker> picker = ref().read(appFilePickerProvider);
      kit::OpenFileOptions open;
      open.filters = {kit::FileTypeFilter{"PDF, JPEG, PNG, WebP", {"pdf", "jpg", "jpeg", "png", "webp"}}};
      std::vector<kit::PickedFile> files;
      // A new version replaces exactly one document, so it uses the single-file picker. New
      // documents may be picked several at a time.
      if (document) {
        std::optional<kit::PickedFile> file = co_await picker->pickFileToOpen(std::move(open));
        if (file) files.push_back(std::move(*file));
      } else {
        files = co_await picker->pickFilesToOpen(std::move(open));
      }
      if (!begun->live()) {
        // The section moved on while the picker was open. The busy flag is cleared only if no
        // later request has taken the clock; otherwise the flag belongs to that request and must
        // stay set.
        if (mounted() && clock_.isLatest(begun->generation)) setState([this] { busy_ = false; });
        co_return;
      }
      // A cancelled picker gives no files and prepares nothing. A new version additionally
      // requires exactly one file.
      if (!files.empty() && !(document && files.size() != 1)) {
        auto batch = std::make_shared<UploadBatch>(UploadBatch{
            .store = ref().read(workerDocumentStoreProvider),
            .organizationId = org(),
            .workerId = options().workerId,
            .kind = document ? document->kind : (openPosition_ ? openPosition_->kind : uploadKind_),
            .document = document});
        if (!document && openPosition_) batch->parent = openPosition_->documentId;
        // Ids are made once per file, outside the write callback, so a retry sends a file under
        // the id of its first attempt instead of a new one.
        for (std::size_t i = 0; i < files.size(); ++i) batch->requestIds.push_back(newOperationRequestId());
        batch->files = std::move(files);
        setState([this, &batch] {
          batchTotal_ = static_cast<int>(batch->files.size());
          batchSaved_ = 0;
        });
        pendingArchive_ = false;
        // The callback ignores the id it is offered because each file has its own. It shares
        // ownership of the batch, so running it again continues with the saved index and cached
        // bytes.
        write_.prepare([this, batch](const std::string&) {
          return PendingWrite<WorkerDocument>::Write([this, batch] { return runBatch(batch); });
        });
      }
    } catch (...) {
      // The exception is stored rather than rethrown so that endUpload() below runs for failures
      // and for an empty pick as well.
      begun->failure = std::current_exception();
    }
    co_await endUpload(std::move(*begun));
  }

  kit::Future<std::string> readPicked(kit::PickedFile file, kit::RequestClock<>::Ticket generation) {
    auto self = retain();
    // The limit follows the file name's extension, not its content. A 5 MiB file (5242880 bytes)
    // passes as "plan.pdf" but is refused as "plan.png".
    const std::uint64_t limit = kit::lowerExtensionOf(file.name) == "pdf" ? kPdfLimit : kImageLimit;
    // Uses the announced size, so empty, oversized and unreadable files are refused before
    // anything is read.
    if (!file.openRead || file.size < 1 || file.size > limit)
      throw WorkerDocumentFailure("worker_documents.invalid_file");
    // Tells the reader whether the bytes are still wanted. Once the scope is no longer current or
    // a newer request holds the clock, the read can be abandoned, which is reported below as
    // denied access and not as a bad file.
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
    // Taken at the start of each run, not when the files were picked, so a retry is measured
    // against the clock as it stands then.
    const kit::RequestClock<>::Ticket generation = clock_.current();
    // Called before reading and again before sending, because permission, scope or the clock can
    // change while a read is awaited.
    const auto stillAllowed = [this, generation] {
      if (!canWrite() || !clock_.isLatest(generation))
        throw WorkerDocumentFailure("worker_documents.access_denied");
    };
    std::optional<WorkerDocument> last;
    for (; batch->index < batch->files.size();) {
      stillAllowed();
      // After a failed send the bytes are still cached, so a retry sends them without reading the
      // picked file a second time.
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
      // Checked after the await and before any progress is recorded. If the section has moved on,
      // index stays put and the counters on screen are not touched.
      if (!current() || !clock_.isLatest(generation))
        throw WorkerDocumentFailure("worker_documents.access_denied");
      // A reply for another organization or worker, or under another parent, stops the batch
      // before it counts as saved.
      if (stored.organizationId != batch->organizationId || stored.workerId != batch->workerId ||
          (!batch->document && stored.parentDocumentId != batch->parent))
        throw kit::FormatError("Document scope mismatch");
      // The first new file stored at the top level becomes the position for the rest. Picking
      // three files there gives one position with two files under it. This has to follow the
      // parent check above, where the first file is still expected to have no parent.
      if (!batch->document && !batch->parent) batch->parent = stored.documentId;
      // The cache must be emptied when the index advances, or the next file would be sent with
      // this file's bytes. With files 0 and 1 saved and file 2 failing, index stays 2 and a retry
      // starts there.
      batch->cached.reset();
      ++batch->index;
      setState([this, &batch] { batchSaved_ = static_cast<int>(batch->index); });
      last = std::move(stored);
    }
    // Reached when this run sent nothing, since last is filled only by the loop above.
    if (!last) throw kit::StateError("An upload batch without files");
    co_return *last;
  }

  // --- Writes -------------------------------------------------------------------------------------------

  kit::Future<void> runCommand(WorkerDocument document, std::string name) override {
    auto self = retain();
    // Archive and restore need the archive permission and a plain confirmation. Any other command
    // opens the metadata dialog and takes its payload from there.
    const bool archive = name == "archive" || name == "restore";
    if (!canWrite(archive) || busy_ || write_.pending()) co_return;
    const kit::RequestClock<>::Ticket generation = clock_.current();
    const WorkerDocumentsStrings s = WorkerDocumentsStrings::of(context());
    kit::Json payload = kit::Json::object();
    if (archive) {
      kit::Future<bool> confirming =
          confirm(std::string(s.text(name)),
                  std::string(s.text(name == "archive" && document.isPosition() ? "archivePosition"
                                                                                : "archiveConfirm")));
      if (!co_await confirming) co_return;
    } else {
      // The builder captures the shared slot and not this state, so recording the dialog's route
      // does not depend on the state still existing.
      RouteSlot slot = metadataDialog_;
      material::Route::Builder builder = [slot, document](kit::ui::BuildContext& c) -> WidgetPtr {
        *slot = material::routeOf(c);
        return make<WorkerDocumentMetadataDialog>(document);
      };
      material::DialogOptions shown{.barrierDismissible = true};
      std::optional<kit::Json> result =
          co_await material::showDialog<kit::Json>(context(), std::move(builder), std::move(shown));
      // Closing the dialog without a result, for instance by tapping the barrier, sends nothing.
      if (!result) co_return;
      payload = *result;
    }
    // Everything checked on entry is checked again, because the user may have kept the dialog open
    // while the scope, the permission or another write changed.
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
    keepWrite(store, &WorkerDocumentStore::command, sent, archive);
    // Clears the progress of an earlier batch. Otherwise its line would stay on screen, and
    // afterFailedWrite() would take a failure of this command for a partly saved upload.
    setState([this] {
      batchSaved_ = 0;
      batchTotal_ = 0;
    });
    co_await save();
  }

  // --- Build --------------------------------------------------------------------------------------------

  WidgetPtr mutedLine(kit::ui::BuildContext& context, std::string text, const std::string& key) {
    return make<kit::ui::Padding>(
        kit::ui::EdgeInsets::symmetric(16, 4),
        keyed<kit::ui::Text>(Key(key), std::move(text),
                             kit::ui::TextOptions{.style = shared::documents::mutedTextStyle(context)}));
  }

  WidgetPtr workerDocumentCard(kit::ui::BuildContext& context, const WorkerDocumentsStrings& s,
                               const WorkerDocument& document, bool mayWrite, bool mayArchive,
                               bool uploadsOpen) {
    const bool idle = !busy_ && !write_.pending();
    const bool topLevel = !openPosition_;
    WidgetList rows;
    rows.push_back(documentTitle(s, document, topLevel ? "folder" : "description"));
    rows.push_back(currentVersionLine(context, s, document,
                                      "worker-document-no-version-" + document.documentId.value()));
    WidgetList buttons;
    // Only top-level cards can be opened, so the section shows two levels: positions, and the
    // files inside one.
    if (topLevel) {
      buttons.push_back(keyed<material::TextButton>(
          Key("worker-document-open-" + document.documentId.value()), std::string(s.text("openFiles")),
          material::ButtonOptions{.onPressed = enabledIf(idle, [this, document] { openPosition(document); }),
                                  .icon = make<kit::ui::Icon>("folder_open")}));
    }
    for (WidgetPtr& action : documentActions(s, document, mayWrite, mayArchive, uploadsOpen,
                                             [this, document] { kit::spawn(upload(document)); }))
      buttons.push_back(std::move(action));
    rows.push_back(make<kit::ui::Padding>(
        kit::ui::EdgeInsets::symmetric(8, 0),
        make<kit::ui::Wrap>(std::move(buttons), kit::ui::WrapOptions{.spacing = 4, .runSpacing = 4})));
    addHistory(rows, s, document);
    return documentCard(document, std::move(rows));
  }

  WidgetPtr pageBody(kit::ui::BuildContext& context, const WorkerDocumentsStrings& s,
                     const WorkerDocumentPage& page, bool mayWrite, bool mayArchive) {
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const bool idle = !busy_ && !write_.pending();
    // A page without a budget counts as closed for uploads, just like one whose status is anything
    // but "available".
    const bool uploadsOpen = page.budget && page.budget->status == "available";
    const bool topLevel = !openPosition_;
    WidgetList children;
    if (page.budget)
      children.push_back(keyed<kit::ui::Text>(Key("worker-documents-budget"), budgetText(s, *page.budget)));
    if (!mayWrite) children.push_back(keyed<kit::ui::Text>(Key("worker-documents-read-only"), t("readOnly")));
    WidgetList toolbar;
    // Offered only at the top level, because inside a position upload() uses the position's kind
    // and ignores this choice.
    if (topLevel) toolbar.push_back(uploadKindPicker(s, mayWrite && idle));
    toolbar.push_back(keyed<material::FilledButton>(
        Key("worker-documents-add"), t(topLevel ? "add" : "addFiles"),
        material::ButtonOptions{.onPressed = enabledIf(mayWrite && idle && uploadsOpen,
                                                       [this] { kit::spawn(upload(std::nullopt)); }),
                                .icon = make<kit::ui::Icon>("attach_file")}));
    for (WidgetPtr& control : listControls(s, idle)) toolbar.push_back(std::move(control));
    children.push_back(make<kit::ui::Wrap>(
        std::move(toolbar),
        kit::ui::WrapOptions{
            .spacing = 8, .runSpacing = 8, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center}));
    if (page.documents.empty())
      children.push_back(mutedLine(context, t(topLevel ? "empty" : "emptyFiles"), "worker-documents-empty"));
    for (const WorkerDocument& document : page.documents)
      children.push_back(workerDocumentCard(context, s, document, mayWrite, mayArchive, uploadsOpen));
    addPaging(children, s, page.nextCursor);
    return projects::spacedColumn(std::move(children), 8);
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    // When the scope cannot be followed the section collapses to nothing, and neither the
    // permissions nor the page are watched in that build.
    if (!followScope(context, watchScopeRecord(ref()), options().scope, watchedScope_, alive_.get()))
      return kit::ui::SizedBox::shrink();
    // Both flags stay false for an inactive worker or an archived position, mirroring the first
    // conditions of canWrite(). They shape what is shown; the write paths still ask canWrite()
    // themselves.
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
    const kit::ui::TextStyle muted = shared::documents::mutedTextStyle(context);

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
    // A single file gets no progress line. For three files with one saved, batchSaved_ is 1 and
    // batchTotal_ is 3.
    if (batchTotal_ > 1)
      children.push_back(
          keyed<kit::ui::Text>(Key("worker-documents-batch"), s.batchSaved(batchSaved_, batchTotal_)));
    addBusy(children);
    if (errorKey_) {
      WidgetList error{projects::errorLine(context, t(*errorKey_), "worker-documents-error")};
      // The retry control sits with the error message. For an upload, retrying runs the kept batch
      // from its first unsaved file.
      addRetryWrite(error, s);
      children.push_back(projects::spacedColumn(std::move(error), 4, kit::ui::CrossAxisAlignment::start));
    }
    addPage(children, s, ref().watch(workerDocumentsProvider(key())),
            [&](const WorkerDocumentPage& page) { return pageBody(context, s, page, mayWrite, mayArchive); });
    return sectionColumn(std::move(children));
  }

 private:
  std::optional<WorkerDocument> openPosition_;
  // Copies of the batch's progress for display; the batch's own index decides where a retry
  // resumes.
  int batchSaved_ = 0;
  int batchTotal_ = 0;
  projects::ProjectScope watchedScope_{};
  kit::WeakFactory<WorkerDocumentsSectionState> alive_{this};  // last member, so it dies first
};

}  // namespace

// Defined in this source file because the state class lives in the unnamed namespace and cannot be
// named from the header.
std::unique_ptr<kit::ui::StateBase> WorkerDocumentsSection::createState() const {
  return std::make_unique<WorkerDocumentsSectionState>();
}

}  // namespace talvaris::worker_documents
