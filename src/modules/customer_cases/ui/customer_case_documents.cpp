// The case files section.
#include "src/modules/customer_cases/ui/customer_case_documents.h"

#include <optional>

#include "kit/async/helpers.h"
#include "kit/os/file_picker.h"
#include "kit/os/picked_file_reader.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/core/platform_port_providers.h"
#include "src/core/request_ids.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/customer_cases/texts/customer_cases_strings.h"

#include "src/modules/organization_settings/ui/organization_file_budget_editor.h"
#include "src/organizations/file_budget/texts/organization_file_budget_strings.h"
#include "src/shared/controls/section_parts.h"

namespace talvaris::customer_cases {
namespace {

using namespace kit::ui::widget_names;

// Shows a case's files and runs three coroutines on them: upload, download and the budget
// shortcut. Each coroutine refuses to start while busy_ is set, sets it before its first
// suspension, and checks the scope again once the awaited work is done. Failures land in
// lastError_, which build turns into a line of text. A sent upload or a saved budget invalidates
// the documents provider that build watches, and that brings the new rows in. A picked file waits
// in pending_ between attempts, so upload can run again without the picker.
struct PendingUpload {
  std::string bytes;
  std::string name;
  std::string requestId;
};

class CustomerCaseDocumentsState final : public kit::ui::ConsumerState<CustomerCaseDocuments> {
 public:
  // mounted() is tested first, so ref() and widget() are not reached once the state has left the
  // tree. The coroutines repeat this check after suspending, because the user may have left the
  // page or changed scope meanwhile.
  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }

  kit::Future<void> upload() {
    // The retained reference lives as long as the coroutine frame, because members are still read
    // after each suspension.
    auto self = retain();
    if (busy_ || !current() || !widget().uploadsAllowed ||
        !ref().read(customerCaseCanWriteProvider(widget().scope)))
      co_return;
    setState([this] { busy_ = true; });
    std::exception_ptr failure;
    bool sent = false;
    try {
      // A pending upload skips this whole block, so a retry opens no picker and creates no new
      // request id.
      if (!pending_) {
        std::shared_ptr<kit::FilePicker> picker = ref().read(appFilePickerProvider);
        kit::OpenFileOptions open;
        open.filters = {kit::FileTypeFilter{"PDF, PNG, JPEG, WebP", {"pdf", "png", "jpg", "jpeg", "webp"}}};
        std::optional<kit::PickedFile> file = co_await picker->pickFileToOpen(std::move(open));
        // A cancelled picker is not an error: busy_ is released and lastError_ stays as it was.
        // The separate mounted() test is needed because this branch is also taken when the state
        // is gone, where setState must not run.
        if (!current() || !file) {
          if (mounted()) setState([this] { busy_ = false; });
          co_return;
        }
        const std::string name = file->name;
        std::optional<std::string> bytes;
        // The size is checked before any byte is read. The limit is 8388608 bytes (8 * 1024 *
        // 1024): a file of exactly that size is read, while one of 8388609 or of 0 bytes leaves
        // bytes empty and ends in the "fileInvalid" throw below.
        if (file->size >= 1 && file->size <= kCaseDocumentMaxBytes) {
          kit::Future<std::optional<std::string>> reading = kit::readPickedFile(*file, kCaseDocumentMaxBytes);
          bytes = co_await reading;
          if (!current()) co_return;
        }
        // This covers a size out of range, a read that gave nothing and a read that gave an empty
        // string. It throws before pending_ is set, so the next press opens the picker again.
        if (!bytes || bytes->empty()) throw CustomerCaseFailure("fileInvalid");
        pending_ = PendingUpload{std::move(*bytes), name, newOperationRequestId()};
      }
      // Write permission is read again because it may have changed while the picker was open or
      // the file was being read. If it is gone, nothing is sent and no failure is recorded, but
      // pending_ is kept, so the button then reads "retry".
      if (current() && ref().read(customerCaseCanWriteProvider(widget().scope))) {
        std::shared_ptr<CaseDocumentStore> store = ref().read(caseDocumentStoreProvider);
        // The bytes are copied, not moved out of pending_, so that a failed call still leaves them
        // there for the next attempt.
        std::string bytes = pending_->bytes;
        kit::Future<void> call = store->upload(caseOrganizationOf(widget().scope), widget().caseId,
                                               pending_->requestId, pending_->name, std::move(bytes));
        co_await call;
        sent = true;
      }
    } catch (...) {
      failure = std::current_exception();
    }
    if (!current()) co_return;
    setState([this, &failure, sent] {
      if (failure) {
        lastError_ = failure;
        // Keeping an invalid file would make each retry send the same refused bytes. Dropping it
        // turns the button back to "upload" and lets the user pick another file.
        if (caseDocumentErrorKey(failure) == "fileInvalid") pending_.reset();
      } else if (sent) {
        pending_.reset();
        lastError_ = nullptr;
      }
      busy_ = false;
    });
    // Invalidating without a key covers the document pages at every cursor, since a new file can
    // shift rows between pages. The retry button in build passes its key and reloads just the page
    // that failed.
    if (!failure && sent) ref().invalidate(caseDocumentsProvider);
  }

  kit::Future<void> download(CaseDocument document) {
    auto self = retain();
    CaseFileSaver saver = ref().read(caseFileSaverProvider);
    // A document without a versionId cannot be fetched yet, and an empty saver would leave the
    // bytes nowhere to go. The row's button is disabled in both cases too; this check covers a
    // press that comes after the state has changed.
    if (busy_ || !current() || !document.versionId || !saver) co_return;
    setState([this] { busy_ = true; });
    std::exception_ptr failure;
    try {
      std::shared_ptr<CaseDocumentStore> store = ref().read(caseDocumentStoreProvider);
      // The name is copied out first because document is moved into the store call, and the saver
      // still needs the name afterwards.
      const std::string name = document.name;
      std::string bytes =
          co_await store->download(document.organizationId, widget().caseId, std::move(document));
      // The scope is checked between the download and the save, so bytes fetched under a scope
      // that has since gone are not handed to the saver.
      if (!current()) co_return;
      co_await saver(name, std::move(bytes));
    } catch (...) {
      failure = std::current_exception();
    }
    if (!current()) co_return;
    setState([this, &failure] {
      if (failure) lastError_ = failure;
      busy_ = false;
    });
  }

  kit::Future<void> configureBudget(kit::ui::BuildContext* context) {
    auto self = retain();
    organization_settings::OrganizationFileBudgetConfigure configure =
        ref().read(organization_settings::organizationFileBudgetConfigureProvider);
    // Without an organization there is nothing to configure.
    const OrganizationId* organization = widget().scope.organization();
    if (busy_ || !current() || !configure || organization == nullptr) co_return;
    // The id is copied before the await because organization is a pointer to data this coroutine
    // does not own, and the widget may be replaced while the budget editor is open.
    const OrganizationId organizationId = *organization;
    setState([this] { busy_ = true; });
    bool saved = false;
    bool failed = false;
    try {
      saved = co_await configure(*context, organizationId);
    } catch (...) {
      failed = true;
    }
    if (!current()) co_return;
    setState([this, saved, failed] {
      // Whatever was thrown is replaced by "fileUnconfirmed", so the user sees one fixed text for
      // a failed budget change.
      if (failed) lastError_ = std::make_exception_ptr(CustomerCaseFailure("fileUnconfirmed"));
      // Clearing the quota error also removes the configure button, which build shows for that
      // error alone. If the editor ends without saving, both saved and failed are false and the
      // error and its button stay.
      if (saved) lastError_ = nullptr;
      busy_ = false;
    });
    if (saved) ref().invalidate(caseDocumentsProvider);
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const ScopeRecord live = watchScopeRecord(ref());
    // Once the live scope differs from the one the widget was built for, nothing is drawn, and the
    // documents of the old scope are not watched in this build.
    if (live != widget().scope) return kit::ui::SizedBox::shrink();
    const CustomerCasesStrings s = CustomerCasesStrings::of(context);
    const material::ThemeData& theme = material::Theme::of(context);
    // The cursor is part of the key, so changing cursor_ in setState is all that paging takes: the
    // next build watches another page.
    const CaseDocumentsKey key{.afterId = cursor_, .id = widget().caseId, .scope = widget().scope};
    const kit::AsyncValue<CasePage<CaseDocument>>& page = ref().watch(caseDocumentsProvider(key));
    const bool canSave = static_cast<bool>(ref().watch(caseFileSaverProvider));
    const bool canConfigure =
        static_cast<bool>(ref().watch(organization_settings::organizationFileBudgetConfigureProvider));
    kit::ProviderContainer* container = &ref().container();
    kit::ui::TextStyle muted = theme.textTheme.bodySmall;
    muted.color = theme.colorScheme.onSurfaceVariant;

    WidgetList children{
        make<material::Divider>(),
        make<kit::ui::Text>(std::string(s.text("files")),
                            kit::ui::TextOptions{.style = theme.textTheme.titleMedium}),
        make<kit::ui::Text>(std::string(s.text("fileLimits")), kit::ui::TextOptions{.style = muted})};
    if (widget().uploadsAllowed) {
      children.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(
              kit::ui::Key("case-files-upload"), std::string(s.text(pending_ ? "retry" : "upload")),
              material::ButtonOptions{
                  .onPressed = busy_ ? std::function<void()>()
                                     : std::function<void()>([this] { kit::spawn(upload()); }),
                  .icon = make<kit::ui::Icon>("attach_file")}),
          kit::ui::Alignment::centerLeft()));
    }
    if (busy_)
      children.push_back(kit::ui::keyed<material::LinearProgressIndicator>(kit::ui::Key("case-files-busy")));
    // This is the error of the last action and stands apart from the load error further down, so a
    // failed upload leaves the list of files visible.
    if (lastError_) {
      const std::string errorKey = caseDocumentErrorKey(lastError_);
      kit::ui::TextStyle error = theme.textTheme.bodyMedium;
      error.color = theme.colorScheme.error;
      children.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("case-files-error"),
                                                       std::string(s.text(errorKey)),
                                                       kit::ui::TextOptions{.style = error}));
      if ((errorKey == "fileQuotaMissing" || errorKey == "fileQuotaExceeded") && canConfigure) {
        kit::ui::BuildContext* ctx = &context;
        children.push_back(kit::ui::keyed<material::TextButton>(
            kit::ui::Key("case-files-configure"),
            std::string(OrganizationFileBudgetStrings::of(context).configure()),
            material::ButtonOptions{
                .onPressed = busy_ ? std::function<void()>()
                                   : std::function<void()>([this, ctx] { kit::spawn(configureBudget(ctx)); }),
                .icon = make<kit::ui::Icon>("storage")}));
      }
    }
    // The order of these branches matters. A reload that still has a value falls through to the
    // rows, so the list does not flicker after an upload, while an error is shown even if an older
    // value is still held.
    if (page.isLoading() && !page.hasValue() && !page.hasError()) {
      children.push_back(make<material::LinearProgressIndicator>());
    } else if (page.hasError()) {
      children.push_back(make<kit::ui::Text>(std::string(s.text(caseDocumentErrorKey(page.error())))));
      children.push_back(
          kit::ui::keyed<material::TextButton>(kit::ui::Key("case-files-retry"), std::string(s.text("retry")),
                                               material::ButtonOptions{.onPressed = [container, key] {
                                                 container->invalidate(caseDocumentsProvider(key));
                                               }}));
    } else if (const CasePage<CaseDocument>* documents = page.valueOrNull()) {
      for (const CaseDocument& document : documents->items) {
        const bool enabled = !busy_ && document.versionId && canSave;
        WidgetPtr button = kit::ui::keyed<material::IconButton>(
            kit::ui::Key("case-file-download-" + document.id.value()), "download",
            material::IconButtonOptions{.onPressed = enabled ? std::function<void()>([this, document] {
                                          kit::spawn(download(document));
                                        })
                                                             : std::function<void()>(),
                                        .tooltip = std::string(s.text("download"))});
        children.push_back(kit::ui::keyed<material::ListTile>(
            kit::ui::Key("case-file-" + document.id.value()),
            material::ListTileOptions{
                .leading = make<kit::ui::Icon>(document.mime == std::optional<std::string>("application/pdf")
                                                   ? "picture_as_pdf"
                                                   : "description"),
                .title = document.name,
                .subtitle = document.versionId ? std::string() : std::string(s.text("pendingFile")),
                .trailing = std::move(button),
                .dense = true}));
      }
      // One cursor is kept and no trail of earlier ones, so "previous" clears it and returns to
      // the first page: from the third page it goes to the first, not the second.
      const std::optional<CaseDocumentId>& next = documents->nextCursor;
      if (WidgetPtr paging = shared::controls::pageButtons(
              {{"case-files-previous", std::string(s.text("previous")),
                cursor_ ? std::function<void()>([this] { setState([this] { cursor_.reset(); }); }) : nullptr},
               {"case-files-more", std::string(s.text("more")),
                next ? std::function<void()>([this, id = *next] { setState([this, id] { cursor_ = id; }); })
                     : nullptr}}))
        children.push_back(std::move(paging));
    }
    WidgetList spaced = kit::ui::withVerticalGaps(std::move(children), 8);
    return kit::ui::keyed<kit::ui::Column>(
        kit::ui::Key("case-files"), std::move(spaced),
        kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                             .mainAxisSize = kit::ui::MainAxisSize::min});
  }

 private:
  // Shared by all three actions, so a running download also blocks uploads and the budget editor,
  // and build disables their buttons.
  bool busy_ = false;
  std::exception_ptr lastError_;
  // Empty means the first page.
  std::optional<CaseDocumentId> cursor_;
  // Set once a file has been read and found non-empty. Its presence decides both the button's
  // label and whether upload opens the picker.
  std::optional<PendingUpload> pending_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> CustomerCaseDocuments::createState() const {
  return std::make_unique<CustomerCaseDocumentsState>();
}

}  // namespace talvaris::customer_cases
